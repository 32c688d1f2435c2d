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
// Refinement of the sampled candidates: an eighth of the sample spacing
// first, down to 1e-6.
constexpr double kEighth = 0.125;
constexpr double kRefineStop = 1e-6;
// The plane case: 32 samples 1/31 apart, first step 1/248, stop 5e-6; the
// B-spline torus case samples at least as densely.
constexpr int kFixedSamples = 32;
constexpr double kFixedStep = 0.004032258064516129;
constexpr double kFixedStop = 5e-6;
// The torus case's samples per control point: a cubic span turns at most a
// few times against the tube.
constexpr int kSamplesPerControlPoint = 8;
// The polyline torus case's samples per segment.
constexpr int kSamplesPerSegment = 16;
// A minimum this close to the spine has no torus point facing it.
constexpr double kThroughSpine = 1e-9;

using PointAt = std::function<Point3d(double)>;

// A curve seen through its samples: the sample points in order, sample j
// lying at the parameter j spacing, and the curve point at any parameter.
struct Sampled {
    std::vector<Point3d> points;
    double spacing = 1.0;
    PointAt at;
    // Whether the parameter may wrap from one end to the other.
    bool closed = false;
};

// The wrap a search asks for, on a closed curve only: wrapping an open one
// would join its two ends, so there the parameter is kept in [0, 1].
SearchWrap WrapIfClosed(const Sampled& s, SearchWrap wrap) {
    return s.closed ? wrap : SearchWrap::Clamp;
}

Sampled SplineSamples(const BSplineCurve3d& curve) {
    Sampled s;
    const int N = 3 * static_cast<int>(curve.controlPoints.size());
    s.at = [&curve](double u) { return SplinePoint(curve, u); };
    s.closed = !curve.controlPoints.empty() &&
               Distance(curve.controlPoints.front(), curve.controlPoints.back()) <
                   ActiveLinearTolerance();
    if (N < 2) return s;
    s.spacing = 1.0 / (N - 1);
    for (int k = 0; k < N; ++k) s.points.push_back(s.at(k * s.spacing));
    return s;
}

// The vertices, the first once more when closed and repeatFirst is set.
Sampled PolylineSamples(const Polyline3d& poly, bool repeatFirst) {
    Sampled s;
    const int segs = poly.SegmentCount();
    s.spacing = segs == 0 ? 1.0 : 1.0 / segs;
    s.at = [&poly](double t) {
        Point3d p;
        return poly.Evaluate(p, t);
    };
    s.points = poly.points;
    s.closed = poly.closed;
    if (repeatFirst && poly.closed && !poly.points.empty()) s.points.push_back(poly.points[0]);
    return s;
}

struct Extremum {
    int index;
    bool minimum;
    bool maximum;
};

// Sample j = k - 1 is tested once sample k is known; the comparisons are not
// strict, and the first and the last sample never qualify.
std::vector<Extremum> LocalExtrema(const std::vector<double>& f) {
    std::vector<Extremum> out;
    for (size_t k = 2; k < f.size(); ++k) {
        const size_t j = k - 1;
        const bool isMin = f[j] <= f[j - 1] && f[j] <= f[k];
        const bool isMax = f[j] >= f[j - 1] && f[j] >= f[k];
        if (isMin || isMax) out.push_back({static_cast<int>(j), isMin, isMax});
    }
    return out;
}

std::vector<double> Values(const Sampled& s, const std::function<double(const Point3d&)>& value) {
    std::vector<double> f;
    f.reserve(s.points.size());
    for (const Point3d& p : s.points) f.push_back(value(p));
    return f;
}

