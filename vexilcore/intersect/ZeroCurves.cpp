#include "intersect/ZeroCurves.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "geometry/Angles.h"
#include "geometry/Cone3d.h"
#include "geometry/Cylinder3d.h"
#include "geometry/ExtrudeSurf3d.h"
#include "geometry/Box3d.h"
#include "geometry/Plane3d.h"
#include "geometry/Polyline3d.h"
#include "geometry/RevolveSurf3d.h"
#include "geometry/Sphere3d.h"
#include "geometry/Torus3d.h"
#include "geometry/Transform3d.h"
#include "geometry/ThreadMemory.h"
#include "geometry/Tolerance.h"
#include "intersect/BracketedRoot.h"
#include "intersect/RevolutionPatch.h"
#include "intersect/SurfaceSurfaceIntersector.h"
#include "intersect/SweptPatch.h"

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
// A distance field changes no faster than the point moves; over a cell the
// surface's arcs exceed the chords between its nodes by a little, which
// this covers.
constexpr double kLipschitzSlack = 1.1;
// The search for a loop between nodes: rays from the field's extreme cast
// out to the loop, and the Newton steps that find it.
constexpr int kLoopRays = 32;
constexpr int kSearchSteps = 40;
constexpr int kBeside = 2;
// Levels of quarters bounded before a cell is searched.
constexpr int kQuarterings = 2;

double Dist(const Point3d& a, const Point3d& b) { return std::sqrt(DistanceSquared(a, b)); }

// i % n for 0 <= i < 2 n, without the division the grid loops would pay
// for every cell.
int Wrap(int i, int n) { return i < n ? i : i - n; }

int Count(double length, double feature, int lo, int hi) {
    const double n = feature > 0.0 ? std::ceil(kCellsPerFeature * length / feature) : lo;
    if (!(n < hi)) return hi;  // NaN included
    return std::max(lo, static_cast<int>(n));
}

