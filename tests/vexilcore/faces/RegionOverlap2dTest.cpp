// Overlap of two regions drawn in one chart and the point-in-region parity.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "Regions2d.h"
#include "faces/RegionOverlap2d.h"
#include "geometry/Globals.h"

namespace {

using namespace regions2d;

// The identity keeps the exact coordinates of the table. The second motion turns by 30 degrees (pi
// / 6), so sides parallel to the axes become oblique and touching sides meet only up to rounding.
// The third is a quarter turn that swaps the roles of x and y. Failures print the angle, so the
// angles must stay distinct for a message to name its motion.
const Motion kMotions[] = {{0, 0, 0}, {0.5235987755982988, 3.25, -1.5}, {kPi / 2, -7, 2}};

// One row of the table. The draw function gets two empty regions and must apply the motion to
// every edge of both, since a part left unmoved would change their relative position and with it
// the expected answers. Rows with overlaps false and overlapsTouching true are those whose regions
// share boundary points but no area.
struct OverlapCase {
    const char* name;
    std::function<void(Region&, Region&, const Motion&)> draw;
    bool overlaps;          // without touching
    bool overlapsTouching;  // touching counts
};

// The plain TEST further down can use the same suite name because the instantiation prefix makes
// this one run as Table/SquareOverlap.
class SquareOverlap : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(SquareOverlap, AnswersUnderRigidMotionsInBothOrders) {
    const OverlapCase& c = GetParam();
    // The regions are built anew for each motion because drawing appends edges to whatever a
    // region already holds. Swapping the arguments must not change an answer, which matters most
    // where one region contains the other and the roles differ.
    for (const Motion& m : kMotions) {
        Region a, b;
        c.draw(a, b, m);
        EXPECT_EQ(RegionsOverlap2d(a.View(), b.View(), false), c.overlaps) << m.angle;
        EXPECT_EQ(RegionsOverlap2d(a.View(), b.View(), true), c.overlapsTouching) << m.angle;
        EXPECT_EQ(RegionsOverlap2d(b.View(), a.View(), false), c.overlaps) << m.angle;
        EXPECT_EQ(RegionsOverlap2d(b.View(), a.View(), true), c.overlapsTouching) << m.angle;
    }
}

// An L: the square [0, 4]^2 without its upper right quarter.
const std::vector<Point2d> kEl = {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}};

