// Where edges cross a plane: the plane's crossing routines, built on the
// plane intersector.
#include <cmath>
#include <memory>
#include <vector>

#include "geometry/Angles.h"
#include "geometry/BSplineCurve3d.h"
#include "geometry/Circle3d.h"
#include "geometry/CurveKind.h"
#include "geometry/Ellipse3d.h"
#include "geometry/Globals.h"
#include "geometry/Line3d.h"
#include "geometry/Plane3d.h"
#include "geometry/Polyline3d.h"
#include "geometry/ThreadMemory.h"
#include "intersect/IntsPlane3d.h"
#include "intersect/QuadricVec.h"

using namespace vexil::detail;

namespace {
// An end of the edge above the plane by more than this makes a touch 17.
constexpr double kAboveBand = 1e-6;
// Products of end heights up to this count as a sign change.
constexpr double kEndProduct = 1e-9;
// Angle band of an arc's ends and of a full turn.
constexpr double kAngleBand = 1e-9;
// Height tolerance of the B-spline's zero search.
constexpr double kSplineZeroTol = 1e-6;

bool SamePoint(const Point3d& a, const Point3d& b) {
    const double t = ActiveLinearTolerance();
    return Abs(a.x - b.x) <= t && Abs(a.y - b.y) <= t && Abs(a.z - b.z) <= t;
}

// A rest of the edge that stays within the band, at height 5e-7 say, is coded SideTouchNegative.
int TouchCode(double heightOfRest) { return heightOfRest > kAboveBand ? SideTouchPositive : SideTouchNegative; }
}  // namespace

bool Plane3d::IntersectEdges(const std::vector<Edge3d*>& edges, std::vector<PlaneEdgeHit>& hits) const {
    hits.clear();
    const vexil::detail::Lent<std::vector<PlaneEdgeHit>> freshList;
    // The routines called below empty the list they are given, so each edge fills a separate
    // borrowed list that is then appended. Passing hits itself would lose the hits of earlier
    // edges.
    std::vector<PlaneEdgeHit>& fresh = *freshList;
    for (Edge3d* edge : edges) {
        // IntersectSegment and IntersectArc can return before clearing their list; without this
        // the previous edge's hits would be appended again.
        fresh.clear();
        switch (edge->GetKind()) {
            case CurveLine: IntersectSegment(static_cast<const Segment3d&>(*edge), fresh); break;
            case CurveCircle: IntersectArc(static_cast<CircularArc3d&>(*edge), fresh); break;
            case CurveEllipse: IntersectEllipticArc(static_cast<EllipticArc3d&>(*edge), fresh); break;
            case CurveBSpline: IntersectBSplineEdge(static_cast<const BSplineEdge3d&>(*edge), fresh); break;
            case CurvePolyline: IntersectPolyline(static_cast<const Polyline3d&>(*edge), fresh); break;
            default: break;
        }
        hits.insert(hits.end(), fresh.begin(), fresh.end());
    }
    return !hits.empty();
}

bool Plane3d::IntersectSegment(const Segment3d& segment, std::vector<PlaneEdgeHit>& hits) const {
    const Line3d& line = segment.line;
    const double h = segment.halfLength;
    const Point3d p0 = Along(line.origin, -h, line.direction);
    const Point3d p1 = Along(line.origin, h, line.direction);
    const double s0 = SignedDistance(p0), s1 = SignedDistance(p1);
    // End heights 0.1 and 0.2 multiply to 0.02, so the segment is dropped with hits left
    // untouched. Two ends at 1e-5 give 1e-10 and still go on to the intersector.
    if (s0 * s1 > kEndProduct) return false;
    hits.clear();
    IntsPlane3d ints(*this);
    if (!ints.IntersectSegment3d(segment) || ints.status != IntsOne) return false;
    const Point3d& x = ints.points.front();
    // A hit at one end is a touch, coded by the height of the other end: heights 0 and 2 give
    // SideTouchPositive.
    int code = SideBoth;
    if (SamePoint(x, p0))
        code = TouchCode(s1);
    else if (SamePoint(x, p1))
        code = TouchCode(s0);
    hits.push_back({x, code});
    return true;
}

bool Plane3d::IntersectArc(CircularArc3d& arc, std::vector<PlaneEdgeHit>& hits) const {
    const int side = ClassifyArc(arc);
    if (side == SidePositive || side == SideNegative) return false;
    hits.clear();
    IntsPlane3d ints(*this);
    ints.IntersectCircle3d(arc.circle);
    const double start = arc.startAngle, end = arc.endAngle;
    const bool full = Abs(end - start - kTwoPi) < kAngleBand;
    if (ints.status == IntsMany && full) {
        for (const Point3d& p : ints.points) hits.push_back({p, SideBoth});
    } else if (ints.status == IntsMany) {
        double theta[2];
        for (int i = 0; i < 2; ++i) {
            theta[i] = arc.circle.ParamOfPoint(ints.points[static_cast<size_t>(i)]);
            // Brings the angle into the arc's turn: for an arc from 4.71 to 7.85, an angle of 0.5
            // becomes 6.78 and falls inside. Both angles must be shifted before the next loop,
            // which uses them together.
            if (theta[i] < start - kAngleBand) theta[i] += kTwoPi;
        }
        for (int i = 0; i < 2; ++i) {
            const double t = theta[i], other = theta[1 - i];
            if (!(start - kAngleBand < t && t < end + kAngleBand)) continue;
            int code = SideBoth;
            Point3d sample;
            if (Abs(t - start) < kAngleBand) {
                // From the start to the nearer of the end and the other crossing, the arc stays on
                // one side, and the halfway point tells which. With start 0, end 5 and the other
                // crossing at 2 the sample is at 1; the arc's own middle, 2.5, would lie past that
                // crossing.
                code = TouchCode(SignedDistance(arc.Evaluate(sample, (start + std::fmin(end, other)) / 2.0)));
            } else if (Abs(t - end) < kAngleBand) {
                code = TouchCode(SignedDistance(arc.Evaluate(sample, (end + std::fmax(start, other)) / 2.0)));
            }
            hits.push_back({ints.points[static_cast<size_t>(i)], code});
        }
    } else if (ints.status == IntsOne && !full) {
        // A single common point is kept only when it is an end of the arc, and the opposite end's
        // height sets the code.
        const Point3d& x = ints.points.front();
        Point3d ps, pe;
        arc.Evaluate(ps, start);
        arc.Evaluate(pe, end);
        if (SamePoint(x, ps))
            hits.push_back({x, TouchCode(SignedDistance(pe))});
        else if (SamePoint(x, pe))
            hits.push_back({x, TouchCode(SignedDistance(ps))});
    }
    return !hits.empty();
}

