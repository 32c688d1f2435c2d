#include "faces/CylinderUnwrap.h"

#include "faces/FaceChartTools.h"

#include <algorithm>
#include <functional>
#include <cmath>
#include <set>
#include <utility>

#include "geometry/BSplineCurve2d.h"
#include "geometry/BSplineCurve3d.h"
#include "geometry/Circle2d.h"
#include "geometry/Circle3d.h"
#include "geometry/Cylinder3d.h"
#include "geometry/Ellipse2d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/Globals.h"
#include "geometry/GoldenSection.h"
#include "geometry/Polyline2d.h"
#include "geometry/CurveKind.h"
#include "geometry/Line3d.h"
#include "geometry/ParamInterval.h"
#include "geometry/Polyline3d.h"
#include "geometry/Surface3d.h"
#include "intersect/QuadricVec.h"
#include "intersect/SurfaceFoot.h"
#include "intersect/IntsLine2d.h"

namespace {
using vexil::detail::Sub3;
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kFourPi = 12.566370614359172;

Vector3d Row(const Transform3d& f, int i) { return {f.R[3 * i], f.R[3 * i + 1], f.R[3 * i + 2]}; }

// The strip's coordinates are lengths (arc length round the axis, height).
bool Same2d(const Point2d& a, const Point2d& b) {
    return vexil::detail::SamePoint2d(a, b, ActiveLinearTolerance());
}

// Slacks on angles round the axis, stated at the default tolerance for
// radii in [2^-3, 2^3] and following the tolerance and the radius (as a
// power of two, so those radii keep them bit for bit) elsewhere.
constexpr double kFullTurn = 1e-9;
constexpr double kOnSeam = 1e-8;

double AngleSlack(double slack, double r) {
    return slack * vexil::detail::ToleranceRatio() / vexil::detail::UnitOfSize(r);
}

// A horizontal piece at height b from angle alpha to angle beta.
void AppendArcPiece(double alpha, double beta, double b, double r, UnwrapPieces& out) {
    out.push_back(std::make_unique<Segment2d>(Point2d{alpha * r, b}, Point2d{beta * r, b}));
}

// Adds q to the run, cutting the run where the step jumps across the seam.
void AddBySeamRule(std::vector<Point2d>& run, const Point2d& q, double r, UnwrapPieces& out,
                   bool sampled) {
    const auto emit = [&] {
        if (sampled) {
            EmitUnwrappedRun(run, out);
        } else {
            if (run.size() >= 2) out.push_back(std::make_unique<Polyline2d>(run, false));
            run.clear();
        }
    };
    if (run.empty()) {
        run.push_back(q);
        return;
    }
    const Point2d p = run.back();
    const double half = kPi * r;
    if (std::fabs(q.x - p.x) <= half) {
        run.push_back(q);
        return;
    }
    const double side = p.x > 0.0 ? 1.0 : -1.0;  // the seam side the step leaves by
    const double g = p.y + (side * half - p.x) * (q.y - p.y) / (q.x + side * 2.0 * half - p.x);
    if (std::fabs(p.x - side * half) > ActiveLinearTolerance()) run.push_back({side * half, g});
    emit();
    if (std::fabs(q.x + side * half) > ActiveLinearTolerance()) run.push_back({-side * half, g});
    run.push_back(q);
}
}  // namespace

void MakeUnwrapFrame(Transform3d& frame, const Point3d& P, const Cylinder3d& cylinder) {
    const Point3d& O = cylinder.axis.origin;
    const Vector3d& D = cylinder.axis.direction;
    const double l = Dot(Sub3(P, O), D);
    const Point3d F{O.x + l * D.x, O.y + l * D.y, O.z + l * D.z};
    Vector3d X = Sub3(P, F);
    Normalize(X);
    Vector3d Y;
    Cross(D, X, Y);
    Normalize(Y);
    double rows[9];
    MatrixFromAxes(rows, X, Y, D, false);
    frame.Set(rows, F, 1.0);
}

