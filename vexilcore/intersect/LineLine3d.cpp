#include "intersect/LineLine3d.h"

#include <cmath>

#include "geometry/Tolerance.h"

namespace {
// ||dA . dB| - 1| below this: parallel lines.
constexpr double kParallel = 1e-9;
// A closest approach below this is a crossing, whatever the tolerance.
constexpr double kCrossingGap = 1e-4;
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
    if (std::fabs(std::fabs(k) - 1.0) < kParallel) return;
    const double aw = Dot(a.direction, w), bw = Dot(b.direction, w);
    const double tA = (aw - k * bw) / (1.0 - k * k);
    const double tB = (k * aw - bw) / (1.0 - k * k);
    Point3d pa, pb;
    a.Evaluate(pa, tA);
    b.Evaluate(pb, tB);
    if (std::sqrt(DistanceSquared(pa, pb)) < kCrossingGap) AddHit(tA, tB, CurveHitCrossing);
}
