#include "distance/SplinePolylineDist.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>

#include "distance/CurvePairGeometry.h"
#include "distance/DistanceGeometry.h"
#include "distance/LineCurveDist.h"
#include "distance/StepSearch.h"
#include "geometry/Angles.h"
#include "geometry/BSplineCurve3d.h"
#include "geometry/Circle3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/Globals.h"
#include "geometry/GoldenSection.h"
#include "geometry/Line3d.h"
#include "geometry/PointCrv3d.h"
#include "geometry/PolyRoots.h"
#include "geometry/Polyline3d.h"
#include "geometry/Tolerance.h"
#include "geometry/Transform3d.h"
#include "intersect/QuadricVec.h"

using namespace vexil::detail;

namespace {
// Semi-axes this close (relative) make a circle, which the quartic in the
// cosine cannot take: its two leading coefficients vanish.
constexpr double kCircularEllipse = 1e-9;
constexpr double kOnAxis = 1e-9;
// Samples of a B-spline: three per control point for the sampled pair
// search; eight (31 steps at least) where every minimum over the curve is
// bracketed, as a cubic span turns only a few times against another curve.
constexpr int kSamplesPerControlPoint = 3;
constexpr int kMinimumSamplesPerControlPoint = 8;
constexpr int kLeastSplineSteps = 31;
// The nearest point of a B-spline to a point is polished to this parameter
// width.
constexpr double kNearestWidth = 1e-10;
constexpr double kPairStop = 1e-6;
// Segment-pass results this close to a segment's end are left to the
// vertex pass.
constexpr double kSegmentEnd = 1e-9;
// Parameter offsets of the vertex passes' neighbour points.
constexpr double kCircleNeighbour = 1e-9;
constexpr double kEllipseNeighbour = 1e-6;
// Slack of a line/segment closest point lying on its segment.
constexpr double kOnSegment = 1e-9;

Point3d Foot(const Line3d& line, const Point3d& p) {
    return Along(line.origin, Dot(Minus(p, line.origin), line.direction), line.direction);
}

int SampleCount(const BSplineCurve3d& s) {
    return kSamplesPerControlPoint * static_cast<int>(s.controlPoints.size());
}

// Segment i of a polyline, the closing one of a closed polyline included.
Segment3d SegmentOf(const Polyline3d& p, int i) {
    const size_t n = p.points.size();
    Segment3d s;
    s.Set(p.points[static_cast<size_t>(i)], p.points[(static_cast<size_t>(i) + 1) % n]);
    return s;
}

// A closed polyline's parameter wraps; an open one's stays in [0, 1].
Point3d PolylineAt(const Polyline3d& p, double t) {
    Point3d out;
    return p.Evaluate(out, p.closed ? WrapUnit(t) : ClampUnit(t));
}

// Every local minimum over the B-spline's parameter of the squared distance
// to the other curve, from samples that follow the control polygon's turns,
// the ends of an open curve included where the distance grows inwards, each
// bracket polished. closest gives the other curve's point for a B-spline
// point and its squared distance.
template <class Add>
void SampledSplineSearch(const BSplineCurve3d& spline,
                         const std::function<double(const Point3d&, Point3d&)>& closest,
                         Add&& add) {
    if (spline.controlPoints.empty()) return;
    const int samples = std::max(kLeastSplineSteps, kMinimumSamplesPerControlPoint *
                                                        static_cast<int>(spline.controlPoints.size()));
    const bool closed = Distance(spline.controlPoints.front(), spline.controlPoints.back()) <
                        ActiveLinearTolerance();
    Point3d Q;
    std::vector<AngleMinimum> minima;
    SampledMinima([&](double u) { return closest(SplinePoint(spline, u), Q); }, 0.0, 1.0, samples,
                  closed, minima);
    for (const AngleMinimum& m : minima) {
        const Point3d S = SplinePoint(spline, m.angle);
        const double d2 = closest(S, Q);
        add(Q, S, std::sqrt(d2));
    }
}

// The samples of one side of a sampled pair: a B-spline's or a polyline's
// vertices, with the parameter step between them.
struct SampledSide {
    std::vector<Point3d> samples;
    double step = 1.0;
    std::function<Point3d(double)> at;
    bool fixed = false;
};

SampledSide SplineSide(const BSplineCurve3d& s) {
    SampledSide side;
    const int N = SampleCount(s);
    side.step = N > 1 ? 1.0 / (N - 1) : 1.0;
    for (int k = 0; k < N; ++k) side.samples.push_back(SplinePoint(s, k * side.step));
    side.at = [&s](double t) { return SplinePoint(s, t); };
    side.fixed = N < 2;
    return side;
}

SampledSide PolylineSide(const Polyline3d& p) {
    SampledSide side;
    const int segments = p.SegmentCount();
    // One step per segment, closing segment included; a single vertex is a
    // point, fixed during the search.
    side.step = segments > 0 ? 1.0 / segments : 1.0;
    side.samples = p.points;
    side.at = [&p](double t) { return PolylineAt(p, t); };
    side.fixed = segments == 0;
    return side;
}

// The closest pair of samples, then an alternating halving search.
bool SampledPairSearch(const SampledSide& a, const SampledSide& b, Point3d& onA, Point3d& onB) {
    if (a.samples.empty() || b.samples.empty()) return false;
    size_t iBest = 0, jBest = 0;
    double best = DBL_MAX;
    for (size_t i = 0; i < a.samples.size(); ++i) {
        for (size_t j = 0; j < b.samples.size(); ++j) {
            const double d = DistanceSquared(a.samples[i], b.samples[j]);
            if (d < best) {
                best = d;
                iBest = i;
                jBest = j;
            }
        }
    }
    double tA = static_cast<double>(iBest) * a.step;
    double tB = static_cast<double>(jBest) * b.step;
    Point3d pA = a.at(tA), pB = b.at(tB);
    double w = DistanceSquared(pA, pB);
    double sA = a.step / 8.0, sB = b.step / 8.0;
    if (a.fixed) sA = 2.0 * kPairStop;
    if (b.fixed) sB = 2.0 * kPairStop;
    if (!a.fixed) tA += sA;
    for (int k = 0; std::fabs(sA) > kPairStop && std::fabs(sB) > kPairStop &&
                    k < kMaxSearchTrials;
         ++k) {
        // A fixed side never moves; the other one moves on every pass.
        const bool moveA = !a.fixed && (b.fixed || k % 2 == 0);
        if (a.fixed && b.fixed) break;
        if (moveA) {
            pA = a.at(tA);
        } else {
            pB = b.at(tB);
        }
        const double f = DistanceSquared(pA, pB);
        double& s = moveA ? sA : sB;
        double& t = moveA ? tA : tB;
        if (!(f < w)) s *= -0.5;
        t += s;
        w = f;
    }
    onA = a.at(tA);
    onB = b.at(tB);
    return true;
}
}  // namespace

