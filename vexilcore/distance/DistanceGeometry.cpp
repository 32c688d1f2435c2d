#include "distance/DistanceGeometry.h"

#include <cfloat>
#include <cmath>
#include <functional>


#include "distance/PointDist.h"
#include "geometry/Angles.h"
#include "geometry/BSplineCurve3d.h"
#include "geometry/Curve3d.h"
#include "geometry/GoldenSection.h"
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
// The turn's samples: 64 keep the minima of a circle or ellipse against a
// cone or torus in brackets of their own; the polish closes a bracket to
// this width, far below what moves a distance near a minimum.
constexpr int kTurnSamples = 64;
constexpr double kPolishWidth = 1.6e-10;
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

void SampledMinima(const std::function<double(double)>& fIn, double lo, double hi, int samples,
                   bool periodic, std::vector<AngleMinimum>& out) {
    out.clear();
    if (samples < 2) return;
    // A bracket about the first sample reaches below lo: on a periodic
    // stretch that is the end before hi.
    const auto wrap = [&](double x) {
        if (!periodic) return x;
        if (x < lo) return x + (hi - lo);
        if (x >= hi) return x - (hi - lo);
        return x;
    };
    const auto f = [&](double x) { return fIn(wrap(x)); };
    const int n = periodic ? samples : samples + 1;
    const double step = (hi - lo) / samples;
    std::vector<double> values(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) values[static_cast<size_t>(i)] = f(lo + i * step);
    const auto valueAt = [&](int i) { return values[static_cast<size_t>(i)]; };
    for (int i = 0; i < n; ++i) {
        const bool first = i == 0, last = i == n - 1;
        // An open stretch's ends count where the value grows inwards.
        const double before =
            first ? (periodic ? valueAt(n - 1) : DBL_MAX) : valueAt(i - 1);
        const double after = last ? (periodic ? valueAt(0) : DBL_MAX) : valueAt(i + 1);
        // Strict on one side only: a flat stretch yields its first sample.
        if (!(valueAt(i) < before && valueAt(i) <= after)) continue;
        // f at the middle sample is no larger than at either end, so the
        // bracket holds a local minimum; golden sections close on it.
        double a = lo + (i - 1) * step, b = lo + (i + 1) * step;
        if (!periodic) {
            a = std::fmax(a, lo);
            b = std::fmin(b, hi);
        }
        const GoldenBracket s = GoldenSections(f, a, b, std::less_equal<double>(), INT_MAX,
                                               kPolishWidth * (hi - lo));
        a = s.lo;
        b = s.hi;
        double param = s.f1 <= s.f2 ? s.x1 : s.x2;
        double value = std::fmin(s.f1, s.f2);
        // An end of an open stretch: the polish may not reach it exactly.
        for (const double end : {a, b}) {
            if (periodic || (end != lo && end != hi)) continue;
            const double v = f(end);
            if (v < value) {
                param = end;
                value = v;
            }
        }
        if (valueAt(i) < value) {
            param = lo + i * step;
            value = valueAt(i);
        }
        out.push_back({wrap(param), value});
    }
    if (out.empty()) out.push_back({lo, values[0]});
}

void TurnMinima(const std::function<double(double)>& f, std::vector<AngleMinimum>& out) {
    SampledMinima(f, 0.0, kTwoPi, kTurnSamples, true, out);
}

void TorusAngleMinima(const Curve3d& curve, const Torus3d& torus, std::vector<AnglePair>& out) {
    out.clear();
    const double r = torus.minorRadius;
    const auto at = [&](double theta) {
        Point3d P;
        return curve.Evaluate(P, theta);
    };
    std::vector<AngleMinimum> minima;
    TurnMinima(
        [&](double theta) {
            const Point3d P = at(theta);
            const double gap = DistanceOf(P, NearerSpinePoint(torus, P)) - r;
            return gap * gap;
        },
        minima);
    for (const AngleMinimum& m : minima) {
        const Point3d P = at(m.angle);
        const Point3d S = NearerSpinePoint(torus, P);
        if (DistanceSquared(P, S) <= kThroughSpine) continue;
        const Point3d T = TorusPointFacing(torus, S, P);
        out.push_back({P, T, DistanceOf(P, T)});
    }
}

void ConeAngleMinima(const std::function<Point3d(double)>& point, const Cone3d& cone,
                     std::vector<AnglePair>& out) {
    out.clear();
    Point3d K;
    std::vector<AngleMinimum> minima;
    TurnMinima([&](double theta) { return ConeClosestPoint(point(theta), cone, K); }, minima);
    for (const AngleMinimum& m : minima) {
        const Point3d P = point(m.angle);
        const double d2 = ConeClosestPoint(P, cone, K);
        out.push_back({P, K, std::sqrt(d2)});
    }
}

}  // namespace vexil::detail
