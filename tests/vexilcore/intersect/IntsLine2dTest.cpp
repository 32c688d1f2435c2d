/*
 * Checks the hits of a fixed line or segment with segments, circles, ellipses and arcs in the
 * plane against numbers worked out by hand. An intersector is built over one fixed shape and given
 * other shapes in turn; a call that handles its shape replaces the status and results of the call
 * before, so they must be read in between. Line hits come back as parameters, signed lengths from
 * the line's origin along its direction, while segment hits come back as points. The last test
 * covers only the stored state of a line and surface intersector.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/Line3d.h"
#include "intersect/IntsCircle2d.h"
#include "intersect/IntsLine2d.h"
#include "intersect/LineSurface3d.h"
#include "vexilcore/geometry/Shapes2d.h"

namespace {

using namespace shapes2d;

TEST(IntsLine2d, SegmentCrossingsAndEnds) {
    Line2d axis = MakeLine({0, 0}, {1, 0});
    IntsLine2d ints(axis);
    // Before any call the half length is negative, which no real segment can have.
    EXPECT_EQ(ints.coincidentSegment.halfLength, -2.0);

    Segment2d crossing({3, -1}, {3, 2});
    EXPECT_TRUE(ints.IntersectSegment2d(crossing));
    EXPECT_EQ(ints.status, IntsOne);
    ASSERT_EQ(ints.parameters.size(), 1u);
    EXPECT_NEAR(ints.parameters[0], 3.0, 1e-15);

    // An end within 1e-9 of the line still counts.
    Segment2d endNear({-2, 5e-10}, {-2, 4});
    EXPECT_TRUE(ints.IntersectSegment2d(endNear));
    EXPECT_NEAR(ints.parameters[0], -2.0, 1e-15);

    // The start is 1e-6 above the line, a thousand times the accepted 1e-9, and the segment rises
    // from there. The parameter found by the previous call must be gone as well.
    Segment2d missing({1, 1e-6}, {2, 3});
    EXPECT_FALSE(ints.IntersectSegment2d(missing));
    EXPECT_EQ(ints.status, IntsNothing);
    EXPECT_TRUE(ints.parameters.empty());

    // Its box touches the band, but its line crosses before its start.
    Segment2d slanted({0, 1e-10}, {1, 3e-9});
    // The slope is 2.9e-9, so the carrier reaches y = 0 at x = -1e-10 / 2.9e-9, about -0.034. That
    // is well outside the segment, although its start is only 1e-10 above the axis.
    EXPECT_FALSE(ints.IntersectSegment2d(slanted));
}

// Parallel segments are judged by perpendicular distance, not by angle: an offset of 1e-6 at x =
// 1e4 is an angle of only 1e-10 seen from the origin, yet it must count as apart.
TEST(IntsLine2d, ParallelSegmentLiesOnTheLineByItsDistance) {
    Line2d axis = MakeLine({0, 0}, {1, 0});
    IntsLine2d ints(axis);
    const struct {
        Point2d p, q;
        int32_t status;
    } cases[] = {
        {{1, 0}, {3, 0}, IntsOverlap},
        {{3, 0}, {1, 0}, IntsOverlap},
        {{1, 5e-10}, {3, 5e-10}, IntsOverlap},
        // Far along the line a small offset is still an offset.
        {{1e4, 1e-6}, {1e4 + 2, 1e-6}, IntsNothing},
        {{1e4, 5e-10}, {1e4 + 2, 5e-10}, IntsOverlap},
        {{0.5, 1e-6}, {1.5, 1e-6}, IntsNothing},
        // A point segment on the line.
        {{2, 0}, {2, 0}, IntsOverlap},
    };
    for (const auto& c : cases) {
        Segment2d s(c.p, c.q);
        s.id = 12;
        ints.IntersectSegment2d(s);
        EXPECT_EQ(ints.status, c.status) << c.p.x << " " << c.p.y;
        EXPECT_TRUE(ints.parameters.empty());
        if (c.status == IntsOverlap) {
            EXPECT_EQ(ints.coincidentSegment.id, 12);
            EXPECT_EQ(ints.coincidentSegment.halfLength, s.halfLength);
            EXPECT_EQ(ints.coincidentSegment.line.origin.x, s.line.origin.x);
            // The reported segment takes over the id and the geometry, but carries no box.
            EXPECT_EQ(ints.coincidentSegment.box, nullptr);
        }
    }
}

TEST(IntsLine2d, CircleDiscriminantBands) {
    Line2d axis = MakeLine({-5, 0}, {1, 0});
    IntsLine2d ints(axis);
    Circle2d c;
    SetCircle(c, {1, 0.5}, 1.25);
    EXPECT_TRUE(ints.IntersectCircle2d(c));
    EXPECT_EQ(ints.status, IntsMany);
    // x = 1 -+ sqrt(1.25^2 - 0.25), measured from x = -5.
    EXPECT_NEAR(ints.parameters[0], 6 - std::sqrt(1.3125), 1e-14);
    EXPECT_NEAR(ints.parameters[1], 6 + std::sqrt(1.3125), 1e-14);

    // Discriminant r^2 - y^2 within 1e-9: one parameter, never two equal ones.
    SetCircle(c, {1, 1 + 2e-10}, 1);
    // The discriminant is 1 - (1 + 2e-10)^2, about -4e-10. Though negative it is inside the band,
    // so it counts as a touch at x = 1, which is 6 from the origin at x = -5.
    EXPECT_TRUE(ints.IntersectCircle2d(c));
    EXPECT_EQ(ints.status, IntsOne);
    ASSERT_EQ(ints.parameters.size(), 1u);
    EXPECT_NEAR(ints.parameters[0], 6.0, 1e-12);

    SetCircle(c, {1, 1.01}, 1);
    // Here the discriminant is 1 - 1.01^2 = -0.0201, far outside the band.
    EXPECT_FALSE(ints.IntersectCircle2d(c));
    EXPECT_EQ(ints.status, IntsNothing);
}

TEST(IntsLine2d, EllipseParametersAgainstTheClosedFormUnderPlacements) {
    // Line y = x/2 + 1/2 against x^2/4 + y^2 = 1: 2x^2 + 2x - 3 = 0.
    const double roots[2] = {(-2 - std::sqrt(28.0)) / 4, (-2 + std::sqrt(28.0)) / 4};
    const Line2d base = MakeLine({0, 0.5}, {2, 1});
    for (const Placement& pl : Placements()) {
        Line2d line = pl.Apply(base);
        Ellipse2d e;
        SetEllipse(e, {0, 0}, 2, 1);
        pl.ApplyTo(e);
        IntsLine2d ints(line);
        ASSERT_TRUE(ints.IntersectEllipse2d(e));
        ASSERT_EQ(ints.status, IntsMany);
        // The roots are x values. The line rises 1/2 per unit of x, so a unit of x is sqrt(1 +
        // 1/4) = sqrt(1.25) of length along it. Moving line and ellipse together leaves the
        // parameters unchanged.
        for (int i = 0; i < 2; ++i)
            EXPECT_NEAR(ints.parameters[static_cast<size_t>(i)], roots[i] * std::sqrt(1.25), 1e-12)
                << pl.angle;

        // The arcs keep what lies in their range.
        auto whole = MakeEllipticArc({0, 0}, 2, 1, 0.3, 0.3 + kTwoPi);
        pl.ApplyTo(whole->ellipse);
        ASSERT_TRUE(ints.IntersectEllipticArc2d(*whole));
        EXPECT_EQ(ints.status, IntsMany);
        // In the ellipse's own angles the hits lie at about 3.566 (x = -1.823) and 1.147 (x =
        // 0.823), so the upper half keeps only the second.
        auto upper = MakeEllipticArc({0, 0}, 2, 1, 0, kPi);
        pl.ApplyTo(upper->ellipse);
        ASSERT_TRUE(ints.IntersectEllipticArc2d(*upper));
        EXPECT_EQ(ints.status, IntsOne);
        EXPECT_NEAR(ints.parameters[0], roots[1] * std::sqrt(1.25), 1e-12);
        // The range runs from about 4.71 to 7.85, so the hit at 1.147 is found only after adding a
        // full turn, giving 7.43.
        auto right = MakeEllipticArc({0, 0}, 2, 1, -kPi / 2 + kTwoPi, kPi / 2 + kTwoPi);
        pl.ApplyTo(right->ellipse);
        ASSERT_TRUE(ints.IntersectEllipticArc2d(*right));
        EXPECT_EQ(ints.status, IntsOne);
        EXPECT_NEAR(ints.parameters[0], roots[1] * std::sqrt(1.25), 1e-12);
        // The nearer hit, at 3.566, falls just before this range starts.
        auto lower = MakeEllipticArc({0, 0}, 2, 1, 3.7, 6.0);
        pl.ApplyTo(lower->ellipse);
        EXPECT_FALSE(ints.IntersectEllipticArc2d(*lower));
    }
    // A line missing the box never reaches the arithmetic.
    Line2d far = MakeLine({0, 5}, {1, 0});
    Ellipse2d e;
    SetEllipse(e, {0, 0}, 2, 1);
    IntsLine2d ints(far);
    EXPECT_FALSE(ints.IntersectEllipse2d(e));
    EXPECT_NE(e.box, nullptr);
}

TEST(IntsLine2d, CircularArcRanges) {
    Line2d axis = MakeLine({0, 0}, {1, 0});
    IntsLine2d ints(axis);
    // The hits are at angles 0 and pi. Angle 0 is below the start at 1.0 and belongs to the arc
    // only as 2 pi.
    auto full = MakeArc({5, 0}, 1, 1.0, 1.0 + kTwoPi);
    EXPECT_TRUE(ints.IntersectCircularArc2d(*full));
    EXPECT_EQ(ints.status, IntsMany);
    auto right = MakeArc({5, 0}, 1, -0.5 + kTwoPi, 0.5 + kTwoPi);
    EXPECT_TRUE(ints.IntersectCircularArc2d(*right));
    EXPECT_EQ(ints.status, IntsOne);
    EXPECT_NEAR(ints.parameters[0], 6.0, 1e-15);
    auto top = MakeArc({5, 0}, 1, 0.5, 2.5);
    EXPECT_FALSE(ints.IntersectCircularArc2d(*top));
    EXPECT_EQ(ints.status, IntsNothing);
}

TEST(IntsSegment2d, CrossingsAndCollinearOverlaps) {
    Segment2d own({0, 0}, {4, 0});
    IntsSegment2d ints(own);
    Segment2d cross({1, -1}, {1, 1});
    EXPECT_TRUE(ints.IntersectEdge2d(cross));
    EXPECT_EQ(ints.status, IntsOne);
    EXPECT_NEAR(ints.points[0].x, 1.0, 1e-15);

    // The crossing at x = 5 is on the carrier line but past the segment's end at x = 4.
    Segment2d beyond({5, -1}, {5, 1});
    EXPECT_FALSE(ints.IntersectSegment2d(beyond));

    // Collinear segments sharing just an end have no common length, and the shared end is not
    // reported as a point either.
    Segment2d endToEnd({4, 0}, {6, 0});
    EXPECT_FALSE(ints.IntersectSegment2d(endToEnd));
    EXPECT_EQ(ints.status, IntsNothing);

    Segment2d overlap({6, 0}, {3, 0});
    EXPECT_TRUE(ints.IntersectSegment2d(overlap));
    EXPECT_EQ(ints.status, IntsOverlap);
    ASSERT_EQ(ints.points.size(), 2u);
    EXPECT_NEAR(ints.points[0].x, 3.0, 1e-15);
    EXPECT_NEAR(ints.points[1].x, 4.0, 1e-15);

    // Ordered along the fixed segment's own direction.
    Segment2d reversedOwn({4, 0}, {0, 0});
    IntsSegment2d back(reversedOwn);
    Segment2d inner({1, 0}, {2, 0});
    EXPECT_TRUE(back.IntersectSegment2d(inner));
    EXPECT_NEAR(back.points[0].x, 2.0, 1e-15);
    EXPECT_NEAR(back.points[1].x, 1.0, 1e-15);

    Segment2d farAway({10, 10}, {11, 11});
    EXPECT_FALSE(ints.IntersectSegment2d(farAway));
}

TEST(IntsSegment2d, DispatchesArcsAndLeavesOtherKindsAlone) {
    Segment2d own({-2, 0}, {2, 0});
    IntsSegment2d ints(own);
    // Both hits are the arc's own ends, at angles 0 and pi, so the limits of the range are
    // included.
    auto arc = MakeArc({0, 0}, 1, 0, kPi);
    EXPECT_TRUE(ints.IntersectEdge2d(*arc));
    EXPECT_EQ(ints.status, IntsMany);
    EXPECT_EQ(ints.points.size(), 2u);

    auto elliptic = MakeEllipticArc({0, 0}, 1.5, 1, kPi / 2, 3 * kPi / 2);
    EXPECT_TRUE(ints.IntersectEdge2d(*elliptic));
    EXPECT_EQ(ints.status, IntsOne);
    EXPECT_NEAR(ints.points[0].x, -1.5, 1e-12);

    // For these kinds the call returns false without resetting: the status and the single point
    // are still those of the elliptic arc above. Callers must check the return value before
    // reading results.
    for (int kind : {3, 4}) {
        ForeignEdge other(kind);
        EXPECT_FALSE(ints.IntersectEdge2d(other));
        EXPECT_EQ(ints.status, IntsOne);
        EXPECT_EQ(ints.points.size(), 1u);
    }
}

TEST(LineSurface3d, HoldsItsLineAndResets) {
    Line3d line(Point3d{1, 2, 3}, Vector3d{0, 0, 1});
    LineSurface3d ints(line);
    // The intersector keeps the address of the line, not a copy, so the line must outlive it.
    EXPECT_EQ(ints.line, &line);
    EXPECT_EQ(ints.status, IntsNothing);
    ints.parameters = {1.0, 2.0};
    ints.status = IntsMany;
    ints.Reset();
    EXPECT_EQ(ints.status, IntsNothing);
    EXPECT_TRUE(ints.parameters.empty());
    // Reset empties the list but keeps its storage for reuse.
    EXPECT_GE(ints.parameters.capacity(), 2u);
}

}  // namespace
