// Exact parts a few tolerances apart or a few tolerances into each other,
// through the engine's own queries: clearances are measured, not dropped;
// small gaps are no contact; shallow crossings are crossings. Every
// expectation is a closed form of the construction.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "AnalyticParts.h"
#include "TolerancedPair.h"

namespace {

using namespace analytic;
using analytictest::TolerancedPair;

constexpr double kTol = 1e-9;  // the engine's default


// Both parts under one rigid motion; b first by its own local pose.
const Pose kTurn = Pose::Make({1, 2, 3}, 0.7, {0.5, -1.25, 2});
Pose Local(const V3& t, const V3& axis = {0, 0, 1}, double angle = 0.0) {
    return Pose::Make(axis, angle, t);
}

enum class Expect { kApart, kCrossing };

struct Case {
    std::string name;
    Part (*a)();
    Part (*b)();
    Pose local;    // of b in a's frame
    Expect expect;
    double gap;    // the exact clearance when apart
};

double Root2() { return std::sqrt(2.0); }

std::string Short(double x) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", x);
    return buf;
}

std::vector<Case> Cases() {
    std::vector<Case> out;
    const auto box = [] { return Box(1, 1, 1); };
    for (double g : {3e-9, 1e-8, 1e-7, 5e-7, 9e-7}) {
        const std::string tag = " at " + Short(g);
        out.push_back({"sphere over a box face" + tag, box, [] { return WholeSphere(0.5); },
                       Local({0.2, 0.1, 1.5 + g}), Expect::kApart, g});
        const double e = (0.5 + g) / Root2();
        out.push_back({"sphere beside a box edge" + tag, box, [] { return WholeSphere(0.5); },
                       Local({1 + e, 0.3, 1 + e}), Expect::kApart, g});
        out.push_back({"sphere above a plate" + tag, [] { return Box(2, 2, 0.1); },
                       [] { return WholeSphere(0.3); }, Local({0.4, -0.3, 0.4 + g}),
                       Expect::kApart, g});
        out.push_back({"parallel cylinders" + tag, [] { return CappedCylinder(0.5, -1, 1); },
                       [] { return CappedCylinder(0.5, -1, 1); }, Local({1 + g, 0, 0.25}),
                       Expect::kApart, g});
        out.push_back({"crossed cylinders" + tag, [] { return CappedCylinder(0.5, -1, 1); },
                       [] { return CappedCylinder(0.5, -1, 1); },
                       Local({1 + g, 0, 0.1}, {1, 0, 0}, kPi / 2), Expect::kApart, g});
    }
    for (double g : {3e-9, 1e-8, 3e-8}) {
        const std::string tag = " at " + Short(g);
        out.push_back({"peg in a hole" + tag, [] { return PlateWithHole(2, 0.5, -0.5, 0.5); },
                       [] { return CappedCylinder(0.5 - 3e-8, -1, 1); },
                       Local({3e-8 - g, 0, 0}), Expect::kApart, g});
        out.push_back({"ball beside a cylinder's side" + tag,
                       [] { return CappedCylinder(0.5, -1, 1); }, [] { return WholeSphere(0.3); },
                       Local({0.8 + g, 0, 0.2}), Expect::kApart, g});
    }
    // Two frustums, the second upside down, side by side: their nearest
    // generators are parallel, (d - 1.6) / sqrt(1.64) apart.
    for (double g : {3e-9, 1e-7}) {
        out.push_back({"two cones at " + Short(g),
                       [] { return ConeFrustum(0.4, 1.2, -0.5, 0.5); },
                       [] { return ConeFrustum(0.4, 1.2, -0.5, 0.5); },
                       Local({1.6 + g * std::sqrt(1.64), 0, 0}, {1, 0, 0}, kPi), Expect::kApart,
                       g});
    }
    // A plate tipped so that one corner is lowest, pushed that far into a
    // plate below.
    const Pose tipped = Pose::Make({1, -1, 0}, 0.3, {0, 0, 0});
    double lowest = 1e9;
    for (int sx : {-1, 1})
        for (int sy : {-1, 1})
            for (int sz : {-1, 1})
                lowest = std::min(lowest, tipped({0.5 * sx, 0.5 * sy, 0.05 * sz})[2]);
    for (double depth : {1e-7, 6e-7}) {
        Pose corner = tipped;
        corner.t = {0.2, 0.1, 0.1 - lowest - depth};
        out.push_back({"plate corner " + Short(depth) + " into a plate",
                       [] { return Box(1, 1, 0.1); }, [] { return Box(0.5, 0.5, 0.05); }, corner,
                       Expect::kCrossing, 0});
    }
    for (double depth : {6e-7, 3e-9}) {
        out.push_back({"box " + Short(depth) + " into a box", box,
                       [] { return Box(0.5, 0.5, 0.5); }, Local({0.9, 0.4, 1.5 - depth}),
                       Expect::kCrossing, 0});
    }
    return out;
}

