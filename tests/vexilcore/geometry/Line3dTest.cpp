/*
 * Checks 3D lines and segments, the closest points of two lines, and the frame transform built
 * from a line. Random cases are verified through relations that must hold for every input, such as
 * a round trip from parameter to point and back, finite differences or a brute-force search, while
 * thresholds and degenerate input use fixed numbers. Directions are kept at unit length, so
 * parameters are distances; a line measures them from its origin and a segment from its midpoint.
 * A tolerance of 0.0 in a comparison demands exact equality.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "CurveTestSupport.h"
#include "geometry/Globals.h"
#include "geometry/Line3d.h"

namespace {
using namespace curvetest;

// The language does not fix the order of the two draws, so a given seed may yield different lines
// on different compilers. Tests using this should check relations, not particular coordinates.
Line3d RandomLine(std::mt19937& rng) { return Line3d(RandomPoint(rng, 5.0), RandomUnit(rng)); }

TEST(Line3d, EvaluateParamAndDerivativesRoundTrip) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> param(-20.0, 20.0);
    for (int i = 0; i < 200; ++i) {
        const Line3d line = RandomLine(rng);
        const double t = param(rng);
        const Point3d p = At(line, t);
        EXPECT_NEAR(line.ParamOfPoint(p), t, 1e-12);
        double onT = 0.0;
        EXPECT_TRUE(line.IsPointOn(p, &onT));
        EXPECT_NEAR(onT, t, 1e-12);
        // A point off the line projects to its foot's parameter.
        Vector3d u, w;
        PerpendicularFrame(line.direction, u, w);
        // Moving 3 units at right angles to the line leaves the projected parameter unchanged and
        // makes the squared distance 9.
        const Point3d off{p.x + 3 * u.x, p.y + 3 * u.y, p.z + 3 * u.z};
        EXPECT_NEAR(line.ParamOfPoint(off), t, 1e-11);
        EXPECT_NEAR(line.DistanceSquared(off), 9.0, 1e-10);
        Point3d q;
        // The second derivative starts at 7s, so the zero expected below must have been written by
        // the call.
        Vector3d d1, d2{7, 7, 7};
        ASSERT_TRUE(line.Derivatives(t, &q, &d1, &d2));
        const Vector3d fd = FiniteFirst(line, t, 1e-4);
        ExpectPointNear(d1, fd, 1e-9);
        ExpectPointNear(d2, ZeroVector, 0.0);
        ExpectPointNear(q, p, 0.0);
    }
    const Line3d line(ZeroPoint, UnitX);
    // Each output of Derivatives is optional, and the call succeeds even when none is wanted.
    EXPECT_TRUE(line.Derivatives(1.0, nullptr, nullptr, nullptr));
}

TEST(Line3d, OnLineThresholds) {
    const Line3d line(Point3d{1, 2, 3}, UnitZ);
    // IsPointOn and ContainsPoint use different tolerances. The first switches between 0.9e-8 and
    // 2e-8, the second between 4e-6 and 6e-6, so a point can be contained without being on the
    // line.
    EXPECT_TRUE(line.IsPointOn(Point3d{1 + 0.9e-8, 2, 7}, nullptr));
    EXPECT_FALSE(line.IsPointOn(Point3d{1 + 2e-8, 2, 7}, nullptr));
    double t = -1.0;
    EXPECT_FALSE(line.IsPointOn(Point3d{1, 2 + 2e-8, 7}, &t));
    // A failed test leaves the caller's parameter untouched.
    EXPECT_EQ(t, -1.0);
    EXPECT_TRUE(line.ContainsPoint(Point3d{1 + 4e-6, 2, -40}));
    EXPECT_FALSE(line.ContainsPoint(Point3d{1, 2 + 6e-6, -40}));
}

TEST(Line3d, EdgesCopiesAndReverse) {
    const Line3d line(Point3d{1, 1, 1}, UnitY);
    // A descending interval is kept as given: the half length is (0 - 2) / 2 = -1, the origin sits
    // at parameter 1, which is (1,2,1), and the direction is not flipped.
    const auto edge = line.MakeEdge(ParamInterval{2.0, 0.0});
    const auto& seg = static_cast<const Segment3d&>(*edge);
    EXPECT_EQ(seg.halfLength, -1.0);
    ExpectPointNear(seg.line.origin, Point3d{1, 2, 1}, 0.0);
    ExpectPointNear(seg.line.direction, UnitY, 0.0);

    std::vector<std::unique_ptr<Edge3d>> out;
    // One edge is already in the list, which shows that MakeEdges appends instead of clearing it.
    out.push_back(line.MakeEdge(ParamInterval{0, 1}));
    line.MakeEdges({{0, 2}, {4, 10}}, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(static_cast<const Segment3d&>(*out[2]).halfLength, 3.0);
    // The interval 4 to 10 has its middle at parameter 7, the point (1,8,1), so local parameter 3
    // reaches (1,11,1).
    ExpectPointNear(At(*out[2], 3.0), Point3d{1, 11, 1}, 0.0);

    const auto back = line.Reversed();
    ExpectPointNear(back->Origin(), line.origin, 0.0);
    ExpectPointNear(back->RefAxis(), Vector3d{0, -1, 0}, 0.0);
    // Reversing keeps the origin and negates the direction, so a parameter only changes sign.
    ExpectPointNear(At(*back, 2.0), At(line, -2.0), 0.0);
}

TEST(Line3d, TransformedKeepsUnitDirectionUnderScale) {
    std::mt19937 rng(5);
    for (int i = 0; i < 20; ++i) {
        const Line3d line = RandomLine(rng);
        // Scale one: exactly the plain transform of both members.
        const Transform3d rigid = RandomPlacement(rng, 1.0);
        const auto moved = line.Transformed(&rigid);
        Vector3d d;
        rigid.ApplyToVector(d, line.direction);
        ExpectPointNear(moved->Origin(), Apply(rigid, line.origin), 0.0);
        ExpectPointNear(moved->RefAxis(), d, 0.0);
        // Scale 3: the image line, unit direction, through the image points.
        const Transform3d scaled = RandomPlacement(rng, 3.0);
        const auto image = line.Transformed(&scaled);
        EXPECT_NEAR(Length(image->RefAxis()), 1.0, 1e-14);
        for (double t : {-2.0, 0.5, 4.0}) {
            const auto& l = static_cast<const Line3d&>(*image);
            EXPECT_LT(l.DistanceSquared(Apply(scaled, At(line, t))), 1e-18);
            // The scale moves into the parameter because the direction stays at unit length: the
            // image of the point at 4 is found at 12.
            EXPECT_NEAR(l.ParamOfPoint(Apply(scaled, At(line, t))), 3.0 * t, 1e-12);
        }
    }
    const Line3d line(ZeroPoint, UnitX);
    // A null transform means a plain copy.
    const auto copy = line.Transformed(nullptr);
    EXPECT_EQ(copy->GetKind(), CurveLine);
}

// Brute force: nested ternary searches of the squared distance (convex in
// each parameter).
double BruteClosest(const Line3d& a, const Line3d& b, double& tA, double& tB) {
    const auto inner = [&](double s, double& best) {
        double lo = -200, hi = 200;
        const Point3d pa = At(a, s);
        // Each pass keeps two thirds of the interval, so 100 passes shrink the initial 400 to the
        // limit of double precision.
        for (int k = 0; k < 100; ++k) {
            const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
            if (DistanceSquared(pa, At(b, m1)) < DistanceSquared(pa, At(b, m2))) {
                hi = m2;
            } else {
                lo = m1;
            }
        }
        best = (lo + hi) / 2;
        return DistanceSquared(pa, At(b, best));
    };
    double lo = -200, hi = 200, dummy = 0;
    for (int k = 0; k < 100; ++k) {
        const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (inner(m1, dummy) < inner(m2, dummy)) {
            hi = m2;
        } else {
            lo = m1;
        }
    }
    tA = (lo + hi) / 2;
    // The last inner search also stores the parameter on b that belongs to the final tA; the
    // values found on the way went to dummy.
    return inner(tA, tB);
}

TEST(LineLine, ClosestParamsAgreeWithBruteForce) {
    std::mt19937 rng(17);
    for (int i = 0; i < 40; ++i) {
        const Line3d a = RandomLine(rng), b = RandomLine(rng);
        // Nearly parallel pairs have their closest points beyond the search.
        if (std::fabs(Dot(a.direction, b.direction)) > 0.97) continue;
        double tA = 0, tB = 0, bA = 0, bB = 0;
        const double d2 = LineLineClosestParams(a, b, tA, tB);
        const double brute = BruteClosest(a, b, bA, bB);
        EXPECT_NEAR(d2, brute, 1e-9);
        EXPECT_NEAR(LineLineDistanceSquared(a, b), d2, 0.0);
        EXPECT_GE(d2, 0.0);
        // The parameters get a looser tolerance than the distance because the squared distance is
        // flat near its minimum, so the search cannot locate them as sharply.
        EXPECT_NEAR(tA, bA, 1e-5);
        EXPECT_NEAR(tB, bB, 1e-5);
        EXPECT_NEAR(DistanceSquared(At(a, tA), At(b, tB)), d2, 1e-9);
    }
}

TEST(LineLine, ParallelLines) {
    const Line3d a(Point3d{0, 0, 0}, UnitX);
    const Line3d b(Point3d{5, 2, 0}, Vector3d{-1, 0, 0});
    // The parallel case has no unique answer. The expected choice is b's origin, tB = 0, together
    // with its projection on a, tA = 5; starting at -1 shows that both are written.
    double tA = -1, tB = -1;
    EXPECT_NEAR(LineLineClosestParams(a, b, tA, tB), 4.0, 1e-15);
    EXPECT_EQ(tB, 0.0);
    EXPECT_EQ(tA, 5.0);
    // Intersecting lines meet at distance zero (never a negative square).
    const Line3d c(Point3d{1, -1, 0}, UnitY);
    EXPECT_GE(LineLineDistanceSquared(a, c), 0.0);
    EXPECT_NEAR(LineLineClosestParams(a, c, tA, tB), 0.0, 1e-15);
    EXPECT_NEAR(tA, 1.0, 1e-15);
    EXPECT_NEAR(tB, 1.0, 1e-15);
}

TEST(Segment3d, SetAndDegenerateSegments) {
    const Segment3d seg(Point3d{1, 1, 1}, Point3d{1, 1, 5});
    EXPECT_EQ(seg.halfLength, 2.0);
    ExpectPointNear(seg.line.origin, Point3d{1, 1, 3}, 0.0);
    ExpectPointNear(seg.line.direction, UnitZ, 0.0);
    const Point3d p{2, 3, 4};
    // Both a repeated point and one 5e-10 away count as coincident, giving a zero half length and
    // the x axis as direction. The default of -2 marks a segment that was never set.
    for (const Point3d q : {p, Point3d{2 + 5e-10, 3, 4}}) {
        Segment3d s;
        EXPECT_EQ(s.halfLength, -2.0);
        s.Set(p, q);
        EXPECT_EQ(s.halfLength, 0.0);
        ExpectPointNear(s.line.direction, UnitX, 0.0);
        ExpectPointNear(s.line.origin, p, 1e-9);
    }
}

TEST(Segment3d, EvaluateClampsAndTangent) {
    const Point3d p{-1, 2, 0}, q{3, 2, 0};
    const Segment3d seg(p, q);
    ExpectPointNear(At(seg, -seg.halfLength), p, 1e-15);
    ExpectPointNear(At(seg, seg.halfLength), q, 1e-15);
    // Evaluating beyond either end returns that end point.
    ExpectPointNear(At(seg, 100.0), q, 1e-15);
    ExpectPointNear(At(seg, -100.0), p, 1e-15);
    ExpectPointNear(At(seg, 1.0), Point3d{2, 2, 0}, 1e-15);
    Vector3d tangent;
    seg.TangentAt(Point3d{9, 9, 9}, tangent);
    ExpectPointNear(tangent, UnitX, 0.0);
    // Derivatives come from the supporting line, unclamped.
    Point3d far;
    // The middle is (1,2,0), so an unclamped parameter of 100 gives x = 101, not the end at x = 3.
    ASSERT_TRUE(seg.Derivatives(100.0, &far, nullptr, nullptr));
    ExpectPointNear(far, Point3d{101, 2, 0}, 1e-12);
}

TEST(Segment3d, TransformedEndPointsAreTheImage) {
    std::mt19937 rng(23);
    for (double scale : {1.0, 0.25, 4.0}) {
        for (int i = 0; i < 10; ++i) {
            const Point3d p = RandomPoint(rng, 5), q = RandomPoint(rng, 5);
            const Segment3d seg(p, q);
            const Transform3d t = RandomPlacement(rng, scale);
            const auto moved = seg.Transformed(&t);
            const auto& m = static_cast<const Segment3d&>(*moved);
            ExpectPointNear(At(m, m.StartParam()), Apply(t, p), 1e-12);
            ExpectPointNear(At(m, m.EndParam()), Apply(t, q), 1e-12);
            EXPECT_NEAR(Length(m.line.direction), 1.0, 1e-14);
            EXPECT_NEAR(m.halfLength, scale * seg.halfLength, 1e-12);
            // At scale one the direction must equal the transformed vector and the half length
            // must be unchanged to the last bit, so even a renormalisation that only alters
            // rounding would fail here.
            if (scale == 1.0) {
                Vector3d d;
                t.ApplyToVector(d, seg.line.direction);
                ExpectPointNear(m.line.direction, d, 0.0);
                EXPECT_EQ(m.halfLength, seg.halfLength);
            }
        }
    }
    const Segment3d seg(Point3d{0, 0, 0}, Point3d{2, 0, 0});
    const auto copy = seg.Transformed(nullptr);
    EXPECT_EQ(static_cast<const Segment3d&>(*copy).halfLength, 1.0);
}

TEST(Transform3d, WorldToFrameOfALine) {
    const Line3d axis(Point3d{1, 2, 3}, UnitY);
    const Vector3d across = UnitZ;
    Transform3d frame;
    frame.SetWorldToFrame(axis, across);
    EXPECT_EQ(frame.s, 1.0);
    // Rows: line direction, across x direction, across.
    ExpectPointNear(Apply(frame, axis.origin), ZeroPoint, 1e-15);
    ExpectPointNear(Apply(frame, Point3d{1, 3, 3}), Point3d{1, 0, 0}, 1e-15);
    ExpectPointNear(Apply(frame, Point3d{1, 2, 4}), Point3d{0, 0, 1}, 1e-15);
    // The middle row is across x direction, here Z x Y = -X, so a step along world x becomes -1 in
    // the frame's y.
    ExpectPointNear(Apply(frame, Point3d{2, 2, 3}), Point3d{0, -1, 0}, 1e-15);
    Transform3d same;
    same.SetWorldToFrame(axis.origin, axis.direction, across);
    // Both overloads must build the same rotation exactly.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(frame.R[i], same.R[i]);
    ExpectPointNear(frame.t, same.t, 0.0);
}

}  // namespace
