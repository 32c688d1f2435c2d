// The edge record's lazy curve: the caller's analytic curve, tessellation,
// B-spline or evaluated samples, and the recognition that turns a sampled
// edge back into the exact segment or arc it follows.
#include "engine/Vexil_Edge.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <mutex>

#include "engine/Vexil_Face.h"
#include "engine/Vexil_wrapper.h"
#include "geometry/Angles.h"
#include "geometry/BSplineCurve3d.h"
#include "geometry/Circle3d.h"
#include "geometry/Cone3d.h"
#include "geometry/Cylinder3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/Line3d.h"
#include "geometry/Plane3d.h"
#include "geometry/Polyline3d.h"
#include "geometry/Sphere3d.h"
#include "geometry/Tolerance.h"
#include "geometry/Torus3d.h"
#include "intersect/SurfaceSurfaceIntersector.h"

namespace {
using vexil::detail::kPi;
using vexil::detail::kTwoPi;

// Chord tolerances asked of the caller's tessellation, coarsest first; the
// finer ones only when the first call gave no points.
constexpr double kTessellationTolerances[] = {1e-4, 1e-5, 1e-6, 1e-7};
// Evaluated free-form edges: 31 even steps over the range before refining.
constexpr int kEvaluationSteps = 31;
// Refinement stops when the chord midpoint is within 1e-5 of the curve or the
// parameter step is below 1e-6.
constexpr double kChordDeviationSquared = 1e-10;
// This floor ends the halving where the curve jumps and the deviation never shrinks: a step of 1
// falls below it after 20 halvings.
constexpr double kMinParamStep = 1e-6;
// A sampling of the caller's curve that needs more evaluations than this
// does not settle (a curve that jumps, or a range of astronomical length):
// the edge is refused rather than sampled without end.
constexpr size_t kMaxEdgeSamples = size_t(1) << 16;
// Sampled edges are thinned at this deviation.
constexpr double kSimplifyTolerance = 1e-7;
// Recognition: a straight edge keeps every sample within this of its chord.
constexpr double kStraightDeviation = 1e-8;
// Recognition: how closely the adjacent surfaces must match to count as one.
constexpr Tolerance kRecognitionTolerance{1e-8, 1e-9};

using Lock = std::lock_guard<std::recursive_mutex>;

Point3d PointOf(const double* xyz) { return {xyz[0], xyz[1], xyz[2]}; }

Point3d Midpoint(const Point3d& a, const Point3d& b) {
    return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0, (a.z + b.z) / 2.0};
}

double SquaredGap(const Point3d& a, const Point3d& b) {
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// The array came from a host callback, so only the host's own function may release it. The pointer
// can be null when the callback delivered nothing.
void FreeCallerArray(const HostCallbackTable& callbacks, void* array) {
    if (callbacks.freeArray) callbacks.freeArray(array);
}

// Both surfaces must have the same type: the switch looks at a only, and the casts of b depend on
// it.
bool SurfacesCoincide(const Surface3d& a, const Surface3d& b) {
    const Tolerance* tol = &kRecognitionTolerance;
    switch (a.GetType()) {
        case SurfacePlane:
            return ArePlanesCoplanar(tol, static_cast<const Plane3d&>(a),
                                     static_cast<const Plane3d&>(b));
        case SurfaceSphere: {
            const auto& p = static_cast<const Sphere3d&>(a);
            const auto& q = static_cast<const Sphere3d&>(b);
            return std::fabs(p.radius - q.radius) <= tol->linear &&
                   std::sqrt(SquaredGap(p.centre, q.centre)) <= tol->linear;
        }
        case SurfaceCylinder: {
            const auto& p = static_cast<const Cylinder3d&>(a);
            const auto& q = static_cast<const Cylinder3d&>(b);
            return std::fabs(p.radius - q.radius) <= tol->linear &&
                   AreLinesCoincident(tol, p.axis, q.axis);
        }
        case SurfaceCone:
            return AreConesCoincident(tol, static_cast<const Cone3d&>(a),
                                      static_cast<const Cone3d&>(b));
        case SurfaceTorus:
            return AreToriCoincident(tol, static_cast<const Torus3d&>(a),
                                     static_cast<const Torus3d&>(b));
        // Other types count as different, so the caller goes on to intersect them.
        default:
            return false;
    }
}

// Finite and within float range: the engine boxes every curve in float, so
// a coordinate beyond it could never be placed in a box.
bool Finite(const double* v, size_t n) {
    // Written as a negated comparison so that a NaN fails as well as an infinity.
    for (size_t i = 0; i < n; ++i)
        if (!(std::fabs(v[i]) <= double(FLT_MAX))) return false;
    return true;
}
bool NonZero(const double* v) {
    return Finite(v, 3) && (v[0] != 0.0 || v[1] != 0.0 || v[2] != 0.0);
}
bool Positive(double x) { return Finite(&x, 1) && x > 0.0; }

bool FinitePolyline(const Polyline3d& polyline) {
    for (const Point3d& p : polyline.points) {
        const double xyz[3] = {p.x, p.y, p.z};
        if (!Finite(xyz, 3)) return false;
    }
    return true;
}

// [lo, hi] ordered.
ParamInterval Ordered(double a, double b) { return {std::min(a, b), std::max(a, b)}; }
}  // namespace

