// The section of an elliptic or circular cylinder by a plane aslant its
// rulings, against the cylinder's and the plane's implicit equations: every
// point of the cylinder on the plane (a profile point carried along its
// ruling) lies on the section, every point of the section on both surfaces;
// a circle cut at an angle gives the closed-form ellipse; the heights
// between two levels match a dense sampler.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "geometry/Circle3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/Line3d.h"
#include "intersect/ObliqueSection.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

Vector3d Unit(Vector3d v) {
    Normalize(v);
    return v;
}
Vector3d Along(const Point3d& p, double t, const Vector3d& d) {
    return {p.x + t * d.x, p.y + t * d.y, p.z + t * d.z};
}
Vector3d Minus(const Vector3d& a, const Vector3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

struct Profile {
    Point3d centre;
    Vector3d normal, x;
    double a, b;  // a == b: a circle
};

struct SectionCase {
    const char* name;
    Profile profile;
    Vector3d d;       // unit after Unit()
    Vector3d normal;  // of the plane, unit after Unit()
    Point3d through;  // a point of the plane
};

const SectionCase kCases[] = {
    {"ellipse_upright_plane_tilted", {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 0.4, 0.25}, {0, 0, 1},
     {0.5, 0.3, 1.0}, {0.1, -0.2, 0.35}},
    {"ellipse_turned_steep_plane", {{1, -2, 0.5}, Unit({0.3, -0.2, 0.9}), {0, 0, 0}, 1.3, 0.2},
     {0, 0, 0}, {0.9, -0.4, 0.2}, {1.2, -1.8, 0.9}},
    {"circle_slanted_rulings", {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 0.7, 0.7}, {0.4, 0.1, 1},
     {-0.2, 0.6, 0.5}, {0.3, 0.3, 2.0}},
    {"ellipse_near_grazing", {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, 2.0, 1.9}, {0, 0, 1},
     {1, 0.2, 0.02}, {0.5, 0, 0}},
    {"ellipse_on_the_plane_axis", {{3, 3, 3}, Unit({1, 1, 0}), {0, 0, 1}, 0.9, 0.5},
     Unit({1, 1, 0.1}), {1, 0, 0.3}, {3, 3, 3}},
};

// The case's profile frame made exact: x in the plane normal to n.
struct Frame {
    Point3d c;
    Vector3d n, x, y;
    double a, b;
    Vector3d d;
    Vector3d pn;
    double pd;
};
Frame Build(const SectionCase& k) {
    Frame f;
    f.c = k.profile.centre;
    f.n = Unit(k.profile.normal);
    Vector3d x = k.profile.x;
    if (Length(x) == 0.0) {
        Vector3d u, v;
        PerpendicularFrame(f.n, u, v);
        x = u;
    }
    const double along = Dot(x, f.n);
    f.x = Unit({x.x - along * f.n.x, x.y - along * f.n.y, x.z - along * f.n.z});
    Cross(f.n, f.x, f.y);
    f.a = k.profile.a;
    f.b = k.profile.b;
    f.d = Length(k.d) == 0.0 ? f.n : Unit(k.d);
    f.pn = Unit(k.normal);
    f.pd = Dot(f.pn, k.through);
    return f;
}
std::unique_ptr<Curve3d> ProfileCurve(const Frame& f) {
    if (f.a == f.b) return std::make_unique<Circle3d>(f.c, f.n, f.x, f.a);
    return std::make_unique<Ellipse3d>(f.c, f.n, f.x, f.a, f.b);
}

// How far p lies off the cylinder: its foot along the rulings in the
// profile's plane, in the profile's implicit equation (zero on it).
double OffCylinder(const Frame& f, const Point3d& p) {
    const double t = Dot(f.n, Minus(f.c, p)) / Dot(f.n, f.d);
    const Vector3d w = Minus(Along(p, t, f.d), f.c);
    const double u = Dot(w, f.x) / f.a, v = Dot(w, f.y) / f.b;
    return u * u + v * v - 1.0;
}
// How far p lies off the section ellipse's own implicit equation.
double OffSection(const Ellipse3d& e, const Point3d& p) {
    const Vector3d w = Minus(p, e.centre);
    const double u = Dot(w, e.xAxis) / e.semiMajor, v = Dot(w, e.yAxis) / e.semiMinor;
    return std::fabs(u * u + v * v - 1.0) + std::fabs(Dot(w, e.normal)) / e.semiMajor;
}

class SectionCut : public ::testing::TestWithParam<SectionCase> {};

TEST_P(SectionCut, LiesOnBothSurfacesAndHoldsEveryCommonPoint) {
    const Frame f = Build(GetParam());
    const auto profile = ProfileCurve(f);
    ObliqueSection s;
    ASSERT_TRUE(CutObliquely(*profile, f.d, Plane3d(f.pn, f.pd), s));
    const Ellipse3d& e = s.ellipse;
    EXPECT_GE(e.semiMajor, e.semiMinor);
    EXPECT_GT(e.semiMinor, 0.0);
    EXPECT_TRUE(e.IsValid());
    const double size = std::max(1.0, e.semiMajor);
    double widest = 0.0, narrowest = HUGE_VAL;
    for (int i = 0; i < 4000; ++i) {
        const double t = kTwoPi * i / 4000.0;
        // The cylinder's point on the plane along the ruling through the
        // profile point at t.
        const Point3d p{f.c.x + f.a * std::cos(t) * f.x.x + f.b * std::sin(t) * f.y.x,
                        f.c.y + f.a * std::cos(t) * f.x.y + f.b * std::sin(t) * f.y.y,
                        f.c.z + f.a * std::cos(t) * f.x.z + f.b * std::sin(t) * f.y.z};
        const Point3d q = Along(p, (f.pd - Dot(f.pn, p)) / Dot(f.pn, f.d), f.d);
        EXPECT_LT(OffSection(e, q), 1e-12 * size) << "profile angle " << t;
        // And the section's own point on both surfaces, its height the
        // height of the point along the rulings.
        Point3d r;
        e.Evaluate(r, t);
        EXPECT_NEAR(Dot(f.pn, r), f.pd, 1e-13 * size);
        EXPECT_NEAR(OffCylinder(f, r), 0.0, 1e-12 * size);
        EXPECT_NEAR(s.HeightAt(t), Dot(r, f.d), 1e-13 * size);
        const double reach = std::sqrt(DistanceSquared(r, e.centre));
        widest = std::max(widest, reach);
        narrowest = std::min(narrowest, reach);
    }
    // The principal semi-axes are the extremes of the distance from the
    // centre (sampled, so within the step's cosine).
    EXPECT_NEAR(widest, e.semiMajor, 1e-6 * size);
    EXPECT_NEAR(narrowest, e.semiMinor, 1e-6 * size);
}

TEST_P(SectionCut, HeightsBetweenTwoLevelsMatchASampler) {
    const Frame f = Build(GetParam());
    const auto profile = ProfileCurve(f);
    ObliqueSection s;
    ASSERT_TRUE(CutObliquely(*profile, f.d, Plane3d(f.pn, f.pd), s));
    constexpr int kSamples = 20000;
    std::vector<double> heights(kSamples);
    double lowest = HUGE_VAL, highest = -HUGE_VAL;
    for (int i = 0; i < kSamples; ++i) {
        Point3d r;
        s.ellipse.Evaluate(r, kTwoPi * (i + 0.5) / kSamples);
        heights[size_t(i)] = Dot(r, f.d);
        lowest = std::min(lowest, heights[size_t(i)]);
        highest = std::max(highest, heights[size_t(i)]);
    }
    const double span = highest - lowest;
    // Windows: inside, across the top, across the bottom, covering all,
    // above all, just reaching the top.
    const double windows[][2] = {{lowest + 0.3 * span, lowest + 0.6 * span},
                                 {lowest + 0.8 * span, highest + 1.0},
                                 {lowest - 1.0, lowest + 0.1 * span},
                                 {lowest - 1.0, highest + 1.0},
                                 {highest + 0.01 * span, highest + 1.0},
                                 {highest - 1e-4 * span, highest + 1e-4 * span}};
    for (const auto& w : windows) {
        std::vector<ParamInterval> in;
        HeightIntervals(s, w[0], w[1], in);
        for (size_t k = 0; k < in.size(); ++k) {
            EXPECT_LE(0.0, in[k].lo);
            EXPECT_LE(in[k].lo, in[k].hi);
            EXPECT_LE(in[k].hi, kTwoPi);
            if (k) EXPECT_LE(in[k - 1].hi, in[k].lo);
        }
        for (int i = 0; i < kSamples; ++i) {
            const double t = kTwoPi * (i + 0.5) / kSamples;
            const double h = heights[size_t(i)];
            // Samples within a step's height of a level may go either way.
            const double slack = 2.0 * kTwoPi / kSamples * span;
            if (std::fabs(h - w[0]) < slack || std::fabs(h - w[1]) < slack) continue;
            const bool expected = w[0] <= h && h <= w[1];
            const bool found = std::any_of(in.begin(), in.end(), [t](const ParamInterval& p) {
                return p.lo <= t && t <= p.hi;
            });
            EXPECT_EQ(found, expected) << "window " << w[0] << ".." << w[1] << " at " << t;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SectionCut, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ObliqueSection, CircleCutAtAnAngleHasTheClosedFormAxes) {
    // A circular cylinder of radius r about z cut by a plane whose normal
    // makes the angle theta with z: minor semi-axis r, major r / cos theta,
    // centred where the axis meets the plane.
    const double r = 0.7;
    const Circle3d circle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, r);
    for (const double theta : {0.1, 0.6, 1.2, 1.5}) {
        const Vector3d n{std::sin(theta) * std::cos(0.4), std::sin(theta) * std::sin(0.4),
                         std::cos(theta)};
        ObliqueSection s;
        ASSERT_TRUE(CutObliquely(circle, {0, 0, 1}, Plane3d(n, 0.25), s));
        EXPECT_NEAR(s.ellipse.semiMinor, r, 1e-14);
        EXPECT_NEAR(s.ellipse.semiMajor, r / std::cos(theta), 1e-12 / std::cos(theta));
        EXPECT_NEAR(s.ellipse.centre.z, 0.25 / std::cos(theta), 1e-13 / std::cos(theta));
        EXPECT_NEAR(std::hypot(s.ellipse.centre.x, s.ellipse.centre.y), 0.0, 1e-15);
    }
}

TEST(ObliqueSection, RefusesAPlaneHoldingTheRulingsAndOtherProfiles) {
    const Ellipse3d e({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 0.4, 0.25);
    ObliqueSection s;
    EXPECT_FALSE(CutObliquely(e, {0, 0, 1}, Plane3d(Vector3d{1, 0, 0}, 0.1), s));
    const Line3d line({0, 0, 0}, {1, 0, 0});
    EXPECT_FALSE(CutObliquely(line, {0, 0, 1}, Plane3d(Unit({1, 0, 1}), 0.1), s));
}

}  // namespace
