// The turns of the height along a B-spline band's section by a plane aslant
// its rulings, against a dense sampler of the profile carried into the
// plane: every turn lies on the plane and on the band, every local extreme
// of the sampled heights has a turn next to it at least as extreme, and
// every turn but the section's two ends is such an extreme.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "geometry/BSplineCurve3d.h"
#include "geometry/Plane3d.h"
#include "intersect/ObliqueSection.h"

namespace {

Vector3d Unit(Vector3d v) {
    Normalize(v);
    return v;
}

struct TurnCase {
    const char* name;
    int degree;
    std::vector<Point3d> control;
    std::vector<double> knots;
    Vector3d d;       // unit after Unit()
    Vector3d normal;  // of the plane, unit after Unit()
    double offset;    // the plane: normal . p = offset
};

void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }

std::vector<TurnCase> Cases() {
    const double s = 0.4;
    // The closed rounded square of a band's profile (quadratic, seven spans).
    const std::vector<Point3d> square = {{s, 0, 0},   {s, s, 0},   {0, s, 0},
                                         {-s, s, 0},  {-s, 0, 0},  {-s, -s, 0},
                                         {0, -s, 0},  {s, -s, 0},  {s, 0, 0}};
    const std::vector<double> squareKnots = {0, 0, 0, 1.0 / 7, 2.0 / 7, 3.0 / 7,
                                             4.0 / 7, 5.0 / 7, 6.0 / 7, 1, 1, 1};
    // An open cubic wave in a tilted plane, its heights turning several
    // times between knots.
    const std::vector<Point3d> wave = {{0, 0, 0},     {0.3, 0.5, 0.1}, {0.6, -0.4, 0.2},
                                       {0.9, 0.6, 0.3}, {1.2, -0.5, 0.4}, {1.5, 0.2, 0.5}};
    const std::vector<double> waveKnots = {0, 0, 0, 0, 0.4, 0.7, 1, 1, 1, 1};
    return {
        {"square_steep_plane", 2, square, squareKnots, {0, 0, 1}, {0.6, -0.3, 0.7}, 0.1},
        {"square_shallow_plane", 2, square, squareKnots, {0, 0, 1}, {0.99, 0.1, 0.03}, -0.2},
        {"square_slanted_rulings", 2, square, squareKnots, {0.3, -0.2, 1}, {-0.4, 0.5, 0.6}, 0.3},
        {"wave_cubic", 3, wave, waveKnots, {0.1, 0.1, 1}, {0.2, 0.9, 0.4}, 0.05},
    };
}

class SectionTurnsTable : public ::testing::TestWithParam<TurnCase> {};

TEST_P(SectionTurnsTable, AreTheSampledExtremes) {
    const TurnCase& c = GetParam();
    BSplineCurve3d profile;
    ASSERT_TRUE(profile.Init(c.degree, c.control, c.knots));
    const Vector3d d = Unit(c.d);
    const Vector3d n = Unit(c.normal);
    const Plane3d plane(n, c.offset);
    std::vector<Point3d> turns;
    SectionHeightTurns(profile, d, plane, turns);
    ASSERT_GE(turns.size(), 2u);

    // The sampler: profile points carried along d into the plane.
    const double nd = Dot(n, d);
    const auto carry = [&](const Point3d& p) {
        const double t = (c.offset - Dot(n, p)) / nd;
        return Point3d{p.x + t * d.x, p.y + t * d.y, p.z + t * d.z};
    };
    constexpr int kSamples = 200000;
    std::vector<Point3d> section(kSamples + 1);
    std::vector<double> height(kSamples + 1);
    double spacing = 0.0;
    for (int i = 0; i <= kSamples; ++i) {
        Point3d p;
        profile.Evaluate(p, profile.rangeStart +
                                (profile.rangeEnd - profile.rangeStart) * i / double(kSamples));
        section[size_t(i)] = carry(p);
        height[size_t(i)] = Dot(section[size_t(i)], d);
        if (i > 0)
            spacing = std::max(spacing, std::sqrt(DistanceSquared(section[size_t(i)],
                                                                  section[size_t(i - 1)])));
    }

    // On the plane, and on the band: the ruling back to the profile's plane
    // meets the profile (the nearest sample within a spacing).
    for (const Point3d& p : turns) {
        EXPECT_NEAR(Dot(n, p), c.offset, 1e-14);
        double nearest = 1e300;
        for (const Point3d& q : section) nearest = std::min(nearest, DistanceSquared(p, q));
        EXPECT_LE(std::sqrt(nearest), spacing);
    }

    // Each sampled extreme has a turn within two spacings, as extreme.
    std::vector<bool> matched(turns.size(), false);
    for (int i = 1; i < kSamples; ++i) {
        const double h = height[size_t(i)];
        const bool high = h > height[size_t(i - 1)] && h >= height[size_t(i + 1)];
        const bool low = h < height[size_t(i - 1)] && h <= height[size_t(i + 1)];
        if (!high && !low) continue;
        bool found = false;
        for (size_t k = 0; k < turns.size(); ++k) {
            if (std::sqrt(DistanceSquared(turns[k], section[size_t(i)])) > 2.0 * spacing) continue;
            const double t = Dot(turns[k], d);
            if (high ? t >= h - 1e-14 : t <= h + 1e-14) {
                found = true;
                matched[k] = true;
            }
        }
        EXPECT_TRUE(found) << c.name << ": sampled " << (high ? "top" : "bottom") << " at sample "
                           << i << " height " << h;
    }
    // The first two are the section's ends; every other is an extreme.
    EXPECT_NEAR(std::sqrt(DistanceSquared(turns[0], section.front())), 0.0, 1e-14);
    EXPECT_NEAR(std::sqrt(DistanceSquared(turns[1], section.back())), 0.0, 1e-14);
    for (size_t k = 2; k < turns.size(); ++k) EXPECT_TRUE(matched[k]) << c.name << ": turn " << k;
}

INSTANTIATE_TEST_SUITE_P(Profiles, SectionTurnsTable, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<TurnCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