double EllipseFootPoint(double a, double b, const Point3d& p, std::vector<double>& roots,
                        Point3d& E) {
    const double px = p.x, py = p.y, pz = p.z;
    const auto measure = [&](const Point3d& q) {
        return (px - q.x) * (px - q.x) + (py - q.y) * (py - q.y) + pz * pz;
    };
    if (std::fabs(a - b) <= kCircularEllipse * std::fabs(a)) {
        const double rho = std::sqrt(px * px + py * py);
        E = rho > kOnAxis ? Point3d{a * px / rho, a * py / rho, 0.0} : Point3d{a, 0.0, 0.0};
        return measure(E);
    }
    const double K = (a - b) * (a + b);
    const double c4 = K * K, c3 = -2.0 * a * px * K,
                 c2 = py * py * b * b - a * a * a * a + a * a * px * px + 2.0 * a * a * b * b -
                      b * b * b * b,
                 c1 = 2.0 * a * px * K, c0 = -a * a * px * px;
    QuarticRoots(roots, c4, c3, c2, c1, c0);
    PolishQuarticRoots(roots, c4, c3, c2, c1, c0);
    double best = DBL_MAX;
    const auto consider = [&](double theta) {
        const Point3d q{a * std::cos(theta), b * std::sin(theta), 0.0};
        const double D = measure(q);
        if (D < best) {
            best = D;
            E = q;
        }
    };
    for (const double ri : roots) {
        for (const double rj : roots) {
            consider(std::atan2(py * b * ri / (ri * (b * b - a * a) + px * a), rj));
        }
    }
    // On an axis the sine formula is 0/0; both signs of the sine of every
    // root, and the vertices, keep the foot on the ellipse and never worse.
    for (const double c : roots) {
        if (!(std::fabs(c) <= 1.0)) continue;
        consider(std::acos(c));
        consider(-std::acos(c));
    }
    for (int q = 0; q < 4; ++q) consider(q * kHalfPi);
    return best;
}

