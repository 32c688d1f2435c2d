/*
 * Models a plane B-spline edge by degree, control points and knots, and finds where it meets the x
 * axis, a circle, an ellipse or another B-spline. A curve must come through Init or a copy before
 * it can be evaluated; Evaluate then clamps the parameter, finds its span and weighs the control
 * points of that span. The searches halve the curve with Split, drop pieces whose control points
 * or box rule out a meeting, and solve small pieces as straight lines. Recursive calls add to the
 * same output vectors, so each search checks for repeats there. Locate and TangentAt instead work
 * on a sampled polyline, cached until the curve changes.
 */
#include "geometry/BSplineCurve2d.h"

#include <algorithm>
#include <cmath>

#include "geometry/Circle2d.h"
#include "geometry/Ellipse2d.h"
#include "geometry/BSplineKnots.h"
#include "geometry/Globals.h"
#include "geometry/Line2d.h"
#include "geometry/Tolerance.h"
#include "intersect/IntsCircle2d.h"
#include "intersect/IntsEllipse2d.h"

using vexil::detail::BoxesApart;
using vexil::detail::CachedBox;
using vexil::detail::Dot2;
using vexil::detail::Minus;

namespace {
// 32 samples make 31 equal parameter steps, both ends of the range included.
constexpr int kPolylineSamples = 32;
constexpr double kPolylineSimplify = 1e-7;
constexpr double kLocateBoxGrowth = 1e-6;
// |y| of a control point at most this: on the x axis.
constexpr double kOnAxis = 1e-9;
// Axis crossings: ranges at least this long are split further.
constexpr double kMinAxisRange = 1e-8;
// A chord this close to the axis direction is a touch.
constexpr double kAlongAxis = 1e-4;
// Chord components below this are zero.
constexpr double kChordZero = 1e-9;
// Points within this many tolerances of an earlier one of the same kind
// (touching or crossing) repeat it.
constexpr double kTouchRepeat = 10.0;
// Circle and B-spline points within this many tolerances repeat.
constexpr double kPointRepeat = 100.0;
// Circle, ellipse and B-spline pieces shorter than this in range are leaves.
constexpr double kMinPieceRange = 2e-9;
// Margin of the ellipse rejection tests.
constexpr double kEllipseMargin = 1e-9;
// Samples and bisection steps along a piece left curved at the depth limit.
constexpr int kEllipseSamples = 16;
// Bisection normally ends when the interval is no wider than kMinPieceRange. The cap ends it for
// parameters so large that neighbouring doubles lie farther apart than that.
constexpr int kEllipseBisections = 60;
// Band of the parameter range of a chord's ellipse points.
constexpr double kRangeBand = 1e-9;
// Reference points found within this of a collected point.
constexpr double kReferenceMatch = 1e-9;
// References found at two or more places mean the curves coincide.
constexpr int kCoincidentReferences = 2;
// Ranges must overlap by more than this to be sampled for coincidence.
constexpr double kRangeOverlap = 1e-8;
// 16 steps compare 17 pairs of points, both ends included.
constexpr int kCoincidenceSteps = 16;
// IsPointListed: Euclidean distance.
constexpr double kListedDistance = 1e-9;

double Distance2d(const Point2d& a, const Point2d& b) {
    const Point2d w = Minus(a, b);
    return std::sqrt(Dot2(w, w));
}

// Looks only from index first onwards, so a caller can leave out older points; a first past the
// end gives false. The comparison is strict, so a distance of zero matches nothing.
bool NearAny(const std::vector<Point2d>& list, size_t first, const Point2d& p, double distance) {
    for (size_t i = first; i < list.size(); ++i) {
        if (Distance2d(list[i], p) < distance) return true;
    }
    return false;
}

// The diagonal direction of a box, unit (zero when shorter than 1e-9).
Point2d DiagonalDirection(const Box2d& b) {
    Point2d d{b.xmax - b.xmin, b.ymax - b.ymin};
    Normalize2d(d);
    return d;
}

double DiagonalLength(const Box2d& b) {
    return std::hypot(b.xmax - b.xmin, b.ymax - b.ymin);
}
}  // namespace

BSplineCurve2d::BSplineCurve2d(const BSplineCurve2d& other)
    : Edge2d(other),
      degree(other.degree),
      clamped(other.clamped),
      controlPoints(other.controlPoints),
      knots(other.knots),
      rangeStart(other.rangeStart),
      rangeEnd(other.rangeEnd),
      basisWork(other.basisWork) {
    box = other.box;
}

