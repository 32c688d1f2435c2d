/*
 * Checks the planar curve intersectors against hits worked out by hand. The line, circle, polyline
 * and B-spline pair classes compute while being constructed, and the tests then read their public
 * results: count with the parallel arrays paramsA, paramsB and kinds, or the coincident flag with
 * offset and reversed. IntsBSplineCurve2d works differently: it is bound to one curve, its
 * Intersect calls take the other one and return whether something was found, and status, points
 * and touching describe the latest call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "geometry/Tolerance.h"
#include "intersect/BSplineBSpline2d.h"
#include "intersect/CurveCurveIntersector.h"
#include "intersect/IntsBSplineCurve2d.h"
#include "intersect/LineLine2d.h"
#include "intersect/LinePolyline2d.h"
#include "vexilcore/geometry/Shapes2d.h"
#include "vexilcore/geometry/Spline2dSupport.h"

namespace {
using namespace shapes2d;
using spline2d::Dist;
using spline2d::Quadratic;

// The first value is the linear tolerance in plane units. Near misses of 5e-7 in the tests below
// are half of it and so must still count as contact.
const Tolerance kTolerance{1e-6, 1e-7};

// Parameters i and -i with an alternating kind reveal swapped or lost entries after the arrays
// have been regrown. Capacity goes from 10 to 40 for 25 hits, which fits doubling: 10, 20, 40.
TEST(CurveCurveIntersector, HitArraysGrowInOrder) {
    CurveCurveIntersector ints;
    EXPECT_EQ(ints.capacity, 10);
    for (int i = 0; i < 25; ++i) ints.AddHit(i, -i, static_cast<uint8_t>(i % 2));
    EXPECT_EQ(ints.count, 25);
    EXPECT_EQ(ints.capacity, 40);
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(ints.paramsA[size_t(i)], i);
        EXPECT_EQ(ints.paramsB[size_t(i)], -i);
        EXPECT_EQ(ints.kinds[size_t(i)], i % 2);
    }
}

TEST(LineLine2d, CrossingParallelAndCoincident) {
    const Line2d a = MakeLine({0, 0}, {1, 0});
    // MakeLine takes a point and a direction, and a unit direction makes the parameter a signed
    // distance. The lines meet at (3, 0): 3 along a, and 2 above (3, -2).
    LineLine2d cross(a, MakeLine({3, -2}, {0, 1}), &kTolerance);
    ASSERT_EQ(cross.count, 1);
    EXPECT_NEAR(cross.paramsA[0], 3.0, 1e-12);
    EXPECT_NEAR(cross.paramsB[0], 2.0, 1e-12);
    LineLine2d parallel(a, MakeLine({0, 1}, {-1, 0}), &kTolerance);
    EXPECT_EQ(parallel.count, 0);
    EXPECT_FALSE(parallel.coincident);
    // Coincidence is reported by the flag, not by hits. The second line starts at 5 on a and runs
    // the opposite way, so its parameter s matches 5 - s on a.
    LineLine2d same(a, MakeLine({5, 0}, {-1, 0}), &kTolerance);
    EXPECT_TRUE(same.coincident);
    EXPECT_EQ(same.count, 0);
    EXPECT_NEAR(same.offset, 5.0, 1e-12);
    EXPECT_TRUE(same.reversed);
    LineLine2d along(a, MakeLine({-2, 0}, {1, 0}), &kTolerance);
    EXPECT_FALSE(along.reversed);
}

TEST(LineCircle2d, TangentAndCrossing) {
    Circle2d c;
    SetCircle(c, {1, 1}, 1.0);
    // The line passes 1 + 5e-7 from the centre, so strictly it misses the circle; within the
    // tolerance this becomes one touching hit at the foot of the centre, x = 1.
    LineCircle2d tangent(MakeLine({0, 2 + 5e-7}, {1, 0}), c, &kTolerance);
    ASSERT_EQ(tangent.count, 1);
    EXPECT_EQ(tangent.kinds[0], CurveHitTouching);
    EXPECT_NEAR(tangent.paramsA[0], 1.0, 1e-12);
    EXPECT_NEAR(tangent.paramsB[0], kPi / 2, 1e-6);
    // Through the centre the hits are x = 2 at angle 0, then x = 0 at angle pi. Their order is
    // part of the expectation: the one farther along the line comes first.
    LineCircle2d cross(MakeLine({0, 1}, {1, 0}), c, &kTolerance);
    ASSERT_EQ(cross.count, 2);
    EXPECT_NEAR(cross.paramsA[0], 2.0, 1e-12);
    EXPECT_NEAR(cross.paramsB[0], 0.0, 1e-12);
    EXPECT_NEAR(cross.paramsA[1], 0.0, 1e-12);
    EXPECT_NEAR(cross.paramsB[1], kPi, 1e-12);
    LineCircle2d miss(MakeLine({0, 3}, {1, 0}), c, &kTolerance);
    EXPECT_EQ(miss.count, 0);
}

TEST(LinePolyline2d, HitsPerSegmentWithPolylineParameters) {
    // Segments take equal shares of the polyline's range 0 to 1: fraction f of segment i out of n
    // is (i + f) / n. The two midpoints hit here give (0 + 0.5) / 2 = 0.25 and (1 + 0.5) / 2 =
    // 0.75.
    Polyline2d p({{0, 1}, {2, -1}, {4, 1}}, false);
    LinePolyline2d ints(MakeLine({0, 0}, {1, 0}), p, &kTolerance);
    ASSERT_EQ(ints.count, 2);
    EXPECT_NEAR(ints.paramsA[0], 1.0, 1e-12);
    EXPECT_NEAR(ints.paramsB[0], 0.25, 1e-12);
    EXPECT_NEAR(ints.paramsA[1], 3.0, 1e-12);
    EXPECT_NEAR(ints.paramsB[1], 0.75, 1e-12);
    // Through the shared vertex: one hit from each segment, no merging.
    Polyline2d v({{0, 1}, {2, 0}, {4, -1}}, false);
    // The vertex is the end of segment 0, (0 + 1) / 2, and the start of segment 1, (1 + 0) / 2, so
    // both hits carry 0.5.
    LinePolyline2d vertex(MakeLine({0, 0}, {1, 0}), v, &kTolerance);
    ASSERT_EQ(vertex.count, 2);
    EXPECT_NEAR(vertex.paramsB[0], 0.5, 1e-12);
    EXPECT_NEAR(vertex.paramsB[1], 0.5, 1e-12);
    // A one-segment polyline on the line: nothing.
    Polyline2d on({{1, 0}, {3, 0}}, false);
    LinePolyline2d coincident(MakeLine({0, 0}, {1, 0}), on, &kTolerance);
    EXPECT_EQ(coincident.count, 0);
}

TEST(CirclePolyline2d, ClampsNearSegmentEnds) {
    Circle2d c;
    SetCircle(c, {0, 0}, 1.0);
    // The crossing (1, 0) lies 5e-7 beyond the end of the first segment.
    Polyline2d p({{0, 0}, {1 - 5e-7, 0}, {1 - 5e-7, 3}}, false);
    CirclePolyline2d ints(c, p, &kTolerance);
    // Only a lower bound, because the second segment, on x = 1 - 5e-7, also meets the circle near
    // y = 0.001. The first hit's parameter is held at 0.5, the end of segment 0, instead of
    // running past it.
    ASSERT_GE(ints.count, 1);
    EXPECT_NEAR(ints.paramsA[0], 0.0, 1e-9);
    EXPECT_NEAR(ints.paramsB[0], 0.5, 1e-12);
    for (int i = 0; i < ints.count; ++i) EXPECT_EQ(ints.kinds[size_t(i)], CurveHitCrossing);
}

TEST(PolylinePolyline2d, RandomCrossingsLieOnBoth) {
    std::mt19937 rng(29);
    std::uniform_real_distribution<double> u(-2, 2);
    for (int trial = 0; trial < 50; ++trial) {
        std::vector<Point2d> va, vb;
        for (int i = 0; i < 5; ++i) va.push_back({u(rng), u(rng)});
        for (int i = 0; i < 4; ++i) vb.push_back({u(rng), u(rng)});
        // In trials divisible by 3, a is closed and gains a segment from its last vertex back to
        // the first. b stays open, which keeps vb[j + 1] below in range.
        Polyline2d a(va, trial % 3 == 0), b(vb, false);
        PolylinePolyline2d ints(a, b, &kTolerance);
        // The expected count: proper crossings of the segment pairs.
        int expected = 0;
        const size_t nA = a.SegmentCount(), nB = b.SegmentCount();
        for (size_t i = 0; i < nA; ++i) {
            for (size_t j = 0; j < nB; ++j) {
                double x, y;
                const Point2d& p = va[i];
                const Point2d& q = va[(i + 1) % va.size()];
                if (SegmentCrossing2d(p.x, p.y, q.x, q.y, vb[j].x, vb[j].y, vb[j + 1].x,
                                      vb[j + 1].y, x, y))
                    ++expected;
            }
        }
        ASSERT_EQ(ints.count, expected) << trial;
        for (int k = 0; k < ints.count; ++k) {
            const double ta = ints.paramsA[size_t(k)], tb = ints.paramsB[size_t(k)];
            EXPECT_GE(ta, 0.0);
            EXPECT_LE(ta, 1.0);
            EXPECT_GE(tb, 0.0);
            EXPECT_LE(tb, 1.0);
            Point2d pa, pb;
            // Evaluate writes into its first argument, so the two calls in this expression need
            // separate points.
            EXPECT_LT(Dist(a.Evaluate(pa, ta), b.Evaluate(pb, tb)), 1e-9) << trial;
        }
    }
}

TEST(BSplineBSpline2d, CoincidentAndCrossingCurves) {
    BSplineCurve2d a = Quadratic({0, 0}, {1, 2}, {2, 0});
    BSplineCurve2d same(a);
    BSplineBSpline2d coincident(a, same, &kTolerance);
    EXPECT_TRUE(coincident.coincident);
    EXPECT_EQ(coincident.count, 0);
    BSplineCurve2d b = Quadratic({0, 1.5}, {1, -0.5}, {2, 1.5});
    BSplineBSpline2d cross(a, b, &kTolerance);
    ASSERT_EQ(cross.count, 2);
    ASSERT_EQ(cross.points.size(), 2u);
    // a: y = 4t(1-t), b: y = 1.5 - 4t(1-t) with x = 2t: equal where
    // 4t(1-t) = 0.75, t = 1/4 and 3/4.
    for (int k = 0; k < 2; ++k) {
        // B-spline hits are located by points; paramsA holds 0.0 here and must not be used to
        // evaluate the curve.
        EXPECT_EQ(cross.paramsA[size_t(k)], 0.0);
        EXPECT_EQ(cross.kinds[size_t(k)], CurveHitCrossing);
        EXPECT_NEAR(cross.points[size_t(k)].y, 0.75, 1e-4);
        EXPECT_NEAR(cross.points[size_t(k)].x, k == 0 ? 0.5 : 1.5, 1e-4);
    }
}

TEST(IntsBSplineCurve2d, LinesSegmentsCirclesAndArcs) {
    // Here x = 2t and y = -1 + 8t - 8t^2: the apex is (1, 1), and y = 0 is met at x = 1 -+
    // sqrt(0.5), about 0.293 and 1.707. The segment from x = 1 to 3 keeps only the second.
    BSplineCurve2d arch = Quadratic({0, -1}, {1, 3}, {2, -1});
    IntsBSplineCurve2d ints(arch);
    const double x0 = 1 - std::sqrt(0.5), x1 = 1 + std::sqrt(0.5);
    Segment2d right({1, 0}, {3, 0});
    EXPECT_TRUE(ints.IntersectSegment2d(right));
    ASSERT_EQ(ints.status, IntsOne);
    EXPECT_NEAR(ints.points[0].x, x1, 1e-7);
    // A line moved off the axis: the points come back in plane coordinates.
    // y(t) = -1 + 8t - 8t^2 = 0.5: 8t^2 - 8t + 1.5 = 0.
    Line2d high = MakeLine({5, 0.5}, {-1, 0});
    // The object is reused, so exactly two points means the segment's result was replaced. The
    // first is at t = (8 - 4) / 16 = 0.25, x = 0.5: the curve's earlier point, although the line
    // runs toward smaller x.
    EXPECT_TRUE(ints.IntersectLine2d(high));
    ASSERT_EQ(ints.status, IntsMany);
    ASSERT_EQ(ints.points.size(), 2u);
    const double t = (8.0 - std::sqrt(64.0 - 48.0)) / 16.0;
    EXPECT_NEAR(ints.points[0].x, 2.0 * t, 1e-7);
    for (const Point2d& p : ints.points) EXPECT_NEAR(p.y, 0.5, 1e-9);
    EXPECT_FALSE(ints.touching[0] || ints.touching[1]);
    // The apex (1, 1) touches the line y = 1: every point reported there is
    // flagged.
    Line2d top = MakeLine({0, 1}, {1, 0});
    EXPECT_TRUE(ints.IntersectLine2d(top));
    ASSERT_GE(ints.points.size(), 1u);
    for (size_t i = 0; i < ints.points.size(); ++i) {
        // Position is poorly determined at a tangency: y = 1 - 2(x - 1)^2, so moving 1e-3 in x
        // lowers y by only 2e-6. Hence the wide bound and the open count.
        EXPECT_NEAR(ints.points[i].x, 1.0, 1e-3);
        EXPECT_TRUE(ints.touching[i]);
    }
    Line2d axis = MakeLine({0, 0}, {1, 0});
    EXPECT_TRUE(ints.IntersectLine2d(axis));
    ASSERT_EQ(ints.points.size(), 2u);
    EXPECT_NEAR(ints.points[0].x, x0, 1e-7);
    // A flat curve along y = 0 against the unit circle about (0, 1):
    // tangent at (0, 0).
    BSplineCurve2d flat = Quadratic({-1, 0}, {0, 0}, {1, 0});
    IntsBSplineCurve2d onFlat(flat);
    Circle2d c;
    SetCircle(c, {0, 1}, 1.0);
    EXPECT_TRUE(onFlat.IntersectCircle2d(c));
    ASSERT_GE(onFlat.points.size(), 1u);
    EXPECT_NEAR(onFlat.points[0].x, 0.0, 1e-3);
    Circle2d crossing;
    SetCircle(crossing, {0, 0.5}, 1.0);
    EXPECT_TRUE(onFlat.IntersectCircle2d(crossing));
    ASSERT_EQ(onFlat.points.size(), 2u);
    EXPECT_FALSE(onFlat.touching[0] || onFlat.touching[1]);
    auto rightHalf = MakeArc({0, 0.5}, 1.0, -kPi / 2, kPi / 2);
    // The same half circle written one turn later, so its range passes 2 pi. The crossing at x =
    // sqrt(0.75) has angle -pi/6, that is 11 pi/6, inside 9 pi/6 to 15 pi/6; the one at
    // -sqrt(0.75), at 7 pi/6, falls outside.
    rightHalf->startAngle = 3 * kPi / 2;
    rightHalf->endAngle = 5 * kPi / 2;
    EXPECT_TRUE(onFlat.IntersectCircularArc2d(*rightHalf));
    ASSERT_EQ(onFlat.points.size(), 1u);
    EXPECT_NEAR(onFlat.points[0].x, std::sqrt(0.75), 1e-6);
    Circle2d far;
    SetCircle(far, {10, 10}, 1.0);
    EXPECT_FALSE(onFlat.IntersectCircle2d(far));
    EXPECT_EQ(onFlat.status, IntsNothing);
    IntsBSplineCurve2d self(flat);
    BSplineCurve2d copy(flat);
    copy.Reverse();
    // Reversed copies may or may not be caught by the subdivision's own
    // coincidence rule; the flag, once set, leaves no points behind.
    if (self.IntersectBSplineCurve2d(copy) && self.coincident) { EXPECT_TRUE(self.points.empty()); }
}
}  // namespace
