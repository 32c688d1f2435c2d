#include "distance/CircleSurfaceDist.h"

#include <cfloat>
#include <cmath>

#include "distance/DistanceGeometry.h"
#include "distance/PointDist.h"
#include "distance/StepSearch.h"
#include "geometry/Angles.h"
#include "geometry/Circle3d.h"
#include "geometry/Cone3d.h"
#include "geometry/Cylinder3d.h"
#include "geometry/Plane3d.h"
#include "geometry/PointCrv3d.h"
#include "geometry/Sphere3d.h"
#include "geometry/Tolerance.h"
#include "geometry/Torus3d.h"
#include "intersect/QuadricVec.h"

using namespace vexil::detail;

namespace {
constexpr double kParallel = 1e-9;
// How far past a stationary angle its kind (nearest or farthest) is read.
constexpr double kTurnProbe = 1e-3;
// Stationary angles this close are one root found twice.
constexpr double kSameAngle = 1e-9;
// Samples round the projected circle for its nearest and farthest angles.
constexpr int kEllipseSamples = 32;

Point3d CircleAt(const Circle3d& c, double theta) {
    Point3d p;
    return c.Evaluate(p, theta);
}

// The circle's own frame and a copy of it with another centre and radius.
std::unique_ptr<Circle3d> CircleLike(const Circle3d& c, const Point3d& centre, double radius) {
    return std::make_unique<Circle3d>(centre, c.normal, c.xAxis, radius);
}
}  // namespace

bool CirclePlaneDist::Compute() {
    const auto& c = static_cast<const Circle3d&>(*A);
    const auto& plane = static_cast<const Plane3d&>(*B);
    const Vector3d& m = plane.normal;
    if (AreParallel(c.normal, m)) {
        const double h = plane.SignedDistance(c.centre);
        AddEntry(std::make_unique<Circle3d>(c), CircleLike(c, Along(c.centre, -h, m), c.radius),
                 std::fabs(h));
        return true;
    }
    const Vector3d u = UnitOf(CrossOf(c.normal, CrossOf(m, c.normal)));
    const Point3d P1 = Along(c.centre, -c.radius, u);
    const Point3d P2 = Along(c.centre, c.radius, u);
    const double H1 = plane.SignedDistance(P1);
    const double H2 = plane.SignedDistance(P2);
    if (H1 * H2 < 0.0) return true;
    if (std::fabs(H2) > std::fabs(H1)) {
        AddPair(P1, Along(P1, -H1, m));
    } else {
        AddPair(P2, Along(P2, -H2, m));
    }
    return true;
}

bool CircleSphereDist::Compute() {
    const auto& c = static_cast<const Circle3d&>(*A);
    const auto& sphere = static_cast<const Sphere3d&>(*B);
    const Point3d& S = sphere.centre;
    const double R = sphere.radius;
    const double rho = c.radius;
    Vector3d v = Minus(S, c.centre);
    const double f = Normalize(v);
    if (f == 0.0) {
        // Concentric: the sphere's circle in the circle's plane.
        AddEntry(std::make_unique<Circle3d>(c), CircleLike(c, c.centre, R), std::fabs(rho - R));
        return true;
    }
    if (std::fabs(std::fabs(Dot(v, c.normal)) - 1.0) < kParallel) {
        const double t = std::sqrt(f * f + rho * rho);
        AddEntry(std::make_unique<Circle3d>(c), CircleLike(c, Along(S, -(f * R / t), v), rho * R / t),
                 std::fabs(t - R));
        return true;
    }
    const Vector3d w = Minus(S, c.centre);
    const Vector3d u = UnitOf(CrossOf(CrossOf(c.normal, w), c.normal));
    const Point3d Pn = Along(c.centre, rho, u);
    const Point3d Pf = Along(c.centre, -rho, u);
    const double dn = DistanceOf(S, Pn) - R;
    const double df = DistanceOf(S, Pf) - R;
    if (dn * df < 0.0) return true;
    const Point3d& P = std::fabs(dn) > std::fabs(df) ? Pf : Pn;
    AddEntry(std::make_unique<PointCrv3d>(P),
             std::make_unique<PointCrv3d>(Along(S, R, UnitOf(Minus(P, S)))),
             std::fabs(std::fabs(dn) > std::fabs(df) ? df : dn));
    return true;
}

