#include "distance/SplineSurfaceDist.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "distance/DistanceGeometry.h"
#include "distance/PointDist.h"
#include "distance/StepSearch.h"
#include "geometry/BSplineCurve3d.h"
#include "geometry/Cone3d.h"
#include "geometry/Cylinder3d.h"
#include "geometry/Globals.h"
#include "geometry/Plane3d.h"
#include "geometry/PointCrv3d.h"
#include "geometry/Polyline3d.h"
#include "geometry/Round3d.h"
#include "geometry/Sphere3d.h"
#include "geometry/Torus3d.h"
#include "intersect/QuadricVec.h"

using namespace vexil::detail;

namespace {
// A B-spline's samples: 8 per control point (a cubic span turns at most a
// few times against a surface), 31 steps at least.
constexpr int kSamplesPerControlPoint = 8;
constexpr int kLeastSteps = 31;
// A polyline's samples per segment.
constexpr int kSamplesPerSegment = 16;
// A minimum this close to the spine has no torus point facing it.
constexpr double kThroughSpine = 1e-9;

// A B-spline whose first and last control points meet is closed: its
// parameter may wrap.
bool IsClosedSpline(const BSplineCurve3d& curve) {
    return !curve.controlPoints.empty() &&
           Distance(curve.controlPoints.front(), curve.controlPoints.back()) <
               ActiveLinearTolerance();
}

// Every local minimum over the B-spline's parameter of gap2, a squared
// gap: samples that follow the control polygon's turns, the ends of an
// open curve included where the gap grows inwards, each bracket polished.
std::vector<double> SplineMinima(const BSplineCurve3d& curve,
                                 const std::function<double(const Point3d&)>& gap2) {
    const int samples = std::max(kLeastSteps,
                                 kSamplesPerControlPoint * static_cast<int>(curve.controlPoints.size()));
    const bool closed = IsClosedSpline(curve);
    std::vector<AngleMinimum> minima;
    SampledMinima([&](double u) { return gap2(SplinePoint(curve, u)); }, 0.0, 1.0, samples, closed,
                  minima);
    std::vector<double> out;
    for (const AngleMinimum& m : minima) out.push_back(m.angle);
    return out;
}

// The same along a polyline, segment by segment: a vertex may be a corner
// that no bracket across it would see past, and a straight segment turns
// only a few times against a curved surface.
std::vector<double> PolylineMinima(const Polyline3d& poly,
                                   const std::function<double(const Point3d&)>& gap2) {
    std::vector<double> params;
    const int segs = poly.SegmentCount();
    if (poly.points.empty() || segs == 0) return params;
    const double spacing = 1.0 / segs;
    const auto f = [&](double t) {
        Point3d p;
        return gap2(poly.Evaluate(p, t));
    };
    std::vector<AngleMinimum> minima;
    for (int k = 0; k < segs; ++k) {
        SampledMinima(f, k * spacing, (k + 1) * spacing, kSamplesPerSegment, false, minima);
        for (const AngleMinimum& m : minima) {
            // A vertex nearest from both sides ends two segments.
            if (!params.empty() && m.angle == params.back()) continue;
            params.push_back(m.angle);
        }
    }
    // The closing vertex of a closed polyline is its first.
    if (poly.closed && params.size() > 1 && params.back() >= 1.0 && params.front() == 0.0)
        params.pop_back();
    return params;
}

// The curve points of the minima of either curve kind.
std::vector<Point3d> MinimumPoints(const Curve3d& curve,
                                   const std::function<double(const Point3d&)>& gap2) {
    std::vector<Point3d> out;
    Point3d p;
    if (curve.GetKind() == CurveBSpline) {
        const auto& spline = static_cast<const BSplineCurve3d&>(curve);
        if (spline.controlPoints.empty()) return out;
        for (const double u : SplineMinima(spline, gap2)) out.push_back(SplinePoint(spline, u));
    } else {
        const auto& poly = static_cast<const Polyline3d&>(curve);
        // A lone vertex is its own minimum.
        if (poly.points.size() == 1 || (!poly.points.empty() && poly.SegmentCount() == 0)) {
            out.push_back(poly.points[0]);
            return out;
        }
        for (const double t : PolylineMinima(poly, gap2)) out.push_back(poly.Evaluate(p, t));
    }
    return out;
}

// The pairs of each surface kind at the curve's minima; add receives the
// curve point and the surface point.
using AddFn = std::function<void(const Point3d&, const Point3d&)>;

void PlanePairs(const Curve3d& c, const Plane3d& plane, const AddFn& add) {
    const auto gap2 = [&](const Point3d& p) {
        const double g = plane.SignedDistance(p);
        return g * g;
    };
    for (const Point3d& P : MinimumPoints(c, gap2))
        add(P, Along(P, -plane.SignedDistance(P), plane.normal));
}

void SpherePairs(const Curve3d& c, const Sphere3d& sphere, const AddFn& add) {
    const Point3d& S = sphere.centre;
    const double R = sphere.radius;
    const auto gap2 = [&](const Point3d& p) {
        const double g = DistanceOf(p, S) - R;
        return g * g;
    };
    for (const Point3d& P : MinimumPoints(c, gap2)) {
        const Vector3d u = UnitOf(Minus(P, S));
        // At the centre every sphere point is as near: none is singled out.
        if (IsNonZero(u)) add(P, Along(S, R, u));
    }
}

void CylinderPairs(const Curve3d& c, const Cylinder3d& cyl, const AddFn& add) {
    const Line3d& axis = cyl.axis;
    const double tau = cyl.radius;
    const auto gap2 = [&](const Point3d& p) {
        const double g = std::sqrt(axis.DistanceSquared(p)) - tau;
        return g * g;
    };
    for (const Point3d& P : MinimumPoints(c, gap2)) {
        const Point3d F = Along(axis.origin, Dot(Minus(P, axis.origin), axis.direction), axis.direction);
        const Vector3d u = UnitOf(Minus(P, F));
        if (IsNonZero(u)) add(P, Along(F, tau, u));
    }
}

void ConePairs(const Curve3d& c, const Cone3d& cone, const AddFn& add) {
    Point3d K;
    const auto gap2 = [&](const Point3d& p) { return ConeClosestPoint(p, cone, K); };
    for (const Point3d& P : MinimumPoints(c, gap2)) {
        ConeClosestPoint(P, cone, K);
        add(P, K);
    }
}

void TorusPairs(const Curve3d& c, const Torus3d& torus, const AddFn& add) {
    const double r = torus.minorRadius;
    const auto gap2 = [&](const Point3d& p) {
        const double g = DistanceOf(p, NearerSpinePoint(torus, p)) - r;
        return g * g;
    };
    for (const Point3d& P : MinimumPoints(c, gap2)) {
        const Point3d S = NearerSpinePoint(torus, P);
        // On the spine no torus point faces the curve.
        if (DistanceSquared(P, S) <= kThroughSpine) continue;
        add(P, TorusPointFacing(torus, S, P));
    }
}
}  // namespace

