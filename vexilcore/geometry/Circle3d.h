#pragma once
// The circle and the circular arc in space. An arc carries four corner
// points, filled on demand by the plane classification, that enclose it in
// its plane.
#include "geometry/Round3d.h"

class Circle3d : public Round3d {
public:
    double radius = 0.0;

    Circle3d() = default;
    // Axes from PerpendicularFrame(normal): two circles built with one normal
    // share their frame.
    Circle3d(const Point3d& c, const Vector3d& n, double r);
    Circle3d(const Point3d& c, const Vector3d& n, const Vector3d& x, double r);
    Circle3d(const Circle3d&) = default;
    Circle3d& operator=(const Circle3d&) = default;

    int GetKind() const override { return CurveCircle; }
    Point3d& Evaluate(Point3d& out, double t) const override;
    bool Derivatives(double t, Point3d* point, Vector3d* first, Vector3d* second) const override;
    // In [0, 2 pi); exact only for points on the circle.
    double ParamOfPoint(const Point3d& p) const override;
    // The two values ordered: the smaller is the start.
    std::unique_ptr<Edge3d> MakeEdge(const ParamInterval& interval) const override;
    void MakeEdges(const std::vector<ParamInterval>& intervals,
                   std::vector<std::unique_ptr<Edge3d>>& out) const override;
    std::unique_ptr<Curve3d> Clone() const override;
    std::unique_ptr<Curve3d> Transformed(const Transform3d* transform) const override;
    // Same start point, opposite sense.
    std::unique_ptr<Curve3d> Reversed() const override;
    double Radius() const override { return radius; }
    bool IsExact() const override { return true; }
    // The angle lies in [-pi/4, 7 pi/4).
    bool IsPointOn(const Point3d& p, double* t) const override;
    bool IsValid() const override;

    double DistanceSquared(const Point3d& p) const;
};

class CircularArc3d : public Edge3d {
public:
    Circle3d circle;
    // Not normalised to [0, 2 pi); the end may exceed 2 pi.
    double startAngle = 0.0;
    double endAngle = 0.0;
    Point3d corners[4]{};
    bool cornersValid = false;

    CircularArc3d(const Circle3d& c, const ParamInterval& angles);
    // Copies start with the corners cleared.
    CircularArc3d(const CircularArc3d& other);
    CircularArc3d& operator=(const CircularArc3d& other);

    int GetKind() const override { return CurveCircle; }
    const Curve3d& GetCurve() const override { return circle; }
    // Unit tangent at the angle of p.
    void TangentAt(const Point3d& p, Vector3d& out) const override;
    std::unique_ptr<Edge3d> Transformed(const Transform3d* transform) const override;
    double StartParam() const override { return startAngle; }
    double EndParam() const override { return endAngle; }
    // t is not limited to the range.
    Point3d& Evaluate(Point3d& out, double t) const override;

    // Four points enclosing the arc in its plane: the square about the circle
    // for a span beyond pi, else the chord and its copy moved out to the arc's
    // midpoint.
    void ComputeCorners(Point3d out[4]) const;
};
