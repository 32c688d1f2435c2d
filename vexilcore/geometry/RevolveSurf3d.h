#pragma once
// The surface swept by a profile curve turned about an axis: u is the
// profile parameter, v the angle about the axis, right-handed about its
// direction.
#include <memory>

#include "geometry/Line3d.h"
#include "geometry/Surface3d.h"

struct Tolerance;
struct Transform3d;

class RevolveSurf3d : public Surface3d {
public:
    Line3d axis;
    // A line, circle, ellipse or B-spline.
    std::unique_ptr<Curve3d> profile;

    // Keeps a clone of profile; the caller keeps its own.
    RevolveSurf3d(const Line3d& axisLine, const Curve3d& profileCurve);
    // Deep: the copy owns a clone of the profile.
    RevolveSurf3d(const RevolveSurf3d& other);
    RevolveSurf3d& operator=(const RevolveSurf3d& other);

    int GetType() const override { return SurfaceRevolution; }
    bool NormalAt(const Point3d& p, Vector3d& n) const override;
    bool ParamsOfPoint(const Point3d& p, double& u, double& v) const override;
    bool Evaluate(double u, double v, Point3d& p) const override;
    bool NormalAtParams(double u, double v, Vector3d& n) const override;

    // frame maps world points into a frame whose z axis is the revolution
    // axis. Returns t for B-spline and polyline profiles (scaled by 2 pi),
    // 0 for the others.
    double AngleAndProfileParam(const Point3d& p, double& angle, double& t,
                                const Transform3d& frame, const Tolerance* tol) const;
    bool IsProfileReversed() const;

private:
    // The foot of p on the axis line.
    Point3d Foot(const Point3d& p) const;
    // The distance of p from the axis; x receives the unit direction from
    // the foot towards p.
    double Radial(const Point3d& p, Point3d& foot, Vector3d& x) const;
    // p turned about the axis by v, right-handed about its direction.
    Point3d Turned(const Point3d& p, double v) const;
};
