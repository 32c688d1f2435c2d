#include "distance/DistanceGeometry.h"

#include <cmath>

#include <cfloat>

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
// The angle searches: first step pi/16, stop 1e-6.
constexpr double kAngleStep = 0.19634954084936207;
constexpr double kAngleStop = 1e-6;
// A torus search ending this close to the spine ran through it.
constexpr double kThroughSpine = 1e-9;
}  // namespace

Vector3d TorusRadialDirection(const Torus3d& torus, const Point3d& p) {
    return UnitOf(CrossOf(torus.axis, CrossOf(Minus(p, torus.centre), torus.axis)));
}

Point3d NearerSpinePoint(const Torus3d& torus, const Point3d& p) {
    return Along(torus.centre, torus.majorRadius, TorusRadialDirection(torus, p));
}

Point3d OppositeSpinePoint(const Torus3d& torus, const Point3d& p) {
    return Along(torus.centre, -torus.majorRadius, TorusRadialDirection(torus, p));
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

bool IsFinitePoint(const Point3d& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

void EllipseStationaryAngles(double a, double b, double x, double y, std::vector<double>& out) {
    out.clear();
    const double K = a * a - b * b;
    RootList roots;
    PolyRoots(roots, K * K, -2.0 * a * x * K, a * a * x * x + b * b * y * y - K * K,
              2.0 * a * x * K, -a * a * x * x);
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

}  // namespace vexil::detail
