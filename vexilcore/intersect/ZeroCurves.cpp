#include "intersect/ZeroCurves.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "geometry/Angles.h"
#include "geometry/Cone3d.h"
#include "geometry/Cylinder3d.h"
#include "geometry/Polyline3d.h"
#include "geometry/Sphere3d.h"
#include "geometry/Torus3d.h"
#include "geometry/Transform3d.h"

namespace vexil::detail {
namespace {
// Steps of the bracketed search for a zero along a grid edge.
constexpr int kZeroSteps = 64;
// Cells per feature length, and the bounds of the grid counts.
constexpr double kCellsPerFeature = 4.0;
constexpr int kMinAround = 64, kMaxAround = 1024;
constexpr int kMinAlong = 32, kMaxAlong = 1024;
// Result points closer than this (relative to the surface's size) are one.
constexpr double kSamePoint = 1e-12;
// Cells per side of the blocks a distance field may skip.
constexpr int kBlock = 8;

double Dist(const Point3d& a, const Point3d& b) { return std::sqrt(DistanceSquared(a, b)); }

int Count(double length, double feature, int lo, int hi) {
    const double n = feature > 0.0 ? std::ceil(kCellsPerFeature * length / feature) : lo;
    if (!(n < hi)) return hi;  // NaN included
    return std::max(lo, static_cast<int>(n));
}

// The zero of g in [0, 1], where g(0) = g0 and g(1) = g1 differ in sign:
// regula falsi with the Illinois halving, which keeps the bracket and
// converges in a few steps on the smooth fields of the surfaces.
template <class G>
double ZeroOnEdge(const G& g, double g0, double g1) {
    double a = 0.0, b = 1.0, ga = g0, gb = g1;
    int side = 0;
    for (int k = 0; k < kZeroSteps && b - a > 1e-15; ++k) {
        double x = (a * gb - b * ga) / (gb - ga);
        if (!(x > a && x < b)) x = 0.5 * (a + b);
        const double gx = g(x);
        if (gx == 0.0) return x;
        if ((gx >= 0.0) == (ga >= 0.0)) {
            a = x;
            ga = gx;
            if (side == -1) gb *= 0.5;
            side = -1;
        } else {
            b = x;
            gb = gx;
            if (side == 1) ga *= 0.5;
            side = 1;
        }
    }
    return std::fabs(ga) < std::fabs(gb) ? a : b;
}

// A unit vector across n and the one across both.
void Across(const Vector3d& n, Vector3d& e1, Vector3d& e2) { PerpendicularFrame(n, e1, e2); }
}  // namespace

double TorusField(const Torus3d& torus, const Point3d& p) {
    Vector3d w;
    Subtract(p, torus.centre, w);
    const double h = Dot(w, torus.axis);
    const double rho = std::sqrt(std::max(0.0, Dot(w, w) - h * h));
    const double R = std::fabs(torus.majorRadius), r = torus.minorRadius;
    // sqrt rather than hypot: the grid calls this at every node, and
    // lengths of models stay far from overflow.
    const double outer = std::sqrt((rho - R) * (rho - R) + h * h) - r;
    if (r <= R) return outer;
    // A spindle's inner sheet is reached through the far side of the core
    // circle; the product changes sign across either sheet.
    return outer * (std::sqrt((rho + R) * (rho + R) + h * h) - r);
}

double SphereField(const Sphere3d& sphere, const Point3d& p) {
    return std::sqrt(DistanceSquared(p, sphere.centre)) - sphere.radius;
}

double CylinderField(const Cylinder3d& cylinder, const Point3d& p) {
    return std::sqrt(cylinder.axis.DistanceSquared(p)) - cylinder.radius;
}

double ConeField(const Cone3d& cone, const Point3d& p) {
    Vector3d w;
    Subtract(p, cone.apex, w);
    const double z = Dot(w, cone.axis);
    const double rho = std::sqrt(std::max(0.0, Dot(w, w) - z * z));
    const double c = std::cos(cone.halfAngle), s = std::sin(cone.halfAngle);
    if (z * c + rho * s < 0.0) return std::sqrt(Dot(w, w));
    return rho * c - z * s;
}

ParamPatch TorusPatch(const Torus3d& torus, double feature) {
    const double R = std::fabs(torus.majorRadius), r = torus.minorRadius;
    ParamPatch p;
    p.nu = Count(kTwoPi * (R + r), feature, kMinAround, kMaxAround);
    p.nv = Count(kTwoPi * r, feature, kMinAlong, kMaxAlong);
    p.v0 = 0.0;
    p.v1 = kTwoPi;
    p.vPeriodic = true;
    p.at = [&torus](double u, double v) {
        Point3d q;
        torus.Evaluate(u, v, q);
        return q;
    };
    // The nodes from the torus's frame and tables of the grid's angles.
    Vector3d e1, e2, ax;
    const Transform3d& toWorld = torus.BuildLocalToWorld();
    toWorld.ApplyToVector(e1, Vector3d{1.0, 0.0, 0.0});
    toWorld.ApplyToVector(e2, Vector3d{0.0, 1.0, 0.0});
    toWorld.ApplyToVector(ax, Vector3d{0.0, 0.0, 1.0});
    auto tables = std::make_shared<std::vector<double>>();
    tables->reserve(static_cast<size_t>(2 * (p.nu + p.nv)));
    for (int i = 0; i < p.nu; ++i) tables->push_back(std::cos(i * (kTwoPi / p.nu)));
    for (int i = 0; i < p.nu; ++i) tables->push_back(std::sin(i * (kTwoPi / p.nu)));
    for (int j = 0; j < p.nv; ++j) tables->push_back(R + r * std::cos(j * (kTwoPi / p.nv)));
    for (int j = 0; j < p.nv; ++j) tables->push_back(r * std::sin(j * (kTwoPi / p.nv)));
    const Point3d c = torus.centre;
    const int nu = p.nu, nv = p.nv;
    p.node = [tables, c, e1, e2, ax, nu, nv](int i, int j) {
        const std::vector<double>& t = *tables;
        const size_t iu = static_cast<size_t>(i % nu), jv = static_cast<size_t>(j % nv);
        const double w = t[2 * static_cast<size_t>(nu) + jv];
        const double x = w * t[iu], y = w * t[static_cast<size_t>(nu) + iu];
        const double z = t[2 * static_cast<size_t>(nu) + static_cast<size_t>(nv) + jv];
        return Point3d{c.x + x * e1.x + y * e2.x + z * ax.x, c.y + x * e1.y + y * e2.y + z * ax.y,
                       c.z + x * e1.z + y * e2.z + z * ax.z};
    };
    return p;
}

ParamPatch CylinderPatch(const Cylinder3d& cylinder, const Point3d& centre, double reach,
                         double feature) {
    const Point3d o = cylinder.axis.origin;
    const Vector3d d = cylinder.axis.direction;
    const double radius = cylinder.radius;
    Vector3d w, e1, e2;
    Across(d, e1, e2);
    const double tc = Dot(Subtract(centre, o, w), d);
    ParamPatch p;
    p.nu = Count(kTwoPi * radius, feature, kMinAround, kMaxAround);
    p.nv = Count(2.0 * reach, feature, kMinAlong, kMaxAlong);
    p.v0 = tc - reach;
    p.v1 = tc + reach;
    p.at = [o, d, e1, e2, radius](double u, double v) {
        const double c = radius * std::cos(u), s = radius * std::sin(u);
        return Point3d{o.x + v * d.x + c * e1.x + s * e2.x, o.y + v * d.y + c * e1.y + s * e2.y,
                       o.z + v * d.z + c * e1.z + s * e2.z};
    };
    return p;
}

ParamPatch ConePatch(const Cone3d& cone, const Point3d& centre, double reach, double feature) {
    const Point3d q = cone.apex;
    const Vector3d a = cone.axis;
    const double ta = std::tan(cone.halfAngle);
    Vector3d w, e1, e2;
    Across(a, e1, e2);
    const double zc = Dot(Subtract(centre, q, w), a);
    ParamPatch p;
    p.v0 = std::max(0.0, zc - reach);
    p.v1 = std::max(0.0, zc + reach);
    p.nu = Count(kTwoPi * p.v1 * ta, feature, kMinAround, kMaxAround);
    p.nv = Count((p.v1 - p.v0) / std::cos(cone.halfAngle), feature, kMinAlong, kMaxAlong);
    p.at = [q, a, e1, e2, ta](double u, double v) {
        const double c = v * ta * std::cos(u), s = v * ta * std::sin(u);
        return Point3d{q.x + v * a.x + c * e1.x + s * e2.x, q.y + v * a.y + c * e1.y + s * e2.y,
                       q.z + v * a.z + c * e1.z + s * e2.z};
    };
    return p;
}

std::vector<ZeroCurve> ZeroCurves(const ParamPatch& patch, const Field& field, double same) {
    const int nu = std::max(4, patch.nu), nv = std::max(4, patch.nv);
    // Node rows along v: nv of them on a periodic patch, nv + 1 otherwise.
    const int rows = patch.vPeriodic ? nv : nv + 1;
    const double du = kTwoPi / nu, dv = (patch.v1 - patch.v0) / nv;
    auto at = [&patch, du, dv](double i, double j) { return patch.at(i * du, patch.v0 + j * dv); };
    auto node = [rows](int i, int j) { return static_cast<size_t>(i * rows + j); };
    auto point = [&](int i, int j) { return patch.node ? patch.node(i, j) : at(i, j); };
    std::vector<double> f(static_cast<size_t>(nu * rows));
    if (!patch.distanceField) {
        for (int i = 0; i < nu; ++i)
            for (int j = 0; j < rows; ++j) f[node(i, j)] = field(point(i, j));
    } else {
        // A distance field has no zero in a block of cells whose corners all
        // lie farther from the zero set than the block is across: such a
        // block keeps the sign of its corners, and only the others are
        // evaluated node by node.
        std::vector<char> exact(f.size(), 0);
        auto eval = [&](int i, int j) {
            const size_t k = node(i % nu, j % rows);
            if (!exact[k]) {
                f[k] = field(point(i % nu, j % rows));
                exact[k] = 1;
            }
            return f[k];
        };
        const int bu = (nu + kBlock - 1) / kBlock, bv = (nv + kBlock - 1) / kBlock;
        for (int a = 0; a < bu; ++a)
            for (int b = 0; b < bv; ++b) {
                const int i0 = a * kBlock, j0 = b * kBlock;
                const int i1 = std::min(i0 + kBlock, nu), j1 = std::min(j0 + kBlock, nv);
                const double c[4] = {eval(i0, j0), eval(i1, j0), eval(i1, j1), eval(i0, j1)};
                const Point3d p00 = point(i0, j0), p11 = point(i1 % nu, j1 % rows);
                const Point3d p10 = point(i1 % nu, j0), p01 = point(i0, j1 % rows);
                const double across = std::max(Dist(p00, p11), Dist(p10, p01));
                const double nearest = std::min(std::min(std::fabs(c[0]), std::fabs(c[1])),
                                                std::min(std::fabs(c[2]), std::fabs(c[3])));
                if (nearest > across) {
                    for (int i = i0; i <= i1; ++i)
                        for (int j = j0; j <= j1; ++j) {
                            const size_t k = node(i % nu, j % rows);
                            if (!exact[k]) f[k] = c[0];
                        }
                    continue;
                }
                for (int i = i0; i <= i1; ++i)
                    for (int j = j0; j <= j1; ++j) eval(i, j);
            }
        // A node a skipped block filled and a neighbouring block needed is
        // evaluated there (eval overwrites only the placeholders it meets).
    }
    auto positive = [&f, &node](int i, int j) { return f[node(i, j)] >= 0.0; };

    // Crossing points by grid edge: 2 node + 0 along u, + 1 along v.
    std::vector<int> pointOf(2 * f.size(), -1);
    std::vector<Point3d> points;
    std::vector<std::vector<int>> links;
    auto crossing = [&](int i, int j, int alongV) {
        const size_t id = 2 * node(i, j) + static_cast<size_t>(alongV);
        if (pointOf[id] >= 0) return pointOf[id];
        const int i1 = alongV ? i : (i + 1) % nu, j1 = alongV ? (j + 1) % rows : j;
        const double si = alongV ? 0.0 : 1.0, sj = alongV ? 1.0 : 0.0;
        const double t = ZeroOnEdge([&](double x) { return field(at(i + x * si, j + x * sj)); },
                                    f[node(i, j)], f[node(i1, j1)]);
        pointOf[id] = static_cast<int>(points.size());
        points.push_back(at(i + t * si, j + t * sj));
        links.emplace_back();
        return pointOf[id];
    };
    auto link = [&links](int a, int b) {
        links[static_cast<size_t>(a)].push_back(b);
        links[static_cast<size_t>(b)].push_back(a);
    };

    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            const int i1 = (i + 1) % nu, j1 = (j + 1) % rows;
            const bool s0 = positive(i, j), s1 = positive(i1, j), s2 = positive(i1, j1),
                       s3 = positive(i, j1);
            // Edges of the cell: 0 bottom (c0 c1), 1 right (c1 c2), 2 top
            // (c3 c2), 3 left (c0 c3).
            int e[4] = {-1, -1, -1, -1};
            if (s0 != s1) e[0] = crossing(i, j, 0);
            if (s1 != s2) e[1] = crossing(i1, j, 1);
            if (s3 != s2) e[2] = crossing(i, j1, 0);
            if (s0 != s3) e[3] = crossing(i, j, 1);
            const int count = (e[0] >= 0) + (e[1] >= 0) + (e[2] >= 0) + (e[3] >= 0);
            if (count == 2) {
                int ends[2] = {-1, -1}, n = 0;
                for (int k = 0; k < 4; ++k)
                    if (e[k] >= 0) ends[n++] = e[k];
                link(ends[0], ends[1]);
            } else if (count == 4) {
                // A saddle: the centre tells which corners are joined.
                const bool centre = field(at(i + 0.5, j + 0.5)) >= 0.0;
                if (centre == s0) {
                    link(e[0], e[1]);
                    link(e[2], e[3]);
                } else {
                    link(e[3], e[0]);
                    link(e[1], e[2]);
                }
            }
        }

