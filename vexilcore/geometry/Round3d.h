#pragma once
// The frame base of the closed planar conics (circles and ellipses):
// periodic curves parameterised by the angle from xAxis towards yAxis.
#include "geometry/Curve3d.h"

class Round3d : public Curve3d {
public:
    Point3d centre{};
    Vector3d xAxis{};
    // normal x xAxis, the direction of parameter pi/2.
    Vector3d yAxis{};
    Vector3d normal{};

    // The inputs are taken as unit and perpendicular; nothing is normalised.
    Round3d(const Point3d& c, const Vector3d& n, const Vector3d& x);
    // Copies the frame only; a subclass's radius or semi-axes stay.
    void Assign(const Round3d& other);

    bool IsPeriodic() const override { return true; }
    double Period() const override;
    const Point3d& Origin() const override { return centre; }
    const Vector3d& RefAxis() const override { return xAxis; }
    // Unit axes forming a right-handed frame, within 1e-9.
    virtual bool IsValid() const;

protected:
    Round3d() = default;
    Round3d(const Round3d&) = default;
    Round3d& operator=(const Round3d&) = default;
    // The angle of p about the centre for a curve of radius r along xAxis;
    // exact only for points on the curve.
    double AngleOfPoint(const Point3d& p, double r) const;
    // The same for semi-axes r1 along xAxis and r2 along yAxis: the
    // eccentric angle of a point on the ellipse, in [0, 2 pi].
    double AngleOfPoint(const Point3d& p, double r1, double r2) const;
    // The on-curve test of circles (r1 = r2) and ellipses; t receives the
    // angle, brought into [0, 2 pi) only when wrapNegative is set.
    bool IsOnConic(const Point3d& p, double r1, double r2, double* t, bool wrapNegative) const;
    // The centre, normal and xAxis moved by transform, the axes kept unit.
    void MapFrame(const Transform3d& transform, Point3d& c, Vector3d& n, Vector3d& x) const;
};

// *tol > |x|.
bool IsWithinTol(const double* tol, double x);
double Distance(const Point3d& a, const Point3d& b);
