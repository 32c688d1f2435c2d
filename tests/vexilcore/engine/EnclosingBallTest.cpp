// The smallest enclosing ball against sets whose smallest ball is known in
// closed form, and on random clouds against the bounds every enclosing ball
// obeys: it holds every point, it is no smaller than half the widest pair,
// and no larger than the ball about the bounding box's centre.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/EnclosingBall.h"

namespace {

using vexil::detail::SmallestEnclosingBall;

constexpr double kPi = 3.14159265358979323846;

double Distance(const Point3d& a, const Point3d& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}


// Points on a sphere of radius 3 about (1, -2, 0.5): on a whole sphere, and on
// a closed hemisphere (its equator circle already needs the full radius), the
// smallest ball is the sphere itself.
TEST(EnclosingBall, PointsOnASphereGiveTheSphere) {
    const Point3d c{1, -2, 0.5};
    const double r = 3;
    for (const bool whole : {true, false}) {
        std::vector<Point3d> points;
        const int stacks = 40, slices = 64;
        for (int s = 0; s <= stacks; ++s) {
            const double phi = (whole ? kPi : kPi / 2) * s / stacks;
            for (int k = 0; k < slices; ++k) {
                const double th = 2 * kPi * k / slices;
                points.push_back({c.x + r * std::sin(phi) * std::cos(th),
                                  c.y + r * std::sin(phi) * std::sin(th), c.z + r * std::cos(phi)});
            }
        }
        const auto ball = SmallestEnclosingBall(points);
        EXPECT_NEAR(ball.radius, r, 1e-9) << (whole ? "sphere" : "hemisphere");
        EXPECT_NEAR(Distance(ball.centre, c), 0.0, 1e-7) << (whole ? "sphere" : "hemisphere");
    }
}

TEST(EnclosingBall, SmallSetsHaveTheirTextbookBalls) {
    // Two points: the ball on their segment. An obtuse triangle: the ball on
    // its longest side. A regular tetrahedron of edge 2 sqrt 2: circumradius sqrt 3.
    const auto two = SmallestEnclosingBall({{0, 0, 0}, {4, 0, 0}});
    EXPECT_NEAR(two.radius, 2.0, 1e-12);
    EXPECT_NEAR(Distance(two.centre, {2, 0, 0}), 0.0, 1e-12);
    const auto obtuse = SmallestEnclosingBall({{-2, 0, 0}, {2, 0, 0}, {0, 0.5, 0}});
    EXPECT_NEAR(obtuse.radius, 2.0, 1e-12);
    const auto tetra = SmallestEnclosingBall({{1, 1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}});
    EXPECT_NEAR(tetra.radius, std::sqrt(3.0), 1e-12);
    EXPECT_NEAR(Distance(tetra.centre, {0, 0, 0}), 0.0, 1e-12);
    EXPECT_LT(SmallestEnclosingBall({}).radius, 0.0);
}

TEST(EnclosingBall, RandomCloudsStayWithinTheBoundsOfEveryEnclosingBall) {
    std::mt19937 rng(41);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int trial = 0; trial < 40; ++trial) {
        const int n = 5 + trial * 37;
        const double stretch = 1.0 + trial % 5;
        std::vector<Point3d> points;
        for (int i = 0; i < n; ++i) points.push_back({stretch * u(rng), u(rng), 0.3 * u(rng)});
        if (trial % 3 == 0)  // flat clouds: every point in one plane
            for (Point3d& p : points) p.z = 0.25;
        const auto ball = SmallestEnclosingBall(points);
        double widest = 0.0;
        Point3d lo = points[0], hi = points[0];
        for (const Point3d& p : points) {
            EXPECT_LE(Distance(p, ball.centre), ball.radius * (1 + 1e-12)) << trial;
            for (const Point3d& q : points) widest = std::max(widest, Distance(p, q));
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        const Point3d mid{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
        double boxBall = 0.0;
        for (const Point3d& p : points) boxBall = std::max(boxBall, Distance(p, mid));
        EXPECT_GE(ball.radius, widest / 2 * (1 - 1e-12)) << trial;
        EXPECT_LE(ball.radius, boxBall * (1 + 1e-12)) << trial;
    }
}

}  // namespace
