/*
 * Tests an ellipse in space and the arc cut from it. Random ellipses from fixed seeds are
 * evaluated, and the points are checked in the ellipse's own frame, by finite differences, by
 * mapping them through a transform or by dense sampling. Small cases with semi-axes 2 and 1 or 3
 * and 2 pin down exact values and conventions, such as the order of the corners and the sign of
 * the radius.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "CurveTestSupport.h"
#include "geometry/Ellipse3d.h"
#include "geometry/Globals.h"

namespace {
using namespace curvetest;

// The minor semi-axis is 0.2 to 1 times the major one, so it never exceeds it and the result
// passes IsValid. The value a is drawn beforehand because both semi-axes need it.
Ellipse3d RandomEllipse(std::mt19937& rng) {
    std::uniform_real_distribution<double> r(0.5, 5.0);
    const Vector3d n = RandomUnit(rng);
    Vector3d u, v;
    PerpendicularFrame(n, u, v);
    const double a = r(rng);
    std::uniform_real_distribution<double> ratio(0.2, 1.0);
    return Ellipse3d(RandomPoint(rng, 5.0), n, u, a, a * ratio(rng));
}

TEST(Ellipse3d, PointOnCases) {
    const Ellipse3d e(ZeroPoint, UnitZ, UnitX, 2.0, 1.0);
    double t = -1;
    EXPECT_TRUE(e.IsPointOn(Point3d{2 * std::cos(0.1), -std::sin(0.1), 0}, &t));
    // The point lies at angle -0.1, which must come back as 2 pi - 0.1 because parameters are
    // reported from 0 up to 2 pi.
    EXPECT_NEAR(t, 2 * kPi - 0.1, 1e-14);
    EXPECT_TRUE(e.IsPointOn(Point3d{0, 1, 0}, &t));
    EXPECT_NEAR(t, kPi / 2, 1e-15);
    EXPECT_FALSE(e.IsPointOn(Point3d{0, 2, 0}, &t));
    EXPECT_FALSE(e.IsPointOn(Point3d{2, 0, 1e-3}, &t));
    // Radius gives the major semi-axis with its sign turned, so callers can't use it as a plain
    // length.
    EXPECT_EQ(e.Radius(), -2.0);
    const Ellipse3d f(ZeroPoint, UnitZ, UnitX, 3.0, 2.0);
    EXPECT_EQ(f.Radius(), -3.0);
}

TEST(Ellipse3d, EvaluateParamAndDerivativesRoundTrip) {
    std::mt19937 rng(53);
    std::uniform_real_distribution<double> angle(0.0, 2 * kPi);
    for (int i = 0; i < 100; ++i) {
        const Ellipse3d e = RandomEllipse(rng);
        EXPECT_TRUE(e.IsValid());
        const double t = angle(rng);
        const Point3d p = At(e, t);
        // On the ellipse in its own frame.
        const Vector3d d = Diff(p, e.centre);
        const double X = Dot(d, e.xAxis) / e.semiMajor, Y = Dot(d, e.yAxis) / e.semiMinor;
        EXPECT_NEAR(X * X + Y * Y, 1.0, 1e-12);
        EXPECT_NEAR(Dot(d, e.normal), 0.0, 1e-12);
        // ParamOfPoint is held only to 1e-4 here, while the parameter from IsPointOn must agree to
        // 1e-9.
        EXPECT_LT(AngleGap(e.ParamOfPoint(p), t), 1e-4);
        double on = -1;
        ASSERT_TRUE(e.IsPointOn(p, &on));
        EXPECT_LT(AngleGap(on, t), 1e-9);
        EXPECT_GE(on, 0.0);
        EXPECT_LT(on, 2 * kPi);
        Vector3d d1, d2;
        ASSERT_TRUE(e.Derivatives(t, nullptr, &d1, &d2));
        ExpectPointNear(d1, FiniteFirst(e, t, 1e-6), 1e-7 * e.semiMajor);
        // A second difference divides by the square of its step, so it needs a wider one: rounding
        // of 1e-15 grows to about 1e-7 at 1e-4 but would reach 1e-3 at 1e-6.
        ExpectPointNear(d2, FiniteSecond(e, t, 1e-4), 1e-5 * e.semiMajor);
    }
}

TEST(Ellipse3d, EdgesReverseAndValidity) {
    const Ellipse3d e(ZeroPoint, UnitZ, UnitX, 3.0, 2.0);
    // The interval is kept as given, even with its start above its end; it is neither sorted nor
    // wrapped.
    const auto arc = e.MakeEdge(ParamInterval{3.0, 1.0});
    EXPECT_EQ(arc->StartParam(), 3.0);
    EXPECT_EQ(arc->EndParam(), 1.0);
    const auto back = e.Reversed();
    ExpectPointNear(At(*back, 0.0), At(e, 0.0), 0.0);
    // Reversal keeps the point at 0 and maps t to -t, so the curve is the same but runs the other
    // way.
    ExpectPointNear(At(*back, 0.7), At(e, -0.7), 1e-15);
    EXPECT_EQ(back->Radius(), -3.0);
    Ellipse3d bad = e;
    // The minor semi-axis must lie between 0 and the major one. Zero, where the ellipse flattens
    // to a segment, still counts as valid.
    bad.semiMinor = 3.5;
    EXPECT_FALSE(bad.IsValid());
    bad.semiMinor = -0.1;
    EXPECT_FALSE(bad.IsValid());
    bad.semiMinor = 0.0;
    EXPECT_TRUE(bad.IsValid());
}

TEST(Ellipse3d, TransformedIsTheImage) {
    std::mt19937 rng(59);
    for (double scale : {1.0, 0.5, 2.0}) {
        for (int i = 0; i < 10; ++i) {
            const Ellipse3d e = RandomEllipse(rng);
            const Transform3d t = RandomPlacement(rng, scale);
            const auto moved = e.Transformed(&t);
            const auto& m = static_cast<const Ellipse3d&>(*moved);
            EXPECT_NEAR(m.semiMajor, scale * e.semiMajor, 1e-12);
            EXPECT_NEAR(m.semiMinor, scale * e.semiMinor, 1e-12);
            EXPECT_NEAR(Length(m.yAxis), 1.0, 1e-12);
            for (double a : {0.0, 1.0, 2.5, 4.0}) {
                ExpectPointNear(At(m, a), Apply(t, At(e, a)), 1e-11);
            }
            if (scale == 1.0) {
                Vector3d x;
                t.ApplyToVector(x, e.xAxis);
                // Without scaling, the axis must equal the transformed vector bit for bit, so
                // normalising it again could break this check.
                ExpectPointNear(m.xAxis, x, 0.0);
                EXPECT_EQ(m.semiMajor, e.semiMajor);
            }
            const EllipticArc3d arc(e, ParamInterval{1.0, 2.0});
            const auto marc = arc.Transformed(&t);
            // The arc keeps its parameter range when transformed, so 1.0 and 2.0 still name the
            // images of the same two ends.
            ExpectPointNear(At(*marc, 1.0), Apply(t, At(arc, 1.0)), 1e-11);
            ExpectPointNear(At(*marc, 2.0), Apply(t, At(arc, 2.0)), 1e-11);
        }
    }
}

TEST(EllipticArc3d, TangentIsTheDerivative) {
    const Ellipse3d e(Point3d{1, 0, 0}, UnitZ, UnitX, 2.0, 1.0);
    const EllipticArc3d arc(e, ParamInterval{0.0, 2 * kPi});
    for (double t : {0.3, 1.2, 2.9, 4.4, 5.9}) {
        Vector3d tangent, d1;
        arc.TangentAt(At(arc, t), tangent);
        ASSERT_TRUE(arc.Derivatives(t, nullptr, &d1, nullptr));
        // The tangent is compared with the derivative itself, so it keeps that length and is not a
        // unit vector, unlike the planar arc's. The centre off the origin catches a tangent taken
        // from the raw point instead of its offset from the centre.
        ExpectPointNear(tangent, d1, 1e-6);
    }
}

// The corners against a dense sampling of the arc in its own frame.
TEST(EllipticArc3d, CornersEncloseTheArcTightly) {
    std::mt19937 rng(61);
    std::uniform_real_distribution<double> start(0.0, 2 * kPi), span(0.05, 3.1);
    for (int i = 0; i < 40; ++i) {
        const Ellipse3d e = RandomEllipse(rng);
        // Spans stop at 3.1, just below pi, because an arc of pi gets the rectangle of the whole
        // ellipse, which would not fit its samples tightly.
        const double a0 = start(rng), a1 = a0 + span(rng);
        const EllipticArc3d arc(e, ParamInterval{a0, a1});
        Point3d k[4];
        arc.ComputeCorners(k);
        double xmin = 1e300, xmax = -1e300, ymin = 1e300, ymax = -1e300;
        for (int s = 0; s <= 20000; ++s) {
            const Vector3d d = Diff(At(arc, a0 + (a1 - a0) * s / 20000), e.centre);
            xmin = std::fmin(xmin, Dot(d, e.xAxis));
            xmax = std::fmax(xmax, Dot(d, e.xAxis));
            ymin = std::fmin(ymin, Dot(d, e.yAxis));
            ymax = std::fmax(ymax, Dot(d, e.yAxis));
        }
        // Corners 0 and 2 are opposite, with the largest and the smallest coordinates along the
        // ellipse's axes, so these two fix the rectangle.
        const Vector3d c0 = Diff(k[0], e.centre), c2 = Diff(k[2], e.centre);
        EXPECT_NEAR(Dot(c0, e.xAxis), xmax, 1e-6);
        EXPECT_NEAR(Dot(c0, e.yAxis), ymax, 1e-6);
        EXPECT_NEAR(Dot(c2, e.xAxis), xmin, 1e-6);
        EXPECT_NEAR(Dot(c2, e.yAxis), ymin, 1e-6);
    }
}

TEST(EllipticArc3d, CornerCases) {
    const Ellipse3d e(ZeroPoint, UnitZ, UnitX, 2.0, 1.0);
    Point3d k[4];
    const EllipticArc3d small(e, ParamInterval{0.1, 0.2});
    small.ComputeCorners(k);
    const Point3d s = At(small, 0.1), f = At(small, 0.2);
    // No axis end lies between 0.1 and 0.2, so the ends alone set the rectangle: x falls and y
    // rises along the arc, giving the largest x at the start and the largest y at the end.
    ExpectPointNear(k[0], Point3d{s.x, f.y, 0}, 1e-15);
    ExpectPointNear(k[2], Point3d{f.x, s.y, 0}, 1e-15);
    const EllipticArc3d acrossZero(e, ParamInterval{-0.1, 0.1});
    acrossZero.ComputeCorners(k);
    // The ends only reach 2 cos 0.1 = 1.990; the exact 2 comes from the axis end at angle 0 inside
    // the range.
    EXPECT_EQ(k[0].x, 2.0);
    const EllipticArc3d wide(e, ParamInterval{0.0, kPi});
    wide.ComputeCorners(k);
    // The half arc never goes below y = 0, yet the corners reach -1, since a span of pi takes the
    // full rectangle. They run counterclockwise from (+, +).
    const Point3d full[4] = {{2, 1, 0}, {-2, 1, 0}, {-2, -1, 0}, {2, -1, 0}};
    for (int i = 0; i < 4; ++i) ExpectPointNear(k[i], full[i], 0.0);
    EllipticArc3d cached(e, ParamInterval{0, 1});
    // The flag is set by hand, without computing corners, to show that a copy starts with it
    // cleared.
    cached.cornersValid = true;
    EXPECT_FALSE(EllipticArc3d(cached).cornersValid);
}

}  // namespace
