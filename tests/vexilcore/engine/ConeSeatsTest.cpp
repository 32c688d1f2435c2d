// Cones and frustums seated on the rims of bores and holes, lying across a
// tube's end, and cones on cones, each moved off its exact fit by a known
// normal separation, under one rigid motion: apart never collides, exact
// touching collides only with touching counted, a crossing always collides;
// the measured distance lies within the tolerance of the construction.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "AnalyticParts.h"
#include "TolerancedPair.h"

namespace {

using namespace analytic;
using analytictest::TolerancedPair;

constexpr double kTol = 1e-9;  // the engine's default

Pose At(const V3& t, const V3& axis = {0, 0, 1}, double angle = 0.0) {
    return Pose::Make(axis, angle, t);
}

// The frustum of radius 0.4 at z = -0.5 to 1.2 at 0.5 (apex at z = -1,
// tan of the half angle 0.8).
constexpr double kTan = 0.8;
const double kSin = 0.8 / std::sqrt(1.64);
Part Frustum() { return ConeFrustum(0.4, 1.2, -0.5, 0.5); }

// The lowest z of the rims of the frustum turned by the pose's rotation (a
// convex ruled body is lowest on a rim).
double Lowest(const Pose& turn) {
    const V3 a = turn(V3{0, 0, 1});
    const double tilt = std::sqrt(std::fmax(0.0, 1.0 - a[2] * a[2]));
    return std::min(turn(V3{0, 0, -0.5})[2] - 0.4 * tilt, turn(V3{0, 0, 0.5})[2] - 1.2 * tilt);
}

// The frustum tilted so that its cone touches the rim circle of a bore of
// radius 0.8 (top at z = 0.5) at P = (0.8, 0, 0.5), the cone's outward
// normal there n = (sin b, 0, -cos b) and its generator (cos b, 0, sin b)
// across the rim's tangent y. The cone bends across
// its generators by cos(alpha) / 0.5 at P, more than the rim bends towards
// it (sin b / 0.8), so the rim touches only at P; moved off by s against n.
constexpr double kTilt = 1.0471975511965976;  // b = 60 degrees
Pose TiltedOnRim(double s) {
    const double ca = 1 / std::sqrt(1.64), sa = 0.8 / std::sqrt(1.64);
    const V3 G{sa, 0, ca}, N{ca, 0, -sa}, Y{0, 1, 0};  // the frustum's own
    const V3 g{std::cos(kTilt), 0, std::sin(kTilt)}, n{std::sin(kTilt), 0, -std::cos(kTilt)};
    Pose p;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) p.R[3 * i + j] = g[i] * G[j] + n[i] * N[j] + Y[i] * Y[j];
    // The frustum's own point of radius 0.5 on its generator at angle 0.
    const V3 q{0.5, 0, -0.375};
    const V3 at{0.8, 0, 0.5};
    p.t = at - s * n - (p(q) - p.t);
    return p;
}

struct Row {
    const char* name;
    Part (*a)();
    Part (*b)();
    // b's pose in a's frame at the normal separation s (> 0 apart).
    Pose (*local)(double s);
};

const Row kRows[] = {
    // Narrow end down into a bore of radius 0.8 through a plate whose top
    // is z = 0.5: the cone meets the rim at z = 0.5 where its radius is 0.8,
    // lifted by s / sin along the axis.
    {"frustum seated on a bore's rim", [] { return PlateWithHole(2, 0.8, -0.5, 0.5); }, Frustum,
     [](double s) { return At({0, 0, 0.5 - (0.8 - 0.4) / kTan + 0.5 + s / kSin}); }},
    // A whole cone, apex down, on the rim of a hole in a thin plate.
    {"cone seated on a hole's rim", [] { return PlateWithHole(1.5, 0.5, -0.1, 0.1); },
     [] { return CappedCone(1.0, 0.0, 1.25); },
     [](double s) { return At({0, 0, 0.1 - 0.5 / kTan + s / kSin}); }},
    // A frustum lying on a generator across the end of a tube (a plate with
    // a bore of radius 0.3): its lowest line crosses over the bore and rests
    // on the end on both sides of it.
    {"frustum across a tube's end", [] { return PlateWithHole(2, 0.3, -1.5, 0.5); }, Frustum,
     [](double s) {
         Pose p = At({0, 0, 0}, {0, 1, 0}, std::atan(1.0 / kTan));
         const V3 mid = p(V3{0.8, 0, 0});
         p.t = {-mid[0], 0.05, 0.5 - Lowest(p) + s};
         return p;
     }},
    // Tilted on the rim of a tube's bore, over the bore: the sampled
    // cylinder/cone curve passes under the rim by its chords' sag.
    {"frustum tilted on a bore's rim", [] { return PlateWithHole(2, 0.8, -1.5, 0.5); }, Frustum,
     TiltedOnRim},
    // A frustum seated in a conical seat: the same frustum's surface, the
    // outer one hollowed as a bore would be, is not among the parts; two
    // frustums nested along one generator instead, the second inside the
    // first's cone turned about the apex (they touch along a generator).
    {"frustum on a frustum along a generator", Frustum, Frustum,
     [](double s) {
         Pose p = At({0, 0, 0}, {0, 1, 0}, 2 * std::atan(kTan));
         const V3 apex{0, 0, -1};
         p.t = apex - p(apex) + s * V3{1 / std::sqrt(1.64), 0, -0.8 / std::sqrt(1.64)};
         return p;
     }},
};

