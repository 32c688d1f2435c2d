#pragma once
// The infinite straight line and the straight segment, with the closest-point
// functions of two lines. Both are plain values built on the stack in inner
// loops; nothing here allocates except the operations that return new objects.
#include "geometry/Curve3d.h"

class Line3d : public Curve3d {
public:
    Point3d origin{};
    // Unit by convention; the metric operations rely on it.
    Vector3d direction{};

    Line3d() = default;
    Line3d(const Point3d& o, const Vector3d& d) : origin(o), direction(d) {}
    Line3d(const Line3d&) = default;
    Line3d& operator=(const Line3d&) = default;

    int GetKind() const override { return CurveLine; }
    Point3d& Evaluate(Point3d& out, double t) const override;
    bool Derivatives(double t, Point3d* point, Vector3d* first, Vector3d* second) const override;
    double ParamOfPoint(const Point3d& p) const override;
    std::unique_ptr<Edge3d> MakeEdge(const ParamInterval& interval) const override;
    void MakeEdges(const std::vector<ParamInterval>& intervals,
                   std::vector<std::unique_ptr<Edge3d>>& out) const override;
    std::unique_ptr<Curve3d> Clone() const override;
    std::unique_ptr<Curve3d> Transformed(const Transform3d* transform) const override;
    std::unique_ptr<Curve3d> Reversed() const override;
    const Point3d& Origin() const override { return origin; }
    const Vector3d& RefAxis() const override { return direction; }
    bool IsExact() const override { return true; }
    bool IsPointOn(const Point3d& p, double* t) const override;

    // Squared distance from p to the infinite line.
    double DistanceSquared(const Point3d& p) const;
    // Every component of (p - origin) x direction below 5e-6.
    bool ContainsPoint(const Point3d& p) const;
};

// Squared distance between two infinite lines with unit directions.
double LineLineDistanceSquared(const Line3d& a, const Line3d& b);
// Parameters of the mutually closest points; returns their squared distance.
// Parallel lines give tB = 0 and tA the projection of b's origin on a.
double LineLineClosestParams(const Line3d& a, const Line3d& b, double& tA, double& tB);

class Segment3d : public Edge3d {
public:
    // Origin at the midpoint, unit direction from the first end to the second.
    Line3d line{};
    // The parameter range is [-halfLength, halfLength].
    double halfLength = -2.0;

    // The state of arrays that are Set before use.
    Segment3d() = default;
    Segment3d(const Point3d& p, const Point3d& q);
    Segment3d(const Line3d& l, double h) : line(l), halfLength(h) {}
    Segment3d(const Segment3d&) = default;
    Segment3d& operator=(const Segment3d&) = default;

    // A zero-length segment gets halfLength 0 and direction (1, 0, 0).
    void Set(const Point3d& p, const Point3d& q);

    int GetKind() const override { return CurveLine; }
    const Curve3d& GetCurve() const override { return line; }
    void TangentAt(const Point3d& p, Vector3d& out) const override;
    std::unique_ptr<Edge3d> Transformed(const Transform3d* transform) const override;
    double StartParam() const override { return -halfLength; }
    double EndParam() const override { return halfLength; }
    // t is clamped to the range.
    Point3d& Evaluate(Point3d& out, double t) const override;
};
