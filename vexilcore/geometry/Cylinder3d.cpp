/*
 * Sorts points, boxes, edges and triangles against an infinite solid cylinder, and turns a
 * polyline in one cross-section into an arc. ClassifyPoints does the first round for boxes,
 * segments, triangles, splines and polylines; shapes whose points are all inside are done, because
 * the solid is convex, while points outside settle nothing about what lies between them.
 * SideUndetermined hands back what a quick test cannot decide. axis.direction is taken to be of
 * unit length.
 */
#include "geometry/Cylinder3d.h"
#include "geometry/Angles.h"

#include <algorithm>
#include <cmath>

#include "engine/OBB.h"
#include "geometry/BSplineCurve3d.h"
#include "geometry/Circle2d.h"
#include "geometry/Circle3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/Line2d.h"
#include "geometry/Polyline3d.h"
#include "intersect/IntsCircle2d.h"

using vexil::detail::CombineSides;
using vexil::detail::kPi;
using vexil::detail::kTwoPi;

namespace {
// On-surface band of IsPointOn, and the slack of the segment and triangle
// reach tests.
constexpr double kOnCylinder = 1e-9;
// Default band of the point classification (boxes, segments, triangles,
// control polygons), and the slack of the arc rules.
constexpr double kPointBand = 1e-8;
// Polylines are sampled curves: a wider band.
constexpr double kPolylineBand = 1e-4;
// Two projected triangle vertices closer than this in each coordinate are
// one point.
constexpr double kSameProjection = 1e-9;
// A polyline closes when its ends are this close (squared).
constexpr double kClosedSq = 1e-15;
// An arc centre this close to the axis (squared) lies on it.
constexpr double kOnAxisSq = 1e-15;

double Sq(double x) { return x * x; }

int TouchOf(int code) { return code == SideTouchPositive ? SideTouchPositive : SidePositive; }

// Whether the segment pq of the cross-section plane meets the circle of
// radius r about the origin, and in how many points.
int SegmentHitsCircle(const Point2d& p, const Point2d& q, double r) {
    Circle2d circle;
    circle.radius = r;
    Segment2d segment(p, q);
    IntsCircle2d ints(circle);
    ints.IntersectSegment2d(segment);
    return ints.CountPoints();
}

// Whether the origin lies inside the triangle q0 q1 q2 (either orientation).
bool TriangleHoldsOrigin(const Point2d q[3]) {
    double signs[3];
    for (int i = 0; i < 3; ++i) {
        const Point2d& a = q[i];
        const Point2d& b = q[(i + 1) % 3];
        // Zero passes both sign tests below, so an origin on a side or corner is held.
        signs[i] = a.x * b.y - a.y * b.x;  // (b - a) x (0 - a)
    }
    const bool allPos = signs[0] >= 0.0 && signs[1] >= 0.0 && signs[2] >= 0.0;
    const bool allNeg = signs[0] <= 0.0 && signs[1] <= 0.0 && signs[2] <= 0.0;
    return allPos || allNeg;
}

// Centre and radius of the circle through three points; false when they are
// collinear.
bool Circumcircle(const Point2d q[3], Point2d& centre, double& radius) {
    const double bx = q[1].x - q[0].x, by = q[1].y - q[0].y;
    const double cx = q[2].x - q[0].x, cy = q[2].y - q[0].y;
    // Worked relative to q[0]: for (0,0), (2,0), (0,2) det is 8 and ux and uy are 1, giving centre
    // (1,1) and radius sqrt(2).
    const double det = 2.0 * (bx * cy - by * cx);
    if (det == 0.0) return false;
    const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    const double ux = (cy * b2 - by * c2) / det, uy = (bx * c2 - cx * b2) / det;
    centre = Point2d{q[0].x + ux, q[0].y + uy};
    radius = std::sqrt(ux * ux + uy * uy);
    return true;
}
}  // namespace

bool Cylinder3d::NormalAt(const Point3d& p, Vector3d& n) const {
    Point3d foot;
    axis.Evaluate(foot, axis.ParamOfPoint(p));
    Subtract(p, foot, n);
    Normalize(n);
    return true;
}

bool Cylinder3d::IsPointOn(const Point3d& p) const {
    const double d2 = axis.DistanceSquared(p);
    return Sq(radius - kOnCylinder) <= d2 && d2 <= Sq(radius + kOnCylinder);
}

int Cylinder3d::ClassifyPoints(const Point3d* points, int count, double tol) const {
    if (count <= 0) return SideNothing;
    if (tol < 0.0) tol = kPointBand;
    // Squared bounds spare a root for each point, but need tol no larger than radius. With radius
    // 2 and tol 0.1 a squared distance of 4 lies between 3.61 and 4.41: SideOn.
    const double inner = Sq(radius - tol), outer = Sq(radius + tol);
    int code = SideNothing;
    for (int i = 0; i < count; ++i) {
        const double d2 = axis.DistanceSquared(points[i]);
        const int side = d2 < inner ? SideNegative : (d2 > outer ? SidePositive : SideOn);
        code = CombineSides(code, side);
        if (code == SideBoth) break;
    }
    return code;
}

