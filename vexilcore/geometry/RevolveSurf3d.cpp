/*
 * Sweeps a profile curve about an axis line, with u the profile's own parameter and v the turn in
 * radians from where the profile stands. Points are split into a foot on the axis, an outward unit
 * direction and a radius, then rebuilt at another angle; evaluation, inversion and normals share
 * this split. Inversion turns a point back onto the profile and lets the curve find u, so it
 * relies on the profile lying in one half-plane through the axis.
 */
#include "geometry/RevolveSurf3d.h"
#include "geometry/Angles.h"

#include <cmath>

#include "geometry/BSplineCurve3d.h"
#include "geometry/Circle3d.h"
#include "geometry/Round3d.h"
#include "geometry/Tolerance.h"
#include "geometry/Transform3d.h"

RevolveSurf3d::RevolveSurf3d(const Line3d& axisLine, const Curve3d& profileCurve)
    : axis(axisLine), profile(profileCurve.Clone()) {}

RevolveSurf3d::RevolveSurf3d(const RevolveSurf3d& other)
    : Surface3d(other), axis(other.axis), profile(other.profile ? other.profile->Clone() : nullptr) {}

RevolveSurf3d& RevolveSurf3d::operator=(const RevolveSurf3d& other) {
    if (this != &other) {
        axis = other.axis;
        profile = other.profile ? other.profile->Clone() : nullptr;
    }
    return *this;
}

namespace {
using vexil::detail::kHalfPi;
using vexil::detail::kPi;
using vexil::detail::kTwoPi;

// Sense tests of IsProfileReversed.
constexpr double kSenseBand = 1e-9;

Point3d Along(const Point3d& o, double t, const Vector3d& d) {
    return Point3d{o.x + t * d.x, o.y + t * d.y, o.z + t * d.z};
}

// f + a (cos v x + sin v y).
Point3d OnCircle(const Point3d& f, double a, double v, const Vector3d& x, const Vector3d& y) {
    const double c = a * std::cos(v), s = a * std::sin(v);
    return Point3d{f.x + c * x.x + s * y.x, f.y + c * x.y + s * y.y, f.z + c * x.z + s * y.z};
}
}  // namespace

// The axis parameter is used as a distance along axis.direction, and Turned crosses with that
// direction, so it has to stay a unit vector.
Point3d RevolveSurf3d::Foot(const Point3d& p) const {
    return Along(axis.origin, axis.ParamOfPoint(p), axis.direction);
}

double RevolveSurf3d::Radial(const Point3d& p, Point3d& foot, Vector3d& x) const {
    foot = Foot(p);
    Subtract(p, foot, x);
    return Normalize(x);
}

// With the z axis as axis, (2, 0, 5) turned by pi/2 has foot (0, 0, 5), x = (1, 0, 0), y = (0, 1,
// 0) and lands on (0, 2, 5).
Point3d RevolveSurf3d::Turned(const Point3d& p, double v) const {
    Point3d f;
    Vector3d x, y;
    const double a = Radial(p, f, x);
    Cross(axis.direction, x, y);
    return OnCircle(f, a, v, x, y);
}

bool RevolveSurf3d::Evaluate(double u, double v, Point3d& p) const {
    Point3d q;
    profile->Evaluate(q, u);
    p = Turned(q, v);
    return true;
}

bool RevolveSurf3d::ParamsOfPoint(const Point3d& p, double& u, double& v) const {
    Point3d start, f;
    profile->Evaluate(start, 0.0);
    Vector3d x0, xp;
    Radial(start, f, x0);
    Radial(p, f, xp);
    // The profile's start point marks v = 0, the same zero that Evaluate uses.
    v = SignedAngleAbout(x0, xp, axis.direction);
    u = profile->ParamOfPoint(Turned(p, -v));
    return true;
}

bool RevolveSurf3d::NormalAtParams(double u, double v, Vector3d& n) const {
    Point3d q, f;
    Vector3d dq, x, y;
    profile->Derivatives(u, &q, &dq, nullptr);
    const double a = Radial(q, f, x);
    const Vector3d& d = axis.direction;
    Cross(d, x, y);
    // The circle through q about the axis, and its derivative at v.
    const double c = std::cos(v), s = std::sin(v);
    const Vector3d dP{a * (-s * x.x + c * y.x), a * (-s * x.y + c * y.y), a * (-s * x.z + c * y.z)};
    const Vector3d radial{c * x.x + s * y.x, c * x.y + s * y.y, c * x.z + s * y.z};
    // The profile tangent turned with the point.
    const double out = Dot(dq, x), up = Dot(dq, d);
    const Vector3d tangent{out * radial.x + up * d.x, out * radial.y + up * d.y,
                           out * radial.z + up * d.z};
    // The order of the factors fixes the side: a profile line running along the axis direction
    // gives a normal pointing away from the axis, and reversing the line flips it.
    Cross(dP, tangent, n);
    Normalize(n);
    return true;
}

bool RevolveSurf3d::NormalAt(const Point3d& p, Vector3d& n) const {
    double u = 0.0, v = 0.0;
    ParamsOfPoint(p, u, v);
    return NormalAtParams(u, v, n);
}

double RevolveSurf3d::AngleAndProfileParam(const Point3d& p, double& angle, double& t,
                                           const Transform3d& frame, const Tolerance* tol) const {
    Point3d l;
    frame.ApplyToPoint(l, p);
    if (std::fabs(l.x) < tol->linear) {
        angle = l.y > 0.0 ? kHalfPi : 3.0 * kHalfPi;
    } else {
        // Brings atan's half-turn range to [0, 2 pi): l = (-1, 1) gives -pi/4 + pi = 3 pi/4, and
        // (1, -1) gives 7 pi/4.
        angle = std::atan(l.y / l.x);
        if (l.x < 0.0) angle += kPi;
        if (angle < 0.0) angle += kTwoPi;
    }
    // The point of p's revolution circle in the frame's x half-plane.
    const Point3d f = Foot(p);
    const Vector3d frameX{frame.R[0], frame.R[1], frame.R[2]};
    const Point3d inPlane = Along(f, std::sqrt(DistanceSquared(p, f)), frameX);
    const int kind = profile->GetKind();
    if (kind == CurveBSpline) {
        t = static_cast<const BSplineCurve3d&>(*profile).GetPolyline().ParamOfPoint(inPlane);
    } else {
        t = profile->ParamOfPoint(inPlane);
    }
    // Other kinds leave t unscaled and return 0, so callers must read t itself; here 0.25 becomes
    // pi/2 in both.
    if (kind != CurveBSpline && kind != CurvePolyline) return 0.0;
    t *= kTwoPi;
    return t;
}

bool RevolveSurf3d::IsProfileReversed() const {
    const Vector3d& d = axis.direction;
    switch (profile->GetKind()) {
        case CurveLine:
            return Dot(static_cast<const Line3d&>(*profile).direction, d) > kSenseBand;
        case CurveCircle:
        case CurveEllipse: {
            const auto& round = static_cast<const Round3d&>(*profile);
            const Point3d f = Foot(round.centre);
            const Circle3d about(f, d, std::sqrt(DistanceSquared(round.centre, f)));
            Vector3d tangent;
            // The tangent at the profile's centre is the direction in which revolution carries it;
            // a profile normal against it counts as reversed, a perpendicular one does not.
            about.Derivatives(about.ParamOfPoint(round.centre), nullptr, &tangent, nullptr);
            return Dot(tangent, round.normal) < -kSenseBand;
        }
        default:
            return false;
    }
}
