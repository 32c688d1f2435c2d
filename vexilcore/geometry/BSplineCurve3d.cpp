/*
 * Evaluates, differentiates, splits, samples and transforms a B-spline in space, and finds where
 * it meets the plane z = 0. Init completes the knots and sets the range, clamped flag and scratch
 * buffer that later evaluation relies on. An evaluation clamps the parameter, picks a knot span
 * and blends degree + 1 control points through that one buffer, so calls on the same curve must
 * not overlap. The plane search counts sign changes in the control points' z, bisects when there
 * is one and halves the curve with Split when there are more. The edge type wraps such a curve and
 * reads tangents from its own cached samples.
 */
#include "geometry/BSplineCurve3d.h"

#include <algorithm>
#include <cmath>

#include "geometry/BSplineKnots.h"
#include "geometry/Globals.h"
#include "geometry/Transform3d.h"

namespace {
constexpr int kPolylineSamples = 32;
constexpr double kPolylineSimplify = 1e-7;
// Adaptive sampling: squared chord-midpoint deviation and parameter step
// below which a chord is kept.
constexpr double kChordDeviationSquared = 1e-10;
// Bounds the recursion on a curve that never gets flat enough: a range of length 1 is halved at
// most 20 times, since 2^-20 is just below this step.
constexpr double kMinParamStep = 1e-6;
// Plane crossings: |z| counted as on the plane, smallest relative bisection
// width, bisection step limit, and the shortest range that is still split.
constexpr double kOnPlane = 1e-9;
constexpr double kMinBisectionTolerance = 1e-9;
constexpr int kMaxBisectionSteps = 100;
constexpr double kMinSplitRange = 1e-8;
constexpr int kTangentSamples = 36;

// Compares per axis, not by distance, and strictly: with a tolerance of 0 even identical points do
// not coincide.
bool Coincide(const Point3d& a, const Point3d& b) {
    const double t = ActiveLinearTolerance();
    return std::fabs(a.x - b.x) < t && std::fabs(a.y - b.y) < t && std::fabs(a.z - b.z) < t;
}

// The downcast relies on a polyline's Transformed yielding a polyline again; release hands
// ownership over to the returned pointer.
std::unique_ptr<Polyline3d> MovedPolyline(const Polyline3d& source, const Transform3d* transform) {
    std::unique_ptr<Edge3d> moved = static_cast<const Edge3d&>(source).Transformed(transform);
    return std::unique_ptr<Polyline3d>(static_cast<Polyline3d*>(moved.release()));
}
}  // namespace

// The knots are completed in a local vector and the members written after the last check, so a
// false return leaves the curve as it was. With 4 points, p may be 1 to 3. The cached polyline is
// not rebuilt here, so Init belongs on a curve that has not been sampled yet.
bool BSplineCurve3d::Init(int p, const std::vector<Point3d>& points,
                          const std::vector<double>& knotValues) {
    const auto n = static_cast<int64_t>(points.size());
    if (n < 2 || p < 1 || p > n - 1) return false;
    std::vector<double> full;
    if (!vexil::detail::FullKnotVector(n, p, knotValues, full)) return false;
    degree = p;
    controlPoints = points;
    knots = std::move(full);
    // Sized by degree, 7 * 4 = 28 values for p = 3, so the degree must not be raised without
    // resizing this buffer too.
    basisWork.assign(static_cast<size_t>((p + 4) * (p + 1)), 0.0);
    rangeStart = std::fmin(knots.front(), knots.back());
    rangeEnd = std::fmax(knots.front(), knots.back());
    clamped = vexil::detail::KnotsClamped(knots, rangeStart, rangeEnd, p);
    return true;
}

void BSplineCurve3d::Assign(const BSplineCurve3d& other) {
    if (this == &other) return;
    degree = other.degree;
    clamped = other.clamped;
    controlPoints = other.controlPoints;
    knots = other.knots;
    rangeStart = other.rangeStart;
    rangeEnd = other.rangeEnd;
    basisWork = other.basisWork;
    // The polyline is owned by its curve, so it is copied in depth; sharing the pointer would tie
    // the two curves together.
    cachedPolyline = other.cachedPolyline ? std::make_unique<Polyline3d>(*other.cachedPolyline)
                                          : nullptr;
}

void BSplineCurve3d::Reset() {
    degree = 0;
    clamped = true;
    controlPoints.clear();
    knots.clear();
    rangeStart = 1.0;
    rangeEnd = -1.0;
    basisWork.clear();
    cachedPolyline.reset();
}

