// The signed field and the parameter grid of surfaces of revolution against
// closed forms: a revolved line is a cylinder or a cone, a revolved circle
// off the axis a torus; a revolved skew line and a B-spline profile against
// a dense sampler of the profile in the meridian half plane.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "AxisFrame.h"
#include "geometry/Angles.h"
#include "geometry/BSplineCurve3d.h"
#include "geometry/Box3d.h"
#include "geometry/Circle3d.h"
#include "geometry/Cone3d.h"
#include "geometry/Cylinder3d.h"
#include "geometry/Line3d.h"
#include "geometry/RevolveSurf3d.h"
#include "geometry/Torus3d.h"
#include "intersect/RevolutionPatch.h"
#include "intersect/ZeroCurves.h"
#include "vexilcore/geometry/CurveTestSupport.h"

namespace {

using axistest::AxisFrame;
using axistest::Tilted;
using axistest::Unit;

using vexil::detail::Field;
using vexil::detail::kTwoPi;

Field FieldOf(const RevolveSurf3d& s) {
    Field f;
    EXPECT_TRUE(vexil::detail::SurfaceSignedField(s, f));
    return f;
}

// Points near a surface given in the meridian half plane by (rho, h) ranges.
template <class Check>
void ForPointsNear(const AxisFrame& f, double rho0, double rho1, double h0, double h1,
                   Check check) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> U(0.0, 1.0);
    for (int k = 0; k < 400; ++k) {
        const double rho = rho0 + (rho1 - rho0) * U(rng), h = h0 + (h1 - h0) * U(rng);
        check(f.At(rho, kTwoPi * U(rng), h), rho, h);
    }
}

// A revolved line parallel to the axis is a cylinder, whichever way it runs.
TEST(RevolutionField, RevolvedLinesAreCylindersAndCones) {
    for (const Point3d o : {Point3d{0, 0, 0}, Point3d{1e6, -3e5, 2e5}})
        for (const double dir : {1.0, -1.0}) {
            const AxisFrame f = Tilted(o);
            const double r = 0.6;
            // A cylinder: the line at radius r along the axis.
            const Point3d p0 = f.At(r, 0.0, 0.2);
            const Line3d profile(p0, {dir * f.a.x, dir * f.a.y, dir * f.a.z});
            const RevolveSurf3d cyl(Line3d(f.o, f.a), profile);
            const Cylinder3d closed(Line3d(f.o, f.a), r);
            const Field field = FieldOf(cyl);
            ForPointsNear(f, 0.3, 0.9, -1, 1, [&](const Point3d& p, double, double) {
                EXPECT_NEAR(field(p), vexil::detail::CylinderField(closed, p),
                            1e-12 * (1 + std::fabs(o.x)));
            });
            // A cone of half angle 0.4 with its apex at height -0.5, the
            // profile running from the apex out (or back in).
            const double alpha = 0.4;
            const Point3d apex{f.o.x - 0.5 * f.a.x, f.o.y - 0.5 * f.a.y, f.o.z - 0.5 * f.a.z};
            const Vector3d along = Unit({std::cos(alpha) * f.a.x + std::sin(alpha) * f.x.x,
                                         std::cos(alpha) * f.a.y + std::sin(alpha) * f.x.y,
                                         std::cos(alpha) * f.a.z + std::sin(alpha) * f.x.z});
            const Line3d slant(apex, {dir * along.x, dir * along.y, dir * along.z});
            const RevolveSurf3d cone(Line3d(f.o, f.a), slant);
            const Cone3d closedCone(apex, f.a, alpha);
            const Field coneField = FieldOf(cone);
            // Near the nappe, clear of the apex, where both are distances.
            ForPointsNear(f, 0.0, 1.0, 0.5, 1.5, [&](const Point3d& p, double rho, double h) {
                const double onNappe = (h + 0.5) * std::tan(alpha);
                if (std::fabs(rho - onNappe) > 0.2) return;
                EXPECT_NEAR(coneField(p), vexil::detail::ConeField(closedCone, p),
                            1e-12 * (1 + std::fabs(o.x)));
            });
        }
}

