// A box edge passing a capped cone just above its apex: the box's two faces
// along the edge cut the cone in conics a few tolerances from the apex. Such
// a plane used to count as one through the apex (a band of 1e-6 whatever the
// tolerance), so its section shrank to the apex point and a crossing of tens
// of tolerances was missed.
#include <gtest/gtest.h>

#include <cmath>

#include "AnalyticParts.h"
#include "TolerancedPair.h"

namespace {

using namespace analytic;

// The cone: apex (0, 0, -1), radius 0.4 at z = 0.4.
constexpr double kTanHalfAngle = 0.4 / 1.4;

struct Case {
    const char* name;
    double height;      // of the edge above the apex, in tolerances
    double separation;  // of the edge from the cone's surface, in tolerances; < 0: into it
};

// The box [-1, 1]^3 moved so that its faces x = 1 and z = 1 hold the edge
// line x = -e, z = -1 + height (e from the edge's separation): the box lies
// below and beside the edge, the apex outside it.
Pose BoxBeside(const Case& c, double tolerance) {
    const double cosA = 1.0 / std::sqrt(1.0 + kTanHalfAngle * kTanHalfAngle);
    const double h = c.height * tolerance;
    const double e = h * kTanHalfAngle + c.separation * tolerance / cosA;
    return Pose::Make({0, 0, 1}, 0.0, {-e - 1.0, 0.0, -1.0 + h - 1.0});
}

TEST(ConeApexEdge, CrossingsNearTheApexAreFound) {
    const Case cases[] = {
        {"edge 3 tolerances from the apex, 30 deep", 33.0 / kTanHalfAngle, -30.0},
        {"edge 5 tolerances from the apex, 10 deep", 15.0 / kTanHalfAngle, -10.0},
        {"edge far up, 3 deep", 1e6, -3.0},
        {"edge near the apex, 3 apart", 50.0, 3.0},
        {"edge far up, 3 apart", 1e6, 3.0},
    };
    const Pose motion0 = Pose::Make({0.3, -0.7, 0.64}, 1.1, {0, 0, 0});
    for (const Case& c : cases)
        for (double scale : {1e-3, 1.0, 1e4})
            for (double offset : {0.0, 1e6}) {
                SCOPED_TRACE(testing::Message()
                             << c.name << ", scale " << scale << ", offset " << offset);
                // The box is placed in the cone's unit frame with the unit
                // tolerance, then both move by one motion and scale.
                const double unitTol = 1e-9;
                Pose motion = motion0;
                motion.s = scale;
                // The offset counts in units of the parts' size, so the
                // placements hold the pair to the tolerance at every scale.
                motion.t = scale * V3{offset, -0.5 * offset, 0.25 * offset};
                Part cone = CappedCone(0.4, -1.0, 0.4);
                Part box = Box(1.0, 1.0, 1.0);
                const Pose pc = motion;
                const Pose pb = motion.After(BoxBeside(c, unitTol));
                analytictest::TolerancedPair pair(cone, pc, box, pb, unitTol * scale);
                analytictest::ExpectCollisions(pair, c.separation);
                if (c.separation < 0.0) {
                    EXPECT_EQ(pair.Distance(), 0.0);
                } else {
                    // 1e6 out the placements' rounding (1.2e-10 of the size)
                    // moves the pair by a tenth of the tolerance.
                    EXPECT_NEAR(pair.Distance(), c.separation * unitTol * scale, unitTol * scale);
                }
            }
}

}  // namespace