double BSplineCurve3d::ClampToRange(double t) const {
    return vexil::detail::ClampToKnotRange(t, rangeStart, rangeEnd);
}

int BSplineCurve3d::EvaluationSpan(double t) const {
    return vexil::detail::KnotEvaluationSpan(knots, degree, static_cast<int>(controlPoints.size()),
                                             clamped, rangeEnd, t);
}

// The values live in the shared scratch buffer and must be used before the next call on this curve
// overwrites them.
const double* BSplineCurve3d::BasisFunctions(int k, double t, int p) const {
    return vexil::detail::KnotBasisFunctions(basisWork.data(), knots, k, t, p);
}

Point3d& BSplineCurve3d::Evaluate(Point3d& out, double t) const {
    if (controlPoints.empty()) {
        out = ZeroPoint;
        return out;
    }
    t = ClampToRange(t);
    const int k = EvaluationSpan(t);
    const double* basis = BasisFunctions(k, t, degree);
    Point3d sum{};
    for (int i = 0; i <= degree; ++i) {
        // Only the points k - degree to k carry weight in span k: for degree 3 and k = 4 these are
        // points 1 to 4. The span must therefore be at least degree.
        const Point3d& q = controlPoints[static_cast<size_t>(k - degree + i)];
        sum.x += basis[i] * q.x;
        sum.y += basis[i] * q.y;
        sum.z += basis[i] * q.z;
    }
    out = sum;
    return out;
}

// C'(t) = sum of the degree - 1 basis times p (P[j] - P[j-1]) / (U[j+p] - U[j]).
bool BSplineCurve3d::Derivatives(double t, Point3d* point, Vector3d* first, Vector3d*) const {
    // Done before the basis of lower degree is computed below, because Evaluate overwrites the
    // same scratch buffer.
    if (point) Evaluate(*point, t);
    if (!first) return true;
    if (controlPoints.empty()) {
        *first = ZeroVector;
        return true;
    }
    t = ClampToRange(t);
    const int p = degree;
    const int k = EvaluationSpan(t);
    const double* basis = BasisFunctions(k, t, p - 1);
    Vector3d sum{};
    for (int i = 0; i < p; ++i) {
        const int j = k - p + 1 + i;
        const double span = knots[static_cast<size_t>(j + p)] - knots[static_cast<size_t>(j)];
        // Repeated knots can make this difference zero; the term is then dropped instead of
        // dividing by zero.
        if (!(span > 0.0)) continue;
        const Point3d& a = controlPoints[static_cast<size_t>(j - 1)];
        const Point3d& b = controlPoints[static_cast<size_t>(j)];
        const double w = basis[i] * p / span;
        sum.x += w * (b.x - a.x);
        sum.y += w * (b.y - a.y);
        sum.z += w * (b.z - a.z);
    }
    *first = sum;
    return true;
}

std::unique_ptr<Edge3d> BSplineCurve3d::MakeEdge(const ParamInterval&) const { return nullptr; }

void BSplineCurve3d::MakeEdges(const std::vector<ParamInterval>&,
                               std::vector<std::unique_ptr<Edge3d>>&) const {}

std::unique_ptr<Curve3d> BSplineCurve3d::Clone() const {
    auto out = std::make_unique<BSplineCurve3d>();
    out->Assign(*this);
    return out;
}

// Moving the control points by an affine map moves the whole curve alike, so degree and knots
// carry over. A null transform gives a clone with its polyline, while a moved curve starts without
// one. For a curve without points Init refuses and the result stays in its default state.
std::unique_ptr<Curve3d> BSplineCurve3d::Transformed(const Transform3d* transform) const {
    if (!transform) return Clone();
    std::vector<Point3d> moved(controlPoints.size());
    for (size_t i = 0; i < moved.size(); ++i) transform->ApplyToPoint(moved[i], controlPoints[i]);
    auto out = std::make_unique<BSplineCurve3d>();
    out->Init(degree, moved, knots);
    return out;
}

const Point3d& BSplineCurve3d::Origin() const {
    return controlPoints.empty() ? ZeroPoint : controlPoints[0];
}

int BSplineCurve3d::FindSpanMult(double t, int& s) const {
    return vexil::detail::KnotSpanMult(knots, degree, static_cast<int>(controlPoints.size()), clamped,
                                       rangeEnd, t, s);
}

