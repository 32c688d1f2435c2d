// The factory of the surface-pair intersectors.
#include "geometry/Surface3d.h"
#include "intersect/IntsConeCone3d.h"
#include "intersect/IntsConePlane3d.h"
#include "intersect/IntsConeSphere3d.h"
#include "intersect/IntsCylinderCone3d.h"
#include "intersect/IntsCylinderCylinder3d.h"
#include "intersect/IntsCylinderSphere3d.h"
#include "intersect/IntsPlaneCylinder3d.h"
#include "intersect/IntsPlanePlane3d.h"
#include "intersect/IntsPlaneSphere3d.h"
#include "intersect/IntsPlaneTorus3d.h"
#include "intersect/IntsSphereSphere3d.h"
#include "intersect/IntsTorusCone3d.h"
#include "intersect/IntsTorusCylinder3d.h"
#include "intersect/IntsTorusSphere3d.h"
#include "intersect/IntsTorusTorus.h"
#include "intersect/SurfaceSurfaceIntersector.h"

namespace {
using Made = std::unique_ptr<SurfaceSurfaceIntersector>;

// The class of the pair keeps its operands in the order it names them.
template <class Pair>
Made Make(const Surface3d& first, const Surface3d& second, const Tolerance* tol) {
    // Only the addresses are handed on, so a temporary surface must not be passed in. The argument
    // order here decides which surface becomes the pair's first operand.
    return std::make_unique<Pair>(&first, &second, tol);
}

// Here a is known to be the plane and other is b's type. The pair classes cast nothing here, so a
// wrong order would compile silently: both operands are plain Surface3d references.
Made WithPlane(int other, const Surface3d& a, const Surface3d& b, const Tolerance* tol) {
    switch (other) {
        case SurfacePlane: return Make<IntsPlanePlane3d>(a, b, tol);
        case SurfaceSphere: return Make<IntsPlaneSphere3d>(a, b, tol);
        case SurfaceCylinder: return Make<IntsPlaneCylinder3d>(a, b, tol);
        // The cone goes first, so the caller's b becomes the first operand; results that refer to
        // an operand must be read with that in mind.
        case SurfaceCone: return Make<IntsConePlane3d>(b, a, tol);
        case SurfaceTorus: return Make<IntsPlaneTorus3d>(a, b, tol);
        default: return nullptr;
    }
}

// A plane as b has no case: that pair is reached only with the plane as a. The three mixed pairs
// below all put the sphere second.
Made WithSphere(int other, const Surface3d& a, const Surface3d& b, const Tolerance* tol) {
    switch (other) {
        case SurfaceSphere: return Make<IntsSphereSphere3d>(a, b, tol);
        case SurfaceCylinder: return Make<IntsCylinderSphere3d>(b, a, tol);
        case SurfaceCone: return Make<IntsConeSphere3d>(b, a, tol);
        case SurfaceTorus: return Make<IntsTorusSphere3d>(b, a, tol);
        default: return nullptr;
    }
}

// Planes and spheres as b fall to null, since their own helpers cover those pairs. Only the torus
// pair swaps its operands.
Made WithCylinder(int other, const Surface3d& a, const Surface3d& b, const Tolerance* tol) {
    switch (other) {
        case SurfaceCylinder: return Make<IntsCylinderCylinder3d>(a, b, tol);
        case SurfaceCone: return Make<IntsCylinderCone3d>(a, b, tol);
        case SurfaceTorus: return Make<IntsTorusCylinder3d>(b, a, tol);
        default: return nullptr;
    }
}

Made WithCone(int other, const Surface3d& a, const Surface3d& b, const Tolerance* tol) {
    switch (other) {
        case SurfaceCone: return Make<IntsConeCone3d>(a, b, tol);
        case SurfaceTorus: return Make<IntsTorusCone3d>(b, a, tol);
        default: return nullptr;
    }
}
}  // namespace

// Dispatches on a's type, then on b's within the helper, without trying the swapped order: (plane,
// cone) yields an intersector, (cone, plane) yields null. Callers therefore sort the two by type
// first and test the result before using it. Nothing is computed yet.
std::unique_ptr<SurfaceSurfaceIntersector> SurfaceSurfaceIntersector::Create(
    const Surface3d& a, const Surface3d& b, const Tolerance* tol) {
    const int other = b.GetType();
    switch (a.GetType()) {
        case SurfacePlane: return WithPlane(other, a, b, tol);
        case SurfaceSphere: return WithSphere(other, a, b, tol);
        case SurfaceCylinder: return WithCylinder(other, a, b, tol);
        case SurfaceCone: return WithCone(other, a, b, tol);
        // The torus is the last kind covered, so only another torus can follow it.
        case SurfaceTorus: return other == SurfaceTorus ? Make<IntsTorusTorus>(a, b, tol) : nullptr;
        default: return nullptr;
    }
}
