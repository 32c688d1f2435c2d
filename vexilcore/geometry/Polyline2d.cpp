#include "geometry/Polyline2d.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "geometry/Angles.h"
#include "geometry/BSplineCurve2d.h"
#include "geometry/Circle2d.h"
#include "geometry/Ellipse2d.h"
#include "geometry/Globals.h"
#include "geometry/ThreadMemory.h"
#include "intersect/IntsLine2d.h"

using vexil::detail::BoxesApart;
using vexil::detail::SamePoint2d;
using vexil::detail::Dot2;
using vexil::detail::Cross2;
using vexil::detail::Minus;

namespace {
using vexil::detail::kTwoPi;
// Parameters this close to 0 or 1 give the end points.
constexpr double kParamEnd = 1e-9;
// Points this close in x and y are the same vertex.
constexpr double kSamePoint = 1e-9;
// Growth of the box when locating points.
constexpr double kLocateBoxGrowth = 1e-6;
// Pieces and segments shorter than this (half length, or length for the
// parameter fraction) are degenerate.
constexpr double kDegenerate = 1e-9;
// Signed distances within this band count as on a line.
constexpr double kSideBand = 1e-9;
// Cross products of unit vectors below this: tangent.
constexpr double kTangentCross = 1e-9;
// Angle bands of the vertex-on-arc-end rule.
constexpr double kAngleBand = 1e-8;
constexpr double kFullTurnBand = 6.283185297179586;
// Simplify leaves polylines of this many points or fewer alone.
constexpr size_t kSimplifyMinPoints = 10;
// Overlaps along a segment must be longer than this.
constexpr double kMinOverlap = 1e-9;

Point2d Negated(const Point2d& v) { return Point2d{-v.x, -v.y}; }

// Angle from a to b in [0, 2 pi).
double AngleFromTo(const Point2d& a, const Point2d& b) {
    double angle = std::atan2(Cross2(a, b), Dot2(a, b));
    if (angle < 0.0) angle += kTwoPi;
    return angle;
}

// 17 when q lies left of the line (o, d) beyond the band, else 18.
int32_t SideOfPoint(const Point2d& o, const Point2d& d, const Point2d& q) {
    return Cross2(d, Minus(q, o)) > kSideBand ? SideTouchPositive : SideTouchNegative;
}

// A piece's ends against a line: their signed distances, and which lie on
// it, within the side band (no wider than the tolerance). A vertex on the
// line is told by the distances, not by the hit of the piece's line: for a
// piece nearly along the line that hit lands off the vertex by rounding, a
// hair inside the piece (a crossing) or past its end (none). The stored
// vertices are used, so that both pieces meeting at one judge it alike; an
// end off the line is on the side of its distance's sign, where the wider
// side band would put an end just beyond this one on the wrong side.
struct PieceEnds {
    double start = 0.0, end = 0.0;
    bool startOn = false, endOn = false;
};
PieceEnds EndsAgainstLine(const Line2d& line, const Point2d& a, const Point2d& b) {
    const double band = std::min(kSideBand, ActiveLinearTolerance());
    PieceEnds ends;
    ends.start = Cross2(line.direction, Minus(a, line.origin));
    ends.end = Cross2(line.direction, Minus(b, line.origin));
    ends.startOn = std::fabs(ends.start) <= band;
    ends.endOn = std::fabs(ends.end) <= band;
    return ends;
}

// A piece's ends against a circle, as against a line: their signed
// distances (outside positive), and which lie on it within the band.
PieceEnds EndsAgainstCircle(const Circle2d& circle, const Point2d& a, const Point2d& b) {
    const double band = std::min(kSideBand, ActiveLinearTolerance());
    const auto distance = [&circle](const Point2d& p) {
        const Point2d w = Minus(p, circle.centre);
        return std::sqrt(Dot2(w, w)) - circle.radius;
    };
    PieceEnds ends;
    ends.start = distance(a);
    ends.end = distance(b);
    ends.startOn = std::fabs(ends.start) <= band;
    ends.endOn = std::fabs(ends.end) <= band;
    return ends;
}

void MoveBox(Box2d& b, const Point2d& v) {
    b.xmin += v.x;
    b.xmax += v.x;
    b.ymin += v.y;
    b.ymax += v.y;
}

// Whether x is nearer the edge's end point than its start point.
bool NearerEnd(const Edge2d& s, const Point2d& x) {
    Point2d a, b;
    s.StartPoint(a);
    s.EndPoint(b);
    const Point2d wa = Minus(x, a), wb = Minus(x, b);
    return Dot2(wb, wb) < Dot2(wa, wa);
}
}  // namespace