// The lambda at the end turns each row's name into the test name, so names must be unique and made
// of letters, digits or underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(
    Table, SquareOverlap,
    ::testing::Values(
        OverlapCase{"SideBySide",
                    [](Region& a, Region& b, const Motion& m) {
                        // The squares share the whole side x = 1, but the common area is zero.
                        a.Loop(Rect(0, 0, 1, 1), m);
                        b.Loop(Rect(1, 0, 2, 1), m);
                    },
                    false, true},
        OverlapCase{"Identical",
                    [](Region& a, Region& b, const Motion& m) {
                        // All sides coincide and none cross properly, so neither a crossing nor a
                        // vertex strictly inside gives the overlap away.
                        a.Loop(Rect(0, 0, 1, 1), m);
                        b.Loop(Rect(0, 0, 1, 1), m);
                    },
                    true, true},
        OverlapCase{"NestedInside",
                    [](Region& a, Region& b, const Motion& m) {
                        // The boundaries stay at least 1 apart, so only a containment check can
                        // find this overlap.
                        a.Loop(Rect(0, 0, 4, 4), m);
                        b.Loop(Rect(1, 1, 2, 2), m);
                    },
                    true, true},
        OverlapCase{"InTheBoxOutsideTheRegion",
                    [](Region& a, Region& b, const Motion& m) {
                        // The small square lies within the L's bounding box [0, 4]^2 but in its
                        // missing quarter, 0.5 away from the sides x = 2 and y = 2. A test on
                        // boxes alone would answer wrongly.
                        a.Loop(kEl, m);
                        b.Loop(Rect(2.5, 2.5, 3.5, 3.5), m);
                    },
                    false, false},
        OverlapCase{"InTheHole",
                    [](Region& a, Region& b, const Motion& m) {
                        // The inner loop is reversed so that it runs against the outer one and
                        // cuts a hole. The second square is inside the outer loop and 0.5 clear of
                        // the hole's sides, so it shares neither area nor boundary.
                        a.Loop(Rect(0, 0, 4, 4), m).Loop(Reversed(Rect(0.5, 0.5, 3.5, 3.5)), m);
                        b.Loop(Rect(1, 1, 2, 2), m);
                    },
                    false, false},
        OverlapCase{"CornerOnASide",
                    [](Region& a, Region& b, const Motion& m) {
                        // The diamond's left corner (1, 0.5) meets the middle of the side x = 1,
                        // away from any vertex of the square, and the rest of the diamond lies to
                        // the right.
                        a.Loop(Rect(0, 0, 1, 1), m);
                        b.Loop({{1, 0.5}, {1.5, 0}, {2, 0.5}, {1.5, 1}}, m);
                    },
                    false, true},
        OverlapCase{"Crosswise",
                    [](Region& a, Region& b, const Motion& m) {
                        // The common part is [0.5, 1.5] x [0, 1], yet no corner of either
                        // rectangle lies in the other. Only the crossing sides show the overlap.
                        a.Loop(Rect(0, 0, 2, 1), m);
                        b.Loop(Rect(0.5, -1, 1.5, 2), m);
                    },
                    true, true},
        OverlapCase{"Apart",
                    [](Region& a, Region& b, const Motion& m) {
                        // A gap of 2 separates the boxes.
                        a.Loop(Rect(0, 0, 1, 1), m);
                        b.Loop(Rect(3, 0, 4, 1), m);
                    },
                    false, false},
        OverlapCase{"PolylineCrossingASquare",
                    [](Region& a, Region& b, const Motion& m) {
                        // The second region is a single closed edge, so both crossings, at (2, 1)
                        // and (1, 2), fall on the same edge. The regions share [1, 2]^2.
                        a.Loop(Rect(0, 0, 2, 2), m);
                        b.PolylineLoop({{1, 1}, {3, 1}, {3, 3}, {1, 3}}, m);
                    },
                    true, true},
        OverlapCase{"SplineArchOverASquare",
                    [](Region& a, Region& b, const Motion& m) {
                        // Four control points of degree 3 leave no inner knots, so the curve is
                        // one cubic piece. Its top is at (1 + 3 * 4 + 3 * 4 + 1) / 8 = 3.25, above
                        // the square, and only the closing segment at y = 1 cuts through it.
                        a.Loop(Rect(0, 0, 2, 2), m);
                        // An arch from (3, 1) up over and down to (-1, 1),
                        // closed by the segment back: it covers the square's
                        // upper half.
                        b.Spline({{3, 1}, {3, 4}, {-1, 4}, {-1, 1}}, 3, m)
                            .Segment({-1, 1}, {3, 1}, -1, m);
                    },
                    true, true},
        OverlapCase{"SplineArchAboveASquare",
                    [](Region& a, Region& b, const Motion& m) {
                        // The same arch raised: its control points all have y of at least 2.5, so
                        // the curve cannot dip below its closing segment, which is 0.5 above the
                        // square's top.
                        a.Loop(Rect(0, 0, 2, 2), m);
                        b.Spline({{3, 2.5}, {3, 5}, {-1, 5}, {-1, 2.5}}, 3, m)
                            .Segment({-1, 2.5}, {3, 2.5}, -1, m);
                    },
                    false, false},
        OverlapCase{"ArcBulgeIntoASquare",
                    [](Region& a, Region& b, const Motion& m) {
                        // The arc runs from (2.5, 2) through (1.5, 1) to (2.5, 0). Its ends and
                        // the closing segment are outside the square, and the square's corners are
                        // outside the disc (about 1.12 from the centre, radius 1), so the overlap
                        // is found only by treating the arc as a curve and not as its chord.
                        a.Loop(Rect(0, 0, 2, 2), m);
                        // A half disc on the left of x = 2.5 whose bulge
                        // reaches x = 1.5.
                        b.Arc({2.5, 1}, 1.0, kPi / 2, 3 * kPi / 2, m)
                            .Segment({2.5, 0}, {2.5, 2}, -1, m);
                    },
                    true, true}),
    [](const auto& row) { return std::string(row.param.name); });

