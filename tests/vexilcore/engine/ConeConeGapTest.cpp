// Two capped cones well apart whose unbounded double cones meet in a loop
// near one apex and a branch far out: the sweep of rulings used to join the
// two across the rulings where a root left the accepted nappes, and that
// chord, cutting through both solids, read as a crossing at some scales.
#include <gtest/gtest.h>

#include "AnalyticParts.h"
#include "TolerancedPair.h"

namespace {

using namespace analytic;

struct Placement {
    V3 axisA;
    double angleA;
    V3 axisB;
    double angleB;
    V3 offset;  // of b, before scaling
};

const Placement kPlacements[] = {
    {{-0.50289790007897195, 0.9431120827071986, 0.83871414038334768}, 0.30281291124373944,
     {0.057232071126325001, -0.17387735922003944, 0.22489918313770352}, -1.96794020353973,
     {-0.032996347205362084, 0.24887242912209318, 1.1178290785933516}},
    {{0.13881385955731451, 0.32022198739829033, -0.73450625960937355}, 2.1544462736627881,
     {0.73801228442605837, -0.81632849467208402, 0.71940087720625867}, 1.7016343740665942,
     {0.86513367862418045, -0.47480246796844627, 1.1203967003266344}},
};

TEST(ConeConeGap, ApartAtEveryScale) {
    for (const Placement& c : kPlacements)
        for (double s : {1e-3, 1e-2, 0.1, 1.0, 10.0, 1e4}) {
            SCOPED_TRACE(testing::Message() << "scale " << s << ", offset (" << c.offset[0] << ", "
                                            << c.offset[1] << ", " << c.offset[2] << ")");
            Part a = CappedCone(0.6, -0.5, 0.7), b = CappedCone(0.6, -0.5, 0.7);
            const Pose pa = Pose::Make(c.axisA, c.angleA, {0, 0, 0}, s);
            const Pose pb = Pose::Make(c.axisB, c.angleB, s * c.offset, s);
            const double tolerance = 1e-9 * s;
            // The sampler's best pair lies on both parts: it bounds the
            // distance from above (its polish stays within 1e-4 of the size).
            const double sampled = PartDistance(a, pa, b, pb, 24).distance;
            ASSERT_GT(sampled, 0.1 * s);
            analytictest::TolerancedPair pair(a, pa, b, pb, tolerance);
            EXPECT_FALSE(pair.Collides(false));
            EXPECT_FALSE(pair.Collides(true));
            const double d = pair.Distance();
            EXPECT_LE(d, sampled + tolerance);
            EXPECT_GT(d, sampled - 1e-4 * s);
        }
}

}  // namespace
