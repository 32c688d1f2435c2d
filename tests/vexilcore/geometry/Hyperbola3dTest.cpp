#include <gtest/gtest.h>

#include <cmath>

#include "CurveTestSupport.h"
#include "engine/OBB.h"
#include "geometry/Globals.h"
#include "geometry/Hyperbola3d.h"

namespace {
using namespace curvetest;

Hyperbola3d MakeHyperbola() {
    Hyperbola3d h;
    h.centre = Point3d{1, 2, 3};
    h.semiAxisA = 2.0;
    h.semiAxisB = 1.0;
    h.xAxis = UnitY;
    h.normal = UnitX;
    Cross(h.normal, h.xAxis, h.yAxis);  // (0, 0, 1)
    return h;
}

Parabola3d MakeParabola(double p) {
    Parabola3d q;
    q.vertex = Point3d{0, 1, -1};
    q.focalParam = p;
    q.yAxis = UnitZ;
    q.normal = UnitY;
    Cross(q.yAxis, q.normal, q.xAxis);  // (-1, 0, 0)
    return q;
}

// Half extents (1, 2, 2): the half-diagonal is exactly 3.
OBB Region() {
    OBB box;
    box.axes[0] = Vector3f{1, 0, 0};
    box.axes[1] = Vector3f{0, 1, 0};
    box.axes[2] = Vector3f{0, 0, 1};
    box.halfExtents = Vector3f{1, 2, 2};
    return box;
}

TEST(Hyperbola3d, EvaluateAndDerivatives) {
    const Hyperbola3d h = MakeHyperbola();
    ExpectPointNear(At(h, 0.0), Point3d{1, 4, 3}, 0.0);
    for (double t : {-1.2, -0.4, 0.3, 1.1}) {
        const Vector3d d = Diff(At(h, t), h.centre);
        const double X = Dot(d, h.xAxis) / h.semiAxisA, Y = Dot(d, h.yAxis) / h.semiAxisB;
        EXPECT_NEAR(X * X - Y * Y, 1.0, 1e-12);
        Point3d p;
        Vector3d d1, d2{4, 4, 4};
        EXPECT_TRUE(h.Derivatives(t, &p, &d1, nullptr));
        EXPECT_FALSE(h.Derivatives(t, nullptr, nullptr, &d2));
        ExpectPointNear(d2, Vector3d{4, 4, 4}, 0.0);
        ExpectPointNear(d1, FiniteFirst(h, t, 1e-6), 1e-6);
    }
    EXPECT_EQ(h.GetKind(), CurveHyperbola);
    ExpectPointNear(h.Origin(), h.centre, 0.0);
    ExpectPointNear(h.RefAxis(), UnitY, 0.0);
    EXPECT_EQ(h.ParamOfPoint(At(h, 0.3)), 0.0);
    EXPECT_EQ(h.MakeEdge(ParamInterval{0, 1}), nullptr);
    ExpectPointNear(At(*h.Clone(), 0.5), At(h, 0.5), 0.0);
}

TEST(Hyperbola3d, ToPolylineSpansTwiceTheRegionSize) {
    const Hyperbola3d h = MakeHyperbola();
    const auto poly = h.ToPolyline(Region(), nullptr);
    ASSERT_NE(poly, nullptr);
    ASSERT_EQ(poly->points.size(), 17u);
    EXPECT_FALSE(poly->closed);
    // The ends lie at distance 2H = 6 from the centre.
    EXPECT_NEAR(Dist(poly->points.front(), h.centre), 6.0, 1e-12);
    EXPECT_NEAR(Dist(poly->points.back(), h.centre), 6.0, 1e-12);
    ExpectPointNear(poly->points[8], At(h, 0.0), 1e-15);
    // Symmetric about the vertex: mirror images across the x axis.
    for (int i = 0; i < 8; ++i) {
        const Vector3d a = Diff(poly->points[size_t(i)], h.centre);
        const Vector3d b = Diff(poly->points[size_t(16 - i)], h.centre);
        EXPECT_NEAR(Dot(a, h.xAxis), Dot(b, h.xAxis), 1e-12);
        EXPECT_NEAR(Dot(a, h.yAxis), -Dot(b, h.yAxis), 1e-12);
    }
    const std::vector<Box3d*> none;
    EXPECT_EQ(h.ToPolyline(Region(), &none)->points.size(), 17u);
}

// A branch far smaller than the region (a plane a few tolerances from a
// cone's apex) still spans to 2H = 6 from its centre, not far past it.
TEST(Hyperbola3d, TinyBranchSpansTwiceTheRegionSize) {
    struct Row {
        double a, b;
        Point3d centre;
    };
    const Row rows[] = {
        {1e-5, 2e-5, {1, 2, 3}},
        {3e-7, 1e-7, {1, 2, 3}},
        {1e-9, 1e-9, {1, 2, 3}},
        {1e-5, 2e-5, {1e6, -1e6, 1e6}},
    };
    for (const Row& r : rows) {
        Hyperbola3d h = MakeHyperbola();
        h.semiAxisA = r.a;
        h.semiAxisB = r.b;
        h.centre = r.centre;
        const auto poly = h.ToPolyline(Region(), nullptr);
        ASSERT_EQ(poly->points.size(), 17u);
        // Near pi / 2 the parameter's own rounding moves a point by 2H eps /
        // cos T along the branch: a few 1e-6 for the thinnest branch.
        const double slack = 6e-6;
        EXPECT_NEAR(Dist(poly->points.front(), h.centre), 6.0, slack) << r.a;
        EXPECT_NEAR(Dist(poly->points.back(), h.centre), 6.0, slack) << r.a;
        for (const Point3d& p : poly->points) {
            const Vector3d d = Diff(p, h.centre);
            EXPECT_LE(Length(d), 6.0 + slack) << r.a;
            EXPECT_GT(Dot(d, h.xAxis), 0.0) << r.a;  // one branch only
        }
    }
}

TEST(Hyperbola3d, RefinementInsideBoxes) {
    const Hyperbola3d h = MakeHyperbola();
    const auto coarse = h.ToPolyline(Region(), nullptr);
    Box3d around5;
    around5.Extend(coarse->points[5]);
    Box3d far;
    far.Extend(Point3d{100, 100, 100});
    const std::vector<Box3d*> boxes = {&far, &around5};
    const auto fine = h.ToPolyline(Region(), &boxes);
    ASSERT_EQ(fine->points.size(), 17u - 1u + 170u);
    for (const Point3d& p : fine->points) {
        const Vector3d d = Diff(p, h.centre);
        const double X = Dot(d, h.xAxis) / h.semiAxisA, Y = Dot(d, h.yAxis) / h.semiAxisB;
        EXPECT_NEAR(X * X - Y * Y, 1.0, 1e-12);
        EXPECT_NEAR(Dot(d, h.normal), 0.0, 1e-15);
        EXPECT_GT(X, 0.0);  // one branch only
    }
    // After sample 5 come 170 points whose last is sample 6.
    ExpectPointNear(fine->points[5], coarse->points[5], 0.0);
    ExpectPointNear(fine->points[5 + 170], coarse->points[6], 1e-12);
    ExpectPointNear(fine->points.back(), coarse->points.back(), 1e-12);
    // The last sample has no next sample inside the span: not refined.
    Box3d aroundLast;
    aroundLast.Extend(coarse->points[16]);
    const std::vector<Box3d*> last = {&aroundLast};
    EXPECT_EQ(h.ToPolyline(Region(), &last)->points.size(), 17u);
}

// A region whose twice half-diagonal falls short of the vertex (a = 2 from
// the centre) would leave every sample on the vertex: the samples reach
// 2H from the vertex instead, symmetric about it, and stay on the branch.
TEST(Hyperbola3d, ASmallRegionSpansTwiceItsSizeFromTheVertex) {
    const Hyperbola3d h = MakeHyperbola();
    const Point3d vertex = At(h, 0.0);
    for (float half : {0.1f, 0.5f, 1e-4f}) {
        OBB small = Region();
        small.halfExtents = Vector3f{half, half, half};
        const double reach = 2 * std::sqrt(3.0) * half;
        const auto poly = h.ToPolyline(small, nullptr);
        ASSERT_EQ(poly->points.size(), 17u);
        EXPECT_NEAR(Dist(poly->points.front(), vertex), reach, 1e-6 * reach) << half;
        EXPECT_NEAR(Dist(poly->points.back(), vertex), reach, 1e-6 * reach) << half;
        ExpectPointNear(poly->points[8], vertex, 1e-15);
        for (const Point3d& p : poly->points) {
            const Vector3d d = Diff(p, h.centre);
            const double X = Dot(d, h.xAxis) / h.semiAxisA, Y = Dot(d, h.yAxis) / h.semiAxisB;
            EXPECT_NEAR(X * X - Y * Y, 1.0, 1e-12) << half;
            EXPECT_LE(Dist(p, vertex), reach * (1 + 1e-6)) << half;
        }
    }
}

TEST(Parabola3d, EvaluateTracesTheParabola) {
    const Parabola3d q = MakeParabola(0.75);
    ExpectPointNear(At(q, 0.0), q.vertex, 0.0);
    for (double t : {-3.0, -0.5, 0.25, 2.0}) {
        const Vector3d d = Diff(At(q, t), q.vertex);
        const double X = Dot(d, q.xAxis), Y = Dot(d, q.yAxis);
        // X^2 = 4 p Y: the focus lies at p along the axis.
        EXPECT_NEAR(X * X, 4 * q.focalParam * Y, 1e-12);
        EXPECT_NEAR(Dot(d, q.normal), 0.0, 1e-15);
        ExpectPointNear(Diff(At(q, -t), q.vertex), Vector3d{-d.x, d.y, d.z},
                        1e-15);  // xAxis is -x here
    }
    Point3d p{5, 5, 5};
    EXPECT_FALSE(q.Derivatives(0.5, &p, nullptr, nullptr));
    ExpectPointNear(p, Point3d{5, 5, 5}, 0.0);
    EXPECT_EQ(q.GetKind(), CurveParabola);
    ExpectPointNear(q.Origin(), ZeroPoint, 0.0);
    ExpectPointNear(q.RefAxis(), UnitX, 0.0);
    ExpectPointNear(At(*q.Clone(), 1.5), At(q, 1.5), 0.0);
}

TEST(Parabola3d, ToPolylineSpansTwiceTheRegionSize) {
    for (double p : {0.1, 1.0, 20.0}) {
        const Parabola3d q = MakeParabola(p);
        const auto poly = q.ToPolyline(Region(), nullptr);
        ASSERT_NE(poly, nullptr);
        ASSERT_EQ(poly->points.size(), 17u);
        EXPECT_NEAR(Dist(poly->points.front(), q.vertex), 6.0, 1e-9);
        EXPECT_NEAR(Dist(poly->points.back(), q.vertex), 6.0, 1e-9);
        ExpectPointNear(poly->points[8], q.vertex, 1e-15);
        Box3d aroundVertex;
        aroundVertex.Extend(q.vertex);
        const std::vector<Box3d*> boxes = {&aroundVertex};
        const auto fine = q.ToPolyline(Region(), &boxes);
        EXPECT_EQ(fine->points.size(), 17u - 1u + 170u);
        for (const Point3d& v : fine->points) {
            const Vector3d d = Diff(v, q.vertex);
            const double X = Dot(d, q.xAxis), Y = Dot(d, q.yAxis);
            EXPECT_NEAR(X * X, 4 * p * Y, 1e-12 * (1 + X * X));
            EXPECT_LE(Length(d), 6.0 + 1e-9);
        }
    }
    EXPECT_EQ(MakeParabola(0.0).ToPolyline(Region(), nullptr), nullptr);
}

}  // namespace
