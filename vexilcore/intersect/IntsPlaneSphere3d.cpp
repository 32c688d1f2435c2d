/*
 * Cuts a sphere with a plane by comparing the centre's distance from the plane with the radius,
 * which gives a circle, a single point or nothing. Without a tolerance from the caller, the active
 * linear tolerance sets the touch band.
 */
#include "intersect/IntsPlaneSphere3d.h"

#include <cmath>
#include <memory>

#include "geometry/Circle3d.h"
#include "geometry/Plane3d.h"
#include "geometry/PointCrv3d.h"
#include "geometry/Sphere3d.h"
#include "geometry/Globals.h"
#include "geometry/Tolerance.h"
#include "intersect/QuadricVec.h"

using namespace vexil::detail;


bool IntsPlaneSphere3d::Compute() {
    return Intersect(static_cast<const Plane3d&>(*surfaceA), static_cast<const Sphere3d&>(*surfaceB),
                     tolerance);
}

bool IntsPlaneSphere3d::Intersect(const Plane3d& plane, const Sphere3d& sphere,
                                  const Tolerance* tol) {
    // The plane touches the sphere within the tolerance of its radius.
    const double touchBand = tol ? tol->linear : ActiveLinearTolerance();
    const double r = sphere.radius;
    const double h = plane.SignedDistance(sphere.centre);
    if (Abs(h) >= r + touchBand) return false;
    const Point3d foot = Along(sphere.centre, -h, plane.normal);
    // Taking touches first keeps h * h below r * r in the root: radius 5 at height 3 leaves a
    // circle of radius 4.
    if (Abs(h) >= r - touchBand) {
        AddCurve(std::make_unique<PointCrv3d>(foot), true);
        return true;
    }
    AddCurve(std::make_unique<Circle3d>(foot, plane.normal, std::sqrt(r * r - h * h)), false);
    return true;
}