bool Plane3d::IntersectEllipticArc(EllipticArc3d& arc, std::vector<PlaneEdgeHit>& hits) const {
    const Ellipse3d& e = arc.ellipse;
    const double a = e.semiMajor, b = e.semiMinor;
    // A flat ellipse has no circle to map onto: no hit.
    if (!(b > 0.0) || !(a > 0.0)) {
        hits.clear();
        return false;
    }
    const double squeeze = b / a;
    // Squeezing the major axis by b/a turns the ellipse into a circle of
    // radius b and keeps every eccentric angle.
    Vector3d n{Dot(normal, e.xAxis), squeeze * Dot(normal, e.yAxis), squeeze * Dot(normal, e.normal)};
    // Normals scale inversely to points, so x would be divided by squeeze; multiplying the whole
    // vector by squeeze instead leaves x as it is and scales y and z. The length changes, hence
    // the new normalisation.
    Normalize(n);
    const double h = SignedDistance(e.centre);
    const Point3d foot{-h * Dot(normal, e.xAxis) * squeeze, -h * Dot(normal, e.yAxis),
                       -h * Dot(normal, e.normal)};
    const Plane3d local(n, Dot(n, foot));
    CircularArc3d circleArc(Circle3d(ZeroPoint, UnitZ, UnitX, b), ParamInterval{arc.startAngle, arc.endAngle});
    const bool found = local.IntersectArc(circleArc, hits);
    for (PlaneEdgeHit& hit : hits) {
        const Point3d& p = hit.point;
        // Undoes the squeeze: with semi-axes 4 and 2, the circle point (2, 0) returns to x = 2 /
        // 0.5 = 4.
        hit.point = Along(Along(Along(e.centre, p.x / squeeze, e.xAxis), p.y, e.yAxis), p.z, e.normal);
    }
    return found;
}

bool Plane3d::IntersectBSplineEdge(const BSplineEdge3d& edge, std::vector<PlaneEdgeHit>& hits) const {
    hits.clear();
    Vector3d u, v;
    PerpendicularFrame(normal, u, v);
    // The plane's point nearest the world origin, given a unit normal. In this frame z is the
    // height above the plane: for normal (0, 0, 1) and d = 3, the point (1, 2, 5) gets z = 2.
    const Point3d origin = Times(d, normal);
    const BSplineCurve3d& source = edge.curve;
    std::vector<Point3d> local;
    local.reserve(source.controlPoints.size());
    for (const Point3d& p : source.controlPoints) {
        const Vector3d w = Minus(p, origin);
        local.push_back({Dot(u, w), Dot(v, w), Dot(normal, w)});
    }
    BSplineCurve3d inFrame;
    if (!inFrame.Init(source.degree, local, source.knots)) return false;
    // Init is not given the range, so the copy takes it from the source here; knots are shared, so
    // parameters agree.
    inFrame.rangeStart = source.rangeStart;
    inFrame.rangeEnd = source.rangeEnd;
    std::vector<Point3d> zeros;
    inFrame.CrossingsWithXYPlane(kSplineZeroTol, zeros);
    for (const Point3d& p : zeros)
        hits.push_back({Along(Along(Along(origin, p.x, u), p.y, v), p.z, normal), SideBoth});
    return !hits.empty();
}

bool Plane3d::IntersectPolyline(const Polyline3d& polyline, std::vector<PlaneEdgeHit>& hits) const {
    hits.clear();
    const std::vector<Point3d>& pts = polyline.points;
    std::vector<PlaneEdgeHit> piece;
    auto cross = [&](const Point3d& p, const Point3d& q) {
        piece.clear();
        if (IntersectSegment(Segment3d(p, q), piece)) hits.insert(hits.end(), piece.begin(), piece.end());
    };
    // A vertex on the plane belongs to two pieces and can give two hits: heights -1, 0, 1 yield a
    // SideTouchNegative and then a SideTouchPositive at the same point.
    for (size_t i = 1; i < pts.size(); ++i) cross(pts[i - 1], pts[i]);
    // The closing segment of a closed polyline is an edge like the others.
    if (polyline.closed && pts.size() >= 3 && !SamePoint(pts.back(), pts.front()))
        cross(pts.back(), pts.front());
    return !hits.empty();
}
