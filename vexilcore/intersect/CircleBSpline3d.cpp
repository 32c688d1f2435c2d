/*
 * Turns the meeting of a circle or line with a B-spline in space into a plane problem. The 2D
 * search runs on a flattened copy of the spline, and each point found is lifted back to space to
 * read its parameter on the circle or line. Nothing checks that the spline lies in the plane, so
 * one that leaves it is met by its projection.
 */
#include "intersect/CircleBSpline3d.h"

#include "geometry/BSplineCurve2d.h"
#include "geometry/Circle2d.h"
#include "geometry/Line2d.h"
#include "geometry/Plane3d.h"
#include "intersect/IntsBSplineCurve2d.h"

namespace {
// A plane frame: origin and two unit axes.
struct Frame {
    Point3d origin;
    Vector3d x, y;

    Point2d Map(const Point3d& p) const {
        Vector3d w;
        Subtract(p, origin, w);
        return Point2d{Dot(w, x), Dot(w, y)};
    }
    // Inverse of Map for points in the plane only: with origin (1,2,0) and the x and y axes,
    // (4,2,7) maps to (3,0) and comes back as (4,2,0).
    Point3d Back(const Point2d& q) const {
        return Point3d{origin.x + q.x * x.x + q.y * y.x, origin.y + q.x * x.y + q.y * y.y,
                       origin.z + q.x * x.z + q.y * y.z};
    }
};

BSplineCurve2d Flattened(const BSplineCurve3d& curve, const Frame& frame) {
    std::vector<Point2d> points;
    points.reserve(curve.controlPoints.size());
    // Map is affine, so moving the control points moves the whole curve; degree and knots carry
    // over.
    for (const Point3d& p : curve.controlPoints) points.push_back(frame.Map(p));
    BSplineCurve2d flat;
    flat.Init(curve.degree, points, curve.knots);
    return flat;
}
}  // namespace

CircleBSpline3d::CircleBSpline3d(const Circle3d& c, const BSplineEdge3d& edge)
    : CircleBSpline3d(c, edge.curve) {}

CircleBSpline3d::CircleBSpline3d(const Circle3d& c, const BSplineCurve3d& b) {
    IntersectInPlane(c, b);
}

void CircleBSpline3d::IntersectInPlane(const Circle3d& c, const BSplineCurve3d& b) {
    // Only addresses are kept: both curves must outlive this object's use of them.
    circle = &c;
    curve = &b;
    count = 0;
    const Frame frame{c.centre, c.xAxis, c.yAxis};
    BSplineCurve2d flat = Flattened(b, frame);
    Circle2d planar;
    planar.radius = c.radius;
    IntsBSplineCurve2d ints(flat);
    ints.IntersectCircle2d(planar);
    for (size_t i = 0; i < ints.points.size(); ++i) {
        const uint8_t kind = ints.touching[i] ? CurveHitTouching : CurveHitCrossing;
        AddHit(c.ParamOfPoint(frame.Back(ints.points[i])), 0.0, kind);
    }
}

LineBspline3d::LineBspline3d(const Line3d& l, const BSplineEdge3d& edge, const Plane3d& plane)
    : LineBspline3d(l, edge.curve, plane) {}

LineBspline3d::LineBspline3d(const Line3d& l, const BSplineCurve3d& b, const Plane3d& plane)
    : line(&l), curve(&b) {
    Frame frame;
    Vector3d z = plane.normal;
    PerpendicularFrame(z, frame.x, frame.y);
    Scale(plane.d, plane.normal, frame.origin);
    BSplineCurve2d flat = Flattened(b, frame);
    Line2d planar;
    planar.origin = frame.Map(l.origin);
    // A direction is projected without subtracting the origin. The line must be parallel to the
    // plane, or this comes out shorter than the unit vector CrossLine expects.
    planar.direction = Point2d{Dot(l.direction, frame.x), Dot(l.direction, frame.y)};
    IntsBSplineCurve2d ints(flat);
    ints.IntersectLine2d(planar);
    for (size_t i = 0; i < ints.points.size(); ++i) {
        const uint8_t kind = ints.touching[i] ? CurveHitTouching : CurveHitCrossing;
        AddHit(l.ParamOfPoint(frame.Back(ints.points[i])), 0.0, kind);
    }
}
