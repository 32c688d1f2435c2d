/*
 * Cuts a cylinder with a plane, choosing the curves from the angle between normal and axis and,
 * when the axis is parallel to the plane, from its distance. Compute passes the stored surfaces
 * and tolerance to Intersect, which leaves two-line cuts to IntersectAxisParallel. The result is
 * true exactly when a curve was added.
 */
#include "intersect/IntsPlaneCylinder3d.h"

#include <cmath>
#include <memory>

#include "geometry/Circle3d.h"
#include "geometry/Cylinder3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/Line3d.h"
#include "geometry/Plane3d.h"
#include "geometry/Tolerance.h"
#include "intersect/QuadricVec.h"

using namespace vexil::detail;

namespace {
// |n.u| above this: the axis crosses the plane; within it of 1: perpendicular.
constexpr double kAxisParallel = 1e-9;
constexpr double kAxisPerpendicular = 1e-9;
}  // namespace

bool IntsPlaneCylinder3d::Compute() {
    return Intersect(static_cast<const Plane3d&>(*surfaceA),
                     static_cast<const Cylinder3d&>(*surfaceB), tolerance);
}

bool IntsPlaneCylinder3d::Intersect(const Plane3d& plane, const Cylinder3d& cylinder,
                                    const Tolerance* tol) {
    const Vector3d& n = plane.normal;
    const Vector3d& u = cylinder.axis.direction;
    const Point3d& o = cylinder.axis.origin;
    const double r = cylinder.radius;
    const double k = Dot(n, u);
    const double e = plane.SignedDistance(o);
    // The axis origin dropped onto the plane: the section's centre only when the axis is
    // perpendicular.
    const Point3d foot = Along(o, -e, n);
    if (Abs(k) > kAxisParallel) {
        if (Abs(Abs(k) - 1.0) < kAxisPerpendicular) {
            AddCurve(std::make_unique<Circle3d>(foot, n, r), false);
            return true;
        }
        // Each unit along u changes the signed distance by k, so moving -e / k brings it to zero.
        const Point3d centre = Along(o, -e / k, u);
        const Vector3d x = UnitOf(Along(u, -k, n));
        // The tilt stretches the section along x only: radius 3 at |k| = 0.6 gives half-axes 5 and
        // 3.
        const double major = r / Abs(k);
        if (tol->linear > Abs(major - r))
            AddCurve(std::make_unique<Circle3d>(centre, n, x, r), false);
        else
            AddCurve(std::make_unique<Ellipse3d>(centre, n, x, major, r), false);
        return true;
    }
    const double t = Abs(e);
    // Within the tolerance of the radius a parallel plane touches along one
    // line; deeper it cuts two.
    if (t >= r - tol->linear) {
        if (!(tol->linear > Abs(t - r))) return false;
        AddCurve(std::make_unique<Line3d>(foot, u), true);
        return true;
    }
    return IntersectAxisParallel(plane, cylinder, tol);
}

bool IntsPlaneCylinder3d::IntersectAxisParallel() {
    return IntersectAxisParallel(static_cast<const Plane3d&>(*surfaceA),
                                 static_cast<const Cylinder3d&>(*surfaceB), tolerance);
}

bool IntsPlaneCylinder3d::IntersectAxisParallel(const Plane3d& plane, const Cylinder3d& cylinder,
                                                const Tolerance*) {
    const Vector3d& n = plane.normal;
    const Vector3d& u = cylinder.axis.direction;
    const double r = cylinder.radius;
    const double e = plane.SignedDistance(cylinder.axis.origin);
    // Keeps the root below real; the axis direction is not tested here, so callers must have
    // settled it.
    if (!(r > Abs(e))) return false;
    const Point3d foot = Along(cylinder.axis.origin, -e, n);
    const Vector3d side = CrossOf(u, n);
    const double w = std::sqrt(r * r - e * e);
    AddCurve(std::make_unique<Line3d>(Along(foot, -w, side), u), false);
    AddCurve(std::make_unique<Line3d>(Along(foot, w, side), u), false);
    return true;
}
