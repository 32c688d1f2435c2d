#include "intersect/IntsConePlane3d.h"

#include <cmath>
#include <memory>

#include "geometry/Angles.h"
#include "geometry/Circle3d.h"
#include "geometry/Cone3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/Globals.h"
#include "geometry/Hyperbola3d.h"
#include "geometry/Line3d.h"
#include "geometry/Plane3d.h"
#include "geometry/PointCrv3d.h"
#include "intersect/QuadricVec.h"

using namespace vexil::detail;

namespace {
// |a.n| up to this: the axis is parallel to the plane.
constexpr double kAxisParallel = 1e-9;

void AddLine(SurfaceSurfaceIntersector& ints, const Point3d& p, const Vector3d& dir, bool touch) {
    ints.AddCurve(std::make_unique<Line3d>(p, UnitOf(dir)), touch);
}
}  // namespace

bool IntsConePlane3d::Compute() {
    return Intersect(static_cast<const Cone3d&>(*surfaceA), static_cast<const Plane3d&>(*surfaceB));
}

bool IntsConePlane3d::Intersect(const Cone3d& cone, const Plane3d& plane) {
    const Point3d& q = cone.apex;
    const Vector3d& a = cone.axis;
    const double alpha = cone.halfAngle;
    const double f = plane.SignedDistance(q);
    const double af = Abs(f);
    // The apex lies on the plane within the linear tolerance: a plane a few
    // tolerances from it still cuts the small conic a shallow crossing needs.
    const double apexBand = tolerance ? tolerance->linear : ActiveLinearTolerance();
    const bool apexOn = af <= apexBand;
    // Off the plane n1 points from the apex towards it.
    const Vector3d n1 = f > apexBand ? Times(-1.0, plane.normal) : plane.normal;
    const double o = Dot(a, n1);
    const Vector3d s = UnitOf(CrossOf(n1, a));
    const double tanA = std::tan(alpha);

    if (Abs(o) <= kAxisParallel) {
        if (apexOn) {
            AddLine(*this, q, Along(a, -tanA, s), false);
            AddLine(*this, q, Along(a, tanA, s), false);
            return true;
        }
        auto h = std::make_unique<Hyperbola3d>();
        h->centre = Along(q, af, n1);
        h->semiAxisA = af / tanA;
        h->semiAxisB = f;
        h->xAxis = a;
        h->yAxis = CrossOf(n1, a);
        h->normal = n1;
        AddCurve(std::move(h), false);
        return true;
    }

    // The angle between the axis and the plane, in [0, pi/2].
    const double beta = Abs(kHalfPi - std::acos(std::fmax(-1.0, std::fmin(1.0, o))));
    const double tAxis = -f / Dot(a, plane.normal);
    // Only the mirror nappe: the ellipse, and also the parabola of a plane
    // parallel to a generator, would lie behind the apex.
    if (tAxis + apexBand < 0.0 && alpha <= beta + AngularTolerance) return false;

    if (apexOn) {
        if (alpha <= beta - AngularTolerance) {
            AddCurve(std::make_unique<PointCrv3d>(q), true);
        } else if (Abs(beta - alpha) <= AngularTolerance) {
            const double sigma = o >= 0.0 ? 1.0 : -1.0;
            AddLine(*this, q, Along(Times(1.0 / std::cos(alpha), a), -sigma * tanA, n1), true);
        } else {
            // The generators in the plane leave the projected axis p at the
            // angle g with cos g = cos alpha / cos beta.
            const Vector3d p = UnitOf(Along(a, -o, n1));
            const double cg = std::fmin(1.0, std::cos(alpha) / std::cos(beta));
            const double sg = std::sqrt(1.0 - cg * cg);
            AddLine(*this, q, Along(Times(cg, p), -sg, s), false);
            AddLine(*this, q, Along(Times(cg, p), sg, s), false);
        }
        return true;
    }

    if (beta + AngularTolerance >= kHalfPi) {
        Vector3d x, y;
        PerpendicularFrame(n1, x, y);
        AddCurve(std::make_unique<Circle3d>(Along(q, tAxis, a), n1, x, Abs(tanA * f)), false);
        return true;
    }
    const Vector3d p = UnitOf(Along(a, -o, n1));
    if (Abs(beta - alpha) <= AngularTolerance) {
        auto par = std::make_unique<Parabola3d>();
        par->vertex = Along(Along(q, af, n1), (af / 2.0) * (1.0 / tanA - tanA), p);
        par->focalParam = (af / 2.0) * tanA;
        par->xAxis = CrossOf(p, n1);
        par->yAxis = p;
        par->normal = n1;
        AddCurve(std::move(par), false);
        return true;
    }
    const Vector3d y = UnitOf(CrossOf(n1, p));
    const double sinA = std::sin(alpha), sinB = std::sin(beta);
    const double H = sinB * sinB - sinA * sinA;
    const double I = af / H;
    const Point3d centre = Along(Along(q, I * o, a), -I * sinA * sinA, n1);
    const double alongP = Abs(I) * sinA * std::cos(alpha);
    const double alongY = af * sinA / std::sqrt(Abs(H));
    if (alpha < beta) {
        AddCurve(std::make_unique<Ellipse3d>(centre, n1, p, alongP, alongY), false);
    } else {
        auto h = std::make_unique<Hyperbola3d>();
        h->centre = centre;
        h->semiAxisA = alongP;
        h->semiAxisB = alongY;
        h->xAxis = p;
        h->yAxis = y;
        h->normal = n1;
        AddCurve(std::move(h), false);
    }
    return true;
}
