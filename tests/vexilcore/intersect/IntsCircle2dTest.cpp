/*
 * Checks the planar intersections of circles and circular arcs with each other, with segments and
 * with elliptic arcs. An intersector is built on its own shape, and each call with another shape
 * leaves a status and a point list, which the tests read straight afterwards. Circle results are
 * first compared with exact tangencies and with sign changes of a sampled distance. The arc tests
 * then use the circle crossings as their reference, so a fault in the circle code can show up in
 * both. Random cases use fixed seeds, which makes every run repeat its sequence.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/Globals.h"
#include "intersect/IntsCircle2d.h"
#include "intersect/IntsEllipse2d.h"
#include "intersect/IntsLine2d.h"
#include "vexilcore/geometry/Shapes2d.h"

namespace {

using namespace shapes2d;

double Dist(const Point2d& a, const Point2d& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Circles that differ by less than the tolerance, here 1e-10 in the centre and 5e-10 in the
// radius, count as one circle.
TEST(IntsCircle2d, CoincidentConcentricAndTangentCircles) {
    Circle2d own, other;
    SetCircle(own, {0.5, 1.25}, 2);
    IntsCircle2d ints(own);

    SetCircle(other, {0.5 + 1e-10, 1.25}, 2 + 5e-10, 1.0, true);
    EXPECT_TRUE(ints.IntersectCircle2d(other));
    EXPECT_EQ(ints.status, IntsCoincidentCircles);
    EXPECT_TRUE(ints.points.empty());
    // Coincidence reports a count of 1 although the point list is empty. Callers must look at the
    // status before they index into points.
    EXPECT_EQ(ints.CountPoints(), 1);

    SetCircle(other, {0.5, 1.25}, 1.5);
    // The same intersector is used again, so the earlier coincidence must be fully replaced by an
    // empty result.
    EXPECT_FALSE(ints.IntersectCircle2d(other));
    EXPECT_EQ(ints.CountPoints(), 0);

    // Exactly representable tangencies: centre offset (3, 4), length 5. The
    // squared distance 25 is far above 1, where a fixed 1e-15 margin is lost.
    const struct {
        // The centres are 5 apart in the direction (0.6, 0.8), and 2 + 3 and 7 - 2 both equal 5.
        // The contact is r1 times that direction, for example 7 * (0.6, 0.8) = (4.2, 5.6). When
        // the own circle is the inner one, the contact is on the side facing away from the other
        // centre, so the sign turns.
        double r1, r2;
        Point2d expected;  // offset from the own centre
    } tangents[] = {
        {2, 3, {1.2, 1.6}},    // outside
        {7, 2, {4.2, 5.6}},    // inside the own circle
        {2, 7, {-1.2, -1.6}},  // the own circle inside the other
    };
    for (const auto& t : tangents) {
        Circle2d a, b;
        SetCircle(a, {0.5, 1.25}, t.r1);
        SetCircle(b, {3.5, 5.25}, t.r2);
        IntsCircle2d tangent(a);
        EXPECT_TRUE(tangent.IntersectCircle2d(b));
        EXPECT_EQ(tangent.status, IntsOne) << t.r1 << " " << t.r2;
        ASSERT_EQ(tangent.points.size(), 1u);
        EXPECT_EQ(tangent.CountPoints(), 1);
        EXPECT_NEAR(tangent.points[0].x, 0.5 + t.expected.x, 1e-14);
        EXPECT_NEAR(tangent.points[0].y, 1.25 + t.expected.y, 1e-14);
        EXPECT_NEAR(Dist(tangent.points[0], a.centre), t.r1, 1e-14);
    }
}

// A peg in a hole: circles inside one another are apart, tangent or
// crossing by their gap against the tolerance, at any size (the tolerance
// scaled with the circles).
TEST(IntsCircle2d, InsideTangencyToldByTheTolerance) {
    for (const double scale : {1e-3, 1.0, 1e4}) {
        const double tol = 1e-9 * scale;
        // The scope object is local to the loop body, so each scale is intersected under its own
        // tolerance and the scope ends before the next one begins.
        const ActiveToleranceScope scope(tol);
        const struct {
            // Gaps up to half a tolerance either way must count as touching and gaps from 3
            // tolerances must not. The range between is left open, so the rows do not fix the
            // exact limit.
            double gap;  // in tolerances: > 0 apart, < 0 crossing
            int count;
        } rows[] = {{30, 0}, {3, 0}, {0.5, 1}, {0, 1}, {-0.5, 1}, {-3, 2}, {-30, 2}};
        for (const auto& row : rows) {
            Circle2d hole, peg;
            // The offset is 30 tolerances, enough to keep the circles from being concentric. On
            // the +x side the clearance is exactly gap * tol; on the -x side it is 60 tolerances
            // more. At a gap of -30 the peg is thus still 30 tolerances inside on the -x side, and
            // the circles cross twice.
            const double r = 0.5 * scale, offset = 3e-8 * scale;
            SetCircle(hole, {0.25 * scale, -0.5 * scale}, r);
            // The peg's radius leaves offset + gap between the two circles
            // on the far side.
            SetCircle(peg, {0.25 * scale + offset, -0.5 * scale}, r - offset - row.gap * tol);
            IntsCircle2d ints(hole);
            ints.IntersectCircle2d(peg);
            EXPECT_EQ(ints.CountPoints(), row.count) << scale << " gap " << row.gap;
        }
    }
}

// Crossings of two random circles against sign changes of the residual of
// the second circle sampled along the first.
TEST(IntsCircle2d, RandomPairsMatchSampledResidual) {
    // The seed is part of the test: sampling misses two crossings that fall within one step, so a
    // new seed or a smaller n could make the counts differ for a nearly tangent pair.
    std::mt19937 gen(31);
    std::uniform_real_distribution<double> u01(0.0, 1.0);
    int withPoints = 0;
    for (int trial = 0; trial < 200; ++trial) {
        Circle2d a, b;
        SetCircle(a, {4 * u01(gen) - 2, 4 * u01(gen) - 2}, 0.3 + 2 * u01(gen), kTwoPi * u01(gen));
        SetCircle(b, {4 * u01(gen) - 2, 4 * u01(gen) - 2}, 0.3 + 2 * u01(gen), kTwoPi * u01(gen),
                  trial % 2 == 0);
        const int n = 4000;
        std::vector<Point2d> changes;
        Point2d prev;
        a.Evaluate(prev, 0);
        // The signed distance to the second circle is negative inside it and changes sign at a
        // crossing.
        auto f = [&](const Point2d& p) { return Dist(p, b.centre) - b.radius; };
        for (int i = 1; i <= n; ++i) {
            Point2d p;
            a.Evaluate(p, kTwoPi * i / n);
            // The recorded point is the sample just after the change, so it lies up to one step
            // beyond the true crossing. The limit of two steps further down allows for that.
            if ((f(prev) < 0) != (f(p) < 0)) changes.push_back(p);
            prev = p;
        }
        IntsCircle2d ints(a);
        ints.IntersectCircle2d(b);
        ASSERT_EQ(ints.points.size(), changes.size()) << trial;
        for (const Point2d& p : ints.points) {
            EXPECT_NEAR(Dist(p, a.centre), a.radius, 1e-12);
            EXPECT_NEAR(Dist(p, b.centre), b.radius, 1e-12);
            double nearest = 1e9;
            for (const Point2d& c : changes) nearest = std::min(nearest, Dist(p, c));
            EXPECT_LT(nearest, 2 * kTwoPi * a.radius / n) << trial;
        }
        if (!changes.empty()) ++withPoints;
    }
    // Pairs without crossings pass trivially, so more than 40 of the 200 trials must have some.
    EXPECT_GT(withPoints, 40);
}

// Angle of a point on an arc's circle by atan2, lifted into the arc's range.
bool OnArcByAtan2(const CircularArc2d& arc, const Point2d& p) {
    const Circle2d& c = arc.circle;
    // The angle is measured along the circle's own axes, so it matches the arc's parameter even
    // when the circle is turned or reversed.
    const Point2d w{p.x - c.centre.x, p.y - c.centre.y};
    double t = std::atan2(w.x * c.yAxis.x + w.y * c.yAxis.y, w.x * c.xAxis.x + w.y * c.xAxis.y);
    while (t < arc.startAngle) t += kTwoPi;
    // Adding whole turns has brought the angle to or past the start, so one comparison with the
    // end is enough. For an arc from 5 to 8, a point at -0.5 becomes 5.78 and is on it. This needs
    // start angles that are not below the range of atan2, which holds for the starts in [0, 2 pi)
    // used here.
    return t <= arc.endAngle;
}

TEST(IntsCircularArc2d, RandomArcPairsMatchFilteredCircleCrossings) {
    std::mt19937 gen(37);
    std::uniform_real_distribution<double> u01(0.0, 1.0);
    int withPoints = 0;
    for (int trial = 0; trial < 200; ++trial) {
        // Starts lie within one turn and sweeps run from 0.2 to 5.2, so an arc may pass the angle
        // 2 pi but never covers its whole circle.
        const double a0 = kTwoPi * u01(gen), b0 = kTwoPi * u01(gen);
        auto A = MakeArc({2 * u01(gen) - 1, 2 * u01(gen) - 1}, 0.5 + u01(gen), a0,
                         a0 + 0.2 + 5 * u01(gen), kTwoPi * u01(gen), trial % 3 == 0);
        auto B = MakeArc({2 * u01(gen) - 1, 2 * u01(gen) - 1}, 0.5 + u01(gen), b0,
                         b0 + 0.2 + 5 * u01(gen), kTwoPi * u01(gen), trial % 2 == 0);
        IntsCircle2d circles(A->circle);
        circles.IntersectCircle2d(B->circle);
        std::vector<Point2d> expected;
        bool nearEnd = false;
        for (const Point2d& p : circles.points) {
            Point2d ends[4];
            A->StartPoint(ends[0]);
            A->EndPoint(ends[1]);
            B->StartPoint(ends[2]);
            B->EndPoint(ends[3]);
            for (const Point2d& e : ends) nearEnd = nearEnd || Dist(e, p) < 1e-6;
            if (OnArcByAtan2(*A, p) && OnArcByAtan2(*B, p)) expected.push_back(p);
        }
        // A crossing within 1e-6 of an arc end may be accepted or rejected by tolerance alone, so
        // such a trial has no firm expected answer and is skipped.
        if (nearEnd) continue;
        IntsCircularArc2d ints(*A);
        EXPECT_EQ(ints.IntersectEdge2d(*B), !expected.empty());
        ASSERT_EQ(ints.points.size(), expected.size()) << trial;
        // Points are compared index by index, so the arc result must keep the order of the circle
        // crossings as well as their positions.
        for (size_t i = 0; i < expected.size(); ++i) EXPECT_LT(Dist(ints.points[i], expected[i]), 1e-15);
        if (!expected.empty()) ++withPoints;
    }
    EXPECT_GT(withPoints, 30);
}

// Arcs of one circle overlap once the other's angles are shifted by whole turns into the own arc's
// range. For example, 3 pi / 2 to 5 pi / 2 becomes -pi / 2 to pi / 2, which shares 0 to pi / 2
// with the arc 0 to pi. Arcs that share only an end point do not count as overlapping.
TEST(IntsCircularArc2d, OverlapsOfArcsOfOneCircle) {
    const struct {
        const char* name;
        double a0, a1;  // own arc
        double b0, b1;  // other arc
        bool reversedOther;
        bool overlap;
        double lo, hi;  // overlap in the own arc's angles
    } cases[] = {
        {"half over half", 0, kPi, kPi / 2, 3 * kPi / 2, false, true, kPi / 2, kPi},
        {"other wraps past zero", 0, kPi, 3 * kPi / 2, 5 * kPi / 2, false, true, 0, kPi / 2},
        {"other inside", 0, kPi, 1, 2, false, true, 1, 2},
        {"meeting end to end", 0, kPi, kPi, 3 * kPi / 2, false, false, 0, 0},
        {"apart", 0, 1, 2, 3, false, false, 0, 0},
        // The other arc comes round past the own start and covers the own end.
        {"own inside the other", kPi / 2, kPi, 3 * kPi / 2, 7 * kPi / 2 - 0.1, false, true,
         kPi / 2, kPi},
        {"other reaches into the own start", kPi / 2, kPi, 3 * kPi / 2, 3 * kPi / 2 + 3.5, false,
         true, kPi / 2, 3 * kPi / 2 + 3.5 - kTwoPi},
    };
    for (const auto& c : cases) {
        for (bool reverse : {false, true}) {
            auto own = MakeArc({1, -1}, 2, c.a0, c.a1);
            auto other = MakeArc({1, -1}, 2, c.b0, c.b1);
            // The same point set with the opposite orientation.
            if (reverse) other->Reverse();
            IntsCircularArc2d ints(*own);
            const bool found = ints.IntersectCircularArc2d(*other);
            EXPECT_EQ(found, c.overlap) << c.name << (reverse ? " reversed" : "");
            if (!c.overlap) {
                EXPECT_EQ(ints.status, IntsNothing) << c.name;
                continue;
            }
            // An overlap has the same status as coincident full circles, but here the list holds
            // its two ends.
            EXPECT_EQ(ints.status, IntsCoincidentCircles);
            ASSERT_EQ(ints.points.size(), 2u);
            Point2d lo, hi;
            own->circle.Evaluate(lo, c.lo);
            own->circle.Evaluate(hi, c.hi);
            // The ends follow the own arc's direction, lower angle first, whichever way the other
            // arc runs.
            EXPECT_LT(Dist(ints.points[0], lo), 1e-12) << c.name << (reverse ? " reversed" : "");
            EXPECT_LT(Dist(ints.points[1], hi), 1e-12) << c.name << (reverse ? " reversed" : "");
        }
    }
}

TEST(IntsCircularArc2d, SegmentEndsUseTheFixedBand) {
    // The unit circle crosses y = 0 at x = 1; the segment ends short of it.
    auto arc = MakeArc({0, 0}, 1, -1 + kTwoPi, 1 + kTwoPi);
    // The arcs run from 2 pi - 1 to 2 pi + 1, so the crossing at angle 0 is found only after a
    // full turn is added. The ellipse with equal semi-axes is the same curve and must give the
    // same counts through its own intersector.
    auto asEllipse = MakeEllipticArc({0, 0}, 1, 1, -1 + kTwoPi, 1 + kTwoPi);
    const struct {
        // An end 5e-10 short of the circle still counts as reaching it; one 1e-3 short does not.
        double end;
        size_t count;
    } cases[] = {{1 - 1e-3, 0}, {1 - 5e-10, 1}, {1.5, 1}, {0.999, 0}};
    for (const auto& c : cases) {
        Segment2d s({0.5, 0}, {c.end, 0});
        IntsCircularArc2d round(*arc);
        round.IntersectSegment2d(s);
        EXPECT_EQ(round.points.size(), c.count) << c.end;
        IntsEllipticArc2d elliptic(*asEllipse);
        elliptic.IntersectSegment2d(s);
        EXPECT_EQ(elliptic.points.size(), c.count) << c.end;
        // The segment is now the own shape, which checks that swapping the roles leaves the count
        // unchanged.
        IntsSegment2d fromSegment(s);
        fromSegment.IntersectEdge2d(*arc);
        EXPECT_EQ(fromSegment.points.size(), c.count) << c.end;
    }
    Circle2d full;
    SetCircle(full, {0, 0}, 1);
    IntsCircle2d circle(full);
    Segment2d through({-3, 0.5}, {3, 0.5});
    EXPECT_TRUE(circle.IntersectSegment2d(through));
    EXPECT_EQ(circle.status, IntsMany);
    // At y = 0.5 the circle has x = plus or minus sqrt(0.75). The negative one comes first, as the
    // segment runs from left to right.
    EXPECT_NEAR(circle.points[0].x, -std::sqrt(0.75), 1e-15);
    Segment2d away({3, 3}, {4, 4});
    EXPECT_FALSE(circle.IntersectSegment2d(away));
}

TEST(IntsCircularArc2d, DispatchesEllipticArcsAndLeavesOtherKindsAlone) {
    auto arc = MakeArc({0, 0}, 1, 0, kPi);
    IntsCircularArc2d ints(*arc);
    // Putting x^2 = 1 - y^2 into x^2 / 4 + 4 y^2 = 1 gives y^2 = 0.2 and x^2 = 0.8. The full
    // curves meet in four points, and the upper half circle keeps the two with positive y.
    auto elliptic = MakeEllipticArc({0, 0}, 2, 0.5, 0, kTwoPi);
    EXPECT_TRUE(ints.IntersectEdge2d(*elliptic));
    EXPECT_EQ(ints.status, IntsMany);
    ASSERT_EQ(ints.points.size(), 2u);
    for (const Point2d& p : ints.points) {
        EXPECT_NEAR(p.y, std::sqrt(0.2), 1e-12);
        EXPECT_NEAR(std::fabs(p.x), std::sqrt(0.8), 1e-12);
    }
    ForeignEdge other(4);
    // An edge kind that is not handled returns false and leaves the status and points of the
    // previous call in place. The return value is therefore the only sign that they do not belong
    // to this edge.
    EXPECT_FALSE(ints.IntersectEdge2d(other));
    EXPECT_EQ(ints.status, IntsMany);
    EXPECT_EQ(ints.points.size(), 2u);
}

}  // namespace
