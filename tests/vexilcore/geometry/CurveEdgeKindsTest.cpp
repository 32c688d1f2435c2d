// The B-spline (kind 3) and polyline (kind 4) edges against the line,
// circle and ellipse curves.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Shapes2d.h"
#include "Spline2dSupport.h"
#include "geometry/BSplineCurve2d.h"
#include "geometry/Polyline2d.h"

namespace {
using namespace shapes2d;
using spline2d::Quadratic;

// param belongs to the curve that IntersectEdge is called on, not to the edge passed in. side is 3
// for a crossing; 17 and 18 mark a piece that ends on the curve, with the rest of it left of the
// line or outside the circle for 17, right or inside for 18.
struct Expected {
    double param;
    int32_t side;
};

// Hits are compared in order, and that order runs along the edge, not by rising param. The size
// check comes first because the loop indexes want by the hits; when it fails it leaves this helper
// only, and the calling test goes on.
void ExpectHits(const std::vector<EdgeHit2d>& hits, const std::vector<Expected>& want,
                const char* name, double tol = 1e-9) {
    ASSERT_EQ(hits.size(), want.size()) << name;
    for (size_t i = 0; i < hits.size(); ++i) {
        EXPECT_NEAR(hits[i].param, want[i].param, tol) << name << " " << i;
        EXPECT_EQ(hits[i].side, want[i].side) << name << " " << i;
    }
}

// Pieces are met one at a time, so a vertex on the line gives two hits, one from each piece that
// ends there. In the closed triangle the side from (3, -1) to (2, 1) crosses at 2.5 before the
// closing side crosses at 1.5. Pieces of zero length add nothing.
TEST(CurveEdgeKinds, LineAgainstPolylines) {
    const Line2d line = MakeLine({0, 0}, {1, 0});
    struct Case {
        const char* name;
        std::vector<Point2d> points;
        bool closed;
        std::vector<Expected> want;
    } cases[] = {
        {"touch at a vertex", {{0, 1}, {2, 0}, {4, 1}}, false, {{2, 17}, {2, 17}}},
        {"crossing at a vertex", {{0, 1}, {2, 0}, {4, -1}}, false, {{2, 17}, {2, 18}}},
        {"two crossings", {{0, 1}, {1, -1}, {3, 1}}, false, {{0.5, 3}, {2, 3}}},
        {"closed triangle", {{1, -1}, {3, -1}, {2, 1}}, true, {{2.5, 3}, {1.5, 3}}},
        {"degenerate pieces skipped", {{0, 1}, {0, 1}, {1, -1}, {1, -1}}, false, {{0.5, 3}}},
        {"apart", {{0, 1}, {4, 2}}, false, {}},
        {"one point", {{0, 0}}, false, {}},
    };
    for (const auto& c : cases) {
        Line2d l = line;
        Polyline2d p(c.points, c.closed);
        std::vector<EdgeHit2d> hits;
        l.IntersectEdge(p, hits);
        ExpectHits(hits, c.want, c.name);
    }
}

// The control points have x = 0, 1, 2, so x = 2t and the param on the line is simply x. In the row
// that touches inside, y = (1 - 2t)^2 reaches 0 at x = 1 without changing sign, and no hit is
// expected; a contact at an end of the curve is reported.
TEST(CurveEdgeKinds, LineAgainstBSplines) {
    struct Case {
        const char* name;
        Point2d a, b, c;
        std::vector<Expected> want;
    } cases[] = {
        // y = -(1-t)^2 + 6t(1-t) - t^2 crosses at x = 1 -+ sqrt(1/2).
        {"two crossings", {0, -1}, {1, 3}, {2, -1}, {{1 - std::sqrt(0.5), 3}, {1 + std::sqrt(0.5), 3}}},
        {"touch inside", {0, 1}, {1, -1}, {2, 1}, {}},
        {"starts on the line, goes left", {0, 0}, {1, 2}, {2, 1}, {{0, 17}}},
        {"ends on the line, comes from the right", {0, -1}, {1, -2}, {2, 0}, {{2, 18}}},
        {"apart", {0, 1}, {1, 2}, {2, 1}, {}},
    };
    for (const auto& c : cases) {
        Line2d l = MakeLine({0, 0}, {1, 0});
        BSplineCurve2d b = Quadratic(c.a, c.b, c.c);
        std::vector<EdgeHit2d> hits;
        l.IntersectEdge(b, hits);
        ExpectHits(hits, c.want, c.name, 1e-7);
        EXPECT_EQ(b.controlPoints[0].x, c.a.x) << "the curve is left as it was";
    }
}

TEST(CurveEdgeKinds, CircleAndEllipseAgainstPolylines) {
    Circle2d circle;
    SetCircle(circle, {0, 0}, 1.0);
    Ellipse2d ellipse;
    SetEllipse(ellipse, {0, 0}, 2.0, 1.0);
    // Params are angles here. With the vertex at (1, 0), the first piece reaches the circle from
    // inside (18) and the second leaves it outwards (17). The ellipse is crossed only later, at
    // (2, 0), hence its single 3 at angle 0.
    struct Case {
        const char* name;
        std::vector<Point2d> points;
        std::vector<Expected> onCircle, onEllipse;
    } cases[] = {
        {"across both", {{-3, 0}, {0, 0.0}, {3, 0}},
         {{kPi, 3}, {0, 3}}, {{kPi, 3}, {0, 3}}},
        {"vertex on the circle", {{0, 0}, {1, 0}, {3, 0}}, {{0, 18}, {0, 17}}, {{0, 3}}},
        {"apart", {{5, 5}, {6, 6}}, {}, {}},
        {"one point", {{0, 0}}, {}, {}},
    };
    for (const auto& c : cases) {
        Polyline2d p(c.points, false);
        std::vector<EdgeHit2d> hits;
        circle.IntersectEdge(p, hits);
        ExpectHits(hits, c.onCircle, c.name);
        // Without this the ellipse's count could include the circle's hits.
        hits.clear();
        ellipse.IntersectEdge(p, hits);
        ExpectHits(hits, c.onEllipse, c.name);
    }
}

TEST(CurveEdgeKinds, CircleAndEllipseAgainstBSplines) {
    Circle2d circle;
    SetCircle(circle, {0, 0}, 1.0);
    Ellipse2d ellipse;
    SetEllipse(ellipse, {0, 0}, 2.0, 1.0);
    // A straight quadratic along y = 0.5 from x = -3 to 3.
    BSplineCurve2d across = Quadratic({-3, 0.5}, {0, 0.5}, {3, 0.5});
    std::vector<EdgeHit2d> hits;
    circle.IntersectEdge(across, hits);
    const double cx = std::sqrt(0.75);
    ExpectHits(hits, {{kPi - std::atan2(0.5, cx), 3}, {std::atan2(0.5, cx), 3}}, "circle", 1e-6);
    hits.clear();
    ellipse.IntersectEdge(across, hits);
    // The ellipse param is the angle t in (2 cos t, sin t), so sin t = 0.5 gives pi/6, the same as
    // on the circle. The polar angle of that point, atan2(0.5, 1.732) = 0.281, would be wrong.
    ExpectHits(hits, {{kPi - std::asin(0.5), 3}, {std::asin(0.5), 3}}, "ellipse", 1e-6);
    // Starting on the circle and leaving it outwards, then ending inside.
    BSplineCurve2d out = Quadratic({1, 0}, {2, 0}, {2, 2});
    hits.clear();
    circle.IntersectEdge(out, hits);
    ExpectHits(hits, {{0, 17}}, "circle end contact", 1e-6);
    BSplineCurve2d in = Quadratic({0, 0}, {0.2, 0}, {0.2, 0.2});
    hits.clear();
    circle.IntersectEdge(in, hits);
    ExpectHits(hits, {}, "inside");
}
}  // namespace
