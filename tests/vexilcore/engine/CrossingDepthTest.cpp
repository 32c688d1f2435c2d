// With touching not reported, two exact parts cross when they overlap deeper
// than the engine's tolerance, whatever the length of the overlap: a long
// sliver shallower than it only touches, a short piece of a deep crossing
// still crosses. Each row is built so that its depth is known in closed form
// and the length of its overlap is far from its depth; it is run at scales
// 1e-3, 1 and 1e4 (the tolerance 1e-9 times the scale), at the origin and
// 1e6 sizes away, under one rigid motion.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "AnalyticParts.h"
#include "TolerancedPair.h"

namespace {

using namespace analytic;
using analytictest::TolerancedPair;

constexpr double kUnitTolerance = 1e-9;

using analytictest::Built;

// A case at unit size for the depth d (a length).
struct Row {
    const char* name;
    Built (*make)(double d);
    std::vector<double> depths;  // in tolerances
    std::vector<double> scales = {1e-3, 1.0, 1e4};
};

// The slender cone: apex at the origin, radius 0.005 at height 0.5, so its
// half angle is atan(0.01).
constexpr double kTipRadius = 0.005, kTipHeight = 0.5;

const Row kRows[] = {
    // Two unit-long rods of radius 0.3 side by side, axes 0.6 - d apart: the
    // discs overlap by d on the line of the centres; the two lines where the
    // sides cross run along the 0.9 the rods share, sqrt(0.6 d) apart (a
    // sliver far longer and wider than deep). One is shifted along the axis
    // so that their caps do not lie in one plane.
    {"rods_side_by_side",
     [](double d) {
         return Built{CappedCylinder(0.3, -0.5, 0.5), CappedCylinder(0.3, -0.5, 0.5),
                      Pose::Make({0, 0, 1}, 0.0, {0.6 - d, 0, 0.1})};
     },
     {0.3, 0.6}},
    // A ball of radius 0.5 whose centre stands 0.5 - d above the top of a
    // block: its lowest point lies d below the top, which cuts it in a
    // circle of radius sqrt(d (1 - d)), 1.7e-5 at d = 0.3e-9.
    {"ball_on_block",
     [](double d) {
         return Built{Box(1, 1, 1), WholeSphere(0.5),
                      Pose::Make({0, 0, 1}, 0.0, {0.2, 0.1, 1.5 - d})};
     },
     {0.3, 0.6}},
    // A disc of radius 0.4 (a rod's end) tilted by 0.5 about y: its lowest
    // point is the rim's, 0.4 sin 0.5 below the disc's centre, placed d below
    // the block's top. The top cuts the disc d / sin 0.5 from that point, in
    // a chord 2 sqrt(0.8 d / sin 0.5) long (6e-5 at d = 0.3e-9).
    {"tilted_rim_on_block",
     [](double d) {
         Pose p = Pose::Make({0, 1, 0}, 0.5, {0, 0, 0});
         // The rod's lower cap at z = -0.5 turned: its centre, then the rim
         // point lowest by 0.4 sin 0.5 below it.
         const V3 centre = p(V3{0, 0, -0.5});
         p.t = {0.1, 0.2, 1 - (centre[2] - 0.4 * std::sin(0.5)) - d};
         return Built{Box(1, 1, 1), CappedCylinder(0.4, -0.5, 0.5), p};
     },
     {0.3, 0.6}},
    // The slender cone standing on its apex, pushed d into the top of a
    // block: the top crosses it in a circle of radius d tan(alpha), 0.63 of
    // a tolerance around at d = 10 tolerances, while the apex lies 10
    // tolerances deep.
    {"cone_tip_into_block",
     [](double d) {
         return Built{Box(1, 1, 1), CappedCone(kTipRadius, 0.0, kTipHeight),
                      Pose::Make({0, 0, 1}, 0.0, {0.1, 0.2, 1 - d})};
     },
     {-3.0, -10.0}},
    // The same tip pointing along -x at a rod's side, its axis turned from z
    // onto x, its apex d inside the side's surface.
    {"cone_tip_into_rod_side",
     [](double d) {
         return Built{CappedCylinder(0.5, -1, 1), CappedCone(kTipRadius, 0.0, kTipHeight),
                      Pose::Make({0, 1, 0}, kPi / 2, {0.5 - d, 0, 0.1})};
     },
     {-3.0, -10.0}},
};

struct Case {
    const Row* row;
    double multiple;  // of the tolerance: > 0 overlap shallower than it, < 0 deep crossing
    double scale;
    double offset;  // of the whole pair, in sizes
};

std::vector<Case> Cases() {
    std::vector<Case> out;
    for (const Row& row : kRows)
        for (double scale : row.scales)
            for (double offset : {0.0, 1e6})
                for (double m : row.depths) out.push_back({&row, m, scale, offset});
    return out;
}

std::string Name(const ::testing::TestParamInfo<Case>& info) {
    const Case& c = info.param;
    return analytictest::CaseName(c.row->name, c.multiple > 0 ? "shallow" : "deep",
                                  std::fabs(c.multiple), c.scale, c.offset);
}

class CrossingDepth : public ::testing::TestWithParam<Case> {};

TEST_P(CrossingDepth, DecidesCrossingByDepth) {
    const Case& c = GetParam();
    const double tolerance = kUnitTolerance * c.scale;
    Built built = c.row->make(std::fabs(c.multiple) * kUnitTolerance);
    const analytictest::Placement at = analytictest::PlaceScaled(built.local, c.scale, c.offset);
    TolerancedPair pair(built.a, at.a, built.b, at.b, tolerance);
    // Touching counted, every overlap is contact.
    EXPECT_TRUE(pair.Collides(true));
    if (c.multiple < 0) {
        EXPECT_TRUE(pair.Collides(false));
        EXPECT_EQ(pair.Distance(), 0.0);
        return;
    }
    EXPECT_FALSE(pair.Collides(false));
    const double d = pair.Distance();
    EXPECT_GE(d, 0.0);
    EXPECT_LE(d, tolerance);
}

INSTANTIATE_TEST_SUITE_P(Overlaps, CrossingDepth, ::testing::ValuesIn(Cases()), Name);

}  // namespace
