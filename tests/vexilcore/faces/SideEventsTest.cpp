// Interval lists of one curve and the side-code event maps they come from.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Regions2d.h"
#include "faces/SideEvents.h"
#include "geometry/Line3d.h"
#include "geometry/Plane3d.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

using Intervals = std::vector<ParamInterval>;
using regions2d::ExpectIntervals;
constexpr double kExact = 1e-12;


struct OverlapCase {
    const char* name;
    Intervals a, b;
    bool periodic;
    bool overlaps;
    Intervals overlap;
};

class IntervalOverlap : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(IntervalOverlap, AppendsEveryOverlapLongerThanTheThreshold) {
    const OverlapCase& c = GetParam();
    Intervals out;
    EXPECT_EQ(IntersectIntervalLists(c.a, c.b, &out, c.periodic), c.overlaps);
    ExpectIntervals(out, c.overlap, kExact);
    EXPECT_EQ(IntersectIntervalLists(c.a, c.b, nullptr, c.periodic), c.overlaps);
}

INSTANTIATE_TEST_SUITE_P(
    Table, IntervalOverlap,
    ::testing::Values(
        OverlapCase{"EndToEnd", {{0, 1}}, {{1, 2}}, false, false, {}},
        OverlapCase{"TwiceTheThreshold", {{0, 1}}, {{1 - 2e-8, 2}}, false, true, {{1 - 2e-8, 1}}},
        OverlapCase{"HalfTheThreshold", {{0, 1}}, {{1 - 5e-9, 2}}, false, false, {}},
        OverlapCase{"PastTwoPiWraps", {{6, 7}}, {{0, 0.5}}, true, true, {{0, 0.5}}},
        OverlapCase{"PastTwoPiNotPeriodic", {{6, 7}}, {{0, 0.5}}, false, false, {}},
        OverlapCase{"BothPiecesOfAWrap", {{6, 7}}, {{0, 6.1}}, true, true,
                    {{0, 7 - kTwoPi}, {6, 6.1}}},
        OverlapCase{"OuterLoopOverA", {{0, 2}, {3, 5}}, {{4, 6}, {1, 4}}, false, true,
                    {{1, 2}, {4, 5}, {3, 4}}},
        OverlapCase{"Nested", {{0, 10}}, {{2, 3}}, false, true, {{2, 3}}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(IntervalOverlapWithoutList, StopsAtTheFirstOverlap) {
    // Without a list there is nothing to append to: the answer alone.
    EXPECT_TRUE(IntersectIntervalLists({{0, 1}, {5, 6}}, {{0.5, 5.5}}, nullptr, false));
    EXPECT_FALSE(IntersectIntervalLists({}, {{0.5, 5.5}}, nullptr, false));
}

struct MergeCase {
    int stored, incoming;
    bool kept;
    int result;
};

TEST(MergeSideEvents, CombinesCodesAtOneKey) {
    const MergeCase cases[] = {
        {3, 3, false, 0},   // two crossings cancel
        {1, 3, true, 18},   // a crossing leaves "on" from the side not yet seen
        {2, 3, true, 17},   //
        {3, 1, true, 18},   //
        {3, 2, true, 17},   //
        {1, 16, true, 1},   // "on" adds nothing
        {16, 2, true, 2},   // a side replaces "on"
        {1, 2, true, 3},    // opposite sides make a crossing
        {17, 18, true, 3},  //
        {1, 1, false, 0},   // the same side twice: in and out again
        {17, 1, false, 0},  //
    };
    for (const MergeCase& c : cases) {
        EventMap events;
        MergeSideEvent(events, 0.5, c.stored);
        // Within the key tolerance of the stored key: the same event.
        MergeSideEvent(events, 0.5 + 4e-10, c.incoming);
        ASSERT_EQ(events.size(), c.kept ? 1u : 0u) << c.stored << " + " << c.incoming;
        if (c.kept) {
            EXPECT_EQ(events.begin()->first, 0.5);
            EXPECT_EQ(events.begin()->second, c.result) << c.stored << " + " << c.incoming;
        }
    }
}

TEST(MergeSideEvents, KeysApartByMoreThanTheToleranceStaySeparate) {
    EventMap events;
    MergeSideEvents(events, {{0.5, 3}, {0.5 + 2e-9, 3}, {0.1, 1}});
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events.begin()->first, 0.1);
}

TEST(EventMap, SubscriptOfANewKeyInsertsZeroAndAnEquivalentKeyFindsTheOldEntry) {
    EventMap events;
    events.emplace(1.0, 7);
    EXPECT_EQ(events[1.0 + 5e-10], 7);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(events[2.0], 0);
    EXPECT_EQ(events.size(), 2u);
    events.emplace(2.0 - 5e-10, 9);  // kept out: the old entry stays
    EXPECT_EQ(events[2.0], 0);
}

struct PairingCase {
    const char* name;
    std::vector<std::pair<double, int>> events;
    Intervals intervals;
};

class SidePairing : public ::testing::TestWithParam<PairingCase> {};

TEST_P(SidePairing, PairsEventsIntoIntervals) {
    const PairingCase& c = GetParam();
    EventMap events;
    for (const auto& [t, code] : c.events) events.emplace(t, code);
    Intervals out{{-5, -4}};  // cleared first
    EXPECT_TRUE(SideEventsToIntervals(events, out));
    ExpectIntervals(out, c.intervals, kExact);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SidePairing,
    ::testing::Values(
        PairingCase{"Empty", {}, {}}, PairingCase{"Lone", {{1, 3}}, {}},
        PairingCase{"TwoCrossings", {{1, 3}, {2, 3}}, {{1, 2}}},
        PairingCase{"FourCrossings", {{1, 3}, {2, 3}, {3, 3}, {4, 3}}, {{1, 2}, {3, 4}}},
        // Sides that make a crossing between them only move the walk on.
        PairingCase{"OppositeSides", {{1, 1}, {2, 2}}, {}},
        PairingCase{"OnThenCrossing", {{0, 18}, {1, 3}}, {{0, 1}}},
        // After a crossing and a touch, a touch of the other side is passed over.
        PairingCase{"CrossingTouchTouch", {{1, 3}, {2, 17}, {3, 18}, {4, 3}}, {{1, 2}}},
        PairingCase{"CrossingTouchSameSide", {{1, 3}, {2, 17}, {3, 17}, {4, 3}},
                    {{1, 2}, {3, 4}}}),
    [](const auto& row) { return std::string(row.param.name); });

// The unit square of the plane z = 0 as four segments, counter-clockwise.
std::vector<std::unique_ptr<Edge3d>> UnitSquare() {
    const Point3d c[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    std::vector<std::unique_ptr<Edge3d>> out;
    for (int i = 0; i < 4; ++i) {
        auto s = std::make_unique<Segment3d>();
        s->Set(c[i], c[(i + 1) % 4]);
        out.push_back(std::move(s));
    }
    return out;
}

TEST(LineOnPlaneIntervals, ALineAcrossASquareGivesTheSpanBetweenItsTwoCrossings) {
    auto square = UnitSquare();
    // A stray edge that crosses the cutting plane away from the line.
    auto stray = std::make_unique<Segment3d>();
    stray->Set(Point3d{0.5, 0, 1}, Point3d{0.5, 1, 1});
    std::vector<Edge3d*> edges;
    for (auto& e : square) edges.push_back(e.get());
    edges.push_back(stray.get());
    const Plane3d cut(Vector3d{0, 1, 0}, 0.25);
    const Line3d line(Point3d{-2, 0.25, 0}, Vector3d{1, 0, 0});
    Intervals out;
    ASSERT_TRUE(LineOnPlaneIntervals(edges, cut, line, out));
    ExpectIntervals(out, {{2, 3}}, 1e-12);  // x = 0 and x = 1 from the origin at x = -2
}

TEST(LineOnPlaneIntervals, APlaneMissingTheEdgesGivesNothing) {
    auto square = UnitSquare();
    std::vector<Edge3d*> edges;
    for (auto& e : square) edges.push_back(e.get());
    const Plane3d cut(Vector3d{0, 1, 0}, 3.0);
    const Line3d line(Point3d{0, 3, 0}, Vector3d{1, 0, 0});
    Intervals out;
    EXPECT_FALSE(LineOnPlaneIntervals(edges, cut, line, out));
    EXPECT_TRUE(out.empty());
}

}  // namespace
