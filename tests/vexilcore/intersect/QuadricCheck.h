#pragma once
// Independent checks for the quadric surface pairs: implicit signed
// distances of the four surfaces, points sampled along every result curve,
// and a brute-force trace of the true intersection along the rulings of a
// cylinder or cone.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "geometry/Circle3d.h"
#include "geometry/Cone3d.h"
#include "geometry/CurveKind.h"
#include "geometry/Cylinder3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/Hyperbola3d.h"
#include "geometry/Line3d.h"
#include "geometry/Plane3d.h"
#include "geometry/PointCrv3d.h"
#include "geometry/Polyline3d.h"
#include "geometry/Sphere3d.h"
#include "intersect/SurfaceSurfaceIntersector.h"

namespace qcheck {
inline constexpr double kPi = 3.141592653589793;

using Field = std::function<double(const Point3d&)>;

inline Vector3d Sub(const Vector3d& a, const Vector3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector3d Add(const Vector3d& a, const Vector3d& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vector3d Mul(double s, const Vector3d& v) { return {s * v.x, s * v.y, s * v.z}; }
inline double Len(const Vector3d& v) { return std::sqrt(Dot(v, v)); }

// Zero exactly on the surface, in units of length (to first order).
inline Field Of(const Plane3d& p) {
    return [p](const Point3d& x) { return Dot(p.normal, x) - p.d; };
}
inline Field Of(const Sphere3d& s) {
    return [s](const Point3d& x) { return Len(Sub(x, s.centre)) - s.radius; };
}
inline Field Of(const Cylinder3d& c) {
    return [c](const Point3d& x) { return std::sqrt(c.axis.DistanceSquared(x)) - c.radius; };
}
// Negative inside the nappe; positive everywhere behind the apex, so the
// zero set is the nappe alone.
inline Field Of(const Cone3d& c) {
    return [c](const Point3d& x) {
        const Vector3d w = Sub(x, c.apex);
        const double z = Dot(w, c.axis);
        const double rho = Len(Sub(w, Mul(z, c.axis)));
        return rho * std::cos(c.halfAngle) - z * std::sin(c.halfAngle);
    };
}

// Points along a result curve: the vertices of a polyline, the point of a
// point curve, samples of the exact kinds.
inline std::vector<Point3d> Samples(const Curve3d& curve) {
    std::vector<Point3d> out;
    Point3d p;
    switch (curve.GetKind()) {
        case CurvePolyline: return static_cast<const Polyline3d&>(curve).points;
        case CurvePoint: out.push_back(static_cast<const PointCrv3d&>(curve).point); return out;
        case CurveLine:
            // Lines through a cone's apex run into the nappe for t >= 0.
            for (double t = 0.0; t <= 4.0; t += 0.25) out.push_back(curve.Evaluate(p, t));
            return out;
        case CurveHyperbola:
            for (double t = -1.2; t <= 1.2; t += 0.1) out.push_back(curve.Evaluate(p, t));
            return out;
        case CurveParabola:
            for (double t = -2.0; t <= 2.0; t += 0.2) out.push_back(curve.Evaluate(p, t));
            return out;
        default:
            for (int i = 0; i < 24; ++i) out.push_back(curve.Evaluate(p, 2.0 * kPi * i / 24.0));
            return out;
    }
}

// Every result point lies on both surfaces within rel times its size.
inline void ExpectOnBoth(const SurfaceSurfaceIntersector& ints, const Field& fa, const Field& fb,
                         double rel, const char* what) {
    ASSERT_EQ(ints.curves.size(), ints.touching.size());
    for (const auto& c : ints.curves) {
        for (const Point3d& p : Samples(*c)) {
            const double scale = std::fmax(1.0, Len(p));
            EXPECT_LE(std::fabs(fa(p)), rel * scale) << what << " kind " << c->GetKind();
            EXPECT_LE(std::fabs(fb(p)), rel * scale) << what << " kind " << c->GetKind();
        }
    }
}

inline double DistanceToSegment(const Point3d& p, const Point3d& a, const Point3d& b) {
    const Vector3d ab = Sub(b, a);
    const double l2 = Dot(ab, ab);
    double t = l2 > 0.0 ? Dot(Sub(p, a), ab) / l2 : 0.0;
    t = std::fmax(0.0, std::fmin(1.0, t));
    return Len(Sub(p, Add(a, Mul(t, ab))));
}

// Distance from p to the nearest result polyline (its closing segment included).
inline double DistanceToPolylines(const SurfaceSurfaceIntersector& ints, const Point3d& p) {
    double best = 1e300;
    for (const auto& c : ints.curves) {
        if (c->GetKind() != CurvePolyline) continue;
        const auto& pl = static_cast<const Polyline3d&>(*c);
        const auto& v = pl.points;
        for (size_t i = 0; i < v.size(); ++i) {
            if (i + 1 < v.size())
                best = std::fmin(best, DistanceToSegment(p, v[i], v[i + 1]));
            else if (pl.closed)
                best = std::fmin(best, DistanceToSegment(p, v[i], v[0]));
            else
                best = std::fmin(best, Len(Sub(p, v[i])));
        }
    }
    return best;
}

// The true intersection, by brute force: sign changes of the other
// surface's field along rulings of a cylinder (s in [-reach, reach]) or a
// cone (s in [0, reach]), refined by bisection.
inline std::vector<Point3d> TraceAlongRulings(const std::function<Point3d(double, double)>& at,
                                              double s0, double s1, const Field& other,
                                              int angles = 90, int steps = 400) {
    std::vector<Point3d> out;
    for (int i = 0; i < angles; ++i) {
        const double th = 2.0 * kPi * (i + 0.37) / angles;
        double prevS = s0, prevF = other(at(th, s0));
        for (int j = 1; j <= steps; ++j) {
            const double s = s0 + (s1 - s0) * j / steps;
            const double f = other(at(th, s));
            if ((prevF < 0.0) != (f < 0.0)) {
                double lo = prevS, hi = s, flo = prevF;
                for (int k = 0; k < 60; ++k) {
                    const double mid = 0.5 * (lo + hi);
                    const double fm = other(at(th, mid));
                    if ((fm < 0.0) == (flo < 0.0)) {
                        lo = mid;
                        flo = fm;
                    } else {
                        hi = mid;
                    }
                }
                out.push_back(at(th, 0.5 * (lo + hi)));
            }
            prevS = s;
            prevF = f;
        }
    }
    return out;
}

inline std::function<Point3d(double, double)> RulingsOf(const Cylinder3d& c) {
    Vector3d u, v;
    PerpendicularFrame(c.axis.direction, u, v);
    return [c, u, v](double th, double s) {
        return Add(Add(c.axis.origin, Mul(s, c.axis.direction)),
                   Add(Mul(c.radius * std::cos(th), u), Mul(c.radius * std::sin(th), v)));
    };
}
inline std::function<Point3d(double, double)> RulingsOf(const Cone3d& c) {
    Vector3d u, v;
    PerpendicularFrame(c.axis, u, v);
    const double t = std::tan(c.halfAngle);
    return [c, u, v, t](double th, double s) {
        return Add(Add(c.apex, Mul(s, c.axis)),
                   Add(Mul(s * t * std::cos(th), u), Mul(s * t * std::sin(th), v)));
    };
}

inline Vector3d RandomUnit(std::mt19937& rng) {
    std::normal_distribution<double> g(0.0, 1.0);
    for (;;) {
        Vector3d v{g(rng), g(rng), g(rng)};
        if (Normalize(v) > 0.1) return v;
    }
}
inline Point3d RandomPoint(std::mt19937& rng, double r) {
    std::uniform_real_distribution<double> u(-r, r);
    return {u(rng), u(rng), u(rng)};
}
}  // namespace qcheck
