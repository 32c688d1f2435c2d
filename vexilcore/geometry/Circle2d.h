#pragma once
// Circles and circular arcs in a parameter plane. Angles run from the x axis
// towards the y axis; a negated y axis makes them run the other way.
#include "geometry/Curve2d.h"

class Segment2d;
class Polyline2d;
class BSplineCurve2d;
class CircularArc2d;
class EllipticArc2d;

class Circle2d : public Curve2d {
public:
    Circle2d() = default;
    // Copies the geometry; the box cache is built again on demand.
    Circle2d(const Circle2d& other);
    Circle2d& operator=(const Circle2d& other);

    int GetKind() const override;
    // Moves a cached non-empty box too.
    void Translate(const Point2d& v) override;
    void Reverse() override;
    void IntersectEdge(Edge2d& edge, std::vector<EdgeHit2d>& hits,
                       std::vector<ParamInterval>* overlaps = nullptr) override;
    Point2d& Evaluate(Point2d& out, double t) const override;
    virtual Box2d* ComputeBox();

    // Angle of p's direction from the centre, in [0, 2 pi].
    double ParamOfPoint(const Point2d& p) const;
    // 0 apart, 1 the circle lies in the box, 2 the box lies in the circle,
    // 3 the circle crosses the box boundary.
    int ClassifyBox(const Box2d& box) const;

    Point2d centre;
    double radius = 0.0;
    Point2d xAxis{1.0, 0.0};
    Point2d yAxis{0.0, 1.0};
    BoxSlot box;

private:
    void IntersectSegment(Segment2d& segment, std::vector<EdgeHit2d>& hits);
    // The segment case on each non-degenerate piece.
    void IntersectPolyline(Polyline2d& polyline, std::vector<EdgeHit2d>& hits);
    // Crossings by the curve's own subdivision search; a contact away from
    // the curve's ends counts only where the curve changes sides.
    void IntersectBSpline(BSplineCurve2d& curve, std::vector<EdgeHit2d>& hits);
    void IntersectArc(CircularArc2d& arc, std::vector<EdgeHit2d>& hits);
    void IntersectEllipticArc(EllipticArc2d& arc, std::vector<EdgeHit2d>& hits);
};

class CircularArc2d : public Edge2d {
public:
    CircularArc2d() = default;
    CircularArc2d(const CircularArc2d& other) = default;

    int GetKind() const override;
    // Moves the circle, then a cached non-empty box.
    void Translate(const Point2d& v) override;
    Point2d& TangentAt(const Point2d& p, Point2d& out) override;
    int Locate(const Point2d& p) override;
    Point2d& StartPoint(Point2d& out) const override;
    Point2d& EndPoint(Point2d& out) const override;
    void Reverse() override;
    // Same circle, angles and id, with a copy of the cached box.
    std::unique_ptr<Edge2d> Clone() const override;
    Box2d* ComputeBox() override;

    Circle2d circle;
    double startAngle = 0.0;
    // Above startAngle; may exceed 2 pi.
    double endAngle = 0.0;
};