int Cylinder3d::ClassifyObb(const OBB& box) const {
    Point3d corners[8];
    OBB::GetCorners(box, corners);
    const int code = ClassifyPoints(corners, 8, kPointBand);
    // No corner inside: the box may still cut the cylinder between them.
    return (code == SidePositive || code == SideTouchPositive) ? SideUndetermined : code;
}

int Cylinder3d::ClassifySegment(const Segment3d& segment) const {
    const double h = segment.halfLength;
    Point3d ends[2];
    segment.line.Evaluate(ends[0], -h);
    segment.line.Evaluate(ends[1], h);
    const int code = ClassifyPoints(ends, 2, kPointBand);
    if (code == SideBoth || code == SideNegative || code == SideTouchNegative) return code;
    if (code == SideOn) return SideTouchNegative;
    double ta = 0.0, t = 0.0;
    const double dist2 = LineLineClosestParams(axis, segment.line, ta, t);
    // Both ends are now outside or on the surface. Distance to the axis falls and then rises along
    // a line, so a closest point beyond the ends leaves the decision to the ends.
    if (!(-h - kOnCylinder < t && t < h + kOnCylinder)) return TouchOf(code);
    // The closest point is on the segment. For radius 1 and cross-section ends (-2, y), (2, y): y
    // = 3 stays outside, y = 1 touches, y = 0.5 cuts through.
    if (dist2 > Sq(radius + kOnCylinder)) return SidePositive;
    if (dist2 > Sq(radius - kOnCylinder)) return SideTouchPositive;
    return SideBoth;
}

// Judges the full circle and ignores the arc's angles: inside and outside hold for whichever part
// the arc covers, a touch is that of the circle.
int Cylinder3d::ClassifyArc(const CircularArc3d& arc) const {
    const Circle3d& c = arc.circle;
    const double a = c.radius, r = radius;
    const double d2 = axis.DistanceSquared(c.centre);
    // The axis runs parallel to the circle's plane at height e; e * e equal to d2 means that it
    // passes straight over the centre. The farthest circle points are then sqrt(d2 + a * a) away:
    // r = 5, a = 3, e = 3 gives 18 < 25, inside, which the general bounds below would leave open.
    if (std::fabs(Dot(axis.direction, c.normal)) < kPointBand) {
        Vector3d w;
        const double e = Dot(Subtract(axis.origin, c.centre, w), c.normal);
        if (std::fabs(e * e - d2) < kPointBand && r * r - d2 > a * a + kPointBand)
            return SideNegative;
    }
    // A sphere of radius a about the centre bounds the circle. With r = 5 and a = 2, centre
    // distance 8 is outside, 7 touches, 4 is open, 3 touches from within and 2 is inside.
    if (d2 > Sq(r + a + kPointBand)) return SidePositive;
    if (d2 > Sq(r + a - kPointBand)) return SideTouchPositive;
    if (r > a + kPointBand) {
        if (d2 > Sq(r - a + kPointBand)) return SideUndetermined;
        return d2 >= Sq(r - a - kPointBand) ? SideTouchNegative : SideNegative;
    }
    // With equal radii only a centre on the axis keeps the whole circle within r.
    if (r > a - kPointBand) return d2 < kOnAxisSq ? SideTouchNegative : SideUndetermined;
    return SideUndetermined;
}

int Cylinder3d::ClassifyTriangle(const Point3d& p0, const Point3d& p1, const Point3d& p2) const {
    const Point3d vertices[3] = {p0, p1, p2};
    const int code = ClassifyPoints(vertices, 3, kPointBand);
    if (code == SideNegative || code == SideBoth || code == SideTouchNegative) return code;
    if (code == SideOn) return SideTouchNegative;
    if (code == SideTouchPositive) return SideUndetermined;

    Vector3d u, v;
    PerpendicularFrame(axis.direction, u, v);
    Point2d q[3];
    for (int i = 0; i < 3; ++i) {
        Vector3d w;
        Subtract(vertices[i], axis.origin, w);
        q[i] = Point2d{Dot(w, u), Dot(w, v)};
    }
    // A triangle seen edge-on along the axis: one segment decides.
    const int pairs[3][3] = {{1, 2, 0}, {2, 0, 1}, {1, 0, 2}};
    for (const auto& pair : pairs) {
        if (!vexil::detail::SamePoint2d(q[pair[0]], q[pair[1]], kSameProjection)) continue;
        const int n = SegmentHitsCircle(q[pair[2]], q[pair[0]], radius);
        return n == 0 ? SidePositive : (n == 1 ? SideTouchPositive : SideBoth);
    }
    Point2d centre;
    double around = 0.0;
    // The triangle lies within its circumcircle, so if that is clear of the cylinder the triangle
    // is too; collinear vertices skip this shortcut.
    if (Circumcircle(q, centre, around) &&
        std::sqrt(centre.x * centre.x + centre.y * centre.y) > around + radius + kOnCylinder)
        return SidePositive;
    for (int i = 0; i < 3; ++i)
        if (SegmentHitsCircle(q[i], q[(i + 1) % 3], radius) > 0) return SideBoth;
    // No side meets the circle, so it is either wholly within the triangle or apart from it, and
    // its centre tells which. Vertices (-3,-3), (3,-3), (0,4) with radius 1 give signs 18, 12, 12:
    // the cylinder pierces the triangle.
    return TriangleHoldsOrigin(q) ? SideBoth : SidePositive;
}