// Sphere and cylinder: an outside minimum or an inside maximum of value
// against threshold, the side read from the next sample; each is refined
// towards the smallest value when its start lies outside, else the largest.
// Calls found with the curve point at each final parameter.
void RefineSided(const Sampled& s, double threshold,
                 const std::function<double(const Point3d&)>& value, SearchWrap wrap,
                 const std::function<void(const Point3d&)>& found) {
    const std::vector<double> f = Values(s, value);
    for (const Extremum& e : LocalExtrema(f)) {
        const double next = f[static_cast<size_t>(e.index) + 1];
        if (!((threshold < next && e.minimum) || (threshold > next && e.maximum))) continue;
        HalvingSearch search;
        search.start = e.index * s.spacing;
        search.step = kEighth * s.spacing;
        search.stop = kRefineStop;
        search.wrap = WrapIfClosed(s, wrap);
        search.goal = threshold < value(s.at(search.start)) ? SearchGoal::Smallest
                                                             : SearchGoal::Largest;
        const SearchResult r =
            ReversingHalving(search, [&](double t) { return value(s.at(t)); });
        found(s.at(r.param));
    }
}

// The cone cases: every local extremum of the squared cone distance is
// refined towards the smallest value, from start(j) by step; found receives
// each final curve point and its cone point.
void RefineConeExtrema(const Sampled& s, const Cone3d& cone, const std::function<double(int)>& start,
                       double step, SearchWrap wrap,
                       const std::function<void(const Point3d&, const Point3d&)>& found) {
    Point3d K;
    const auto value = [&](const Point3d& p) { return ConeClosestPoint(p, cone, K); };
    for (const Extremum& e : LocalExtrema(Values(s, value))) {
        HalvingSearch search;
        search.start = start(e.index);
        search.step = step;
        search.stop = kRefineStop;
        search.wrap = wrap;
        const SearchResult r = ReversingHalving(search, [&](double t) { return value(s.at(t)); });
        const Point3d P = s.at(r.param);
        ConeClosestPoint(P, cone, K);
        found(P, K);
    }
}

// World to the cylinder's frame: the axis becomes the z axis.
Transform3d CylinderFrame(const Cylinder3d& cyl) {
    Vector3d u, v;
    PerpendicularFrame(cyl.axis.direction, u, v);
    double rows[9];
    Transform3d rotation;
    rotation.SetRotation(MatrixFromAxes(rows, u, v, cyl.axis.direction, false));
    Transform3d shift;
    shift.SetTranslation(Times(-1.0, cyl.axis.origin));
    Transform3d out;
    rotation.Product(out, shift);
    return out;
}

double AxisDistance2(const Point3d& p) { return p.x * p.x + p.y * p.y; }

// The cylinder point facing a point of the frame, both brought to world.
template <class Dist>
void AddCylinderPair(Dist& add, const Transform3d& toWorld, double tau, const Point3d& P) {
    Vector3d u{P.x, P.y, 0.0};
    Normalize(u);
    const Point3d K{tau * u.x, tau * u.y, P.z};
    Point3d Pw, Kw;
    toWorld.ApplyToPoint(Pw, P);
    toWorld.ApplyToPoint(Kw, K);
    add(Pw, Kw);
}

}  // namespace

bool BsplinePlaneDist::Compute() {
    // A curve without control points has no points to measure.
    if (static_cast<const BSplineCurve3d&>(*A).controlPoints.empty()) return true;
    const auto& curve = static_cast<const BSplineCurve3d&>(*A);
    const auto& plane = static_cast<const Plane3d&>(*B);
    const auto f = [&](double u) { return std::fabs(plane.SignedDistance(SplinePoint(curve, u))); };
    std::vector<double> values;
    for (int i = 0; i < kFixedSamples; ++i) values.push_back(f(i / 31.0));
    for (const Extremum& e : LocalExtrema(values)) {
        if (!e.minimum) continue;
        const double start = std::fmax(0.0, (e.index - 1) / 31.0);
        const SearchResult r = BestSoFarHalving(start, kFixedStep, kFixedStop, f);
        const Point3d P = SplinePoint(curve, r.param);
        AddPair(P, Along(P, -plane.SignedDistance(P), plane.normal));
    }
    return true;
}

bool BsplineSphereDist::Compute() {
    // A curve without control points has no points to measure.
    if (static_cast<const BSplineCurve3d&>(*A).controlPoints.empty()) return true;
    const auto& curve = static_cast<const BSplineCurve3d&>(*A);
    const auto& sphere = static_cast<const Sphere3d&>(*B);
    const Point3d& S = sphere.centre;
    const double R = sphere.radius;
    RefineSided(
        SplineSamples(curve), R * R, [&](const Point3d& p) { return DistanceSquared(p, S); },
        SearchWrap::Clamp,
        [&](const Point3d& P) { AddPair(P, Along(S, R, UnitOf(Minus(P, S)))); });
    return true;
}

