#pragma once
// Ellipses and elliptic arcs in a parameter plane, parameterised by the
// eccentric angle from the x axis (semi-axis a) towards the y axis (b).
#include "geometry/Curve2d.h"

class Segment2d;
class Polyline2d;
class BSplineCurve2d;
class EllipticArc2d;

class Ellipse2d : public Curve2d {
public:
    Ellipse2d() = default;
    // Copies the geometry; the box cache is built again on demand.
    Ellipse2d(const Ellipse2d& other);
    Ellipse2d& operator=(const Ellipse2d& other);

    int GetKind() const override;
    // Moves a cached non-empty box too.
    void Translate(const Point2d& v) override;
    void Reverse() override;
    void IntersectEdge(Edge2d& edge, std::vector<EdgeHit2d>& hits,
                       std::vector<ParamInterval>* overlaps = nullptr) override;
    Point2d& Evaluate(Point2d& out, double t) const override;
    virtual Box2d* ComputeBox();

    // Eccentric angle of a point of the ellipse, in [0, 2 pi].
    double ParamOfPoint(const Point2d& p) const;
    // Implicit form k0 + k1 x + k2 y + k3 x^2 + k4 xy + k5 y^2 = 0, scaled so
    // that the larger of k3, k5 is exactly 1.
    double* ConicCoefficients(double out[6]) const;

    Point2d centre;
    double semiMajor = 0.0;
    double semiMinor = 0.0;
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
    void IntersectArc(EllipticArc2d& arc, std::vector<EdgeHit2d>& hits);
};

class EllipticArc2d : public Edge2d {
public:
    EllipticArc2d() = default;
    EllipticArc2d(const EllipticArc2d& other) = default;

    int GetKind() const override;
    // Moves the ellipse, then a cached non-empty box.
    void Translate(const Point2d& v) override;
    Point2d& TangentAt(const Point2d& p, Point2d& out) override;
    int Locate(const Point2d& p) override;
    Point2d& StartPoint(Point2d& out) const override;
    Point2d& EndPoint(Point2d& out) const override;
    void Reverse() override;
    // Same ellipse, angles and id; both boxes are built again on demand.
    std::unique_ptr<Edge2d> Clone() const override;
    Box2d* ComputeBox() override;

    Ellipse2d ellipse;
    double startAngle = 0.0;
    // Above startAngle; may exceed 2 pi.
    double endAngle = 0.0;
};