// Touching is allowed here because it is the more generous setting: an empty list must still
// overlap nothing, on either side of the call.
TEST(SquareOverlap, EmptyListsOverlapNothing) {
    Region a;
    a.Loop(Rect(0, 0, 1, 1));
    EXPECT_FALSE(RegionsOverlap2d({}, a.View(), true));
    EXPECT_FALSE(RegionsOverlap2d(a.View(), {}, true));
    EXPECT_FALSE(PointInRegion2d({0.5, 0.5}, {}, nullptr));
}

TEST(EdgesAroundPoint, FindsNeighboursOutOfListOrder) {
    // By index the edges are 0 top, 1 bottom, 2 left and 3 right, each directed counter-clockwise.
    // Neighbours must therefore be found by matching end points and not by taking the index before
    // or after.
    Region r;
    // The square's sides listed out of loop order.
    r.Segment({1, 1}, {0, 1}).Segment({0, 0}, {1, 0}).Segment({0, 1}, {0, 0}).Segment({1, 0}, {1, 1});
    // -1 is no valid index, so outputs left unset fail the first check. They are not reset between
    // calls, but each call expects a different pair from the one before, so stale values would
    // fail too.
    int in = -1, out = -1;
    // The edge that ends at (0, 0) is the left side, index 2, although index 0 precedes edge 1 in
    // the list.
    EdgesAroundPoint(r.View(), {0, 0}, 1, in, out);  // start of edge 1
    EXPECT_EQ(out, 1);
    EXPECT_EQ(in, 2);
    EdgesAroundPoint(r.View(), {1, 1}, 3, in, out);  // end of edge 3
    EXPECT_EQ(in, 3);
    EXPECT_EQ(out, 0);
    // Away from its ends an edge is its own neighbour, both arriving and leaving.
    EdgesAroundPoint(r.View(), {0.5, 0}, 1, in, out);  // inside edge 1
    EXPECT_EQ(in, 1);
    EXPECT_EQ(out, 1);
}

// Draw functions must run holes against their outer loop. The parity ignores direction, but the
// winding number it is compared with would be 2 instead of 0 in a hole drawn the same way round.
struct PointCase {
    const char* name;
    std::function<void(Region&)> draw;
    Point2d point;
    bool inside;
};

class PointInRegion : public ::testing::TestWithParam<PointCase> {};

// Each row is checked twice, against the expected value written in the table and through the
// winding number, so a wrong expectation in a row also shows up.
TEST_P(PointInRegion, CountsCrossingsAboveThePoint) {
    const PointCase& c = GetParam();
    Region r;
    c.draw(r);
    EXPECT_EQ(PointInRegion2d(c.point, r.View(), nullptr), c.inside);
    // The boundary sampled densely agrees.
    EXPECT_EQ(WindingNumber(r.View(), c.point) != 0, c.inside);
}

// A vertex straight above the origin at (0, 1) whose two edges both lie to
// its left; its mirror image has both to the right.
const std::vector<Point2d> kNotchLeft = {{-2, -1}, {2, -1}, {2, 3}, {-2, 3}, {-2, 2}, {0, 1}};
// Negating x alone would turn the loop clockwise; walking the points backwards keeps it
// counter-clockwise.
std::vector<Point2d> Mirrored(const std::vector<Point2d>& p) {
    std::vector<Point2d> out;
    for (auto it = p.rbegin(); it != p.rend(); ++it) out.push_back({-it->x, it->y});
    return out;
}