bool BsplineCylinderDist::Compute() {
    // A curve without control points has no points to measure.
    if (static_cast<const BSplineCurve3d&>(*A).controlPoints.empty()) return true;
    const auto& cyl = static_cast<const Cylinder3d&>(*B);
    const Transform3d toLocal = CylinderFrame(cyl);
    Transform3d toWorld = toLocal;
    toWorld.Invert();
    const auto local = A->Transformed(&toLocal);
    const auto& curve = static_cast<const BSplineCurve3d&>(*local);
    const double tau = cyl.radius;
    const auto add = [&](const Point3d& a, const Point3d& b) { AddPair(a, b); };
    RefineSided(SplineSamples(curve), tau * tau, AxisDistance2, SearchWrap::Clamp,
                [&](const Point3d& P) { AddCylinderPair(add, toWorld, tau, P); });
    return true;
}

bool BsplineConeDist::Compute() {
    // A curve without control points has no points to measure.
    if (static_cast<const BSplineCurve3d&>(*A).controlPoints.empty()) return true;
    const Sampled s = SplineSamples(static_cast<const BSplineCurve3d&>(*A));
    RefineConeExtrema(
        s, static_cast<const Cone3d&>(*B), [&](int j) { return j * s.spacing; },
        kEighth * s.spacing, SearchWrap::Clamp, [&](const Point3d& a, const Point3d& b) { AddPair(a, b); });
    return true;
}

bool BsplineTorusDist::Compute() {
    // A curve without control points has no points to measure.
    if (static_cast<const BSplineCurve3d&>(*A).controlPoints.empty()) return true;
    const auto& curve = static_cast<const BSplineCurve3d&>(*A);
    const auto& torus = static_cast<const Torus3d&>(*B);
    const double r = torus.minorRadius;
    // Every local minimum of the gap to the tube, from samples that follow
    // the control polygon's turns; those beside a crossing too.
    const int samples =
        std::max(kFixedSamples - 1, kSamplesPerControlPoint * static_cast<int>(curve.controlPoints.size()));
    const bool closed = SplineSamples(curve).closed;
    std::vector<AngleMinimum> minima;
    SampledMinima(
        [&](double u) {
            const Point3d P = SplinePoint(curve, u);
            const double gap = DistanceOf(P, NearerSpinePoint(torus, P)) - r;
            return gap * gap;
        },
        0.0, 1.0, samples, closed, minima);
    for (const AngleMinimum& m : minima) {
        const Point3d P = SplinePoint(curve, m.angle);
        const Point3d S = NearerSpinePoint(torus, P);
        if (DistanceSquared(P, S) <= kThroughSpine) continue;
        AddPair(P, TorusPointFacing(torus, S, P));
    }
    return true;
}

bool PolylinePlaneDist::Compute() {
    const auto& poly = static_cast<const Polyline3d&>(*A);
    const auto& plane = static_cast<const Plane3d&>(*B);
    const std::vector<Point3d>& V = poly.points;
    if (V.empty()) return true;
    const Vector3d& m = plane.normal;
    std::vector<double> s;
    size_t nearest = 0;
    for (size_t i = 0; i < V.size(); ++i) {
        s.push_back(plane.SignedDistance(V[i]));
        if (std::fabs(s[i]) < std::fabs(s[nearest])) nearest = i;
    }
    bool crossed = false;
    // The closing segment of a closed polyline can cross too.
    const size_t segs = static_cast<size_t>(poly.SegmentCount());
    for (size_t k = 0; k < segs; ++k) {
        const size_t i = (k + 1) % V.size();
        const size_t h = k;
        if (!(s[i] * s[h] < 0.0)) continue;
        const Point3d pi = Along(V[i], -s[i], m);
        const Point3d ph = Along(V[h], -s[h], m);
        const Point3d X =
            Along(pi, std::fabs(s[i]) / (std::fabs(s[h]) + std::fabs(s[i])), Minus(ph, pi));
        AddEntry(std::make_unique<PointCrv3d>(X), std::make_unique<PointCrv3d>(X), 0.0);
        crossed = true;
    }
    if (crossed) return true;
    AddPair(V[nearest], Along(V[nearest], -s[nearest], m));
    return true;
}

