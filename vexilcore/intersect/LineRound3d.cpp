#include "intersect/LineRound3d.h"

#include <cmath>

#include "geometry/Angles.h"
#include "geometry/Globals.h"
#include "geometry/Surface3d.h"
#include "geometry/Tolerance.h"

namespace {
// |d . n| below this: the line is parallel to the round's plane.
constexpr double kParallelToPlane = 1e-9;

// The length that tells a touch from a crossing: the engine's tolerance
// while one computes, else the caller's record.
double TouchBand(const Tolerance* tol) {
    if (HasActiveToleranceScope() || !tol) return ActiveLinearTolerance();
    return tol->linear;
}
}  // namespace

LineRound3d::LineRound3d(const Line3d& l, const Round3d& r, int32_t surfaceKind,
                         const Tolerance* tol)
    : line(&l), round(&r), tolerance(tol) {
    if (surfaceKind == SurfacePlane) {
        caseKind = 0;
    } else if (surfaceKind == SurfaceCylinder || surfaceKind == SurfaceCone) {
        caseKind = 2;
    } else if (std::fabs(Dot(l.direction, r.normal)) < kParallelToPlane) {
        const double height = Dot(r.normal, l.origin) - Dot(r.normal, r.centre);
        caseKind = tol->linear > std::fabs(height) ? 0 : 1;
    } else {
        caseKind = 2;
    }
}

double RoundAngleOfPoint(const Round3d& round, const Point3d& p) {
    // By atan2 on both axes: the round's ParamOfPoint takes an acos, which
    // snaps to 0 or pi within a clamp and loses half the digits near there,
    // far more than the tolerance on a large round.
    Vector3d d;
    Subtract(p, round.centre, d);
    double x = Dot(d, round.xAxis), y = Dot(d, round.yAxis);
    if (round.GetKind() == CurveEllipse) {
        const auto& e = static_cast<const Ellipse3d&>(round);
        x /= e.semiMajor;
        y /= e.semiMinor;
    }
    const double angle = std::atan2(y, x);
    return angle < 0.0 ? angle + vexil::detail::kTwoPi : angle;
}

void LineRound3d::AddLineHit(double t, uint8_t kind) {
    Point3d p;
    line->Evaluate(p, t);
    AddHit(t, RoundAngleOfPoint(*round, p), kind);
}

void LineRound3d::IntersectPlaneCrossing() {
    const double x = Dot(line->direction, round->normal);
    if (tolerance->linear > std::fabs(x)) return;
    Vector3d w;
    Subtract(round->centre, line->origin, w);
    AddLineHit(Dot(w, round->normal) / x, CurveHitCrossing);
}

LineCircle3d::LineCircle3d(const Line3d& l, const Circle3d& circle, int32_t surfaceKind,
                           const Tolerance* tol)
    : LineRound3d(l, circle, surfaceKind, tol) {
    if (caseKind == 0) Compute();
    if (caseKind == 2) IntersectPlaneCrossing();
}

void LineCircle3d::Compute() {
    count = 0;
    const Circle3d& circle = static_cast<const Circle3d&>(*round);
    const double r = circle.radius;
    const double delta = std::sqrt(line->DistanceSquared(circle.centre));
    const double tol = TouchBand(tolerance);
    if (delta > r && std::fabs(delta - r) >= tol) return;
    Vector3d w;
    Subtract(line->origin, circle.centre, w);
    const double h = Dot(w, line->direction);
    if (tol > std::fabs(delta - r)) {
        AddLineHit(-h, CurveHitTouching);
        return;
    }
    const double root = std::sqrt(std::fmax(0.0, h * h - (Dot(w, w) - r * r)));
    AddLineHit(root - h, CurveHitCrossing);
    AddLineHit(-h - root, CurveHitCrossing);
}

LineEllipse3d::LineEllipse3d(const Line3d& l, const Ellipse3d& ellipse, int32_t surfaceKind,
                             const Tolerance* tol)
    : LineRound3d(l, ellipse, surfaceKind, tol) {
    if (caseKind == 0) Compute();
    if (caseKind == 2) IntersectPlaneCrossing();
}

void LineEllipse3d::Compute() {
    count = 0;
    const Ellipse3d& e = static_cast<const Ellipse3d&>(*round);
    const double a = e.semiMajor, b = e.semiMinor;
    Vector3d w;
    Subtract(line->origin, e.centre, w);
    const double ox = Dot(w, e.xAxis), oy = Dot(w, e.yAxis);
    const double ex = Dot(line->direction, e.xAxis), ey = Dot(line->direction, e.yAxis);
    const double along = std::hypot(ex, ey);
    if (!(along > 0.0)) return;
    // Touching or crossing is told on the closest approach, not on the
    // discriminant: a crossing a hair deep is long where the rim is flat,
    // and the discriminant grows with the size. The line's unit normal in
    // the plane is (nx, ny); the ellipse's support in that direction is h.
    const double nx = -ey / along, ny = ex / along;
    const double reach = nx * ox + ny * oy;
    const double h = std::hypot(a * nx, b * ny);
    const double gap = std::fabs(reach) - h;
    const double tol = TouchBand(tolerance);
    if (gap >= tol) return;
    if (gap > -tol) {
        // The foot on the line of the ellipse's point of tangency.
        const double side = reach < 0.0 ? -1.0 : 1.0;
        const double px = side * a * a * nx / h, py = side * b * b * ny / h;
        AddLineHit(((px - ox) * ex + (py - oy) * ey) / (along * along), CurveHitTouching);
        return;
    }
    const double k = (a / b) * (a / b);
    const double F = ox * ex + k * oy * ey;
    const double Q = ex * ex + k * ey * ey;
    const double D = F * F - (ox * ox + k * oy * oy - a * a) * Q;
    const double root = std::sqrt(std::fmax(0.0, D));
    AddLineHit((root - F) / Q, CurveHitCrossing);
    AddLineHit((-F - root) / Q, CurveHitCrossing);
}