bool CircleCylinderDist::Compute() {
    const auto& c = static_cast<const Circle3d&>(*A);
    const auto& cyl = static_cast<const Cylinder3d&>(*B);
    const double lambda = Dot(c.normal, cyl.axis.direction);
    if (std::fabs(std::fabs(lambda) - 1.0) < kParallel) return Perpendicular();
    if (std::fabs(lambda) < kParallel) return AlongAxis();
    return Oblique(lambda);
}

bool CircleCylinderDist::Perpendicular() {
    const auto& c = static_cast<const Circle3d&>(*A);
    const auto& cyl = static_cast<const Cylinder3d&>(*B);
    const double rho = c.radius;
    const double tau = cyl.radius;
    const double lin = tolerance->linear;
    double a = std::sqrt(cyl.axis.DistanceSquared(c.centre));
    if (lin > a) {
        AddEntry(std::make_unique<Circle3d>(c), CircleLike(c, c.centre, tau), std::fabs(rho - tau));
        return true;
    }
    const Vector3d& k = cyl.axis.direction;
    const Point3d F = Along(cyl.axis.origin, Dot(Minus(c.centre, cyl.axis.origin), k), k);
    Vector3d u = Minus(c.centre, F);
    a = Normalize(u);
    if (a >= rho + tau) {
        AddPair(Along(c.centre, -rho, u), Along(F, tau, u));
        return true;
    }
    if (a <= std::fabs(rho - tau)) {
        if (tau < rho) u = Times(-1.0, u);
        AddPair(Along(c.centre, rho, u), Along(F, tau, u));
        return true;
    }
    return false;
}

bool CircleCylinderDist::AlongAxis() {
    const auto& c = static_cast<const Circle3d&>(*A);
    const auto& cyl = static_cast<const Cylinder3d&>(*B);
    const double rho = c.radius;
    const double tau = cyl.radius;
    const Vector3d& k = cyl.axis.direction;
    const Vector3d dL = UnitOf(CrossOf(c.normal, k));
    const Line3d L(c.centre, dL);
    double tL = 0.0, tA = 0.0;
    const double S = std::sqrt(LineLineClosestParams(L, cyl.axis, tL, tA));
    // The circle's plane runs along the axis: a point's distance from the
    // axis depends only on its coordinate x along dL, as
    // sqrt(S^2 + (x - tL)^2), stationary at the two ends x = +-rho and at
    // x = tL. Every local minimum of the distance to the surface is kept:
    // outside the tube a local minimum of that axis distance, inside it a
    // local maximum. So a bounded face that the crossing stretch of the
    // circle misses still gets its nearest pair.
    const auto axisDistance = [&](double x) { return std::sqrt(S * S + (x - tL) * (x - tL)); };
    const auto toSurface = [&](const Point3d& P) {
        const Point3d F = Along(cyl.axis.origin, Dot(Minus(P, cyl.axis.origin), k), k);
        const Vector3d u = UnitOf(Minus(P, F));
        if (!IsNonZero(u)) return;
        AddPair(P, Along(F, tau, u));
    };
    bool any = false;
    for (const double x : {rho, -rho}) {
        // The end is a local maximum of the axis distance over the circle
        // where the other stationary points lie towards its inside.
        const bool highest = x > 0.0 ? tL < x : tL > x;
        const double g = axisDistance(x) - tau;
        if ((highest && g < 0.0) || (!highest && g > 0.0)) {
            toSurface(Along(c.centre, x, dL));
            any = true;
        }
    }
    if (std::fabs(tL) < rho && S > tau) {
        const double h = std::sqrt(std::fmax(0.0, rho * rho - tL * tL));
        const Point3d mid = Along(c.centre, tL, dL);
        for (const double sign : {1.0, -1.0}) toSurface(Along(mid, sign * h, k));
        any = true;
    }
    return any;
}

