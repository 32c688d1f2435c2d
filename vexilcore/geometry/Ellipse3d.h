#pragma once
// The ellipse and the elliptic arc in space, parameterised by the eccentric
// angle.
#include "geometry/Round3d.h"

class Ellipse3d : public Round3d {
public:
    // Along xAxis and yAxis; valid when semiMajor >= semiMinor >= 0.
    double semiMajor = 0.0;
    double semiMinor = 0.0;

    Ellipse3d() = default;
    Ellipse3d(const Point3d& c, const Vector3d& n, const Vector3d& x, double a, double b);
    Ellipse3d(const Ellipse3d&) = default;
    Ellipse3d& operator=(const Ellipse3d&) = default;

    int GetKind() const override { return CurveEllipse; }
    Point3d& Evaluate(Point3d& out, double t) const override;
    bool Derivatives(double t, Point3d* point, Vector3d* first, Vector3d* second) const override;
    // The circle's rule with the radius semiMajor; exact only on the ellipse.
    double ParamOfPoint(const Point3d& p) const override;
    // Start a and end b as given, not ordered.
    std::unique_ptr<Edge3d> MakeEdge(const ParamInterval& interval) const override;
    void MakeEdges(const std::vector<ParamInterval>& intervals,
                   std::vector<std::unique_ptr<Edge3d>>& out) const override;
    std::unique_ptr<Curve3d> Clone() const override;
    std::unique_ptr<Curve3d> Transformed(const Transform3d* transform) const override;
    std::unique_ptr<Curve3d> Reversed() const override;
    // Minus semiMajor: callers tell an ellipse by the sign.
    double Radius() const override { return -semiMajor; }
    bool IsExact() const override { return true; }
    // The angle lies in [0, 2 pi).
    bool IsPointOn(const Point3d& p, double* t) const override;
    bool IsValid() const override;
};

class EllipticArc3d : public Edge3d {
public:
    Ellipse3d ellipse;
    double startAngle = 0.0;
    double endAngle = 0.0;
    Point3d corners[4]{};
    bool cornersValid = false;

    EllipticArc3d(const Ellipse3d& e, const ParamInterval& angles);
    // Copies start with the corners cleared.
    EllipticArc3d(const EllipticArc3d& other);
    EllipticArc3d& operator=(const EllipticArc3d& other);

    int GetKind() const override { return CurveEllipse; }
    const Curve3d& GetCurve() const override { return ellipse; }
    // The derivative at the angle of p, not normalised.
    void TangentAt(const Point3d& p, Vector3d& out) const override;
    std::unique_ptr<Edge3d> Transformed(const Transform3d* transform) const override;
    double StartParam() const override { return startAngle; }
    double EndParam() const override { return endAngle; }
    Point3d& Evaluate(Point3d& out, double t) const override;

    // The rectangle of the arc's extents along the ellipse's axes.
    void ComputeCorners(Point3d out[4]) const;
};
