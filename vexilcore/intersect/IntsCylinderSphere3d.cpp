#include "intersect/IntsCylinderSphere3d.h"

#include <cmath>
#include <memory>
#include <vector>

#include "geometry/Angles.h"
#include "geometry/Circle3d.h"
#include "geometry/Cylinder3d.h"
#include "geometry/Globals.h"
#include "geometry/PointCrv3d.h"
#include "geometry/Polyline3d.h"
#include "geometry/Sphere3d.h"
#include "geometry/Tolerance.h"
#include "intersect/QuadricVec.h"

using namespace vexil::detail;

namespace {
// Intervals of a sampled branch (33 samples).
constexpr int kIntervals = 32;
}  // namespace

bool IntsCylinderSphere3d::Compute() {
    return Intersect(static_cast<const Cylinder3d&>(*surfaceA),
                     static_cast<const Sphere3d&>(*surfaceB), tolerance);
}

bool IntsCylinderSphere3d::Intersect(const Cylinder3d& cylinder, const Sphere3d& sphere,
                                     const Tolerance* tol) {
    const Vector3d& u = cylinder.axis.direction;
    const double r = cylinder.radius;
    const Point3d& P = sphere.centre;
    const double R = sphere.radius;
    const Point3d f = Along(cylinder.axis.origin, Dot(Minus(P, cylinder.axis.origin), u), u);
    const double delta = DistanceOf(P, f);
    // Apart, coaxial and touching are told against the one tolerance.
    const double lin = tol ? tol->linear : ActiveLinearTolerance();
    if (delta > R + r + lin || r > delta + R + lin) return false;

    if (delta < lin) {
        // A ball of the cylinder's radius on its axis touches it along the
        // equator: tangent, not crossing.
        if (Abs(r - R) < lin) {
            AddCurve(std::make_unique<Circle3d>(P, u, r), true);
            return true;
        }
        if (!(r < R)) return false;
        const double g = std::sqrt(R * R - r * r);
        AddCurve(std::make_unique<Circle3d>(Along(P, g, u), u, r), false);
        AddCurve(std::make_unique<Circle3d>(Along(P, -g, u), u, r), false);
        return true;
    }

    const Vector3d x = UnitOf(Minus(P, f));
    const bool outerTouch = lin > Abs(delta - (R + r));
    // A larger sphere touching from inside still crosses the cylinder along a
    // closed curve through the touching point: that curve is sampled below.
    const bool innerTouch = lin > Abs(delta - Abs(r - R)) && R <= r;
    if (outerTouch || innerTouch) {
        AddCurve(std::make_unique<PointCrv3d>(Along(f, r, x)), true);
        return true;
    }

    const Vector3d y = UnitOf(CrossOf(x, u));
    const double E = R * R - r * r - delta * delta;
    const double G = 2.0 * delta * r;
    // z^2 = E + G cos(theta) is negative all round: no common point (a gap
    // wider than the tolerance, outside or inside).
    if (E + G < 0.0) return false;
    double t0 = 0.0, t1 = kTwoPi;
    if (E < G) {
        const double kappa = -E / G;
        // Clamped to the domain only: a shallow crossing spans a small
        // angle that any fixed band below 1 would close.
        if (kappa <= -1.0) {
            t0 = -kPi;
            t1 = kPi;
        } else if (kappa >= 1.0) {
            t0 = 0.0;
            t1 = 0.0;
        } else {
            t1 = std::acos(kappa);
            t0 = -t1;
        }
    }
    std::vector<Point3d> upper, lower;
    upper.reserve(kIntervals + 1);
    lower.reserve(kIntervals + 1);
    for (int i = 0; i <= kIntervals; ++i) {
        const double th = t0 + (t1 - t0) * i / kIntervals;
        const Point3d ring = Along(Along(f, r * std::cos(th), x), r * std::sin(th), y);
        const double z = std::sqrt(std::fmax(0.0, E + G * std::cos(th)));
        upper.push_back(Along(ring, z, u));
        lower.push_back(Along(ring, -z, u));
    }
    AddCurve(std::make_unique<Polyline3d>(std::move(upper), false), false);
    AddCurve(std::make_unique<Polyline3d>(std::move(lower), false), false);
    return false;
}