// Ends are matched exactly, and a parameter outside the range or NaN returns false with both
// outputs untouched.
bool BSplineCurve3d::Split(double t, BSplineCurve3d* after, BSplineCurve3d* before) const {
    if (t == rangeStart) {
        if (after) after->Assign(*this);
        if (before) before->Reset();
        return true;
    }
    if (t == rangeEnd) {
        if (before) before->Assign(*this);
        if (after) after->Reset();
        return true;
    }
    if (!(t > rangeStart && t < rangeEnd)) return false;
    const int p = degree;
    const int n = static_cast<int>(controlPoints.size());
    int s = 0;
    const int k = FindSpanMult(t, s);
    // Splitting needs the p + 1 control points k - p to k to exist: with p = 3 and 6 points, k
    // must be 3, 4 or 5.
    if (k < p || k > n - 1) return false;
    // A knot already of full multiplicity needs no insertion.
    s = std::min(s, p);
    const auto blend = [](double a, const Point3d& cur, const Point3d& prev) {
        return Point3d{a * cur.x + (1.0 - a) * prev.x, a * cur.y + (1.0 - a) * prev.y,
                       a * cur.z + (1.0 - a) * prev.z};
    };
    const vexil::detail::SplitPieces<Point3d> pieces = vexil::detail::SplitAtKnot(
        controlPoints, knots, p, k, s, t, rangeStart, rangeEnd, blend);
    if (before) before->Init(p, pieces.left, pieces.leftKnots);
    if (after) after->Init(p, pieces.right, pieces.rightKnots);
    return true;
}

// Built on first use and kept, so later edits to the control points or knots do not show in it.
// The reference dies with the curve, or when Assign or Reset replaces the cache.
const Polyline3d& BSplineCurve3d::GetPolyline() const {
    if (!cachedPolyline) {
        std::vector<Point3d> points(kPolylineSamples);
        // 32 samples span 31 steps, which puts the first and last on the ends of the range;
        // Evaluate clamps a last parameter that rounding pushes past the end.
        const double step = (rangeEnd - rangeStart) / (kPolylineSamples - 1);
        for (int i = 0; i < kPolylineSamples; ++i) {
            Evaluate(points[static_cast<size_t>(i)], rangeStart + i * step);
        }
        cachedPolyline = std::make_unique<Polyline3d>(std::move(points), false);
        cachedPolyline->Simplify(kPolylineSimplify);
    }
    return *cachedPolyline;
}

// p0 and p1 must be the curve points at t0 and t1. The chord is kept when the curve's middle lies
// within 1e-5 of the chord's middle, the root of the squared limit; otherwise both halves are
// refined in parameter order.
void BSplineCurve3d::SampleAdaptive(const Point3d& p0, const Point3d& p1, double t0, double t1,
                                    std::vector<Point3d>& out) const {
    const double tm = (t0 + t1) / 2.0;
    Point3d pm;
    Evaluate(pm, tm);
    const Point3d chordMid{(p0.x + p1.x) / 2.0, (p0.y + p1.y) / 2.0, (p0.z + p1.z) / 2.0};
    if (DistanceSquared(pm, chordMid) >= kChordDeviationSquared &&
        std::fabs(t1 - t0) >= kMinParamStep) {
        SampleAdaptive(p0, pm, t0, tm, out);
        SampleAdaptive(pm, p1, tm, t1, out);
        return;
    }
    // The start point is added for the first chord alone, since later chords begin where the
    // previous one ended.
    if (out.empty()) out.push_back(p0);
    out.push_back(p1);
}

// A B-spline crosses a plane no more often than its control polygon does, so 0 rules out a
// crossing. Heights 2, 0, -1 count one change, 2, -1, 3 count two and 2, 0, 3 none; a polygon
// lying wholly in the plane also counts none.
int BSplineCurve3d::CountZSignChanges() const {
    const size_t n = controlPoints.size();
    if (n == 0) return 0;
    const double z0 = controlPoints[0].z;
    int sign = z0 > 0.0 ? 1 : (z0 < 0.0 ? -1 : 0);
    int changes = 0;
    for (size_t i = 0; i < n; ++i) {
        const double z = controlPoints[i].z;
        if (z > 0.0) {
            if (sign != 1) ++changes;
            sign = 1;
        } else if (z < 0.0) {
            if (sign != -1) ++changes;
            sign = -1;
        } else if (i + 1 == n && sign != 0) {
            // A polygon that ends on the plane counts as meeting it: heights 2, 1, 0 give one.
            ++changes;
        }
    }
    return changes;
}