// A circle in a plane through the axis, off it, turned about the axis is a
// torus; negative inside the tube whichever way the circle runs.
TEST(RevolutionField, RevolvedCircleIsATorus) {
    for (const double scale : {1e-3, 1.0, 1e4})
        for (const double turn : {1.0, -1.0}) {
            const AxisFrame f = Tilted({0.1 * scale, 0.2 * scale, -0.3 * scale});
            const double R = 1.0 * scale, r = 0.35 * scale;
            const Point3d c = f.At(R, 0.0, 0.0);
            // The circle's normal across the meridian plane: f.y, or -f.y.
            const Circle3d profile(c, {turn * f.y.x, turn * f.y.y, turn * f.y.z}, f.x, r);
            const RevolveSurf3d s(Line3d(f.o, f.a), profile);
            const Torus3d torus(f.o, f.a, R, r);
            const Field field = FieldOf(s);
            ForPointsNear(
                f, R - 2 * r, R + 2 * r, -2 * r, 2 * r, [&](const Point3d& p, double, double) {
                    EXPECT_NEAR(field(p), vexil::detail::TorusField(torus, p), 1e-12 * scale);
                });
        }
}

// The nearest point of a revolved circle is the torus's: the core circle's
// point towards p, then the minor radius on towards p.
TEST(RevolutionField, FootOnARevolvedCircleIsTheTorusFoot) {
    const AxisFrame f = Tilted({0.3, -0.2, 0.1});
    const double R = 1.0, r = 0.35;
    const Circle3d profile(f.At(R, 0.0, 0.0), f.y, f.x, r);
    const RevolveSurf3d s(Line3d(f.o, f.a), profile);
    ForPointsNear(f, R - 0.9 * r, R + 2 * r, -2 * r, 2 * r, [&](const Point3d& p, double, double) {
        Point3d foot;
        ASSERT_TRUE(vexil::detail::RevolutionFoot(s, p, foot));
        const Vector3d w{p.x - f.o.x, p.y - f.o.y, p.z - f.o.z};
        const double h = Dot(w, f.a);
        const Vector3d radial = Unit({w.x - h * f.a.x, w.y - h * f.a.y, w.z - h * f.a.z});
        const Point3d core{f.o.x + R * radial.x, f.o.y + R * radial.y, f.o.z + R * radial.z};
        const Vector3d out = Unit({p.x - core.x, p.y - core.y, p.z - core.z});
        const Point3d truth{core.x + r * out.x, core.y + r * out.y, core.z + r * out.z};
        EXPECT_NEAR(std::sqrt(DistanceSquared(foot, truth)), 0.0, 1e-12);
    });
    // On the axis every direction is as near: no single foot.
    Point3d foot;
    EXPECT_FALSE(vexil::detail::RevolutionFoot(s, f.At(0.0, 0.0, 0.1), foot));
}

// The least distance in the meridian half plane from (rho, h) to the
// profile over [t0, t1]: the nearest of n samples, then golden sections on
// the curve between its neighbours.
double SampledDistance(const Curve3d& profile, const AxisFrame& f, double t0, double t1, int n,
                       double rho, double h) {
    const auto gap = [&](double t) {
        Point3d p;
        profile.Evaluate(p, t);
        const Vector3d w{p.x - f.o.x, p.y - f.o.y, p.z - f.o.z};
        const double ch = Dot(w, f.a);
        const double cr = std::sqrt(std::max(0.0, Dot(w, w) - ch * ch));
        return std::hypot(cr - rho, ch - h);
    };
    double best = HUGE_VAL;
    int at = 0;
    for (int k = 0; k <= n; ++k) {
        const double g = gap(t0 + (t1 - t0) * k / n);
        if (g < best) best = g, at = k;
    }
    const double a = t0 + (t1 - t0) * std::max(0, at - 1) / n,
           b = t0 + (t1 - t0) * std::min(n, at + 1) / n;
    return std::min(best, curvetest::GoldenLeast(gap, a, b));
}

// A skew line turned about the axis sweeps a hyperboloid of one sheet,
// whose meridian is a hyperbola: its points' distances against a sampler.
// The lines rise steeply to nearly flat; the flat ones put points beyond
// the waist two minima apart.
TEST(RevolutionField, SkewLineSweepsAHyperboloid) {
    const AxisFrame f = Tilted({0.5, 0.5, 0.5});
    for (const double rise : {0.7, 0.08, 3.0}) {
        SCOPED_TRACE(rise);
        // Through the point at radius 0.4 on x, running along y and up.
        const Point3d p0 = f.At(0.4, 0.0, 0.0);
        const Vector3d d =
            Unit({f.y.x + rise * f.a.x, f.y.y + rise * f.a.y, f.y.z + rise * f.a.z});
        const Line3d skew(p0, d);
        const RevolveSurf3d s(Line3d(f.o, f.a), skew);
        const Field field = FieldOf(s);
        const double reach = 4.0 / std::min(rise, 1.0);
        ForPointsNear(f, 0.0, 1.2, -0.5, 0.5, [&](const Point3d& p, double rho, double h) {
            const double truth = SampledDistance(skew, f, -reach, reach, 4000, rho, h);
            EXPECT_NEAR(std::fabs(field(p)), truth, 1e-9);
            // Inside the waist (on the axis side) it is negative.
            const double t = h / rise * std::sqrt(1 + rise * rise);
            const double waist = std::sqrt(0.16 + t * t / (1 + rise * rise));
            if (rho < waist - 0.05) EXPECT_LT(field(p), 0.0);
            if (rho > waist + 0.05) EXPECT_GT(field(p), 0.0);
        });
    }
}

