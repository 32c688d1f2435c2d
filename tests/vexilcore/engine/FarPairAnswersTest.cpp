// Pairs of extruded and revolved parts far from the origin answer as the
// same pairs at the origin: collision in both touching modes, the distance
// status, and the distance to within the rounding of its float result.
// Placements are seeded; the seed and the trial are in every message.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "AnalyticParts.h"
#include "TolerancedPair.h"

namespace {

using namespace analytic;
using analytictest::TolerancedPair;

struct Answer {
    bool apart, apartTouching;
    int status;
    double distance;
};

Answer Ask(Part& a, const Pose& pa, Part& b, const Pose& pb) {
    TolerancedPair pair(a, pa, b, pb, 1e-9);
    Answer out{!pair.Collides(false), !pair.Collides(true), 0, -1.0};
    double p[3], q[3];
    out.status = pair.engine->computeDistance(pair.xa, pair.xb, 0.0, &out.distance, p, q);
    return out;
}

struct FarRow {
    const char* name;
    Part (*a)();
    Part (*b)();
    double offset;   // distance of the pair from the origin
    double reach;    // of b's placement about a
};

const FarRow kFarRows[] = {
    {"barrel_torus", [] { return Revolved(OpenSplineProfile(), 6); },
     [] { return TorusRing(0.8, 0.25); }, 7.8e3, 2.5},
    {"bspline_extrusion_cylinder", [] { return Extruded(BSplineProfile(0.01), 0.02, 0.01); },
     [] { return CappedCylinder(0.01, -0.01, 0.01); }, 2.8e5, 0.045},
};

TEST(FarPairAnswers, AsAtTheOrigin) {
    constexpr unsigned kSeed = 59;
    for (const FarRow& row : kFarRows) {
        std::mt19937 gen(kSeed);
        std::uniform_real_distribution<double> u(-1, 1);
        for (int trial = 0; trial < 12; ++trial) {
            const V3 axisA{u(gen), u(gen), u(gen)}, axisB{u(gen), u(gen), u(gen)};
            const double angleA = 3 * u(gen), angleB = 3 * u(gen);
            const V3 local{row.reach * u(gen), row.reach * u(gen), row.reach * u(gen)};
            V3 away{u(gen), u(gen), u(gen)};
            away = (row.offset / std::sqrt(Dot(away, away))) * away;
            const Pose b = Pose::Make(axisB, angleB, local);
            Answer answers[2];
            for (int far = 0; far < 2; ++far) {
                Part pa = row.a(), pb = row.b();
                const Pose placeA = Pose::Make(axisA, angleA, far ? away : V3{0, 0, 0});
                answers[far] = Ask(pa, placeA, pb, placeA.After(b));
            }
            const std::string where = std::string(row.name) + " seed " + std::to_string(kSeed) +
                                      " trial " + std::to_string(trial);
            const Answer& o = answers[0];
            const Answer& f = answers[1];
            EXPECT_EQ(f.apart, o.apart) << where;
            EXPECT_EQ(f.apartTouching, o.apartTouching) << where;
            ASSERT_EQ(f.status, o.status) << where;
            if (o.status == DistanceFound)
                EXPECT_NEAR(f.distance, o.distance, 1e-9 + 0x1p-22 * o.distance) << where;
        }
    }
}

}  // namespace