BSplineCurve2d::~BSplineCurve2d() = default;

// Validates before it writes: when a check fails, the degree, control points and knots stay as
// they were.
bool BSplineCurve2d::Init(int p, const std::vector<Point2d>& points,
                          const std::vector<double>& knotValues) {
    const auto n = static_cast<int64_t>(points.size());
    // Degree p needs at least p + 1 control points: a cubic is refused with 3 and accepted with 4.
    if (n < 2 || p < 1 || p > n - 1) return false;
    std::vector<double> full;
    if (!vexil::detail::FullKnotVector(n, p, knotValues, full)) return false;
    degree = p;
    controlPoints = points;
    knots = std::move(full);
    // Work array handed to the basis function routine; its size depends on the degree alone, so it
    // is allocated once here and not at each evaluation. Degree 3 gives 7 * 4 = 28 values.
    basisWork.assign(static_cast<size_t>((p + 4) * (p + 1)), 0.0);
    // Taking the smaller and larger end knot keeps rangeStart <= rangeEnd whichever way the knots
    // run. Both must be set before KnotsClamped, which takes them as arguments.
    rangeStart = std::fmin(knots.front(), knots.back());
    rangeEnd = std::fmax(knots.front(), knots.back());
    clamped = vexil::detail::KnotsClamped(knots, rangeStart, rangeEnd, p);
    return true;
}

// Copies the shape but leaves this edge's id alone. The cached polyline is dropped because it
// samples the old shape; assigning a curve to itself returns first and keeps it.
void BSplineCurve2d::Assign(const BSplineCurve2d& other) {
    if (this == &other) return;
    degree = other.degree;
    clamped = other.clamped;
    controlPoints = other.controlPoints;
    knots = other.knots;
    rangeStart = other.rangeStart;
    rangeEnd = other.rangeEnd;
    basisWork = other.basisWork;
    box = other.box;
    cachedPolyline.reset();
}

// Leaves an empty curve: without control points Evaluate and the end points give ZeroPoint2d, and
// the range 1..-1 is inverted, so no parameter lies inside it. Split uses this for the side that
// gets nothing.
void BSplineCurve2d::ResetToDefault() {
    degree = 0;
    clamped = true;
    controlPoints.clear();
    knots.clear();
    basisWork.clear();
    rangeStart = 1.0;
    rangeEnd = -1.0;
    cachedPolyline.reset();
    if (box) *box = Box2d{};
}

int BSplineCurve2d::GetKind() const { return CurveBSpline; }

// Moving the control points moves the curve by the same vector, so the knots stay. A box already
// computed is shifted along instead of being rebuilt, and an empty one is left alone, since its
// limits bound nothing.
void BSplineCurve2d::Translate(const Point2d& v) {
    for (Point2d& p : controlPoints) {
        p.x += v.x;
        p.y += v.y;
    }
    if (box && !box->IsEmpty()) {
        box->xmin += v.x;
        box->xmax += v.x;
        box->ymin += v.y;
        box->ymax += v.y;
    }
    cachedPolyline.reset();
}

// The tangent is that of the sampled polyline, not of the exact curve, and the first call builds
// the polyline.
Point2d& BSplineCurve2d::TangentAt(const Point2d& p, Point2d& out) {
    return GetPolyline().TangentAt(p, out);
}

// Returns -1 from the box test alone when the point is farther than 1e-6 outside, which avoids
// building the polyline. Otherwise the result is the polyline's own, so it is as exact as the
// sampling.
int BSplineCurve2d::Locate(const Point2d& p) {
    const Box2d& b = *GetBox();
    if (b.xmin > p.x + kLocateBoxGrowth || b.ymin > p.y + kLocateBoxGrowth ||
        p.x - kLocateBoxGrowth > b.xmax || p.y - kLocateBoxGrowth > b.ymax)
        return -1;
    return GetPolyline().Locate(p);
}

// The first control point is taken as the curve's start, which holds for clamped knots. An empty
// curve gives ZeroPoint2d.
Point2d& BSplineCurve2d::StartPoint(Point2d& out) const {
    out = controlPoints.empty() ? ZeroPoint2d : controlPoints.front();
    return out;
}

Point2d& BSplineCurve2d::EndPoint(Point2d& out) const {
    out = controlPoints.empty() ? ZeroPoint2d : controlPoints.back();
    return out;
}