std::unique_ptr<BSplineCurve3d> Barrel(const AxisFrame& f, bool reversed) {
    // The open cubic from (1, -1) up to (1.2, 1) in the meridian plane,
    // bulging out and back in.
    std::vector<std::array<double, 2>> rz = {{1, -1}, {2, -0.5}, {0.5, 0.5}, {1.2, 1}};
    if (reversed) std::reverse(rz.begin(), rz.end());
    std::vector<Point3d> pts;
    for (const auto& q : rz) pts.push_back(f.At(q[0], 0.0, q[1]));
    auto b = std::make_unique<BSplineCurve3d>();
    EXPECT_TRUE(b->Init(3, pts, {0, 0, 0, 0, 1, 1, 1, 1}));
    return b;
}

// The barrel's field against the sampled profile; negative on the axis
// side whichever way the profile runs.
TEST(RevolutionField, BSplineBarrelAgainstASampler) {
    for (const bool reversed : {false, true}) {
        const AxisFrame f = Tilted({0, 0, 0});
        const auto profile = Barrel(f, reversed);
        const RevolveSurf3d s(Line3d(f.o, f.a), *profile);
        const Field field = FieldOf(s);
        ForPointsNear(f, 0.7, 1.6, -0.9, 0.9, [&](const Point3d& p, double rho, double h) {
            const double truth = SampledDistance(*profile, f, 0, 1, 2000, rho, h);
            // Beyond the profile's ends the field measures the end tangents.
            EXPECT_LE(std::fabs(field(p)), truth + 1e-9);
            // The nearest profile point within the range: the same distance.
            const vexil::detail::MeridianProfile picture(s);
            const auto foot = picture.Nearest(rho, h);
            if (foot.t > 1e-9 && foot.t < 1 - 1e-9) EXPECT_NEAR(foot.distance, truth, 1e-9);
        });
        // On the axis side at mid height, outside beyond the bulge.
        EXPECT_LT(field(f.At(0.5, 1.0, 0.0)), 0.0);
        EXPECT_GT(field(f.At(2.0, 1.0, 0.0)), 0.0);
        // Continuous across a rim: below the bottom end, beside it.
        const double a = field(f.At(0.98, 0.3, -1.01)), b = field(f.At(1.02, 0.3, -1.01));
        EXPECT_LT(a, b);
        EXPECT_LT(std::fabs(a - b), 0.05);
    }
}