Point2d& UnwrapPoint(Point2d& out, const Point3d& p, const Transform3d& frame, double r) {
    const Vector3d d = Sub3(p, frame.t);
    const double c = Dot(d, Row(frame, 0)) / r;
    double theta;
    if (c >= CosAngularTolerance) {
        theta = 0.0;
    } else if (c <= -CosAngularTolerance || c <= -0.999999999) {
        theta = kPi;
    } else if (c >= 0.999999999) {
        theta = 0.0;
    } else {
        theta = std::acos(c);
    }
    if (Dot(d, Row(frame, 1)) < 0.0) theta = -theta;
    out = {r * theta, Dot(d, Row(frame, 2))};
    return out;
}

namespace {
void UnwrapSegment(const Segment3d& s, const Transform3d& frame, double r, UnwrapPieces& out) {
    const Line3d& l = s.line;
    const double h = s.halfLength;
    Point2d S, E;
    UnwrapPoint(S, {l.origin.x - h * l.direction.x, l.origin.y - h * l.direction.y,
                    l.origin.z - h * l.direction.z}, frame, r);
    UnwrapPoint(E, {l.origin.x + h * l.direction.x, l.origin.y + h * l.direction.y,
                    l.origin.z + h * l.direction.z}, frame, r);
    auto first = std::make_unique<Segment2d>(S, E);
    const Point2d u = first->line.direction;
    const double k = first->halfLength;
    if (std::fabs(u.x) * k <= kPi * r / 2.0) {
        out.push_back(std::move(first));
        return;
    }
    // Wider than half the strip: the generator-ish segment runs the short way,
    // across the seam.
    Point2d plus, minus;
    first->line.Evaluate(plus, (kPi * r - first->line.origin.x) / u.x);
    first->line.Evaluate(minus, (-kPi * r - first->line.origin.x) / u.x);
    const auto append = [&](const Point2d& a, const Point2d& b) {
        if (!Same2d(a, b)) out.push_back(std::make_unique<Segment2d>(a, b));
    };
    if (u.x > 0.0) {
        append(plus, E);
        append(S, minus);
    } else {
        append(S, plus);
        append(minus, E);
    }
}
}  // namespace

void UnwrapCircularArc(const Edge3d& edge, const Transform3d& frame, double r, UnwrapPieces& out) {
    const auto& arc = static_cast<const CircularArc3d&>(edge);
    const Circle3d& c = arc.circle;
    const Vector3d Z = Row(frame, 2);
    const double b = Dot(Sub3(c.centre, frame.t), Z);
    const bool reversed = Dot(c.normal, Z) < 0.0;
    const double s0 = arc.startAngle, s1 = arc.endAngle;
    if (std::fabs(s1 - s0 - kTwoPi) < AngleSlack(kFullTurn, r)) {
        if (reversed)
            AppendArcPiece(kPi, -kPi, b, r, out);
        else
            AppendArcPiece(-kPi, kPi, b, r, out);
        return;
    }
    const size_t first = out.size();
    const double u0 = SignedAngleAbout(Row(frame, 0), c.xAxis, Z);
    const double v = reversed ? kFourPi - s1 : s0;
    const double w = v + u0;
    const double u = w - kTwoPi * std::trunc((w + kPi) / kTwoPi);
    const double sigma = s1 - s0;
    const double onSeam = AngleSlack(kOnSeam, r);
    if (std::fabs(u - kPi) <= onSeam) {
        AppendArcPiece(-kPi, -kPi + sigma, b, r, out);
    } else {
        const double B = sigma + u - kPi;
        if (std::fabs(B) <= onSeam) {
            auto piece = std::make_unique<Segment2d>();
            piece->line.origin = {(u + kPi) / 2.0 * r, b};
            piece->line.direction = {1.0, 0.0};
            piece->halfLength = sigma * r / 2.0;
            out.push_back(std::move(piece));
        } else if (B > onSeam) {
            AppendArcPiece(u, kPi, b, r, out);
            AppendArcPiece(-kPi, u + sigma - kTwoPi, b, r, out);
        } else {
            AppendArcPiece(u, u + sigma, b, r, out);
        }
    }
    if (reversed)
        for (size_t i = first; i < out.size(); ++i) out[i]->Reverse();
}