int Cylinder3d::ClassifyEdge(Edge3d& edge) const {
    switch (edge.GetKind()) {
        case CurveLine:
            return ClassifySegment(static_cast<const Segment3d&>(edge));
        case CurveCircle:
            return ClassifyArc(static_cast<const CircularArc3d&>(edge));
        case CurveEllipse: {
            const Ellipse3d& e = static_cast<const EllipticArc3d&>(edge).ellipse;
            // The ellipse fits in a sphere of its larger semi-axis about the centre, whatever its
            // tilt or the arc's range.
            const double m = std::max(e.semiMajor, e.semiMinor);
            const double d2 = axis.DistanceSquared(e.centre);
            if (d2 > Sq(radius + m + kOnCylinder)) return SidePositive;
            if (radius > m + kOnCylinder && d2 < Sq(radius - m - kOnCylinder)) return SideNegative;
            return SideUndetermined;
        }
        case CurveBSpline: {
            const auto& points = static_cast<const BSplineEdge3d&>(edge).curve.controlPoints;
            const int code = ClassifyPoints(points.data(), static_cast<int>(points.size()),
                                            kPointBand);
            return (code == SidePositive || code == SideTouchPositive) ? SideUndetermined : code;
        }
        case CurvePolyline: {
            const auto& polyline = static_cast<const Polyline3d&>(edge);
            const auto& points = polyline.points;
            int code = ClassifyPoints(points.data(), static_cast<int>(points.size()),
                                      kPolylineBand);
            if (code != SidePositive && code != SideTouchPositive) return code;
            // The vertices are clear, but a segment may still cut through between two of them, so
            // the segments are tested one by one; the index wraps for a closing segment.
            code = SideNothing;
            const int segments = polyline.SegmentCount();
            for (int i = 0; i < segments; ++i) {
                const size_t k = static_cast<size_t>(i);
                const Segment3d piece(points[k], points[(k + 1) % points.size()]);
                code = CombineSides(code, ClassifySegment(piece));
                if (code == SideBoth) break;
            }
            return code;
        }
        default:
            return SideNothing;
    }
}

// Heights are tested, distances from the axis are not: that the points lie at radius is for the
// caller to ensure.
std::unique_ptr<CircularArc3d> Cylinder3d::ArcFromPolyline(const std::vector<Point3d>& points) const {
    if (points.empty()) return nullptr;
    const Vector3d& d = axis.direction;
    auto height = [&](const Point3d& p) {
        Vector3d w;
        return Dot(Subtract(p, axis.origin, w), d);
    };
    const double l = height(points[0]);
    for (const Point3d& p : points)
        if (std::fabs(height(p) - l) > kPointBand) return nullptr;
    const size_t n = points.size();
    const bool closed = DistanceSquared(points[n - 1], points[0]) < kClosedSq;
    // Also turns away a single point, which counts as closed.
    if (closed && n <= 3) return nullptr;

    const Point3d k{axis.origin.x + l * d.x, axis.origin.y + l * d.y, axis.origin.z + l * d.z};
    Vector3d x;
    Subtract(points[0], k, x);
    Normalize(x);
    // Both circles have parameter 0 at points[0] and turn opposite ways, so choosing one sets the
    // direction and the arc can start at 0 either way.
    const Circle3d up(k, d, x, radius);
    Vector3d minusD;
    const Circle3d down(k, Negate(d, minusD), x, radius);
    auto arc = [](const Circle3d& c, double end) {
        return std::make_unique<CircularArc3d>(c, ParamInterval{0.0, end});
    };
    if (closed) return arc(up.ParamOfPoint(points[1]) < up.ParamOfPoint(points[2]) ? up : down, kTwoPi);
    const double theta = up.ParamOfPoint(points[n - 1]);
    // An inner point met before the end means forward; two points alone take the shorter way. An
    // end at 270 degrees with the middle point at 315 runs backward: down, over 90 degrees.
    const bool forward = n < 3 ? theta < kPi : theta > up.ParamOfPoint(points[n / 2]);
    return forward ? arc(up, theta) : arc(down, kTwoPi - theta);
}
