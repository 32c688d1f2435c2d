/*
 * Finds a reference distance by brute force, as one minimisation nested in another. AnchorOf picks
 * a point of the measured surface, SamplerOfSurface turns the other surface into a function of u
 * and v with ranges set about that point, and SurfaceSurfaceTruth minimises over v for each u
 * tried. SurfacePairCheck stands apart from that path and bundles a distance function per surface
 * with two tolerances.
 */
#pragma once
// The true distance between two analytic surfaces: one of them sampled over
// its two parameters (a window about the other's anchor for the unbounded
// kinds), the other measured by the closed-form point distance, each
// parameter polished by the golden-section search of the curve oracle.
#include "DistanceOracle.h"

namespace oracle {

// A point of a surface at two parameters, with the parameters' ranges.
struct SurfaceSampler {
    std::function<Point3d(double, double)> at;
    double uLo = 0.0, uHi = 2.0 * kPi, vLo = 0.0, vHi = 2.0 * kPi;
};

// A plane has no centre, so the foot of the perpendicular from the origin serves; with the unit
// normal (0, 0, 1) and d = 2 that is (0, 0, 2). A type without its own case falls into the torus
// cast, so a new kind needs one here and in SamplerOfSurface.
inline Point3d AnchorOf(const Surface3d& s) {
    switch (s.GetType()) {
        case SurfacePlane: {
            const auto& p = static_cast<const Plane3d&>(s);
            return {p.d * p.normal.x, p.d * p.normal.y, p.d * p.normal.z};
        }
        case SurfaceSphere: return static_cast<const Sphere3d&>(s).centre;
        case SurfaceCylinder: return static_cast<const Cylinder3d&>(s).axis.origin;
        case SurfaceCone: return static_cast<const Cone3d&>(s).apex;
        default: return static_cast<const Torus3d&>(s).centre;
    }
}

inline SurfaceSampler SamplerOfSurface(const Surface3d& s, const Point3d& anchor, double reach) {
    SurfaceSampler out;
    const auto frame = [](const Vector3d& n, Vector3d& x, Vector3d& y) { PerpendicularFrame(n, x, y); };
    switch (s.GetType()) {
        case SurfacePlane: {
            const auto& p = static_cast<const Plane3d&>(s);
            Vector3d x, y;
            frame(p.normal, x, y);
            // Drops the anchor onto the plane to centre the window under it: normal (0, 0, 1), d =
            // 2 and anchor (3, 4, 7) give a signed height of 5 and o = (3, 4, 2).
            const Point3d o = Add(anchor, -(Dot(p.normal, anchor) - p.d), p.normal);
            out.at = [=](double u, double v) { return Add(Add(o, u, x), v, y); };
            out.uLo = out.vLo = -reach;
            out.uHi = out.vHi = reach;
            break;
        }
        case SurfaceSphere: {
            const auto& sp = static_cast<const Sphere3d&>(s);
            const Point3d c = sp.centre;
            const double r = sp.radius;
            out.at = [=](double u, double v) {
                return Point3d{c.x + r * std::cos(v) * std::cos(u), c.y + r * std::cos(v) * std::sin(u),
                               c.z + r * std::sin(v)};
            };
            // Latitude needs only half a turn; the default range of v would cover the sphere
            // twice.
            out.vLo = -kPi / 2;
            out.vHi = kPi / 2;
            break;
        }
        case SurfaceCylinder: {
            const auto& c = static_cast<const Cylinder3d&>(s);
            Vector3d x, y;
            frame(c.axis.direction, x, y);
            const Point3d o = c.axis.origin;
            const Vector3d d = c.axis.direction;
            const double r = c.radius;
            // The anchor's position along the axis, so that the window follows it however far it
            // lies from the axis origin.
            const double t0 = Dot(Sub(anchor, o), d);
            out.at = [=](double u, double v) {
                return Add(Add(Add(o, v, d), r * std::cos(u), x), r * std::sin(u), y);
            };
            out.vLo = t0 - reach;
            out.vHi = t0 + reach;
            break;
        }
        case SurfaceCone: {
            const auto& c = static_cast<const Cone3d&>(s);
            Vector3d x, y;
            frame(c.axis, x, y);
            const Point3d P = c.apex;
            const Vector3d k = c.axis;
            const double ca = std::cos(c.halfAngle), sa = std::sin(c.halfAngle);
            out.at = [=](double u, double v) {
                return Add(Add(Add(P, v * ca, k), v * sa * std::cos(u), x), v * sa * std::sin(u), y);
            };
            // v is the slant length from the apex, and vLo stays 0 to keep to one nappe. The
            // cone's nearest point to some q is no farther from the apex than q is, so this bound
            // serves every q within reach of the anchor.
            out.vHi = Dist(anchor, P) + reach;
            break;
        }
        default: {
            const auto& t = static_cast<const Torus3d&>(s);
            Vector3d x, y;
            frame(t.axis, x, y);
            const Point3d c = t.centre;
            const Vector3d k = t.axis;
            const double R = std::fabs(t.majorRadius), r = t.minorRadius;
            out.at = [=](double u, double v) {
                const double w = R + r * std::cos(v);
                return Add(Add(Add(c, w * std::cos(u), x), w * std::sin(u), y), r * std::sin(v), k);
            };
            break;
        }
    }
    return out;
}

// A sphere or torus is sampled where there is one; else the first surface.
inline double SurfaceSurfaceTruth(const Surface3d& a, const Surface3d& b, double reach = 25.0) {
    const auto compact = [](const Surface3d& s) {
        return s.GetType() == SurfaceSphere || s.GetType() == SurfaceTorus;
    };
    const Surface3d& sampled = compact(b) && !compact(a) ? b : a;
    const Surface3d& measured = &sampled == &a ? b : a;
    // For two unbounded surfaces the result holds only if a closest pair falls inside this window.
    const SurfaceSampler ss = SamplerOfSurface(sampled, AnchorOf(measured), reach);
    Sampler outer;
    outer.lo = ss.uLo;
    outer.hi = ss.uHi;
    // Minimise hands its callback a point, not a parameter, so u travels as the x coordinate and
    // is read back as u.x.
    outer.at = [](double u) { return Point3d{u, 0.0, 0.0}; };
    return Minimise(outer, [&](const Point3d& u) {
               Sampler inner;
               inner.lo = ss.vLo;
               inner.hi = ss.vHi;
               inner.at = [&](double v) { return ss.at(u.x, v); };
               return Minimise(inner, [&](const Point3d& q) { return SurfaceDistance(measured, q); },
                               100).value;
           }, 120).value;
}

// The check keeps the addresses of a and b, so both must outlive it.
inline EntryCheck SurfacePairCheck(const Surface3d& a, const Surface3d& b) {
    EntryCheck check;
    const Surface3d* pa = &a;
    const Surface3d* pb = &b;
    check.offA = [pa](const Point3d& p) { return SurfaceDistance(*pa, p); };
    check.offB = [pb](const Point3d& p) { return SurfaceDistance(*pb, p); };
    // Placed configurations reach about 20 from the origin.
    check.onTol = 2e-8;
    check.matchTol = 2e-8;
    return check;
}

}  // namespace oracle
