#include <gtest/gtest.h>

#include <cmath>

#include "CurveTestSupport.h"
#include "geometry/Circle3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/Globals.h"

namespace {
using namespace curvetest;

// Points on a circle and an ellipse next to the angles 0, pi and 2 pi,
// where the cosine is flat (below about 1.5e-8 it rounds to exactly 1):
// the angle of the point comes back to rounding.
constexpr double kNearFlat[] = {
    1e-12,      1e-9,       1e-6,       1e-5,       4e-5,           1e-3,           0.5,
    kPi - 1e-9, kPi - 1e-5, kPi + 1e-9, kPi + 4e-5, 2 * kPi - 1e-5, 2 * kPi - 4e-5, 2 * kPi - 1e-9};

// The point at eccentric angle t, built from the frame directly rather than
// by the classes' own evaluation.
Point3d InFrame(const Point3d& o, const Vector3d& x, const Vector3d& y, double a, double b,
                double t) {
    const double u = a * std::cos(t), v = b * std::sin(t);
    return Point3d{o.x + u * x.x + v * y.x, o.y + u * x.y + v * y.y, o.z + u * x.z + v * y.z};
}

TEST(Round3dAngleOfPoint, AnglesNearZeroAndPiComeBack) {
    Vector3d n{1, -2, 2};
    Normalize(n);
    const Circle3d circle(Point3d{0.5, -1, 2}, n, 3.0);
    const Ellipse3d ellipse(Point3d{-1, 4, 0.25}, n, circle.xAxis, 2.5, 0.75);
    for (const double t : kNearFlat) {
        const Point3d p = InFrame(circle.centre, circle.xAxis, circle.yAxis, 3.0, 3.0, t);
        const Point3d q = InFrame(ellipse.centre, ellipse.xAxis, ellipse.yAxis, 2.5, 0.75, t);
        // The points carry the rounding of coordinates of about 4, against
        // radii of 3 and 0.75.
        EXPECT_LT(AngleGap(circle.ParamOfPoint(p), t), 1e-15) << "circle, t = " << t;
        EXPECT_LT(AngleGap(ellipse.ParamOfPoint(q), t), 4e-15) << "ellipse, t = " << t;
    }
}

TEST(Round3dAngleOfPoint, AxisPointsAndRangeEnds) {
    const Circle3d c(ZeroPoint, UnitZ, UnitX, 2.0);
    EXPECT_EQ(c.ParamOfPoint(Point3d{2, 0, 0}), 0.0);
    EXPECT_NEAR(c.ParamOfPoint(Point3d{-2, 0, 0}), kPi, 1e-15);
    // A point just past the radius along x keeps acos in its domain.
    EXPECT_EQ(c.ParamOfPoint(Point3d{2 * (1 + 1e-15), 0, 0}), 0.0);
    EXPECT_NEAR(c.ParamOfPoint(Point3d{-2 * (1 + 1e-15), 0, 0}), kPi, 1e-15);
    const double a = c.ParamOfPoint(Point3d{0, -2, 0});
    EXPECT_NEAR(a, 1.5 * kPi, 1e-15);
    // A point a hair below the x axis, a hair off the circle, lies just
    // before 2 pi (an arc over [0, pi/2] does not hold it), not at 0.
    const double t = -3.75e-9;
    const double below =
        c.ParamOfPoint(Point3d{2 * (1 + 1e-12) * std::cos(t), 2 * (1 + 1e-12) * std::sin(t), 0});
    EXPECT_NEAR(below, 2 * kPi + t, 1e-15);
}
}  // namespace