// Asks the host for the curve type once and publishes the answer through curveTypeKnown. The
// engine lock is taken before kindLock_, and this order must stay the same for every thread.
void Vexil_Edge::AskCurveType() {
    // Pairs with the release store at the end: a thread that sees the flag set also sees the final
    // curveType.
    if (curveTypeKnown.load(std::memory_order_acquire)) return;
    std::unique_lock<std::recursive_mutex> engineHeld;
    if (!engine->callbacksThreadSafe) {
        engineHeld = std::unique_lock<std::recursive_mutex>(engine->engineLock);
    }
    std::lock_guard<std::mutex> own(kindLock_);
    // Another thread may have asked while this one waited for the lock.
    if (curveTypeKnown.load(std::memory_order_relaxed)) return;
    if (const auto ask = engine->callbacks.getEdgeCurveType) {
        // Preset with the present value, so a callback that writes nothing leaves the type
        // unchanged.
        int type = curveType;
        ask(hostEdge, &type);
        curveType = type;
    }
    curveTypeKnown.store(true, std::memory_order_release);
}

void Vexil_Edge::LoadCurve() {
    AskCurveType();
    // Always under the engine lock: an edge shared by faces on different
    // worker threads is built once and its callbacks never overlap.
    Lock lock(engine->engineLock);
    // The lock is recursive, so loading_ is what stops the same thread from entering again while
    // the curve is being built. Only a Data refusal is final; after a Missing one a later call
    // tries again.
    if (curve || loading_ || refusal_.load(std::memory_order_relaxed) == Refusal::Data) return;
    loading_ = true;
    Refusal why = Refusal::None;
    std::unique_ptr<Edge3d> built = BuildCurve(why);
    if (why != Refusal::None) built.reset();
    curve = std::move(built);
    // Runs while loading_ is still set, so a call that comes back to this edge through its faces
    // returns at once.
    if (curve && curve->GetKind() == CurvePolyline) RecognizeCurve();
    // Stored after curve is in place, so a reader that acquires the refusal also sees the finished
    // curve.
    refusal_.store(why, std::memory_order_release);
    loading_ = false;
    loaded = true;
}

