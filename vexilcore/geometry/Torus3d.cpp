#include "geometry/Torus3d.h"
#include "geometry/Angles.h"

#include <cmath>

#include "geometry/Globals.h"
#include "geometry/Round3d.h"

Torus3d::Torus3d(const Torus3d& other)
    : Surface3d(other),
      centre(other.centre),
      axis(other.axis),
      majorRadius(other.majorRadius),
      minorRadius(other.minorRadius) {}

Torus3d& Torus3d::operator=(const Torus3d& other) {
    if (this != &other) {
        centre = other.centre;
        axis = other.axis;
        majorRadius = other.majorRadius;
        minorRadius = other.minorRadius;
        worldToLocal.reset();
        localToWorld.reset();
    }
    return *this;
}

namespace {
// On-surface bound of IsPointOn, on the squared torus equation, for models
// of up to kUnitBand units (or down to its inverse); beyond that band the
// equation, an area, is compared at the square of the model's size.
constexpr double kOnTorus = 1e-9;
constexpr int kUnitBand = 3;  // as a power of two

// The factor of kOnTorus: the square of the model's size outside the unit
// band, as a power of two, so every model inside the band keeps the fixed
// bound bit for bit.
double OnTorusScale(double R, double r) {
    const double size = std::fabs(R) + r;
    if (!(size > 0.0) || !std::isfinite(size)) return 1.0;
    const int k = static_cast<int>(std::lround(std::log2(size)));
    const int out = k > kUnitBand ? k - kUnitBand : (k < -kUnitBand ? k + kUnitBand : 0);
    return std::ldexp(1.0, 2 * out);
}
// A local x below this is taken as zero.
constexpr double kAngleBand = 1e-9;

using vexil::detail::kHalfPi;
using vexil::detail::kPi;
using vexil::detail::kTwoPi;

double WrapPositive(double angle) { return angle < 0.0 ? angle + kTwoPi : angle; }
}  // namespace

const Transform3d& Torus3d::BuildWorldToLocal() const {
    if (worldToLocal) return *worldToLocal;
    auto made = std::make_unique<Transform3d>();
    if (localToWorld) {
        *made = *localToWorld;
        made->Invert();
    } else {
        Vector3d u, v;
        PerpendicularFrame(axis, u, v);
        double rows[9];
        MatrixFromAxes(rows, u, v, axis, false);
        made->Set(rows, Vector3d{-Dot(u, centre), -Dot(v, centre), -Dot(axis, centre)}, 1.0);
    }
    worldToLocal = std::move(made);
    return *worldToLocal;
}

const Transform3d& Torus3d::BuildLocalToWorld() const {
    if (localToWorld) return *localToWorld;
    auto made = std::make_unique<Transform3d>();
    if (worldToLocal) {
        *made = *worldToLocal;
        made->Invert();
    } else {
        Vector3d u, v;
        PerpendicularFrame(axis, u, v);
        double columns[9];
        MatrixFromAxes(columns, u, v, axis, true);
        made->Set(columns, centre, 1.0);
    }
    localToWorld = std::move(made);
    return *localToWorld;
}

bool Torus3d::Evaluate(double u, double v, Point3d& p) const {
    const double ring = std::fabs(majorRadius) + minorRadius * std::cos(v);
    const Point3d local{ring * std::cos(u), ring * std::sin(u), minorRadius * std::sin(v)};
    BuildLocalToWorld().ApplyToPoint(p, local);
    return true;
}

bool Torus3d::NormalAtParams(double u, double v, Vector3d& n) const {
    const Vector3d local{std::cos(u) * std::cos(v), std::sin(u) * std::cos(v), std::sin(v)};
    BuildLocalToWorld().ApplyToVector(n, local);
    if (majorRadius < 0.0) Negate(n, n);
    return true;
}

bool Torus3d::ParamsOfPoint(const Point3d& p, double& u, double& v) const {
    AnglesOfPoint(p, u, v, nullptr);
    return true;
}

bool Torus3d::NormalAt(const Point3d& p, Vector3d& n) const {
    double u = 0.0, v = 0.0;
    ParamsOfPoint(p, u, v);
    return NormalAtParams(u, v, n);
}

bool Torus3d::IsPointOn(const Point3d& p) const {
    Point3d l;
    BuildWorldToLocal().ApplyToPoint(l, p);
    const double rho = std::sqrt(l.x * l.x + l.y * l.y);
    const double off = rho - std::fabs(majorRadius);
    return std::fabs(l.z * l.z + off * off - minorRadius * minorRadius) <
           kOnTorus * OnTorusScale(majorRadius, minorRadius);
}

void Torus3d::AnglesOfPoint(const Point3d& p, double& u, double& v, const Point3d* q) const {
    const Transform3d& toLocal = BuildWorldToLocal();
    Point3d l;
    toLocal.ApplyToPoint(l, p);
    const double t = ActiveLinearTolerance();
    const bool atCentre = std::fabs(l.x) < t && std::fabs(l.y) < t && std::fabs(l.z) < t;
    if (atCentre) {
        v = kPi;
        if (!q) {
            u = 0.0;
            return;
        }
        toLocal.ApplyToPoint(l, *q);
    }
    // A negative major radius measures u from the opposite side.
    const bool turned = majorRadius < 0.0;
    const bool onYz = std::fabs(l.x) < kAngleBand;
    if (onYz)
        u = (turned ? l.y < 0.0 : l.y > 0.0) ? kHalfPi : 3.0 * kHalfPi;
    else
        u = WrapPositive(turned ? std::atan2(-l.y, -l.x) : std::atan2(l.y, l.x));
    if (atCentre) return;

    // The distance from the axis and the angle about the tube's centre
    // circle are the nearest torus point's for a point off the surface too;
    // x over cos(u) near u = pi/2, or an arcsine of the height alone near the
    // tube's top and bottom, would move them by far more than the offset.
    const double rho = std::hypot(l.x, l.y);
    const double e = ((turned ? -rho : rho) - majorRadius) / minorRadius;
    const double w = l.z / minorRadius;
    v = WrapPositive(std::atan2(w, e));
}
