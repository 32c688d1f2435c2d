// Parts fitted into or inside others, at scales 1e-3 ... 1e4 (the tolerance
// scaled with them) and 1e6 sizes from the origin: a cylinder filling a
// tube's bore touches it and is not contained; a frustum inside a larger
// frustum is contained and crosses no face.
#include <gtest/gtest.h>

#include <random>

#include "AnalyticParts.h"
#include "TolerancedPair.h"
#include "TubePart.h"

namespace {

using namespace analytic;
using analytictest::TolerancedPair;
using analytictest::Tube;

struct Placement {
    double scale, offset;
};
const Placement kPlacements[] = {{1e-3, 0}, {1, 0}, {1e4, 0}, {1e-3, 1e6}, {1, 1e6}, {1e4, 1e6}};

Pose Turn(const Placement& p, double angle) {
    return Pose::Make({1, 2, 3}, angle, {p.offset * p.scale, -0.5 * p.scale, 0.25 * p.scale},
                      p.scale);
}

int FacePairs(TolerancedPair& pair, bool* colliding) {
    pair.engine->clearResults();
    pair.engine->setReportTouching(false);
    pair.engine->ComputeCollision(CollisionFacePairs, colliding);
    int count = 0;
    pair.engine->getCollidingFacePairs(0, nullptr, nullptr, nullptr, nullptr, &count);
    return count;
}

TEST(ContainmentFit, CylinderFillingABoreTouches) {
    for (const Placement& at : kPlacements) {
        for (const double z : {0.0, 0.2}) {
            SCOPED_TRACE(std::to_string(at.scale) + " " + std::to_string(at.offset) + " " +
                         std::to_string(z));
            Part tube = Tube(0.3, 0.5, 0, 1), rod = CappedCylinder(0.3, 0, 1);
            const Pose turn = Turn(at, 0.7);
            TolerancedPair pair(tube, turn, rod, turn.After(Pose::Make({0, 0, 1}, 0.4, {0, 0, z})),
                                1e-9 * at.scale);
            EXPECT_FALSE(pair.Collides(false));
            EXPECT_TRUE(pair.Collides(true));
            EXPECT_EQ(pair.Distance(), 0.0);
        }
    }
}

TEST(ContainmentFit, FrustumInsideAFrustumIsContained) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int t = 0; t < 60; ++t) {
        const Placement& at = kPlacements[size_t(t) % std::size(kPlacements)];
        SCOPED_TRACE("seed 3 trial " + std::to_string(t));
        // The inner frustum tilted and shifted a little inside the outer one:
        // its rims stay at least 0.04 inside the outer walls.
        Part outer = ConeFrustum(0.5, 1.0, 0, 1);
        Part inner = ConeFrustum(0.25 + 0.05 * u(rng), 0.55 + 0.05 * u(rng), 0.1, 0.9);
        const Pose turn = Turn(at, 3 * u(rng));
        const Pose local = Pose::Make({u(rng), u(rng), 0.0}, 0.05 * u(rng),
                                      {0.05 * u(rng), 0.05 * u(rng), 0.05 * u(rng)});
        const Pose pb = turn.After(local);
        for (const bool swapped : {false, true}) {
            TolerancedPair pair(swapped ? inner : outer, swapped ? pb : turn,
                                swapped ? outer : inner, swapped ? turn : pb, 1e-9 * at.scale);
            bool colliding = false;
            EXPECT_EQ(FacePairs(pair, &colliding), 0);
            EXPECT_TRUE(colliding);
        }
    }
}

}  // namespace