// Expects control points with exactly one sign change, as the caller has checked. Appends one
// point, or returns false with none when the step limit is reached.
bool BSplineCurve3d::BisectSingleCrossing(double tol, std::vector<Point3d>& out) const {
    double lo = rangeStart;
    double hi = rangeEnd;
    double zlo = controlPoints[0].z;
    const double e = std::fmax(kMinBisectionTolerance, std::fabs(tol)) / 2.0;
    for (int step = 0; step < kMaxBisectionSteps; ++step) {
        const double m = (lo + hi) / 2.0;
        Point3d q;
        Evaluate(q, m);
        // The width test is relative to the parameter: with tol 1e-6 and m near 0.5 it ends once
        // the bracket is about 1e-6 wide. Near m = 0 it hardly ever holds, and the height test has
        // to end the search.
        if (std::fabs(q.z) < kOnPlane || std::fabs((hi - m) / 2.0) <= e * std::fabs(m)) {
            out.push_back(q);
            return true;
        }
        if (zlo * q.z < 0.0) {
            hi = m;
        } else {
            lo = m;
            // zlo must stay the height at lo, or the next sign comparison would pick the wrong
            // half.
            zlo = q.z;
        }
    }
    return false;
}

bool BSplineCurve3d::CrossingsWithXYPlane(double tol, std::vector<Point3d>& out) const {
    const int changes = CountZSignChanges();
    if (changes <= 0) return false;
    if (changes == 1) return BisectSingleCrossing(tol, out);
    // Halving stops below this length, so a range of length 1 is split at most 27 levels deep.
    if (std::fabs(rangeStart - rangeEnd) >= kMinSplitRange) {
        BSplineCurve3d lower, upper;
        if (!Split((rangeStart + rangeEnd) / 2.0, &upper, &lower)) return false;
        // Both halves are searched before the results are combined; joining the calls with ||
        // would skip the upper half after a hit in the lower. Lower first keeps the points in
        // parameter order.
        const bool foundLower = lower.CrossingsWithXYPlane(tol, out);
        const bool foundUpper = upper.CrossingsWithXYPlane(tol, out);
        return foundLower || foundUpper;
    }
    // A piece this short whose polygon still meets the plane more than once
    // is taken as one touching or crossing point.
    out.push_back(controlPoints[0]);
    return true;
}

// Gives the unit direction of the sampled chord nearest to p, pointing towards increasing
// parameter, so it approximates the true tangent.
void BSplineEdge3d::TangentAt(const Point3d& p, Vector3d& out) const {
    if (samples.empty()) {
        samples.resize(kTangentSamples);
        const double a = StartParam();
        const double step = (EndParam() - a) / (kTangentSamples - 1);
        for (int k = 0; k < kTangentSamples; ++k) {
            curve.Evaluate(samples[static_cast<size_t>(k)], a + k * step);
        }
    }
    size_t best = 0;
    double bestDistance = 0.0;
    // Stops one short of the last sample so that best + 1 stays valid: 36 samples make 35 chords.
    // A sample coinciding with p ends the search with the chord that starts there.
    for (size_t k = 0; k + 1 < samples.size(); ++k) {
        if (Coincide(samples[k], p)) {
            best = k;
            break;
        }
        Vector3d d, w;
        Subtract(samples[k + 1], samples[k], d);
        Normalize(d);
        const double s = Dot(Subtract(p, samples[k], w), d);
        // The foot of p on the chord's line; on equal distances the earlier chord is kept.
        const Point3d foot{samples[k].x + s * d.x, samples[k].y + s * d.y, samples[k].z + s * d.z};
        const double distance = DistanceSquared(foot, p);
        if (k == 0 || distance < bestDistance) {
            best = k;
            bestDistance = distance;
        }
    }
    Subtract(samples[best + 1], samples[best], out);
    Normalize(out);
}

std::unique_ptr<Edge3d> BSplineEdge3d::Transformed(const Transform3d* transform) const {
    std::vector<Point3d> moved(curve.controlPoints);
    if (transform) {
        for (size_t i = 0; i < moved.size(); ++i) {
            transform->ApplyToPoint(moved[i], curve.controlPoints[i]);
        }
    }
    auto out = std::make_unique<BSplineEdge3d>();
    out->curve.Init(curve.degree, moved, curve.knots);
    // Moves the source's polyline rather than sampling again, so both edges keep matching
    // vertices. This builds the source's polyline if it was not cached yet.
    out->curve.cachedPolyline = MovedPolyline(curve.GetPolyline(), transform);
    return out;
}