// The zero of g in [0, 1], where g(0) = g0 and g(1) = g1 differ in sign.
template <class G>
double ZeroOnEdge(const G& g, double g0, double g1) {
    return BracketedRoot(g, 0.0, 1.0, g0, g1, kZeroSteps, 1e-15);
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
    // lengths of models stay far from overflow. A spindle's inner sheet
    // (R < 0) lies about the core circle's point across the axis; its
    // outer one, like a ring, about the point on the same side.
    if (r > R && torus.majorRadius < 0.0) return std::sqrt((rho + R) * (rho + R) + h * h) - r;
    return std::sqrt((rho - R) * (rho - R) + h * h) - r;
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

bool SurfaceSignedField(const Surface3d& s, Field& out) {
    switch (s.GetType()) {
        case SurfacePlane: {
            const auto& p = static_cast<const Plane3d&>(s);
            out = [&p](const Point3d& q) { return p.SignedDistance(q); };
            return true;
        }
        case SurfaceSphere: {
            const auto& p = static_cast<const Sphere3d&>(s);
            out = [&p](const Point3d& q) { return SphereField(p, q); };
            return true;
        }
        case SurfaceCylinder: {
            const auto& p = static_cast<const Cylinder3d&>(s);
            out = [&p](const Point3d& q) { return CylinderField(p, q); };
            return true;
        }
        case SurfaceCone: {
            const auto& p = static_cast<const Cone3d&>(s);
            out = [&p](const Point3d& q) { return ConeField(p, q); };
            return true;
        }
        case SurfaceTorus: {
            const auto& t = static_cast<const Torus3d&>(s);
            out = [&t](const Point3d& q) { return TorusField(t, q); };
            return true;
        }
        case SurfaceExtrusion:
            return ExtrusionField(static_cast<const ExtrudeSurf3d&>(s), out);
        case SurfaceRevolution:
            return RevolutionSignedField(static_cast<const RevolveSurf3d&>(s), out);
        default:
            return false;
    }
}

namespace {

bool SegmentMeetsBoxes(const Point3d& p, const Point3d& q, const std::vector<Box3d*>& boxes,
                       double margin) {
    for (const Box3d* b : boxes) {
        if (!b || b->IsEmpty()) continue;
        if (std::max(p.x, q.x) + margin < b->xmin || std::min(p.x, q.x) - margin > b->xmax ||
            std::max(p.y, q.y) + margin < b->ymin || std::min(p.y, q.y) - margin > b->ymax ||
            std::max(p.z, q.z) + margin < b->zmin || std::min(p.z, q.z) - margin > b->zmax)
            continue;
        return true;
    }
    return false;
}

// The point near p on both zero sets: Newton steps along the two fields'
// gradients (central differences at step h); false where the surfaces are
// nearly tangent or the steps do not settle.
bool OntoBoth(const Field& fa, const Field& fb, Point3d& p, double h, double tol) {
    const auto grad = [h](const Field& f, const Point3d& x) {
        const double g[3] = {
            f({x.x + h, x.y, x.z}) - f({x.x - h, x.y, x.z}),
            f({x.x, x.y + h, x.z}) - f({x.x, x.y - h, x.z}),
            f({x.x, x.y, x.z + h}) - f({x.x, x.y, x.z - h}),
        };
        return Vector3d{g[0] / (2 * h), g[1] / (2 * h), g[2] / (2 * h)};
    };
    for (int it = 0; it < 12; ++it) {
        const double va = fa(p), vb = fb(p);
        if (std::fabs(va) <= 1e-3 * tol && std::fabs(vb) <= 1e-3 * tol) return true;
        const Vector3d ga = grad(fa, p), gb = grad(fb, p);
        const double aa = Dot(ga, ga), ab = Dot(ga, gb), bb = Dot(gb, gb);
        const double det = aa * bb - ab * ab;
        if (!(det > 1e-8 * aa * bb)) return false;
        // The least step with both linearised fields zero.
        const double la = (bb * va - ab * vb) / det, lb = (aa * vb - ab * va) / det;
        p = {p.x - la * ga.x - lb * gb.x, p.y - la * ga.y - lb * gb.y,
             p.z - la * ga.z - lb * gb.z};
    }
    return std::fabs(fa(p)) <= tol && std::fabs(fb(p)) <= tol;
}

}  // namespace

void RefineCurvesInBoxes(SurfaceSurfaceIntersector& ints) {
    if (ints.regionBoxes.empty() || !ints.tolerance) return;
    Field fa, fb;
    if (!SurfaceSignedField(*ints.surfaceA, fa) || !SurfaceSignedField(*ints.surfaceB, fb)) return;
    const double tol = ints.tolerance->linear;
    const double sag = 0.5 * tol;
    for (auto& c : ints.curves) {
        if (!c || c->GetKind() != CurvePolyline) continue;
        const auto& poly = static_cast<const Polyline3d&>(*c);
        const std::vector<Point3d>& in = poly.points;
        if (in.size() < 2) continue;
        std::vector<Point3d> out{in.front()};
        bool changed = false;
        // Splits the chord (p, q) until its midpoint's image lies within
        // sag of it; pushes every point after p.
        const auto split = [&](auto&& self, const Point3d& p, const Point3d& q, int depth) -> void {
            const Point3d mid{0.5 * (p.x + q.x), 0.5 * (p.y + q.y), 0.5 * (p.z + q.z)};
            const double len = std::sqrt(DistanceSquared(p, q));
            Point3d m = mid;
            const double h = std::max(1e-3 * len, 1e-3 * tol);
            if (depth < 30 && len > sag && OntoBoth(fa, fb, m, h, tol) &&
                DistanceSquared(m, mid) > sag * sag && DistanceSquared(m, mid) < len * len) {
                changed = true;
                self(self, p, m, depth + 1);
                self(self, m, q, depth + 1);
                return;
            }
            out.push_back(q);
        };
        const size_t n = in.size();
        const size_t segments = poly.closed ? n : n - 1;
        for (size_t i = 0; i < segments; ++i) {
            const Point3d& p = in[i];
            const Point3d& q = in[(i + 1) % n];
            if (SegmentMeetsBoxes(p, q, ints.regionBoxes, tol))
                split(split, p, q, 0);
            else
                out.push_back(q);
        }
        if (!changed) continue;
        if (poly.closed) out.pop_back();  // the closing segment's end is the first point
        c = std::make_unique<Polyline3d>(std::move(out), poly.closed);
    }
}

ParamPatch TorusPatch(const Torus3d& torus, double feature) {
    const double R = std::fabs(torus.majorRadius), r = torus.minorRadius;
    ParamPatch p;
    p.nu = Count(kTwoPi * (R + r), feature, kMinAround, kMaxAround);
    p.nv = Count(kTwoPi * r, feature, kMinAlong, kMaxAlong);
    p.v0 = 0.0;
    p.v1 = kTwoPi;
    p.vPeriodic = true;
    const bool spindle = r > R;
    // The points from the torus's frame, read once (the searches between
    // the nodes evaluate many).
    Vector3d e1, e2, ax;
    const Transform3d& toWorld = torus.BuildLocalToWorld();
    toWorld.ApplyToVector(e1, Vector3d{1.0, 0.0, 0.0});
    toWorld.ApplyToVector(e2, Vector3d{0.0, 1.0, 0.0});
    toWorld.ApplyToVector(ax, Vector3d{0.0, 0.0, 1.0});
    {
        Point3d o;
        toWorld.ApplyToPoint(o, Point3d{0.0, 0.0, 0.0});
        p.at = [o, e1, e2, ax, R, r](double u, double v) {
            const double w = R + r * std::cos(v);
            const double x = w * std::cos(u), y = w * std::sin(u), z = r * std::sin(v);
            return Point3d{o.x + x * e1.x + y * e2.x + z * ax.x, o.y + x * e1.y + y * e2.y + z * ax.y,
                           o.z + x * e1.z + y * e2.z + z * ax.z};
        };
    }
    if (spindle) {
        // A spindle's sheet is the arc of each tube circle on one side of
        // the axis: the outer sheet where R + r cos v >= 0 (R > 0), the
        // inner one beyond (R < 0); the arc's ends are the two points on
        // the axis, where the sheets meet.
        const double vm = std::acos(std::max(-1.0, std::min(1.0, -R / r)));
        p.vPeriodic = false;
        p.v0 = torus.majorRadius >= 0.0 ? -vm : vm;
        p.v1 = torus.majorRadius >= 0.0 ? vm : kTwoPi - vm;
        p.nv = Count(r * (p.v1 - p.v0), feature, kMinAlong, kMaxAlong);
        return p;
    }
    // The nodes from tables of the grid's angles.
    auto tables = TakeShelved<std::vector<double>>();
    tables->reserve(static_cast<size_t>(2 * (p.nu + p.nv)));
    for (int i = 0; i < p.nu; ++i) tables->push_back(std::cos(i * (kTwoPi / p.nu)));
    for (int i = 0; i < p.nu; ++i) tables->push_back(std::sin(i * (kTwoPi / p.nu)));
    for (int j = 0; j < p.nv; ++j) tables->push_back(R + r * std::cos(j * (kTwoPi / p.nv)));
    for (int j = 0; j < p.nv; ++j) tables->push_back(r * std::sin(j * (kTwoPi / p.nv)));
    const Point3d c = torus.centre;
    const int nu = p.nu, nv = p.nv;
    p.node = [tables = std::move(tables), c, e1, e2, ax, nu, nv](int i, int j) {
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

namespace {
// Whether the square of side h at (x, y) in grid units, the values of a
// distance field g at its corners c (counter-clockwise from (x, y), all
// >= 0) and its diagonal d on the surface, may hold a zero of g: not when
// each corner is farther from the zero set than half the diagonal, the
// farthest any point of the square lies from its nearest corner; else
// its quarters are bounded in turn, depth times.
template <class G>
bool MayHoldZero(const G& g, double x, double y, double h, const double* c, double d, int depth) {
    const double nearest = std::min(std::min(c[0], c[1]), std::min(c[2], c[3]));
    if (nearest > kLipschitzSlack * 0.5 * d) return false;
    if (depth == 0) return true;
    const double e = 0.5 * h;
    const double m0 = g(x + e, y), m1 = g(x + h, y + e), m2 = g(x + e, y + h), m3 = g(x, y + e);
    const double mc = g(x + e, y + e);
    if (m0 < 0.0 || m1 < 0.0 || m2 < 0.0 || m3 < 0.0 || mc < 0.0) return true;
    const double q[4][4] = {{c[0], m0, mc, m3}, {m0, c[1], m1, mc}, {mc, m1, c[2], m2},
                            {m3, mc, m2, c[3]}};
    const double qx[4] = {x, x + e, x + e, x}, qy[4] = {y, y, y + e, y + e};
    for (int k = 0; k < 4; ++k)
        if (MayHoldZero(g, qx[k], qy[k], e, q[k], 0.5 * d, depth - 1)) return true;
    return false;
}

// Loops of the zero set that pass between the grid's nodes: the nodes of
// their cells all keep one sign. The field being a distance, a cell can
// hold such a loop only when one of its nodes lies within the cell's size
// of the zero set; there the field's extreme near the cell is sought, and
// when it lies beyond the zero by more than the patch's loop depth, rays
// from it find the loop (shallow and small, so seen whole from its
// deepest point). A loop that holds a node was found by the grid.
void SmallLoops(const ParamPatch& patch, const Field& field, const std::vector<double>& f,
                const std::vector<char>& exact, std::vector<ZeroCurve>& curves) {
    const int nu = std::max(4, patch.nu), nv = std::max(4, patch.nv);
    const int rows = patch.vPeriodic ? nv : nv + 1;
    const double du = kTwoPi / nu, dv = (patch.v1 - patch.v0) / nv;
    auto at = [&patch, du, dv](double x, double y) { return patch.at(x * du, patch.v0 + y * dv); };
    auto node = [rows](int i, int j) { return static_cast<size_t>(i * rows + j); };
    auto inV = [&](double y) { return patch.vPeriodic || (y >= 0.0 && y <= nv); };
    struct Found {
        double x0, x1, y0, y1;
    };
    std::vector<Found> found;
    std::vector<std::array<double, 2>> apart;  // minima above the zero
    auto wrapU = [nu](double d) { return std::remainder(d, static_cast<double>(nu)); };
    auto inFound = [&](double x, double y) {
        for (const Found& b : found) {
            const double cx = 0.5 * (b.x0 + b.x1);
            const double xx = cx + wrapU(x - cx);
            const double yy = patch.vPeriodic ? 0.5 * (b.y0 + b.y1) +
                                                    std::remainder(y - 0.5 * (b.y0 + b.y1), nv)
                                              : y;
            if (xx >= b.x0 && xx <= b.x1 && yy >= b.y0 && yy <= b.y1) return true;
        }
        return false;
    };
    // The patches turn about an axis with u: a cell's size depends on its
    // row only.
    const Lent<std::vector<double>> acrossList;
    std::vector<double>& acrossRow = *acrossList;
    acrossRow.assign(static_cast<size_t>(nv), 0.0);
    double widest = 0.0;
    for (int j = 0; j < nv; ++j) {
        const Point3d p00 = at(0, j), p10 = at(1, j), p11 = at(1, j + 1), p01 = at(0, j + 1);
        acrossRow[static_cast<size_t>(j)] = std::max(Dist(p00, p11), Dist(p10, p01));
        widest = std::max(widest, acrossRow[static_cast<size_t>(j)]);
    }
    // No node near the zero set: no cell to search.
    double nearestNode = 1e300;
    for (size_t k = 0; k < f.size(); ++k)
        if (exact[k]) nearestNode = std::min(nearestNode, std::fabs(f[k]));
    if (nearestNode > kLipschitzSlack * 0.5 * widest) return;
    // Cells whose nodes differ in sign: the grid follows the curves there.
    // A loop within kBeside cells of one is not looked for: the surfaces
    // cross there anyway.
    const Lent<std::vector<char>> mixedList;
    std::vector<char>& mixed = *mixedList;
    mixed.assign(static_cast<size_t>(nu * nv), 0);
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            const int i1 = Wrap(i + 1, nu), j1 = Wrap(j + 1, rows);
            const bool s0 = f[node(i, j)] >= 0.0;
            mixed[static_cast<size_t>(i * nv + j)] =
                (f[node(i1, j)] >= 0.0) != s0 || (f[node(i1, j1)] >= 0.0) != s0 ||
                (f[node(i, j1)] >= 0.0) != s0;
        }
    // Neighbours within kBeside (below the grid's least size of 4).
    auto besideMixed = [&](int i, int j) {
        for (int a = -kBeside; a <= kBeside; ++a) {
            const int ii = i + a < 0 ? i + a + nu : Wrap(i + a, nu);
            for (int b = -kBeside; b <= kBeside; ++b) {
                int jj = j + b;
                if (patch.vPeriodic) {
                    jj = jj < 0 ? jj + nv : Wrap(jj, nv);
                } else if (jj < 0 || jj >= nv) {
                    continue;
                }
                if (mixed[static_cast<size_t>(ii * nv + jj)]) return true;
            }
        }
        return false;
    };
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            const int i1 = Wrap(i + 1, nu), j1 = Wrap(j + 1, rows);
            const size_t k[4] = {node(i, j), node(i1, j), node(i1, j1), node(i, j1)};
            if (!exact[k[0]] || !exact[k[1]] || !exact[k[2]] || !exact[k[3]]) continue;
            if (mixed[static_cast<size_t>(i * nv + j)]) continue;
            const bool s0 = f[k[0]] >= 0.0;
            const double nearest = std::min(std::min(std::fabs(f[k[0]]), std::fabs(f[k[1]])),
                                            std::min(std::fabs(f[k[2]]), std::fabs(f[k[3]])));
            const double across = acrossRow[static_cast<size_t>(j)];
            // Every point of the cell lies within half its diagonal of a
            // node: when each node is farther than that from the zero set,
            // the cell holds none of it.
            if (nearest > kLipschitzSlack * 0.5 * across) continue;
            if (besideMixed(i, j)) continue;
            // The extreme beyond the nodes' side: the minimum of s f.
            const double s = s0 ? 1.0 : -1.0;
            auto g = [&](double x, double y) { return s * field(at(x, y)); };
            // The same bound on the quarters of the cell, and on theirs:
            // most cells near a surface that runs alongside end here.
            const double c4[4] = {s * f[k[0]], s * f[k[1]], s * f[k[2]], s * f[k[3]]};
            if (!MayHoldZero(g, i, j, 1.0, c4, across, kQuarterings)) continue;
            // A neighbour's search settled above the zero next to this cell:
            // the field's one valley there, apart.
            bool settled = false;
            for (const auto& m : apart)
                if (std::fabs(wrapU(m[0] - (i + 0.5))) < 1.5 &&
                    std::fabs(patch.vPeriodic ? std::remainder(m[1] - (j + 0.5), nv)
                                              : m[1] - (j + 0.5)) < 1.5)
                    settled = true;
            if (settled) continue;
            double bx = i, by = j, bg = s * f[k[0]];
            for (int a = 0; a <= 2; ++a)
                for (int b = 0; b <= 2; ++b) {
                    const double x = i + 0.5 * a, y = j + 0.5 * b;
                    const double v = (a % 2 == 0 && b % 2 == 0)
                                         ? s * f[node(Wrap(i + a / 2, nu), Wrap(j + b / 2, rows))]
                                         : g(x, y);
                    if (v < bg) {
                        bg = v;
                        bx = x;
                        by = y;
                    }
                }
            // Newton steps on the field's quadratic from central differences,
            // each step halved until it descends.
            const double hd = 1e-3;
            bool converged = false;
            for (int it = 0; it < kSearchSteps; ++it) {
                const double gxp = g(bx + hd, by), gxm = g(bx - hd, by);
                const double gyp = inV(by + hd) ? g(bx, by + hd) : bg;
                const double gym = inV(by - hd) ? g(bx, by - hd) : bg;
                const double gpp = inV(by + hd) ? g(bx + hd, by + hd) : bg;
                const double gmm = inV(by - hd) ? g(bx - hd, by - hd) : bg;
                const double fx = (gxp - gxm) / (2 * hd), fy = (gyp - gym) / (2 * hd);
                const double fxx = (gxp - 2 * bg + gxm) / (hd * hd);
                const double fyy = (gyp - 2 * bg + gym) / (hd * hd);
                const double fxy = (gpp - gxp - gyp + 2 * bg - gxm - gym + gmm) / (2 * hd * hd);
                const double det = fxx * fyy - fxy * fxy;
                double sx, sy;
                if (fxx > 0.0 && det > 0.0) {
                    sx = -(fyy * fx - fxy * fy) / det;
                    sy = -(fxx * fy - fxy * fx) / det;
                    // The model's minimum near and well above the zero: the
                    // field settles there, apart.
                    const double model = bg + 0.5 * (fx * sx + fy * sy);
                    if (bg > 0.0 && model > 0.5 * bg && std::hypot(sx, sy) < 0.5) break;
                } else {
                    // Not convex here: down the slope by a quarter cell.
                    const double gl = std::hypot(fx, fy);
                    if (!(gl > 0.0)) break;
                    sx = -0.25 * fx / gl;
                    sy = -0.25 * fy / gl;
                }
                const double sl = std::hypot(sx, sy);
                if (sl > 0.5) {
                    sx *= 0.5 / sl;
                    sy *= 0.5 / sl;
                }
                bool moved = false;
                for (int half = 0; half < 30; ++half, sx *= 0.5, sy *= 0.5) {
                    const double x = bx + sx, y = by + sy;
                    if (!inV(y) || x < i - 1.0 || x > i + 2.0 || y < j - 1.0 || y > j + 2.0)
                        continue;
                    const double v = g(x, y);
                    if (v < bg) {
                        bx = x;
                        by = y;
                        bg = v;
                        moved = true;
                        break;
                    }
                }
                if (!moved || std::hypot(sx, sy) < 1e-12) {
                    converged = true;
                    break;
                }
            }
            if (converged && bg > 0.0 && bx > i && bx < i + 1.0 && by > j && by < j + 1.0)
                apart.push_back({bx, by});
            if (!(bg < -patch.loopDepth) || bg >= 0.0) continue;
            // The extreme outside this cell belongs to a neighbour's search
            // (on a shared edge to both: the second finds it found).
            constexpr double kEdge = 1e-3;
            if (bx < i - kEdge || bx > i + 1.0 + kEdge || by < j - kEdge || by > j + 1.0 + kEdge)
                continue;
            if (inFound(bx, by)) continue;
            // Rays of equal length steps on the surface.
            const Point3d c = at(bx, by);
            const double h = 1e-3;
            const double su = Dist(c, at(bx + h, by)) / h, sv = Dist(c, at(bx, by + h)) / h;
            if (!(su > 0.0) || !(sv > 0.0)) continue;
            const double reach = 2.0 * across;
            // The loop's radius for a field rising as t^2 / (2 rho), rho
            // no more than the cell: rays start a little inside it.
            const double start = std::max(1e-6 * across, 0.5 * std::sqrt(-2.0 * bg * across));
            std::vector<double> xs, ys;
            bool whole = true;
            for (int r = 0; r < kLoopRays && whole; ++r) {
                const double ang = kTwoPi * r / kLoopRays;
                const double dx = std::cos(ang) / su, dy = std::sin(ang) / sv;
                double t0 = 0.0, g0 = bg, t1 = start, g1 = 0.0;
                for (;;) {
                    if (t1 > reach || !inV(by + t1 * dy)) {
                        whole = false;
                        break;
                    }
                    g1 = g(bx + t1 * dx, by + t1 * dy);
                    if (g1 >= 0.0) break;
                    t0 = t1;
                    g0 = g1;
                    t1 *= 2.0;
                }
                if (!whole) break;
                const double u = ZeroOnEdge(
                    [&](double x) {
                        const double t = t0 + x * (t1 - t0);
                        return g(bx + t * dx, by + t * dy);
                    },
                    g0, g1);
                const double t = t0 + u * (t1 - t0);
                xs.push_back(bx + t * dx);
                ys.push_back(by + t * dy);
            }
            if (!whole) continue;
            Found box{xs[0], xs[0], ys[0], ys[0]};
            for (size_t q = 1; q < xs.size(); ++q) {
                box.x0 = std::min(box.x0, xs[q]);
                box.x1 = std::max(box.x1, xs[q]);
                box.y0 = std::min(box.y0, ys[q]);
                box.y1 = std::max(box.y1, ys[q]);
            }
            // A node inside the loop: the grid has it already.
            bool holdsNode = false;
            for (int a = static_cast<int>(std::ceil(box.x0)); a <= box.x1 && !holdsNode; ++a)
                for (int b = static_cast<int>(std::ceil(box.y0)); b <= box.y1 && !holdsNode; ++b) {
                    bool in = false;
                    for (size_t q = 0, p = xs.size() - 1; q < xs.size(); p = q++)
                        if ((ys[q] > b) != (ys[p] > b) &&
                            a < xs[p] + (b - ys[p]) * (xs[q] - xs[p]) / (ys[q] - ys[p]))
                            in = !in;
                    holdsNode = in;
                }
            found.push_back(box);
            if (holdsNode) continue;
            ZeroCurve loop;
            loop.closed = true;
            for (size_t q = 0; q < xs.size(); ++q) loop.points.push_back(at(xs[q], ys[q]));
            curves.push_back(std::move(loop));
        }
}
}  // namespace

namespace {
// Every crossing lies on one grid edge, which two cells share at most: two
// links each.
struct Links {
    int n[2] = {-1, -1};
    int count = 0;
    const int* begin() const { return n; }
    const int* end() const { return n + count; }
    void Add(int k) {
        if (count < 2) n[count++] = k;
    }
};
}  // namespace

std::vector<ZeroCurve> ZeroCurves(const ParamPatch& patch, const Field& field, double same) {
    const int nu = std::max(4, patch.nu), nv = std::max(4, patch.nv);
    // Node rows along v: nv of them on a periodic patch, nv + 1 otherwise.
    const int rows = patch.vPeriodic ? nv : nv + 1;
    const double du = kTwoPi / nu, dv = (patch.v1 - patch.v0) / nv;
    auto at = [&patch, du, dv](double i, double j) { return patch.at(i * du, patch.v0 + j * dv); };
    auto node = [rows](int i, int j) { return static_cast<size_t>(i * rows + j); };
    auto point = [&](int i, int j) { return patch.node ? patch.node(i, j) : at(i, j); };
    // The grids are the thread's, kept from call to call.
    const Lent<std::vector<double>> fList;
    std::vector<double>& f = *fList;
    f.assign(static_cast<size_t>(nu * rows), 0.0);
    // Nodes whose value is the field's (a skipped block's hold a sign only).
    const Lent<std::vector<char>> exactList;
    std::vector<char>& exact = *exactList;
    exact.assign(f.size(), 1);
    if (!patch.distanceField) {
        for (int i = 0; i < nu; ++i)
            for (int j = 0; j < rows; ++j) f[node(i, j)] = field(point(i, j));
    } else {
        // A distance field has no zero in a block of cells whose corners all
        // lie farther from the zero set than the block is across: such a
        // block keeps the sign of its corners, and only the others are
        // evaluated node by node.
        std::fill(exact.begin(), exact.end(), 0);
        auto eval = [&](int i, int j) {
            const size_t k = node(Wrap(i, nu), Wrap(j, rows));
            if (!exact[k]) {
                f[k] = field(point(Wrap(i, nu), Wrap(j, rows)));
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
                const Point3d p00 = point(i0, j0), p11 = point(Wrap(i1, nu), Wrap(j1, rows));
                const Point3d p10 = point(Wrap(i1, nu), j0), p01 = point(i0, Wrap(j1, rows));
                const double across = std::max(Dist(p00, p11), Dist(p10, p01));
                const double nearest = std::min(std::min(std::fabs(c[0]), std::fabs(c[1])),
                                                std::min(std::fabs(c[2]), std::fabs(c[3])));
                if (nearest > across) {
                    for (int i = i0; i <= i1; ++i)
                        for (int j = j0; j <= j1; ++j) {
                            const size_t k = node(Wrap(i, nu), Wrap(j, rows));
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
    const Lent<std::vector<int>> pointList;
    std::vector<int>& pointOf = *pointList;
    pointOf.assign(2 * f.size(), -1);
    const Lent<std::vector<Point3d>> pointsList;
    std::vector<Point3d>& points = *pointsList;
    const Lent<std::vector<Links>> linksList;
    std::vector<Links>& links = *linksList;
    auto crossing = [&](int i, int j, int alongV) {
        const size_t id = 2 * node(i, j) + static_cast<size_t>(alongV);
        if (pointOf[id] >= 0) return pointOf[id];
        const int i1 = alongV ? i : Wrap(i + 1, nu), j1 = alongV ? Wrap(j + 1, rows) : j;
        const double si = alongV ? 0.0 : 1.0, sj = alongV ? 1.0 : 0.0;
        const double t = ZeroOnEdge([&](double x) { return field(at(i + x * si, j + x * sj)); },
                                    f[node(i, j)], f[node(i1, j1)]);
        pointOf[id] = static_cast<int>(points.size());
        points.push_back(at(i + t * si, j + t * sj));
        links.emplace_back();
        return pointOf[id];
    };
    auto link = [&links](int a, int b) {
        links[static_cast<size_t>(a)].Add(b);
        links[static_cast<size_t>(b)].Add(a);
    };

    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            const int i1 = Wrap(i + 1, nu), j1 = Wrap(j + 1, rows);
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
    const Lent<std::vector<char>> seenList;
    std::vector<char>& seen = *seenList;
    seen.assign(points.size(), 0);
    // A curve's points gathered here first, then copied at their count.
    const Lent<std::vector<Point3d>> trailList;
    std::vector<Point3d>& trail = *trailList;
    auto walk = [&](size_t start) {
        ZeroCurve c;
        trail.clear();
        int prev = -1, cur = static_cast<int>(start);
        while (cur >= 0 && !seen[static_cast<size_t>(cur)]) {
            seen[static_cast<size_t>(cur)] = 1;
            const Point3d& p = points[static_cast<size_t>(cur)];
            if (trail.empty() || Dist(trail.back(), p) > same) trail.push_back(p);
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
        KeptRoom<std::vector<Point3d>>::Lend(c.points);
        c.points.assign(trail.begin(), trail.end());
        return c;
    };
    for (int pass = 0; pass < 2; ++pass)
        for (size_t s = 0; s < points.size(); ++s) {
            if (seen[s] || (pass == 0 && links[s].count != 1)) continue;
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
    if (patch.distanceField && patch.loopDepth >= 0.0)
        SmallLoops(patch, field, f, exact, curves);
    return curves;
}

std::vector<std::unique_ptr<Curve3d>> TorusZeroPolylines(const Torus3d& torus, const Field& field,
                                                         double feature, bool distanceField,
                                                         double loopDepth) {
    std::vector<std::unique_ptr<Curve3d>> out;
    ParamPatch patch = TorusPatch(torus, feature);
    patch.distanceField = distanceField;
    patch.loopDepth = distanceField ? loopDepth : -1.0;
    auto curves =
        ZeroCurves(patch, field, kSamePoint * (std::fabs(torus.majorRadius) + torus.minorRadius));
    for (auto& c : curves)
        out.push_back(std::make_unique<Polyline3d>(std::move(c.points), c.closed));
    return out;
}

}  // namespace vexil::detail
