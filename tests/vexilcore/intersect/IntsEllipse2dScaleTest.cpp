#include <gtest/gtest.h>

#include <cmath>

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

INSTANTIATE_TEST_SUITE_P(Scales, IntsEllipse2dScale,
                         ::testing::Values(ScaleCase{1e-3}, ScaleCase{1}, ScaleCase{1e4}));

}  // namespace