bool CircleBsplineDist::Compute() {
    const auto& c = static_cast<const Circle3d&>(*A);
    const auto& spline = static_cast<const BSplineCurve3d&>(*B);
    SampledSplineSearch(
        spline,
        [&](const Point3d& S, Point3d& Q) {
            Q = CirclePointNear(c.centre, c.normal, c.xAxis, c.radius, S);
            return DistanceSquared(S, Q);
        },
        [&](const Point3d& Q, const Point3d& S, double) { AddPair(Q, S); });
    return true;
}

bool EllipseBsplineDist::Compute() {
    const auto& el = static_cast<const Ellipse3d&>(*A);
    const auto& spline = static_cast<const BSplineCurve3d&>(*B);
    const RoundFrame frame(el);
    std::vector<double> scratch;
    SampledSplineSearch(
        spline,
        [&](const Point3d& S, Point3d& Q) {
            Point3d local;
            const double d2 = EllipseFootPoint(el.semiMajor, el.semiMinor,
                                               ApplyPoint(frame.toLocal, S), scratch, local);
            Q = ApplyPoint(frame.toWorld, local);
            return d2;
        },
        [&](const Point3d& Q, const Point3d& S, double d) {
            AddEntry(std::make_unique<PointCrv3d>(Q), std::make_unique<PointCrv3d>(S), d);
        });
    return true;
}

bool LineBsplineDist::Compute() {
    const auto& L = static_cast<const Line3d&>(*A);
    const auto& spline = static_cast<const BSplineCurve3d&>(*B);
    SampledSplineSearch(
        spline,
        [&](const Point3d& S, Point3d& Q) {
            Q = Foot(L, S);
            return DistanceSquared(S, Q);
        },
        [&](const Point3d& Q, const Point3d& S, double) { AddPair(Q, S); });
    return true;
}

namespace {
// The squared distance from p to the polyline and its nearest point, over
// every segment (the closing one included) and the vertices.
double PolylineNearest(const Polyline3d& poly, const Point3d& p, Point3d& Q) {
    double best = DBL_MAX;
    for (const Point3d& v : poly.points) {
        const double d = DistanceSquared(v, p);
        if (d < best) {
            best = d;
            Q = v;
        }
    }
    for (int i = 0; i < poly.SegmentCount(); ++i) {
        const Segment3d seg = SegmentOf(poly, i);
        const double t = std::fmin(seg.halfLength,
                                   std::fmax(-seg.halfLength, Dot(Minus(p, seg.line.origin), seg.line.direction)));
        Point3d X;
        seg.line.Evaluate(X, t);
        const double d = DistanceSquared(X, p);
        if (d < best) {
            best = d;
            Q = X;
        }
    }
    return best;
}

// The squared distance from p to the B-spline and its nearest point: the
// lowest of samples that follow the control polygon, polished by golden
// sections in the bracket about it.
double SplineNearest(const BSplineCurve3d& spline, const Point3d& p, Point3d& Q) {
    const int samples = std::max(kLeastSplineSteps, kMinimumSamplesPerControlPoint *
                                                        static_cast<int>(spline.controlPoints.size()));
    const auto f = [&](double u) { return DistanceSquared(SplinePoint(spline, u), p); };
    const double step = 1.0 / samples;
    int k = 0;
    double fk = f(0.0);
    for (int i = 1; i <= samples; ++i) {
        const double v = f(i * step);
        if (v < fk) {
            fk = v;
            k = i;
        }
    }
    double lo = std::fmax(0.0, (k - 1) * step), hi = std::fmin(1.0, (k + 1) * step);
    const GoldenBracket s =
        GoldenSections(f, lo, hi, std::less_equal<double>(), INT_MAX, kNearestWidth);
    double u = s.f1 <= s.f2 ? s.x1 : s.x2, best = std::fmin(s.f1, s.f2);
    if (fk < best) {
        u = k * step;
        best = fk;
    }
    Q = SplinePoint(spline, u);
    return best;
}
}  // namespace

