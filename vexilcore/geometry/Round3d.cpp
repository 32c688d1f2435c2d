#include "geometry/Round3d.h"
#include "geometry/Angles.h"

#include <cmath>

#include "geometry/Transform3d.h"

namespace {
using vexil::detail::kPi;
using vexil::detail::kTwoPi;
using vexil::detail::kHalfPi;
// Arguments of acos and asin are clamped at this magnitude.
constexpr double kAngleClamp = 0.999999999;
// Off-plane bound of IsPointOn, relative to |d| |normal|.
constexpr double kInPlaneRelative = 1e-9;
// Bound of |u^2 + v^2 - 1| for a point on the curve.
constexpr double kOnCurve = 1e-8;
// Squared-length window of a unit axis: (1 -+ 1e-9)^2.
constexpr double kUnitSquaredLow = 0.9999999980000001;
constexpr double kUnitSquaredHigh = 1.0000000020000002;
constexpr double kRightHanded = 1e-9;

bool IsUnit(const Vector3d& v) {
    const double sq = Dot(v, v);
    return sq > kUnitSquaredLow && sq < kUnitSquaredHigh;
}
}  // namespace

Round3d::Round3d(const Point3d& c, const Vector3d& n, const Vector3d& x)
    : centre(c), xAxis(x), normal(n) {
    Cross(n, x, yAxis);
}

void Round3d::Assign(const Round3d& other) {
    if (this == &other) return;
    centre = other.centre;
    xAxis = other.xAxis;
    yAxis = other.yAxis;
    normal = other.normal;
}

double Round3d::Period() const { return kTwoPi; }

bool Round3d::IsValid() const {
    if (!IsUnit(xAxis) || !IsUnit(yAxis) || !IsUnit(normal)) return false;
    Vector3d c;
    return std::fabs(Dot(Cross(xAxis, yAxis, c), normal) - 1.0) <= kRightHanded;
}

double Round3d::AngleOfPoint(const Point3d& p, double r) const { return AngleOfPoint(p, r, r); }

double Round3d::AngleOfPoint(const Point3d& p, double r1, double r2) const {
    Vector3d d;
    Subtract(p, centre, d);
    const double q = Dot(d, xAxis) / r1;
    const double w = Dot(d, yAxis) / r2;
    if (std::isfinite(q) && std::isfinite(w)) {
        // From both components: the cosine alone is flat at 0 and pi, where
        // an angle below about 1.5e-8 rounds to a cosine of exactly 1.
        const double angle = std::atan2(w, q);
        return angle < 0.0 ? angle + kTwoPi : angle + 0.0;
    }
    // A zero radius: the non-finite quotient clamped.
    const double angle = q <= -1.0 ? kPi : q >= 1.0 ? 0.0 : std::acos(q);
    return Dot(d, yAxis) < 0.0 ? kTwoPi - angle : angle;
}

bool Round3d::IsOnConic(const Point3d& p, double r1, double r2, double* t,
                        bool wrapNegative) const {
    Vector3d d;
    Subtract(p, centre, d);
    if (!(std::fabs(Dot(d, normal)) < kInPlaneRelative * Length(d) * Length(normal))) return false;
    const double X = Dot(d, xAxis);
    const double Y = Dot(d, yAxis);
    const double u = X / r1;
    const double v = Y / r2;
    if (!(std::fabs(u * u + v * v - 1.0) < kOnCurve)) return false;
    if (!t) return true;
    double angle;
    if (std::fabs(u) < std::fabs(v)) {
        // Near the y axis the cosine is the better conditioned.
        if (u <= -kAngleClamp) {
            angle = kPi;
        } else if (u >= kAngleClamp) {
            angle = 0.0;
        } else {
            angle = std::acos(u);
        }
        if (Y < 0.0) angle = kTwoPi - angle;
    } else {
        if (v <= -kAngleClamp) {
            angle = -kHalfPi;
        } else if (v >= kAngleClamp) {
            angle = kHalfPi;
        } else {
            angle = std::asin(v);
        }
        if (X < 0.0) angle = kPi - angle;
    }
    if (wrapNegative && angle < 0.0) angle += kTwoPi;
    *t = angle;
    return true;
}

void Round3d::MapFrame(const Transform3d& transform, Point3d& c, Vector3d& n, Vector3d& x) const {
    transform.ApplyToPoint(c, centre);
    vexil::detail::MapDirection(transform, n, normal);
    vexil::detail::MapDirection(transform, x, xAxis);
}

bool IsWithinTol(const double* tol, double x) { return *tol > std::fabs(x); }

double Distance(const Point3d& a, const Point3d& b) { return std::sqrt(DistanceSquared(a, b)); }