// Control points and knots must be turned together. Mirroring each knot in the range and then
// reversing the list restores the order: 0,0,0,1,4,4,4 has the sum 4, becomes 4,4,4,3,0,0,0 and
// ends as 0,0,0,3,4,4,4. The end knots and the box do not change, and the polyline is turned in
// place instead of sampled again.
void BSplineCurve2d::Reverse() {
    std::reverse(controlPoints.begin(), controlPoints.end());
    if (!knots.empty()) {
        const double sum = knots.front() + knots.back();
        for (double& u : knots) u = sum - u;
        std::reverse(knots.begin(), knots.end());
    }
    if (cachedPolyline) cachedPolyline->Reverse();
}

std::unique_ptr<Edge2d> BSplineCurve2d::Clone() const {
    return std::make_unique<BSplineCurve2d>(*this);
}

// Boxes the control points, not the curve. On a clamped curve each point is a weighted mean of
// control points, so the box encloses the curve but may be larger than it. That suits rejection
// tests: boxes that are apart prove that the curves are too.
Box2d* BSplineCurve2d::ComputeBox() {
    Box2d b;
    bool first = true;
    for (const Point2d& p : controlPoints) {
        if (first) {
            b = Box2d{p.x, p.y, p.x, p.y};
            first = false;
            continue;
        }
        b.xmin = std::min(b.xmin, p.x);
        b.ymin = std::min(b.ymin, p.y);
        b.xmax = std::max(b.xmax, p.x);
        b.ymax = std::max(b.ymax, p.y);
    }
    box = b;
    return box.get();
}

double BSplineCurve2d::ClampToRange(double t) const {
    return vexil::detail::ClampToKnotRange(t, rangeStart, rangeEnd);
}

int BSplineCurve2d::EvaluationSpan(double t) const {
    return vexil::detail::KnotEvaluationSpan(knots, degree, static_cast<int>(controlPoints.size()),
                                             clamped, rangeEnd, t);
}

const double* BSplineCurve2d::BasisFunctions(int k, double t, int p) const {
    return vexil::detail::KnotBasisFunctions(basisWork.data(), knots, k, t, p);
}

Point2d& BSplineCurve2d::Evaluate(Point2d& out, double t) const {
    if (controlPoints.empty()) {
        out = ZeroPoint2d;
        return out;
    }
    // Clamping comes first so that the span search gets a parameter inside the range. It also
    // absorbs rounding in callers that step up to rangeEnd.
    t = ClampToRange(t);
    const int k = EvaluationSpan(t);
    const double* basis = BasisFunctions(k, t, degree);
    Point2d sum{};
    // Only the degree + 1 control points that end at index k have weight here: with degree 3 and k
    // = 5 they are points 2 to 5. The check on k in Split guards the same index window.
    for (int i = 0; i <= degree; ++i) {
        const Point2d& q = controlPoints[static_cast<size_t>(k - degree + i)];
        sum.x += basis[i] * q.x;
        sum.y += basis[i] * q.y;
    }
    out = sum;
    return out;
}

int BSplineCurve2d::FindSpanMult(double t, int& s) const {
    return vexil::detail::KnotSpanMult(knots, degree, static_cast<int>(controlPoints.size()), clamped,
                                       rangeEnd, t, s);
}

// Cuts the curve at t into before (up to t) and after (from t on); either may be null. At an end
// of the range one side becomes a full copy and the other an empty curve, still with true. On
// false neither output is touched.
bool BSplineCurve2d::Split(double t, BSplineCurve2d* after, BSplineCurve2d* before) const {
    if (t == rangeStart) {
        if (after) after->Assign(*this);
        if (before) before->ResetToDefault();
        return true;
    }
    if (t == rangeEnd) {
        if (before) before->Assign(*this);
        if (after) after->ResetToDefault();
        return true;
    }
    // Written as a negated test so that a NaN parameter is refused too.
    if (!(t > rangeStart && t < rangeEnd)) return false;
    const int p = degree;
    const int n = static_cast<int>(controlPoints.size());
    int s = 0;
    const int k = FindSpanMult(t, s);
    // Needs the full window of control points k - p to k; a span without it cannot be cut.
    if (k < p || k > n - 1) return false;
    // A knot already of full multiplicity needs no insertion.
    s = std::min(s, p);
    // Mixes two neighbouring control points for knot insertion: a = 1 gives cur, a = 0 gives prev,
    // a = 0.25 a quarter of cur and three quarters of prev.
    const auto blend = [](double a, const Point2d& cur, const Point2d& prev) {
        return Point2d{a * cur.x + (1.0 - a) * prev.x, a * cur.y + (1.0 - a) * prev.y};
    };
    const vexil::detail::SplitPieces<Point2d> pieces = vexil::detail::SplitAtKnot(
        controlPoints, knots, p, k, s, t, rangeStart, rangeEnd, blend);
    if (before) before->Init(p, pieces.left, pieces.leftKnots);
    if (after) after->Init(p, pieces.right, pieces.rightKnots);
    return true;
}

