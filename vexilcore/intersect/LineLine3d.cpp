/*
 * Finds the closest points of two lines in closed form and accepts them as a crossing when their
 * gap is within tolerance; coincident lines are recorded first.
 */
#include "intersect/LineLine3d.h"

#include <cmath>

#include "geometry/Globals.h"
#include "geometry/Tolerance.h"

namespace {
// ||dA . dB| - 1| below this: parallel lines.
constexpr double kParallel = 1e-9;
}  // namespace

LineLine3d::LineLine3d(const Line3d& a, const Line3d& b, const Tolerance* tol) {
    Vector3d w;
    Subtract(b.origin, a.origin, w);
    if (AreLinesCoincident(tol, a, b)) {
        coincident = true;
        offset = Dot(w, a.direction);
        reversed = Dot(a.direction, b.direction) < 0.0;
        return;
    }
    const double k = Dot(a.direction, b.direction);
    // Distinct parallel lines give no hit; leaving here also keeps the divisor 1 - k * k from
    // vanishing.
    if (std::fabs(std::fabs(k) - 1.0) < kParallel) return;
    const double aw = Dot(a.direction, w), bw = Dot(b.direction, w);
    // Perpendicular directions with k = 0, aw = 3 and bw = -2 give tA = 3, tB = 2.
    const double tA = (aw - k * bw) / (1.0 - k * k);
    const double tB = (k * aw - bw) / (1.0 - k * k);
    Point3d pa, pb;
    a.Evaluate(pa, tA);
    b.Evaluate(pb, tB);
    // Skew lines cross when their closest approach is within the tolerance.
    const double gap = tol ? tol->linear : ActiveLinearTolerance();
    if (std::sqrt(DistanceSquared(pa, pb)) <= gap) AddHit(tA, tB, CurveHitCrossing);
}
