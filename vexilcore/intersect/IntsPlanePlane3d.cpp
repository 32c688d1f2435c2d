#include "intersect/IntsPlanePlane3d.h"

#include <memory>

#include "geometry/Line3d.h"
#include "geometry/Plane3d.h"
#include "geometry/Tolerance.h"
#include "intersect/QuadricVec.h"

using namespace vexil::detail;

namespace {
// Offsets of parallel planes that count as one plane.
constexpr double kCoplanarOffset = 1e-9;
}  // namespace

bool IntsPlanePlane3d::Compute() {
    return Intersect(static_cast<const Plane3d&>(*surfaceA), static_cast<const Plane3d&>(*surfaceB),
                     tolerance);
}

bool IntsPlanePlane3d::Intersect(const Plane3d& a, const Plane3d& b, const Tolerance* tol) {
    if (IsCrossWithin(tol, a.normal, b.normal)) {
        const double gap = Dot(a.normal, b.normal) >= 0.0 ? a.d - b.d : a.d + b.d;
        return Abs(gap) < kCoplanarOffset;
    }
    const Vector3d u = UnitOf(CrossOf(a.normal, b.normal));
    // The point of the line nearest the world origin: n_a.p = d_a, n_b.p = d_b, u.p = 0.
    const double det = Dot(u, CrossOf(a.normal, b.normal));
    const Vector3d p = Plus(Times(a.d, CrossOf(b.normal, u)), Times(b.d, CrossOf(u, a.normal)));
    AddCurve(std::make_unique<Line3d>(Times(1.0 / det, p), u), false);
    return true;
}