// Halves the parameter range, not the length: a range of 2..6 is cut at 4. Mind the argument
// order, with the later half first.
void BSplineCurve2d::SplitInHalf(BSplineCurve2d& after, BSplineCurve2d& before) const {
    Split((rangeStart + rangeEnd) / 2.0, &after, &before);
}

// Built on first use and owned by the curve. The reference holds only until Assign, Translate or
// ResetToDefault drops the cache. The id is copied when the polyline is built.
Polyline2d& BSplineCurve2d::GetPolyline() {
    if (!cachedPolyline) {
        std::vector<Point2d> samples(kPolylineSamples);
        const double step = (rangeEnd - rangeStart) / (kPolylineSamples - 1);
        for (int i = 0; i < kPolylineSamples; ++i) {
            Evaluate(samples[static_cast<size_t>(i)], rangeStart + i * step);
        }
        cachedPolyline = std::make_unique<Polyline2d>(samples, false);
        cachedPolyline->id = id;
        cachedPolyline->Simplify(kPolylineSimplify);
    }
    return *cachedPolyline;
}

// ---------------------------------------------------------------------------
// Subdivision searches

bool BSplineCurve2d::CrossingsWithXAxis(double tol, int limit, std::vector<Point2d>& points,
                                        std::vector<bool>& flags, std::vector<double>* params) {
    // Sorts the control points into above, below and on the axis. If all lie strictly on one side,
    // the curve cannot reach the axis and the piece is dropped: heights 0.5, 1 and 2 end the
    // search here, while -0.5, 1 and 2 let it go on.
    bool anyOn = false, anyAbove = false, anyBelow = false;
    for (const Point2d& p : controlPoints) {
        if (p.y > kOnAxis) {
            anyAbove = true;
        } else if (p.y < -kOnAxis) {
            anyBelow = true;
        } else {
            anyOn = true;
        }
    }
    if (!anyOn && !(anyAbove && anyBelow)) return false;
    const bool offAxis = anyAbove || anyBelow;
    // Halving goes on until the range is below 1e-8, so a range of 1 takes 27 levels (2^-27 is
    // about 7.5e-9). A piece lying wholly on the axis is not split, since each half would report a
    // touch again.
    if (offAxis && std::fabs(rangeEnd - rangeStart) >= kMinAxisRange) {
        BSplineCurve2d after, before;
        SplitInHalf(after, before);
        // Both halves are searched before the results are combined; a direct || of the two calls
        // would skip the second half once the first had found something. Searching before first
        // adds the points in rising parameter order.
        const bool foundBefore = before.CrossingsWithXAxis(tol, limit, points, flags, params);
        const bool foundAfter = after.CrossingsWithXAxis(tol, limit, points, flags, params);
        return foundBefore || foundAfter;
    }
    if (offAxis) return AddChordCrossing(tol, points, flags, params);
    // The piece lies on the axis: its start is a touching point.
    Point2d start;
    StartPoint(start);
    for (size_t i = 0; i < points.size(); ++i) {
        // A repeat still returns true, because the piece does meet the axis. With a tolerance of
        // 1e-6 the repeat distance is 1e-5.
        if (flags[i] && Distance2d(points[i], start) < kTouchRepeat * tol) return true;
    }
    points.push_back(start);
    flags.push_back(true);
    if (params) params->push_back((rangeStart + rangeEnd) / 2.0);
    return true;
}

