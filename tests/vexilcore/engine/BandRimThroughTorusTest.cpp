// An extruded B-spline (the rounded square of half size 0.4, height 0.7)
// whose cap rim meets a torus patch at one point of the profile between the
// vertices of its polyline, just before the seam of the closed rim. The
// patch holds the torus's outer equator point and lies on the rim's plane
// of support there, aslant the rulings: the plane tangent to the torus at
// that point supports the whole torus, as the plane through the rim point
// supports the band, so the two parts meet at that point alone. Apart by 3
// to 1000 tolerances, moved as far in (the band's corner through the
// patch) and touching exactly, at scales 1e-3, 1 and 1e4, at the origin and
// far from it, in both touching modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "AnalyticParts.h"
#include "TolerancedPair.h"

namespace {

using namespace analytic;
using analytictest::Built;
using analytictest::FromColumns;

constexpr double kS = 0.4, kH = 0.7;
constexpr double kTorusR = 0.6, kTubeR = 0.25;
constexpr double kSpanU = 0.5, kSpanV = 0.8;

Part Band() { return Extruded(BSplineProfile(kS), kH, kS); }
Part Patch() { return TorusPatch(kTorusR, kTubeR, -kSpanU, kSpanU, -kSpanV, kSpanV); }

// The profile's last span, t in [6/7, 1], ends at the seam of the closed
// profile: a clamped quadratic arc over the control points (0, -s), (s, -s)
// and (s, 0), u = 7 t - 6, P(u) = (1 - u)^2 / 2 Q0 + (1 - (1 - u)^2 / 2 -
// u^2) Q1 + u^2 Q2. The profile runs counter-clockwise, so its outward
// normal is the tangent turned clockwise. u = 0.9413 lies between two
// vertices of its polyline, on the stretch just before the seam.
constexpr double kU = 0.9413;
struct RimPoint {
    V3 point, normal, tangent;
};
RimPoint OnProfile(double u) {
    const V3 q0{0, -kS, 0}, q1{kS, -kS, 0}, q2{kS, 0, 0};
    const double b0 = 0.5 * (1 - u) * (1 - u), b2 = u * u;
    const V3 p = b0 * q0 + (1 - b0 - b2) * q1 + b2 * q2;
    const V3 t = Unit((-(1 - u)) * q0 + (1 - 3 * u) * q1 + (2 * u) * q2);
    return {p, V3{t[1], -t[0], 0}, t};
}

// The support plane's normal at the bottom rim point, tilted by gamma from
// the profile's outward normal towards -z, and the rim point itself.
struct Support {
    V3 rim, n, along;
};
Support BottomSupport(double gamma) {
    const RimPoint r = OnProfile(kU);
    return {r.point, std::cos(gamma) * r.normal + std::sin(gamma) * V3{0, 0, -1}, r.tangent};
}

// The torus's local frame turned so that its outer equator point (R + r, 0,
// 0), outward normal +x, lands s out along n from the rim point, facing the
// band: local x goes to -n, y along the profile's tangent. The torus then
// lies where n.q >= n.rim + s.
analytic::Pose PatchPose(double gamma, double s) {
    const Support sp = BottomSupport(gamma);
    const V3 e1 = -1.0 * sp.n, e2 = sp.along, e3 = Cross(e1, e2);
    return FromColumns(e1, e2, e3, sp.rim + (s + kTorusR + kTubeR) * sp.n);
}

V3 PatchPoint(double gamma, double s, double u, double v) {
    const double rho = kTorusR + kTubeR * std::cos(v);
    return PatchPose(gamma, s)({rho * std::cos(u), rho * std::sin(u), kTubeR * std::sin(v)});
}

constexpr double kGamma = 0.6;

TEST(BandRimThroughTorusConstruction, ThePlaneSeparatesAtTheRimPointAlone) {
    const Support sp = BottomSupport(kGamma);
    const double level = Dot(sp.n, sp.rim);
    // The rim point lies on the host's profile.
    const Curve profile = BSplineProfile(kS);
    const double t = (6.0 + kU) / 7.0;
    const V3 at = profile.At(t);
    EXPECT_NEAR(at[0], sp.rim[0], 1e-15);
    EXPECT_NEAR(at[1], sp.rim[1], 1e-15);
    const V3 chord = Unit(profile.At(t + 1e-7) - profile.At(t - 1e-7));
    EXPECT_NEAR(chord[0], sp.along[0], 1e-9);
    EXPECT_NEAR(chord[1], sp.along[1], 1e-9);
    // Past the last of the 32 uniform samples the profile's polyline
    // starts from, and not one of them.
    EXPECT_GT(t, 31.0 / 32.0);
    // The band (its profile at both caps) lies below the plane, touching it
    // at the rim point only.
    constexpr int kSamples = 20000;
    double highest = -HUGE_VAL, next = -HUGE_VAL;
    for (int i = 0; i < kSamples; ++i) {
        const V3 p = profile.At(double(i) / kSamples);
        for (double z : {0.0, kH}) {
            const double h = Dot(sp.n, V3{p[0], p[1], z}) - level;
            highest = std::max(highest, h);
            if (std::hypot(p[0] - sp.rim[0], p[1] - sp.rim[1]) > 0.05 || z > 0.0)
                next = std::max(next, h);
        }
    }
    EXPECT_LE(highest, 1e-12);
    EXPECT_LT(next, -1e-4);
    // The patch lies s beyond it, reaching it at the equator point.
    for (double s : {0.0, 0.01}) {
        double least = HUGE_VAL;
        for (int i = -400; i <= 400; ++i)
            for (int j = -400; j <= 400; ++j)
                least = std::min(
                    least,
                    Dot(sp.n, PatchPoint(kGamma, s, kSpanU * i / 400, kSpanV * j / 400)) - level);
        EXPECT_NEAR(least, s, 1e-12) << s;
    }
}

struct Row {
    const char* name;
    Built (*make)(double s);
};

const Row kRows[] = {
    {"band_rim_on_torus_patch",
     [](double s) {
         return Built{Band(), Patch(), PatchPose(kGamma, s)};
     }},
};

using Case = analytictest::SeparationCase<Row>;

class BandRimThroughTorusTable : public ::testing::TestWithParam<Case> {};

TEST_P(BandRimThroughTorusTable, AnswersTheConstruction) {
    analytictest::ScaledCase c(GetParam());
    analytictest::ExpectSeparation(c.pair, GetParam().multiple, c.tolerance, c.at);
}

INSTANTIATE_TEST_SUITE_P(Pairs, BandRimThroughTorusTable,
                         ::testing::ValuesIn(analytictest::TableCases(kRows)),
                         analytictest::SeparationName<Row>);

}  // namespace