// Chooses the source by curve type and by which callbacks exist: analytic data, then tessellation,
// then the B-spline, then plain evaluation. On failure it returns null with why telling an absent
// callback (Missing) from unusable values (Data).
std::unique_ptr<Edge3d> Vexil_Edge::BuildCurve(Refusal& why) {
    const HostCallbackTable& cb = engine->callbacks;
    const bool analytic = curveType == EdgeCurveSegment || curveType == EdgeCurveCircularArc ||
                          curveType == EdgeCurveEllipticArc;
    const bool freeForm = curveType == EdgeCurveTessellated || curveType == EdgeCurveFreeForm;
    // Without a range callback both ends stay 0, an empty range that SampleBSpline answers by
    // sampling the whole curve.
    double range[2] = {0.0, 0.0};
    if (cb.getEdgeParamRange) cb.getEdgeParamRange(hostEdge, range);
    // A kind outside 1-5 is no boundary edge: the face code skips it.
    if (!analytic && !freeForm) return nullptr;
    const double t0 = range[0], t1 = range[1];
    // The range places an analytic curve and spans an evaluated one; a
    // tessellation or B-spline brings its own points.
    const bool rangeNeeded = analytic || (!cb.tessellateCurve && !cb.getBSplineCurve);
    if (rangeNeeded && !cb.getEdgeParamRange) {
        why = Refusal::Missing;
        return nullptr;
    }
    if (rangeNeeded && !Finite(range, 2)) {
        why = Refusal::Data;
        return nullptr;
    }
    if (analytic) {
        std::unique_ptr<Edge3d> edge = LoadAnalyticCurve(t0, t1);
        // edgeRefusal_ has a meaning only after a null result; it is left at Data on success too.
        if (!edge) why = edgeRefusal_;
        return edge;
    }
    std::unique_ptr<Polyline3d> polyline;
    if (cb.tessellateCurve) {
        polyline = LoadTessellation();
    } else {
        bool available = false;
        sampleBudget_ = kMaxEdgeSamples;
        polyline = SampleBSpline(t0, t1, available);
        // Not available means no B-spline callback, a failed call or refused knots, and each of
        // these falls back to evaluation.
        if (!available) {
            // The evaluated curve is spanned by the range.
            if (!cb.evaluateCurve || !cb.getEdgeParamRange) {
                why = Refusal::Missing;
                return nullptr;
            }
            if (!Finite(range, 2)) {
                why = Refusal::Data;
                return nullptr;
            }
            sampleBudget_ = kMaxEdgeSamples;
            polyline = SampleEvaluated(t0, t1);
        }
        // An empty budget marks a sampling that was cut short, so its points are not used. The
        // points are checked before thinning, so that Simplify works on finite coordinates only.
        if (sampleBudget_ == 0 || !FinitePolyline(*polyline)) {
            why = Refusal::Data;
            return nullptr;
        }
        polyline->Simplify(kSimplifyTolerance);
    }
    // For a tessellation this is the only check of the points.
    if (!FinitePolyline(*polyline)) {
        why = Refusal::Data;
        return nullptr;
    }
    return polyline;
}

bool Vexil_Edge::TakeSample() {
    // The count stops at zero and stays there, which is how BuildCurve learns that the limit was
    // reached.
    if (sampleBudget_ == 0) return false;
    --sampleBudget_;
    return true;
}

std::unique_ptr<Edge3d> Vexil_Edge::LoadAnalyticCurve(double t0, double t1) {
    const HostCallbackTable& cb = engine->callbacks;
    double p[3] = {0, 0, 0}, n[3] = {0, 0, 0}, x[3] = {0, 0, 0};
    double r1 = 0.0, r2 = 0.0;
    // A missing callback leaves the edge without a curve rather than calling
    // through a null pointer.
    edgeRefusal_ = Refusal::Missing;
    switch (curveType) {
        case EdgeCurveSegment: {
            if (!cb.getLine) return nullptr;
            cb.getLine(hostEdge, p, n);
            // The callback exists, so from here on a null result means bad values. The other two
            // cases change the reason at the same point.
            edgeRefusal_ = Refusal::Data;
            if (!Finite(p, 3) || !NonZero(n)) return nullptr;
            // A segment is stored by its middle and half length. For t0 = 2, t1 = 6 and a unit
            // direction, the origin moves 4 along the line and the half length is 2, covering 2 to
            // 6.
            const double mid = (t0 + t1) / 2.0;
            const Vector3d dir = PointOf(n);
            const Point3d origin{p[0] + mid * dir.x, p[1] + mid * dir.y, p[2] + mid * dir.z};
            return std::make_unique<Segment3d>(Line3d(origin, dir), (t1 - t0) / 2.0);
        }
        case EdgeCurveCircularArc:
            if (!cb.getCircle) return nullptr;
            cb.getCircle(hostEdge, p, n, x, &r1);
            edgeRefusal_ = Refusal::Data;
            if (!Finite(p, 3) || !NonZero(n) || !Finite(x, 3) || !Positive(r1)) return nullptr;
            return std::make_unique<CircularArc3d>(
                Circle3d(PointOf(p), PointOf(n), PointOf(x), r1), Ordered(t0, t1));
        // Only the elliptic arc is left, since BuildCurve calls this for the three analytic kinds
        // alone.
        default:
            if (!cb.getEllipse) return nullptr;
            cb.getEllipse(hostEdge, p, n, x, &r1, &r2);
            edgeRefusal_ = Refusal::Data;
            if (!Finite(p, 3) || !NonZero(n) || !Finite(x, 3) || !Positive(r1) || !Positive(r2))
                return nullptr;
            return std::make_unique<EllipticArc3d>(
                Ellipse3d(PointOf(p), PointOf(n), PointOf(x), r1, r2), Ordered(t0, t1));
    }
}