#define VEXIL_CURVE_SURFACE_PAIRS(Class, Pairs, Surface)                                   \
    bool Class::Compute() {                                                               \
        Pairs(*A, static_cast<const Surface&>(*B),                                        \
              [this](const Point3d& onA, const Point3d& onB) { AddPair(onA, onB); });     \
        return true;                                                                      \
    }

VEXIL_CURVE_SURFACE_PAIRS(BsplinePlaneDist, PlanePairs, Plane3d)
VEXIL_CURVE_SURFACE_PAIRS(BsplineSphereDist, SpherePairs, Sphere3d)
VEXIL_CURVE_SURFACE_PAIRS(BsplineCylinderDist, CylinderPairs, Cylinder3d)
VEXIL_CURVE_SURFACE_PAIRS(BsplineConeDist, ConePairs, Cone3d)
VEXIL_CURVE_SURFACE_PAIRS(BsplineTorusDist, TorusPairs, Torus3d)
VEXIL_CURVE_SURFACE_PAIRS(PolylineSphereDist, SpherePairs, Sphere3d)
VEXIL_CURVE_SURFACE_PAIRS(PolylineCylinderDist, CylinderPairs, Cylinder3d)
VEXIL_CURVE_SURFACE_PAIRS(PolylineConeDist, ConePairs, Cone3d)
VEXIL_CURVE_SURFACE_PAIRS(PolylineTorusDist, TorusPairs, Torus3d)
#undef VEXIL_CURVE_SURFACE_PAIRS

bool PolylinePlaneDist::Compute() {
    const auto& poly = static_cast<const Polyline3d&>(*A);
    const auto& plane = static_cast<const Plane3d&>(*B);
    const std::vector<Point3d>& V = poly.points;
    if (V.empty()) return true;
    const Vector3d& m = plane.normal;
    std::vector<double> s;
    for (const Point3d& v : V) s.push_back(plane.SignedDistance(v));
    // The closing segment of a closed polyline can cross too.
    const size_t n = V.size();
    const size_t segs = static_cast<size_t>(poly.SegmentCount());
    for (size_t k = 0; k < segs; ++k) {
        const size_t i = (k + 1) % n;
        const size_t h = k;
        if (!(s[i] * s[h] < 0.0)) continue;
        const Point3d pi = Along(V[i], -s[i], m);
        const Point3d ph = Along(V[h], -s[h], m);
        const Point3d X =
            Along(pi, std::fabs(s[i]) / (std::fabs(s[h]) + std::fabs(s[i])), Minus(ph, pi));
        AddEntry(std::make_unique<PointCrv3d>(X), std::make_unique<PointCrv3d>(X), 0.0);
    }
    // The distance is linear along a segment that does not cross: every
    // local minimum away from a crossing is a vertex no farther than its
    // neighbours on their own side (the first of a level stretch).
    const bool closed = poly.closed && n > 2;
    for (size_t i = 0; i < n; ++i) {
        const bool hasBefore = i > 0 || closed, hasAfter = i + 1 < n || closed;
        const size_t before = i > 0 ? i - 1 : n - 1, after = i + 1 < n ? i + 1 : 0;
        const auto beside = [&](size_t j, bool strict) {
            if (s[i] == 0.0) return !strict || std::fabs(s[j]) > 0.0;
            if (!(s[i] * s[j] > 0.0)) return false;
            return strict ? std::fabs(s[i]) < std::fabs(s[j]) : std::fabs(s[i]) <= std::fabs(s[j]);
        };
        if ((hasBefore && !beside(before, true)) || (hasAfter && !beside(after, false))) continue;
        AddPair(V[i], Along(V[i], -s[i], m));
    }
    return true;
}
