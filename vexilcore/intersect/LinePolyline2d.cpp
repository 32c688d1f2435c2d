/*
 * Breaks each polyline into segments and hands their carrier lines to the unbounded line and
 * circle intersectors, then keeps the hits that fall on the segments. A segment's line parameter
 * runs from -h to h about its midpoint, and PolylineParam maps it to the whole polyline. Boxes or
 * a distance bound discard hopeless pairs before any solving, and segments shorter than the
 * tolerance are skipped.
 */
#include "intersect/LinePolyline2d.h"

#include <algorithm>
#include <cmath>

#include "geometry/Tolerance.h"
#include "intersect/LineLine2d.h"

using vexil::detail::BoxesApart;

namespace {
// A piece's direction must be unit within this on its squared length.
constexpr double kUnitLow = 0.999999998;
constexpr double kUnitHigh = 1.000000002;
// Margin of a piece's reach about the circle.
constexpr double kReachMargin = 1e-9;

// The polyline parameter of line parameter t on segment i of half length h.
double PolylineParam(int i, double t, double h, int segments) {
    // On segment 1 of 4 with h = 2, t = 0 gives (1 + 0.5) / 4 = 0.375. The clamp brings a hit
    // accepted slightly beyond an end back to that vertex, so it can't spill into the neighbour's
    // share.
    return (i + std::clamp((t + h) / (2.0 * h), 0.0, 1.0)) / segments;
}

// t lies on [-h, h] or within tol of either end.
bool OnPiece(double t, double h, double tol) {
    return (-h <= t && t <= h) || std::fabs(t + h) < tol || std::fabs(t - h) < tol;
}

double VertexDistance(const Polyline2d& p, int i) {
    const Point2d& a = p.points[static_cast<size_t>(i)];
    // The modulo joins the last point to the first when i is the last index, as a closing segment
    // needs.
    const Point2d& b = p.points[(static_cast<size_t>(i) + 1) % p.points.size()];
    return std::hypot(b.x - a.x, b.y - a.y);
}

Segment2d SegmentOf(const Polyline2d& p, int i) {
    return Segment2d(p.points[static_cast<size_t>(i)],
                     p.points[(static_cast<size_t>(i) + 1) % p.points.size()]);
}
}  // namespace

LinePolyline2d::LinePolyline2d(const Line2d& l, Polyline2d& p, const Tolerance* tol)
    : line(&l), polyline(&p) {
    if (!l.CrossesBox(p.GetBox())) return;
    const int segments = p.SegmentCount();
    p.BuildSegments();
    if (!p.pieces) return;
    for (int i = 0; i < segments; ++i) {
        Segment2d& piece = (*p.pieces)[static_cast<size_t>(i)];
        const double h = piece.halfLength;
        const Point2d& d = piece.line.direction;
        const double unit = d.x * d.x + d.y * d.y;
        // Parameters are compared with h as lengths, which holds only for a unit direction; a zero
        // half length would also divide by zero in PolylineParam.
        if (!(h > 0.0 && kUnitLow < unit && unit < kUnitHigh)) continue;
        if (!l.CrossesBox(piece.GetBox()) || VertexDistance(p, i) < tol->linear) continue;
        LineLine2d crossing(l, piece.line, tol);
        if (crossing.coincident && segments == 1) return;
        // Parallel and coincident lines both end here, because LineLine2d adds no hit for them and
        // paramsB[0] would have no value to read.
        if (crossing.count == 0) continue;
        const double tB = crossing.paramsB[0];
        // The tolerance at the ends means a crossing at a shared vertex can be accepted by both
        // neighbouring segments, with the same polyline parameter.
        if (OnPiece(tB, h, tol->linear)) {
            AddHit(crossing.paramsA[0], PolylineParam(i, tB, h, segments), CurveHitCrossing);
        }
    }
}

CirclePolyline2d::CirclePolyline2d(const Circle2d& c, Polyline2d& p, const Tolerance* tol)
    : circle(&c), polyline(&p) {
    const int segments = p.SegmentCount();
    p.BuildSegments();
    if (!p.pieces) return;
    for (int i = 0; i < segments; ++i) {
        Segment2d& piece = (*p.pieces)[static_cast<size_t>(i)];
        const double h = piece.halfLength;
        const Point2d& a = p.points[static_cast<size_t>(i)];
        const Point2d& b = p.points[(static_cast<size_t>(i) + 1) % p.points.size()];
        const double reach = std::hypot((a.x + b.x) / 2.0 - c.centre.x, (a.y + b.y) / 2.0 - c.centre.y);
        // No point of the segment is farther than h from its midpoint, so a midpoint beyond radius
        // + h can't reach the circle: radius 5 and h = 2 rule out a midpoint 8 away.
        if (reach > c.radius + h + kReachMargin || 2.0 * h < tol->linear || !(h > 0.0)) continue;
        LineCircle2d crossing(piece.line, c, tol);
        for (int k = 0; k < crossing.count; ++k) {
            const double t = crossing.paramsA[static_cast<size_t>(k)];
            if (!OnPiece(t, h, tol->linear)) continue;
            AddHit(crossing.paramsB[static_cast<size_t>(k)], PolylineParam(i, t, h, segments),
                   CurveHitCrossing);
        }
    }
}

PolylinePolyline2d::PolylinePolyline2d(Polyline2d& a, Polyline2d& b, const Tolerance* tol)
    : polylineA(&a), polylineB(&b) {
    const Box2d boxB = *b.GetBox();
    if (BoxesApart(*a.GetBox(), boxB)) return;
    const int nA = a.SegmentCount(), nB = b.SegmentCount();
    for (int i = 0; i < nA; ++i) {
        Segment2d segA = SegmentOf(a, i);
        const double hA = segA.halfLength;
        // Testing A's segment against B's whole box first saves the entire inner loop when they
        // are apart.
        if (BoxesApart(*segA.GetBox(), boxB) || VertexDistance(a, i) < tol->linear || !(hA > 0.0))
            continue;
        for (int j = 0; j < nB; ++j) {
            Segment2d segB = SegmentOf(b, j);
            const double hB = segB.halfLength;
            if (BoxesApart(*segA.GetBox(), *segB.GetBox()) || VertexDistance(b, j) < tol->linear ||
                !(hB > 0.0))
                continue;
            LineLine2d crossing(segA.line, segB.line, tol);
            if (crossing.count == 0) continue;
            const double tA = crossing.paramsA[0], tB = crossing.paramsB[0];
            // The carrier lines may cross far outside either segment, so both parameters must
            // pass.
            if (!OnPiece(tA, hA, tol->linear) || !OnPiece(tB, hB, tol->linear)) continue;
            AddHit(PolylineParam(i, tA, hA, nA), PolylineParam(j, tB, hB, nB), CurveHitCrossing);
        }
    }
}