std::unique_ptr<Polyline3d> Vexil_Edge::LoadTessellation() const {
    const HostCallbackTable& cb = engine->callbacks;
    int count = 0;
    double* points = nullptr;
    const int r = cb.tessellateCurve(hostEdge, kTessellationTolerances[0], &count, &points);
    // Finer tolerances are tried only after a failure without points. A successful call with no
    // points is accepted and gives an empty polyline.
    if (r != 0 && count == 0) {
        for (size_t i = 1; i < std::size(kTessellationTolerances) && count == 0; ++i) {
            cb.tessellateCurve(hostEdge, kTessellationTolerances[i], &count, &points);
        }
    }
    std::vector<Point3d> samples;
    if (points) {
        samples.reserve(size_t(std::max(count, 0)));
        for (int i = 0; i < count; ++i) samples.push_back(PointOf(points + 3 * i));
    }
    // Released only now, after the points have been copied.
    FreeCallerArray(cb, points);
    return std::make_unique<Polyline3d>(std::move(samples), false);
}

std::unique_ptr<Polyline3d> Vexil_Edge::SampleBSpline(double t0, double t1, bool& available) {
    const HostCallbackTable& cb = engine->callbacks;
    available = false;
    if (!cb.getBSplineCurve) return nullptr;
    int degree = 0, controlCount = 0, knotCount = 0;
    double* controls = nullptr;
    double* knotValues = nullptr;
    int* multiplicities = nullptr;
    const int r = cb.getBSplineCurve(hostEdge, &degree, &controlCount, &controls, &knotCount,
                                     &multiplicities, &knotValues);
    std::vector<Point3d> points;
    std::vector<double> knots;
    if (r == 0) {
        for (int i = 0; controls && i < controlCount; ++i) points.push_back(PointOf(controls + 3 * i));
        for (int i = 0; knotValues && multiplicities && i < knotCount; ++i) {
            // Repeats each knot by its multiplicity: values 0 and 1 with multiplicities 4 and 4
            // become 0, 0, 0, 0, 1, 1, 1, 1. A negative multiplicity adds nothing.
            knots.insert(knots.end(), size_t(std::max(multiplicities[i], 0)), knotValues[i]);
        }
    }
    // Freed before the result is looked at, so arrays handed over by a failed call are released
    // too.
    FreeCallerArray(cb, controls);
    FreeCallerArray(cb, knotValues);
    FreeCallerArray(cb, multiplicities);
    if (r != 0) return nullptr;

    BSplineCurve3d spline;
    // A knot vector the kernel refuses falls back to the evaluation callback.
    if (!spline.Init(degree, points, knots)) return nullptr;
    available = true;
    // The edge's own range, clipped to the knot domain; a range outside the
    // domain samples the whole curve.
    double start = std::max(std::min(t0, t1), spline.rangeStart);
    double end = std::min(std::max(t0, t1), spline.rangeEnd);
    // On a domain of 0 to 1, a range of 0.25 to 2 is clipped to 0.25 to 1. A range of 3 to 4 gives
    // start 3 and end 1, so the whole domain is used.
    if (!(start < end)) {
        start = spline.rangeStart;
        end = spline.rangeEnd;
    }
    // One step fewer than there are control points, so a curve with more control points starts
    // from a finer division.
    const int m = controlCount - 1;
    std::vector<Point3d> samples;
    Point3d previous;
    spline.Evaluate(previous, start);
    double tPrev = start;
    for (int i = 1; i <= m; ++i) {
        const double t = start + double(i) * (end - start) / double(m);
        Point3d p;
        spline.Evaluate(p, t);
        spline.SampleAdaptive(previous, p, tPrev, t, samples);
        previous = p;
        tPrev = t;
    }
    return std::make_unique<Polyline3d>(std::move(samples), false);
}