void UnwrapSampledEdge(const Edge3d& edge, const Transform3d& frame, double r, UnwrapPieces& out) {
    const double t0 = edge.StartParam(), t1 = edge.EndParam();
    std::vector<Point2d> run;
    run.reserve(36);
    Point3d p;
    if (edge.GetKind() == CurveBSpline) {
        const auto& b = static_cast<const BSplineEdge3d&>(edge);
        if (b.curve.controlPoints.empty()) return;
        p = b.curve.controlPoints.front();
    } else {
        edge.Evaluate(p, t0);
    }
    Point2d q;
    AddBySeamRule(run, UnwrapPoint(q, p, frame, r), r, out, true);
    for (int i = 1; i <= 32; ++i) {
        edge.Evaluate(p, t0 + i * (t1 - t0) / 32.0);
        AddBySeamRule(run, UnwrapPoint(q, p, frame, r), r, out, true);
    }
    EmitUnwrappedRun(run, out);
}

void UnwrapPolylineEdge(const Edge3d& edge, const Transform3d& frame, double r, UnwrapPieces& out) {
    const auto& poly = static_cast<const Polyline3d&>(edge.GetCurve());
    if (poly.points.size() < 2) return;
    std::vector<Point2d> run;
    run.reserve(poly.points.size() + 2);
    Point2d q;
    for (const Point3d& p : poly.points) AddBySeamRule(run, UnwrapPoint(q, p, frame, r), r, out, false);
    if (run.size() >= 2) out.push_back(std::make_unique<Polyline2d>(run, false));
}

void EmitUnwrappedRun(std::vector<Point2d>& run, UnwrapPieces& out) {
    if (run.size() == 2)
        out.push_back(std::make_unique<Segment2d>(run[0], run[1]));
    else if (run.size() >= 3)
        out.push_back(std::make_unique<Polyline2d>(std::move(run), false));
    run.clear();
}

void CloseAlongSeam(Line2d& seam, UnwrapPieces& pieces) {
    using Mark = std::pair<double, int>;  // (height, 0 start / 1 end)
    std::set<Mark> A, B;
    IntsLine2d ints(seam);
    const size_t count = pieces.size();
    for (size_t i = 0; i < count; ++i) {
        Edge2d& piece = *pieces[i];
        ints.Reset();
        switch (piece.GetKind()) {
            case CurveLine: ints.IntersectSegment2d(static_cast<Segment2d&>(piece)); break;
            case CurveCircle: ints.IntersectCircularArc2d(static_cast<CircularArc2d&>(piece)); break;
            case CurveEllipse: ints.IntersectEllipticArc2d(static_cast<EllipticArc2d&>(piece)); break;
            case CurveBSpline:
                ints.IntersectPolyline2d(static_cast<BSplineCurve2d&>(piece).GetPolyline());
                break;
            case CurvePolyline: ints.IntersectPolyline2d(static_cast<Polyline2d&>(piece)); break;
            default: continue;
        }
        Point2d s, e;
        piece.StartPoint(s);
        piece.EndPoint(e);
        if (ints.status == IntsOverlap) {
            for (auto* set : {&A, &B}) {
                set->insert({s.y, 0});
                set->insert({e.y, 1});
            }
            continue;
        }
        for (double t : ints.parameters) {
            Point2d at;
            seam.Evaluate(at, t);
            if (Same2d(e, at))
                A.insert({t, 1});
            else if (Same2d(s, at))
                A.insert({t, 0});
        }
    }
    if (A.size() < 2) return;
    const std::vector<Mark> a(A.begin(), A.end()), b(B.begin(), B.end());
    const int32_t firstId = pieces.empty() ? -1 : pieces.front()->id;
    for (size_t i = 0; i + 1 < a.size(); i += 2) {
        Point2d lo, hi;
        seam.Evaluate(lo, a[i].first);
        seam.Evaluate(hi, a[i + 1].first);
        if (Same2d(lo, hi)) continue;
        bool along = false;
        for (size_t j = 0; j + 1 < b.size() && !along; j += 2) {
            Point2d d, e;
            seam.Evaluate(d, b[j].first);
            seam.Evaluate(e, b[j + 1].first);
            along = (Same2d(d, lo) && Same2d(e, hi)) || (Same2d(d, hi) && Same2d(e, lo));
        }
        if (along) continue;
        auto piece = a[i].second == 1 ? std::make_unique<Segment2d>(lo, hi)
                                      : std::make_unique<Segment2d>(hi, lo);
        piece->id = firstId;
        pieces.push_back(std::move(piece));
    }
}

