// The extrusion's patch and signed field against closed forms: a circle
// swept along a tilted direction is a cylinder, whose field is the distance
// from its axis less the radius; an ellipse's field is checked against a
// dense sampler of the ellipse; the zero curves of a sphere's field on the
// swept circle lie on both surfaces and cover both circles they cross in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "geometry/Angles.h"
#include "geometry/BSplineCurve3d.h"
#include "geometry/Box3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/ExtrudeSurf3d.h"
#include "geometry/Sphere3d.h"
#include "intersect/SweptPatch.h"
#include "intersect/ZeroCurves.h"

namespace {

using vexil::detail::Field;
using vexil::detail::kTwoPi;

Vector3d Unit(Vector3d v) {
    Normalize(v);
    return v;
}

// A swept ellipse about c across the unit direction d (its x axis across d).
struct Swept {
    Point3d c{0.3, -0.2, 0.5};
    Vector3d d = Unit({0.2, -0.3, 1.0});
    Vector3d x{}, y{};
    double a, b;
    std::unique_ptr<ExtrudeSurf3d> surface;

    Swept(double a_, double b_, double heightScale = 1.0) : a(a_), b(b_) {
        PerpendicularFrame(d, x, y);
        Vector3d along;
        Scale(heightScale, d, along);
        surface =
            std::make_unique<ExtrudeSurf3d>(along, std::make_unique<Ellipse3d>(c, d, x, a, b));
    }
    // p in the profile's plane frame: (x, y) across d, h along it.
    void Local(const Point3d& p, double& u, double& v, double& h) const {
        const Vector3d w{p.x - c.x, p.y - c.y, p.z - c.z};
        u = Dot(w, x);
        v = Dot(w, y);
        h = Dot(w, d);
    }
    Point3d At(double u, double v, double h) const {
        return {c.x + u * x.x + v * y.x + h * d.x, c.y + u * x.y + v * y.y + h * d.y,
                c.z + u * x.z + v * y.z + h * d.z};
    }
    // The distance across d from the ellipse, by a dense sampler refined by
    // golden sections on the nearest sample's neighbourhood.
    double SampledDistance(const Point3d& p) const {
        double u, v, h;
        Local(p, u, v, h);
        const auto dist = [&](double t) {
            return std::hypot(u - a * std::cos(t), v - b * std::sin(t));
        };
        constexpr int n = 20000;
        int best = 0;
        for (int i = 1; i < n; ++i)
            if (dist(kTwoPi * i / n) < dist(kTwoPi * best / n)) best = i;
        double lo = kTwoPi * (best - 1) / n, hi = kTwoPi * (best + 1) / n;
        const double g = (std::sqrt(5.0) - 1) / 2;
        for (int k = 0; k < 100; ++k) {
            const double m1 = hi - g * (hi - lo), m2 = lo + g * (hi - lo);
            (dist(m1) < dist(m2) ? hi : lo) = dist(m1) < dist(m2) ? m2 : m1;
        }
        return dist(0.5 * (lo + hi));
    }
    bool Inside(const Point3d& p) const {
        double u, v, h;
        Local(p, u, v, h);
        return (u / a) * (u / a) + (v / b) * (v / b) < 1.0;
    }
};

TEST(ExtrusionField, EqualsTheDistanceFromTheSweptCircleAndEllipse) {
    struct Case {
        double a, b, heightScale;
    };
    // A circle (a cylinder), an ellipse, and a direction given at another
    // length than one (heights are measured along it as a unit).
    for (const Case& k : {Case{0.4, 0.4, 1.0}, Case{0.4, 0.25, 1.0}, Case{0.4, 0.25, 3.5}}) {
        const Swept s(k.a, k.b, k.heightScale);
        Field f;
        ASSERT_TRUE(vexil::detail::ExtrusionField(*s.surface, f));
        for (int i = 0; i < 200; ++i) {
            // Points inside and outside, near the surface and farther.
            const double t = 0.731 * i, r = 0.02 + 0.9 * std::fmod(0.37 * i, 1.0);
            const Point3d p = s.At(r * std::cos(t), r * std::sin(t), -1.0 + 0.013 * i);
            double truth = s.SampledDistance(p);
            if (s.Inside(p)) truth = -truth;
            if (k.a == k.b) {
                double u, v, h;
                s.Local(p, u, v, h);
                EXPECT_NEAR(truth, std::hypot(u, v) - k.a, 1e-12);
            }
            EXPECT_NEAR(f(p), truth, 1e-12) << "case " << k.a << " " << k.b << " point " << i;
        }
    }
}

// A profile ellipse whose plane is not across the direction: seen across it
// the extrusion is the ellipse's shadow, of conjugate semi-diameters a x'
// and b y' (the axes' parts across d). The truth solves for the shadow's
// own parameters: a point w across d is inside when w = rho (cos t x' +
// sin t y') with rho < 1, and its distance is the least over a dense
// sampling of the shadow, polished by golden sections.
TEST(ExtrusionField, EqualsTheDistanceFromTheShadowOfATiltedEllipse) {
    const Vector3d d = Unit({0.1, 0.2, 1.0});
    const Point3d c{0.2, 0.1, -0.3};
    struct Case {
        Vector3d normal, x;
        double a, b;
    };
    const Case cases[] = {
        {Unit({0.5, 0.0, 1.0}), Unit({1.0, 0.0, -0.5}), 0.5, 0.3},  // tilted about y
        {Unit({0.0, 0.8, 0.6}), {1.0, 0.0, 0.0}, 0.4, 0.4},         // a circle, tilted
        {Unit({0.7, 0.7, 0.2}), Unit({0.7, -0.7, 0.0}), 0.6, 0.2},  // steep, shadow thin
    };
    for (const Case& k : cases) {
        const Ellipse3d e(c, k.normal, k.x, k.a, k.b);
        ExtrudeSurf3d s(d, std::make_unique<Ellipse3d>(e));
        Field f;
        ASSERT_TRUE(vexil::detail::ExtrusionField(s, f));
        const auto across = [&d](const Vector3d& v) {
            const double h = Dot(v, d);
            return Vector3d{v.x - h * d.x, v.y - h * d.y, v.z - h * d.z};
        };
        const Vector3d xs = across(Vector3d{k.a * e.xAxis.x, k.a * e.xAxis.y, k.a * e.xAxis.z});
        const Vector3d ys = across(Vector3d{k.b * e.yAxis.x, k.b * e.yAxis.y, k.b * e.yAxis.z});
        const auto shadow = [&](double t) {
            return Vector3d{std::cos(t) * xs.x + std::sin(t) * ys.x,
                            std::cos(t) * xs.y + std::sin(t) * ys.y,
                            std::cos(t) * xs.z + std::sin(t) * ys.z};
        };
        for (int i = 0; i < 120; ++i) {
            const double t = 0.917 * i, r = 0.05 + 1.6 * std::fmod(0.411 * i, 1.0);
            const Vector3d w0{r * std::cos(t) * xs.x + r * std::sin(t) * ys.x,
                              r * std::cos(t) * xs.y + r * std::sin(t) * ys.y,
                              r * std::cos(t) * xs.z + r * std::sin(t) * ys.z};
            const double h = -0.7 + 0.011 * i;
            const Point3d p{c.x + w0.x + h * d.x, c.y + w0.y + h * d.y, c.z + w0.z + h * d.z};
            const Vector3d w = across(Vector3d{p.x - c.x, p.y - c.y, p.z - c.z});
            const auto gap = [&](double u) {
                const Vector3d q = shadow(u);
                return std::hypot(std::hypot(w.x - q.x, w.y - q.y), w.z - q.z);
            };
            constexpr int n = 20000;
            int best = 0;
            for (int m = 1; m < n; ++m)
                if (gap(kTwoPi * m / n) < gap(kTwoPi * best / n)) best = m;
            double lo = kTwoPi * (best - 1) / n, hi = kTwoPi * (best + 1) / n;
            const double g = (std::sqrt(5.0) - 1) / 2;
            for (int m = 0; m < 100; ++m) {
                const double m1 = hi - g * (hi - lo), m2 = lo + g * (hi - lo);
                if (gap(m1) < gap(m2))
                    hi = m2;
                else
                    lo = m1;
            }
            const double truth = r < 1.0 ? -gap(0.5 * (lo + hi)) : gap(0.5 * (lo + hi));
            EXPECT_NEAR(f(p), truth, 1e-12) << "a " << k.a << " b " << k.b << " point " << i;
        }
    }
}

// An open B-spline profile (an arc-like quadratic) goes on along its end
// tangents; the sign follows profile tangent x direction.
TEST(ExtrusionField, OpenProfileMeasuresFromTheCurveAndItsEndTangents) {
    BSplineCurve3d* spline = new BSplineCurve3d;
    ASSERT_TRUE(spline->Init(2, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, {0, 0, 0, 1, 1, 1}));
    ExtrudeSurf3d s({0, 0, 2}, std::unique_ptr<Curve3d>(spline));
    Field f;
    ASSERT_TRUE(vexil::detail::ExtrusionField(s, f));
    // The curve is the parabola y = x (2 - x) / 2 for x in [0, 2]; its
    // tangent x (0, 0, 1) points to -y side at the top: below is positive.
    const auto onCurve = [](double x) { return Point3d{x, x * (2 - x) / 2, 0}; };
    for (int i = 0; i < 50; ++i) {
        const double x = 0.1 + 1.8 * i / 49.0;
        // Along the normal of the parabola at x, offsets both ways.
        const double slope = 1 - x;
        const Vector3d n = Unit({slope, -1, 0});  // tangent (1, slope) x z
        for (const double off : {-0.01, -1e-6, 1e-6, 0.01}) {
            const Point3d q = onCurve(x);
            const Point3d p{q.x + off * n.x, q.y + off * n.y, 0.7};
            EXPECT_NEAR(f(p), off, 1e-12) << "x " << x << " off " << off;
        }
    }
    // Beyond the end at (2, 0) the tangent is (1, -1): the line's distance.
    const Vector3d t = Unit({1, -1, 0});
    const Vector3d n = Unit({-1, -1, 0});
    for (const double along : {0.1, 0.5}) {
        for (const double off : {-0.05, 0.05}) {
            const Point3d p{2 + along * t.x + off * n.x, along * t.y + off * n.y, 1.0};
            EXPECT_NEAR(f(p), off, 1e-12);
        }
    }
}

// The sphere of radius R centred on the swept circle's axis cuts it in two
// circles at heights +-sqrt(R^2 - a^2) from the centre: the zero curves lie
// on both surfaces and come within a grid cell of every point of both.
TEST(ExtrusionPatch, ZeroCurvesOfASphereLieOnBothAndCoverBothCircles) {
    const Swept s(0.4, 0.4);
    const double R = 0.5;
    const double hc = 0.1;
    const Sphere3d sphere(s.At(0, 0, hc), R);
    const double hz = std::sqrt(R * R - s.a * s.a);
    Box3d region{-1, -1, -1, 2, 2, 2};
    for (const bool whole : {true, false}) {
        // A region that holds the whole profile, and one that holds the
        // part on +x only (the patch then runs out and back over it).
        if (!whole) {
            region = {};
            for (int k = 0; k <= 64; ++k)
                for (const double h : {-1.0, 1.0}) {
                    const double t = -1.2 + 2.4 * k / 64.0;
                    region.Extend(s.At(0.5 * std::cos(t), 0.5 * std::sin(t), h));
                }
        }
        vexil::detail::ParamPatch patch;
        ASSERT_TRUE(vexil::detail::SurfacePatchNear(*s.surface, region, 0.05, patch));
        ASSERT_LT(patch.v0, patch.v1);
        patch.distanceField = true;
        const Field field = [&sphere](const Point3d& p) {
            return vexil::detail::SphereField(sphere, p);
        };
        const auto curves = vexil::detail::ZeroCurves(patch, field, 1e-12);
        ASSERT_FALSE(curves.empty());
        double farthestOff = 0.0;
        std::vector<Point3d> all;
        for (const auto& c : curves)
            for (const Point3d& p : c.points) {
                double u, v, h;
                s.Local(p, u, v, h);
                farthestOff = std::max(farthestOff, std::fabs(std::hypot(u, v) - s.a));
                farthestOff = std::max(farthestOff,
                                       std::fabs(std::sqrt(DistanceSquared(p, sphere.centre)) - R));
                all.push_back(p);
            }
        EXPECT_LT(farthestOff, 1e-12);
        // Every point of both circles within reach of a curve point (the
        // part of them inside the region, when it holds only a part).
        for (const double h : {hc - hz, hc + hz})
            for (int k = 0; k < 90; ++k) {
                const double t = whole ? kTwoPi * k / 90 : -1.0 + 2.0 * k / 89.0;
                const Point3d q = s.At(s.a * std::cos(t), s.a * std::sin(t), h);
                double nearest = HUGE_VAL;
                for (const Point3d& p : all) nearest = std::min(nearest, DistanceSquared(p, q));
                EXPECT_LT(std::sqrt(nearest), 0.05)
                    << (whole ? "whole" : "part") << " h " << h << " t " << t;
            }
    }
}

TEST(ExtrusionPatch, RegionClearOfTheSurfaceGivesAnEmptyPatch) {
    const Swept s(0.4, 0.25);
    Box3d region{};
    region.Extend(s.At(3.0, 3.0, 0.0));
    region.Extend(s.At(3.2, 3.1, 0.2));
    vexil::detail::ParamPatch patch;
    ASSERT_TRUE(vexil::detail::SurfacePatchNear(*s.surface, region, 0.05, patch));
    EXPECT_FALSE(patch.v1 > patch.v0);
}

}  // namespace
