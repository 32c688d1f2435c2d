#pragma once
// Brute-force oracles of the distance tests: point/surface distances from
// closed forms written here in the meridian or cross-section plane, dense
// sampling of curves with a golden-section polish, rigid placements of
// whole configurations, and the checks that every distance object's entries
// pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "distance/DistanceBases.h"
#include "geometry/BSplineCurve3d.h"
#include "geometry/Circle3d.h"
#include "geometry/Cone3d.h"
#include "geometry/Cylinder3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/Line3d.h"
#include "geometry/Plane3d.h"
#include "geometry/Polyline3d.h"
#include "geometry/Sphere3d.h"
#include "geometry/Torus3d.h"
#include "geometry/Globals.h"
#include "geometry/Transform3d.h"
#include "vexilcore/geometry/CurveTestSupport.h"

namespace oracle {

using curvetest::Dist;
using curvetest::kPi;

inline Vector3d Sub(const Point3d& a, const Point3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Point3d Add(const Point3d& a, double s, const Vector3d& v) {
    return {a.x + s * v.x, a.y + s * v.y, a.z + s * v.z};
}

// Axial height and radial distance of p about the axis through o along unit k.
inline void AxialRadial(const Point3d& p, const Point3d& o, const Vector3d& k, double& h,
                        double& rho) {
    const Vector3d w = Sub(p, o);
    h = Dot(w, k);
    rho = std::sqrt(std::max(0.0, Dot(w, w) - h * h));
}

// Unsigned distance from p to the surface.
inline double SurfaceDistance(const Surface3d& s, const Point3d& p) {
    switch (s.GetType()) {
        case SurfacePlane: {
            const auto& pl = static_cast<const Plane3d&>(s);
            return std::fabs(Dot(pl.normal, p) - pl.d);
        }
        case SurfaceSphere: {
            const auto& sp = static_cast<const Sphere3d&>(s);
            return std::fabs(Dist(p, sp.centre) - sp.radius);
        }
        case SurfaceCylinder: {
            const auto& c = static_cast<const Cylinder3d&>(s);
            double h, rho;
            AxialRadial(p, c.axis.origin, c.axis.direction, h, rho);
            return std::fabs(rho - c.radius);
        }
        case SurfaceCone: {
            // The generator is the ray (sin a, cos a) of the meridian plane.
            const auto& c = static_cast<const Cone3d&>(s);
            double h, rho;
            AxialRadial(p, c.apex, c.axis, h, rho);
            const double sa = std::sin(c.halfAngle), ca = std::cos(c.halfAngle);
            const double along = rho * sa + h * ca;
            if (along <= 0.0) return std::sqrt(rho * rho + h * h);
            return std::fabs(rho * ca - h * sa);
        }
        case SurfaceTorus: {
            const auto& t = static_cast<const Torus3d&>(s);
            double h, rho;
            AxialRadial(p, t.centre, t.axis, h, rho);
            // Both tube circles of the meridian plane count (r > R).
            const double dr = rho - t.majorRadius, dr2 = rho + t.majorRadius;
            return std::min(std::fabs(std::sqrt(dr * dr + h * h) - t.minorRadius),
                            std::fabs(std::sqrt(dr2 * dr2 + h * h) - t.minorRadius));
        }
        default:
            ADD_FAILURE() << "no oracle for surface type " << s.GetType();
            return 0.0;
    }
}

// A curve as a function of one parameter over [lo, hi].
struct Sampler {
    std::function<Point3d(double)> at;
    double lo = 0.0;
    double hi = 1.0;
};

// Lines are sampled over [-reach, reach] about their origin.
inline Sampler SamplerOf(const Curve3d& c, double reach = 60.0) {
    Sampler s;
    switch (c.GetKind()) {
        case CurveLine:
            s.lo = -reach;
            s.hi = reach;
            break;
        case CurveCircle:
        case CurveEllipse:
            s.hi = 2.0 * kPi;
            break;
        case CurveBSpline: {
            const auto& b = static_cast<const BSplineCurve3d&>(c);
            s.lo = b.rangeStart;
            s.hi = b.rangeEnd;
            break;
        }
        default:
            break;
    }
    if (c.GetKind() == CurvePolyline) {
        const auto* poly = static_cast<const Polyline3d*>(&c);
        s.at = [poly](double t) {
            Point3d p;
            return poly->Evaluate(p, t);
        };
    } else {
        const Curve3d* curve = &c;
        s.at = [curve](double t) {
            Point3d p;
            return curve->Evaluate(p, t);
        };
    }
    return s;
}

struct Minimum {
    double value = 1e300;
    double param = 0.0;
};

// Dense samples, then a golden-section polish around every sample that is
// a local minimum of the samples (the best one found wins).
inline Minimum Minimise(const Sampler& s, const std::function<double(const Point3d&)>& f,
                        int n = 6000) {
    std::vector<double> v(static_cast<size_t>(n) + 1);
    const double h = (s.hi - s.lo) / n;
    for (int i = 0; i <= n; ++i) v[static_cast<size_t>(i)] = f(s.at(s.lo + i * h));
    Minimum best;
    for (int i = 0; i <= n; ++i) {
        const size_t k = static_cast<size_t>(i);
        const bool local = (i == 0 || v[k] <= v[k - 1]) && (i == n || v[k] <= v[k + 1]);
        if (!local) continue;
        double a = std::max(s.lo, s.lo + (i - 1) * h), b = std::min(s.hi, s.lo + (i + 1) * h);
        const double g = 0.6180339887498949;
        double x1 = b - g * (b - a), x2 = a + g * (b - a);
        double f1 = f(s.at(x1)), f2 = f(s.at(x2));
        for (int it = 0; it < 100; ++it) {
            if (f1 < f2) {
                b = x2;
                x2 = x1;
                f2 = f1;
                x1 = b - g * (b - a);
                f1 = f(s.at(x1));
            } else {
                a = x1;
                x1 = x2;
                f1 = f2;
                x2 = a + g * (b - a);
                f2 = f(s.at(x2));
            }
        }
        const double x = 0.5 * (a + b);
        double fx = f(s.at(x));
        double px = x;
        if (v[k] < fx) {
            fx = v[k];
            px = s.lo + i * h;
        }
        if (fx < best.value) {
            best.value = fx;
            best.param = px;
        }
    }
    return best;
}

// The parameters of the local minima of f along the curve (polished); on an
// open curve an end where f grows inwards is one.
inline std::vector<double> LocalMinima(const Sampler& s,
                                       const std::function<double(const Point3d&)>& f,
                                       bool periodic, int n = 20000) {
    std::vector<double> v(static_cast<size_t>(n));
    const double h = (s.hi - s.lo) / (periodic ? n : n - 1);
    for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = f(s.at(s.lo + i * h));
    std::vector<double> out;
    for (int i = 0; i < n; ++i) {
        const size_t k = static_cast<size_t>(i);
        const bool first = i == 0, last = i == n - 1;
        // An open curve's ends count when the distance grows away from them.
        double before = v[first ? static_cast<size_t>(n - 1) : k - 1];
        double after = v[last ? 0 : k + 1];
        if (!periodic && first) before = INFINITY;
        if (!periodic && last) after = INFINITY;
        if (v[k] < before && v[k] <= after) {
            Sampler local = s;
            local.lo = s.lo + (i - 1) * h;
            local.hi = s.lo + (i + 1) * h;
            if (!periodic) {
                local.lo = std::max(local.lo, s.lo);
                local.hi = std::min(local.hi, s.hi);
            }
            out.push_back(Minimise(local, f, 4).param);
        }
    }
    return out;
}

// Whether f at t is the lowest within reach of it along the curve: a
// sampled class brackets a minimum whose neighbourhood of its sample steps
// holds nothing lower.
inline bool LowestAround(const Sampler& s, const std::function<double(const Point3d&)>& f, double t,
                         double reach, bool closed) {
    const double v = f(s.at(t));
    for (int i = -100; i <= 100; ++i) {
        double u = t + reach * i / 100.0;
        if (!closed) u = std::clamp(u, s.lo, s.hi);
        if (f(s.at(u)) < v - 1e-12) return false;
    }
    return true;
}

// Distance from p to the curve.
inline double CurveDistance(const Curve3d& c, const Point3d& p) {
    if (c.GetKind() == CurvePoint) {
        Point3d q;
        return Dist(c.Evaluate(q, 0.0), p);
    }
    if (c.GetKind() == CurveLine) return std::sqrt(static_cast<const Line3d&>(c).DistanceSquared(p));
    if (c.GetKind() == CurveCircle) {
        const auto& ci = static_cast<const Circle3d&>(c);
        double h, rho;
        AxialRadial(p, ci.centre, ci.normal, h, rho);
        return std::hypot(rho - ci.radius, h);
    }
    if (c.GetKind() == CurvePolyline) {
        const auto& poly = static_cast<const Polyline3d&>(c);
        return poly.DistanceToPoint(p);
    }
    return Minimise(SamplerOf(c), [&](const Point3d& q) { return Dist(q, p); }, 2000).value;
}

// The true distance between a curve and a surface, and between two curves
// (the first sampled, the second measured by CurveDistance).
inline double CurveSurfaceTruth(const Curve3d& c, const Surface3d& s) {
    return Minimise(SamplerOf(c), [&](const Point3d& q) { return SurfaceDistance(s, q); }).value;
}
inline double CurveCurveTruth(const Curve3d& sampled, const Curve3d& measured) {
    return Minimise(SamplerOf(sampled), [&](const Point3d& q) {
               return CurveDistance(measured, q);
           }).value;
}

// Distances from the entry's curves, evaluated at a few common parameters,
// to their objects, and between the two sides against the stored distance.
struct EntryCheck {
    std::function<double(const Point3d&)> offA;
    std::function<double(const Point3d&)> offB;
    // Stands for a point object: the point itself.
    const Point3d* pointA = nullptr;
    double onTol = 1e-9;
    double matchTol = 1e-9;
};

inline const double kCommonParams[] = {0.0, 0.4, 1.3, 2.9, 4.6};

inline void CheckEntry(const Curve3d* a, const Curve3d& b, double stored, const EntryCheck& check) {
    ASSERT_TRUE(std::isfinite(stored));
    EXPECT_GE(stored, 0.0);
    for (const double t : kCommonParams) {
        Point3d pa, pb;
        if (a) a->Evaluate(pa, t); else pa = *check.pointA;
        b.Evaluate(pb, t);
        ASSERT_TRUE(std::isfinite(pa.x) && std::isfinite(pa.y) && std::isfinite(pa.z));
        ASSERT_TRUE(std::isfinite(pb.x) && std::isfinite(pb.y) && std::isfinite(pb.z));
        if (a) { EXPECT_LE(check.offA(pa), check.onTol) << "side A off its object at t=" << t; }
        EXPECT_LE(check.offB(pb), check.onTol) << "side B off its object at t=" << t;
        EXPECT_NEAR(Dist(pa, pb), stored, check.matchTol) << "at t=" << t;
    }
}

// Every entry of a pair object; returns the smallest stored distance
// (+infinity without entries).
template <class Dist_>
double CheckPairEntries(const Dist_& d, const EntryCheck& check) {
    EXPECT_EQ(d.closestA.size(), d.closestB.size());
    EXPECT_EQ(d.closestA.size(), d.distances.size());
    double best = INFINITY;
    for (size_t i = 0; i < d.distances.size() && i < d.closestA.size() && i < d.closestB.size();
         ++i) {
        SCOPED_TRACE(testing::Message() << "entry " << i);
        EXPECT_NE(d.closestA[i], nullptr);
        EXPECT_NE(d.closestB[i], nullptr);
        if (!d.closestA[i] || !d.closestB[i]) continue;
        CheckEntry(d.closestA[i].get(), *d.closestB[i], d.distances[i], check);
        best = std::min(best, d.distances[i]);
    }
    return best;
}

// A rigid placement of a whole configuration.
struct Placement {
    Transform3d T;
    Point3d P(const Point3d& p) const {
        Point3d out;
        return T.ApplyToPoint(out, p);
    }
    Vector3d V(const Vector3d& v) const {
        Vector3d out;
        T.ApplyToVector(out, v);
        Normalize(out);
        return out;
    }
};

// The surface moved by a placement, built from its moved parameters.
inline std::unique_ptr<Surface3d> PlacedSurface(const Surface3d& s, const Placement& pl) {
    switch (s.GetType()) {
        case SurfacePlane: {
            const auto& p = static_cast<const Plane3d&>(s);
            const Vector3d n = pl.V(p.normal);
            return std::make_unique<Plane3d>(n, Dot(n, pl.P(Point3d{p.d * p.normal.x,
                                                                    p.d * p.normal.y,
                                                                    p.d * p.normal.z})));
        }
        case SurfaceSphere: {
            const auto& p = static_cast<const Sphere3d&>(s);
            return std::make_unique<Sphere3d>(pl.P(p.centre), p.radius);
        }
        case SurfaceCylinder: {
            const auto& p = static_cast<const Cylinder3d&>(s);
            return std::make_unique<Cylinder3d>(
                Line3d(pl.P(p.axis.origin), pl.V(p.axis.direction)), p.radius);
        }
        case SurfaceCone: {
            const auto& p = static_cast<const Cone3d&>(s);
            return std::make_unique<Cone3d>(pl.P(p.apex), pl.V(p.axis), p.halfAngle);
        }
        case SurfaceTorus: {
            const auto& p = static_cast<const Torus3d&>(s);
            return std::make_unique<Torus3d>(pl.P(p.centre), pl.V(p.axis), p.majorRadius,
                                             p.minorRadius);
        }
        default:
            ADD_FAILURE() << "cannot place surface type " << s.GetType();
            return nullptr;
    }
}

// The curve moved by a placement (a polyline through its edge side).
inline std::unique_ptr<Curve3d> PlacedCurve(const Curve3d& c, const Placement& pl) {
    if (c.GetKind() == CurvePolyline) {
        const auto& poly = static_cast<const Polyline3d&>(c);
        return std::make_unique<Polyline3d>(
            static_cast<const Polyline3d&>(*static_cast<const Edge3d&>(poly).Transformed(&pl.T)));
    }
    return c.Transformed(&pl.T);
}

// The identity and a few fixed random rigid motions.
inline std::vector<Placement> Placements() {
    std::vector<Placement> out(1);
    std::mt19937 rng(20261219);
    for (int i = 0; i < 3; ++i) out.push_back({curvetest::RandomPlacement(rng, 1.0)});
    return out;
}

// Ortho frame helpers for building test geometry.
inline Vector3d Unit(double x, double y, double z) {
    Vector3d v{x, y, z};
    Normalize(v);
    return v;
}
inline Vector3d Perp(const Vector3d& n) {
    Vector3d u, v;
    PerpendicularFrame(n, u, v);
    return u;
}

// A clamped B-spline of the given degree through uniform knots on [k0, k1].
inline std::unique_ptr<BSplineCurve3d> Spline(int degree, const std::vector<Point3d>& points,
                                              double k0 = 0.0, double k1 = 1.0) {
    const int n = static_cast<int>(points.size());
    std::vector<double> knots;
    for (int i = 0; i <= degree; ++i) knots.push_back(k0);
    const int inner = n - degree - 1;
    for (int i = 1; i <= inner; ++i) knots.push_back(k0 + (k1 - k0) * i / (inner + 1));
    for (int i = 0; i <= degree; ++i) knots.push_back(k1);
    auto s = std::make_unique<BSplineCurve3d>();
    EXPECT_TRUE(s->Init(degree, points, knots));
    return s;
}

inline EntryCheck CurveSurfaceCheck(const Curve3d& c, const Surface3d& s, double scale) {
    EntryCheck check;
    const Curve3d* curve = &c;
    const Surface3d* surface = &s;
    check.offA = [curve](const Point3d& p) { return CurveDistance(*curve, p); };
    check.offB = [surface](const Point3d& p) { return SurfaceDistance(*surface, p); };
    check.onTol = 1e-9 * scale;
    check.matchTol = 1e-9 * scale;
    return check;
}

inline Point3d At(const Curve3d& c, double t) {
    Point3d p;
    return c.Evaluate(p, t);
}

// The entries of a curve/curve object as pairs of points at parameter 0,
// with their stored distances.
struct Pair {
    Point3d a, b;
    double d;
};

template <class D>
std::vector<Pair> Pairs(const D& dist) {
    std::vector<Pair> out;
    for (size_t i = 0; i < dist.distances.size(); ++i)
        out.push_back({At(*dist.closestA[i], 0), At(*dist.closestB[i], 0), dist.distances[i]});
    return out;
}

// Each expected pair occurs among the entries (in any order).
inline void ExpectPairs(const std::vector<Pair>& got, const std::vector<Pair>& want, double tol) {
    testing::Message all;
    for (const Pair& g : got)
        all << " (" << g.a.x << "," << g.a.y << "," << g.a.z << ")-(" << g.b.x << "," << g.b.y << ","
            << g.b.z << ")@" << g.d;
    SCOPED_TRACE(all);
    ASSERT_EQ(got.size(), want.size());
    for (const Pair& w : want) {
        bool found = false;
        for (const Pair& g : got)
            found = found || (Dist(g.a, w.a) < tol && Dist(g.b, w.b) < tol && std::fabs(g.d - w.d) < tol);
        EXPECT_TRUE(found) << "(" << w.a.x << "," << w.a.y << "," << w.a.z << ") - (" << w.b.x << ","
                           << w.b.y << "," << w.b.z << ") at " << w.d;
    }
}

}  // namespace oracle