bool BSplineCurve2d::AddChordCrossing(double tol, std::vector<Point2d>& points,
                                      std::vector<bool>& flags,
                                      std::vector<double>* params) const {
    Point2d S, E;
    StartPoint(S);
    EndPoint(E);
    Point2d u = Minus(S, E);
    if (std::fabs(u.x) < 1.0 && std::fabs(u.y) < 1.0 && (u.x != 0.0 || u.y != 0.0)) {
        // Bring a tiny chord to unit order before normalising it.
        double magnitude = -HUGE_VAL;
        // Normalising gives zero for a vector shorter than 1e-9, which would lose the direction of
        // a tiny chord. For (3e-5, 2e-6) the larger log10 is -4.52, cut to -4, so the scale is 1e4
        // and the chord becomes (0.3, 0.02).
        if (u.x != 0.0) magnitude = std::log10(std::fabs(u.x));
        if (u.y != 0.0) magnitude = std::max(magnitude, std::log10(std::fabs(u.y)));
        const double scale = std::pow(10.0, -std::trunc(magnitude));
        u.x *= scale;
        u.y *= scale;
    }
    Normalize2d(u);
    // A chord almost level has no usable slope to divide by, so its midpoint is taken; this also
    // covers a chord of zero length. Otherwise the point slides along the chord to y = 0: from S =
    // (1, 2) with direction (0.6, 0.8), x = 1 - 2 * 0.6 / 0.8 = -0.5.
    const Point2d crossing = std::fabs(u.y) < kChordZero
                                 ? Point2d{(S.x + E.x) / 2.0, (S.y + E.y) / 2.0}
                                 : Point2d{S.x - S.y * u.x / u.y, 0.0};
    // |u.x| within 1e-4 of 1 means an angle to the axis below about 0.8 degrees. The absolute
    // value makes the test independent of the chord's direction.
    const bool touching = std::fabs(std::fabs(u.x) - 1.0) < kAlongAxis;
    // A crossing at the common end of two pieces is found by both; like a
    // touch, it is kept once.
    for (size_t i = 0; i < points.size(); ++i) {
        if (flags[i] == touching && Distance2d(points[i], crossing) < kTouchRepeat * tol)
            return true;
    }
    points.push_back(crossing);
    flags.push_back(touching);
    // Reached only for ranges below 1e-8, so the middle is within 5e-9 of any parameter in the
    // piece.
    if (params) params->push_back((rangeStart + rangeEnd) / 2.0);
    return true;
}

// Halves the curve until a piece is thin in x or y or tiny in range. points, params and dirs grow
// together, one entry each per point. True means that some leaf met the circle, even if its points
// were repeats and not added.
bool BSplineCurve2d::IntersectCircle(const Circle2d& circle, double tol, int unused,
                                     std::vector<Point2d>& points, std::vector<double>& params,
                                     std::vector<Point2d>& dirs) {
    const Box2d b = *GetBox();
    const double range = rangeEnd - rangeStart;
    if (tol > b.ymax - b.ymin || tol > b.xmax - b.xmin || range < kMinPieceRange) {
        // A flat or tiny piece is taken as straight: its chord, which is
        // within the box's small side of its diagonal and passes through the
        // piece's ends, so that a curve end on the circle is met exactly.
        Point2d S, E;
        StartPoint(S);
        EndPoint(E);
        Segment2d chord(S, E);
        Circle2d fixed(circle);
        IntsCircle2d ints(fixed);
        ints.IntersectSegment2d(chord);
        const size_t found = static_cast<size_t>(ints.CountPoints());
        // The parameter of a point follows its place along the chord.
        const Point2d se = Minus(E, S);
        const double chord2 = Dot2(se, se);
        for (size_t i = 0; i < found && i < ints.points.size(); ++i) {
            const Point2d& q = ints.points[i];
            if (NearAny(points, 0, q, kPointRepeat * tol)) continue;
            // Projects the point on the chord and scales to the range: with S = (0, 0), E = (4,
            // 0), q = (1, 0) and range 2..3, f = 4 / 16 = 0.25 and the parameter is 2.25. The
            // clamp keeps it inside the piece; a chord of zero length takes the middle.
            const double f = chord2 > 0.0 ? std::clamp(Dot2(Minus(q, S), se) / chord2, 0.0, 1.0)
                                          : 0.5;
            points.push_back(q);
            params.push_back(rangeStart + f * range);
            dirs.push_back(chord.line.direction);
        }
        return ints.status != IntsNothing;
    }
    const int relation = circle.ClassifyBox(b);
    if (relation != 1 && relation != 3) return false;
    BSplineCurve2d after, before;
    SplitInHalf(after, before);
    const bool foundBefore = before.IntersectCircle(circle, tol, unused, points, params, dirs);
    const bool foundAfter = after.IntersectCircle(circle, tol, unused, points, params, dirs);
    return foundBefore || foundAfter;
}

