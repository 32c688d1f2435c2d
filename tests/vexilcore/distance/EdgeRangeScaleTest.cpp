// The edge-range slacks of the face-pair distance follow the engine's
// tolerance and the edge's size: at any scale, with the tolerance scaled
// with the model, half a tolerance past an end is inside and four are out.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "distance/FacePairDistance.h"
#include "geometry/Circle3d.h"
#include "geometry/Globals.h"
#include "geometry/Line3d.h"

namespace {

class EdgeRangeScale : public ::testing::TestWithParam<double> {};

TEST_P(EdgeRangeScale, SlackIsAFractionOfATolerancePastTheEnds) {
    const double s = GetParam(), tol = 1e-9 * s;
    ActiveToleranceScope scope(tol);
    const Segment3d segment({0, 0, 0}, {2 * s, 0, 0});
    EXPECT_TRUE(IsPointInEdgeRange(segment, {2 * s + 0.5 * tol, 0, 0}));
    EXPECT_FALSE(IsPointInEdgeRange(segment, {2 * s + 4 * tol, 0, 0}));
    EXPECT_FALSE(IsPointInEdgeRange(segment, {-4 * tol, 0, 0}));

    // An arc of radius s over [0.5, 2]: lengths past the end over s.
    const CircularArc3d arc(Circle3d({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, s), ParamInterval{0.5, 2.0});
    const auto on = [&](double angle) {
        return Point3d{s * std::cos(angle), s * std::sin(angle), 0};
    };
    EXPECT_TRUE(IsPointInEdgeRange(arc, on(2.0 + 0.5 * tol / s)));
    EXPECT_FALSE(IsPointInEdgeRange(arc, on(2.0 + 4 * tol / s)));
    EXPECT_FALSE(IsPointInEdgeRange(arc, on(0.5 - 4 * tol / s)));
}

// Two parallel segments s apart, end to end along the line with a gap of
// ten tolerances, share no stretch; with an overlap of as much they do.
TEST_P(EdgeRangeScale, ParallelSegmentsOverlapOnlyWhenTheyShareAStretch) {
    const double s = GetParam(), tol = 1e-9 * s;
    ActiveToleranceScope scope(tol);
    const Segment3d lower({0, 0, 0}, {s, 0, 0});
    Point3d onLower, onUpper;
    const Segment3d apart({s + 10 * tol, s, 0}, {2 * s, s, 0});
    EXPECT_FALSE(EdgeOverlapClosestPair(lower, apart, onLower, onUpper));
    const Segment3d shared({s - 10 * tol, s, 0}, {2 * s, s, 0});
    ASSERT_TRUE(EdgeOverlapClosestPair(lower, shared, onLower, onUpper));
    EXPECT_NEAR(onLower.x, s - 5 * tol, 2 * tol);
    EXPECT_NEAR(onUpper.x, onLower.x, tol);
    EXPECT_NEAR(onUpper.y - onLower.y, s, tol);
}

INSTANTIATE_TEST_SUITE_P(Scales, EdgeRangeScale, ::testing::Values(1e-3, 1.0, 1e4));

}  // namespace