// Several rows put a vertex on the upward ray. With one edge on each side it must count once; with
// both edges on the same side it must count an even number of times, leaving the top at y = 3 to
// decide. The notch's outside point (-0.5, 1.2) lies just under the notch edge, which the ray
// meets at y = 1.25 before the top: two crossings, so outside. The arc row ends its arc tangent to
// the ray.
INSTANTIATE_TEST_SUITE_P(
    Table, PointInRegion,
    ::testing::Values(
        PointCase{"BelowAPassingVertex",
                  [](Region& r) { r.Loop({{-1, -1}, {1, -1}, {1, 0.5}, {0, 1}, {-1, 0.5}}); },
                  {0, 0}, true},
        PointCase{"BelowAVertexWithBothEdgesLeft", [](Region& r) { r.Loop(kNotchLeft); }, {0, 0},
                  true},
        PointCase{"BelowAVertexWithBothEdgesRight",
                  [](Region& r) { r.Loop(Mirrored(kNotchLeft)); }, {0, 0}, true},
        PointCase{"OutsideBelowAVertexWithBothEdgesLeft", [](Region& r) { r.Loop(kNotchLeft); },
                  {-0.5, 1.2}, false},
        PointCase{"BelowAVerticalArcEnd",
                  [](Region& r) {
                      // Arc from (1, 2) to (0, 1), vertical at its end.
                      r.Arc({1, 1}, 1.0, kPi / 2, kPi)
                          .Segment({0, 1}, {-1, -1})
                          .Segment({-1, -1}, {2, -1})
                          .Segment({2, -1}, {2, 2})
                          .Segment({2, 2}, {1, 2});
                  },
                  {0, 0}, true},
        PointCase{"UnderASplineArch",
                  [](Region& r) {
                      // The ray from (1, 2) meets only the arch, at y = 3.25.
                      r.Spline({{3, 1}, {3, 4}, {-1, 4}, {-1, 1}}, 3).Segment({-1, 1}, {3, 1});
                  },
                  {1, 2}, true},
        PointCase{"AboveASplineArch",
                  [](Region& r) {
                      // The point at y = 3.5 is above the arch's top at 3.25 but below the control
                      // points at y = 4, so bounds taken from the control points would still
                      // include it.
                      r.Spline({{3, 1}, {3, 4}, {-1, 4}, {-1, 1}}, 3).Segment({-1, 1}, {3, 1});
                  },
                  {1, 3.5}, false},
        PointCase{"InAHole",
                  [](Region& r) {
                      // The ray crosses the hole's top at y = 3 and the outer top at y = 4, an
                      // even count.
                      r.Loop(Rect(0, 0, 4, 4)).Loop(Reversed(Rect(1, 1, 3, 3)));
                  },
                  {2, 2}, false},
        PointCase{"FarBelowTheBox", [](Region& r) { r.Loop(Rect(0, 0, 1, 1)); }, {0.5, -2e-6},
                  false}),
    [](const auto& row) { return std::string(row.param.name); });

