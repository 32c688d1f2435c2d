#pragma once
// Oracles of the surface tests: signed distances of points to the surfaces
// (positive on the normal side, outside a cylinder or cone), dense sampling
// of edges, boxes and triangles, random frames, and the check that a
// classification answer agrees with what the samples show.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "engine/OBB.h"
#include "geometry/Cone3d.h"
#include "geometry/Curve3d.h"
#include "geometry/Cylinder3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/Plane3d.h"

namespace sampling {

inline constexpr double kPi = 3.141592653589793;

using SignedDistance = std::function<double(const Point3d&)>;

inline SignedDistance Of(const Plane3d& plane) {
    return [plane](const Point3d& p) { return Dot(plane.normal, p) - plane.d; };
}

inline SignedDistance Of(const Cylinder3d& c) {
    return [c](const Point3d& p) { return std::sqrt(c.axis.DistanceSquared(p)) - c.radius; };
}

// Distance-like: the offset from the generator in the half-plane of p;
// every point behind the apex is outside.
inline SignedDistance Of(const Cone3d& cone) {
    return [cone](const Point3d& p) {
        const Vector3d w{p.x - cone.apex.x, p.y - cone.apex.y, p.z - cone.apex.z};
        const double h = Dot(w, cone.axis);
        const double rho = std::sqrt(std::max(0.0, Dot(w, w) - h * h));
        return rho * std::cos(cone.halfAngle) - h * std::sin(cone.halfAngle);
    };
}

// Counts of samples strictly beyond a band on either side.
struct Sides {
    int minus = 0;
    int plus = 0;
    void Add(double s, double band) {
        if (s < -band) ++minus;
        if (s > band) ++plus;
    }
};

inline Sides SampleEdge(const Edge3d& edge, const SignedDistance& sd, double band, int n = 400) {
    Sides sides;
    const double t0 = edge.StartParam(), t1 = edge.EndParam();
    for (int i = 0; i <= n; ++i) {
        Point3d p;
        edge.Evaluate(p, t0 + (t1 - t0) * i / n);
        sides.Add(sd(p), band);
    }
    return sides;
}

inline Sides SampleTriangle(const Point3d& a, const Point3d& b, const Point3d& c,
                            const SignedDistance& sd, double band, int n = 60) {
    Sides sides;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; i + j <= n; ++j) {
            const double u = double(i) / n, v = double(j) / n, w = 1.0 - u - v;
            sides.Add(sd(Point3d{w * a.x + u * b.x + v * c.x, w * a.y + u * b.y + v * c.y,
                                 w * a.z + u * b.z + v * c.z}),
                      band);
        }
    return sides;
}

inline Sides SampleObb(const OBB& box, const SignedDistance& sd, double band, int n = 8) {
    Sides sides;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j)
            for (int k = 0; k <= n; ++k) {
                const double f[3] = {2.0 * i / n - 1.0, 2.0 * j / n - 1.0, 2.0 * k / n - 1.0};
                const float h[3] = {box.halfExtents.x, box.halfExtents.y, box.halfExtents.z};
                Point3d p{box.center.x, box.center.y, box.center.z};
                for (int a = 0; a < 3; ++a) {
                    p.x += f[a] * h[a] * box.axes[a].x;
                    p.y += f[a] * h[a] * box.axes[a].y;
                    p.z += f[a] * h[a] * box.axes[a].z;
                }
                sides.Add(sd(p), band);
            }
    return sides;
}

// A one-side answer must be confirmed by every sample; a sampled crossing
// may only be answered 3 or 255.
inline void ExpectConsistent(int code, const Sides& sides) {
    if (code == 1 || code == 17) { EXPECT_EQ(sides.minus, 0) << "code " << code; }
    if (code == 2 || code == 18) { EXPECT_EQ(sides.plus, 0) << "code " << code; }
    if (code == 16) { EXPECT_EQ(sides.minus + sides.plus, 0); }
    if (sides.minus > 0 && sides.plus > 0) {
        EXPECT_TRUE(code == 3 || code == 255) << "code " << code;
    }
}

inline Vector3d RandomUnit(std::mt19937& rng) {
    std::normal_distribution<double> g(0.0, 1.0);
    Vector3d v{g(rng), g(rng), g(rng)};
    Normalize(v);
    return v;
}

inline Point3d RandomPoint(std::mt19937& rng, double extent) {
    std::uniform_real_distribution<double> u(-extent, extent);
    return Point3d{u(rng), u(rng), u(rng)};
}

// A unit vector perpendicular to the unit n.
inline Vector3d RandomPerpendicular(std::mt19937& rng, const Vector3d& n) {
    Vector3d v = RandomUnit(rng);
    const double k = Dot(v, n);
    v = Vector3d{v.x - k * n.x, v.y - k * n.y, v.z - k * n.z};
    Normalize(v);
    return v;
}

// An elliptic arc of random centre, plane, size and sweep.
inline EllipticArc3d RandomEllipticArc(std::mt19937& rng) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const Vector3d n = RandomUnit(rng);
    const double ea = 0.1 + u(rng), eb = ea * u(rng);
    return EllipticArc3d(Ellipse3d(RandomPoint(rng, 2.5), n, RandomPerpendicular(rng, n), ea, eb),
                         ParamInterval{0.0, 2 * kPi * u(rng) + 1e-3});
}

inline Point3d Offset(const Point3d& p, double s, const Vector3d& d) {
    return Point3d{p.x + s * d.x, p.y + s * d.y, p.z + s * d.z};
}

}  // namespace sampling