class CloseRangeFaults : public ::testing::TestWithParam<Case> {};

TEST_P(CloseRangeFaults, AnswerTheConstruction) {
    const Case& c = GetParam();
    Part a = c.a(), b = c.b();
    TolerancedPair pair(a, kTurn, b, kTurn.After(c.local), kTol);
    if (c.expect == Expect::kCrossing) {
        EXPECT_TRUE(pair.Collides(false));
        EXPECT_TRUE(pair.Collides(true));
        return;
    }
    EXPECT_FALSE(pair.Collides(false));
    EXPECT_FALSE(pair.Collides(true));
    const double d = pair.Distance();
    EXPECT_NEAR(d, c.gap, kTol);
    // Not below the truth beyond the rounding of the float answer and of
    // coordinates near 1.
    EXPECT_GE(d, c.gap * (1 - 0x1p-23) - 1e-15);
}

INSTANTIATE_TEST_SUITE_P(Cases, CloseRangeFaults, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string s = info.param.name;
                             for (char& ch : s)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return s;
                         });

// Exact touching by construction: contact only when touching is reported,
// and a distance of at most the tolerance.
TEST(CloseRangeTouching, CountsOnlyWithTouching) {
    struct Row {
        const char* name;
        Part a, b;
        Pose local;
    } rows[] = {
        {"sphere on a box face", Box(1, 1, 1), WholeSphere(0.5), Local({0.2, 0.1, 1.5})},
        {"ball on a cylinder's side", CappedCylinder(0.5, -1, 1), WholeSphere(0.3),
         Local({0.8, 0, 0.2})},
        {"crossed cylinders", CappedCylinder(0.5, -1, 1), CappedCylinder(0.5, -1, 1),
         Local({1, 0, 0.1}, {1, 0, 0}, kPi / 2)},
    };
    for (Row& r : rows) {
        SCOPED_TRACE(r.name);
        TolerancedPair pair(r.a, kTurn, r.b, kTurn.After(r.local), kTol);
        EXPECT_FALSE(pair.Collides(false));
        EXPECT_TRUE(pair.Collides(true));
        const double d = pair.Distance();
        EXPECT_GE(d, 0.0);
        EXPECT_LE(d, kTol);
    }
}

// Two engines of different tolerances in one process answer each by its
// own, whichever was configured last: a sphere 1e-7 beside a box edge
// touches within 1e-6, not within 1e-9.
TEST(CloseRangeTolerance, EachEngineAnswersByItsOwn) {
    Part a = Box(1, 1, 1), b = WholeSphere(0.5);
    const double e = (0.5 + 1e-7) / Root2();
    const Pose pb = kTurn.After(Local({1 + e, 0.3, 1 + e}));
    TolerancedPair fine(a, kTurn, b, pb, 1e-9);
    TolerancedPair coarse(a, kTurn, b, pb, 1e-6);
    for (int round = 0; round < 2; ++round) {
        // The second round on the parallel midphase's worker threads.
        for (TolerancedPair* p : {&fine, &coarse}) {
            p->engine->setCallbacksThreadSafe(round == 1);
            p->engine->setParallelMidphase(round == 1);
        }
        EXPECT_FALSE(fine.Collides(true));
        EXPECT_TRUE(coarse.Collides(true));
        EXPECT_FALSE(coarse.Collides(false));
        EXPECT_NEAR(fine.Distance(), 1e-7, 1e-9);
        EXPECT_LE(coarse.Distance(), 1e-6);
        // Re-tolerancing the first engine leaves the second as it was.
        fine.engine->setTolerance(1e-9);
    }
}

}  // namespace
