#pragma once
// The straight members of the 2D family: the unbounded Line2d, parameterised
// by signed distance from its origin, and the bounded Segment2d.
#include "geometry/Curve2d.h"

class Segment2d;
class CircularArc2d;
class EllipticArc2d;
class Polyline2d;
class BSplineCurve2d;

class Line2d : public Curve2d {
public:
    int GetKind() const override;
    void Translate(const Point2d& v) override;
    void Reverse() override;
    void IntersectEdge(Edge2d& edge, std::vector<EdgeHit2d>& hits,
                       std::vector<ParamInterval>* overlaps = nullptr) override;
    Point2d& Evaluate(Point2d& out, double t) const override;

    // Whether the line meets the box (false for a null box).
    bool CrossesBox(const Box2d* box) const;
    void IntersectSegment(Segment2d& segment, std::vector<EdgeHit2d>& hits);
    void IntersectArc(CircularArc2d& arc, std::vector<EdgeHit2d>& hits);
    void IntersectEllipticArc(EllipticArc2d& arc, std::vector<EdgeHit2d>& hits);
    // One hit per non-degenerate piece that the line meets.
    void IntersectPolyline(Polyline2d& polyline, std::vector<EdgeHit2d>& hits);
    // Crossings found on a copy of the curve moved into the line's frame;
    // touches away from the curve's ends give no hit.
    void IntersectBSpline(BSplineCurve2d& curve, std::vector<EdgeHit2d>& hits);

    Point2d origin;
    // Unit; creators normalise it.
    Point2d direction{1.0, 0.0};
};

class Segment2d : public Edge2d {
public:
    // An unset segment: half length -2, no box.
    Segment2d();
    Segment2d(const Point2d& p, const Point2d& q);
    Segment2d(const Segment2d& other) = default;

    int GetKind() const override;
    // Moves the cached box along with the segment.
    void Translate(const Point2d& v) override;
    Point2d& TangentAt(const Point2d& p, Point2d& out) override;
    int Locate(const Point2d& p) override;
    Point2d& StartPoint(Point2d& out) const override;
    Point2d& EndPoint(Point2d& out) const override;
    void Reverse() override;
    // Same line, half length and id; the box is built again on demand.
    std::unique_ptr<Edge2d> Clone() const override;
    Box2d* ComputeBox() override;
    virtual double StartParam() const;
    virtual double EndParam() const;

    // Rebuilds the segment from p to q, box included.
    void Set(const Point2d& p, const Point2d& q);
    double SquaredDistance(const Point2d& x) const;

    // origin at the midpoint, direction from start to end.
    Line2d line;
    double halfLength = 0.0;
};