// Polylines are made and dropped many times per face pair (chart and
// square pieces): their points take the room a dropped one left.
using PointRoom = vexil::detail::KeptRoom<std::vector<Point2d>>;

Polyline2d::Polyline2d(const Point2d* vertices, int count, bool isClosed) : closed(isClosed) {
    PointRoom::Lend(points);
    if (vertices && count > 0) points.assign(vertices, vertices + count);
}

Polyline2d::Polyline2d(const std::vector<Point2d>& vertices, bool isClosed) : closed(isClosed) {
    PointRoom::Lend(points);
    points.assign(vertices.begin(), vertices.end());
}

Polyline2d::Polyline2d(const Polyline2d& other)
    : Edge2d(other), Curve2d(other), closed(other.closed) {
    PointRoom::Lend(points);
    points.assign(other.points.begin(), other.points.end());
}

Polyline2d::~Polyline2d() { PointRoom::Keep(points); }

int Polyline2d::GetKind() const { return CurvePolyline; }

int Polyline2d::SegmentCount() const {
    const int n = static_cast<int>(points.size());
    if (n == 0) return 0;
    return closed ? n : n - 1;
}

void Polyline2d::Translate(const Point2d& v) {
    for (Point2d& p : points) {
        p.x += v.x;
        p.y += v.y;
    }
    if (box && !box->IsEmpty()) MoveBox(*box, v);
    if (pieces) {
        for (Segment2d& piece : *pieces) piece.Translate(v);
    }
}

Point2d& Polyline2d::Evaluate(Point2d& out, double t) const {
    const size_t n = points.size();
    if (t < kParamEnd) {
        out = points[0];
        return out;
    }
    if (t > 1.0 - kParamEnd) {
        out = closed ? points[0] : points[n - 1];
        return out;
    }
    const int J = SegmentCount();
    const double share = J > 0 ? 1.0 / J : 1.0;
    const int i = std::min(static_cast<int>(t / share), std::max(J - 1, 0));
    const Point2d& a = points[static_cast<size_t>(i)];
    const Point2d& b = points[(static_cast<size_t>(i) + 1) % n];
    const double f = (t - i * share) * J;
    out = Point2d{a.x + f * (b.x - a.x), a.y + f * (b.y - a.y)};
    return out;
}

double Polyline2d::ParamOnPiece(int i, double s) const {
    const int J = SegmentCount();
    const double h = (*pieces)[static_cast<size_t>(i)].halfLength;
    const double fraction = 2.0 * h <= kDegenerate ? 0.0 : (h + s) / (2.0 * h);
    return (i + fraction) / (J > 0 ? J : 1);
}

void Polyline2d::BuildSegments() {
    if (pieces || points.size() < 2) return;
    const size_t n = points.size();
    const size_t J = static_cast<size_t>(SegmentCount());
    pieces.reset(vexil::detail::Shelved<PieceList>::Take());
    pieces->resize(J);
    for (size_t i = 0; i < J; ++i) {
        Segment2d& piece = (*pieces)[i];
        piece.Set(points[i], points[(i + 1) % n]);
        piece.id = id;
    }
}