// The sampled pair search gives the nearest pair; the sweep along the
// (second) B-spline adds every local minimum of its distance to the other
// curve, so a bounded edge that holds another one still gets it.
bool BsplineBsplineDist::Compute() {
    const auto& a = static_cast<const BSplineCurve3d&>(*A);
    const auto& b = static_cast<const BSplineCurve3d&>(*B);
    Point3d pA, pB;
    if (SampledPairSearch(SplineSide(a), SplineSide(b), pA, pB)) AddPair(pA, pB);
    if (a.controlPoints.empty()) return true;
    SampledSplineSearch(
        b, [&](const Point3d& S, Point3d& Q) { return SplineNearest(a, S, Q); },
        [&](const Point3d& Q, const Point3d& S, double) { AddPair(Q, S); });
    return true;
}

bool PolylineBsplineDist::Compute() {
    const auto& a = static_cast<const Polyline3d&>(*A);
    const auto& b = static_cast<const BSplineCurve3d&>(*B);
    Point3d pA, pB;
    if (SampledPairSearch(PolylineSide(a), SplineSide(b), pA, pB)) AddPair(pA, pB);
    if (a.points.empty()) return true;
    SampledSplineSearch(
        b, [&](const Point3d& S, Point3d& Q) { return PolylineNearest(a, S, Q); },
        [&](const Point3d& Q, const Point3d& S, double) { AddPair(Q, S); });
    return true;
}

namespace {
// The segment and vertex passes of a polyline against a circle or an
// ellipse, in the round curve's frame (Z the normal).
struct RoundPass {
    const Polyline3d& local;
    const Transform3d& toWorld;
    // The inner line object of one segment's line.
    std::function<std::unique_ptr<CurveCurveDist>(const Line3d&)> inner;
    // Segments that cannot hold a result of the inner object.
    std::function<bool(const Segment3d&)> skip;
    // Measure of a point and its round-curve point.
    std::function<double(const Point3d&, Point3d&)> measure;
    double neighbour;
};

// The round curve's shadow on the segment's line, [N - reach, N + reach]
// about the foot N of its centre, misses the segment.
bool ShadowMissesSegment(const Segment3d& seg, double reach) {
    const double N = -Dot(seg.line.origin, seg.line.direction);
    const double h = seg.halfLength;
    return N - reach > h || N + reach < -h;
}

// No point of the segment comes nearer than this to a curve inside the ball
// of the given radius about the origin.
double SegmentLowerBound(const Segment3d& seg, double radius) {
    const double h = seg.halfLength;
    const double N = std::fmin(h, std::fmax(-h, -Dot(seg.line.origin, seg.line.direction)));
    const Point3d nearest = Along(seg.line.origin, N, seg.line.direction);
    return std::sqrt(Dot(nearest, nearest)) - radius;
}

template <class Add>
void RunRoundPass(const RoundPass& pass, Add&& add) {
    const Polyline3d& P = pass.local;
    const int n = static_cast<int>(P.points.size());
    const int segments = P.SegmentCount();
    for (int i = 0; i < segments; ++i) {
        const Segment3d seg = SegmentOf(P, i);
        const double h = seg.halfLength;
        if (pass.skip(seg)) continue;
        auto inner = pass.inner(seg.line);
        inner->Compute();
        for (size_t k = 0; k < inner->distances.size(); ++k) {
            Point3d onLine, onRound;
            inner->closestA[k]->Evaluate(onLine, 0.0);
            inner->closestB[k]->Evaluate(onRound, 0.0);
            const double R = seg.line.ParamOfPoint(onLine);
            if (-std::fabs(h) + kSegmentEnd < R && R < std::fabs(h) - kSegmentEnd)
                add(ApplyPoint(pass.toWorld, onRound), ApplyPoint(pass.toWorld, onLine));
        }
    }
    const int K = P.closed ? n : (n > 0 ? n - 1 : 0);
    const double tau = K > 0 ? 1.0 / K : 1.0;
    for (int i = 0; i < n; ++i) {
        const Point3d& v = P.points[static_cast<size_t>(i)];
        Point3d Q;
        const double D = pass.measure(v, Q);
        Point3d unused;
        bool keep = true;
        if (P.closed || i != n - 1) {
            double t = i * tau + pass.neighbour;
            if (t > 1.0) t -= 1.0;
            Point3d p;
            keep = keep && !(D > pass.measure(P.Evaluate(p, t), unused));
        }
        if (P.closed || i != 0) {
            double t = i * tau - pass.neighbour;
            if (t < 0.0) t += 1.0;
            Point3d p;
            keep = keep && !(D > pass.measure(P.Evaluate(p, t), unused));
        }
        if (keep) add(ApplyPoint(pass.toWorld, Q), ApplyPoint(pass.toWorld, v));
    }
}

std::unique_ptr<Polyline3d> LocalPolyline(const Polyline3d& p, const Transform3d& toLocal) {
    auto moved = static_cast<const Edge3d&>(p).Transformed(&toLocal);
    return std::unique_ptr<Polyline3d>(static_cast<Polyline3d*>(moved.release()));
}
}  // namespace

