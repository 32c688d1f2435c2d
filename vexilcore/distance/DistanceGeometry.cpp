#include "distance/DistanceGeometry.h"

#include <cmath>

#include <cfloat>

#include "distance/PointDist.h"
#include "distance/StepSearch.h"
#include "geometry/BSplineCurve3d.h"
#include "geometry/Curve3d.h"
#include "geometry/PolyRoots.h"
#include "geometry/Round3d.h"
#include "geometry/Torus3d.h"
#include "intersect/QuadricVec.h"

namespace vexil::detail {

namespace {
// Relative size below which the sine formula's denominator counts as zero.
constexpr double kVanishingDenominator = 1e-12;
// Every coordinate below this: the vector is zero.
constexpr double kZeroCoordinate = 1e-9;
// Newton steps of the root polish.
constexpr int kNewtonSteps = 4;
// The angle searches: first step pi/16, stop 1e-6.
constexpr double kAngleStep = 0.19634954084936207;
constexpr double kAngleStop = 1e-6;
// A torus search ending this close to the spine ran through it.
constexpr double kThroughSpine = 1e-9;
}  // namespace

Vector3d TorusRadialDirection(const Torus3d& torus, const Point3d& p) {
    return UnitOf(CrossOf(torus.axis, CrossOf(Minus(p, torus.centre), torus.axis)));
}

double SpineRadius(const Torus3d& torus) { return std::fabs(torus.majorRadius); }

Point3d NearerSpinePoint(const Torus3d& torus, const Point3d& p) {
    return Along(torus.centre, SpineRadius(torus), TorusRadialDirection(torus, p));
}

Point3d OppositeSpinePoint(const Torus3d& torus, const Point3d& p) {
    return Along(torus.centre, -SpineRadius(torus), TorusRadialDirection(torus, p));
}

Point3d TorusPointFacing(const Torus3d& torus, const Point3d& spine, const Point3d& p) {
    return Along(spine, torus.minorRadius, UnitOf(Minus(p, spine)));
}

Transform3d& RoundWorldToLocal(const Round3d& round, Transform3d& out) {
    out.SetIdentity();
    return out.SetWorldToFrame(round.centre, round.xAxis, round.normal);
}

double SplineParam(const BSplineCurve3d& curve, double u) {
    if (curve.rangeStart == 0.0 && curve.rangeEnd == 1.0) return u;
    return curve.rangeStart + u * (curve.rangeEnd - curve.rangeStart);
}

Point3d SplinePoint(const BSplineCurve3d& curve, double u) {
    Point3d p;
    return curve.Evaluate(p, SplineParam(curve, u));
}

Point3d NearestCirclePoint(const Point3d& centre, const Vector3d& normal, double radius,
                           const Point3d& p) {
    const Vector3d across = UnitOf(CrossOf(normal, CrossOf(Minus(p, centre), normal)));
    return Along(centre, radius, across);
}

bool IsZeroVector(const Vector3d& v) {
    return std::fabs(v.x) < kZeroCoordinate && std::fabs(v.y) < kZeroCoordinate &&
           std::fabs(v.z) < kZeroCoordinate;
}

bool IsFinitePoint(const Point3d& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

void PolishQuarticRoots(std::vector<double>& roots, double c4, double c3, double c2, double c1,
                        double c0) {
    const auto value = [&](double t) { return (((c4 * t + c3) * t + c2) * t + c1) * t + c0; };
    const auto slope = [&](double t) { return ((4.0 * c4 * t + 3.0 * c3) * t + 2.0 * c2) * t + c1; };
    for (double& t : roots) {
        for (int i = 0; i < kNewtonSteps; ++i) {
            const double d = slope(t);
            if (d == 0.0) break;
            const double next = t - value(t) / d;
            if (!std::isfinite(next) || !(std::fabs(value(next)) < std::fabs(value(t)))) break;
            t = next;
        }
    }
}

void EllipseStationaryAngles(double a, double b, double x, double y, std::vector<double>& out) {
    out.clear();
    const double K = a * a - b * b;
    RootList roots;
    const double c4 = K * K, c3 = -2.0 * a * x * K, c2 = a * a * x * x + b * b * y * y - K * K,
                 c1 = 2.0 * a * x * K, c0 = -a * a * x * x;
    PolyRoots(roots, c4, c3, c2, c1, c0);
    PolishQuarticRoots(roots, c4, c3, c2, c1, c0);
    const auto keep = [&](double theta) {
        if (std::isfinite(theta)) out.push_back(theta);
    };
    for (const double c : roots) {
        const double den = a * x - K * c;
        if (std::fabs(den) <= kVanishingDenominator * (a * a + a * std::fabs(x))) {
            const double s = std::sqrt(std::fmax(0.0, 1.0 - c * c));
            keep(std::atan2(s, c));
            if (s != 0.0) keep(std::atan2(-s, c));
            continue;
        }
        keep(std::atan2(b * y * c / den, c));
    }
}

bool TorusAngleSearch(const Curve3d& curve, const Torus3d& torus, bool outside, Point3d& onCurve,
                      Point3d& onTorus) {
    Point3d S;
    const auto f = [&](double theta) {
        Point3d P;
        curve.Evaluate(P, theta);
        S = NearerSpinePoint(torus, P);
        return DistanceSquared(P, S);
    };
    HalvingSearch search;
    search.step = kAngleStep;
    search.stop = kAngleStop;
    search.goal = outside ? SearchGoal::Smallest : SearchGoal::Largest;
    search.hasReference = true;
    search.reference = outside ? DBL_MAX : -DBL_MAX;
    search.strict = true;
    const SearchResult found = ReversingHalving(search, f);
    if (found.value <= kThroughSpine) return false;
    curve.Evaluate(onCurve, found.param);
    onTorus = TorusPointFacing(torus, S, onCurve);
    return true;
}

SearchResult ConeAngleSearch(const std::function<Point3d(double)>& point, const Cone3d& cone,
                             Point3d& onCone) {
    HalvingSearch search;
    search.step = kAngleStep;
    search.stop = kAngleStop;
    search.hasReference = true;
    search.reference = DBL_MAX;
    return ReversingHalving(search, [&](double theta) {
        return ConeClosestPoint(point(theta), cone, onCone);
    });
}

}  // namespace vexil::detail