Point2d& Polyline2d::TangentAt(const Point2d& p, Point2d& out) {
    BuildSegments();
    if (!pieces || pieces->empty()) {
        out = Point2d{};
        return out;
    }
    const std::vector<Segment2d>& list = *pieces;
    size_t best = 0;
    double bestDistance = 0.0;
    for (size_t i = 0; i < list.size(); ++i) {
        Point2d start;
        if (SamePoint2d(list[i].StartPoint(start), p, kSamePoint)) {
            out = list[i].line.direction;
            return out;
        }
        const double d = list[i].SquaredDistance(p);
        if (i == 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    out = list[best].line.direction;
    return out;
}

int Polyline2d::Locate(const Point2d& p) {
    const Box2d& b = *GetBox();
    if (b.xmin > p.x + kLocateBoxGrowth || b.ymin > p.y + kLocateBoxGrowth ||
        p.x - kLocateBoxGrowth > b.xmax || p.y - kLocateBoxGrowth > b.ymax)
        return -1;
    if (points.empty()) return -1;
    if (SamePoint2d(p, points.front(), kSamePoint) || SamePoint2d(p, points.back(), kSamePoint))
        return 0;
    BuildSegments();
    if (!pieces) return -1;
    for (Segment2d& piece : *pieces) {
        if (piece.Locate(p) != -1) return 1;
    }
    return -1;
}

Point2d& Polyline2d::StartPoint(Point2d& out) const {
    out = points.front();
    return out;
}

Point2d& Polyline2d::EndPoint(Point2d& out) const {
    out = points.back();
    return out;
}

void Polyline2d::Reverse() {
    std::reverse(points.begin(), points.end());
    pieces.reset();
}

std::unique_ptr<Edge2d> Polyline2d::Clone() const { return std::make_unique<Polyline2d>(*this); }

Box2d* Polyline2d::ComputeBox() {
    Box2d b;
    bool first = true;
    for (const Point2d& p : points) {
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

void Polyline2d::Simplify(double tol) {
    if (closed) return;
    if (points.size() > kSimplifyMinPoints &&
        !SamePoint2d(points.front(), points.back(), kSamePoint)) {
        // Each point is kept once at most: room for all of them is enough.
        // The lent list and the points trade their room.
        const vexil::detail::Lent<std::vector<Point2d>> kept;
        kept->reserve(points.size());
        ReduceRange(0, points.size() - 1, tol * tol, *kept);
        points.swap(*kept);
    }
    pieces.reset();
}

// A range whose end points coincide has no chord: its points are kept.
void Polyline2d::ReduceRange(size_t i, size_t j, double tolSquared,
                             std::vector<Point2d>& out) const {
    if (j <= i + 1 || SamePoint2d(points[i], points[j], kSamePoint)) {
        out.insert(out.end(), points.begin() + static_cast<std::ptrdiff_t>(i),
                   points.begin() + static_cast<std::ptrdiff_t>(j) + 1);
        return;
    }
    Point2d c = Minus(points[j], points[i]);
    Normalize2d(c);
    double h = -1.0;
    size_t g = i;
    for (size_t k = i + 1; k < j; ++k) {
        const Point2d w = Minus(points[k], points[i]);
        const double along = Dot2(w, c);
        const double d2 = Dot2(w, w) - along * along;
        if (d2 > h) {
            h = d2;
            g = k;
        }
    }
    if (h < tolSquared) {
        out.push_back(points[i]);
        out.push_back(points[j]);
        return;
    }
    ReduceRange(i, g, tolSquared, out);
    ReduceRange(g + 1, j, tolSquared, out);
}

void Polyline2d::IntersectEdge(Edge2d& edge, std::vector<EdgeHit2d>& hits,
                               std::vector<ParamInterval>* overlaps) {
    if (box && edge.box && BoxesApart(*box, *edge.box)) return;
    BuildSegments();
    if (!pieces) return;
    switch (edge.GetKind()) {
        case CurveLine:
            IntersectPieceSegment(static_cast<Segment2d&>(edge), hits, overlaps);
            break;
        case CurveCircle:
            IntersectPieceArc(static_cast<CircularArc2d&>(edge), hits);
            break;
        case CurveEllipse:
            IntersectPieceEllipticArc(static_cast<EllipticArc2d&>(edge), hits);
            break;
        case CurveBSpline: {
            Polyline2d& approximation = static_cast<BSplineCurve2d&>(edge).GetPolyline();
            approximation.BuildSegments();
            if (!approximation.pieces) break;
            for (Segment2d& piece : *approximation.pieces) IntersectEdge(piece, hits, overlaps);
            break;
        }
        case CurvePolyline:
            IntersectPolyline(static_cast<Polyline2d&>(edge), hits, overlaps);
            break;
        default:
            break;
    }
}

void Polyline2d::IntersectPieceSegment(Segment2d& S, std::vector<EdgeHit2d>& hits,
                                       std::vector<ParamInterval>* overlaps) {
    if (S.halfLength < kDegenerate) return;
    std::vector<Segment2d>& list = *pieces;
    const int count = static_cast<int>(list.size());
    for (int i = 0; i < count; ++i) {
        Segment2d& piece = list[static_cast<size_t>(i)];
        if (piece.halfLength < kDegenerate) continue;
        if (BoxesApart(*piece.GetBox(), *S.GetBox())) continue;
        IntsLine2d ints(piece.line);
        ints.IntersectSegment2d(S);
        if (ints.status == IntsOverlap && overlaps) {
            // The common piece, as an interval of this polyline's parameter.
            Point2d a, b;
            const Point2d& o = piece.line.origin;
            const Point2d& d = piece.line.direction;
            const double sa = Dot2(Minus(S.StartPoint(a), o), d);
            const double sb = Dot2(Minus(S.EndPoint(b), o), d);
            const double lo = std::max(-piece.halfLength, std::min(sa, sb));
            const double hi = std::min(piece.halfLength, std::max(sa, sb));
            if (hi - lo > kMinOverlap) overlaps->push_back({ParamOnPiece(i, lo), ParamOnPiece(i, hi)});
        }
        const Point2d& va = points[static_cast<size_t>(i)];
        const Point2d& vb = points[(static_cast<size_t>(i) + 1) % points.size()];
        const PieceEnds ends = EndsAgainstLine(S.line, va, vb);
        if (ends.startOn && ends.endOn) continue;
        const bool atVertexOn = ends.startOn || ends.endOn;
        if (!atVertexOn && ints.status != IntsOne) continue;
        const double s = ends.startOn ? -piece.halfLength
                         : ends.endOn ? piece.halfLength
                                      : ints.parameters[0];
        Point2d X;
        if (atVertexOn)
            X = ends.startOn ? va : vb;
        else
            piece.line.Evaluate(X, s);
        const int a = atVertexOn ? 0 : piece.Locate(X);
        if (a == -1) continue;
        const int b = S.Locate(X);
        const Point2d& o = piece.line.origin;
        const Point2d& d = piece.line.direction;
        const double t = ParamOnPiece(i, s);
        if (a == 1) {
            int32_t side = SideBoth;
            if (b != 1) {
                Point2d q;
                if (NearerEnd(S, X)) {
                    S.StartPoint(q);
                } else {
                    S.EndPoint(q);
                }
                side = SideOfPoint(o, d, q);
            }
            hits.push_back({t, side});
            continue;
        }
        const bool atPieceEnd = NearerEnd(piece, X);
        if (b == 1 && atVertexOn) {
            const double far = ends.startOn ? ends.end : ends.start;
            hits.push_back({t, far > 0.0 ? SideTouchPositive : SideTouchNegative});
            continue;
        }
        if (b == 1) {
            Point2d q;
            if (atPieceEnd) {
                piece.StartPoint(q);
            } else {
                piece.EndPoint(q);
            }
            hits.push_back({t, SideOfPoint(S.line.origin, S.line.direction, q)});
            continue;
        }
        // A vertex at an end of S: the sector between the two pieces meeting
        // there decides the side of S. X at a piece's start that the piece
        // before did not report takes that piece as the incoming one.
        if (atPieceEnd ? i == count - 1 : i == 0) continue;
        const Point2d r = Negated(atPieceEnd ? d : list[static_cast<size_t>(i - 1)].line.direction);
        const Point2d n = atPieceEnd ? list[static_cast<size_t>(i + 1)].line.direction : d;
        const Point2d e = NearerEnd(S, X) ? Negated(S.line.direction) : S.line.direction;
        const double alpha1 = AngleFromTo(r, n), alpha2 = AngleFromTo(r, e);
        hits.push_back({t, alpha1 > alpha2 ? SideTouchNegative : SideTouchPositive});
        if (atPieceEnd) ++i;  // the next piece shares the vertex
    }
}

void Polyline2d::IntersectPieceArc(CircularArc2d& A, std::vector<EdgeHit2d>& hits) {
    std::vector<Segment2d>& list = *pieces;
    const int count = static_cast<int>(list.size());
    const Circle2d& circle = A.circle;
    const Point2d& C = circle.centre;
    std::vector<Point2d> reported;
    // Roots this near a vertex on the circle are the vertex's: the chord
    // between them lies inside by less than the tolerance.
    const double nearVertex = std::sqrt(8.0 * circle.radius * ActiveLinearTolerance());
    for (int i = 0; i < count; ++i) {
        Segment2d& piece = list[static_cast<size_t>(i)];
        if (BoxesApart(*piece.GetBox(), *A.GetBox())) continue;
        const double h = piece.halfLength;
        const Point2d& va = points[static_cast<size_t>(i)];
        const Point2d& vb = points[(static_cast<size_t>(i) + 1) % points.size()];
        PieceEnds ends = EndsAgainstCircle(circle, va, vb);
        // A vertex at an end of the arc keeps the sector rule of the roots,
        // for both pieces meeting there.
        if (ends.startOn && A.Locate(va) == 0) ends.startOn = false;
        if (ends.endOn && A.Locate(vb) == 0) ends.endOn = false;
        if (ends.startOn && ends.endOn && h * h <= 2.0 * circle.radius * ActiveLinearTolerance())
            continue;
        IntsLine2d ints(piece.line);
        ints.IntersectCircle2d(circle);
        // The line meets the circle twice at most.
        double roots[2];
        size_t rootCount = 0;
        for (const double s : ints.parameters) {
            const bool vertexRoot =
                (ends.startOn && s + h < nearVertex) || (ends.endOn && h - s < nearVertex);
            if (ints.status == IntsMany && !vertexRoot && rootCount < 2) roots[rootCount++] = s;
        }
        const std::span<const double> kept(roots, rootCount);
        // A vertex on the circle: the side its piece goes, told by the sign
        // of a point of it beyond the vertex (halfway to the next root, or
        // its other end, or its middle), not by nearly tangent roots.
        const auto atVertexOn = [&](const Point2d& V, double sV, double far, bool farOn) {
            if (A.Locate(V) != 1) return;
            bool inside = far < 0.0;
            const double* next = nullptr;
            for (const double& s : kept) {
                if (!next || std::fabs(s - sV) < std::fabs(*next - sV)) next = &s;
            }
            if (next || farOn) {
                Point2d M;
                piece.line.Evaluate(M, next ? 0.5 * (sV + *next) : 0.0);
                const Point2d w = Minus(M, C);
                inside = Dot2(w, w) < circle.radius * circle.radius;
            }
            Point2d T;
            A.TangentAt(V, T);
            const bool centreLeft = Cross2(T, Minus(C, V)) > 0.0;
            hits.push_back({ParamOnPiece(i, sV),
                            inside == centreLeft ? SideTouchPositive : SideTouchNegative});
        };
        if (ends.startOn) atVertexOn(va, -h, ends.end, ends.endOn);
        const Point2d& d = piece.line.direction;
        for (const double s : kept) {
            Point2d X;
            piece.line.Evaluate(X, s);
            const int a = piece.Locate(X);
            const int b = A.Locate(X);
            if (a == -1 || b == -1) continue;
            const double t = ParamOnPiece(i, s);
            if (a == 1 && b == 1) {
                hits.push_back({t, SideBoth});
                continue;
            }
            // The arc's tangent pointing into the arc.
            Point2d T;
            A.TangentAt(X, T);
            if (b == 0 && NearerEnd(A, X)) T = Negated(T);
            const Point2d toCentre = Minus(C, X);
            if (a == 1) {
                double w = Cross2(d, T);
                if (std::fabs(w) < kTangentCross) w = Cross2(d, toCentre);
                hits.push_back({t, w > 0.0 ? SideTouchPositive : SideTouchNegative});
                continue;
            }
            const bool atPieceEnd = NearerEnd(piece, X);
            const Point2d s0 = atPieceEnd ? Negated(d) : d;
            if (b == 1) {
                const double F = Cross2(T, s0);
                bool positive;
                if (std::fabs(F) >= kTangentCross) {
                    positive = F > 0.0;
                } else {
                    const double o = Cross2(toCentre, s0);
                    positive = Dot2(s0, T) > 0.0 ? o > 0.0 : o < 0.0;
                }
                hits.push_back({t, positive ? SideTouchPositive : SideTouchNegative});
                continue;
            }
            if (i == count - 1 || (i == 0 && !atPieceEnd)) continue;
            auto seen = std::find_if(reported.begin(), reported.end(), [&](const Point2d& p) {
                return SamePoint2d(p, X, kSamePoint);
            });
            if (seen != reported.end()) {
                reported.erase(seen);
                continue;
            }
            const Point2d& n = list[static_cast<size_t>(i + 1)].line.direction;
            const double alpha = AngleFromTo(s0, T), beta = AngleFromTo(s0, n);
            bool flag;
            if (alpha < kAngleBand || alpha > kFullTurnBand) {
                flag = Cross2(s0, toCentre) > 0.0;
            } else if (std::fabs(alpha - beta) < kAngleBand) {
                flag = !(Cross2(n, toCentre) > 0.0);
            } else {
                flag = alpha < beta;
            }
            hits.push_back({t, flag ? SideTouchNegative : SideTouchPositive});
            reported.push_back(X);
        }
        if (ends.endOn) atVertexOn(vb, h, ends.start, ends.startOn);
    }
}

namespace {
// Whether both ends of the piece lie on one side of the ellipse, an end
// within the tolerance of it taken as outside: a vertex of a sampled curve
// put on the rim where the curve touches it would else fall inside or
// outside by rounding, and one of the two tangent pieces meeting there read
// as a crossing.
bool SameSideOfEllipse(const Ellipse2d& e, const Segment2d& piece) {
    // x^2 + y^2 - 1 in the ellipse's own units changes by at least 2 /
    // semiMajor per unit of distance near the ellipse.
    const double on = 2.0 * ActiveLinearTolerance() / e.semiMajor;
    const auto inside = [&e, on](const Point2d& p) {
        const Point2d w{p.x - e.centre.x, p.y - e.centre.y};
        const double x = Dot2(w, e.xAxis) / e.semiMajor, y = Dot2(w, e.yAxis) / e.semiMinor;
        return x * x + y * y - 1.0 < -on;
    };
    Point2d a, b;
    piece.StartPoint(a);
    piece.EndPoint(b);
    return inside(a) == inside(b);
}
}  // namespace

void Polyline2d::IntersectPieceEllipticArc(EllipticArc2d& E, std::vector<EdgeHit2d>& hits) {
    std::vector<Segment2d>& list = *pieces;
    Point2d eStart, eEnd;
    E.StartPoint(eStart);
    E.EndPoint(eEnd);
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        Segment2d& piece = list[static_cast<size_t>(i)];
        IntsSegment2d ints(piece);
        ints.IntersectEdge2d(E);
        size_t found = 0;
        if (ints.status == IntsOne) found = 1;
        if (ints.status == IntsMany) found = ints.points.size();
        // One hit of a piece whose line passes within the tolerance of the
        // whole ellipse, a tangent, with both ends on one side of it, changes
        // no side, as a circle's tangent does not (one hit of a line through
        // the ellipse, its other hit off the arc, stands).
        if (found == 1 && SameSideOfEllipse(E.ellipse, piece)) {
            IntsLine2d whole(piece.line);
            whole.IntersectEllipse2d(E.ellipse);
            if (whole.status == IntsOne) continue;
        }
        const Point2d& o = piece.line.origin;
        const Point2d& d = piece.line.direction;
        for (size_t k = 0; k < found; ++k) {
            const Point2d X = ints.points[k];
            const double t = ParamOnPiece(i, Dot2(Minus(X, o), d));
            const int where = E.Locate(X);
            if (where == 1) {
                hits.push_back({t, SideBoth});
            } else if (where == 0) {
                const Point2d wa = Minus(X, eStart), wb = Minus(X, eEnd);
                const Point2d& q = Dot2(wa, wa) <= Dot2(wb, wb) ? eEnd : eStart;
                hits.push_back({t, SideOfPoint(o, d, q)});
            }
        }
    }
}

// Each of the other's pieces in turn; then, for a closed polyline, the hits
// at its closing vertex that follow a wrap back to the start read 1.
void Polyline2d::IntersectPolyline(Polyline2d& other, std::vector<EdgeHit2d>& hits,
                                   std::vector<ParamInterval>* overlaps) {
    other.BuildSegments();
    if (!other.pieces) return;
    const size_t first = hits.size();
    for (Segment2d& piece : *other.pieces) IntersectEdge(piece, hits, overlaps);
    if (!closed) return;
    bool rewriting = false;
    for (size_t k = first; k < hits.size(); ++k) {
        const bool atZero = std::fabs(hits[k].param) < kParamEnd;
        if (!rewriting && k > first && atZero && hits[k].param < hits[k - 1].param) rewriting = true;
        if (rewriting && atZero) hits[k].param = 1.0;
    }
}