// The grid's nodes lie on the surface, agree with its map, and the profile
// stretch covers every point of the surface inside the region.
TEST(RevolutionPatch, NodesOnTheSurfaceAndTheRegionCovered) {
    for (const double scale : {1e-3, 1.0, 1e4}) {
        const AxisFrame f = Tilted({0.2 * scale, 0, 0});
        const double R = 1.0 * scale, r = 0.3 * scale;
        const Circle3d profile(f.At(R, 0.0, 0.0), f.y, f.x, r);
        const RevolveSurf3d s(Line3d(f.o, f.a), profile);
        const Torus3d torus(f.o, f.a, R, r);
        // A box about the tube's outer equator on x.
        const Point3d c = f.At(R + r, 0.0, 0.0);
        Box3d region;
        region.Extend({c.x - 0.2 * scale, c.y - 0.2 * scale, c.z - 0.2 * scale});
        region.Extend({c.x + 0.2 * scale, c.y + 0.2 * scale, c.z + 0.2 * scale});
        vexil::detail::ParamPatch patch;
        ASSERT_TRUE(vexil::detail::RevolutionPatch(s, region, 0.05 * scale, patch));
        ASSERT_TRUE(patch.node);
        EXPECT_FALSE(patch.vPeriodic);
        const double du = kTwoPi / patch.nu, dv = (patch.v1 - patch.v0) / patch.nv;
        for (int i = 0; i < patch.nu; i += 7)
            for (int j = 0; j <= patch.nv; j += 3) {
                const Point3d n = patch.node(i, j), m = patch.at(i * du, patch.v0 + j * dv);
                EXPECT_NEAR(std::sqrt(DistanceSquared(n, m)), 0.0, 1e-12 * scale);
                EXPECT_NEAR(vexil::detail::TorusField(torus, n), 0.0, 1e-12 * scale);
            }
        // The tube circle's points in the box: their angles in the stretch.
        for (int k = 0; k < 720; ++k) {
            const double v = kTwoPi * k / 720;
            Point3d p;
            profile.Evaluate(p, v);
            if (p.x < region.xmin || p.x > region.xmax || p.y < region.ymin || p.y > region.ymax ||
                p.z < region.zmin || p.z > region.zmax)
                continue;
            const bool covered = (v >= patch.v0 && v <= patch.v1) ||
                                 (v + kTwoPi >= patch.v0 && v + kTwoPi <= patch.v1);
            EXPECT_TRUE(covered) << v << " not in [" << patch.v0 << ", " << patch.v1 << "]";
        }
        // Cells of a quarter of the feature along every row.
        double widest = 0.0;
        for (int j = 0; j <= patch.nv; ++j)
            for (int i = 0; i < patch.nu; ++i)
                widest = std::max(widest, std::sqrt(DistanceSquared(patch.node(i, j),
                                                                    patch.node(i + 1, j))));
        EXPECT_LE(widest, 0.25 * 0.05 * scale * 1.0001);
        // Every point of the surface inside the box lies within a cell of a
        // node: the grid covers the region all round the axis.
        const double cell = std::hypot(widest, (patch.v1 - patch.v0) / patch.nv * r);
        int inside = 0;
        for (int k = 0; k < 720; ++k)
            for (int m = 0; m < 180; ++m) {
                const double theta = kTwoPi * k / 720, v = kTwoPi * m / 180;
                const double rho = R + r * std::cos(v);
                const Point3d p = f.At(rho, theta, r * std::sin(v));
                if (p.x < region.xmin || p.x > region.xmax || p.y < region.ymin ||
                    p.y > region.ymax || p.z < region.zmin || p.z > region.zmax)
                    continue;
                ++inside;
                double nearest = HUGE_VAL;
                for (int i = 0; i < patch.nu; ++i)
                    for (int j = 0; j <= patch.nv; ++j)
                        nearest = std::min(nearest, DistanceSquared(p, patch.node(i, j)));
                EXPECT_LE(std::sqrt(nearest), cell) << theta << " " << v;
            }
        EXPECT_GT(inside, 20);
    }
}

// The zero curves of a plane across the axis on a revolved circle are the
// two parallels at radii R +- sqrt(r^2 - c^2), all of them found.
TEST(RevolutionPatch, PlaneCutsTheTubeInTwoParallels) {
    const AxisFrame f = Tilted({0, 0, 0});
    const double R = 1.0, r = 0.3, c = 0.12;
    const Circle3d profile(f.At(R, 0.0, 0.0), f.y, f.x, r);
    const RevolveSurf3d s(Line3d(f.o, f.a), profile);
    Box3d region;
    region.Extend({-2, -2, -2});
    region.Extend({2, 2, 2});
    vexil::detail::ParamPatch patch;
    ASSERT_TRUE(vexil::detail::RevolutionPatch(s, region, 0.05, patch));
    EXPECT_TRUE(patch.vPeriodic);
    const Field plane = [&](const Point3d& p) {
        return Dot({p.x - f.o.x, p.y - f.o.y, p.z - f.o.z}, f.a) - c;
    };
    const auto curves = vexil::detail::ZeroCurves(patch, plane, 1e-12);
    ASSERT_EQ(curves.size(), 2u);
    const double inner = R - std::sqrt(r * r - c * c), outer = R + std::sqrt(r * r - c * c);
    int found[2] = {0, 0};
    for (const auto& curve : curves) {
        EXPECT_TRUE(curve.closed);
        const Point3d& q0 = curve.points.front();
        const Vector3d w0{q0.x - f.o.x, q0.y - f.o.y, q0.z - f.o.z};
        const double h0 = Dot(w0, f.a);
        const double rho0 = std::sqrt(Dot(w0, w0) - h0 * h0);
        const int which = std::fabs(rho0 - inner) < std::fabs(rho0 - outer) ? 0 : 1;
        ++found[which];
        for (const Point3d& q : curve.points) {
            const Vector3d w{q.x - f.o.x, q.y - f.o.y, q.z - f.o.z};
            const double h = Dot(w, f.a);
            EXPECT_NEAR(h, c, 1e-12);
            EXPECT_NEAR(std::sqrt(Dot(w, w) - h * h), which ? outer : inner, 1e-10);
        }
    }
    EXPECT_EQ(found[0], 1);
    EXPECT_EQ(found[1], 1);
}

}  // namespace
