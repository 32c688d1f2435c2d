/*
 * Tests a planar ellipse and the arc edge built on it. Hand-worked cases use semi-axes 2 and 1
 * about the origin, while random ellipses from fixed seeds are checked against a property or a
 * dense sampling. Angles are the parameter t of centre + a cos t xAxis + b sin t yAxis, not polar
 * angles. Boxes are cached in the objects, so some tests fill a box first and then check what
 * moving or cloning does to it. The intersection tests move both curves together, which must leave
 * the hit angles unchanged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "geometry/Ellipse2d.h"
#include "vexilcore/geometry/Shapes2d.h"

namespace {

using namespace shapes2d;

Ellipse2d TwoByOne() {
    Ellipse2d e;
    SetEllipse(e, Point2d{0, 0}, 2, 1);
    return e;
}

TEST(Ellipse2d, ParamOfPointAndEvaluate) {
    const Ellipse2d e = TwoByOne();
    EXPECT_NEAR(e.ParamOfPoint(Point2d{0, 1}), kPi / 2, 1e-15);
    EXPECT_EQ(e.ParamOfPoint(Point2d{-2, 0}), kPi);
    EXPECT_NEAR(e.ParamOfPoint(Point2d{0, -1}), 3 * kPi / 2, 1e-15);
    // The point is (2 cos t, sin t) at t = 7 pi / 4. Its polar angle would be atan2(-0.707,
    // 1.414), about -0.46, so this row tells the two kinds of angle apart.
    EXPECT_NEAR(e.ParamOfPoint(Point2d{std::sqrt(2.0), -std::sqrt(0.5)}), 7 * kPi / 4, 1e-15);
    Point2d p;
    e.Evaluate(p, kPi / 2);
    EXPECT_NEAR(p.x, 0.0, 1e-15);
    EXPECT_EQ(p.y, 1.0);
    EXPECT_EQ(e.GetKind(), 2);
}

// Within 4.5e-5 of an end of the major axis the angle's cosine is 1 to
// within 1e-9: the angle must still come back, on a slender ellipse far
// from the origin and on either orientation of its axes.
TEST(Ellipse2d, ParamOfPointNearTheMajorAxisEnds) {
    const double angles[] = {1e-7, 3e-6, 4e-5, kTwoPi - 2e-5, kPi - 1e-5, kPi + 3e-5, kPi - 4.4e-5};
    for (const bool reversed : {false, true}) {
        Ellipse2d e;
        SetEllipse(e, Point2d{3, -2}, 160, 9.6, 0.3, reversed);
        for (const double t : angles) {
            Point2d p;
            e.Evaluate(p, t);
            // The point's own rounding, 3e-14 at 160, is 3e-15 of the angle
            // there along the minor semi-axis.
            EXPECT_NEAR(e.ParamOfPoint(p), t, 1e-13) << t << (reversed ? " reversed" : "");
        }
    }
}

TEST(Ellipse2d, ConicCoefficients) {
    double k[6];
    // The coefficients stand in the order 1, x, y, x^2, xy, y^2, so this ellipse reads -1 + 0.25
    // x^2 + y^2 = 0.
    TwoByOne().ConicCoefficients(k);
    const double expected[6] = {-1, 0, 0, 0.25, 0, 1};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(k[i], expected[i], 1e-15) << i;

    // Any ellipse: its points satisfy the implicit equation, its centre lies inside.
    std::mt19937 gen(17);
    std::uniform_real_distribution<double> u01(0.0, 1.0);
    for (int trial = 0; trial < 20; ++trial) {
        Ellipse2d e;
        SetEllipse(e, {6 * u01(gen) - 3, 6 * u01(gen) - 3}, 0.5 + 3 * u01(gen), 0.2 + 2 * u01(gen),
                   kTwoPi * u01(gen), trial % 2 == 0);
        e.ConicCoefficients(k);
        // An implicit equation is only fixed up to a factor. Here one squared term must be exactly
        // 1, as y^2 is in the case above, where x^2 has 0.25.
        EXPECT_TRUE(k[3] == 1.0 || k[5] == 1.0);
        auto F = [&](const Point2d& p) {
            return k[0] + k[1] * p.x + k[2] * p.y + k[3] * p.x * p.x + k[4] * p.x * p.y +
                   k[5] * p.y * p.y;
        };
        for (int i = 0; i < 8; ++i) {
            Point2d p;
            e.Evaluate(p, kTwoPi * i / 8 + 0.1);
            EXPECT_NEAR(F(p), 0.0, 1e-12) << trial;
        }
        // F is negative inside the ellipse; at the centre of the plain 2 by 1 case it is -1.
        EXPECT_LT(F(e.centre), 0.0);
    }
}

TEST(Ellipse2d, BoxesAndTranslation) {
    Ellipse2d e = TwoByOne();
    const Box2d& b = *e.ComputeBox();
    EXPECT_EQ(b.xmin, -2.0);
    EXPECT_EQ(b.ymin, -1.0);
    EXPECT_EQ(b.xmax, 2.0);
    EXPECT_EQ(b.ymax, 1.0);

    Ellipse2d upright = TwoByOne();
    // The axes are replaced before the first ComputeBox call, so no box of the unturned ellipse is
    // cached yet.
    upright.xAxis = Point2d{0, 1};
    upright.yAxis = Point2d{-1, 0};
    const Box2d& ub = *upright.ComputeBox();
    EXPECT_EQ(ub.xmin, -1.0);
    EXPECT_EQ(ub.ymax, 2.0);

    Ellipse2d tilted;
    SetEllipse(tilted, {0, 0}, 2, 1, kPi / 4);
    const Box2d& tb = *tilted.ComputeBox();
    // Along x the half extent is sqrt((2 cos 45)^2 + (1 sin 45)^2) = sqrt(2 + 0.5), and by
    // symmetry the same holds along y.
    EXPECT_NEAR(tb.xmax, std::sqrt(2.5), 1e-15);
    EXPECT_NEAR(tb.ymin, -std::sqrt(2.5), 1e-15);

    // The box is read from the member without another ComputeBox, so Translate itself must shift
    // the cached one: xmin goes from -2 to -1 and ymax from 1 to 3.
    e.Translate(Point2d{1, 2});
    EXPECT_EQ(e.box->xmin, -1.0);
    EXPECT_EQ(e.box->ymax, 3.0);
}

TEST(EllipticArc2d, BoxesOfNamedArcs) {
    auto quarter = MakeEllipticArc({0, 0}, 2, 1, 0, kPi / 2);
    const Box2d& q = *quarter->GetBox();
    EXPECT_NEAR(q.xmin, 0.0, 1e-15);
    EXPECT_NEAR(q.ymin, 0.0, 1e-15);
    EXPECT_NEAR(q.xmax, 2.0, 1e-15);
    EXPECT_NEAR(q.ymax, 1.0, 1e-15);
    // This arc runs from (0, 1) through (-2, 0) to (0, -1). Its xmin comes from the extreme at pi
    // inside the range, since both end points have x = 0.
    auto left = MakeEllipticArc({0, 0}, 2, 1, kPi / 2, 3 * kPi / 2);
    const Box2d& l = *left->GetBox();
    EXPECT_NEAR(l.xmin, -2.0, 1e-15);
    EXPECT_NEAR(l.ymin, -1.0, 1e-15);
    EXPECT_NEAR(l.xmax, 0.0, 1e-15);
    EXPECT_NEAR(l.ymax, 1.0, 1e-15);
}

TEST(EllipticArc2d, BoxEqualsDenseSamplingBox) {
    std::mt19937 gen(23);
    std::uniform_real_distribution<double> u01(0.0, 1.0);
    const double axisAngles[] = {0.0, kPi / 2, kPi, 3 * kPi / 2};
    for (int trial = 0; trial < 80; ++trial) {
        const double a = 0.3 + 4 * u01(gen), b = 0.1 + 3 * u01(gen);
        // The span stays between 0.01 and 2 pi - 0.01, short of a full turn, while the end angle
        // may pass 2 pi and so cover extremes of the next turn.
        const double e0 = kTwoPi * u01(gen), span = 0.01 + (kTwoPi - 0.02) * u01(gen);
        // Every fourth arc has its axes along x and y, in either sense.
        const double phi = trial % 4 == 0 ? axisAngles[(trial / 4) % 4] : kTwoPi * u01(gen);
        auto arc = MakeEllipticArc({10 * u01(gen) - 5, 10 * u01(gen) - 5}, a, b, e0, e0 + span, phi,
                                   trial % 3 == 0);
        Box2d sampled;
        const int n = 20000;
        for (int i = 0; i <= n; ++i) {
            Point2d p;
            arc->ellipse.Evaluate(p, e0 + span * i / n);
            sampled.Unite(Box2d{p.x, p.y, p.x, p.y});
        }
        const Box2d& bx = *arc->GetBox();
        // Samples are at most 2 pi / 20000 = 3.1e-4 apart, so one lies within 1.6e-4 of any
        // extreme and misses it by at most max(a, b) * (1.6e-4)^2 / 2, about 1.3e-8 of the larger
        // semi-axis.
        const double tol = 1e-7 * std::max(a, b);
        EXPECT_NEAR(bx.xmin, sampled.xmin, tol) << trial;
        EXPECT_NEAR(bx.ymin, sampled.ymin, tol) << trial;
        EXPECT_NEAR(bx.xmax, sampled.xmax, tol) << trial;
        EXPECT_NEAR(bx.ymax, sampled.ymax, tol) << trial;
    }
}

TEST(EllipticArc2d, Locate) {
    auto arc = MakeEllipticArc({0, 0}, 2, 1, 0, kPi / 2);
    Point2d at1, nearEnd;
    arc->ellipse.Evaluate(at1, 1.0);
    arc->ellipse.Evaluate(nearEnd, kPi / 2 - 5e-7);
    // Expected values are 1 inside the arc, 0 at an end and -1 off it. nearEnd is 5e-7 in angle,
    // or 1e-6 in distance, from (0, 1) and still counts as the end, yet a point 1e-7 above the
    // curve is rejected. (-2, 0) lies on the ellipse but outside the arc's range.
    const struct {
        Point2d p;
        int expected;
    } cases[] = {
        {{2, 0}, 0}, {at1, 1}, {nearEnd, 0}, {{1, 1}, -1}, {{-2, 0}, -1}, {{0, 1}, 0},
        {{at1.x, at1.y + 1e-7}, -1},
    };
    for (const auto& k : cases) EXPECT_EQ(arc->Locate(k.p), k.expected) << k.p.x << ", " << k.p.y;
}

TEST(EllipticArc2d, ReverseCloneTangentTranslate) {
    auto arc = MakeEllipticArc({0, 0}, 2, 1, 0.5, 1.0);
    arc->id = 3;
    Point2d endBefore;
    arc->EndPoint(endBefore);
    // Reversing flips yAxis, so a point at t moves to 2 pi - t. The ends also swap to keep the
    // range rising: 0.5 to 1.0 becomes 2 pi - 1.0 to 2 pi - 0.5.
    arc->Reverse();
    EXPECT_NEAR(arc->startAngle, kTwoPi - 1.0, 1e-15);
    EXPECT_NEAR(arc->endAngle, kTwoPi - 0.5, 1e-15);
    EXPECT_EQ(arc->ellipse.yAxis.y, -1.0);
    Point2d start;
    arc->StartPoint(start);
    EXPECT_NEAR(start.x, endBefore.x, 1e-15);
    EXPECT_NEAR(start.y, endBefore.y, 1e-15);

    // Arcs reaching past 2 pi come back into range.
    auto wide = MakeEllipticArc({0, 0}, 2, 1, 5.0, 8.0);
    wide->Reverse();
    // Mirroring 5 to 8 gives a start of 2 pi - 8 = -1.72, so a whole turn is added to both ends.
    // The result, 4.57 to 7.57, keeps the span of 3, and its end may still exceed 2 pi.
    EXPECT_NEAR(wide->startAngle, kTwoPi - 8.0 + kTwoPi, 1e-14);
    EXPECT_NEAR(wide->endAngle, kTwoPi - 5.0 + kTwoPi, 1e-14);

    // Both caches are filled first; otherwise the null checks on the copy would prove nothing.
    arc->GetBox();
    arc->ellipse.ComputeBox();
    const std::unique_ptr<Edge2d> copy = arc->Clone();
    EXPECT_EQ(copy->box, nullptr);
    EXPECT_EQ(static_cast<EllipticArc2d&>(*copy).ellipse.box, nullptr);
    EXPECT_EQ(copy->id, 3);

    auto q = MakeEllipticArc({0, 0}, 2, 1, 0, kPi);
    Point2d t;
    q->TangentAt(Point2d{0, 1}, t);
    // The derivative here is (-2, 0), so expecting -1 shows that the tangent is scaled to unit
    // length. It points towards rising angles.
    EXPECT_NEAR(t.x, -1.0, 1e-15);
    EXPECT_NEAR(t.y, 0.0, 1e-15);
    q->TangentAt(Point2d{2, 0}, t);
    EXPECT_NEAR(t.y, 1.0, 1e-15);

    q->GetBox();
    q->Translate(Point2d{-1, 1});
    EXPECT_NEAR(q->box->xmin, -3.0, 1e-15);
    EXPECT_NEAR(q->box->ymax, 2.0, 1e-15);
    // (-1, 2) is the old top point (0, 1) after the move, at pi / 2 and so inside the range 0 to
    // pi.
    EXPECT_EQ(q->Locate(Point2d{-1, 2}), 1);
}

// Hits on the ellipse a = 2, b = 1 about (0, 0) with axes (1, 0), (0, 1).
const EdgeHitCase kTwoByOneCases[] = {
    {"major axis", [] { return Seg(-3, 0, 3, 0); }, {{kPi, 3}, {0, 3}}},
    {"segment starting on it outside", [] { return Seg(2, 0, 4, 0); }, {{0, 17}}},
    {"segment starting on it inside", [] { return Seg(2, 0, 1, 0); }, {{0, 18}}},
    {"tangent segment", [] { return Seg(-1, 1, 1, 1); }, {}},
    {"segment tangent at its start", [] { return Seg(0, 1, 2, 1); }, {}},
    {"oblique chord end to end", [] { return Seg(0, 1, 2, 0); }, {{kPi / 2, 18}, {0, 18}}},
    {"crossing circle as a full arc", []() -> std::unique_ptr<Edge2d> {
         // The radius 1.5 lies between the semi-axes 1 and 2, so the circle crosses once in each
         // quadrant.
         return MakeArc({0, 0}, 1.5, 0, kTwoPi);
     },
     // x^2/4 + y^2 = 1 and x^2 + y^2 = 9/4: x^2 = 5/3, y^2 = 7/12.
     {{std::atan2(std::sqrt(7.0 / 12), std::sqrt(5.0 / 3) / 2), 3},
      {kPi - std::atan2(std::sqrt(7.0 / 12), std::sqrt(5.0 / 3) / 2), 3},
      {kPi + std::atan2(std::sqrt(7.0 / 12), std::sqrt(5.0 / 3) / 2), 3},
      {kTwoPi - std::atan2(std::sqrt(7.0 / 12), std::sqrt(5.0 / 3) / 2), 3}}},
    {"circular arc crossing once", []() -> std::unique_ptr<Edge2d> {
         // The arc runs from (2, 1), outside the ellipse, to (1, 0), inside it; the circle's
         // mirrored crossing below the x axis is not on the arc.
         return MakeArc({2, 0}, 1, kPi / 2, kPi);
     },
     // (x - 2)^2 + y^2 = 1 meets the ellipse at x = 4/3: cos(angle) = 2/3.
     {{std::acos(2.0 / 3), 3}}},
    {"circular arc ending on the major vertex from outside", []() -> std::unique_ptr<Edge2d> {
         // The arc runs from (3, 1) to (2, 0), where both curves have a vertical tangent. Unlike
         // the segment that starts tangent at (0, 1), this end contact is expected as a hit.
         return MakeArc({3, 0}, 1, kPi / 2, kPi);
     },
     {{0, 17}}},
    {"crossing elliptic arc", []() -> std::unique_ptr<Edge2d> {
         // The turn by pi / 2 puts the long axis on y, so angles 0 to pi lead from (0, 2) through
         // (-1, 0) to (0, -2).
         return MakeEllipticArc({0, 0}, 2, 1, 0, kPi, kPi / 2);
     },
     // x^2/4 + y^2 = 1 and y^2/4 + x^2 = 1: x^2 = y^2 = 4/5, the arc covers x <= 0.
     {{kPi - std::atan2(std::sqrt(0.8), std::sqrt(0.8) / 2), 3},
      {kPi + std::atan2(std::sqrt(0.8), std::sqrt(0.8) / 2), 3}}},
    {"the same ellipse", []() -> std::unique_ptr<Edge2d> {
         // Overlapping curves share a whole stretch rather than separate points, and the expected
         // list is empty.
         return MakeEllipticArc({0, 0}, 2, 1, 0.3, 2.0);
     },
     {}},
    {"foreign kind", []() -> std::unique_ptr<Edge2d> { return std::make_unique<ForeignEdge>(7); },
     {}},
};

TEST(Ellipse2d, IntersectEdgeTableUnderRigidPlacements) {
    for (const EdgeHitCase& c : kTwoByOneCases) {
        for (const Placement& pl : Placements()) {
            const std::unique_ptr<Edge2d> edge = c.make();
            // Only kinds up to 2, the ellipse's own kind, go through the placement. The foreign
            // edge is simply made afresh and must be ignored wherever the ellipse lies.
            std::unique_ptr<Edge2d> moved = edge->GetKind() <= 2 ? pl.Apply(*edge) : c.make();
            Ellipse2d e = TwoByOne();
            pl.ApplyTo(e);
            std::vector<EdgeHit2d> hits;
            e.IntersectEdge(*moved, hits);
            ExpectSameHits(hits, c.expected,
                           std::string(c.name) + " at angle " + std::to_string(pl.angle));
        }
    }
}

// A circle taken as an ellipse touching the ellipse (2, 1) at (0, 1) and (0, -1).
TEST(Ellipse2d, TouchingCircleGivesNoHit) {
    for (const Placement& pl : Placements()) {
        Ellipse2d circle;
        SetEllipse(circle, {0, 0}, 1, 1);
        pl.ApplyTo(circle);
        // The full arc holds both contacts, at pi / 2 and 3 pi / 2, while the half arc holds only
        // the one at (0, 1).
        for (double end : {kTwoPi, kPi}) {
            auto arc = MakeEllipticArc({0, 0}, 2, 1, 0, end);
            pl.ApplyTo(arc->ellipse);
            std::vector<EdgeHit2d> hits;
            circle.IntersectEdge(*arc, hits);
            EXPECT_TRUE(hits.empty()) << pl.angle << " end " << end;
        }
    }
}

}  // namespace