bool CirclePolylineDist::Compute() {
    const auto& c = static_cast<const Circle3d&>(*A);
    const auto& poly = static_cast<const Polyline3d&>(*B);
    const RoundFrame frame(c);
    const auto local = LocalPolyline(poly, frame.toLocal);
    const Circle3d circle(Point3d{0.0, 0.0, 0.0}, Vector3d{0.0, 0.0, 1.0}, c.radius);
    const double r = c.radius;
    RoundPass pass{*local, frame.toWorld, nullptr, nullptr, nullptr, kCircleNeighbour};
    pass.inner = [&](const Line3d& line) {
        return std::make_unique<LineCircleDist>(&line, &circle, tolerance);
    };
    pass.skip = [&](const Segment3d& seg) {
        const Point3d& M = seg.line.origin;
        const double h = seg.halfLength;
        if (useLimit && Dot(M, M) > (h + r + limit) * (h + r + limit)) return true;
        return ShadowMissesSegment(seg, r);
    };
    pass.measure = [&](const Point3d& v, Point3d& Q) {
        Q = CirclePointNear(circle.centre, circle.normal, circle.xAxis, r, v);
        return DistanceOf(Q, v);
    };
    RunRoundPass(pass, [&](const Point3d& onA, const Point3d& onB) { AddPair(onA, onB); });
    return true;
}

bool EllipsePolylineDist::Compute() {
    const auto& el = static_cast<const Ellipse3d&>(*A);
    const auto& poly = static_cast<const Polyline3d&>(*B);
    const RoundFrame frame(el);
    const auto local = LocalPolyline(poly, frame.toLocal);
    const double a = el.semiMajor, b = el.semiMinor;
    const Ellipse3d ellipse(Point3d{0.0, 0.0, 0.0}, Vector3d{0.0, 0.0, 1.0},
                            Vector3d{1.0, 0.0, 0.0}, a, b);
    RoundPass pass{*local, frame.toWorld, nullptr, nullptr, nullptr, kEllipseNeighbour};
    pass.inner = [&](const Line3d& line) {
        return std::make_unique<LineEllipseDist>(&line, &ellipse, tolerance);
    };
    // A segment wholly outside the ellipse's disc can still hold the nearest
    // point (its interior, far away); it is skipped only when it cannot come
    // closer than a distance already reached: a result so far, or the
    // segment's own start.
    double reached = INFINITY;
    pass.skip = [&](const Segment3d& seg) {
        if (ShadowMissesSegment(seg, a)) return true;
        const Point3d& M = seg.line.origin;
        const double h = seg.halfLength;
        if (!(Dot(M, M) > (h + a) * (h + a))) return false;
        const double beyond = SegmentLowerBound(seg, a);
        if (beyond > reached) return true;
        Point3d unused;
        const Point3d start = Along(M, -h, seg.line.direction);
        reached = std::fmin(reached, std::sqrt(EllipseFootPoint(a, b, start, roots, unused)));
        return beyond > reached;
    };
    pass.measure = [&](const Point3d& v, Point3d& Q) {
        Q = Point3d{0.0, 0.0, 0.0};
        return EllipseFootPoint(a, b, v, roots, Q);
    };
    RunRoundPass(pass, [&](const Point3d& onA, const Point3d& onB) {
        reached = std::fmin(reached, DistanceOf(onA, onB));
        AddPair(onA, onB);
    });
    return true;
}

