/*
 * Checks the circle in space and its arc: angle of a point, derivatives, frames, validity,
 * distance, transformation and corner rectangles. Most tests draw circles from a fixed seed and
 * compare the closed formulas with an independent result, such as finite differences, brute-force
 * sampling or the transformed image of single points. A tolerance of 0.0 marks values that must
 * agree exactly, not just closely.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "CurveTestSupport.h"
#include "geometry/Circle3d.h"
#include "geometry/Globals.h"

namespace {
using namespace curvetest;

Circle3d RandomCircle(std::mt19937& rng) {
    std::uniform_real_distribution<double> r(0.5, 5.0);
    // The draws are function arguments, so the compiler picks their order and one seed may give
    // other circles elsewhere; tests must not rely on particular ones. The x axis is left for the
    // constructor to derive from the normal.
    return Circle3d(RandomPoint(rng, 5.0), RandomUnit(rng), r(rng));
}

TEST(Circle3d, PointOnCases) {
    const Circle3d c(ZeroPoint, UnitZ, UnitX, 2.0);
    // Lies outside the range of returned angles, so a call that leaves it untouched fails the next
    // check.
    double t = -9;
    EXPECT_TRUE(c.IsPointOn(Point3d{2, 0, 0}, &t));
    EXPECT_EQ(t, 0.0);
    EXPECT_TRUE(c.IsPointOn(Point3d{0, -2, 0}, &t));
    // The angle -pi/2 comes back as 3 pi/2, whereas -0.1 below stays negative: results run from
    // -pi/4 to 7 pi/4, which keeps points just before the start close to 0.
    EXPECT_NEAR(t, 1.5 * kPi, 1e-15);
    EXPECT_TRUE(c.IsPointOn(Point3d{2 * std::cos(0.1), -2 * std::sin(0.1), 0}, &t));
    EXPECT_NEAR(t, -0.1, 1e-14);  // not wrapped
    EXPECT_FALSE(c.IsPointOn(Point3d{1, 0, 0}, &t));
    EXPECT_FALSE(c.IsPointOn(Point3d{0, 0, 0.01}, &t));
    // The centre has no direction and hence no angle; it must be refused like any other point off
    // the circle.
    EXPECT_FALSE(c.IsPointOn(ZeroPoint, &t));
    EXPECT_TRUE(c.IsPointOn(Point3d{0, 2, 0}, nullptr));
}

TEST(Circle3d, EvaluateParamAndDerivativesRoundTrip) {
    std::mt19937 rng(31);
    std::uniform_real_distribution<double> angle(0.0, 2 * kPi);
    for (int i = 0; i < 100; ++i) {
        const Circle3d c = RandomCircle(rng);
        EXPECT_TRUE(c.IsValid());
        const double t = angle(rng);
        const Point3d p = At(c, t);
        EXPECT_NEAR(Dist(p, c.centre), c.radius, 1e-12);
        // ParamOfPoint is near-exact away from the clamp at 0 and pi.
        EXPECT_LT(AngleGap(c.ParamOfPoint(p), t), 1e-4);
        double on = 0;
        ASSERT_TRUE(c.IsPointOn(p, &on));
        EXPECT_LT(AngleGap(on, t), 1e-9);
        EXPECT_GE(on, -kPi / 4 - 1e-12);
        EXPECT_LT(on, 1.75 * kPi + 1e-12);
        Point3d q;
        Vector3d d1, d2;
        ASSERT_TRUE(c.Derivatives(t, &q, &d1, &d2));
        ExpectPointNear(q, p, 0.0);
        ExpectPointNear(d1, FiniteFirst(c, t, 1e-6), 1e-7 * c.radius);
        // A second difference divides rounding errors by the square of the step, so it needs a
        // larger step than the first: 1e-16 over (1e-4)^2 is 1e-8, but over (1e-6)^2 it would be
        // 1e-4.
        ExpectPointNear(d2, FiniteSecond(c, t, 1e-4), 1e-5 * c.radius);
    }
}

TEST(Circle3d, FrameFromNormalIsShared) {
    const Vector3d n = Vector3d{1, 2, 2};
    Vector3d unit = n;
    Normalize(unit);
    // Centre and radius differ on purpose: the axes may depend on the normal alone, so circles
    // with the same normal measure their angles from the same direction.
    const Circle3d a(Point3d{1, 0, 0}, unit, 1.0), b(Point3d{5, 5, 5}, unit, 3.0);
    ExpectPointNear(a.xAxis, b.xAxis, 0.0);
    ExpectPointNear(a.yAxis, b.yAxis, 0.0);
    EXPECT_NEAR(Dot(a.xAxis, unit), 0.0, 1e-15);
    Vector3d c;
    EXPECT_NEAR(Dot(Cross(a.xAxis, a.yAxis, c), unit), 1.0, 1e-15);
}

TEST(Circle3d, EdgesReverseAndValidity) {
    const Circle3d c(Point3d{1, 1, 1}, UnitZ, UnitX, 2.0);
    // The bounds are given in descending order and the edge must sort them.
    const auto arc = c.MakeEdge(ParamInterval{3.0, 1.0});
    EXPECT_EQ(arc->StartParam(), 1.0);
    EXPECT_EQ(arc->EndParam(), 3.0);
    std::vector<std::unique_ptr<Edge3d>> out;
    c.MakeEdges({{0, 1}, {2, 5}}, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1]->EndParam(), 5.0);

    const auto back = c.Reversed();
    // Reversal keeps the point at angle 0 and runs the other way from there, so angle 0.3 of the
    // reversed circle is -0.3 of the original.
    ExpectPointNear(At(*back, 0.0), At(c, 0.0), 0.0);
    ExpectPointNear(At(*back, 0.3), At(c, -0.3), 1e-15);
    EXPECT_EQ(back->Radius(), 2.0);

    Circle3d bad = c;
    // The two axis lengths bracket the limit of the unit-length check: an excess of 2e-9 is
    // refused, 5e-10 is accepted.
    bad.xAxis = Vector3d{1 + 2e-9, 0, 0};
    EXPECT_FALSE(bad.IsValid());
    bad.xAxis = Vector3d{1 + 5e-10, 0, 0};
    EXPECT_TRUE(bad.IsValid());
    // Restored so that the negative radius is the only thing wrong.
    bad.xAxis = UnitX;
    bad.radius = -1.0;
    EXPECT_FALSE(bad.IsValid());
    Circle3d left(ZeroPoint, UnitZ, UnitX, 1.0);
    left.normal = Vector3d{0, 0, -1};  // left-handed frame
    EXPECT_FALSE(left.IsValid());
}

TEST(Circle3d, AssignCopiesTheFrameOnly) {
    const Circle3d a(Point3d{1, 2, 3}, UnitX, UnitY, 4.0);
    Circle3d b(ZeroPoint, UnitZ, UnitX, 1.0);
    b.Assign(a);
    ExpectPointNear(b.centre, a.centre, 0.0);
    ExpectPointNear(b.normal, a.normal, 0.0);
    ExpectPointNear(b.yAxis, a.yAxis, 0.0);
    // Assign leaves the target's radius alone, so b takes the place and axes of a but stays a
    // circle of radius 1.
    EXPECT_EQ(b.radius, 1.0);
}

// Brute force: dense angle samples, then a local ternary refinement.
double SampledDistanceSquared(const Circle3d& c, const Point3d& p) {
    double bestT = 0, best = 1e300;
    for (int i = 0; i < 720; ++i) {
        const double t = i * 2 * kPi / 720;
        const double d = DistanceSquared(At(c, t), p);
        if (d < best) best = d, bestT = t;
    }
    // The samples are 2 pi / 720 = 0.0087 apart, so 0.01 to either side is sure to enclose the
    // minimum next to the best sample.
    double lo = bestT - 0.01, hi = bestT + 0.01;
    // Each pass keeps two thirds of the interval, and 80 passes shrink 0.02 to about 1.6e-16. This
    // needs a single minimum in the interval, which holds because the squared distance varies as a
    // cosine of the angle.
    for (int k = 0; k < 80; ++k) {
        const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (DistanceSquared(At(c, m1), p) < DistanceSquared(At(c, m2), p)) {
            hi = m2;
        } else {
            lo = m1;
        }
    }
    return DistanceSquared(At(c, (lo + hi) / 2), p);
}

TEST(Circle3d, DistanceSquared) {
    const Circle3d c(Point3d{1, 2, 3}, UnitZ, UnitX, 2.0);
    // From the centre every point of the circle is equally near, so the result is the squared
    // radius although no nearest point stands out.
    EXPECT_EQ(c.DistanceSquared(Point3d{1, 2, 3}), 4.0);
    EXPECT_NEAR(c.DistanceSquared(Point3d{1, 2, 3 + 1.5}), 4.0 + 2.25, 1e-14);
    std::mt19937 rng(41);
    for (int i = 0; i < 30; ++i) {
        const Circle3d r = RandomCircle(rng);
        const Point3d p = RandomPoint(rng, 8.0);
        EXPECT_NEAR(r.DistanceSquared(p), SampledDistanceSquared(r, p), 1e-9);
    }
}

TEST(Circle3d, TransformedIsTheImage) {
    std::mt19937 rng(43);
    for (double scale : {1.0, 0.5, 3.0}) {
        for (int i = 0; i < 10; ++i) {
            const Circle3d c = RandomCircle(rng);
            const Transform3d t = RandomPlacement(rng, scale);
            const auto moved = c.Transformed(&t);
            const auto& m = static_cast<const Circle3d&>(*moved);
            // The scale goes into the radius alone; the axes stay unit vectors, so an angle means
            // the same point before and after.
            EXPECT_NEAR(m.radius, scale * c.radius, 1e-12);
            EXPECT_NEAR(Length(m.xAxis), 1.0, 1e-12);
            EXPECT_NEAR(Length(m.normal), 1.0, 1e-12);
            for (double a : {0.0, 1.0, 2.5, 4.0}) {
                ExpectPointNear(At(m, a), Apply(t, At(c, a)), 1e-11);
            }
            // Without scaling, the axes must be exactly what ApplyToVector returns; normalizing
            // them again could change the last bits and fail here.
            if (scale == 1.0) {
                Vector3d n, x;
                t.ApplyToVector(n, c.normal);
                t.ApplyToVector(x, c.xAxis);
                ExpectPointNear(m.normal, n, 0.0);
                ExpectPointNear(m.xAxis, x, 0.0);
                EXPECT_EQ(m.radius, c.radius);
            }
            // The arc: end points map to the transformed end points.
            const CircularArc3d arc(c, ParamInterval{0.5, 2.0});
            const auto marc = arc.Transformed(&t);
            ExpectPointNear(At(*marc, 0.5), Apply(t, At(arc, 0.5)), 1e-11);
            ExpectPointNear(At(*marc, 2.0), Apply(t, At(arc, 2.0)), 1e-11);
            EXPECT_FALSE(static_cast<const CircularArc3d&>(*marc).cornersValid);
        }
    }
    const Circle3d c(ZeroPoint, UnitZ, UnitX, 1.0);
    // A null transform is allowed and yields a plain copy.
    EXPECT_EQ(static_cast<const Circle3d&>(*c.Transformed(nullptr)).radius, 1.0);
}

TEST(CircularArc3d, TangentIsTheUnitDerivative) {
    std::mt19937 rng(47);
    std::uniform_real_distribution<double> angle(0.1, 6.0);
    for (int i = 0; i < 30; ++i) {
        const Circle3d c = RandomCircle(rng);
        const CircularArc3d arc(c, ParamInterval{0.0, 2 * kPi});
        const double t = angle(rng);
        Vector3d tangent, d1;
        // TangentAt takes a point rather than an angle. The derivative has the length of the
        // radius, so it is normalized before the two are compared.
        arc.TangentAt(At(arc, t), tangent);
        ASSERT_TRUE(arc.Derivatives(t, nullptr, &d1, nullptr));
        Normalize(d1);
        ExpectPointNear(tangent, d1, 1e-6);
        EXPECT_NEAR(Length(tangent), 1.0, 1e-12);
    }
}

TEST(CircularArc3d, CornersAndCopies) {
    const Circle3d unit(ZeroPoint, UnitZ, UnitX, 1.0);
    CircularArc3d quarter(unit, ParamInterval{0.0, kPi / 2});
    Point3d k[4];
    quarter.ComputeCorners(k);
    // The rectangle stands on the chord and reaches the top of the arc. The height is 1 -
    // cos(pi/4) = 0.293 along (0.707, 0.707), which adds 0.207 to x and y, the same as cos(pi/4) -
    // 0.5.
    const double e = std::cos(kPi / 4) - 0.5;
    ExpectPointNear(k[0], Point3d{1, 0, 0}, 1e-15);
    ExpectPointNear(k[1], Point3d{0, 1, 0}, 1e-15);
    ExpectPointNear(k[2], Point3d{1 + e, e, 0}, 1e-15);
    ExpectPointNear(k[3], Point3d{e, 1 + e, 0}, 1e-15);

    // Beyond half a turn the chord no longer spans the arc's width, so the corners are those of
    // the square around the whole circle.
    const CircularArc3d big(unit, ParamInterval{0.0, 1.5 * kPi});
    big.ComputeCorners(k);
    const Point3d square[4] = {{1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}, {1, -1, 0}};
    for (int i = 0; i < 4; ++i) ExpectPointNear(k[i], square[i], 1e-15);

    // Exactly pi: still the chord rectangle.
    const CircularArc3d half(unit, ParamInterval{0.0, kPi});
    half.ComputeCorners(k);
    ExpectPointNear(k[0], Point3d{1, 0, 0}, 1e-15);
    ExpectPointNear(k[1], Point3d{-1, 0, 0}, 1e-15);
    ExpectPointNear(k[2], Point3d{1, 1, 0}, 1e-15);
    ExpectPointNear(k[3], Point3d{-1, 1, 0}, 1e-15);

    quarter.ComputeCorners(quarter.corners);
    // Set by hand so that the copy below has valid corners to drop: it must come out with the flag
    // cleared and the corners zeroed.
    quarter.cornersValid = true;
    const CircularArc3d copy(quarter);
    EXPECT_FALSE(copy.cornersValid);
    ExpectPointNear(copy.corners[0], ZeroPoint, 0.0);
    CircularArc3d assigned(unit, ParamInterval{1, 2});
    // Set beforehand so that a false flag afterwards proves the assignment clears it, while the
    // angle range is taken over.
    assigned.cornersValid = true;
    assigned = quarter;
    EXPECT_FALSE(assigned.cornersValid);
    EXPECT_EQ(assigned.endAngle, kPi / 2);
    // Evaluation is not limited to the range.
    ExpectPointNear(At(quarter, kPi), Point3d{-1, 0, 0}, 1e-15);
}

TEST(RoundHelpers, WithinTolAndDistance) {
    const double tol = 1e-3;
    EXPECT_TRUE(IsWithinTol(&tol, -9e-4));
    // The bound is exclusive: a value equal to the tolerance is not within it.
    EXPECT_FALSE(IsWithinTol(&tol, 1e-3));
    EXPECT_EQ(Distance(Point3d{1, 2, 3}, Point3d{4, 6, 3}), 5.0);
}

}  // namespace