// A point a few tolerances off a side is told by that side at any size and
// far from the origin, with or without the list's box.
TEST(PointInRegion, APointAFewTolerancesOffASideGoesByThatSide) {
    const double tol = LinearTolerance;
    struct Row {
        double size;
        Point2d origin;
    };
    const Row rows[] = {{1e-3, {0, 0}}, {1.0, {0, 0}}, {1e4, {0, 0}}, {1.0, {1e6, -1e6}}};
    struct Near {
        const char* name;
        double x, y;  // in units of the size, plus dy tolerances
        double dy;
        bool inside;
    };
    // All points sit at the middle of the width, away from the vertices, so the bottom and top
    // sides alone decide.
    const Near near[] = {
        {"below the bottom", 0.5, 0.0, -3.0, false}, {"above the bottom", 0.5, 0.0, 3.0, true},
        {"below the top", 0.5, 1.0, -3.0, true},     {"above the top", 0.5, 1.0, 3.0, false},
        {"far below", 0.5, 0.0, -500.0, false},
    };
    for (const Row& r : rows) {
        const double s = r.size, x0 = r.origin.x, y0 = r.origin.y;
        Region region;
        region.Loop(Rect(x0, y0, x0 + s, y0 + s));
        // The box uses the same expressions as the corners, so it bounds the region exactly.
        // Passing it must not change any answer.
        const Box2d box{x0, y0, x0 + s, y0 + s};
        for (const Near& n : near) {
            // The offset is not scaled with the size because the tolerance is an absolute length:
            // at size 1e4, "below the top" is (5000, 1e4 - 3 * tol).
            const Point2d p{x0 + n.x * s, y0 + n.y * s + n.dy * tol};
            EXPECT_EQ(PointInRegion2d(p, region.View(), nullptr), n.inside)
                << n.name << " at size " << s << ", " << x0;
            EXPECT_EQ(PointInRegion2d(p, region.View(), &box), n.inside)
                << n.name << " at size " << s << ", " << x0;
        }
    }
}

// A side steeper than any slope of a tangency still crosses the ray once it
// runs past it by more than the tolerance. The region is the square [-2, 2]
// x [1, 5] without [0, 2] x [1, 3], its step a side from (-d, 1) to (d, 3).
TEST(PointInRegion, ASteepSideAcrossTheRayCounts) {
    const double d = 5e-7;  // slope d, run 2d: a thousand tolerances at unit size
    // The steep side crosses x = 0 halfway up, at y = 2.
    const std::vector<Point2d> step = {{-2, 1}, {-d, 1}, {d, 3}, {2, 3}, {2, 5}, {-2, 5}};
    struct Row {
        double size;
        Point2d origin;
    };
    // At 1e6 doubles are spaced about 1.2e-10 apart, so the side's run of 1e-6 survives the shift.
    const Row rows[] = {{1.0, {0, 0}}, {1e4, {0, 0}}, {1.0, {1e6, -1e6}}};
    // From (0, 1.5) the ray crosses the step at y = 2 and the top at y = 5, so the point is
    // outside; from (0, 4) it crosses just the top.
    struct Probe {
        Point2d at;
        bool inside;
    };
    // Right of the step and below where it crosses the ray, the ray crosses
    // it and the top; above it, the top only.
    const Probe probes[] = {
        {{0, 1.5}, false}, {{0, 4}, true}, {{-0.5, 2}, true}, {{0.5, 2}, false}};
    for (const Row& r : rows) {
        std::vector<Point2d> scaled;
        for (const Point2d& v : step)
            scaled.push_back({r.origin.x + r.size * v.x, r.origin.y + r.size * v.y});
        Region region;
        region.Loop(scaled);
        for (const Probe& p : probes) {
            const Point2d at{r.origin.x + r.size * p.at.x, r.origin.y + r.size * p.at.y};
            EXPECT_EQ(PointInRegion2d(at, region.View(), nullptr), p.inside)
                << "size " << r.size << " at " << p.at.x << ", " << p.at.y;
            EXPECT_EQ(WindingNumber(region.View(), at) != 0, p.inside);
        }
    }
}

