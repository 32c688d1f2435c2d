#include "intersect/TorusTangency.h"

#include <cmath>
#include <memory>

#include "geometry/Angles.h"
#include "geometry/Cone3d.h"
#include "geometry/Cylinder3d.h"
#include "geometry/Plane3d.h"
#include "geometry/PointCrv3d.h"
#include "geometry/Sphere3d.h"
#include "geometry/Surface3d.h"
#include "geometry/Tolerance.h"
#include "geometry/Torus3d.h"
#include "intersect/QuadricVec.h"
#include "intersect/SurfaceSurfaceIntersector.h"

using namespace vexil::detail;

namespace {
// Samples of the centre circle; a local minimum is then refined between
// its neighbours.
constexpr int kCircleSamples = 256;
constexpr int kRefineSteps = 80;
// A found point this near (in tube radii) one the pair routine gave is
// that point: at a contact of higher order (a ruling along the tube's flat
// rim) the place is fixed only to a root of the tolerance.
constexpr double kSamePoint = 0.1;
// Below this a direction has no length of its own.
constexpr double kTiny = 1e-14;

// The unit part of w across the unit axis, or false on the axis.
bool Across(const Vector3d& w, const Vector3d& axis, Vector3d& out) {
    out = Along(w, -Dot(w, axis), axis);
    const double l = Length(out);
    if (!(l > kTiny)) return false;
    out = Times(1.0 / l, out);
    return true;
}

// The point of the torus's centre circle at angle t.
Point3d CirclePoint(const Torus3d& torus, const Vector3d& u, const Vector3d& v, double t) {
    const double R = std::fabs(torus.majorRadius);
    return Plus(torus.centre, Plus(Times(R * std::cos(t), u), Times(R * std::sin(t), v)));
}
}  // namespace

bool SurfaceFoot(const Surface3d& surface, const Point3d& p, Point3d& foot) {
    switch (surface.GetType()) {
        case SurfacePlane: {
            const auto& s = static_cast<const Plane3d&>(surface);
            foot = Along(p, -(Dot(s.normal, p) - s.d), s.normal);
            return true;
        }
        case SurfaceSphere: {
            const auto& s = static_cast<const Sphere3d&>(surface);
            const Vector3d w = Minus(p, s.centre);
            const double l = Length(w);
            if (!(l > kTiny)) return false;
            foot = Along(s.centre, s.radius / l, w);
            return true;
        }
        case SurfaceCylinder: {
            const auto& s = static_cast<const Cylinder3d&>(surface);
            const Vector3d& a = s.axis.direction;
            const Vector3d w = Minus(p, s.axis.origin);
            Vector3d e;
            if (!Across(w, a, e)) return false;
            foot = Along(Along(s.axis.origin, Dot(w, a), a), s.radius, e);
            return true;
        }
        case SurfaceCone: {
            const auto& s = static_cast<const Cone3d&>(surface);
            const Vector3d w = Minus(p, s.apex);
            Vector3d e;
            if (!Across(w, s.axis, e)) return false;
            // The ruling in p's half-plane; past the apex the apex is nearest.
            const Vector3d g =
                Plus(Times(std::cos(s.halfAngle), s.axis), Times(std::sin(s.halfAngle), e));
            const double t = Dot(w, g);
            foot = t > 0.0 ? Along(s.apex, t, g) : s.apex;
            return true;
        }
        case SurfaceTorus: {
            const auto& s = static_cast<const Torus3d&>(surface);
            Vector3d e;
            if (!Across(Minus(p, s.centre), s.axis, e)) return false;
            const Point3d c = Along(s.centre, std::fabs(s.majorRadius), e);
            const Vector3d w = Minus(p, c);
            const double l = Length(w);
            if (!(l > kTiny)) return false;
            foot = Along(c, s.minorRadius / l, w);
            return true;
        }
        default:
            return false;
    }
}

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
    for (int i = 0; i < kCircleSamples; ++i) {
        const double before = g[(i + kCircleSamples - 1) % kCircleSamples];
        const double after = g[(i + 1) % kCircleSamples];
        if (!(g[i] < before && g[i] <= after)) continue;
        // Golden-section search between the neighbours.
        double a = (i - 1) * step, b = (i + 1) * step;
        constexpr double kGolden = 0.6180339887498949;
        double x1 = b - kGolden * (b - a), x2 = a + kGolden * (b - a);
        double f1 = gap(x1, nullptr), f2 = gap(x2, nullptr);
        for (int k = 0; k < kRefineSteps; ++k) {
            if (f1 < f2) {
                b = x2, x2 = x1, f2 = f1;
                x1 = b - kGolden * (b - a);
                f1 = gap(x1, nullptr);
            } else {
                a = x1, x1 = x2, f1 = f2;
                x2 = a + kGolden * (b - a);
                f2 = gap(x2, nullptr);
            }
        }
        Point3d p;
        const double best = gap(0.5 * (a + b), &p);
        if (std::fabs(best) <= tolerance) out.push_back(p);
    }
}

bool AddTorusTangentPoints(SurfaceSurfaceIntersector& ints, const Torus3d& torus,
                           const Surface3d& other) {
    std::vector<Point3d> points;
    TorusTangentPoints(torus, other, ints.tolerance->linear, points);
    bool added = false;
    for (const Point3d& p : points) {
        // A point the pair routine found itself is kept as it gave it.
        bool known = false;
        for (const auto& c : ints.curves)
            if (c && c->GetKind() == CurvePoint &&
                DistanceOf(static_cast<const PointCrv3d&>(*c).point, p) <=
                    kSamePoint * torus.minorRadius)
                known = true;
        if (known) continue;
        ints.AddCurve(std::make_unique<PointCrv3d>(p), true);
        added = true;
    }
    return added;
}
