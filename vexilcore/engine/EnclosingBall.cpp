#include "engine/EnclosingBall.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace vexil::detail {
namespace {
// A point counts as inside when its squared distance exceeds the squared
// radius by no more than this fraction; keeps rounding from restarting the
// construction on boundary points.
constexpr double kInsideRelative = 1e-12;
// Systems this close to singular (relative) give no ball through their points.
constexpr double kSingularRelative = 1e-14;

struct Ball {
    Point3d c;
    double r2;
};

Vector3d Diff(const Point3d& a, const Point3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Dot3(const Vector3d& a, const Vector3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector3d Cross3(const Vector3d& a, const Vector3d& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Point3d Offset(const Point3d& p, const Vector3d& v) { return {p.x + v.x, p.y + v.y, p.z + v.z}; }

bool Inside(const Ball& b, const Point3d& p) {
    const Vector3d d = Diff(p, b.c);
    return Dot3(d, d) <= b.r2 * (1.0 + kInsideRelative);
}

Ball Through(const Point3d& p) { return {p, 0.0}; }

Ball Through(const Point3d& p, const Point3d& q) {
    const Vector3d d = Diff(q, p);
    return {{(p.x + q.x) / 2, (p.y + q.y) / 2, (p.z + q.z) / 2}, Dot3(d, d) / 4};
}

// The smallest of the two-point balls of a triangle that holds its third
// point (the circumcircle is not the smallest ball of an obtuse triangle,
// but the construction only asks for the ball with all three on it when
// that is the smallest anyway; this is the fallback of flat triangles).
Ball Widest(const Point3d& p, const Point3d& q, const Point3d& r) {
    Ball best = Through(p, q);
    for (const Ball& b : {Through(q, r), Through(p, r)})
        if (b.r2 > best.r2) best = b;
    return best;
}

Ball Through(const Point3d& p, const Point3d& q, const Point3d& r) {
    const Vector3d a = Diff(q, p), b = Diff(r, p);
    const Vector3d n = Cross3(a, b);
    const double nn = Dot3(n, n);
    const double aa = Dot3(a, a), bb = Dot3(b, b);
    if (!(nn > kSingularRelative * aa * bb)) return Widest(p, q, r);
    const Vector3d u{aa * b.x - bb * a.x, aa * b.y - bb * a.y, aa * b.z - bb * a.z};
    Vector3d x = Cross3(u, n);
    const double s = 1.0 / (2.0 * nn);
    x = {x.x * s, x.y * s, x.z * s};
    return {Offset(p, x), Dot3(x, x)};
}

Ball Through(const Point3d& p, const Point3d& q, const Point3d& r, const Point3d& t) {
    const Vector3d a = Diff(q, p), b = Diff(r, p), c = Diff(t, p);
    const Vector3d bc = Cross3(b, c), ca = Cross3(c, a), ab = Cross3(a, b);
    const double det = Dot3(a, bc);
    const double scale = std::sqrt(Dot3(a, a) * Dot3(b, b) * Dot3(c, c));
    if (!(std::fabs(det) > kSingularRelative * scale)) {
        // Four points in a plane: the best ball through three of them that
        // holds the fourth.
        Ball best{{0, 0, 0}, -1.0};
        const Point3d* v[4] = {&p, &q, &r, &t};
        for (int skip = 0; skip < 4; ++skip) {
            const Point3d* w[3];
            int n = 0;
            for (int i = 0; i < 4; ++i)
                if (i != skip) w[n++] = v[i];
            const Ball ball = Through(*w[0], *w[1], *w[2]);
            if (Inside(ball, *v[skip]) && (best.r2 < 0 || ball.r2 < best.r2)) best = ball;
        }
        return best.r2 >= 0 ? best : Through(p, q, r);
    }
    const double ha = Dot3(a, a) / 2, hb = Dot3(b, b) / 2, hc = Dot3(c, c) / 2;
    const Vector3d x{(ha * bc.x + hb * ca.x + hc * ab.x) / det,
                     (ha * bc.y + hb * ca.y + hc * ab.y) / det,
                     (ha * bc.z + hb * ca.z + hc * ab.z) / det};
    return {Offset(p, x), Dot3(x, x)};
}
}  // namespace

EnclosingBall SmallestEnclosingBall(std::vector<Point3d> points) {
    EnclosingBall out;
    const size_t n = points.size();
    if (n == 0) return out;
    // A fixed shuffle keeps the expected linear time on sorted meshes and
    // the answer the same from run to run.
    uint64_t state = 0x9e3779b97f4a7c15ULL;
    for (size_t i = n - 1; i > 0; --i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        std::swap(points[i], points[size_t(state >> 33) % (i + 1)]);
    }
    Ball b = Through(points[0]);
    for (size_t i = 1; i < n; ++i) {
        if (Inside(b, points[i])) continue;
        b = Through(points[i]);
        for (size_t j = 0; j < i; ++j) {
            if (Inside(b, points[j])) continue;
            b = Through(points[i], points[j]);
            for (size_t k = 0; k < j; ++k) {
                if (Inside(b, points[k])) continue;
                b = Through(points[i], points[j], points[k]);
                for (size_t l = 0; l < k; ++l) {
                    if (Inside(b, points[l])) continue;
                    b = Through(points[i], points[j], points[k], points[l]);
                }
            }
        }
    }
    double r2 = 0.0;
    for (const Point3d& p : points) {
        const Vector3d d = Diff(p, b.c);
        r2 = std::max(r2, Dot3(d, d));
    }
    out.centre = b.c;
    out.radius = std::sqrt(r2);
    return out;
}

}  // namespace vexil::detail