// Walks the range in even steps and lets SampleAdaptive refine each one. When t1 is below t0 the
// steps run backwards and the points follow that direction. Without the callback the polyline is
// empty.
std::unique_ptr<Polyline3d> Vexil_Edge::SampleEvaluated(double t0, double t1) {
    std::vector<Point3d> samples;
    const auto evaluate = engine->callbacks.evaluateCurve;
    if (evaluate) {
        double xyz[3] = {0, 0, 0};
        evaluate(hostEdge, t0, 0, xyz, nullptr, nullptr);
        Point3d previous = PointOf(xyz);
        double tPrev = t0;
        for (int i = 1; i <= kEvaluationSteps; ++i) {
            // Computed from the start each time, so rounding does not build up over the steps.
            const double t = t0 + double(i) * (t1 - t0) / double(kEvaluationSteps);
            evaluate(hostEdge, t, 0, xyz, nullptr, nullptr);
            const Point3d p = PointOf(xyz);
            SampleAdaptive(previous, p, tPrev, t, samples);
            previous = p;
            tPrev = t;
        }
    }
    return std::make_unique<Polyline3d>(std::move(samples), false);
}

// Halves the interval until the curve's midpoint is close to the chord's midpoint or the step is
// too short. Each accepted interval adds only its end point.
void Vexil_Edge::SampleAdaptive(const Point3d& p0, const Point3d& p1, double t0, double t1,
                                std::vector<Point3d>& points) {
    EvaluateCurveCallback evaluate = nullptr;
    {
        // Held only to read the callback. Being recursive, the lock does not block when LoadCurve
        // already has it.
        Lock lock(engine->engineLock);
        evaluate = engine->callbacks.evaluateCurve;
    }
    // With the budget spent, the recursion unwinds without adding points; BuildCurve then refuses
    // the incomplete result.
    if (!evaluate || !TakeSample()) return;
    const double tm = (t0 + t1) / 2.0;
    double xyz[3] = {0, 0, 0};
    evaluate(hostEdge, tm, 0, xyz, nullptr, nullptr);
    const Point3d pm = PointOf(xyz);
    if (SquaredGap(pm, Midpoint(p0, p1)) >= kChordDeviationSquared &&
        std::fabs(t1 - t0) >= kMinParamStep) {
        // The half nearer t0 goes first, which keeps the points in order along the curve.
        SampleAdaptive(p0, pm, t0, tm, points);
        SampleAdaptive(pm, p1, tm, t1, points);
        return;
    }
    // The start is added once for the whole curve, because every later interval begins where the
    // one before it ended.
    if (points.empty()) points.push_back(p0);
    points.push_back(p1);
}

void Vexil_Edge::RecognizeCurve() {
    if (!curve || curve->GetKind() != CurvePolyline) return;
    // This refers into curve itself, so curve may be replaced only after the last candidate has
    // been tried.
    const auto& polyline = static_cast<const Polyline3d&>(*curve);
    std::unique_ptr<Edge3d> candidate;
    for (Vexil_Face* face : {face1, face2}) {
        if (!face) continue;
        candidate = CandidateFromFace(face, polyline);
        if (candidate) break;
    }
    // Intersecting the two surfaces is the last resort, tried only when neither face alone gave a
    // curve. If this fails too, the sampled polyline stays.
    if (!candidate && face1 && face2) candidate = CandidateFromSurfacePair(polyline);
    if (candidate) curve = std::move(candidate);
}

