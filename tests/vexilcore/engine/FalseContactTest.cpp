// Clear gaps and exact touches that the face-pair test once took for
// contact, each reduced to a construction whose contact is a closed form.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "AnalyticPair.h"
#include "AnalyticParts.h"

namespace {

using namespace analytic;
using analytictest::PlacedPair;

constexpr double kTol = 1e-9;  // the engine's default

bool Collides(PlacedPair& pair, bool touching) {
    pair.engine->clearResults();
    pair.engine->setReportTouching(touching);
    bool colliding = false;
    pair.engine->ComputeCollision(CollisionInstancePairs, &colliding);
    return colliding;
}

// A band of the rounded-square B-spline (half size s, height h), turned by
// theta about y, and a box whose -x face plane lies at a signed gap from
// the band. The plane is oblique to the rulings; over the band n . p =
// x cos(theta) + z sin(theta) peaks at s cos(theta) + h sin(theta), on the
// top rim at the profile's single point of largest x, (s, 0, h).
struct ObliqueCase {
    double theta;
    double gap;  // negative: a crossing that deep
};
void PrintTo(const ObliqueCase& c, std::ostream* os) { *os << "theta " << c.theta << ", gap " << c.gap; }
class ObliquePlaneOnSplineBand : public ::testing::TestWithParam<ObliqueCase> {};

TEST_P(ObliquePlaneOnSplineBand, ContactFollowsTheGap) {
    const ObliqueCase c = GetParam();
    const double s = 0.4, h = 0.8, half = 0.5;
    const double support = s * std::cos(c.theta) + h * std::sin(c.theta);
    const double zTop = -s * std::sin(c.theta) + h * std::cos(c.theta);
    PlacedPair pair(Extruded(BSplineProfile(s), h, 0.6), Pose::Make({0, 1, 0}, c.theta, {0, 0, 0}),
                    Box(half, half, half), Pose::Make({0, 0, 1}, 0.0, {support + c.gap + half, 0, zTop}));
    const bool off = Collides(pair, false), on = Collides(pair, true);
    const bool crossing = c.gap < -2 * kTol, touch = std::fabs(c.gap) < 0.5 * kTol;
    EXPECT_EQ(off, crossing) << "theta " << c.theta << ", gap " << c.gap;
    EXPECT_EQ(on, crossing || touch) << "theta " << c.theta << ", gap " << c.gap;
}

INSTANTIATE_TEST_SUITE_P(Gaps, ObliquePlaneOnSplineBand,
                         ::testing::Values(ObliqueCase{0.3, 3 * kTol}, ObliqueCase{0.3, 40 * kTol},
                                           ObliqueCase{0.3, 1e-6}, ObliqueCase{0.3, 1e-3},
                                           ObliqueCase{1.1, 5 * kTol}, ObliqueCase{1.1, 1e-5},
                                           ObliqueCase{0.3, 0.0}, ObliqueCase{1.1, 0.0}, ObliqueCase{0.3, -1e-6}, ObliqueCase{0.3, -1e-3},
                                           ObliqueCase{1.1, -1e-4}, ObliqueCase{0.3, -0.05}));

}  // namespace
