/*
 * Checks 2D lines, segments and boxes against hand-worked values, then the line's edge
 * intersection in two ways: a table written for the x axis and a comparison with densely sampled
 * elliptic arcs. Table rows are replayed with line and edge moved by the same placement, so the
 * expected hits stay the same. A hit pairs a parameter along the line with a side code: 3 for a
 * crossing, 17 or 18 for a segment or circular arc that ends on the line and otherwise lies left
 * or right of it. Interior tangency and overlap give no hit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/Curve3d.h"
#include "geometry/Line2d.h"
#include "vexilcore/geometry/Shapes2d.h"

namespace {

using namespace shapes2d;

// A segment is held as midpoint, unit direction and half length, so its parameter is arc length
// measured from the middle: (0,0) to (4,0) gives origin (2,0) and the range -2 to 2.
TEST(Segment2d, BuildsMidpointDirectionAndBox) {
    Segment2d s(Point2d{0, 0}, Point2d{4, 0});
    EXPECT_EQ(s.line.origin.x, 2.0);
    EXPECT_EQ(s.line.origin.y, 0.0);
    EXPECT_EQ(s.line.direction.x, 1.0);
    EXPECT_EQ(s.halfLength, 2.0);
    ASSERT_NE(s.box, nullptr);
    EXPECT_EQ(s.box->xmin, 0.0);
    EXPECT_EQ(s.box->xmax, 4.0);
    EXPECT_EQ(s.box->ymin, 0.0);
    EXPECT_EQ(s.box->ymax, 0.0);
    EXPECT_EQ(s.StartParam(), -2.0);
    EXPECT_EQ(s.EndParam(), 2.0);
    EXPECT_EQ(s.id, -1);
    EXPECT_EQ(s.sourceEdge, nullptr);
    EXPECT_EQ(s.GetKind(), 0);

    // End points 5e-10 apart count as one point. The half length becomes exactly zero and the
    // direction falls back to the x axis, so no division by a tiny length reaches later code.
    Segment2d dot(Point2d{1, 1}, Point2d{1, 1 + 5e-10});
    EXPECT_EQ(dot.halfLength, 0.0);
    EXPECT_EQ(dot.line.direction.x, 1.0);
    EXPECT_EQ(dot.line.direction.y, 0.0);
    EXPECT_EQ(dot.Locate(Point2d{1, 1}), 0);

    // A default segment is told apart from a degenerate one by its negative half length, and it
    // has no box until its ends are set.
    const Segment2d unset;
    EXPECT_EQ(unset.halfLength, -2.0);
    EXPECT_EQ(unset.box, nullptr);
}

TEST(Segment2d, LocateTable) {
    Segment2d s(Point2d{0, 0}, Point2d{4, 0});
    // Locate returns 0 at an end, 1 strictly between the ends and -1 off the segment. The rows
    // bracket its tolerance: 5e-10 beside the segment or beyond its end is still on it, while 2e-9
    // beside it or 5e-7 beyond the end is not.
    const struct {
        Point2d p;
        int expected;
    } cases[] = {
        {{4, 0}, 0},        {{0, 0}, 0},  {{2, 0}, 1},          {{2, 5e-10}, 1},
        {{2, 2e-9}, -1},    {{5, 0}, -1}, {{4 + 5e-10, 0}, 0},  {{4 + 5e-7, 0}, -1},
        {{2, -1e-3}, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.Locate(c.p), c.expected) << c.p.x << ", " << c.p.y;
}

TEST(Segment2d, SquaredDistanceClampsToTheEnds) {
    const Segment2d s(Point2d{0, 0}, Point2d{4, 0});
    // The foot of (6,1) would lie past the end, so the distance is taken to (4,0): 2*2 + 1*1 = 5.
    // Likewise (-3,-4) is measured to (0,0), giving 9 + 16 = 25, and only (1,-2) uses the
    // perpendicular distance.
    EXPECT_DOUBLE_EQ(s.SquaredDistance(Point2d{6, 1}), 5.0);
    EXPECT_DOUBLE_EQ(s.SquaredDistance(Point2d{-3, -4}), 25.0);
    EXPECT_DOUBLE_EQ(s.SquaredDistance(Point2d{1, -2}), 4.0);
}

TEST(Segment2d, TranslateReverseCloneSet) {
    Segment2d s(Point2d{0, 0}, Point2d{4, 2});
    s.id = 9;
    s.Translate(Point2d{1, -1});
    Point2d p, q;
    // StartPoint fills its argument and also returns a point, so p can be read on the next line
    // without a second call.
    EXPECT_NEAR(s.StartPoint(p).x, 1.0, 1e-15);
    EXPECT_NEAR(p.y, -1.0, 1e-15);
    // The cached box follows the segment.
    EXPECT_EQ(s.box->xmin, 1.0);
    EXPECT_EQ(s.box->ymin, -1.0);
    EXPECT_EQ(s.box->xmax, 5.0);
    EXPECT_EQ(s.box->ymax, 1.0);
    EXPECT_EQ(s.Locate(Point2d{5, 1}), 0);

    // Reversing swaps the ends, here (1,-1) and (5,1), and flips the direction to (-4,-2) /
    // sqrt(20).
    s.Reverse();
    s.StartPoint(p);
    s.EndPoint(q);
    EXPECT_NEAR(p.x, 5.0, 1e-14);
    EXPECT_NEAR(q.x, 1.0, 1e-14);
    Point2d t;
    s.TangentAt(Point2d{3, 0}, t);
    EXPECT_NEAR(t.x, -4 / std::sqrt(20.0), 1e-15);

    // A clone takes over the id and the geometry but not the cached box, so code that receives a
    // clone must not count on box being set.
    const std::unique_ptr<Edge2d> c = s.Clone();
    const auto& copy = static_cast<const Segment2d&>(*c);
    EXPECT_EQ(copy.id, 9);
    EXPECT_EQ(copy.box, nullptr);
    EXPECT_EQ(copy.halfLength, s.halfLength);
    EXPECT_EQ(copy.line.direction.x, s.line.direction.x);

    // Set refills the box the segment already owns instead of allocating another, so a pointer
    // taken earlier stays valid and sees the new bounds.
    Box2d* before = s.box.get();
    s.Set(Point2d{-1, 3}, Point2d{-2, 7});
    EXPECT_EQ(s.box.get(), before);
    EXPECT_EQ(s.box->xmin, -2.0);
    EXPECT_EQ(s.box->ymax, 7.0);
}

TEST(Box2d, OfEdgesUnitesTheEdgeBoxes) {
    Segment2d a(Point2d{0, 0}, Point2d{1, 1});
    // The upper half circle spans x 4 to 6 and y 0 to 1, so the union with the unit box of the
    // segment is 0 to 6 by 0 to 1.
    auto arc = MakeArc(Point2d{5, 0}, 1, 0, kPi);
    std::vector<Edge2d*> edges{&a, arc.get()};
    Box2d out;
    Box2d::OfEdges(out, edges);
    EXPECT_EQ(out.xmin, 0.0);
    EXPECT_EQ(out.ymin, 0.0);
    EXPECT_NEAR(out.xmax, 6.0, 1e-15);
    EXPECT_NEAR(out.ymax, 1.0, 1e-15);
    // The output still holds the previous union here, so an empty list has to reset it rather than
    // leave it alone.
    Box2d::OfEdges(out, std::vector<Edge2d*>{});
    EXPECT_TRUE(out.IsEmpty());
}

TEST(Line2d, EvaluateTranslateReverse) {
    // MakeLine scales the direction to unit length: (3,4) becomes (0.6,0.8), so parameter 5 lands
    // at (1+3, 2+4). After the shift to the origin and the reversal the same parameter gives
    // (-3,-4).
    Line2d l = MakeLine(Point2d{1, 2}, Point2d{3, 4});
    Point2d p;
    l.Evaluate(p, 5);
    EXPECT_DOUBLE_EQ(p.x, 4.0);
    EXPECT_DOUBLE_EQ(p.y, 6.0);
    l.Translate(Point2d{-1, -2});
    l.Reverse();
    l.Evaluate(p, 5);
    EXPECT_DOUBLE_EQ(p.x, -3.0);
    EXPECT_DOUBLE_EQ(p.y, -4.0);
    EXPECT_EQ(l.GetKind(), 0);
}

TEST(Line2d, CrossesBox) {
    const Line2d l = MakeLine(Point2d{0, 0}, Point2d{1, 0});
    // The box values are xmin, ymin, xmax, ymax. Touching the line counts as crossing, but a gap
    // of 1e-8 below it already does not.
    const Box2d above{0, 1, 2, 3}, touching{0, 0, 2, 3}, across{0, -1, 2, 3}, below{-5, -3, 5, -1e-8};
    EXPECT_FALSE(l.CrossesBox(&above));
    EXPECT_TRUE(l.CrossesBox(&touching));
    EXPECT_TRUE(l.CrossesBox(&across));
    EXPECT_FALSE(l.CrossesBox(&below));
    EXPECT_FALSE(l.CrossesBox(nullptr));
    const Line2d diagonal = MakeLine(Point2d{0, 0}, Point2d{1, 1});
    const Box2d corner{1, -5, 3, 1};  // its corner (1, 1) lies on the line
    EXPECT_TRUE(diagonal.CrossesBox(&corner));
}

// Hits of the line y = 0 (origin (0, 0), direction (1, 0)).
const EdgeHitCase kXAxisCases[] = {
    {"crossing segment", [] { return Seg(2, -1, 2, 1); }, {{2, 3}}},
    {"segment starting on it, left", [] { return Seg(2, 0, 2, 1); }, {{2, 17}}},
    {"segment starting on it, right", [] { return Seg(2, 0, 2, -1); }, {{2, 18}}},
    {"segment ending on it, left", [] { return Seg(2, 1, 2, 0); }, {{2, 17}}},
    {"segment on the line", [] { return Seg(1, 0, 3, 0); }, {}},
    {"segment missing", [] { return Seg(2, 0.5, 3, 2); }, {}},
    {"oblique crossing", [] { return Seg(-1, -2, 3, 2); }, {{1, 3}}},
    {"full circle", []() -> std::unique_ptr<Edge2d> { return MakeArc({5, 0}, 1, 0, kTwoPi); },
     {{4, 3}, {6, 3}}},
    {"upper half circle", []() -> std::unique_ptr<Edge2d> { return MakeArc({5, 0}, 1, 0, kPi); },
     {{4, 17}, {6, 17}}},
    {"lower half circle", []() -> std::unique_ptr<Edge2d> { return MakeArc({5, 0}, 1, kPi, kTwoPi); },
     {{4, 18}, {6, 18}}},
    {"quarter arc from the line up", []() -> std::unique_ptr<Edge2d> {
         // The arc starts at (6,0) and climbs, so it touches the line with its first point and
         // lies to the left.
         return MakeArc({5, 0}, 1, 0, kPi / 2);
     },
     {{6, 17}}},
    {"arc crossing inside", []() -> std::unique_ptr<Edge2d> {
         // The range runs from 7/4 pi to 9/4 pi, so the crossing at (6,0) is inside it only as
         // angle 2 pi. A test against angle 0 alone would miss it.
         return MakeArc({5, 0}, 1, -kPi / 4 + kTwoPi, kPi / 4 + kTwoPi);
     },
     {{6, 3}}},
    {"arc tangent at its end", []() -> std::unique_ptr<Edge2d> {
         // The lowest point (5,0) is the arc's end, so it is reported as an end touch although the
         // arc is tangent there. The next row has the same tangency inside the arc and reports
         // nothing.
         return MakeArc({5, 1}, 1, kPi, 3 * kPi / 2);
     },
     {{5, 17}}},
    {"arc tangent inside", []() -> std::unique_ptr<Edge2d> {
         return MakeArc({5, 1}, 1, kPi, 2 * kPi);
     },
     {}},
    {"full circle tangent", []() -> std::unique_ptr<Edge2d> { return MakeArc({5, 1}, 1, 0, kTwoPi); },
     {}},
    {"full ellipse", []() -> std::unique_ptr<Edge2d> {
         return MakeEllipticArc({5, 0}, 2, 1, 0, kTwoPi);
     },
     {{3, 3}, {7, 3}}},
    {"rotated full ellipse", []() -> std::unique_ptr<Edge2d> {
         return MakeEllipticArc({5, 0}, 2, 1, 0, kTwoPi, kPi / 2);
     },
     {{4, 3}, {6, 3}}},
    {"upper half ellipse ends on the line as crossings", []() -> std::unique_ptr<Edge2d> {
         // Unlike the half circle above, an elliptic arc that ends on the line reports code 3 at
         // both ends.
         return MakeEllipticArc({5, 0}, 2, 1, 0, kPi);
     },
     {{3, 3}, {7, 3}}},
    {"elliptic arc away from the line", []() -> std::unique_ptr<Edge2d> {
         // This ellipse meets the line at angles 0 and pi, both outside the range 0.5 to 2.5.
         return MakeEllipticArc({5, 0}, 2, 1, 0.5, 2.5);
     },
     {}},
    {"tangent ellipse", []() -> std::unique_ptr<Edge2d> {
         return MakeEllipticArc({5, 1}, 2, 1, 0, kTwoPi);
     },
     {}},
    {"foreign kind", []() -> std::unique_ptr<Edge2d> { return std::make_unique<ForeignEdge>(7); },
     {}},
};

void ExpectHits(const std::vector<EdgeHit2d>& got, const std::vector<EdgeHit2d>& expected,
                const std::string& what) {
    // The size is asserted first because the loop indexes both lists. Hits are compared by
    // position, so the order in which they are returned is part of what the table fixes.
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].param, expected[i].param, 1e-9) << what << " hit " << i;
        EXPECT_EQ(got[i].side, expected[i].side) << what << " hit " << i;
    }
}

TEST(Line2d, IntersectEdgeTableUnderRigidPlacements) {
    const Line2d axis = MakeLine(Point2d{0, 0}, Point2d{1, 0});
    for (const EdgeHitCase& c : kXAxisCases) {
        for (const Placement& pl : Placements()) {
            const std::unique_ptr<Edge2d> edge = c.make();
            // Only kinds up to 2 are handed to the placement. The foreign edge is built again
            // where it was, which is harmless to the row because it expects no hits anywhere.
            std::unique_ptr<Edge2d> moved =
                edge->GetKind() <= 2 ? pl.Apply(*edge) : c.make();
            Line2d line = pl.Apply(axis);
            std::vector<EdgeHit2d> hits;
            line.IntersectEdge(*moved, hits);
            ExpectHits(hits, c.expected, std::string(c.name) + " at angle " +
                                             std::to_string(pl.angle));
        }
    }
}

TEST(Line2d, IntersectEdgeLeavesOverlapsAlone) {
    Line2d axis = MakeLine(Point2d{0, 0}, Point2d{1, 0});
    Segment2d s(Point2d{1, 0}, Point2d{3, 0});
    std::vector<EdgeHit2d> hits;
    std::vector<ParamInterval> overlaps;
    // Even when a list for overlaps is supplied, a collinear segment is reported neither there nor
    // as a hit.
    axis.IntersectEdge(s, hits, &overlaps);
    EXPECT_TRUE(hits.empty());
    EXPECT_TRUE(overlaps.empty());
}

// A brute-force oracle: the line's crossings with a sampled elliptic arc.
TEST(Line2d, EllipticArcHitsMatchSampledCrossings) {
    std::mt19937 gen(11);
    std::uniform_real_distribution<double> u01(0.0, 1.0);
    int checked = 0;
    for (int trial = 0; trial < 40; ++trial) {
        // Since a is at least 1, 0.3 + 0.7a never exceeds a, so b stays the smaller semi-axis. The
        // span stays below 5.8, short of a full turn.
        const double a = 1 + 3 * u01(gen), b = 0.3 + 0.7 * a * u01(gen);
        const double e0 = kTwoPi * u01(gen), span = 0.3 + 5.5 * u01(gen);
        auto arc = MakeEllipticArc({4 * u01(gen) - 2, 4 * u01(gen) - 2}, a, b, e0, e0 + span,
                                   kTwoPi * u01(gen), u01(gen) < 0.5);
        Line2d line = MakeLine({4 * u01(gen) - 2, 4 * u01(gen) - 2},
                               {std::cos(kTwoPi * u01(gen)), std::sin(kTwoPi * u01(gen))});
        std::vector<EdgeHit2d> hits;
        line.IntersectEdge(*arc, hits);
        // Sign changes of the signed distance along the arc.
        std::vector<double> expected;
        const int n = 20000;
        Point2d prev;
        arc->ellipse.Evaluate(prev, e0);
        // Cross product of the unit direction with the offset from the origin: positive to the
        // left of the line, negative to the right.
        auto dist = [&](const Point2d& p) {
            return line.direction.x * (p.y - line.origin.y) - line.direction.y * (p.x - line.origin.x);
        };
        for (int i = 1; i <= n; ++i) {
            Point2d p;
            arc->ellipse.Evaluate(p, e0 + span * i / n);
            // Zero counts as non-negative, so a sample that falls exactly on the line does not
            // produce two sign changes for one crossing.
            if ((dist(prev) < 0) != (dist(p) < 0)) {
                expected.push_back((p.x - line.origin.x) * line.direction.x +
                                   (p.y - line.origin.y) * line.direction.y);
            }
            prev = p;
        }
        if (expected.empty() && hits.empty()) continue;
        ASSERT_EQ(hits.size(), expected.size()) << "trial " << trial;
        for (const EdgeHit2d& h : hits) {
            bool near = false;
            // A sampling step is at most 5.8 / 20000 = 2.9e-4 in angle and moves the point by at
            // most a times that, so the recorded sample lies well within 1e-3 * a of the true
            // crossing.
            for (double t : expected) near = near || std::fabs(t - h.param) < 1e-3 * a;
            EXPECT_TRUE(near) << "trial " << trial << " param " << h.param;
            EXPECT_EQ(h.side, 3);
        }
        ++checked;
    }
    // Trials where neither method finds a crossing are not counted, so this keeps the test from
    // passing on misses alone.
    EXPECT_GT(checked, 10);
}

}  // namespace
