// Pieces of chart curves inside a region, and the sided point test of the
// periodic parameter square.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Regions2d.h"
#include "faces/RegionClip2d.h"
#include "faces/RegionOverlap2d.h"
#include "geometry/Ellipse2d.h"
#include "geometry/Globals.h"

namespace {

using namespace regions2d;
using Intervals = std::vector<ParamInterval>;

bool InIntervals(const Intervals& list, double t) {
    for (const ParamInterval& i : list)
        if (t >= i.lo && t <= i.hi) return true;
    return false;
}

bool InUnitSquare(const Point2d& p) { return p.x > 0 && p.x < 1 && p.y > 0 && p.y < 1; }

struct PolylineCase {
    const char* name;
    std::vector<Point2d> points;
    bool startsInside;
    Intervals expected;
};

class PolylineClip : public ::testing::TestWithParam<PolylineCase> {};

TEST_P(PolylineClip, KeepsThePiecesInsideTheSquare) {
    const PolylineCase& c = GetParam();
    Region square;
    square.Loop(Rect(0, 0, 1, 1));
    Polyline2d polyline(c.points, false);
    Intervals out{{-3, -2}};  // emptied first
    ClipPolylineToRegion(square.View(), polyline, c.startsInside, out);
    ExpectIntervals(out, c.expected, 1e-12);
    // Samples of the polyline away from the crossings agree with the square.
    for (int i = 0; i <= 1000; ++i) {
        const double t = i / 1000.0;
        bool nearEnd = false;
        for (const ParamInterval& e : c.expected)
            nearEnd = nearEnd || std::fabs(t - e.lo) < 2e-3 || std::fabs(t - e.hi) < 2e-3;
        Point2d p;
        polyline.Evaluate(p, t);
        if (nearEnd || std::fabs(p.x) < 1e-12 || std::fabs(p.y) < 1e-12) continue;
        EXPECT_EQ(InIntervals(out, t), InUnitSquare(p)) << t;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PolylineClip,
    ::testing::Values(
        PolylineCase{"StartsInsideLeavesOnce", {{0.5, 0.5}, {1.5, 0.5}}, true, {{0, 0.5}}},
        PolylineCase{"StartsOutsideEndsInside", {{-0.5, 0.5}, {0.5, 0.5}}, false, {{0.5, 1}}},
        PolylineCase{"StartOnTheBoundaryInside", {{0, 0.5}, {2, 0.5}}, true, {{0, 0.5}}},
        PolylineCase{"StartOnTheBoundaryOutside", {{0, 0.5}, {-2, 0.5}}, false, {}},
        PolylineCase{"InsideWithoutHits", {{0.2, 0.2}, {0.8, 0.3}, {0.5, 0.9}}, true, {{0, 1}}},
        PolylineCase{"OutsideWithoutHits", {{2, 2}, {3, 2}}, false, {}},
        // Enters on its first piece at 1/3, leaves on its second at 2/3.
        PolylineCase{"InAndOut", {{-1, 0.5}, {0.5, 0.5}, {0.5, 2}}, false, {{1.0 / 3, 2.0 / 3}}},
        PolylineCase{"ThroughTwice",
                     {{-1, 0.25}, {2, 0.25}, {2, 0.75}, {-1, 0.75}},
                     false,
                     {{1.0 / 9, 2.0 / 9}, {7.0 / 9, 8.0 / 9}}},
        // Through the square, then back past its corner (1, 1), touching it
        // from outside: the touch changes no side, so nothing after it is in.
        PolylineCase{"ThroughThenTouchesACorner",
                     {{-1, 0.5}, {1.5, 0.5}, {2, 0}, {0, 2}},
                     false,
                     {{2.0 / 15, 4.0 / 15}}}),
    [](const auto& row) { return std::string(row.param.name); });

// A circle of radius 1/4 about (1, 1/2) whose angle 0 points into the unit
// square: it runs inside for angles in [0, pi/2] and [3 pi/2, 2 pi].
Circle2d HalfInCircle() {
    Circle2d c;
    c.centre = {1, 0.5};
    c.radius = 0.25;
    c.xAxis = {-1, 0};
    c.yAxis = {0, -1};
    return c;
}

TEST(CurveClip, ACircleEnteringAndLeavingOnceGivesOneIntervalPastTheWrap) {
    Region square;
    square.Loop(Rect(0, 0, 1, 1));
    Circle2d circle = HalfInCircle();
    Intervals out;
    ASSERT_TRUE(ClipCurveToRegion(square.View(), circle, true, out));
    ExpectIntervals(out, {{3 * kPi / 2, 5 * kPi / 2}}, 1e-9);
    for (int i = 0; i < 720; ++i) {
        const double t = kTwoPi * (i + 0.5) / 720;
        Point2d p;
        circle.Evaluate(p, t);
        const bool in = InIntervals(out, t) || InIntervals(out, t + kTwoPi);
        EXPECT_EQ(in, InUnitSquare(p)) << t;
    }
}

TEST(CurveClip, ACircleInsideTheRegionMeetsNoBoundary) {
    Region square;
    square.Loop(Rect(0, 0, 1, 1));
    Circle2d circle = HalfInCircle();
    circle.centre = {0.5, 0.5};
    Intervals out{{1, 2}};
    EXPECT_FALSE(ClipCurveToRegion(square.View(), circle, true, out));
    EXPECT_TRUE(out.empty());
}

TEST(XAxisClip, APlateWithAHoleLeavesTwoPieces) {
    Region plate;
    plate.Loop(Rect(-3, -1, 3, 1)).Loop(Reversed(Rect(-1, -0.5, 1, 0.5)));
    Intervals out;
    ASSERT_TRUE(ClipXAxisToRegion(plate.View(), out));
    ExpectIntervals(out, {{-3, -1}, {1, 3}}, 1e-12);
    for (int i = 0; i <= 600; ++i) {
        const double x = -3.5 + 7.0 * (i + 0.5) / 601;
        const bool expected = std::fabs(x) < 3 && std::fabs(x) > 1;
        EXPECT_EQ(InIntervals(out, x), expected) << x;
    }
}

// A polyline through a unit disc that then runs along the line y = 1, which
// touches the disc at (0, 1) from outside: only the crossing pair bounds an
// interval, so the polyline is in between its crossings (x = -1 and 1 on the
// first of its three pieces) and nowhere after. Both in and out are checked
// against the disc at samples.
TEST(PolylineClip, ATouchAfterTheLastCrossingLeavesTheRestOutside) {
    for (const bool turned : {false, true}) {
        Region disc;
        disc.Arc({0, 0}, 1, 2, 2 + kTwoPi);
        std::vector<Point2d> points{{-2, 0}, {2, 0}, {2, 1 - 1e-11}, {-2, 1 - 1e-11}};
        if (turned) points = Reversed(points);
        Polyline2d polyline(points, false);
        Intervals out;
        ClipPolylineToRegion(disc.View(), polyline, false, out);
        const Intervals expected =
            turned ? Intervals{{1 - 1.0 / 4, 1 - 1.0 / 12}} : Intervals{{1.0 / 12, 1.0 / 4}};
        ExpectIntervals(out, expected, 1e-9);
        for (int i = 0; i <= 1200; ++i) {
            const double t = i / 1200.0;
            Point2d p;
            polyline.Evaluate(p, t);
            const double r = std::hypot(p.x, p.y);
            if (std::fabs(r - 1) < 1e-3) continue;
            EXPECT_EQ(InIntervals(out, t), r < 1) << turned << " " << t;
        }
    }
}

TEST(XAxisClip, ARegionAwayFromTheAxisGivesNothing) {
    Region square;
    square.Loop(Rect(0, 1, 1, 2));
    Intervals out{{0, 1}};
    EXPECT_FALSE(ClipXAxisToRegion(square.View(), out));
    EXPECT_TRUE(out.empty());
}

TEST(RegionClip, EmptyBoundariesGiveNoEvents) {
    Polyline2d polyline(std::vector<Point2d>{{0, 0}, {1, 0}}, false);
    Intervals out;
    ClipPolylineToRegion({}, polyline, true, out);
    ExpectIntervals(out, {{0, 1}}, 0);
    ClipPolylineToRegion({}, polyline, false, out);
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(ClipXAxisToRegion({}, out));
    EXPECT_FALSE(PointInRegionBySide(nullptr, {1, 1}, {}));
}

// The rectangle [5, 2 pi] x [1, 2] of the periodic square, its right side on
// the seam u = 2 pi; drawn counter-clockwise with the region on the left
// (id 0) or clockwise with it on the right (id 1).
Region SeamRectangle(bool clockwise) {
    Region r;
    const auto loop = Rect(5, 1, kTwoPi, 2);
    r.Loop(clockwise ? Reversed(loop) : loop, {}, clockwise ? 1 : 0);
    return r;
}

struct SideCase {
    const char* name;
    Point2d point;
    bool inside;
};

class SidedPoint : public ::testing::TestWithParam<SideCase> {};

TEST_P(SidedPoint, TheNearestCrossingBehindThePointDecides) {
    for (const bool clockwise : {false, true}) {
        Region r = SeamRectangle(clockwise);
        EXPECT_EQ(PointInRegionBySide(nullptr, GetParam().point, r.View()), GetParam().inside)
            << (clockwise ? "clockwise" : "counter-clockwise");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SidedPoint,
                         ::testing::Values(SideCase{"Inside", {5.5, 1.5}, true},
                                           SideCase{"LeftOfIt", {4, 1.5}, false},
                                           SideCase{"Below", {5.5, 0.5}, false},
                                           SideCase{"Above", {6, 3}, false},
                                           SideCase{"SeamImageOnTheBoundary", {0, 1.5}, false},
                                           SideCase{"OnTheLeftSide", {5, 1.5}, false}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(SidedPoint, AnEdgeStartingOnTheSeamIsInsideWhenItHeadsIntoTheRegion) {
    struct Heading {
        Point2d to;
        bool into;
    };
    // From (0, 1.5), whose image (2 pi, 1.5) lies on the rectangle's right
    // side: -u runs into the rectangle, +u away, +v along the side.
    const Heading headings[] = {{{-1, 1.5}, true}, {{1, 1.5}, false}, {{0, 2.5}, false}};
    for (const bool clockwise : {false, true}) {
        Region r = SeamRectangle(clockwise);
        for (const Heading& h : headings) {
            Segment2d edge({0, 1.5}, h.to);
            EXPECT_EQ(PointInRegionBySide(&edge, {9, 9}, r.View()), h.into)
                << h.to.x << ", " << h.to.y << (clockwise ? " clockwise" : "");
        }
    }
}

// An ellipse (semi-axes 2 and 1 about the origin, turned by 0.3) and
// polylines passing its end of the minor axis, (0, 1) before the turn,
// along the tangent there within the tolerance, off the middle of a piece:
// one crossing of the line with the ellipse, as the intersector sees a
// line that near, and no change of side. Open, the polyline first runs
// through the ellipse along its major axis (crossing at x = -2 and 2 on
// its first of three pieces) and is nowhere inside after; closed, a
// rectangle touching the ellipse from outside is nowhere inside. At sizes
// 1e-3, 1 and 1e4 with the tolerance 1e-9 of the size, the passing line
// 0.3 tolerances inside the ellipse and outside it.
TEST(PolylineClip, ATangentToAnEllipseChangesNoSide) {
    constexpr double kAngle = 0.3;
    const double c = std::cos(kAngle), sn = std::sin(kAngle);
    for (const double size : {1e-3, 1.0, 1e4}) {
        const double tol = 1e-9 * size;
        ActiveToleranceScope scope(tol);
        const auto turn = [&](Point2d p) {
            return Point2d{size * (c * p.x - sn * p.y), size * (sn * p.x + c * p.y)};
        };
        Region ellipse;
        auto arc = std::make_unique<EllipticArc2d>();
        arc->ellipse.centre = {0, 0};
        arc->ellipse.semiMajor = 2 * size;
        arc->ellipse.semiMinor = size;
        arc->ellipse.xAxis = {c, sn};
        arc->ellipse.yAxis = {-sn, c};
        arc->startAngle = 0;
        arc->endAngle = kTwoPi;
        ellipse.owned.push_back(std::move(arc));
        const auto inside = [&](const Point2d& p) {
            const double x = (c * p.x + sn * p.y) / (2 * size), y = (-sn * p.x + c * p.y) / size;
            return x * x + y * y < 1;
        };
        for (const double off : {-0.3, 0.3}) {
            const double y = 1 - off * 1e-9;
            for (const bool closed : {false, true}) {
                std::vector<Point2d> points =
                    closed ? std::vector<Point2d>{{-3, y}, {-3, 3}, {3, 3}, {3, y}}
                           : std::vector<Point2d>{{-3, 0}, {3, 0}, {3, y}, {-3, y}};
                for (Point2d& p : points) p = turn(p);
                Polyline2d polyline(points, closed);
                Intervals out;
                ClipPolylineToRegion(ellipse.View(), polyline, false, out);
                const Intervals expected =
                    closed ? Intervals{} : Intervals{{1.0 / 18, 5.0 / 18}};
                ExpectIntervals(out, expected, 1e-9);
                const std::string what = std::string(closed ? "closed" : "open") + " at size " +
                                         std::to_string(size) + ", line " +
                                         std::to_string(off) + " tolerances in";
                for (int i = 0; i <= 1800; ++i) {
                    const double t = (i + 0.5) / 1801.0;
                    Point2d p;
                    polyline.Evaluate(p, t);
                    // Off the crossings and the tangent's neighbourhood.
                    const double x = (c * p.x + sn * p.y) / size, yy = (-sn * p.x + c * p.y) / size;
                    if (std::fabs(x * x / 4 + yy * yy - 1) < 1e-3) continue;
                    EXPECT_EQ(InIntervals(out, t), inside(p)) << what << " at " << t;
                }
            }
        }
    }
}

// A closed polyline resting on an ellipse at its vertex P, its two pieces
// there a tiny angle beta off the ellipse's tangent, the rest far outside
// (the vertex of a sampled section put on a rim the section touches). P
// within the tolerance of the ellipse, on either side, only touches: no
// piece is inside. Three tolerances inside, the pieces at P cross in and
// out where their lines meet the ellipse in closed form. At sizes 1e-3, 1
// and 1e4 with the tolerance 1e-9 of the size, at the origin and far off.
TEST(PolylineClip, AVertexRestingOnAnEllipseChangesNoSide) {
    constexpr double kAngle = 0.3, kTheta = 1.1;
    const double c = std::cos(kAngle), sn = std::sin(kAngle);
    for (const double size : {1e-3, 1.0, 1e4})
        for (const double far : {0.0, 1e6}) {
            const double tol = 1e-9 * size;
            ActiveToleranceScope scope(tol);
            const double a = 2 * size, b = size;
            // 1e6 out, or 1e6 sizes for the smallest: below that a double
            // 1e6 out no longer resolves its tolerance.
            const double off = far * std::min(1.0, size);
            const Point2d centre{off, -0.5 * off};
            const Point2d ex{c, sn}, ey{-sn, c};
            Region ellipse;
            auto arc = std::make_unique<EllipticArc2d>();
            arc->ellipse.centre = centre;
            arc->ellipse.semiMajor = a;
            arc->ellipse.semiMinor = b;
            arc->ellipse.xAxis = ex;
            arc->ellipse.yAxis = ey;
            arc->startAngle = 0;
            arc->endAngle = kTwoPi;
            ellipse.owned.push_back(std::move(arc));
            // The point at kTheta, its unit tangent and outward normal.
            const double lx = a * std::cos(kTheta), ly = b * std::sin(kTheta);
            const Point2d on{centre.x + lx * ex.x + ly * ey.x, centre.y + lx * ex.y + ly * ey.y};
            const double tx = -a * std::sin(kTheta), ty = b * std::cos(kTheta);
            Point2d t{tx * ex.x + ty * ey.x, tx * ex.y + ty * ey.y};
            const double tl = std::hypot(t.x, t.y);
            t = {t.x / tl, t.y / tl};
            const Point2d n{t.y, -t.x};
            for (const double share : {0.05, 1e-3})
                for (const double beta : {0.0, 1e-6})
                    for (const double delta : {0.0, 0.5, -0.5, -3.0}) {
                        SCOPED_TRACE(::testing::Message()
                                     << "size " << size << " far " << far << " piece " << share
                                     << " beta " << beta << " delta " << delta);
                        const double length = share * size;
                        const Point2d p{on.x + delta * tol * n.x, on.y + delta * tol * n.y};
                        const double along = length * std::cos(beta), out = length * std::sin(beta);
                        const Point2d q{p.x + along * t.x + out * n.x,
                                        p.y + along * t.y + out * n.y};
                        const Point2d r{on.x + size * n.x, on.y + size * n.y};
                        const Point2d o{p.x - along * t.x + out * n.x,
                                        p.y - along * t.y + out * n.y};
                        // o -> p -> q -> r, closed: four pieces of a quarter each.
                        Polyline2d polyline({o, p, q, r}, true);
                        Intervals got;
                        ClipPolylineToRegion(ellipse.View(), polyline, false, got);
                        if (delta > -1.0) {
                            EXPECT_TRUE(got.empty());
                            continue;
                        }
                        // Where the piece from u along d meets the ellipse, in its
                        // own axes: (x / a)^2 + (y / b)^2 = 1, a quadratic in s.
                        const auto meet = [&](const Point2d& u, const Point2d& v, bool last) {
                            const Point2d w{u.x - centre.x, u.y - centre.y},
                                d{v.x - u.x, v.y - u.y};
                            const double wx = (w.x * ex.x + w.y * ex.y) / a;
                            const double wy = (w.x * ey.x + w.y * ey.y) / b;
                            const double dx = (d.x * ex.x + d.y * ex.y) / a;
                            const double dy = (d.x * ey.x + d.y * ey.y) / b;
                            const double qa = dx * dx + dy * dy, qb = wx * dx + wy * dy;
                            const double qc = wx * wx + wy * wy - 1.0;
                            const double root = std::sqrt(qb * qb - qa * qc);
                            return (last ? -qb + root : -qb - root) / qa;
                        };
                        const Intervals expected{
                            {0.25 * meet(o, p, false), 0.25 + 0.25 * meet(p, q, true)}};
                        // 1e6 out the points' rounding, 2e-10 of the size, moves
                        // the 3-tolerance depth by 7 %, and the crossings with it.
                        const double width = expected[0].hi - expected[0].lo;
                        ExpectIntervals(got, expected, (far > 0.0 ? 0.05 : 1e-3) * width);
                    }
        }
}

}  // namespace