bool CircleCylinderDist::Oblique(double lambdaRaw) {
    const auto& c = static_cast<const Circle3d&>(*A);
    const auto& cyl = static_cast<const Cylinder3d&>(*B);
    const double rho = c.radius;
    const double tau = cyl.radius;
    const Vector3d& k = cyl.axis.direction;
    const double lambda = std::fabs(lambdaRaw);
    const Vector3d e1 = UnitOf(CrossOf(c.normal, k));
    const Vector3d e2 = CrossOf(k, e1);
    const double M = lambda * rho;
    double rows[9];
    Transform3d toLocal;
    toLocal.Set(MatrixFromAxes(rows, e1, e2, k, true), c.centre, 1.0);
    toLocal.Invert();
    const Point3d F = Along(cyl.axis.origin, Dot(Minus(c.centre, cyl.axis.origin), k), k);
    Point3d Fl;
    toLocal.ApplyToPoint(Fl, F);
    const double x0 = Fl.x, y0 = Fl.y;
    std::vector<double> angles;
    EllipseStationaryAngles(rho, M, x0, y0, angles);
    const auto deltaAt = [&](double theta) {
        const double ex = x0 - rho * std::cos(theta);
        const double ey = y0 - M * std::sin(theta);
        return std::sqrt(ex * ex + ey * ey);
    };
    // Near a circle (the circle's plane almost across the axis) the
    // quartic's leading terms vanish and its roots lose the nearest and
    // farthest angles: samples bracket them as well.
    std::vector<AngleMinimum> sampled;
    for (const double sign : {1.0, -1.0}) {
        SampledMinima([&](double theta) { return sign * deltaAt(theta); }, 0.0, kTwoPi,
                      kEllipseSamples, true, sampled);
        for (const AngleMinimum& m : sampled) angles.push_back(m.angle);
    }
    if (angles.empty()) return false;
    double minDelta = DBL_MAX, maxDelta = -DBL_MAX, minTheta = 0.0, maxTheta = 0.0;
    for (const double theta : angles) {
        const double delta = deltaAt(theta);
        if (delta < minDelta) {
            minDelta = delta;
            minTheta = theta;
        }
        if (delta > maxDelta) {
            maxDelta = delta;
            maxTheta = theta;
        }
    }
    // Every local minimum of the distance: a nearest axis point outside the
    // tube, a farthest one inside it. Where the circle crosses the unbounded
    // cylinder, those that stay off the surface are still the nearest pairs
    // of a bounded face that the crossing misses.
    std::vector<double> chosen;
    if (minDelta > tau) chosen.push_back(minTheta);
    if (tau > maxDelta) chosen.push_back(maxTheta);
    const auto isChosen = [&](double theta) {
        for (const double t : chosen) {
            if (std::fabs(std::remainder(theta - t, kTwoPi)) < kSameAngle) return true;
        }
        return false;
    };
    for (const double theta : angles) {
        if (isChosen(theta)) continue;
        const double delta = deltaAt(theta);
        const double before = deltaAt(theta - kTurnProbe), after = deltaAt(theta + kTurnProbe);
        const bool lowest = delta < before && delta < after;
        const bool highest = delta > before && delta > after;
        if ((lowest && delta > tau) || (highest && delta < tau)) chosen.push_back(theta);
    }
    if (chosen.empty()) return false;
    const double V = std::sqrt(1.0 - lambda * lambda);
    const double sigma = Dot(k, c.normal) > 0.0 ? -1.0 : 1.0;
    for (const double theta : chosen) {
        Point3d P = Along(c.centre, rho * std::cos(theta), e1);
        P = Along(P, M * std::sin(theta), e2);
        P = Along(P, sigma * V * rho * std::sin(theta), k);
        const Point3d Fp = Along(cyl.axis.origin, Dot(Minus(P, cyl.axis.origin), k), k);
        AddPair(P, Along(Fp, tau, UnitOf(Minus(P, Fp))));
    }
    return true;
}