// depth limits the halving: 0 finds nothing, and at 1 a piece still curved is sampled instead of
// split. Starting from 5, four rounds of halving leave up to 16 such pieces.
bool BSplineCurve2d::IntersectEllipse(Ellipse2d& ellipse, double tol, int depth,
                                      std::vector<Point2d>& points, std::vector<double>& params) {
    if (depth <= 0) return false;
    const Box2d b = *GetBox();
    const double range = rangeEnd - rangeStart;
    if (b.ymax - b.ymin >= tol && b.xmax - b.xmin >= tol && range >= kMinPieceRange) {
        if (BoxesApart(b, *CachedBox(ellipse))) return false;
        const Point2d mid{(b.xmin + b.xmax) / 2.0, (b.ymin + b.ymax) / 2.0};
        // Half the diagonal is the radius of a circle around the box. If its centre is farther
        // from the ellipse's than either semi-axis plus this reach, the two cannot meet: semi-axes
        // 5 and 3 with a 6 by 8 box (reach 5) reject beyond 10. This catches boxes that overlap
        // only at a corner. A piece wholly inside the ellipse is not rejected and goes on being
        // split.
        const double reach = DiagonalLength(b) / 2.0 + kEllipseMargin;
        const double d = Distance2d(mid, ellipse.centre);
        if (d > ellipse.semiMajor + reach && d > ellipse.semiMinor + reach) return false;
        if (depth == 1) return SampleEllipseCrossings(ellipse, tol, points, params);
        BSplineCurve2d after, before;
        SplitInHalf(after, before);
        const bool foundBefore = before.IntersectEllipse(ellipse, tol, depth - 1, points, params);
        const bool foundAfter = after.IntersectEllipse(ellipse, tol, depth - 1, points, params);
        return foundBefore || foundAfter;
    }
    // A flat or tiny piece is taken by its chord.
    Point2d S, E;
    StartPoint(S);
    EndPoint(E);
    Line2d chord;
    chord.origin = S;
    chord.direction = Minus(E, S);
    const double length = Normalize2d(chord.direction);
    IntsEllipse2d ints(ellipse);
    ints.IntersectLine2d(chord);
    if (ints.status != IntsMany) return false;
    for (const Point2d& q : ints.points) {
        const double along = Dot2(Minus(q, S), chord.direction);
        const double u = rangeStart + (length > 0.0 ? along / length * range : 0.0);
        // The chord is met as an endless line, so points beyond the piece are dropped here: with
        // length 2 and range 1..1.5, a point 3 along gets 1.75 and goes. The small band keeps a
        // crossing at the joint of two pieces from being lost by both; the repeat test then keeps
        // it once.
        if (!(rangeStart - kRangeBand < u && u < rangeEnd + kRangeBand)) continue;
        if (NearAny(points, 0, q, kPointRepeat * tol)) continue;
        points.push_back(q);
        params.push_back(u);
    }
    return true;
}

// A piece still curved when the depth runs out: the crossings are where the
// ellipse's implicit value changes sign along the piece, each bisected in
// the parameter.
bool BSplineCurve2d::SampleEllipseCrossings(const Ellipse2d& ellipse, double tol,
                                            std::vector<Point2d>& points,
                                            std::vector<double>& params) const {
    // Negative inside the ellipse, zero on it, positive outside. With semi-axes 5 and 3, an offset
    // of 3 and 2.4 along the axes gives 0.36 + 0.64 - 1 = 0.
    const auto implicit = [&](double u) {
        Point2d q;
        Evaluate(q, u);
        const Point2d w = Minus(q, ellipse.centre);
        const double x = Dot2(w, ellipse.xAxis) / ellipse.semiMajor;
        const double y = Dot2(w, ellipse.yAxis) / ellipse.semiMinor;
        return x * x + y * y - 1.0;
    };
    bool found = false;
    const double step = (rangeEnd - rangeStart) / kEllipseSamples;
    double lo = rangeStart, fLo = implicit(lo);
    for (int i = 1; i <= kEllipseSamples; ++i) {
        // The last step ends exactly at rangeEnd, so rounding cannot leave a gap at the piece's
        // end.
        const double hi = i == kEllipseSamples ? rangeEnd : rangeStart + i * step;
        const double fHi = implicit(hi);
        // Zero counts as outside, so a crossing that falls exactly on a sample is seen in one of
        // its two steps, not in both.
        if ((fLo < 0.0) != (fHi < 0.0)) {
            double a = lo, b = hi, fa = fLo;
            for (int k = 0; k < kEllipseBisections && b - a > kMinPieceRange; ++k) {
                const double m = (a + b) / 2.0, fm = implicit(m);
                // Keeps the sign change between a and b: the middle replaces whichever end has its
                // sign. A step of 1 shrinks below 2e-9 after 29 halvings.
                if ((fa < 0.0) == (fm < 0.0)) {
                    a = m;
                    fa = fm;
                } else {
                    b = m;
                }
            }
            const double u = (a + b) / 2.0;
            Point2d q;
            Evaluate(q, u);
            found = true;
            if (!NearAny(points, 0, q, kPointRepeat * tol)) {
                points.push_back(q);
                params.push_back(u);
            }
        }
        lo = hi;
        fLo = fHi;
    }
    return found;
}

