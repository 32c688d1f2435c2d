// An extruded B-spline (the rounded square of half size 0.4, height 0.7)
// against a box whose edge lies across the rulings on a rounded corner of
// the side, the two box faces through the edge aslant the rulings: apart
// by 3 to 1000 tolerances, crossing by as much and touching exactly, at
// scales 1e-3, 1 and 1e4, at the origin and far from it, in both touching
// modes. The profile's polyline stands inside the curve by its chords'
// sag, far more than these clearances.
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

// The profile's corner spans are quadratic Bezier arcs from the midpoint of
// one side of the control square, about its corner c, to the midpoint of
// the next: at their middle, 7/8 of the way from the centre to the corner,
// the tangent is parallel to the diagonal through the two midpoints and
// the outward normal along c.
struct Corner {
    V3 point, normal, tangent;
};
Corner CornerAt(double cx, double cy) {
    const V3 c{cx * kS, cy * kS, 0};
    const V3 n = Unit(c);
    return {V3{0.875 * c[0], 0.875 * c[1], 0.5 * kH}, n, Cross(V3{0, 0, 1}, n)};
}

// A box edge along the corner's tangent, s out along its normal: the
// profile is convex, so the edge is the box's nearest feature; the faces
// through it are turned by beta and beta - 90 degrees from the rulings.
Built CornerEdge(double cx, double cy, double beta, double s) {
    const Corner k = CornerAt(cx, cy);
    const double c = std::cos(beta), sn = std::sin(beta);
    const V3 bx = c * k.normal + (-sn) * V3{0, 0, 1};
    const V3 bz = sn * k.normal + c * V3{0, 0, 1};
    const double h = 1.0;
    const V3 centre = k.point + s * k.normal + h * bx + h * bz;
    return Built{Band(), Box(h, 1.0, h), FromColumns(bx, k.tangent, bz, centre)};
}

struct Row {
    const char* name;
    Built (*make)(double s);
};

const Row kRows[] = {
    {"corner_steep", [](double s) { return CornerEdge(-1, 1, 0.5, s); }},
    {"corner_flat", [](double s) { return CornerEdge(-1, -1, 1.1, s); }},
};

TEST(ObliqueSplineBand, CornerLiesOnTheProfile) {
    // The construction's corner point against the host's own evaluation
    // (the middle of the third span, t = 2.5 / 7).
    const Curve profile = BSplineProfile(kS);
    const V3 at = profile.At(2.5 / 7.0);
    const Corner k = CornerAt(-1, 1);
    EXPECT_NEAR(at[0], k.point[0], 1e-15);
    EXPECT_NEAR(at[1], k.point[1], 1e-15);
}

using Case = analytictest::SeparationCase<Row>;

class ObliqueSplineBandTable : public ::testing::TestWithParam<Case> {};

TEST_P(ObliqueSplineBandTable, AnswersTheConstruction) {
    analytictest::ScaledCase c(GetParam());
    analytictest::ExpectSeparation(c.pair, GetParam().multiple, c.tolerance, c.at);
}

INSTANTIATE_TEST_SUITE_P(Pairs, ObliqueSplineBandTable,
                         ::testing::ValuesIn(analytictest::TableCases(kRows)),
                         analytictest::SeparationName<Row>);

}  // namespace