namespace vexil::detail {
void UnwrapEdgeInStrip(const Edge3d& edge, const Transform3d& frame, double r, UnwrapPieces& out) {
    switch (edge.GetKind()) {
        case CurveLine: UnwrapSegment(static_cast<const Segment3d&>(edge), frame, r, out); break;
        case CurveCircle: UnwrapCircularArc(edge, frame, r, out); break;
        case CurveEllipse:
        case CurveBSpline: UnwrapSampledEdge(edge, frame, r, out); break;
        case CurvePolyline: UnwrapPolylineEdge(edge, frame, r, out); break;
        default: break;
    }
}

void UnwrapPolylineContinuous(const Cylinder3d& /*cylinder*/, const Polyline3d& polyline,
                              const Transform3d& frame, double r, Polyline2d& out) {
    const size_t n = polyline.points.size();
    out.points.clear();
    out.points.reserve(n == 0 ? 1 : (polyline.closed ? n + 1 : n));
    const double half = kPi * r, width = 2.0 * kPi * r;
    for (const Point3d& p : polyline.points) {
        Point2d q;
        UnwrapPoint(q, p, frame, r);
        if (!out.points.empty()) {
            const double delta = q.x - out.points.back().x;
            if (delta > half)
                q.x -= width;
            else if (delta < -half)
                q.x += width;
        }
        out.points.push_back(q);
    }
    if (polyline.closed && !out.points.empty()) {
        const Point2d first = out.points.front();
        const double delta = first.x - out.points.back().x;
        if (delta > half)
            out.points.push_back({first.x - width, first.y});
        else if (delta < -half)
            out.points.push_back({first.x + width, first.y});
        else
            out.closed = true;
    }
}

std::unique_ptr<Polyline2d> UnwrapEllipse(const Cylinder3d& cylinder, const Ellipse3d& e) {
    const double A = e.semiMajor, B = e.semiMinor, r = cylinder.radius;
    const Point3d P0{e.centre.x - A * e.xAxis.x, e.centre.y - A * e.xAxis.y,
                     e.centre.z - A * e.xAxis.z};
    Transform3d frame;
    MakeUnwrapFrame(frame, P0, cylinder);
    const int N = A / B > 1000.0 ? 128 : 32;
    Point3d p;
    e.Evaluate(p, 0.0);
    const double y0 = Dot(Sub3(p, frame.t), Row(frame, 2));
    const bool along = Dot(e.normal, cylinder.axis.direction) > 0.0;
    std::vector<Point2d> points;
    points.reserve(size_t(N) + 1);
    points.push_back({along ? -kPi * r : kPi * r, y0});
    for (int i = 1; i < N; ++i) {
        e.Evaluate(p, kTwoPi * i / N);
        Point2d q;
        points.push_back(UnwrapPoint(q, p, frame, r));
    }
    points.push_back({along ? kPi * r : -kPi * r, y0});
    return std::make_unique<Polyline2d>(std::move(points), false);
}

Line2d SeamLine(double xs) {
    Line2d seam;
    seam.origin = {xs, 0.0};
    seam.direction = {0.0, 1.0};
    return seam;
}

namespace {
// Chord halvings near an edge, and points put in per polyline at most.
constexpr int kRefineDepth = 30;
constexpr size_t kRefinePoints = 4096;
constexpr int kNewtonSteps = 12;

// The point of the whole ellipse nearest to p: the least of the squared
// distance in the ellipse's plane, bracketed by samples, closed by golden
// sections and polished by Newton steps on its derivative.
Point3d NearestOnEllipse(const Ellipse3d& e, const Point3d& p) {
    constexpr int kSamples = 48;
    Vector3d w;
    Subtract(p, e.centre, w);
    const double x = Dot(w, e.xAxis), y = Dot(w, e.yAxis);
    const double a = e.semiMajor, b = e.semiMinor;
    const auto f = [&](double t) {
        const double u = a * std::cos(t) - x, v = b * std::sin(t) - y;
        return u * u + v * v;
    };
    const double step = kTwoPi / kSamples;
    int best = 0;
    double least = f(0.0);
    for (int k = 1; k < kSamples; ++k)
        if (const double v = f(k * step); v < least) {
            least = v;
            best = k;
        }
    const GoldenBracket g =
        GoldenSections(f, (best - 1) * step, (best + 1) * step, std::less<double>(), 80, 1e-15);
    double t = g.f1 < g.f2 ? g.x1 : g.x2;
    double ft = std::fmin(g.f1, g.f2);
    for (int k = 0; k < 4; ++k) {
        const double s = std::sin(t), c = std::cos(t);
        const double d1 = (b * b - a * a) * s * c + x * a * s - y * b * c;
        const double d2 = (b * b - a * a) * (c * c - s * s) + x * a * c + y * b * s;
        if (!(d2 > 0.0)) break;
        const double next = t - d1 / d2;
        const double fn = f(next);
        if (!(fn < ft)) break;
        t = next;
        ft = fn;
    }
    Point3d out;
    return e.Evaluate(out, t);
}

// Distance from p to the edge's circle, ellipse or line (whole: never more
// than the distance to the edge itself; far from an ellipse, a bound from
// below); negative for other kinds.
double DistanceToEdgeCurve(const Edge3d& edge, const Point3d& p) {
    const Curve3d& c = edge.GetCurve();
    if (c.GetKind() == CurveEllipse) {
        // The ellipse lies between the circles of its semi-axes: farther
        // than a thousandth of the major one from that ring, the ring's
        // distance stands for it (from below), with no search.
        const auto& e = static_cast<const Ellipse3d&>(c);
        Vector3d w;
        Subtract(p, e.centre, w);
        const double h = Dot(w, e.normal);
        const double rho = std::sqrt(std::fmax(0.0, Dot(w, w) - h * h));
        const double off = std::fmax(0.0, std::fmax(rho - e.semiMajor, e.semiMinor - rho));
        const double ring = std::sqrt(h * h + off * off);
        if (ring > 1e-3 * e.semiMajor) return ring;
        return DistanceOf(p, NearestOnEllipse(e, p));
    }
    if (c.GetKind() == CurveCircle) {
        const auto& circle = static_cast<const Circle3d&>(c);
        Vector3d w;
        Subtract(p, circle.centre, w);
        const double h = Dot(w, circle.normal);
        const double rho = std::sqrt(std::fmax(0.0, Dot(w, w) - h * h));
        const double off = rho - circle.radius;
        return std::sqrt(h * h + off * off);
    }
    if (c.GetKind() == CurveLine) {
        const auto& line = static_cast<const Line3d&>(c);
        return std::sqrt(line.DistanceSquared(p));
    }
    return -1.0;
}

// The height of p over the plane of a circle or ellipse edge (0 for a line).
double HeightOverRim(const Edge3d& edge, const Point3d& p) {
    const Curve3d& c = edge.GetCurve();
    if (c.GetKind() != CurveCircle && c.GetKind() != CurveEllipse) return 0.0;
    const auto& round = static_cast<const Round3d&>(c);
    Vector3d w;
    Subtract(p, round.centre, w);
    return Dot(w, round.normal);
}

// The nearest point of the edge's circle, ellipse or line to p.
Point3d NearestOnEdgeCurve(const Edge3d& edge, const Point3d& p) {
    const Curve3d& c = edge.GetCurve();
    if (c.GetKind() == CurveEllipse) return NearestOnEllipse(static_cast<const Ellipse3d&>(c), p);
    if (c.GetKind() == CurveCircle) {
        const auto& circle = static_cast<const Circle3d&>(c);
        Vector3d w;
        Subtract(p, circle.centre, w);
        const double h = Dot(w, circle.normal);
        Vector3d radial{w.x - h * circle.normal.x, w.y - h * circle.normal.y,
                        w.z - h * circle.normal.z};
        if (!(Normalize(radial) > 0.0)) return p;
        return Along(circle.centre, circle.radius, radial);
    }
    const auto& line = static_cast<const Line3d&>(c);
    return Along(line.origin, Dot(Minus(p, line.origin), line.direction), line.direction);
}

// The signed distance of x from the surface and the unit normal there.
bool Offset(const Surface3d& s, const Point3d& x, double& d, Vector3d& n) {
    Point3d foot;
    if (!SurfaceFoot(s, x, foot) || !s.NormalAt(foot, n)) return false;
    Vector3d w;
    Subtract(x, foot, w);
    d = Dot(w, n);
    return std::isfinite(d);
}

// The point of both surfaces in the plane through m normal to c, by Newton
// steps from m; false where they do not settle within the tolerance.
bool OnBoth(const Surface3d& a, const Surface3d& b, const Point3d& m, const Vector3d& c,
            double tolerance, double reach, Point3d& out) {
    Point3d x = m;
    for (int k = 0; k < kNewtonSteps; ++k) {
        double da, db;
        Vector3d na, nb;
        if (!Offset(a, x, da, na) || !Offset(b, x, db, nb)) return false;
        if (std::fabs(da) <= tolerance / 64 && std::fabs(db) <= tolerance / 64) {
            out = x;
            return true;
        }
        // na.D = -da, nb.D = -db, c.D = 0, by Cramer's rule.
        Vector3d nbc, cna, nanb;
        Cross(nb, c, nbc);
        Cross(c, na, cna);
        Cross(na, nb, nanb);
        const double det = Dot(na, nbc);
        if (!(std::fabs(det) > 1e-12)) return false;
        const Vector3d step{(-da * nbc.x - db * cna.x) / det, (-da * nbc.y - db * cna.y) / det,
                            (-da * nbc.z - db * cna.z) / det};
        if (!(std::sqrt(Dot(step, step)) <= reach)) return false;
        x = {x.x + step.x, x.y + step.y, x.z + step.z};
    }
    return false;
}
}  // namespace

void PolylineTurns(const Polyline3d& polyline, std::vector<double>& turn) {
    const size_t n = polyline.points.size();
    turn.assign(n, 1.0);
    for (size_t i = 0; i < n; ++i) {
        if (!polyline.closed && (i == 0 || i + 1 == n)) continue;
        const Point3d& p0 = polyline.points[(i + n - 1) % n];
        const Point3d& p2 = polyline.points[(i + 1) % n];
        Vector3d u = Minus(polyline.points[i], p0), v = Minus(p2, polyline.points[i]);
        if (!(Normalize(u) > 0.0) || !(Normalize(v) > 0.0)) continue;
        Vector3d w;
        Cross(u, v, w);
        turn[i] = std::fmin(1.0, std::sqrt(Dot(w, w)) + (Dot(u, v) < 0.0 ? 1.0 : 0.0));
    }
}

bool RefineNearEdges(const Polyline3d& polyline, const Surface3d& surface, const Surface3d* other,
                     const std::vector<std::unique_ptr<Edge3d>>& ownEdges, double tolerance,
                     Polyline3d& refined, std::vector<double>& params,
                     const std::vector<std::unique_ptr<Edge3d>>* otherEdges) {
    // Work lists of the thread's: most polylines come back unrefined.
    const Lent<std::vector<const Edge3d*>> edgeList;
    const Lent<std::vector<Point3d>> pointList;
    const Lent<std::vector<double>> paramList;
    std::vector<const Edge3d*>& edges = *edgeList;
    for (const auto* list : {&ownEdges, otherEdges})
        if (list)
            for (const auto& e : *list) edges.push_back(e.get());
    if (!other || polyline.points.size() < 2 || edges.empty()) return false;
    // Only circles, ellipses and lines bound a face whose distance is known
    // here.
    for (const Edge3d* e : edges) {
        const int kind = e ? e->GetCurve().GetKind() : CurveLine;
        if (kind != CurveCircle && kind != CurveEllipse && kind != CurveLine) return false;
    }
    const int m = polyline.SegmentCount();
    const size_t n = polyline.points.size();
    std::vector<Point3d>& points = *pointList;
    std::vector<double>& ts = *paramList;
    size_t added = 0;
    // Nearest approach of the chord ab (of length l) to any edge, from
    // below: the distance at its middle less half its length.
    auto nearEdge = [&](const Point3d& a, const Point3d& b, double margin) {
        const Point3d mid{0.5 * (a.x + b.x), 0.5 * (a.y + b.y), 0.5 * (a.z + b.z)};
        const double half = 0.5 * DistanceOf(a, b);
        for (const Edge3d* e : edges)
            if (e && DistanceToEdgeCurve(*e, mid) - half <= margin) return true;
        return false;
    };
    // Appends the points strictly between a and b (and not b).
    // bound: what the curve may stray from the chord ab, from the turns of
    // the polyline at a segment's ends, then from the parent chord's sag.
    auto split = [&](auto&& self, const Point3d& a, const Point3d& b, double ta, double tb,
                     double bound, int depth) -> void {
        const double l = DistanceOf(a, b);
        if (depth >= kRefineDepth || added >= kRefinePoints || !(l > tolerance)) return;
        if (!nearEdge(a, b, bound + tolerance)) return;
        const Point3d mid{0.5 * (a.x + b.x), 0.5 * (a.y + b.y), 0.5 * (a.z + b.z)};
        Vector3d c;
        Subtract(b, a, c);
        Normalize(c);
        Point3d on;
        if (!OnBoth(surface, *other, mid, c, tolerance, l, on)) return;
        const double sag = DistanceOf(on, mid);
        // The chord stands for the curve once its sag is below the
        // tolerance, or where it passes the edges farther than its sag.
        if (sag <= 0.25 * tolerance || !nearEdge(a, b, 2.0 * sag + tolerance)) return;
        // A clean crossing of a rim: both ends farther on either side of
        // its plane than the sag, and no other edge near.
        int nearCount = 0;
        bool clean = true;
        for (const Edge3d* e : edges) {
            if (!e || DistanceToEdgeCurve(*e, mid) - 0.5 * l > 2.0 * sag + tolerance) continue;
            ++nearCount;
            const double ha = HeightOverRim(*e, a), hb = HeightOverRim(*e, b);
            const double clear = 2.0 * sag + tolerance;
            clean = clean && ha * hb < 0.0 && Abs(ha) > clear && Abs(hb) > clear;
        }
        if (nearCount == 1 && clean) return;
        const double tm = 0.5 * (ta + tb);
        self(self, a, on, ta, tm, 2.0 * sag, depth + 1);
        points.push_back(on);
        ts.push_back(tm);
        ++added;
        self(self, on, b, tm, tb, 2.0 * sag, depth + 1);
    };
    const Lent<std::vector<double>> turnList;
    const std::vector<double>& turn = *turnList;
    PolylineTurns(polyline, *turnList);
    for (size_t i = 0; i < n; ++i) {
        points.push_back(polyline.points[i]);
        ts.push_back(m > 0 ? double(i) / m : 0.0);
        if (int(i) < m) {
            const size_t j = (i + 1) % n;
            // A smooth curve strays from its chord by about a quarter of
            // the chord times the turn at its ends: four times that.
            const double l = DistanceOf(polyline.points[i], polyline.points[j]);
            const double bound = l * std::fmax(turn[i], turn[j]);
            split(split, polyline.points[i], polyline.points[j], double(i) / m, double(i + 1) / m,
                  bound, 0);
        }
    }
    // A side is decided at the tolerance: a point of the curve that close
    // to an edge lies on it. Only the face's own edges: the other face
    // decides its sides itself.
    size_t snapped = 0;
    for (Point3d& p : points)
        for (const auto& e : ownEdges) {
            if (!e) continue;
            const double d = DistanceToEdgeCurve(*e, p);
            if (d > 0.0 && d <= tolerance) {
                p = NearestOnEdgeCurve(*e, p);
                ++snapped;
                break;
            }
        }
    if (added == 0 && snapped == 0) return false;
    if (polyline.closed) ts.push_back(1.0);
    refined = Polyline3d(points, polyline.closed);
    params.assign(ts.begin(), ts.end());
    return true;
}

void IntervalsOnOriginal(const Polyline3d& refined, const std::vector<double>& params,
                         std::vector<ParamInterval>& intervals) {
    const int m = refined.SegmentCount();
    if (m <= 0 || params.size() < size_t(m) + 1) return;
    auto back = [&](double s) {
        const double x = std::fmin(std::fmax(s, 0.0), 1.0) * m;
        const int j = std::min(int(x), m - 1);
        return params[size_t(j)] + (x - j) * (params[size_t(j) + 1] - params[size_t(j)]);
    };
    for (ParamInterval& i : intervals) {
        i.lo = back(i.lo);
        i.hi = back(i.hi);
    }
}
}  // namespace vexil::detail
