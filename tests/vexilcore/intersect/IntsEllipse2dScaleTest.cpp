#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "geometry/Globals.h"
#include "intersect/IntsEllipse2d.h"
#include "vexilcore/geometry/Shapes2d.h"

namespace {

using namespace shapes2d;

// Answers at model scales far from unit size, with the tolerance scaled
// with the model (1e-9 of the size), must be those at unit size.
struct ScaleCase {
    double scale;
};

class IntsEllipse2dScale : public ::testing::TestWithParam<ScaleCase> {};

// A copy of an ellipse shifted by a tenth of the tolerance is the same
// ellipse at every scale.
TEST_P(IntsEllipse2dScale, CopyWithinTheToleranceCoincides) {
    const double s = GetParam().scale, tol = 1e-9 * s;
    ActiveToleranceScope scope(tol);
    Ellipse2d own, other;
    SetEllipse(own, {0, 0}, 2 * s, s, 0.3);
    SetEllipse(other, {0.1 * tol, -0.1 * tol}, 2 * s + tol, s, 0.3);
    IntsEllipse2d ints(own);
    EXPECT_TRUE(ints.IntersectEllipse2d(other));
    EXPECT_EQ(ints.status, IntsCoincidentEllipses);
}

// A circle beside the end of an ellipse's major axis with a clearance of
// ten tolerances or more meets nothing at every scale.
TEST_P(IntsEllipse2dScale, ClearanceOfTenTolerancesIsApart) {
    const double s = GetParam().scale, tol = 1e-9 * s;
    ActiveToleranceScope scope(tol);
    Ellipse2d own, other;
    SetEllipse(own, {0, 0}, 2 * s, s);
    for (double gap : {10 * tol, 100 * tol, 1000 * tol}) {
        SetEllipse(other, {3 * s + gap, 0}, s, s);
        IntsEllipse2d ints(own);
        EXPECT_FALSE(ints.IntersectEllipse2d(other) && !ints.points.empty()) << gap / tol;
    }
}

// A second ellipse with semi-axes sx (along x) and sy, centred on the x axis
// of an axis-aligned first ellipse (a, b) at its vertex (a, 0): outside it
// at x = a + sx - depth, or inside it at x = a - sx + depth; depth < 0 is a
// clearance.
struct VertexPair {
    double a, b, sx, sy;
    bool inside;
};

// Closed form: y^2 = b^2 (1 - x^2/a^2) in the second equation leaves
// x^2 (1/sx^2 - k/a^2) - 2 c x / sx^2 + c^2/sx^2 + k - 1 = 0, k = b^2/sy^2.
std::vector<Point2d> VertexPairPoints(const VertexPair& v, double c) {
    const double k = v.b * v.b / (v.sy * v.sy);
    const double A = 1 / (v.sx * v.sx) - k / (v.a * v.a);
    const double B = -2 * c / (v.sx * v.sx);
    const double C = c * c / (v.sx * v.sx) + k - 1;
    const double D = B * B - 4 * A * C;
    std::vector<Point2d> out;
    if (D < 0) return out;
    const double q = -0.5 * (B + std::copysign(std::sqrt(D), B));
    for (double x : {q / A, C / q}) {
        const double r = (1 - x / v.a) * (1 + x / v.a);
        if (r < 0 || std::fabs(x - c) > v.sx) continue;
        const double y = v.b * std::sqrt(r);
        out.push_back({x, y});
        out.push_back({x, -y});
    }
    return out;
}

// Near-tangent pairs crossing by 3 to 100 tolerances meet at the two closed-form
// points; a clearance of 3 tolerances meets nothing; an exact touch, or a
// clearance or crossing of half a tolerance, is one point. Both orders,
// under a rigid placement, at every scale.
TEST_P(IntsEllipse2dScale, NearTangentPairsAgainstClosedForm) {
    const double s = GetParam().scale, tol = 1e-9 * s;
    ActiveToleranceScope scope(tol);
    const VertexPair pairs[] = {
        {2, 1, 1.5, 0.7, false},
        {2, 1, 0.6, 1.2, false},
        {1, 1, 3, 2, false},
        {2, 1, 0.5, 0.4, true},
        {1, 1, 0.3, 0.5, true},
    };
    const Placement placement{0.7, {0.3 * s, -0.2 * s}};
    for (const VertexPair& v : pairs) {
        for (double depth : {-3.0, -0.5, 0.0, 0.5, 3.0, 10.0, 100.0}) {
            const double d = depth * 1e-9;  // at unit size
            const double c = v.inside ? v.a - v.sx + d : v.a + v.sx - d;
            const std::vector<Point2d> expected = VertexPairPoints(v, c);
            Ellipse2d e1, e2;
            SetEllipse(e1, {0, 0}, v.a * s, v.b * s);
            if (v.sx >= v.sy)
                SetEllipse(e2, {c * s, 0}, v.sx * s, v.sy * s);
            else
                SetEllipse(e2, {c * s, 0}, v.sy * s, v.sx * s, kPi / 2);
            placement.ApplyTo(e1);
            placement.ApplyTo(e2);
            for (bool swapped : {false, true}) {
                IntsEllipse2d ints(swapped ? e2 : e1);
                ints.IntersectEllipse2d(swapped ? e1 : e2);
                const std::string where = "a=" + std::to_string(v.a) + " sx=" + std::to_string(v.sx) +
                                          " depth=" + std::to_string(depth) +
                                          (swapped ? " swapped" : "");
                if (depth < -1) {
                    EXPECT_TRUE(ints.points.empty()) << where;
                    continue;
                }
                // Within a tolerance either way: one touching point.
                if (std::fabs(depth) < 1) {
                    ASSERT_EQ(ints.points.size(), 1u) << where;
                    const Point2d p = placement.Apply(Point2d{v.a * s, 0});
                    EXPECT_LT(std::hypot(ints.points[0].x - p.x, ints.points[0].y - p.y), 1e3 * tol)
                        << where;
                    continue;
                }
                ASSERT_EQ(expected.size(), 2u) << where;
                ASSERT_EQ(ints.points.size(), 2u) << where;
                EXPECT_EQ(ints.status, IntsMany);
                for (const Point2d& q : expected) {
                    const Point2d p = placement.Apply(Point2d{q.x * s, q.y * s});
                    double nearest = 1e300;
                    for (const Point2d& f : ints.points)
                        nearest = std::min(nearest, std::hypot(f.x - p.x, f.y - p.y));
                    EXPECT_LT(nearest, tol) << where;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, IntsEllipse2dScale,
                         ::testing::Values(ScaleCase{1e-3}, ScaleCase{1}, ScaleCase{1e4}));

}  // namespace