bool PolylineSphereDist::Compute() {
    const auto& poly = static_cast<const Polyline3d&>(*A);
    const auto& sphere = static_cast<const Sphere3d&>(*B);
    const Point3d& S = sphere.centre;
    const double R = sphere.radius;
    RefineSided(
        PolylineSamples(poly, true), R, [&](const Point3d& p) { return DistanceOf(p, S); },
        SearchWrap::AfterStep,
        [&](const Point3d& P) { AddPair(P, Along(S, R, UnitOf(Minus(P, S)))); });
    return true;
}

bool PolylineCylinderDist::Compute() {
    const auto& cyl = static_cast<const Cylinder3d&>(*B);
    const Transform3d toLocal = CylinderFrame(cyl);
    Transform3d toWorld = toLocal;
    toWorld.Invert();
    const auto local = static_cast<const Edge3d&>(static_cast<const Polyline3d&>(*A)).Transformed(&toLocal);
    const auto& poly = static_cast<const Polyline3d&>(*local);
    const double tau = cyl.radius;
    const auto add = [&](const Point3d& a, const Point3d& b) { AddPair(a, b); };
    RefineSided(PolylineSamples(poly, true), tau * tau, AxisDistance2, SearchWrap::AfterStep,
                [&](const Point3d& P) { AddCylinderPair(add, toWorld, tau, P); });
    return true;
}

bool PolylineConeDist::Compute() {
    const auto& poly = static_cast<const Polyline3d&>(*A);
    const Sampled s = PolylineSamples(poly, false);
    const double count = static_cast<double>(poly.points.size());
    RefineConeExtrema(
        s, static_cast<const Cone3d&>(*B),
        [&](int j) { return poly.ParamOfPoint(poly.points[static_cast<size_t>(j)]); },
        1.0 / (8.0 * (count - 1.0)), WrapIfClosed(s, SearchWrap::BeforeEvaluation),
        [&](const Point3d& a, const Point3d& b) { AddPair(a, b); });
    return true;
}

bool PolylineTorusDist::Compute() {
    const auto& poly = static_cast<const Polyline3d&>(*A);
    const auto& torus = static_cast<const Torus3d&>(*B);
    const double r = torus.minorRadius;
    const int segs = poly.SegmentCount();
    if (poly.points.empty()) return true;
    const Sampled s = PolylineSamples(poly, false);
    if (segs == 0) {
        const Point3d& P = poly.points[0];
        const Point3d S = NearerSpinePoint(torus, P);
        if (DistanceSquared(P, S) > kThroughSpine) AddPair(P, TorusPointFacing(torus, S, P));
        return true;
    }
    // Every local minimum of the gap to the tube, segment by segment: a
    // vertex may be a corner that no bracket across it would see past, and
    // a straight segment turns only a few times against the tube.
    const auto gap2 = [&](double t) {
        const Point3d P = s.at(t);
        const double gap = DistanceOf(P, NearerSpinePoint(torus, P)) - r;
        return gap * gap;
    };
    std::vector<double> params;
    std::vector<AngleMinimum> minima;
    for (int k = 0; k < segs; ++k) {
        SampledMinima(gap2, k * s.spacing, (k + 1) * s.spacing, kSamplesPerSegment, false, minima);
        for (const AngleMinimum& m : minima) {
            // A vertex nearest from both sides ends two segments.
            if (!params.empty() && m.angle == params.back()) continue;
            params.push_back(m.angle);
        }
    }
    // The closing vertex of a closed polyline is its first.
    if (s.closed && params.size() > 1 && params.back() >= 1.0 && params.front() == 0.0)
        params.pop_back();
    for (const double t : params) {
        const Point3d P = s.at(t);
        const Point3d S = NearerSpinePoint(torus, P);
        if (DistanceSquared(P, S) <= kThroughSpine) continue;
        AddPair(P, TorusPointFacing(torus, S, P));
    }
    return true;
}
