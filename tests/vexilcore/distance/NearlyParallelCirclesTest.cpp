// Circles, and tori through their spine circles, whose planes lie within the
// parallel threshold of each other yet turned by up to 4e-5: the turn lifts
// the second circle's far side out of the first one's parallel plane by far
// more than the tolerance. Every entry's points lie on their own objects and
// the least entry is the truth of a dense independent sampler, whichever
// object is passed first.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "DistanceOracle.h"
#include "SurfacePairOracle.h"
#include "distance/RoundCurveDist.h"
#include "distance/SurfaceSurfaceDist.h"
#include "geometry/Tolerance.h"

namespace {

using namespace oracle;

const Tolerance kTol{1e-9, 1e-10};

// The planes' turns: none, and up to the largest whose cosine still passes
// the parallel threshold (1 - cos 4e-5 = 8e-10).
const double kTurns[] = {0.0, 1e-8, 1e-6, 1e-5, 4e-5};

// The normal z turned by `turn` about the axis (1, 1, 0) / sqrt 2, so that
// points along x and along y both leave the plane z = const.
Vector3d Turned(double turn) {
    const double s = std::sin(turn) / std::sqrt(2.0);
    return Unit(s, -s, std::cos(turn));
}

template <class D>
double Least(const D& d) {
    double least = HUGE_VAL;
    for (const double v : d.distances) least = std::min(least, v);
    return least;
}

struct CirclesRow {
    const char* name;
    double radiusA;
    // The second circle's centre (the first's is the origin, its normal z).
    Point3d centreB;
    double radiusB;
};

const CirclesRow kCircles[] = {
    {"apart side by side", 1.0, {3.0, 0.5, 0.02}, 1.5},
    {"apart by 1e-3 in the plane", 1.0, {2.501, 0.0, 0.0}, 1.5},
    {"B inside A's projection", 3.0, {0.8, 0.3, 0.5}, 1.0},
    {"A inside B's projection", 1.0, {0.5, -0.4, -0.3}, 3.0},
    {"projections crossing", 2.0, {2.0, 0.5, 0.7}, 1.5},
    {"on one axis, apart along it", 2.0, {0.0, 0.0, 1.0}, 1.0},
};

TEST(NearlyParallelCircles, EntriesOnBothCirclesAndTheLeastIsTheTruth) {
    for (const CirclesRow& row : kCircles) {
        for (const double turn : kTurns) {
            SCOPED_TRACE(testing::Message() << row.name << ", turned " << turn);
            const Circle3d a({0, 0, 0}, UnitZ, row.radiusA);
            const Circle3d b(row.centreB, Turned(turn), row.radiusB);
            const double truth = std::min(CurveCurveTruth(a, b), CurveCurveTruth(b, a));
            for (const bool bFirst : {false, true}) {
                SCOPED_TRACE(bFirst ? "b first" : "a first");
                const Circle3d& first = bFirst ? b : a;
                const Circle3d& second = bFirst ? a : b;
                CircleCircleDist d(&first, &second, &kTol);
                ASSERT_TRUE(d.Compute());
                EntryCheck check;
                check.offA = [&](const Point3d& p) { return CurveDistance(first, p); };
                check.offB = [&](const Point3d& p) { return CurveDistance(second, p); };
                check.onTol = 1e-12;
                check.matchTol = 1e-12;
                CheckPairEntries(d, check);
                // The sampler's golden sections close to 1e-10 or so on
                // curves of size 3.
                EXPECT_NEAR(Least(d), truth, 1e-9);
            }
        }
    }
}

struct ToriRow {
    const char* name;
    double majorA, minorA;
    Point3d centreB;
    double majorB, minorB;
    // B's tube inside A's: the gap is measured from inside A's tube.
    bool nested;
};

const ToriRow kTori[] = {
    {"rings side by side", 0.6, 0.12, {2.2, 0.3, 0.03}, 1.0, 0.34, false},
    {"rings side by side, 9e-4 apart", 0.6, 0.12, {2.04, 0.29, 0.027}, 1.0, 0.34, false},
    {"ring in a ring's hole", 3.0, 0.5, {0.4, 0.2, 0.05}, 1.0, 0.3, false},
    {"thin ring in a thick ring's tube", 3.0, 1.0, {0.05, 0.0, 0.1}, 3.1, 0.2, true},
};

// The tubes' gap from their spines, each spine sampled densely and measured
// to the other by the circle's closed-form distance: apart, the spines'
// distance less both minor radii; nested, the room from B's spine to A's
// wall less B's minor radius.
double ToriTruth(const Torus3d& a, const Torus3d& b, bool nested) {
    const Circle3d spineA(a.centre, a.axis, a.majorRadius);
    const Circle3d spineB(b.centre, b.axis, b.majorRadius);
    if (nested) {
        const auto room = [&](const Point3d& p) {
            return a.minorRadius - CurveDistance(spineA, p) - b.minorRadius;
        };
        return Minimise(SamplerOf(spineB), room).value;
    }
    const double spines =
        std::min(CurveCurveTruth(spineA, spineB), CurveCurveTruth(spineB, spineA));
    return spines - a.minorRadius - b.minorRadius;
}

TEST(NearlyParallelCircles, TorusPairsFindTheGapInBothOrders) {
    for (const ToriRow& row : kTori) {
        for (const double turn : kTurns) {
            for (const Placement& pl : Placements()) {
                SCOPED_TRACE(testing::Message() << row.name << ", turned " << turn);
                const Torus3d a0({0, 0, 0}, UnitZ, row.majorA, row.minorA);
                const Torus3d b0(row.centreB, Turned(turn), row.majorB, row.minorB);
                const auto a = PlacedSurface(a0, pl);
                const auto b = PlacedSurface(b0, pl);
                const double truth = ToriTruth(static_cast<const Torus3d&>(*a),
                                               static_cast<const Torus3d&>(*b), row.nested);
                ASSERT_GT(truth, 1e-4);
                for (const bool bFirst : {false, true}) {
                    SCOPED_TRACE(bFirst ? "b first" : "a first");
                    const Surface3d& first = bFirst ? *b : *a;
                    const Surface3d& second = bFirst ? *a : *b;
                    TorusTorusDist d(&first, &second, &kTol);
                    ASSERT_TRUE(d.Compute());
                    EntryCheck check = SurfacePairCheck(first, second);
                    check.onTol = 1e-11;
                    check.matchTol = 1e-11;
                    CheckPairEntries(d, check);
                    EXPECT_NEAR(Least(d), truth, 1e-9);
                }
            }
        }
    }
}

}  // namespace
