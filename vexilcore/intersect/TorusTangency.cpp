#include "intersect/TorusTangency.h"

#include <cmath>
#include <memory>

#include "geometry/Angles.h"
#include "geometry/PointCrv3d.h"
#include "geometry/Polyline3d.h"
#include "geometry/Surface3d.h"
#include "geometry/Tolerance.h"
#include "geometry/Torus3d.h"
#include "intersect/QuadricVec.h"
#include "intersect/SurfaceFoot.h"
#include "intersect/SurfaceSurfaceIntersector.h"
#include "intersect/ZeroCurves.h"

using namespace vexil::detail;

namespace {
// Samples of the centre circle; a local minimum is then refined between
// its neighbours.
constexpr int kCircleSamples = 256;
// A found point this near (in tube radii) one the pair routine gave is
// that point: at a contact of higher order (a ruling along the tube's flat
// rim) the place is fixed only to a root of the tolerance.
constexpr double kSamePoint = 0.1;
// Below this a direction has no length of its own.
constexpr double kTiny = 1e-14;

// The point of the torus's centre circle at angle t.
Point3d CirclePoint(const Torus3d& torus, const Vector3d& u, const Vector3d& v, double t) {
    const double R = std::fabs(torus.majorRadius);
    return Plus(torus.centre, Plus(Times(R * std::cos(t), u), Times(R * std::sin(t), v)));
}
}  // namespace

void TorusTangentPoints(const Torus3d& torus, const Surface3d& other, double tolerance,
                        std::vector<Point3d>& out) {
    Vector3d u, v;
    PerpendicularFrame(torus.axis, u, v);
    const double r = torus.minorRadius;
    const auto gap = [&](double t, Point3d* at) {
        const Point3d c = CirclePoint(torus, u, v, t);
        Point3d foot;
        if (!SurfaceFoot(other, c, foot)) return HUGE_VAL;
        if (at) {
            // Halfway between the foot and the tube's point towards it.
            const Vector3d w = Minus(foot, c);
            const double l = Length(w);
            const Point3d onTube = l > kTiny ? Along(c, r / l, w) : foot;
            *at = Times(0.5, Plus(foot, onTube));
        }
        return DistanceOf(c, foot) - r;
    };
    const double step = kTwoPi / kCircleSamples;
    double g[kCircleSamples];
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (int i = 0; i < kCircleSamples; ++i) {
        g[i] = gap(i * step, nullptr);
        lo = std::fmin(lo, g[i]);
        hi = std::fmax(hi, g[i]);
    }
    // A distance that does not change round the circle is a circle of
    // contact, or no contact at all.
    if (!(hi - lo > tolerance)) return;
    // A spindle's inner sheet meets the other surface where the gap from
    // the far side's centre is greatest along the circle: maxima count too,
    // and a point counts only on the torus's own sheet.
    const double R = std::fabs(torus.majorRadius);
    const bool spindle = r > R;
    const auto onSheet = [&](const Point3d& p) {
        if (!spindle) return true;
        const Vector3d w = Minus(p, torus.centre);
        const double h = Dot(w, torus.axis);
        const double rho = std::sqrt(std::fmax(0.0, Dot(w, w) - h * h));
        const double outer = std::fabs(std::hypot(rho - R, h) - r);
        const double inner = std::fabs(std::hypot(rho + R, h) - r);
        return torus.majorRadius >= 0.0 ? outer <= inner : inner <= outer;
    };
    for (int i = 0; i < kCircleSamples; ++i) {
        const double before = g[(i + kCircleSamples - 1) % kCircleSamples];
        const double after = g[(i + 1) % kCircleSamples];
        const bool low = g[i] < before && g[i] <= after;
        const bool high = spindle && g[i] > before && g[i] >= after;
        if (!low && !high) continue;
        const double sign = low ? 1.0 : -1.0;
        const double t = MinimumBetween((i - 1) * step, (i + 1) * step,
                                        [&gap, sign](double x) { return sign * gap(x, nullptr); });
        Point3d p;
        const double best = gap(t, &p);
        if (std::fabs(best) <= tolerance && onSheet(p)) out.push_back(p);
    }
}

bool AddTorusTangentPoints(SurfaceSurfaceIntersector& ints, const Torus3d& torus,
                           const Surface3d& other) {
    std::vector<Point3d> points;
    TorusTangentPoints(torus, other, ints.tolerance->linear, points);
    bool added = false;
    const double near = kSamePoint * torus.minorRadius;
    // The feet on a spindle may lie on its other sheet, which is not its
    // surface: points off either surface's own sheet are no contact.
    Field onOther, onTorus;
    const bool fields = SurfaceSignedField(other, onOther) && SurfaceSignedField(torus, onTorus);
    for (const Point3d& p : points) {
        if (fields && (std::fabs(onOther(p)) > ints.tolerance->linear ||
                       std::fabs(onTorus(p)) > ints.tolerance->linear))
            continue;
        // A sampled curve that stays by the point is the contact seen
        // through rounding (a loop shrunk to it), no crossing.
        for (size_t k = 0; k < ints.curves.size() && k < ints.touching.size(); ++k) {
            const Curve3d* c = ints.curves[k].get();
            if (!c || c->GetKind() != CurvePolyline) continue;
            const auto& poly = static_cast<const Polyline3d&>(*c);
            bool by = !poly.points.empty();
            for (const Point3d& q : poly.points) by = by && DistanceOf(q, p) <= near;
            if (by) ints.touching[k] = true;
        }
        // A point the pair routine found itself is kept as it gave it.
        bool known = false;
        for (const auto& c : ints.curves)
            if (c && c->GetKind() == CurvePoint &&
                DistanceOf(static_cast<const PointCrv3d&>(*c).point, p) <= near)
                known = true;
        if (known) continue;
        ints.AddCurve(std::make_unique<PointCrv3d>(p), true);
        added = true;
    }
    return added;
}
