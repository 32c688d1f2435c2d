// An extruded B-spline (the rounded square of half size 0.4, height 0.7)
// whose cap rim meets a plane face aslant the rulings at one point of the
// profile between the vertices of its polyline: a box face or a holed
// plate's face on the plane of support through that rim point, tilted from
// the rulings steeply or by a few degrees, at either cap. Apart by 3 to 1000
// tolerances, crossing by as much (only the rim's bulge beyond the chords
// goes through) and touching exactly, at scales 1e-3, 1 and 1e4, at the
// origin and far from it, in both touching modes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AnalyticParts.h"
#include "TolerancedPair.h"

namespace {

using namespace analytic;
using analytictest::Built;
using analytictest::FromColumns;

constexpr double kS = 0.4, kH = 0.7;

Part Band() { return Extruded(BSplineProfile(kS), kH, kS); }

// The profile's second span, t in [2/7, 3/7], has uniform knots about it: a
// quadratic arc over the control points (0, s), (-s, s) and (-s, 0),
// P(u) = (1 - u)^2 / 2 Q0 + (1/2 + u - u^2) Q1 + u^2 / 2 Q2 with u = 7 t - 2.
// The profile runs counter-clockwise, so the outward normal is the tangent
// turned clockwise. u = 0.3137 lies between two vertices of its polyline.
constexpr double kU = 0.3137;
struct RimPoint {
    V3 point, normal, tangent;
};
RimPoint OnProfile(double u) {
    const V3 q0{0, kS, 0}, q1{-kS, kS, 0}, q2{-kS, 0, 0};
    const V3 p = (0.5 * (1 - u) * (1 - u)) * q0 + (0.5 + u - u * u) * q1 + (0.5 * u * u) * q2;
    const V3 t = Unit((-(1 - u)) * q0 + (1 - 2 * u) * q1 + u * q2);
    return {p, V3{t[1], -t[0], 0}, t};
}

// The plane through the rim point at height z (a cap's) tilted by gamma
// from the rulings, its normal n = cos(gamma) m + sin(gamma) e (m the
// profile's outward normal there, e = -z at the bottom cap, +z at the top):
// the profile is convex and the band lies between the caps, so n.q on the
// band is largest at that rim point alone. A part whose local face at
// z = faceZ (outward normal -z, the part behind it) stands on the plane s
// out along n, the local point (faceX, 0, faceZ) over the rim point: apart
// by s, crossing by -s, touching at 0.
Built OnRim(Part other, bool top, double gamma, double faceX, double faceZ, double s) {
    const RimPoint r = OnProfile(kU);
    const V3 e{0, 0, top ? 1.0 : -1.0};
    const V3 n = std::cos(gamma) * r.normal + std::sin(gamma) * e;
    const V3 rim = r.point + V3{0, 0, top ? kH : 0.0};
    const V3 bx = r.tangent;
    const V3 by = Cross(n, bx);
    const V3 origin = rim + s * n + (-faceX) * bx + (-faceZ) * n;
    return Built{Band(), std::move(other), FromColumns(bx, by, n, origin)};
}

Built BoxOnRim(bool top, double gamma, double s) {
    return OnRim(Box(0.3, 0.3, 0.3), top, gamma, 0.0, -0.3, s);
}

struct Row {
    const char* name;
    Built (*make)(double s);
};

const Row kRows[] = {
    {"box_bottom_steep", [](double s) { return BoxOnRim(false, 0.45, s); }},
    {"box_bottom_shallow", [](double s) { return BoxOnRim(false, 0.04, s); }},
    {"box_top_steep", [](double s) { return BoxOnRim(true, 0.6, s); }},
    {"box_top_shallow", [](double s) { return BoxOnRim(true, 0.03, s); }},
    // A holed plate's lower face, the rim point halfway between the hole
    // and the plate's side.
    {"holed_plate_bottom", [](double s) {
         return OnRim(PlateWithHole(0.6, 0.25, -0.05, 0.05), false, 0.3, 0.425, -0.05, s);
     }},
};

TEST(BandRimThroughPlane, RimPointLiesOnTheProfile) {
    // The construction's point and tangent against the host's own
    // evaluation of the profile at t = (2 + u) / 7.
    const Curve profile = BSplineProfile(kS);
    const double t = (2.0 + kU) / 7.0;
    const V3 at = profile.At(t);
    const RimPoint r = OnProfile(kU);
    EXPECT_NEAR(at[0], r.point[0], 1e-15);
    EXPECT_NEAR(at[1], r.point[1], 1e-15);
    const V3 ahead = profile.At(t + 1e-7), behind = profile.At(t - 1e-7);
    const V3 chord = Unit(ahead - behind);
    EXPECT_NEAR(chord[0], r.tangent[0], 1e-9);
    EXPECT_NEAR(chord[1], r.tangent[1], 1e-9);
    // Not one of the 32 uniform samples the profile's polyline starts from.
    EXPECT_GT(std::fabs(t * 31 - std::round(t * 31)), 0.2);
}

using Case = analytictest::SeparationCase<Row>;

class BandRimThroughPlaneTable : public ::testing::TestWithParam<Case> {};

TEST_P(BandRimThroughPlaneTable, AnswersTheConstruction) {
    analytictest::ScaledCase c(GetParam());
    analytictest::ExpectSeparation(c.pair, GetParam().multiple, c.tolerance, c.at);
}

INSTANTIATE_TEST_SUITE_P(Pairs, BandRimThroughPlaneTable,
                         ::testing::ValuesIn(analytictest::TableCases(kRows)),
                         analytictest::SeparationName<Row>);

}  // namespace
