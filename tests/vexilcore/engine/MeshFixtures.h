#pragma once
// Meshes, placements and independent reference geometry for the box-tree and
// triangle tests. The references are written from textbook formulas, in
// long double, and share no code with the engine.
#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "engine/Triangle.h"
#include "geometry/Transform3d.h"

namespace meshfix {

using Real = long double;
struct P {
    Real x, y, z;
};
inline P operator-(const P& a, const P& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline P operator+(const P& a, const P& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline P operator*(Real s, const P& a) { return {s * a.x, s * a.y, s * a.z}; }
inline Real dot(const P& a, const P& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline P cross(const P& a, const P& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline P ToP(const Point3d& v) { return {v.x, v.y, v.z}; }
inline P ToP(const Vector3f& v) { return {v.x, v.y, v.z}; }
inline Real len(const P& a) { return std::sqrt(dot(a, a)); }

// det(a - d, b - d, c - d).
inline Real Orient(const P& a, const P& b, const P& c, const P& d) {
    return dot(cross(a - d, b - d), c - d);
}

// Closest point of triangle abc to p (Voronoi regions of the corners and edges).
inline P ClosestOnTriangle(const P& p, const P& a, const P& b, const P& c) {
    const P ab = b - a, ac = c - a, ap = p - a;
    const Real d1 = dot(ab, ap), d2 = dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const P bp = p - b;
    const Real d3 = dot(ab, bp), d4 = dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const Real vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + (d1 / (d1 - d3)) * ab;
    const P cp = p - c;
    const Real d5 = dot(ab, cp), d6 = dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const Real vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + (d2 / (d2 - d6)) * ac;
    const Real va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + ((d4 - d3) / ((d4 - d3) + (d5 - d6))) * (c - b);
    const Real denom = 1 / (va + vb + vc);
    return a + (vb * denom) * ab + (vc * denom) * ac;
}

inline Real Clamp01(Real v) { return std::min<Real>(1, std::max<Real>(0, v)); }

// Squared distance of segments p1q1 and p2q2.
inline Real SegmentSegmentSq(const P& p1, const P& q1, const P& p2, const P& q2) {
    const P d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const Real a = dot(d1, d1), e = dot(d2, d2), f = dot(d2, r);
    Real s = 0, t = 0;
    if (a <= 1e-30L && e <= 1e-30L) return dot(r, r);
    if (a <= 1e-30L) {
        t = Clamp01(f / e);
    } else {
        const Real c = dot(d1, r);
        if (e <= 1e-30L) {
            s = Clamp01(-c / a);
        } else {
            const Real b = dot(d1, d2), denom = a * e - b * b;
            s = denom > 0 ? Clamp01((b * f - c * e) / denom) : 0;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = Clamp01(-c / a);
            } else if (t > 1) {
                t = 1;
                s = Clamp01((b - c) / a);
            }
        }
    }
    const P x = (p1 + s * d1) - (p2 + t * d2);
    return dot(x, x);
}

// Segment pq crosses the interior of triangle abc (general position assumed;
// minAbs collects the smallest determinant magnitude used).
inline bool SegmentCrossesTriangle(const P& p, const P& q, const P& a, const P& b, const P& c,
                                   Real& minAbs) {
    const Real sp = Orient(a, b, c, p), sq = Orient(a, b, c, q);
    minAbs = std::min({minAbs, std::fabs(sp), std::fabs(sq)});
    if ((sp > 0) == (sq > 0)) return false;
    const Real o1 = Orient(p, q, a, b), o2 = Orient(p, q, b, c), o3 = Orient(p, q, c, a);
    minAbs = std::min({minAbs, std::fabs(o1), std::fabs(o2), std::fabs(o3)});
    return (o1 > 0) == (o2 > 0) && (o2 > 0) == (o3 > 0);
}

inline bool TrianglesCross(const P t[3], const P u[3], Real& minAbs) {
    bool crossing = false;
    for (int i = 0; i < 3; ++i) {
        crossing |= SegmentCrossesTriangle(t[i], t[(i + 1) % 3], u[0], u[1], u[2], minAbs);
        crossing |= SegmentCrossesTriangle(u[i], u[(i + 1) % 3], t[0], t[1], t[2], minAbs);
    }
    return crossing;
}

// Exact distance of two triangles: zero when they cross, otherwise the least
// of the vertex/triangle and edge/edge distances.
inline Real TriangleDistance(const P t[3], const P u[3]) {
    Real minAbs = 1;
    if (TrianglesCross(t, u, minAbs)) return 0;
    Real best = std::numeric_limits<Real>::max();
    for (int i = 0; i < 3; ++i) {
        const P x = ClosestOnTriangle(t[i], u[0], u[1], u[2]) - t[i];
        const P y = ClosestOnTriangle(u[i], t[0], t[1], t[2]) - u[i];
        best = std::min({best, dot(x, x), dot(y, y)});
        for (int j = 0; j < 3; ++j)
            best = std::min(best, SegmentSegmentSq(t[i], t[(i + 1) % 3], u[j], u[(j + 1) % 3]));
    }
    return std::sqrt(best);
}

inline Real PointTriangleDistance(const P& p, const P t[3]) {
    return len(ClosestOnTriangle(p, t[0], t[1], t[2]) - p);
}

// Corners placed in double and rounded to float, as the leaves see them.
inline void PlacedCorners(const Triangle& t, const Transform3d& placement, P out[3]) {
    for (int i = 0; i < 3; ++i) {
        Point3d w;
        placement.ApplyToPoint(w, {t.vertices[i].x, t.vertices[i].y, t.vertices[i].z});
        out[i] = {static_cast<float>(w.x), static_cast<float>(w.y), static_cast<float>(w.z)};
    }
}

// The least distance from p to any placed triangle of a mesh.
inline Real NearestTriangle(const std::vector<Triangle>& mesh, const Transform3d& placement,
                            const double p[3]) {
    Real best = 1e30L;
    for (const Triangle& t : mesh) {
        P c[3];
        PlacedCorners(t, placement, c);
        best = std::min(best, PointTriangleDistance({p[0], p[1], p[2]}, c));
    }
    return best;
}

// The least of measure(corners of x, corners of y) over every pair of
// placed triangles x of a and y of b.
template <class Measure>
Real LeastOverPairs(const std::vector<Triangle>& a, const Transform3d& pa,
                    const std::vector<Triangle>& b, const Transform3d& pb, const Measure& measure) {
    std::vector<P> cb(3 * b.size());
    for (size_t j = 0; j < b.size(); ++j) PlacedCorners(b[j], pb, &cb[3 * j]);
    Real best = 1e30L;
    for (const Triangle& x : a) {
        P cx[3];
        PlacedCorners(x, pa, cx);
        for (size_t j = 0; j < b.size(); ++j) best = std::min(best, measure(cx, &cb[3 * j]));
    }
    return best;
}

// The least distance over every pair of placed triangles.
inline Real AllPairs(const std::vector<Triangle>& a, const Transform3d& pa,
                     const std::vector<Triangle>& b, const Transform3d& pb) {
    return LeastOverPairs(a, pa, b, pb,
                          [](const P* x, const P* y) { return TriangleDistance(x, y); });
}

// Rotation from a random unit quaternion, row-major.
inline void RandomRotation(std::mt19937& rng, double R[9]) {
    std::normal_distribution<double> g;
    double q[4];
    double n = 0;
    for (double& v : q) {
        v = g(rng);
        n += v * v;
    }
    n = std::sqrt(n);
    const double w = q[0] / n, x = q[1] / n, y = q[2] / n, z = q[3] / n;
    const double m[9] = {1 - 2 * (y * y + z * z), 2 * (x * y - w * z),     2 * (x * z + w * y),
                         2 * (x * y + w * z),     1 - 2 * (x * x + z * z), 2 * (y * z - w * x),
                         2 * (x * z - w * y),     2 * (y * z + w * x),     1 - 2 * (x * x + y * y)};
    std::copy(m, m + 9, R);
}

inline Transform3d RandomPlacement(std::mt19937& rng, double shift) {
    std::uniform_real_distribution<double> u(-shift, shift);
    double R[9];
    RandomRotation(rng, R);
    Transform3d t;
    t.Set(R, Vector3d{u(rng), u(rng), u(rng)}, 1.0);
    return t;
}

inline Vector3f Moved(const Transform3f& t, const Vector3f& v) {
    Vector3f out;
    return t.ApplyToPoint(out, v);
}

// n small random triangles (edge about size) with corners in the cube
// [-extent, extent]^3.
inline std::vector<Triangle> Soup(std::mt19937& rng, int n, float extent, float size) {
    std::uniform_real_distribution<float> centre(-extent, extent), corner(-size, size);
    std::vector<Triangle> out(static_cast<size_t>(n));
    for (Triangle& t : out) {
        const Vector3f c{centre(rng), centre(rng), centre(rng)};
        for (Vector3f& v : t.vertices)
            v = {c.x + corner(rng), c.y + corner(rng), c.z + corner(rng)};
    }
    return out;
}

// Closed latitude/longitude sphere of radius r about c: 2 * slices * (stacks - 1)
// triangles.
inline std::vector<Triangle> SphereMesh(int slices, int stacks, float r, Vector3f c) {
    auto at = [&](int i, int j) {
        const double th = M_PI * j / stacks, ph = 2 * M_PI * i / slices;
        return Vector3f{c.x + r * static_cast<float>(std::sin(th) * std::cos(ph)),
                        c.y + r * static_cast<float>(std::sin(th) * std::sin(ph)),
                        c.z + r * static_cast<float>(std::cos(th))};
    };
    std::vector<Triangle> out;
    for (int j = 0; j < stacks; ++j)
        for (int i = 0; i < slices; ++i) {
            const Vector3f a = at(i, j), b = at(i, j + 1), d = at(i + 1, j), e = at(i + 1, j + 1);
            if (j > 0) out.emplace_back(a, b, d);
            if (j < stacks - 1) out.emplace_back(d, b, e);
        }
    return out;
}

inline std::vector<LeafGeometry*> Leaves(std::vector<Triangle>& triangles) {
    std::vector<LeafGeometry*> out;
    for (Triangle& t : triangles) out.push_back(&t);
    return out;
}

// A band between two circles about the z axis, radius r0 at z0 and r1 at
// z1, the top circle turned by twist: 2 * slices triangles, each as long as
// the band and one slice wide.
inline std::vector<Triangle> Band(int slices, double r0, double z0, double r1, double z1,
                                  double twist) {
    auto at = [](double r, double angle, double z) {
        return Vector3f{static_cast<float>(r * std::cos(angle)),
                        static_cast<float>(r * std::sin(angle)), static_cast<float>(z)};
    };
    std::vector<Triangle> out;
    for (int i = 0; i < slices; ++i) {
        const double a = 2 * M_PI * i / slices, b = 2 * M_PI * (i + 1) / slices;
        const Vector3f p = at(r0, a, z0), q = at(r0, b, z0), s = at(r1, a + twist, z1),
                       t = at(r1, b + twist, z1);
        out.emplace_back(p, q, s);
        out.emplace_back(q, t, s);
    }
    return out;
}

}  // namespace meshfix
