// Exact faces are kept between computations while their placements stay:
// every answer must still follow the parts as they move, as the engine's
// tolerance changes and as parts are deleted and built again.
#include <gtest/gtest.h>

#include "AnalyticParts.h"
#include "TolerancedPair.h"

namespace {

using analytic::Pose;
using analytictest::kUnitTolerance;
using analytictest::TolerancedPair;

// A ball of radius 0.5 above the top face (z = 1) of a box of half size 1,
// its lowest point gap above the face (below it when negative).
Pose BallAt(double gap) { return Pose::Make({0, 0, 1}, 0.0, {0.2, -0.1, 1.5 + gap}); }

struct Step {
    double gap;        // in tolerances
    double tolerance;  // the engine's
    bool collidesOff;  // with touching off
    bool collidesOn;   // with touching on
};

TEST(KeptFaces, AnswersFollowMovesAndTolerance) {
    analytic::Part box = analytic::Box(1, 1, 1);
    analytic::Part ball = analytic::WholeSphere(0.5);
    TolerancedPair pair(box, Pose{}, ball, BallAt(3 * kUnitTolerance), kUnitTolerance);
    // Back and forth across the face, then a tolerance that swallows the gap.
    const Step steps[] = {
        {3, kUnitTolerance, false, false},   {-3, kUnitTolerance, true, true},
        {3, kUnitTolerance, false, false},   {0, kUnitTolerance, false, true},
        {-1000, kUnitTolerance, true, true}, {3, kUnitTolerance, false, false},
        {3, 10 * kUnitTolerance, false, true}, {3, kUnitTolerance, false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message() << "gap " << s.gap << " tolerance " << s.tolerance);
        pair.engine->setTolerance(s.tolerance);
        const auto m = BallAt(s.gap * kUnitTolerance).Matrix();
        ASSERT_EQ(pair.engine->SetTransform(pair.xb, m.data()), 0);
        EXPECT_EQ(pair.Collides(false), s.collidesOff);
        EXPECT_EQ(pair.Collides(true), s.collidesOn);
        // The same placement again, as a warm computation sees it.
        EXPECT_EQ(pair.Collides(true), s.collidesOn);
    }
}

TEST(KeptFaces, PartsBuiltAgainAnswerForThemselves) {
    analytic::Part box = analytic::Box(1, 1, 1);
    // Balls about one centre, 1e-8 below the face's height plus the radius
    // of 0.5, each in a new engine: its records may take the addresses of
    // the last one's, with boxes and placements that float rounding leaves
    // alike, and must still answer for their own radius.
    const struct {
        double radius;
        bool crosses;
    } balls[] = {{0.5, true}, {0.5 - 2e-8, false}, {0.5 + 2e-8, true}, {0.5 - 2e-8, false}};
    for (const auto& b : balls) {
        SCOPED_TRACE(::testing::Message() << "radius " << b.radius);
        analytic::Part ball = analytic::WholeSphere(b.radius);
        TolerancedPair pair(box, Pose{}, ball, BallAt(-1e-8), kUnitTolerance);
        EXPECT_EQ(pair.Collides(false), b.crosses);
        EXPECT_EQ(pair.Collides(true), b.crosses);
    }
}

}  // namespace