struct Case {
    const Row* row;
    double s;  // normal separation
    double scale;
};

std::vector<Case> Cases() {
    std::vector<Case> out;
    for (const Row& row : kRows)
        for (double scale : {1.0, 4.0})
            for (double m : {0.0, 3.0, 10.0, 1e3, 1e6, 1.5e-3 / kTol, -3.0, -10.0, -1e3})
                out.push_back({&row, m * kTol, scale});
    return out;
}

std::string Name(const ::testing::TestParamInfo<Case>& info) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%s_%s%g_scale%g", info.param.row->name,
                  info.param.s > 0 ? "gap" : info.param.s < 0 ? "depth" : "touch",
                  std::fabs(info.param.s), info.param.scale);
    std::string name = buf;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

class ConeSeats : public ::testing::TestWithParam<Case> {};

TEST_P(ConeSeats, AnswerTheConstruction) {
    const Case& c = GetParam();
    const double tolerance = kTol * c.scale;
    Part a = c.row->a(), b = c.row->b();
    const Pose motion = Pose::Make({1, 2, 3}, 0.7, {0.5, -1.25, 2}, c.scale);
    const Pose pb = motion.After(c.row->local(c.s));
    TolerancedPair pair(a, motion, b, pb, tolerance);
    if (c.s < 0) {
        EXPECT_TRUE(pair.Collides(false));
        EXPECT_TRUE(pair.Collides(true));
        EXPECT_EQ(pair.Distance(), 0.0);
    } else if (c.s == 0) {
        EXPECT_FALSE(pair.Collides(false));
        EXPECT_TRUE(pair.Collides(true));
    } else {
        EXPECT_FALSE(pair.Collides(false));
        EXPECT_FALSE(pair.Collides(true));
        EXPECT_NEAR(pair.Distance(), c.s * c.scale, tolerance + 1e-6 * c.s * c.scale);
    }
}

// The tilted construction checked by a dense sampler: every point of the
// frustum's cone and caps keeps out of the tube but near P.
TEST(ConeSeatsConstruction, TiltedFrustumMeetsTheTubeOnlyAtTheRimPoint) {
    const Pose p = TiltedOnRim(0.0);
    const V3 at{0.8, 0, 0.5};
    double worst = HUGE_VAL;
    auto check = [&](const V3& own) {
        const V3 x = p(own);
        const double far = Dot(x - at, x - at);
        if (far < 1e-6) return;
        // Depth into the tube (plate [-2, 2]^2 x [-1.5, 0.5] less the bore).
        const double rho = std::hypot(x[0], x[1]);
        const double inside = std::min({2 - std::fabs(x[0]), 2 - std::fabs(x[1]), 0.5 - x[2],
                                        x[2] + 1.5, rho - 0.8});
        worst = std::min(worst, -inside / far);
    };
    constexpr int kAround = 720, kAlong = 400;
    for (int i = 0; i < kAround; ++i) {
        const double u = 2 * 3.141592653589793 * i / kAround;
        for (int j = 0; j <= kAlong; ++j) {
            const double z = -0.5 + double(j) / kAlong, r = 0.4 + 0.8 * (z + 0.5);
            check({r * std::cos(u), r * std::sin(u), z});
            // The caps, as discs of rings.
            const double f = double(j) / kAlong;
            check({0.4 * f * std::cos(u), 0.4 * f * std::sin(u), -0.5});
            check({1.2 * f * std::cos(u), 1.2 * f * std::sin(u), 0.5});
        }
    }
    // Clear of the tube everywhere, by at least a tenth of the square of
    // the distance from the contact.
    EXPECT_GT(worst, 0.1);
}

INSTANTIATE_TEST_SUITE_P(Fits, ConeSeats, ::testing::ValuesIn(Cases()), Name);

}  // namespace