std::unique_ptr<Edge3d> Vexil_Edge::CandidateFromFace(Vexil_Face* face,
                                                      const Polyline3d& polyline) const {
    const int kind = face->GetSurfaceType();
    // The surface alone: the face's boundary is what is being loaded.
    const Surface3d* surface = face->LoadSurface();
    if (kind == SurfacePlane) {
        const std::vector<Point3d>& pts = polyline.points;
        // A closed polyline has no two distinct ends to draw a chord between.
        if (polyline.closed || pts.size() < 2) return nullptr;
        auto segment = std::make_unique<Segment3d>();
        segment->Set(pts.front(), pts.back());
        // The end points define the line, so only the samples between them are measured. Two
        // samples give a segment straight away.
        for (size_t i = 1; i + 1 < pts.size(); ++i) {
            if (std::sqrt(segment->line.DistanceSquared(pts[i])) > kStraightDeviation) {
                return nullptr;
            }
        }
        return segment;
    }
    // The surface may be null or of another type than the face reports, so both are checked before
    // the cast.
    if (kind == SurfaceCylinder && surface && surface->GetType() == SurfaceCylinder) {
        return static_cast<const Cylinder3d*>(surface)->ArcFromPolyline(polyline.points);
    }
    return nullptr;
}

std::unique_ptr<Edge3d> Vexil_Edge::CandidateFromSurfacePair(const Polyline3d& polyline) const {
    const Surface3d* a = face1->LoadSurface();
    const Surface3d* b = face2->LoadSurface();
    if (!a || !b) return nullptr;
    // Puts the lower type first, so the intersector gets a mixed pair in one order whichever face
    // comes first.
    if (b->GetType() < a->GetType()) std::swap(a, b);
    // Coinciding surfaces share an area, not a curve that could identify the edge.
    if (a->GetType() == b->GetType() && SurfacesCoincide(*a, *b)) return nullptr;
    auto intersector = SurfaceSurfaceIntersector::Create(*a, *b, &kRecognitionTolerance);
    if (!intersector) return nullptr;
    // Must be set before Compute, which does the work.
    intersector->exactOnly = true;
    intersector->Compute();
    for (const auto& result : intersector->curves) {
        if (!result || !result->IsExact()) continue;
        if (auto edge = EdgeFromCurveThroughPoints(*result, polyline)) return edge;
    }
    return nullptr;
}

// Returns the part of the curve that the samples cover, running in their direction, or null as
// soon as one sample is off the curve. Here d is the parameter of the first sample and e that of
// the latest.
std::unique_ptr<Edge3d> EdgeFromCurveThroughPoints(const Curve3d& curve,
                                                   const Polyline3d& polyline) {
    const std::vector<Point3d>& pts = polyline.points;
    if (pts.empty()) return nullptr;
    const bool periodic = curve.IsPeriodic();
    bool reversed = false;
    double d = 0.0, e = 0.0;
    for (size_t i = 0; i < pts.size(); ++i) {
        double t = 0.0;
        if (!curve.IsPointOn(pts[i], &t)) return nullptr;
        if (i == 0) {
            d = t;
        } else if ((t < e) != (periodic && std::fabs(t - e) > kPi)) {
            // A step of more than half a period is taken as passing the seam, which turns its
            // direction round: from 6.2 to 0.1 is forward, from 0.1 to 6.2 is backward.
            // Neighbouring samples must therefore be less than half a period apart.
            reversed = true;
        }
        e = t;
    }
    if (!reversed) {
        // An arc over the seam gets an end beyond one period: d = 5 and e = 1 become 5 to about
        // 7.28.
        if (periodic && e < d) e += kTwoPi;
        return curve.MakeEdge(Ordered(d, e));
    }
    const std::unique_ptr<Curve3d> opposite = curve.Reversed();
    if (!opposite) return nullptr;
    if (periodic) {
        // On the reversed curve t becomes 2 pi - t. Samples running from 1 down through 0 to 5.5
        // give d = 5.28 and e = 0.78, and e is then raised to 7.07, so the arc keeps its length of
        // 1.78.
        d = kTwoPi - d;
        e = kTwoPi - e;
        if (d > e) e += kTwoPi;
    } else {
        // Negating puts the start first: samples running from 3 down to 1 cover -3 to -1 on the
        // reversed curve.
        d = -d;
        e = -e;
    }
    return opposite->MakeEdge(Ordered(d, e));
}
