#pragma once
// Small measurements that several distance families share: the torus seen
// through its spine circle, the frame of a circle or ellipse, the parameter
// of a B-spline sample, the nearest point of a circle.
#include <functional>
#include <vector>

#include "geometry/Transform3d.h"
#include "geometry/Vector3d.h"

class BSplineCurve3d;
class Cone3d;
class Curve3d;
class Round3d;
class Torus3d;

namespace vexil::detail {

// Normalize(axis x ((p - centre) x axis)); zero for a point on the axis.
Vector3d TorusRadialDirection(const Torus3d& torus, const Point3d& p);
// The radius of the spine circle: |R|. The sign of the major radius only
// turns the torus's normals; the surface, and so every distance, is that of
// the torus with |R|.
double SpineRadius(const Torus3d& torus);
// centre + |R| e.
Point3d NearerSpinePoint(const Torus3d& torus, const Point3d& p);
// centre - |R| e.
Point3d OppositeSpinePoint(const Torus3d& torus, const Point3d& p);
// The torus point facing p from the spine point s: s + r Normalize(p - s).
Point3d TorusPointFacing(const Torus3d& torus, const Point3d& spine, const Point3d& p);

// World to the curve's frame: rows x axis, y axis, normal, after a
// translation by minus the centre. Inverted, it maps the frame to world.
Transform3d& RoundWorldToLocal(const Round3d& round, Transform3d& out);

// The samples and searches of the distance classes run over [0, 1]; a curve
// whose knots span another interval is measured over its own range.
double SplineParam(const BSplineCurve3d& curve, double u);
Point3d SplinePoint(const BSplineCurve3d& curve, double u);

// centre + r Normalize(n x ((p - centre) x n)); the centre for a point on
// the axis.
Point3d NearestCirclePoint(const Point3d& centre, const Vector3d& normal, double radius,
                           const Point3d& p);

bool IsFinitePoint(const Point3d& p);
// Every coordinate below 1e-9 in magnitude.
bool IsZeroVector(const Vector3d& v);

// The angles of the ellipse (a cos t, b sin t) at which the distance from
// the point (x, y) of its plane is stationary, from the real roots of the
// quartic in cos t. Where the sine formula is 0/0 (a point on an axis) both
// signs of the sine are given. Non-finite angles are dropped.
void EllipseStationaryAngles(double a, double b, double x, double y, std::vector<double>& out);

// Newton steps on the quartic from each root, each kept only while it
// lowers the quartic's value: nearly double roots come out of the closed
// form with errors far above the probes that classify them.
void PolishQuarticRoots(std::vector<double>& roots, double c4, double c3, double c2, double c1,
                        double c0);

// A local minimum of a function of the angle over a full turn.
struct AngleMinimum {
    double angle;
    double value;
};

// Every local minimum of f over a full turn: samples fine enough that no
// two minima of the curve/surface pairs share a bracket, then a
// golden-section polish inside each bracket. A constant f gives the first
// sample.
void TurnMinima(const std::function<double(double)>& f, std::vector<AngleMinimum>& out);
// The same over [lo, hi] at the given number of sample steps; periodic
// joins the two ends, otherwise an end where f grows inwards is a minimum.
void SampledMinima(const std::function<double(double)>& f, double lo, double hi, int samples,
                   bool periodic, std::vector<AngleMinimum>& out);

// A closest pair of a curve and a surface with its distance.
struct AnglePair {
    Point3d onCurve;
    Point3d onSurface;
    double distance;
};

// The local minima over the angle of the circle's or ellipse's distance to
// a torus, measured through the nearer spine point; minima on the spine
// circle, where no torus point faces the curve, are left out.
void TorusAngleMinima(const Curve3d& curve, const Torus3d& torus, std::vector<AnglePair>& out);

// The local minima over the angle of the distance to a cone of the point
// at each angle.
void ConeAngleMinima(const std::function<Point3d(double)>& point, const Cone3d& cone,
                     std::vector<AnglePair>& out);

}  // namespace vexil::detail
