// A box's edge laid along the rim of an extruded B-spline (the rounded
// square of half size 0.4, height 0.7), apart by 3 tolerances to 1e5
// tolerances, at scales 1e-3, 1 and 1e4, at the origin and far from it, in
// both orders of the instances. The cap's boundary is drawn by chords that
// stand inside the rim by far more than these gaps.
//
// The construction: the band is convex, so the direction n between the
// profile's outward normal and the cap's (at 45 degrees to both) holds the
// band in n . (x - P) <= 0, touching that plane at the rim point P alone.
// The box is turned about the rim's tangent so that one edge along the
// tangent leads along n, its two faces there at 45 degrees to n: the box
// lies in n . (x - P) >= s, reaching that plane along the edge, which
// passes over P. The gap is s, between P and P + s n.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AnalyticParts.h"
#include "TolerancedPair.h"

namespace {

using namespace analytic;
using analytictest::Built;
using analytictest::FromColumns;
using analytictest::SeparationCase;

constexpr double kS = 0.4, kH = 0.7;
constexpr double kBoxHalfLength = 0.3, kBoxHalfSide = 0.2;

// The profile's point at t, with its outward normal in the profile's plane:
// the profile runs anticlockwise about z, and the tangent of a quadratic
// span is exact by central differences inside the span.
V3 ProfilePoint(double t, V3& normal) {
    const Curve profile = BSplineProfile(kS);
    constexpr double h = 1e-4;
    const V3 d = profile.At(t + h) - profile.At(t - h);
    normal = Unit(V3{d[1], -d[0], 0});
    return profile.At(t);
}

// Points between the vertices of the cap's chords, on spans about two
// corners.
struct Row {
    const char* name;
    double t;
    bool top;
};

const Row kRows[] = {
    {"box_edge_on_top_rim", 2.2 / 7, true},
    {"box_edge_on_bottom_rim", 4.83 / 7, false},
};

Built BoxAlongRim(const Row& row, double s) {
    V3 nb;
    V3 p = ProfilePoint(row.t, nb);
    p[2] = row.top ? kH : 0.0;
    const V3 n = Unit(nb + V3{0, 0, row.top ? 1.0 : -1.0});
    const V3 t = Unit(Cross(V3{0, 0, 1}, nb));
    const V3 w = Cross(t, n);
    // The box's y and z axes at 45 degrees to n: its corner edge along x
    // lies kBoxHalfSide * sqrt(2) behind its centre along n.
    const V3 u = (1 / std::sqrt(2.0)) * (n + w), v = (1 / std::sqrt(2.0)) * (n - w);
    const V3 centre = p + (s + std::sqrt(2.0) * kBoxHalfSide) * n;
    return Built{Extruded(BSplineProfile(kS), kH, kS),
                 Box(kBoxHalfLength, kBoxHalfSide, kBoxHalfSide), FromColumns(t, v, u, centre)};
}

class CapRimEdgeDistance : public ::testing::TestWithParam<SeparationCase<Row>> {};

TEST_P(CapRimEdgeDistance, MeasuresTheGapToTheExactRim) {
    const SeparationCase<Row>& c = GetParam();
    const double tolerance = analytictest::kUnitTolerance * c.scale;
    Built built = BoxAlongRim(*c.row, c.multiple * analytictest::kUnitTolerance);
    const analytictest::Placement at = analytictest::PlaceScaled(built.local, c.scale, c.offset);
    const double truth = c.multiple * tolerance;
    const double spacing = 2.0 * (analytictest::Spacing(at.a.t) + analytictest::Spacing(at.b.t));
    // Band first and box first: the same gap either way.
    for (int order = 0; order < 2; ++order) {
        SCOPED_TRACE(order ? "box first" : "band first");
        analytictest::TolerancedPair pair =
            order ? analytictest::TolerancedPair(built.b, at.b, built.a, at.a, tolerance)
                  : analytictest::TolerancedPair(built.a, at.a, built.b, at.b, tolerance);
        EXPECT_FALSE(pair.Collides(true));
        const double d = pair.Distance();
        EXPECT_NEAR(d, truth, tolerance);
        EXPECT_GE(d, truth * (1 - 0x1p-23) - 1e-3 * tolerance - spacing);
    }
}

INSTANTIATE_TEST_SUITE_P(Gaps, CapRimEdgeDistance,
                         ::testing::ValuesIn(analytictest::TableCases(kRows,
                                                                      {3.0, 10.0, 1000.0, 1e5})),
                         analytictest::SeparationName<Row>);

}  // namespace
