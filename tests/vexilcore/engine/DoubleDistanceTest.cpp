// The exact path keeps double precision from the host's data to the
// distance: gaps that no float holds come back to within rounding of the
// closed form, whichever part is asked first.
#include <gtest/gtest.h>

#include <cmath>

#include "AnalyticParts.h"
#include "TolerancedPair.h"

namespace {

using namespace analytic;
using analytictest::TolerancedPair;

struct Case {
    const char* name;
    Part (*a)();
    Part (*b)();
    analytic::V3 shift;  // of b in a's frame, the gap added along z
};

TEST(DoubleDistance, GapsThatNoFloatHolds) {
    const Case cases[] = {
        {"frustum standing over a box", [] { return Box(1, 1, 1); },
         [] { return ConeFrustum(0.3, 0.5, 0, 0.8); }, {0.2, -0.1, 1}},
        {"sphere over a box", [] { return Box(1, 1, 1); }, [] { return WholeSphere(0.5); },
         {0.2, 0.1, 1.5}},
        {"cylinder over a plate", [] { return Box(2, 2, 0.1); },
         [] { return CappedCylinder(0.3, 0, 1); }, {0.4, -0.3, 0.1}},
    };
    const Pose turn = Pose::Make({1, 2, 3}, 0.7, {0.5, -1.25, 2});
    for (const Case& c : cases) {
        for (const double gap : {0.1084258353114, 3.1234567891e-7}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(gap));
            // The nearest float of the gap is off by more than the check.
            ASSERT_GT(std::fabs(double(float(gap)) - gap), 1e-15);
            Part a = c.a(), b = c.b();
            const Pose pb = turn.After(Pose::Make({0, 0, 1}, 0.0, c.shift + V3{0, 0, gap}));
            for (const bool swapped : {false, true}) {
                TolerancedPair pair(swapped ? b : a, swapped ? pb : turn, swapped ? a : b,
                                    swapped ? turn : pb, 1e-9);
                double d = -1, p[3], q[3];
                ASSERT_EQ(pair.engine->computeDistance(pair.xa, pair.xb, 0.0, &d, p, q),
                          DistanceFound);
                EXPECT_NEAR(d, gap, 1e-14);
                EXPECT_NEAR(std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                                      (p[2] - q[2]) * (p[2] - q[2])),
                            d, 1e-14);
            }
        }
    }
}

}  // namespace