    // Inside the patch every crossing has two links; one with a single link
    // lies on the border, where an open curve starts. Those are walked
    // first, then the loops.
    std::vector<ZeroCurve> curves;
    std::vector<char> seen(points.size(), 0);
    auto walk = [&](size_t start) {
        ZeroCurve c;
        int prev = -1, cur = static_cast<int>(start);
        while (cur >= 0 && !seen[static_cast<size_t>(cur)]) {
            seen[static_cast<size_t>(cur)] = 1;
            const Point3d& p = points[static_cast<size_t>(cur)];
            if (c.points.empty() || Dist(c.points.back(), p) > same) c.points.push_back(p);
            int next = -1;
            for (int n : links[static_cast<size_t>(cur)])
                if (n != prev && !seen[static_cast<size_t>(n)]) {
                    next = n;
                    break;
                }
            // Back at the start: the curve is closed.
            if (next < 0)
                for (int n : links[static_cast<size_t>(cur)])
                    if (n != prev && static_cast<size_t>(n) == start) c.closed = true;
            prev = cur;
            cur = next;
        }
        return c;
    };
    for (int pass = 0; pass < 2; ++pass)
        for (size_t s = 0; s < points.size(); ++s) {
            if (seen[s] || (pass == 0 && links[s].size() != 1)) continue;
            ZeroCurve c = walk(s);
            if (c.closed) {
                while (c.points.size() > 1 && Dist(c.points.back(), c.points.front()) <= same)
                    c.points.pop_back();
                if (c.points.size() < 3) continue;
            } else if (c.points.size() < 2) {
                continue;
            }
            curves.push_back(std::move(c));
        }
    return curves;
}

std::vector<std::unique_ptr<Curve3d>> TorusZeroPolylines(const Torus3d& torus, const Field& field,
                                                         double feature, bool distanceField) {
    std::vector<std::unique_ptr<Curve3d>> out;
    ParamPatch patch = TorusPatch(torus, feature);
    patch.distanceField = distanceField;
    auto curves =
        ZeroCurves(patch, field, kSamePoint * (std::fabs(torus.majorRadius) + torus.minorRadius));
    for (auto& c : curves)
        out.push_back(std::make_unique<Polyline3d>(std::move(c.points), c.closed));
    return out;
}

}  // namespace vexil::detail