// Random star-shaped regions with a hole, some drawn as one polyline edge.
TEST(PointInRegion, RandomRegionsWithHolesAgreeWithTheWindingNumber) {
    // The fixed seed repeats the same draws on a given standard library. The distributions may
    // differ between libraries, so the counts checked at the end are loose lower bounds.
    std::mt19937 rng(20261219);
    std::uniform_real_distribution<double> coord(-3.0, 3.0);
    int insideSeen = 0, outsideSeen = 0;
    for (int trial = 0; trial < 40; ++trial) {
        Region r;
        const auto outer = Star(rng, {0, 0}, 7 + trial % 5, 1.5, 2.8, false);
        // The hole runs clockwise, so a point within both loops has winding number 1 - 1 = 0 and
        // an even parity. Should a side of the hole poke out of the outer loop, a point there gets
        // -1 and an odd parity, and the two tests still agree.
        const auto hole = Star(rng, {0.1, -0.1}, 5 + trial % 3, 0.4, 1.2, true);
        if (trial % 2 == 0)
            r.Loop(outer).Loop(hole);
        else
            r.PolylineLoop(outer).PolylineLoop(hole);
        const auto edges = r.View();
        for (int k = 0; k < 60; ++k) {
            const Point2d p{coord(rng), coord(rng)};
            double nearest = 1e9;
            for (const auto* loop : {&outer, &hole})
                for (size_t i = 0; i < loop->size(); ++i)
                    nearest = std::fmin(nearest, SegmentDistance(p, (*loop)[i],
                                                                 (*loop)[(i + 1) % loop->size()]));
            if (nearest < 1e-6) continue;  // the boundary may go either way
            const bool inside = WindingNumber(edges, p) != 0;
            (inside ? insideSeen : outsideSeen)++;
            EXPECT_EQ(PointInRegion2d(p, edges, nullptr), inside)
                << "trial " << trial << " at " << p.x << ", " << p.y;
        }
    }
    EXPECT_GT(insideSeen, 100);
    EXPECT_GT(outsideSeen, 100);
}

// Random pairs of star-shaped regions: two simple polygons in general
// position share area exactly when their sides cross or a vertex of one lies
// inside the other.
TEST(RegionsOverlap, RandomPolygonPairsAgreeWithCrossingsAndContainment) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> offset(-4.0, 4.0), size(0.5, 2.0);
    int overlapping = 0, apart = 0, nested = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const double s = size(rng);
        const auto pa = Star(rng, {0, 0}, 6, 0.6 * s, s, false);
        // Every fourth trial shrinks the second polygon to a fifth, giving radii of at most 0.4,
        // so that some pairs nest without crossing.
        const double t = size(rng) * (trial % 4 == 0 ? 0.2 : 1.0);
        const auto pb = Star(rng, {offset(rng) * 0.6, offset(rng) * 0.6}, 5, 0.6 * t, t, false);
        Region a, b;
        a.Loop(pa);
        b.Loop(pb);
        bool crossing = false;
        for (size_t i = 0; i < pa.size(); ++i)
            for (size_t j = 0; j < pb.size(); ++j)
                crossing = crossing || ProperCrossing(pa[i], pa[(i + 1) % pa.size()], pb[j],
                                                      pb[(j + 1) % pb.size()]);
        // One vertex is enough: when no sides cross, the whole boundary of one polygon lies on the
        // same side of the other. Both directions are needed, as either polygon may be the inner
        // one.
        const bool bInA = WindingNumber(a.View(), pb[0]) != 0;
        const bool aInB = WindingNumber(b.View(), pa[0]) != 0;
        const bool expected = crossing || bInA || aInB;
        if (!crossing && (bInA || aInB)) ++nested;
        (expected ? overlapping : apart)++;
        EXPECT_EQ(RegionsOverlap2d(a.View(), b.View(), false), expected) << "trial " << trial;
        EXPECT_EQ(RegionsOverlap2d(b.View(), a.View(), false), expected) << "trial " << trial;
    }
    // These bounds keep the test from passing on draws that hardly reach one of the outcomes,
    // nesting being the rarest.
    EXPECT_GT(overlapping, 30);
    EXPECT_GT(apart, 30);
    EXPECT_GT(nested, 5);
}

}  // namespace
