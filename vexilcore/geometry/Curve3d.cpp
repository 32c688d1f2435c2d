/*
 * Supplies the answers a curve or edge gives when its class does not override them, plus two
 * helpers for scaled transforms. The curve defaults are neutral, mostly zero, false or null, so a
 * caller of Transformed or Reversed has to expect null. Edges pass evaluation on to their
 * supporting curve with t unchanged.
 */
#include "geometry/Curve3d.h"

#include <cmath>

#include "geometry/Globals.h"
#include "geometry/Transform3d.h"

double Curve3d::ParamOfPoint(const Point3d&) const { return 0.0; }

std::unique_ptr<Curve3d> Curve3d::Transformed(const Transform3d*) const { return nullptr; }

std::unique_ptr<Curve3d> Curve3d::Reversed() const { return nullptr; }

bool Curve3d::IsPeriodic() const { return false; }

double Curve3d::Period() const { return 0.0; }

const Point3d& Curve3d::Origin() const { return ZeroPoint; }

const Vector3d& Curve3d::RefAxis() const { return UnitX; }

double Curve3d::Radius() const { return 0.0; }

bool Curve3d::IsExact() const { return false; }

bool Curve3d::IsPointOn(const Point3d&, double*) const { return false; }

Point3d& Edge3d::Evaluate(Point3d& out, double t) const { return GetCurve().Evaluate(out, t); }

bool Edge3d::Derivatives(double t, Point3d* point, Vector3d* first, Vector3d* second) const {
    return GetCurve().Derivatives(t, point, first, second);
}

ParamLocation Edge3d::ClassifyParam(double t, const double* tol) const {
    const double a = StartParam();
    const double b = EndParam();
    // tol is read before the first test and must not be null.
    const double e = *tol;
    const Curve3d& curve = GetCurve();
    if (curve.IsPeriodic()) {
        const double period = curve.Period();
        // An edge that covers a whole period has no outside.
        if (b - a > period) return Inside;
        if (e > std::fabs((b - a) - period)) return Inside;
        // Closeness to an end is measured in whole periods.
        const double u = (a - t) / period;
        if (e > std::fabs(u - std::floor(u + 0.5))) return AtStart;
        const double w = (b - t) / period;
        if (e > std::fabs(w - std::floor(w + 0.5))) return AtEnd;
        // A whole number of periods; kept in double so a far-off t cannot
        // overflow an integer.
        t = t + std::floor(w) * period;
    }
    // After the wrap t lies in (b - period, b], so on a periodic curve the start decides. With a =
    // 0, b = 1, period 2 pi and t = 7, w is -0.95, its floor -1, and t becomes 0.72: Inside. t = 5
    // becomes -1.28: Outside.
    if (t < a && std::fabs(t - a) >= e) return Outside;
    if (t > b && std::fabs(t - b) >= e) return Outside;
    if (std::fabs(t - a) < e) return AtStart;
    if (std::fabs(t - b) < e) return AtEnd;
    return Inside;
}

namespace vexil::detail {
Vector3d& MapDirection(const Transform3d& transform, Vector3d& out, const Vector3d& v) {
    transform.ApplyToVector(out, v);
    if (!transform.ScaleIsOne()) Normalize(out);
    return out;
}

double MapLength(const Transform3d& transform, double length) {
    return transform.ScaleIsOne() ? length : std::fabs(transform.s) * length;
}
}  // namespace vexil::detail
