/*
 * Checks the planar circle and its arc: angle of a point, cached boxes, box classification, point
 * location, reversal, cloning and intersection with other edges. The small tests compare against
 * values worked out by hand on the unit circle, while the random ones, with fixed seeds, compare
 * an arc's box with sampled points or an arc with itself before reversal. The intersection table
 * states its hits as angles on the unit circle, and one loop at the end replays each row under
 * several rigid placements.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "geometry/Circle2d.h"
#include "vexilcore/geometry/Shapes2d.h"

namespace {

using namespace shapes2d;

Circle2d UnitCircle(bool reversed = false) {
    Circle2d c;
    SetCircle(c, Point2d{0, 0}, 1.0, 0.0, reversed);
    return c;
}

TEST(Circle2d, ParamOfPoint) {
    const Circle2d c = UnitCircle();
    // The u component 0 gives the angle pi/2, and the negative v mirrors it to 2 pi - pi/2 = 3
    // pi/2.
    EXPECT_NEAR(c.ParamOfPoint(Point2d{0, -1}), 3 * kPi / 2, 1e-15);
    EXPECT_EQ(c.ParamOfPoint(Point2d{1, 0}), 0.0);
    // The range is closed at both ends: a point barely below the x axis gives exactly 2 pi, not 0,
    // because v is negative while u still counts as 1.
    EXPECT_EQ(c.ParamOfPoint(Point2d{1, -1e-12}), kTwoPi);
    EXPECT_EQ(c.ParamOfPoint(Point2d{2, 0}), 0.0);
    // Off the circle: the angle whose cosine is the scaled u component.
    EXPECT_NEAR(c.ParamOfPoint(Point2d{-0.5, 0.5}), 2 * kPi / 3, 1e-15);
    // The u component -3 lies outside the domain of the arc cosine, so an exact pi shows that it
    // is clamped to -1.
    EXPECT_EQ(c.ParamOfPoint(Point2d{-3, 3}), kPi);
    Circle2d r = UnitCircle();
    // Reversing flips the y axis and leaves the centre and x axis, so the world point (0, 1) moves
    // from angle pi/2 to 3 pi/2, and pi/2 now evaluates to (0, -1).
    r.Reverse();
    EXPECT_NEAR(r.ParamOfPoint(Point2d{0, 1}), 3 * kPi / 2, 1e-15);
    Point2d p;
    r.Evaluate(p, kPi / 2);
    EXPECT_NEAR(p.y, -1.0, 1e-15);
}

TEST(Circle2d, BoxCacheFollowsTranslation) {
    Circle2d c = UnitCircle();
    // The box has to exist before the move, since the checks below read the cached member
    // directly: x from -1 to 1 becomes 1 to 3, and the top goes from 1 to 4.
    c.ComputeBox();
    c.Translate(Point2d{2, 3});
    EXPECT_EQ(c.centre.x, 2.0);
    EXPECT_EQ(c.box->xmin, 1.0);
    EXPECT_EQ(c.box->ymax, 4.0);
    const Circle2d copy(c);
    // A copied circle takes the geometry but starts without a cached box.
    EXPECT_EQ(copy.box, nullptr);
    EXPECT_EQ(copy.centre.y, 3.0);
}

TEST(Circle2d, ClassifyBox) {
    const Circle2d c = UnitCircle();
    // Expected codes: 0 for a box clear of the circle, 2 for a box within it, 3 for a partial
    // overlap or a touch. Both rows with 1 hold the centre while all their corners lie outside.
    // The row starting at y = 0.99 has corners at distance 1.01, yet its lower side dips into the
    // circle at x = 0, so testing corners alone would miss it.
    const struct {
        Box2d box;
        int expected;
    } cases[] = {
        {{-0.5, -0.5, 0.5, 0.5}, 2}, {{0, 0, 2, 2}, 3},    {{-5, -0.2, 5, 0.2}, 1},
        {{0.5, 2, 3, 3}, 0},         {{-0.2, 0.9, 0.2, 3}, 3}, {{-3, -3, 3, 3}, 1},
        {{-0.2, 0.99, 0.2, 3}, 3},   {{-0.2, 1.5, 0.2, 3}, 0}, {{1.0, -0.1, 2, 0.1}, 3},
    };
    for (const auto& k : cases)
        EXPECT_EQ(c.ClassifyBox(k.box), k.expected)
            << k.box.xmin << " " << k.box.ymin << " " << k.box.xmax << " " << k.box.ymax;
}

TEST(CircularArc2d, BoxesOfNamedArcs) {
    // A side of the box reaches the full radius only if the sweep passes that axis direction. From
    // pi/4 to 7 pi/4 angle 0 is skipped, so xmax is cos(pi/4); from 3 pi/2 to 5 pi/2 the sweep
    // runs through 2 pi, so xmax is 1.
    const struct {
        double a0, a1;
        Box2d expected;
    } cases[] = {
        {0, kPi / 2, {0, 0, 1, 1}},
        {kPi / 4, 7 * kPi / 4, {-1, -1, std::cos(kPi / 4), 1}},
        {3 * kPi / 2, 5 * kPi / 2, {0, -1, 1, 1}},
        {0, kTwoPi, {-1, -1, 1, 1}},
    };
    for (const auto& k : cases) {
        auto arc = MakeArc(Point2d{0, 0}, 1, k.a0, k.a1);
        const Box2d& b = *arc->GetBox();
        EXPECT_NEAR(b.xmin, k.expected.xmin, 1e-15) << k.a0;
        EXPECT_NEAR(b.ymin, k.expected.ymin, 1e-15) << k.a0;
        EXPECT_NEAR(b.xmax, k.expected.xmax, 1e-15) << k.a0;
        EXPECT_NEAR(b.ymax, k.expected.ymax, 1e-15) << k.a0;
    }
}

// The box of any arc against the box of a dense sampling of it.
TEST(CircularArc2d, BoxEqualsDenseSamplingBox) {
    std::mt19937 gen(3);
    std::uniform_real_distribution<double> u01(0.0, 1.0);
    for (int trial = 0; trial < 60; ++trial) {
        const double r = 0.2 + 4 * u01(gen);
        // The span stays at least 0.01 short of a full turn; the end angle may pass 2 pi.
        const double a0 = kTwoPi * u01(gen), span = 0.01 + (kTwoPi - 0.02) * u01(gen);
        auto arc = MakeArc({10 * u01(gen) - 5, 10 * u01(gen) - 5}, r, a0, a0 + span,
                           kTwoPi * u01(gen), trial % 2 == 1);
        Box2d sampled;
        const int n = 20000;
        for (int i = 0; i <= n; ++i) {
            Point2d p;
            arc->circle.Evaluate(p, a0 + span * i / n);
            sampled.Unite(Box2d{p.x, p.y, p.x, p.y});
        }
        const Box2d& b = *arc->GetBox();
        // Samples lie at most 2 pi / 20000 = 3.1e-4 apart, so an extreme falls within 1.6e-4 of
        // one and is missed by at most about 1.2e-8 r, well below this tolerance.
        const double tol = 1e-7 * r;
        EXPECT_NEAR(b.xmin, sampled.xmin, tol) << trial;
        EXPECT_NEAR(b.ymin, sampled.ymin, tol) << trial;
        EXPECT_NEAR(b.xmax, sampled.xmax, tol) << trial;
        EXPECT_NEAR(b.ymax, sampled.ymax, tol) << trial;
    }
}

TEST(CircularArc2d, Locate) {
    auto arc = MakeArc(Point2d{0, 0}, 1, 0, kPi / 2);
    // 1 means strictly between the ends, 0 at an end, -1 off the arc, whether off the circle or
    // outside the sweep. A point 5e-7 short of the end still counts as the end, while one 0.01
    // before the start does not.
    const struct {
        Point2d p;
        int expected;
    } cases[] = {
        {{0, 1}, 0},
        {{1, 0}, 0},
        {{std::cos(0.5), std::sin(0.5)}, 1},
        {{-1, 0}, -1},
        {{1.5, 0}, -1},
        {{std::cos(kPi / 2 - 5e-7), std::sin(kPi / 2 - 5e-7)}, 0},
        {{0.5, 0.5}, -1},
        {{std::cos(-0.01), std::sin(-0.01)}, -1},
    };
    for (const auto& k : cases) EXPECT_EQ(arc->Locate(k.p), k.expected) << k.p.x << ", " << k.p.y;
}

TEST(CircularArc2d, ReverseKeepsThePointsAndSwapsTheEnds) {
    auto arc = MakeArc(Point2d{0, 0}, 1, 3 * kPi / 2, 5 * kPi / 2);
    arc->Reverse();
    // Under the flipped y axis angle a becomes -a and the ends swap: -5 pi/2 and -3 pi/2, shifted
    // by 4 pi, give the same two numbers as before. Only the axis and the end points below show
    // that anything changed.
    EXPECT_NEAR(arc->startAngle, 3 * kPi / 2, 1e-15);
    EXPECT_NEAR(arc->endAngle, 5 * kPi / 2, 1e-15);
    EXPECT_EQ(arc->circle.yAxis.y, -1.0);
    Point2d s, e;
    arc->StartPoint(s);
    arc->EndPoint(e);
    EXPECT_NEAR(s.x, 0.0, 1e-15);
    EXPECT_NEAR(s.y, 1.0, 1e-15);
    EXPECT_NEAR(e.y, -1.0, 1e-15);
    EXPECT_EQ(arc->Locate(Point2d{1, 0}), 1);

    // Random arcs: reversed, the start is the former end and the middle stays.
    std::mt19937 gen(5);
    std::uniform_real_distribution<double> u01(0.0, 1.0);
    for (int trial = 0; trial < 20; ++trial) {
        const double a0 = kTwoPi * u01(gen), span = 0.1 + 6 * u01(gen);
        auto a = MakeArc({1, 2}, 2, a0, a0 + span, kTwoPi * u01(gen), trial % 2 == 0);
        Point2d before, mid;
        a->EndPoint(before);
        // The end and the middle must be taken before Reverse, which changes both the axis and the
        // angles that Evaluate depends on.
        a->circle.Evaluate(mid, a0 + span / 2);
        a->Reverse();
        Point2d after, mid2;
        a->StartPoint(after);
        a->circle.Evaluate(mid2, (a->startAngle + a->endAngle) / 2);
        EXPECT_NEAR(after.x, before.x, 1e-12);
        EXPECT_NEAR(after.y, before.y, 1e-12);
        EXPECT_NEAR(mid2.x, mid.x, 1e-12);
        EXPECT_NEAR(mid2.y, mid.y, 1e-12);
        EXPECT_NEAR(a->endAngle - a->startAngle, span, 1e-12);
    }
}

TEST(CircularArc2d, CloneTangentTranslate) {
    auto arc = MakeArc(Point2d{0, 0}, 2, 0, kPi);
    arc->id = 4;
    // Fills the edge's box cache so that Clone has something to carry over. The clone keeps the
    // edge's box, but the circle inside it has none.
    arc->GetBox();
    const std::unique_ptr<Edge2d> copy = arc->Clone();
    ASSERT_NE(copy->box, nullptr);
    EXPECT_EQ(copy->box->ymax, arc->box->ymax);
    EXPECT_EQ(copy->id, 4);
    EXPECT_EQ(static_cast<CircularArc2d&>(*copy).circle.box, nullptr);

    Point2d t;
    arc->TangentAt(Point2d{0, 2}, t);
    EXPECT_NEAR(t.x, -1.0, 1e-15);
    EXPECT_NEAR(t.y, 0.0, 1e-15);

    arc->Translate(Point2d{1, 1});
    // Translate shifts the cached box along with the arc: (-2, 0) to (2, 2) becomes (-1, 1) to (3,
    // 3).
    EXPECT_NEAR(arc->box->xmin, -1.0, 1e-15);
    EXPECT_NEAR(arc->box->ymax, 3.0, 1e-15);
    EXPECT_EQ(arc->Locate(Point2d{1, 3}), 1);
}

// Hits on the unit circle about (0, 0) with axes (1, 0), (0, 1).
const EdgeHitCase kUnitCircleCases[] = {
    {"diameter", [] { return Seg(-2, 0, 2, 0); }, {{kPi, 3}, {0, 3}}},
    {"segment starting on it outside", [] { return Seg(1, 0, 3, 0); }, {{0, 17}}},
    {"segment ending on it outside", [] { return Seg(3, 0, 1, 0); }, {{0, 17}}},
    {"radius from the centre", [] { return Seg(0, 0, 1, 0); }, {{0, 18}}},
    {"chord from the circle to the circle", [] { return Seg(-1, 0, 1, 0); }, {{kPi, 18}, {0, 18}}},
    {"segment from inside out", [] { return Seg(0.5, 0, 2, 0); }, {{0, 3}}},
    {"tangent at its midpoint", [] { return Seg(-1, 1, 1, 1); }, {}},
    {"tangent at its start", [] { return Seg(0, 1, 2, 1); }, {{kPi / 2, 17}}},
    {"tangent line beyond the segment", [] { return Seg(3, 1, 5, 1); }, {}},
    {"segment inside", [] { return Seg(-0.5, 0, 0.5, 0); }, {}},
    {"arc of the same circle", []() -> std::unique_ptr<Edge2d> {
         // In the hit codes, 1 marks an edge running outside the circle, 2 inside, 3 a crossing,
         // and 16 is added where the hit is an end of the edge. This arc lies on the circle
         // itself, so its ends carry 16 with no side.
         return MakeArc({0, 0}, 1, kPi / 4, kPi);
     },
     {{kPi / 4, 16}, {kPi, 16}}},
    {"the same circle as a full arc", []() -> std::unique_ptr<Edge2d> {
         return MakeArc({0, 0}, 1, 0, kTwoPi);
     },
     {}},
    {"crossing full circle", []() -> std::unique_ptr<Edge2d> {
         // Equal circles one radius apart meet at x = 1/2, that is at pi/3 and 5 pi/3.
         return MakeArc({1, 0}, 1, 0, kTwoPi);
     },
     {{kPi / 3, 3}, {5 * kPi / 3, 3}}},
    {"crossing arc, one crossing inside it", []() -> std::unique_ptr<Edge2d> {
         return MakeArc({1, 0}, 1, kPi / 2, kPi);
     },
     {{kPi / 3, 3}}},
    {"arc starting on the circle, going in", []() -> std::unique_ptr<Edge2d> {
         // Angle 2 pi/3 on this circle is the point (1/2, sqrt(3)/2), so the arc starts on the
         // unit circle, runs inside and leaves at its own 4 pi/3.
         return MakeArc({1, 0}, 1, 2 * kPi / 3, 5 * kPi / 3);
     },
     {{kPi / 3, 18}, {5 * kPi / 3, 3}}},
    {"arc ending on the circle, coming from outside", []() -> std::unique_ptr<Edge2d> {
         return MakeArc({1, 0}, 1, 5 * kPi / 3, 8 * kPi / 3);
     },
     {{kPi / 3, 17}}},
    {"arc touching from outside at its end", []() -> std::unique_ptr<Edge2d> {
         return MakeArc({2, 0}, 1, kPi / 2, kPi);
     },
     {{0, 17}}},
    {"arc touching from inside at its start", []() -> std::unique_ptr<Edge2d> {
         return MakeArc({0.5, 0}, 0.5, 0, kPi / 2);
     },
     {{0, 18}}},
    {"arc touching away from its ends", []() -> std::unique_ptr<Edge2d> {
         // The contact at (1, 0) is in the middle of the arc; a touch is reported only at an end
         // of the edge.
         return MakeArc({2, 0}, 1, kPi / 2, 3 * kPi / 2);
     },
     {}},
    {"tangent full ellipse", []() -> std::unique_ptr<Edge2d> {
         return MakeEllipticArc({2, 0}, 1, 0.5, 0, kTwoPi);
     },
     {}},
    {"crossing full ellipse", []() -> std::unique_ptr<Edge2d> {
         return MakeEllipticArc({0, 0}, 2, 0.5, 0, kTwoPi);
     },
     // x^2/4 + 4 y^2 = 1 and x^2 + y^2 = 1: x^2 = 4/5, y^2 = 1/5.
     {{std::atan2(std::sqrt(0.2), std::sqrt(0.8)), 3},
      {kPi - std::atan2(std::sqrt(0.2), std::sqrt(0.8)), 3},
      {kPi + std::atan2(std::sqrt(0.2), std::sqrt(0.8)), 3},
      {kTwoPi - std::atan2(std::sqrt(0.2), std::sqrt(0.8)), 3}}},
    {"elliptic half arc from the circle outwards", []() -> std::unique_ptr<Edge2d> {
         return MakeEllipticArc({0, 0}, 2, 1, kPi / 2, 3 * kPi / 2);
     },
     {{kPi / 2, 17}, {3 * kPi / 2, 17}}},
    {"elliptic arc touching at its end", []() -> std::unique_ptr<Edge2d> {
         return MakeEllipticArc({2, 0}, 1, 0.5, kPi / 2, kPi);
     },
     {{0, 17}}},
    {"foreign kind", []() -> std::unique_ptr<Edge2d> { return std::make_unique<ForeignEdge>(7); },
     {}},
};

TEST(Circle2d, IntersectEdgeTableUnderRigidPlacements) {
    for (const EdgeHitCase& c : kUnitCircleCases) {
        for (const Placement& pl : Placements()) {
            const std::unique_ptr<Edge2d> edge = c.make();
            // The foreign edge is rebuilt unmoved, which does no harm because its row expects no
            // hits anywhere.
            std::unique_ptr<Edge2d> moved = edge->GetKind() <= 2 ? pl.Apply(*edge) : c.make();
            Circle2d circle = UnitCircle();
            pl.ApplyTo(circle);
            std::vector<EdgeHit2d> hits;
            // Hit parameters are angles from the circle's own axes, so moving circle and edge
            // together leaves the expected values unchanged.
            circle.IntersectEdge(*moved, hits);
            const std::string what = std::string(c.name) + " at angle " + std::to_string(pl.angle);
            // The order of hits of the ellipse pairs is not fixed by the case.
            ExpectSameHits(hits, c.expected, what);
        }
    }
}

}  // namespace
