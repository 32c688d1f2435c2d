#pragma once
// A coverage oracle for the surface/surface intersectors, independent of
// their closed forms and sweeps: the true intersection is sampled by
// marching a dense grid over one surface's own parameters, keeping every grid
// edge along which the signed distance to the other surface changes sign and
// bisecting it. Results are then checked both ways: every returned point lies
// on both surfaces, and every sampled true point lies near a returned curve.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "geometry/Circle3d.h"
#include "geometry/Cone3d.h"
#include "geometry/CurveKind.h"
#include "geometry/Cylinder3d.h"
#include "geometry/Hyperbola3d.h"
#include "geometry/Line3d.h"
#include "geometry/Plane3d.h"
#include "geometry/PointCrv3d.h"
#include "geometry/Polyline3d.h"
#include "geometry/Sphere3d.h"
#include "geometry/Torus3d.h"
#include "intersect/SurfaceSurfaceIntersector.h"

namespace coverage {

inline constexpr double kPi = 3.141592653589793;

inline Vector3d Sub(const Vector3d& a, const Vector3d& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vector3d Add(const Vector3d& a, const Vector3d& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vector3d Mul(double s, const Vector3d& v) { return {s * v.x, s * v.y, s * v.z}; }
inline double Len(const Vector3d& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
inline Vector3d UnitV(const Vector3d& v) { return Mul(1.0 / Len(v), v); }
inline Vector3d CrossV(const Vector3d& a, const Vector3d& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Any unit vector across n, and the one across both.
inline void Across(const Vector3d& n, Vector3d& e1, Vector3d& e2) {
    const Vector3d t = std::fabs(n.x) < 0.6 ? Vector3d{1, 0, 0} : Vector3d{0, 1, 0};
    e1 = UnitV(CrossV(n, t));
    e2 = CrossV(n, e1);
}

// A rigid placement: rotation about a unit axis, then a shift; points may
// be scaled about the origin first.
struct Placement {
    Vector3d axis{0, 0, 1};
    double angle = 0.0;
    Vector3d shift{};
    Vector3d Dir(const Vector3d& v) const {
        const double c = std::cos(angle), s = std::sin(angle);
        const Vector3d kv = CrossV(axis, v);
        const double kd = Dot(axis, v) * (1 - c);
        return {v.x * c + kv.x * s + axis.x * kd, v.y * c + kv.y * s + axis.y * kd,
                v.z * c + kv.z * s + axis.z * kd};
    }
    Point3d Pt(const Point3d& p, double scale = 1.0) const {
        return Add(Dir(Mul(scale, p)), Mul(scale, shift));
    }
};

// One analytic surface, described by its own data so that the oracle needs
// none of the kernel's operations: a signed distance whose zero set is the
// surface, and a parametrisation of the part inside a ball.
struct Shape {
    int kind = 0;  // SurfaceType
    std::unique_ptr<Surface3d> surface;

    static Shape Of(const Plane3d& p) { return {SurfacePlane, std::make_unique<Plane3d>(p)}; }
    static Shape Of(const Sphere3d& s) { return {SurfaceSphere, std::make_unique<Sphere3d>(s)}; }
    static Shape Of(const Cylinder3d& c) {
        return {SurfaceCylinder, std::make_unique<Cylinder3d>(c)};
    }
    static Shape Of(const Cone3d& c) { return {SurfaceCone, std::make_unique<Cone3d>(c)}; }
    static Shape Of(const Torus3d& t) { return {SurfaceTorus, std::make_unique<Torus3d>(t)}; }

    template <class T>
    const T& As() const {
        return static_cast<const T&>(*surface);
    }

    // Zero on the surface and, to first order, the distance from it. A cone
    // is its nappe alone: behind the apex the distance is that from the apex.
    double Signed(const Point3d& p) const {
        switch (kind) {
            case SurfacePlane: {
                const auto& s = As<Plane3d>();
                return Dot(s.normal, p) - s.d;
            }
            case SurfaceSphere: {
                const auto& s = As<Sphere3d>();
                return Len(Sub(p, s.centre)) - s.radius;
            }
            case SurfaceCylinder: {
                const auto& c = As<Cylinder3d>();
                const Vector3d w = Sub(p, c.axis.origin);
                const Vector3d d = c.axis.direction;
                return Len(Sub(w, Mul(Dot(w, d), d))) - c.radius;
            }
            case SurfaceCone: {
                const auto& c = As<Cone3d>();
                const Vector3d w = Sub(p, c.apex);
                const double z = Dot(w, c.axis);
                const double rho = Len(Sub(w, Mul(z, c.axis)));
                const double ca = std::cos(c.halfAngle), sa = std::sin(c.halfAngle);
                if (z * ca + rho * sa < 0.0) return Len(w);
                return rho * ca - z * sa;
            }
            case SurfaceTorus: {
                const auto& t = As<Torus3d>();
                const Vector3d w = Sub(p, t.centre);
                const double h = Dot(w, t.axis);
                const double rho = Len(Sub(w, Mul(h, t.axis)));
                const double R = std::fabs(t.majorRadius), r = t.minorRadius;
                // A spindle is the sheet of its major radius's sign: the
                // outer one about the near side of the core circle, or with
                // a negative radius the inner one about the far side.
                if (r > R && t.majorRadius < 0.0) return std::hypot(rho + R, h) - r;
                return std::hypot(rho - R, h) - r;
            }
            default:
                return 0.0;
        }
    }

    // A rectangle of parameters (periodic in u, and in v where flagged) and
    // the point at (u, v); it covers the surface's part inside the ball
    // (c, W). Counts give grid edges of about h in length.
    struct Patch {
        double u0, u1, v0, v1;
        bool uPeriodic, vPeriodic;
        int nu, nv;
        std::function<Point3d(double, double)> at;
    };
    Patch PatchIn(const Point3d& c, double W, double h) const {
        auto count = [h](double length) {
            return std::clamp(static_cast<int>(std::ceil(length / h)), 16, 1500);
        };
        // A ball small against the surface's radii: only the window of
        // angles around the point nearest c, so that the grid's edges stay
        // near h (whole-surface counts are capped). half: the window's half
        // width in the angle, or 0 for the whole period.
        auto window = [](double centre, double half, double& a0, double& a1, bool& periodic) {
            if (!(half > 0.0) || half >= 0.25 * kPi) return;
            a0 = centre - half;
            a1 = centre + half;
            periodic = false;
        };
        switch (kind) {
            case SurfacePlane: {
                const auto& s = As<Plane3d>();
                Vector3d e1, e2;
                Across(s.normal, e1, e2);
                const Point3d o = Sub(c, Mul(Dot(s.normal, c) - s.d, s.normal));
                return {-W,
                        W,
                        -W,
                        W,
                        false,
                        false,
                        count(2 * W),
                        count(2 * W),
                        [=](double u, double v) { return Add(o, Add(Mul(u, e1), Mul(v, e2))); }};
            }
            case SurfaceSphere: {
                const auto& s = As<Sphere3d>();
                const Point3d o = s.centre;
                const double R = s.radius;
                const Vector3d w = Sub(c, o);
                const double vc = std::atan2(std::hypot(w.x, w.y), w.z);
                const double uc = std::atan2(w.y, w.x);
                double u0 = 0, u1 = 2 * kPi, v0 = 0, v1 = kPi;
                bool up = true, vp = false;
                if (2 * W < 0.25 * kPi * R * std::sin(vc)) {
                    window(uc, 2 * W / (R * std::sin(vc)), u0, u1, up);
                    window(vc, 2 * W / R, v0, v1, vp);
                }
                return {u0,
                        u1,
                        v0,
                        v1,
                        up,
                        false,
                        count((u1 - u0) * R),
                        count((v1 - v0) * R),
                        [=](double u, double v) {
                            return Add(o, Vector3d{R * std::sin(v) * std::cos(u),
                                                   R * std::sin(v) * std::sin(u), R * std::cos(v)});
                        }};
            }
            case SurfaceCylinder: {
                const auto& cy = As<Cylinder3d>();
                const Vector3d d = cy.axis.direction;
                Vector3d e1, e2;
                Across(d, e1, e2);
                const Point3d o = cy.axis.origin;
                const double r = cy.radius;
                const double tc = Dot(Sub(c, o), d);
                const Vector3d w = Sub(c, o);
                double u0 = 0, u1 = 2 * kPi;
                bool up = true;
                window(std::atan2(Dot(w, e2), Dot(w, e1)), 2 * W / r, u0, u1, up);
                return {u0,
                        u1,
                        tc - W,
                        tc + W,
                        up,
                        false,
                        count((u1 - u0) * r),
                        count(2 * W),
                        [=](double u, double v) {
                            return Add(Add(o, Mul(v, d)),
                                       Add(Mul(r * std::cos(u), e1), Mul(r * std::sin(u), e2)));
                        }};
            }
            case SurfaceCone: {
                const auto& co = As<Cone3d>();
                const Vector3d a = co.axis;
                Vector3d e1, e2;
                Across(a, e1, e2);
                const Point3d q = co.apex;
                const double ta = std::tan(co.halfAngle);
                const double zc = Dot(Sub(c, q), a);
                const double z0 = std::max(0.0, zc - W), z1 = std::max(0.0, zc + W);
                const double slant = (z1 - z0) / std::cos(co.halfAngle);
                const Vector3d w = Sub(c, q);
                double u0 = 0, u1 = 2 * kPi;
                bool up = true;
                if (z0 > 0.0) window(std::atan2(Dot(w, e2), Dot(w, e1)), 2 * W / (z0 * ta), u0, u1, up);
                return {u0,
                        u1,
                        z0,
                        z1,
                        up,
                        false,
                        count((u1 - u0) * z1 * ta),
                        count(slant),
                        [=](double u, double v) {
                            const double rr = v * ta;
                            return Add(Add(q, Mul(v, a)),
                                       Add(Mul(rr * std::cos(u), e1), Mul(rr * std::sin(u), e2)));
                        }};
            }
            default: {
                const auto& t = As<Torus3d>();
                const Vector3d a = t.axis;
                Vector3d e1, e2;
                Across(a, e1, e2);
                const Point3d o = t.centre;
                const double R = std::fabs(t.majorRadius), r = t.minorRadius;
                const Vector3d w = Sub(c, o);
                const double x = Dot(w, e1), y = Dot(w, e2), z = Dot(w, a);
                double u0 = 0, u1 = 2 * kPi, v0 = 0, v1 = 2 * kPi;
                bool up = true, vp = true;
                // A spindle's sheet: where the tube's circle lies on its own
                // side of the axis (outer) or has crossed it (inner).
                if (r > R) {
                    const double vs = std::acos(-R / r);
                    if (t.majorRadius < 0.0) {
                        v0 = vs;
                        v1 = 2 * kPi - vs;
                    } else {
                        v0 = -vs;
                        v1 = vs;
                    }
                    vp = false;
                }
                // Balls near the axis keep the whole square (of a spindle:
                // its sheet's band).
                if (r < R && W < 0.1 * (R - r)) {
                    window(std::atan2(y, x), 2 * W / (R - r), u0, u1, up);
                    window(std::atan2(z, std::hypot(x, y) - R), 2 * W / r, v0, v1, vp);
                }
                const double rho = std::hypot(x, y);
                if (r > R && W < 0.1 * std::min(r, rho)) {
                    // The inner sheet's points lie across the axis from
                    // their circle's centre.
                    const bool inner = t.majorRadius < 0.0;
                    window(std::atan2(y, x) + (inner ? kPi : 0.0), 2 * W / (rho - W), u0, u1, up);
                    double vc = inner ? std::atan2(z, -(rho + R)) : std::atan2(z, rho - R);
                    if (inner && vc < 0.0) vc += 2 * kPi;
                    double a0 = v0, a1 = v1;
                    bool ap = vp;
                    window(vc, 2 * W / r, a0, a1, ap);
                    v0 = std::max(v0, a0);
                    v1 = std::min(v1, a1);
                }
                return {u0,
                        u1,
                        v0,
                        v1,
                        up,
                        vp,
                        count((u1 - u0) * (R + r)),
                        count((v1 - v0) * r),
                        [=](double u, double v) {
                            const double w = R + r * std::cos(v);
                            return Add(Add(o, Mul(r * std::sin(v), a)),
                                       Add(Mul(w * std::cos(u), e1), Mul(w * std::sin(u), e2)));
                        }};
            }
        }
    }
};

// Points of the true intersection of a and b inside the ball (c, W),
// sampled on a's grid; step receives the longest grid edge met.
inline std::vector<Point3d> SampleIntersection(const Shape& a, const Shape& b, const Point3d& c,
                                               double W, double h, double& step) {
    const Shape::Patch P = a.PatchIn(c, W, h);
    const int nu = P.nu, nv = P.nv;
    const int iu = P.uPeriodic ? nu : nu + 1, iv = P.vPeriodic ? nv : nv + 1;
    auto U = [&](int i) { return P.u0 + (P.u1 - P.u0) * i / nu; };
    auto Vp = [&](int j) { return P.v0 + (P.v1 - P.v0) * j / nv; };
    std::vector<Point3d> node(static_cast<size_t>(iu * iv));
    std::vector<double> f(node.size());
    for (int i = 0; i < iu; ++i)
        for (int j = 0; j < iv; ++j) {
            const size_t k = static_cast<size_t>(i * iv + j);
            node[k] = P.at(U(i), Vp(j));
            f[k] = b.Signed(node[k]);
        }
    std::vector<Point3d> out;
    step = 0.0;
    auto edge = [&](int i0, int j0, int i1, int j1) {
        const size_t k0 = static_cast<size_t>((i0 % iu) * iv + (j0 % iv));
        const size_t k1 = static_cast<size_t>((i1 % iu) * iv + (j1 % iv));
        step = std::max(step, Len(Sub(node[k0], node[k1])));
        const double f0 = f[k0], f1 = f[k1];
        if (!(f0 * f1 < 0.0) && f0 != 0.0) return;
        double u0 = U(i0), v0 = Vp(j0), u1 = U(i1), v1 = Vp(j1);
        double g0 = f0;
        for (int it = 0; it < 40 && g0 != 0.0; ++it) {
            const double um = 0.5 * (u0 + u1), vm = 0.5 * (v0 + v1);
            const double gm = b.Signed(P.at(um, vm));
            if ((gm < 0.0) == (g0 < 0.0) && gm != 0.0) {
                u0 = um, v0 = vm, g0 = gm;
            } else {
                u1 = um, v1 = vm;
            }
        }
        const Point3d p = P.at(u0, v0);
        if (Len(Sub(p, c)) <= W) out.push_back(p);
    };
    for (int i = 0; i < iu; ++i)
        for (int j = 0; j < iv; ++j) {
            if (P.uPeriodic || i + 1 < iu) edge(i, j, i + 1, j);
            if (P.vPeriodic || j + 1 < iv) edge(i, j, i, j + 1);
        }
    return out;
}

// A result curve as a chain of points, dense enough that its chords stay
// far inside the coverage bound; `closed` adds the closing chord.
struct Chain {
    std::vector<Point3d> points;
    bool closed = false;
    bool exact = false;
};

// Ball of interest (c, W): infinite curves are followed across it.
inline Chain ChainOf(const Curve3d& curve, const Point3d& c, double W) {
    Chain ch;
    ch.exact = curve.IsExact();
    Point3d p;
    switch (curve.GetKind()) {
        case CurvePolyline: {
            const auto& pl = static_cast<const Polyline3d&>(curve);
            ch.points = pl.points;
            ch.closed = pl.closed;
            return ch;
        }
        case CurvePoint:
            ch.points.push_back(static_cast<const PointCrv3d&>(curve).point);
            return ch;
        case CurveLine: {
            const auto& l = static_cast<const Line3d&>(curve);
            const double tc = Dot(Sub(c, l.origin), l.direction);
            const double reach = Len(Sub(c, l.origin)) + 2 * W;
            for (int i = -256; i <= 256; ++i)
                ch.points.push_back(curve.Evaluate(p, tc + reach * i / 256.0));
            return ch;
        }
        case CurveHyperbola:
            for (int i = 1; i < 4096; ++i)
                ch.points.push_back(curve.Evaluate(p, -kPi / 2 + kPi * i / 4096.0));
            return ch;
        case CurveParabola: {
            // vertex + 2 p t x + p t^2 y: the ball is reached for |t| below
            // about sqrt(reach / p) (and reach / p near the vertex).
            const auto& pa = static_cast<const Parabola3d&>(curve);
            const double reach = (Len(Sub(c, pa.vertex)) + 2 * W) / pa.focalParam;
            const double span = 2.0 * (std::sqrt(reach) + reach);
            for (int i = -4096; i <= 4096; ++i) {
                const double s = i / 4096.0;
                ch.points.push_back(curve.Evaluate(p, span * s * std::fabs(s)));
            }
            return ch;
        }
        default:  // circles and ellipses over their period
            for (int i = 0; i < 1024; ++i)
                ch.points.push_back(curve.Evaluate(p, 2 * kPi * i / 1024.0));
            ch.closed = true;
            return ch;
    }
}

inline double SegmentDistance(const Point3d& p, const Point3d& a, const Point3d& b) {
    const Vector3d ab = Sub(b, a), ap = Sub(p, a);
    const double l2 = Dot(ab, ab);
    const double t = l2 > 0.0 ? std::clamp(Dot(ap, ab) / l2, 0.0, 1.0) : 0.0;
    return Len(Sub(ap, Mul(t, ab)));
}

// Distance from p to the chain, no farther than `within` looked for: blocks
// of segments whose box lies farther are skipped.
inline double ChainDistance(const Chain& ch, const Point3d& p, double within = 1e300) {
    const auto& q = ch.points;
    if (q.empty()) return 1e300;
    double best = std::min(within, Len(Sub(p, q[0])));
    constexpr size_t kBlock = 32;
    for (size_t b = 0; b + 1 < q.size(); b += kBlock) {
        const size_t e = std::min(q.size() - 1, b + kBlock);
        double lo[3] = {q[b].x, q[b].y, q[b].z}, hi[3] = {q[b].x, q[b].y, q[b].z};
        for (size_t i = b; i <= e; ++i) {
            lo[0] = std::min(lo[0], q[i].x), hi[0] = std::max(hi[0], q[i].x);
            lo[1] = std::min(lo[1], q[i].y), hi[1] = std::max(hi[1], q[i].y);
            lo[2] = std::min(lo[2], q[i].z), hi[2] = std::max(hi[2], q[i].z);
        }
        const double pc[3] = {p.x, p.y, p.z};
        double gap = 0.0;
        for (int k = 0; k < 3; ++k) {
            const double g = std::max({lo[k] - pc[k], pc[k] - hi[k], 0.0});
            gap += g * g;
        }
        if (std::sqrt(gap) > best) continue;
        for (size_t i = b; i < e; ++i) best = std::min(best, SegmentDistance(p, q[i], q[i + 1]));
    }
    if (ch.closed && q.size() > 2) best = std::min(best, SegmentDistance(p, q.back(), q.front()));
    return best;
}

inline size_t DistinctPoints(const std::vector<Point3d>& q, double eps) {
    size_t n = 0;
    for (size_t i = 0; i < q.size(); ++i) {
        bool seen = false;
        for (size_t j = 0; j < i && !seen; ++j) seen = Len(Sub(q[i], q[j])) <= eps;
        n += seen ? 0 : 1;
    }
    return n;
}

struct Settings {
    double scale = 1.0;          // model size: the tolerances below are relative to it
    double gridStep = 1.0 / 40;  // target grid edge, relative to scale
    double onSurface = 1e-6;     // result points, relative to scale
    double tolerance = 0.0;      // the intersector's linear tolerance: results
                                 // decided within it may lie that far off
    double coverFactor = 2.0;    // coverage bound, in grid steps
};

struct Report {
    size_t sampled = 0;  // true points found by the grids
    size_t curves = 0;
    double step = 0.0;  // the longest grid edge
    double worstMiss = 0.0;
};

// Runs ints (already made on a and b) and checks it against the grids of
// both surfaces inside the ball (c, W).
inline Report Check(SurfaceSurfaceIntersector& ints, const Shape& a, const Shape& b,
                    const Point3d& c, double W, const Settings& s, const std::string& what) {
    ints.Compute();
    Report rep;
    EXPECT_EQ(ints.curves.size(), ints.touching.size()) << what;
    rep.curves = ints.curves.size();
    const double on = std::max(s.onSurface * s.scale, 2.0 * s.tolerance);
    const bool bounded = a.kind == SurfaceSphere || a.kind == SurfaceTorus ||
                         b.kind == SurfaceSphere || b.kind == SurfaceTorus;
    const bool anyCone = a.kind == SurfaceCone || b.kind == SurfaceCone;
    std::vector<Chain> chains;
    for (const auto& curve : ints.curves) {
        Chain ch = ChainOf(*curve, c, W);
        bool finite = true;
        for (const Point3d& p : ch.points)
            finite = finite && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
        EXPECT_TRUE(finite) << what << ": a result point is not finite";
        if (!finite) return rep;
        // Soundness: the points of the result inside twice the ball (a line
        // through a cone's apex only ahead of it: its other half is the
        // mirror nappe, which the line's users never reach).
        for (size_t i = 0; i < ch.points.size(); ++i) {
            const Point3d& p = ch.points[i];
            if (Len(Sub(p, c)) > 2 * W) continue;
            if (curve->GetKind() == CurveLine && anyCone && i < ch.points.size() / 2) continue;
            const double da = std::fabs(a.Signed(p)), db = std::fabs(b.Signed(p));
            EXPECT_LE(std::max(da, db), on) << what << ": curve " << &curve - &ints.curves[0]
                                            << " kind " << curve->GetKind() << " point " << i;
            if (std::max(da, db) > on) break;
        }
        // Whole curves: a closed polyline has at least three distinct points,
        // an open one two.
        if (curve->GetKind() == CurvePolyline) {
            const size_t distinct = DistinctPoints(ch.points, 1e-9 * s.scale);
            EXPECT_GE(distinct, ch.closed ? 3u : 2u) << what << ": degenerate polyline";
        }
        chains.push_back(std::move(ch));
    }
    // Completeness: both grids.
    std::vector<Point3d> truth;
    double stepA = 0.0, stepB = 0.0;
    const double h = s.gridStep * s.scale;
    for (const Point3d& p : SampleIntersection(a, b, c, W, h, stepA)) truth.push_back(p);
    for (const Point3d& p : SampleIntersection(b, a, c, W, h, stepB)) truth.push_back(p);
    rep.step = std::max(stepA, stepB);
    rep.sampled = truth.size();
    const double bound = s.coverFactor * rep.step;
    size_t missed = 0;
    for (const Point3d& p : truth) {
        double best = 1e300;
        for (const Chain& ch : chains) best = std::min(best, ChainDistance(ch, p, best));
        rep.worstMiss = std::max(rep.worstMiss, best);
        if (best > bound) ++missed;
    }
    EXPECT_EQ(missed, 0u) << what << ": " << missed << " of " << truth.size()
                          << " true points farther than " << bound << " from every result (worst "
                          << rep.worstMiss << ")";
    // Pieces of one loop: where the intersection is bounded, an open
    // polyline ends only where another result (or itself) goes on.
    if (bounded) {
        for (size_t i = 0; i < chains.size(); ++i) {
            const Chain& ch = chains[i];
            if (ch.exact || ch.closed || ch.points.size() < 2) continue;
            for (const Point3d& end : {ch.points.front(), ch.points.back()}) {
                double best = 1e300;
                for (size_t j = 0; j < chains.size(); ++j) {
                    const Chain& other = chains[j];
                    if (other.points.empty()) continue;
                    if (j == i) {
                        best = std::min(best, Len(Sub(ch.points.front(), ch.points.back())));
                        continue;
                    }
                    best = std::min(best, ChainDistance(other, end));
                }
                EXPECT_LE(best, bound) << what << ": open polyline " << i << " ends alone";
            }
        }
    }
    return rep;
}

}  // namespace coverage