// Leaf test of the B-spline search. One thin side is enough, so a level or upright straight piece
// is a leaf at once, whatever its length.
bool BSplineCurve2d::IsSmallPiece(double tol) {
    const Box2d& b = *GetBox();
    return tol > b.ymax - b.ymin || tol > b.xmax - b.xmin || rangeEnd - rangeStart < kMinPieceRange;
}

// Searches pairs of pieces, splitting one of the two at each level. params holds this curve's
// parameters only, which works because the two curves never swap places in the recursion. Once
// stop is set, every pending call returns true at once; points already collected stay in the
// lists.
bool BSplineCurve2d::IntersectBSpline(BSplineCurve2d& other, double tol, int unused,
                                      std::vector<Point2d>& points, std::vector<double>& params,
                                      std::vector<bool>& flags, bool* stop) {
    if (*stop) return true;
    const Box2d boxA = *GetBox();
    const Box2d boxB = *other.GetBox();
    const bool smallA = IsSmallPiece(tol), smallB = other.IsSmallPiece(tol);
    if (smallA && smallB) {
        // A leaf is replaced by a diagonal of its box. Whether the curve rises or falls in the box
        // is not looked up, so all four pairings are tried and the first crossing is taken.
        const Point2d a0{boxA.xmin, boxA.ymin}, a1{boxA.xmax, boxA.ymax};
        const Point2d a2{boxA.xmin, boxA.ymax}, a3{boxA.xmax, boxA.ymin};
        const Point2d b0{boxB.xmin, boxB.ymin}, b1{boxB.xmax, boxB.ymax};
        const Point2d b2{boxB.xmin, boxB.ymax}, b3{boxB.xmax, boxB.ymin};
        const Point2d pairs[4][4] = {
            {a0, a1, b0, b1}, {a2, a3, b0, b1}, {a0, a1, b2, b3}, {a2, a3, b2, b3}};
        double x = 0.0, y = 0.0;
        bool crossed = false;
        for (const auto& q : pairs) {
            if (SegmentCrossing2d(q[0].x, q[0].y, q[1].x, q[1].y, q[2].x, q[2].y, q[3].x, q[3].y,
                                  x, y)) {
                crossed = true;
                break;
            }
        }
        if (!crossed) return false;
        const Point2d hit{x, y};
        // A repeat returns false here, unlike in the circle search, so without stop a true result
        // means that a point was added.
        if (NearAny(points, 0, hit, kPointRepeat * tol)) return false;
        points.push_back(hit);
        params.push_back((rangeStart + rangeEnd) / 2.0);
        flags.push_back(AreParallel2d(DiagonalDirection(boxA), DiagonalDirection(boxB)));
        return true;
    }
    if (BoxesApart(boxA, boxB)) return false;
    // Only a piece that is not yet a leaf is split: a leaf is crossed with
    // leaves of the other curve only.
    const bool splitA = smallB || (!smallA && DiagonalLength(boxA) > DiagonalLength(boxB));
    // One of the pair is not a leaf at this point, and that one is always eligible: if only this
    // piece is a leaf, the other is split even when it is shorter. With no leaf, diagonals of 8
    // and 3 split the 8.
    BSplineCurve2d& split = splitA ? *this : other;
    BSplineCurve2d& kept = splitA ? other : *this;
    BSplineCurve2d after, before;
    split.SplitInHalf(after, before);
    // The start and cut point of the split piece and both ends of the other. Curves that run
    // together meet at such points, while an isolated crossing rarely falls on two of them.
    Point2d references[4];
    split.StartPoint(references[0]);
    before.EndPoint(references[1]);
    kept.StartPoint(references[2]);
    kept.EndPoint(references[3]);
    const size_t m = points.size();
    // Starts one point before the split: a meeting at a shared end may already be listed, and the
    // repeat test would keep it from being added again. With 3 points listed, the search starts at
    // index 2.
    const size_t first = m > 0 ? m - 1 : 0;
    // Distinct reference points met by the points collected since the split.
    auto coincide = [&]() {
        std::vector<Point2d> met;
        for (const Point2d& r : references) {
            if (!NearAny(points, first, r, kReferenceMatch)) continue;
            // Equal references count once, so a closed piece whose start and end are the same
            // point, or two curves sharing one end, do not pass for two meetings.
            if (!NearAny(met, 0, r, kReferenceMatch)) met.push_back(r);
        }
        return static_cast<int>(met.size()) >= kCoincidentReferences;
    };
    bool found = false;
    for (BSplineCurve2d* part : {&before, &after}) {
        const bool partFound =
            splitA ? part->IntersectBSpline(other, tol, unused, points, params, flags, stop)
                   : IntersectBSpline(*part, tol, unused, points, params, flags, stop);
        if (*stop) return true;
        if (coincide()) {
            *stop = true;
            return true;
        }
        found = found || partFound;
    }
    return found;
}