bool CircleConeDist::Compute() {
    const auto& c = static_cast<const Circle3d&>(*A);
    const auto& cone = static_cast<const Cone3d&>(*B);
    const Vector3d fromApex = Minus(c.centre, cone.apex);
    if (AreParallel(c.normal, cone.axis) &&
        (IsZeroVector(fromApex) || AreParallel(fromApex, cone.axis))) {
        // About the axis: every circle point is as near as any, to the
        // circle of the cone through the nearest point of one, or to the
        // apex.
        const Point3d P0 = CircleAt(c, 0.0);
        Point3d Z;
        const double d = std::sqrt(ConeClosestPoint(P0, cone, Z));
        if (DistanceOf(Z, cone.apex) <= tolerance->linear) {
            AddEntry(std::make_unique<Circle3d>(c), std::make_unique<PointCrv3d>(cone.apex), d);
        } else {
            const Point3d F = Along(cone.apex, Dot(Minus(Z, cone.apex), cone.axis), cone.axis);
            AddEntry(std::make_unique<Circle3d>(c), CircleLike(c, F, DistanceOf(Z, F)), d);
        }
        return true;
    }
    double rows[9];
    Transform3d toWorld;
    toWorld.Set(MatrixFromAxes(rows, c.xAxis, c.yAxis, c.normal, true), c.centre, 1.0);
    Transform3d toLocal = toWorld;
    toLocal.Invert();
    Cone3d local(cone);
    toLocal.ApplyToPoint(local.apex, cone.apex);
    toLocal.ApplyToVector(local.axis, cone.axis);
    const double rho = c.radius;
    std::vector<AnglePair> minima;
    ConeAngleMinima(
        [&](double theta) { return Point3d{rho * std::cos(theta), rho * std::sin(theta), 0.0}; },
        local, minima);
    // Every local minimum: a face bounded on the cone may hold only one.
    for (const AnglePair& m : minima) {
        Point3d onCircle, onCone;
        toWorld.ApplyToPoint(onCircle, m.onCurve);
        toWorld.ApplyToPoint(onCone, m.onSurface);
        AddEntry(std::make_unique<PointCrv3d>(onCircle), std::make_unique<PointCrv3d>(onCone),
                 m.distance);
    }
    return true;
}

bool CircleTorusDist::Compute() {
    const auto& c = static_cast<const Circle3d&>(*A);
    const auto& torus = static_cast<const Torus3d&>(*B);
    const Vector3d w = Minus(c.centre, torus.centre);
    const bool centreOnAxis = AreParallel(w, torus.axis) || IsZeroVector(w);
    // A tilted circle about the axis has no coaxial closest circle.
    if (centreOnAxis && AreParallel(c.normal, torus.axis)) {
        const Point3d P0 = CircleAt(c, 0.0);
        const Point3d Q0 = Along(torus.centre, SpineRadius(torus), c.xAxis);
        const Point3d Tp = TorusPointFacing(torus, Q0, P0);
        const Point3d F =
            Along(torus.centre, Dot(Minus(Tp, torus.centre), torus.axis), torus.axis);
        AddEntry(std::make_unique<Circle3d>(c), CircleLike(c, F, DistanceOf(Tp, F)),
                 DistanceOf(Tp, P0));
        return true;
    }
    std::vector<AnglePair> minima;
    TorusAngleMinima(c, torus, minima);
    for (const AnglePair& m : minima) AddPair(m.onCurve, m.onSurface);
    return true;
}
