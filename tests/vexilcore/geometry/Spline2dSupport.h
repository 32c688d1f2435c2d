#pragma once
// Test helpers for parameter-plane B-splines and polylines: random curves,
// an independent recursive de Boor evaluation, and a dense-sampling oracle
// that finds where a curve changes sides of an implicit function.
#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "geometry/BSplineCurve2d.h"

namespace spline2d {

struct SplineData {
    int p = 1;
    std::vector<Point2d> points;
    std::vector<double> knots;
};

// Clamped knots over [lo, hi] with random interior knots.
inline SplineData RandomClamped(std::mt19937& rng, double lo, double hi, int maxDegree = 3,
                                double extent = 2.0) {
    std::uniform_int_distribution<int> degree(1, maxDegree), extra(0, 3);
    std::uniform_real_distribution<double> u(0.0, 1.0), c(-extent, extent);
    SplineData s;
    s.p = degree(rng);
    const int n = s.p + 1 + extra(rng);
    for (int i = 0; i < n; ++i) s.points.push_back(Point2d{c(rng), c(rng)});
    std::vector<double> inner;
    while (static_cast<int>(inner.size()) < n - s.p - 1)
        inner.push_back(lo + (hi - lo) * (0.1 + 0.8 * u(rng)));
    std::sort(inner.begin(), inner.end());
    s.knots.assign(static_cast<size_t>(s.p + 1), lo);
    s.knots.insert(s.knots.end(), inner.begin(), inner.end());
    s.knots.insert(s.knots.end(), static_cast<size_t>(s.p + 1), hi);
    return s;
}

inline BSplineCurve2d Make(const SplineData& s) {
    BSplineCurve2d c;
    c.Init(s.p, s.points, s.knots);
    return c;
}

// The quadratic Bezier arc a-b-c over [0, 1].
inline BSplineCurve2d Quadratic(Point2d a, Point2d b, Point2d c) {
    BSplineCurve2d s;
    s.Init(2, {a, b, c}, {0, 0, 0, 1, 1, 1});
    return s;
}

// Clamped uniform knots for n points of degree p over [0, 1].
inline std::vector<double> UniformKnots(int n, int p) {
    std::vector<double> k(static_cast<size_t>(p + 1), 0.0);
    const int inner = n - p - 1;
    for (int i = 1; i <= inner; ++i) k.push_back(double(i) / (inner + 1));
    k.insert(k.end(), static_cast<size_t>(p + 1), 1.0);
    return k;
}

// Recursive de Boor over the span of t (the last non-empty one at the end).
struct DeBoor {
    const SplineData& s;
    int Span(double t) const {
        const int m = static_cast<int>(s.knots.size());
        for (int i = 0; i + 1 < m; ++i) {
            if (s.knots[size_t(i)] <= t && t < s.knots[size_t(i + 1)]) return i;
        }
        for (int i = m - 2; i >= 0; --i) {
            if (s.knots[size_t(i)] < s.knots[size_t(i + 1)]) return i;
        }
        return s.p;
    }
    Point2d Level(int r, int i, double t) const {
        if (r == 0) return s.points[size_t(i)];
        const double ui = s.knots[size_t(i)];
        const double uj = s.knots[size_t(i + s.p + 1 - r)];
        const double a = uj > ui ? (t - ui) / (uj - ui) : 0.0;
        const Point2d p = Level(r - 1, i - 1, t), q = Level(r - 1, i, t);
        return Point2d{(1 - a) * p.x + a * q.x, (1 - a) * p.y + a * q.y};
    }
    Point2d At(double t) const { return Level(s.p, Span(t), t); }
};

inline double Dist(const Point2d& a, const Point2d& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Points where f changes sign along the curve (dense samples refined by
// bisection), skipping spots where f stays within band of zero.
inline std::vector<Point2d> SignChanges(const std::function<Point2d(double)>& at, double lo,
                                        double hi, const std::function<double(Point2d)>& f,
                                        int samples = 4000) {
    std::vector<Point2d> out;
    double t0 = lo, f0 = f(at(lo));
    for (int i = 1; i <= samples; ++i) {
        const double t1 = lo + (hi - lo) * i / samples;
        const double f1 = f(at(t1));
        if ((f0 < 0.0 && f1 > 0.0) || (f0 > 0.0 && f1 < 0.0)) {
            double a = t0, b = t1, fa = f0;
            for (int k = 0; k < 60; ++k) {
                const double m = (a + b) / 2.0, fm = f(at(m));
                if ((fa < 0.0) == (fm < 0.0)) {
                    a = m;
                    fa = fm;
                } else {
                    b = m;
                }
            }
            out.push_back(at((a + b) / 2.0));
        }
        t0 = t1;
        f0 = f1;
    }
    return out;
}

// Every expected point is matched by a found one and the other way round.
inline bool SameSets(const std::vector<Point2d>& expected, const std::vector<Point2d>& found,
                     double tol) {
    auto covered = [tol](const std::vector<Point2d>& a, const std::vector<Point2d>& b) {
        for (const Point2d& p : a) {
            bool hit = false;
            for (const Point2d& q : b) hit = hit || Dist(p, q) < tol;
            if (!hit) return false;
        }
        return true;
    };
    return covered(expected, found) && covered(found, expected);
}

}  // namespace spline2d

namespace spline2d {
// False when f nearly touches zero without crossing, two crossings lie close
// together, or a crossing lies near an end: the oracle would be ambiguous.
inline bool Unambiguous(const std::function<Point2d(double)>& at, double lo, double hi,
                        const std::function<double(Point2d)>& f, double band = 2e-3,
                        int samples = 4000) {
    std::vector<double> v(static_cast<size_t>(samples + 1));
    for (int i = 0; i <= samples; ++i) v[size_t(i)] = f(at(lo + (hi - lo) * i / samples));
    if (std::fabs(v.front()) < band || std::fabs(v.back()) < band) return false;
    int lastCrossing = -1000000;
    for (int i = 1; i <= samples; ++i) {
        const bool crosses = (v[size_t(i - 1)] < 0.0) != (v[size_t(i)] < 0.0);
        if (crosses) {
            if (i - lastCrossing < samples / 200) return false;
            lastCrossing = i;
        }
        if (i < samples && std::fabs(v[size_t(i)]) < band && !crosses &&
            (v[size_t(i)] < 0.0) == (v[size_t(i + 1)] < 0.0) &&
            std::fabs(v[size_t(i)]) <= std::fabs(v[size_t(i - 1)]) &&
            std::fabs(v[size_t(i)]) <= std::fabs(v[size_t(i + 1)]))
            return false;
    }
    return true;
}
}  // namespace spline2d
