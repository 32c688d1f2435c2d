#pragma once
// Shared helpers of the 3D curve tests: random rigid placements, point
// comparisons and finite differences taken only in the tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "geometry/Curve3d.h"
#include "geometry/Transform3d.h"
#include "geometry/Vector3d.h"

namespace curvetest {

inline constexpr double kPi = 3.141592653589793;

inline void ExpectPointNear(const Point3d& a, const Point3d& b, double tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The least of f on [a, b], where it has one, by golden sections.
template <class F>
double GoldenLeast(const F& f, double a, double b, int steps = 200) {
    const double r = 0.5 * (std::sqrt(5.0) - 1.0);
    double c = b - r * (b - a), d = a + r * (b - a), fc = f(c), fd = f(d);
    for (int it = 0; it < steps; ++it) {
        if (fc < fd) {
            b = d, d = c, fd = fc, c = b - r * (b - a), fc = f(c);
        } else {
            a = c, c = d, fc = fd, d = a + r * (b - a), fd = f(d);
        }
    }
    return std::min(fc, fd);
}

inline Vector3d Diff(const Point3d& a, const Point3d& b) {
    return Vector3d{a.x - b.x, a.y - b.y, a.z - b.z};
}

inline double Dist(const Point3d& a, const Point3d& b) { return Length(Diff(a, b)); }

inline Vector3d RandomUnit(std::mt19937& rng) {
    std::normal_distribution<double> g(0.0, 1.0);
    for (;;) {
        Vector3d v{g(rng), g(rng), g(rng)};
        if (Normalize(v) > 1e-3) return v;
    }
}

inline Point3d RandomPoint(std::mt19937& rng, double extent) {
    std::uniform_real_distribution<double> u(-extent, extent);
    return Point3d{u(rng), u(rng), u(rng)};
}

// Rotation about a unit axis (Rodrigues), built independently of the kernel.
inline void AxisAngle(const Vector3d& axis, double angle, double R[9]) {
    const double c = std::cos(angle), s = std::sin(angle), k = 1 - c;
    const double x = axis.x, y = axis.y, z = axis.z;
    const double m[9] = {c + x * x * k,     x * y * k - z * s, x * z * k + y * s,
                         y * x * k + z * s, c + y * y * k,     y * z * k - x * s,
                         z * x * k - y * s, z * y * k + x * s, c + z * z * k};
    for (int i = 0; i < 9; ++i) R[i] = m[i];
}

inline Transform3d RandomPlacement(std::mt19937& rng, double scale) {
    std::uniform_real_distribution<double> angle(-kPi, kPi);
    // One draw a statement: argument order differs between compilers.
    const Vector3d axis = RandomUnit(rng);
    const double turn = angle(rng);
    double R[9];
    AxisAngle(axis, turn, R);
    Transform3d t;
    t.Set(R, RandomPoint(rng, 10.0), scale);
    return t;
}

inline Point3d Apply(const Transform3d& t, const Point3d& p) {
    Point3d out;
    return t.ApplyToPoint(out, p);
}

inline Point3d At(const Curve3d& c, double t) {
    Point3d p;
    return c.Evaluate(p, t);
}

inline Point3d At(const Edge3d& e, double t) {
    Point3d p;
    return e.Evaluate(p, t);
}

// Central difference of Evaluate.
inline Vector3d FiniteFirst(const Curve3d& c, double t, double h) {
    const Point3d a = At(c, t + h), b = At(c, t - h);
    return Vector3d{(a.x - b.x) / (2 * h), (a.y - b.y) / (2 * h), (a.z - b.z) / (2 * h)};
}

inline Vector3d FiniteSecond(const Curve3d& c, double t, double h) {
    const Point3d a = At(c, t + h), m = At(c, t), b = At(c, t - h);
    return Vector3d{(a.x - 2 * m.x + b.x) / (h * h), (a.y - 2 * m.y + b.y) / (h * h),
                    (a.z - 2 * m.z + b.z) / (h * h)};
}

// Angles equal modulo a whole turn.
inline double AngleGap(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 2 * kPi);
    return std::fmin(d, 2 * kPi - d);
}

}  // namespace curvetest