namespace {
// The closest points of two segments: the lines' closest parameters, A's
// clamped to its segment, B's taken again from A's point and clamped, then
// A's again from B's.
void SegmentClosestPoints(const Segment3d& a, const Segment3d& b, Point3d& pA, Point3d& pB) {
    double tA = 0.0, tB = 0.0;
    LineLineClosestParams(a.line, b.line, tA, tB);
    const auto clamp = [](double t, double h) { return std::fmin(h, std::fmax(-h, t)); };
    tA = clamp(tA, a.halfLength);
    a.line.Evaluate(pA, tA);
    tB = clamp(Dot(Minus(pA, b.line.origin), b.line.direction), b.halfLength);
    b.line.Evaluate(pB, tB);
    tA = clamp(Dot(Minus(pB, a.line.origin), a.line.direction), a.halfLength);
    a.line.Evaluate(pA, tA);
}

}  // namespace

bool LinePolylineDist::Compute() {
    const auto& L = static_cast<const Line3d&>(*A);
    const auto& poly = static_cast<const Polyline3d&>(*B);
    const int n = static_cast<int>(poly.points.size());
    if (n == 0) return true;
    std::vector<double> D(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        D[static_cast<size_t>(k)] = std::sqrt(L.DistanceSquared(poly.points[static_cast<size_t>(k)]));
    const auto at = [&](int k) { return D[static_cast<size_t>(k)]; };
    for (int k = 0; k < n; ++k) {
        // An open polyline's ends have one neighbour; a closed one wraps.
        const bool hasBefore = k > 0 || poly.closed;
        const bool hasAfter = k < n - 1 || poly.closed;
        if (hasBefore && !(at((k + n - 1) % n) >= at(k))) continue;
        if (hasAfter && !(at((k + 1) % n) >= at(k))) continue;
        const Point3d& Pk = poly.points[static_cast<size_t>(k)];
        // The nearer of the two segments at the vertex whose line pair has its
        // closest point on the segment; else the vertex itself.
        Point3d onLine = Foot(L, Pk), onPoly = Pk;
        double best = at(k);
        for (const int j : {k - 1, k + 1}) {
            if (!poly.closed && (j < 0 || j >= n)) continue;
            const int other = (j + n) % n;
            if (other == k) continue;
            Segment3d seg;
            seg.Set(Pk, poly.points[static_cast<size_t>(other)]);
            double tL = 0.0, t = 0.0;
            const double q = std::sqrt(LineLineClosestParams(L, seg.line, tL, t));
            Point3d X;
            seg.line.Evaluate(X, t);
            const double s = seg.line.ParamOfPoint(X);
            if (s >= seg.StartParam() - kOnSegment && s <= seg.EndParam() + kOnSegment && q < best) {
                best = q;
                onLine = Foot(L, X);
                onPoly = X;
            }
        }
        AddEntry(std::make_unique<PointCrv3d>(onLine), std::make_unique<PointCrv3d>(onPoly), best);
    }
    return true;
}

// Every local minimum over the two polylines (a bounded edge may hold any),
// not only the one about the nearest vertex pair, which misses segments that
// pass each other far from every vertex: a segment pair's closest pair is
// one unless a point of it sits at a vertex and the distance falls into the
// next segment there. Segment pairs that cannot come within the limit are
// skipped.
bool PolylinePolylineDist::Compute() {
    const auto& a = static_cast<const Polyline3d&>(*A);
    const auto& b = static_cast<const Polyline3d&>(*B);
    if (a.points.empty() || b.points.empty()) return true;
    const int na = a.SegmentCount(), nb = b.SegmentCount();
    if (na <= 0 || nb <= 0) {
        // A single point on either side: its nearest vertex or segment point.
        double best = DBL_MAX;
        Point3d onA = a.points.front(), onB = b.points.front();
        for (const Point3d& p : a.points)
            for (const Point3d& q : b.points)
                if (DistanceSquared(p, q) < best) best = DistanceSquared(p, q), onA = p, onB = q;
        const auto towards = [&](const Polyline3d& poly, int n, const Point3d& from, Point3d& on) {
            for (int i = 0; i < n; ++i) {
                const Segment3d seg = SegmentOf(poly, i);
                const double t = std::fmin(seg.halfLength,
                                           std::fmax(-seg.halfLength, Dot(Minus(from, seg.line.origin),
                                                                          seg.line.direction)));
                Point3d x;
                seg.line.Evaluate(x, t);
                if (DistanceSquared(x, from) < best) best = DistanceSquared(x, from), on = x;
            }
        };
        if (na > 0) towards(a, na, onB, onA);
        if (nb > 0) towards(b, nb, onA, onB);
        AddPair(onA, onB);
        return true;
    }
    std::vector<Segment3d> sa(static_cast<size_t>(na)), sb(static_cast<size_t>(nb));
    for (int i = 0; i < na; ++i) sa[static_cast<size_t>(i)] = SegmentOf(a, i);
    for (int j = 0; j < nb; ++j) sb[static_cast<size_t>(j)] = SegmentOf(b, j);
    // Whether the distance from `other` grows into the segment next to p's
    // vertex, when p sits at an end of segment i.
    const auto holds = [](const Polyline3d& poly, const std::vector<Segment3d>& segs, int i,
                          const Point3d& p, const Point3d& other) {
        const int n = static_cast<int>(segs.size());
        const Segment3d& seg = segs[static_cast<size_t>(i)];
        const double t = Dot(Minus(p, seg.line.origin), seg.line.direction);
        const Vector3d w = Minus(p, other);
        const double slack = kOnSegment * std::sqrt(Dot(w, w));
        for (const int side : {-1, 1}) {
            if (side * t < seg.halfLength - kOnSegment * (1.0 + seg.halfLength)) continue;
            int next = i + side;
            if (next < 0 || next >= n) {
                if (!poly.closed) continue;
                next = (next + n) % n;
            }
            if (next == i) continue;
            // Into the next segment, away from the shared vertex.
            const Segment3d& m = segs[static_cast<size_t>(next)];
            const Vector3d into = Times(double(side), m.line.direction);
            if (Dot(w, into) < -slack) return false;
        }
        return true;
    };
    std::vector<std::pair<Point3d, Point3d>> kept;
    for (int i = 0; i < na; ++i) {
        const Segment3d& x = sa[static_cast<size_t>(i)];
        for (int j = 0; j < nb; ++j) {
            const Segment3d& y = sb[static_cast<size_t>(j)];
            if (useLimit && limit >= 0.0 &&
                DistanceOf(x.line.origin, y.line.origin) - x.halfLength - y.halfLength > limit)
                continue;
            Point3d pA, pB;
            SegmentClosestPoints(x, y, pA, pB);
            if (!holds(a, sa, i, pA, pB) || !holds(b, sb, j, pB, pA)) continue;
            // Segment pairs meeting at a shared vertex give one pair.
            bool known = false;
            for (const auto& [p, q] : kept)
                known = known || (DistanceOf(p, pA) <= tolerance->linear &&
                                  DistanceOf(q, pB) <= tolerance->linear);
            if (known) continue;
            kept.emplace_back(pA, pB);
            AddPair(pA, pB);
        }
    }
    return true;
}
