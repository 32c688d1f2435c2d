// A sphere cap inside a bore whose whole sphere would cut deep into the wall
// while the cap reaches it only with its rim: the intersection loop lies
// mostly below the rim and pokes into the cap for a short stretch. The rim
// refinement put points on the true curve by alternate projections onto the
// two surfaces, which at their shallow angle never settled, so the stretch
// was lost and a crossing of thousands of tolerances read as a touch.
#include <gtest/gtest.h>

#include <cmath>

#include "AnalyticParts.h"
#include "TolerancedPair.h"

namespace {

using namespace analytic;

// The bore: radius 1 about z through a block [-2, 2]^2 x [-1, 1]. The cap:
// radius 0.4 from latitude 0.19 to its pole, the pole turned away from the
// wall and down the axis, so that the sphere's point nearest the wall lies
// off the cap and the cap reaches furthest out on its rim.
constexpr double kBore = 1.0, kRadius = 0.4, kRimLatitude = 0.19;
const V3 kPole = Unit(V3{-0.5, -0.8, -0.35});

// The rim point at angle phi about the pole, from the sphere's centre.
V3 RimPoint(double phi) {
    const V3 e1 = Unit(Cross(kPole, V3{0, 0, 1})), e2 = Cross(kPole, e1);
    return kRadius * (std::cos(kRimLatitude) * (std::cos(phi) * e1 + std::sin(phi) * e2) +
                      std::sin(kRimLatitude) * kPole);
}

// How far the rim reaches from the axis with the centre at (x, 0, 0):
// sampled densely, the best sample polished by golden sections.
double RimReach(double x) {
    const auto reach = [x](double phi) {
        const V3 q = RimPoint(phi);
        return std::hypot(x + q[0], q[1]);
    };
    constexpr int kSamples = 4096;
    const double step = 2.0 * 3.141592653589793 / kSamples;
    int best = 0;
    for (int i = 1; i < kSamples; ++i)
        if (reach(i * step) > reach(best * step)) best = i;
    double a = (best - 1) * step, b = (best + 1) * step;
    const double g = 0.5 * (std::sqrt(5.0) - 1.0);
    for (int k = 0; k < 200 && b - a > 1e-15; ++k) {
        const double c = b - g * (b - a), d = a + g * (b - a);
        if (reach(c) > reach(d))
            b = d;
        else
            a = c;
    }
    return reach(0.5 * (a + b));
}

// The centre's x at which the rim reaches the given distance from the axis
// (the reach grows with x): bisection.
double CentreFor(double reach) {
    double lo = 0.0, hi = kBore;
    for (int k = 0; k < 64; ++k) {
        const double m = 0.5 * (lo + hi);
        (RimReach(m) < reach ? lo : hi) = m;
    }
    return 0.5 * (lo + hi);
}

TEST(SphereRimInBore, RimCrossingsAndGapsAtEveryScale) {
    // The rim's outermost point lies this far outside the bore's radius
    // (< 0: a gap), in tolerances.
    const double separations[] = {3.0, 30.0, 3000.0, -3.0, -30.0};
    const Pose motion0 = Pose::Make({0.2, 0.9, -0.4}, 0.7, {0, 0, 0});
    // The sphere's own farthest point lies off the cap, beyond the rim.
    ASSERT_LT(kPole[0], std::sin(kRimLatitude));
    const double turn = std::acos(kPole[2]);
    const V3 turnAxis = Cross(V3{0, 0, 1}, kPole);
    for (double sep : separations) {
        const double unitTol = 1e-9;
        const double centre = CentreFor(kBore + sep * unitTol);
        for (double scale : {1e-3, 1.0, 1e4})
            for (double offset : {0.0, 1e6}) {
                SCOPED_TRACE(testing::Message()
                             << "rim " << sep << " tolerances into the wall, scale " << scale
                             << ", offset " << offset);
                Pose motion = motion0;
                motion.s = scale;
                motion.t = scale * V3{offset, 0.5 * offset, -0.25 * offset};
                Part bore = PlateWithHole(2.0, kBore, -1.0, 1.0);
                Part cap = SphereZone(kRadius, kRimLatitude, 1.5707963267948966);
                const Pose pb = motion;
                const Pose pc = motion.After(Pose::Make(turnAxis, turn, {centre, 0.0, 0.0}));
                analytictest::TolerancedPair pair(cap, pc, bore, pb, unitTol * scale);
                analytictest::ExpectCollisions(pair, -sep);
                if (sep > 0.0) {
                    EXPECT_EQ(pair.Distance(), 0.0);
                } else {
                    // The cap's nearest point to the wall is the rim's outermost.
                    EXPECT_NEAR(pair.Distance(), -sep * unitTol * scale, unitTol * scale);
                }
            }
    }
}

}  // namespace