// Tries the cheap test first: control points that agree pairwise, in order, settle it. Otherwise
// points sampled at equal fractions of both ranges are compared, first in the same direction and
// then in the opposite one.
bool BSplineCurve2d::IsCoincident(const BSplineCurve2d& other, const double* tol) const {
    const size_t n = controlPoints.size();
    if (n == other.controlPoints.size()) {
        bool same = true;
        for (size_t i = 0; i < n && same; ++i) {
            same = Distance2d(controlPoints[i], other.controlPoints[i]) < *tol;
        }
        if (same) return true;
    }
    // The ranges must share more than 1e-8: 0..1 and 1..2 only touch, so these curves are not
    // compared further.
    if (!(rangeStart <= other.rangeEnd - kRangeOverlap &&
          other.rangeStart <= rangeEnd - kRangeOverlap))
        return false;
    const double spanA = rangeEnd - rangeStart, spanB = other.rangeEnd - other.rangeStart;
    // i and j count sixteenths of each curve's own range, so ranges of different length can still
    // be compared.
    auto closeAt = [&](int i, int j) {
        Point2d a, b;
        Evaluate(a, rangeStart + spanA * i / kCoincidenceSteps);
        other.Evaluate(b, other.rangeStart + spanB * j / kCoincidenceSteps);
        return Distance2d(a, b) < *tol;
    };
    int i = 0;
    while (i <= kCoincidenceSteps && closeAt(i, i)) ++i;
    if (i > kCoincidenceSteps) return true;
    // Second pass for curves that run opposite ways: step 0 here meets step 16 there, so the start
    // is compared with the other's end.
    for (int k = 0; k <= kCoincidenceSteps; ++k) {
        if (!closeAt(k, kCoincidenceSteps - k)) return false;
    }
    return true;
}

bool BSplineCurve2d::IsCoincident(const BSplineCurve2d& other, const Tolerance* tol) const {
    return IsCoincident(other, &tol->linear);
}

// Searches the indices first up to but not including last, with last cut to the list size. A
// negative first or an empty span gives false.
bool IsPointListed(const std::vector<Point2d>& list, int first, int last, const Point2d& p) {
    if (first < 0 || first >= last) return false;
    const size_t end = std::min(static_cast<size_t>(last), list.size());
    for (size_t i = static_cast<size_t>(first); i < end; ++i) {
        if (Distance2d(list[i], p) < kListedDistance) return true;
    }
    return false;
}

// Crosses the segments (a, b)-(c, d) and (e, f)-(g, h). For (0, 0)-(2, 2) and (0, 2)-(2, 0), D =
// -8 and s = -4 / -8 = 0.5, which gives (1, 1). Parallel segments, even overlapping ones, and
// segments of zero length have D = 0 and give false. x and y are written only on success.
bool SegmentCrossing2d(double a, double b, double c, double d, double e, double f, double g,
                       double h, double& x, double& y) {
    const double dx1 = c - a, dy1 = d - b, dx2 = g - e, dy2 = h - f;
    const double D = dx1 * dy2 - dy1 * dx2;
    if (D == 0.0) return false;
    const double s = ((e - a) * dy2 - (f - b) * dx2) / D;
    const double px = a + s * dx1, py = b + s * dy1;
    // The point lies on both lines, so being within both segments' extents puts it on both
    // segments. The limits are sorted because a segment may run either way, and they are
    // inclusive, so a shared end counts.
    const auto within = [](double v, double lo, double hi) {
        return std::min(lo, hi) <= v && v <= std::max(lo, hi);
    };
    if (!within(px, a, c) || !within(px, e, g) || !within(py, b, d) || !within(py, f, h))
        return false;
    x = px;
    y = py;
    return true;
}
