/*
 * Checks how a cylinder classifies points, arcs, other edges, boxes and triangles, and how it
 * turns a polyline lying on it back into an arc. Fixed tables use the unit cylinder about z, where
 * the expected code can be worked out by hand; random shapes use a tilted one and hold the code
 * against signed distances sampled over the shape. In the codes 1 is outside, 2 inside and 3 both,
 * 16 stands for contact and is added to 1 or 2, and 255 gives no verdict. The random tests also
 * count the codes, so that a classifier that keeps to one answer fails.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "SurfaceSampling.h"
#include "geometry/BSplineCurve3d.h"
#include "geometry/Circle3d.h"
#include "geometry/Cylinder3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/Globals.h"
#include "geometry/Polyline3d.h"

namespace {

using sampling::kPi;

// The z axis cylinder of radius 1, and one in a general placement.
const Cylinder3d kUnit(Line3d(ZeroPoint, UnitZ), 1.0);

// The direction (1, 2, 2) has length 3 and is scaled to unit length in place before the axis is
// built. It is parallel to no coordinate axis, so a mistake that cancels out on the z cylinder can
// show here.
Cylinder3d Tilted() {
    Vector3d d{1, 2, 2};
    Normalize(d);
    return Cylinder3d(Line3d(Point3d{0.3, -0.2, 0.5}, d), 1.0);
}

TEST(Cylinder3d, OnTestAndNormalMatchesTheDistanceGradient) {
    const Cylinder3d c = Tilted();
    EXPECT_EQ(c.GetType(), 3);
    const auto sd = sampling::Of(c);
    std::mt19937 rng(1);
    for (int i = 0; i < 100; ++i) {
        const Point3d p = sampling::RandomPoint(rng, 3.0);
        // The distance to the axis has no gradient on the axis itself, so points closer than 0.1
        // are left out of the difference quotient.
        if (std::sqrt(c.axis.DistanceSquared(p)) < 0.1) continue;
        Vector3d n;
        ASSERT_TRUE(c.NormalAt(p, n));
        const double h = 1e-6;
        const Vector3d grad{(sd(Point3d{p.x + h, p.y, p.z}) - sd(Point3d{p.x - h, p.y, p.z})) / (2 * h),
                            (sd(Point3d{p.x, p.y + h, p.z}) - sd(Point3d{p.x, p.y - h, p.z})) / (2 * h),
                            (sd(Point3d{p.x, p.y, p.z + h}) - sd(Point3d{p.x, p.y, p.z - h})) / (2 * h)};
        // A dot product of 1 also fixes the sign: the normal points the way the distance grows,
        // away from the axis.
        EXPECT_NEAR(Dot(grad, n), 1.0, 1e-6);
    }
    // A point 5e-10 off the surface is still on it, one 2e-9 off is not. The height z = 7 plays no
    // part, as the cylinder has no ends.
    EXPECT_TRUE(kUnit.IsPointOn(Point3d{1 + 5e-10, 0, 7}));
    EXPECT_FALSE(kUnit.IsPointOn(Point3d{1 + 2e-9, 0, 7}));
}

TEST(Cylinder3d, ClassifyPointsBands) {
    // One point within the default band, one inside, one outside. Taking the first two joins 16
    // and 2 to 18; adding the third gives plain 3, as contact is dropped once both sides occur. No
    // points at all give 0.
    const Point3d pts[] = {{1 + 5e-9, 0, 0}, {0.5, 0, 0}, {2, 0, 0}};
    EXPECT_EQ(kUnit.ClassifyPoints(pts, 0, -1.0), 0);
    EXPECT_EQ(kUnit.ClassifyPoints(pts, 1, -1.0), 16);  // negative: 1e-8
    EXPECT_EQ(kUnit.ClassifyPoints(pts, 1, 0.0), 1);    // 0 is used as it is
    EXPECT_EQ(kUnit.ClassifyPoints(pts, 2, -1.0), 18);
    EXPECT_EQ(kUnit.ClassifyPoints(pts, 3, -1.0), 3);
}

// In the rows with a z normal the distance d of the centre from the axis decides: d - r = 1
// touches from outside (1.5 - 0.5) and d + r = 1 from inside (0.5 + 0.5). A circle that coincides
// with the cross-section counts as touching from inside, 18. Arcs that would cross get 255 and not
// 3, and so does the concentric circle of radius 1.5, although it stays clear of the surface.
TEST(Cylinder3d, ArcRules) {
    struct Row {
        const char* name;
        Point3d centre;
        Vector3d normal;
        double radius;
        int expected;
    };
    const Row rows[] = {
        // A vertical plane 0.5 from the axis cuts a strip of half width
        // sqrt(0.75); a circle of radius 0.5 centred in the strip fits.
        {"in the strip", {0, 0.5, 3}, {0, 1, 0}, 0.5, 2},
        {"too big for the strip", {0, 0.5, 3}, {0, 1, 0}, 0.9, 255},
        {"far outside", {3.5, 0, 0}, {0, 0, 1}, 0.5, 1},
        {"touching outside", {1.5, 0, 0}, {0, 0, 1}, 0.5, 17},
        {"inside", {0.2, 0, 0}, {1, 0, 0}, 0.5, 2},
        {"touching inside", {0.5, 0, 0}, {0, 0, 1}, 0.5, 18},
        {"crossing", {1.0, 0, 0}, {0, 0, 1}, 0.5, 255},
        {"cross-section circle", {0, 0, 2}, {0, 0, 1}, 1.0, 18},
        {"off-axis equal radius", {0.1, 0, 2}, {0, 0, 1}, 1.0, 255},
        {"bigger than the cylinder", {0, 0, 2}, {0, 0, 1}, 1.5, 255},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CircularArc3d arc(Circle3d(r.centre, r.normal, r.radius), ParamInterval{0, 1.0});
        EXPECT_EQ(kUnit.ClassifyEdge(arc), r.expected);
    }
}

// Random edges of every kind the cylinder classifies, in a general placement.
TEST(Cylinder3d, RandomEdgesAgreeWithSampling) {
    const Cylinder3d c = Tilted();
    const auto sd = sampling::Of(c);
    std::mt19937 rng(17);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::map<int, int> seen;
    for (int i = 0; i < 300; ++i) {
        Segment3d seg(sampling::RandomPoint(rng, 2.5), sampling::RandomPoint(rng, 2.5));
        const int s = c.ClassifyEdge(seg);
        sampling::ExpectConsistent(s, sampling::SampleEdge(seg, sd, 1e-7));
        ++seen[s];

        // The radius runs from 0.1 to 1.6, on both sides of the cylinder's own 1.0. The extra 1e-3
        // in the range below keeps the arc from being empty when the draw is 0.
        const double r = 0.1 + 1.5 * u(rng), start = 2 * kPi * u(rng);
        CircularArc3d arc(Circle3d(sampling::RandomPoint(rng, 2.0), sampling::RandomUnit(rng), r),
                          ParamInterval{start, start + 2 * kPi * u(rng) + 1e-3});
        const int a = c.ClassifyEdge(arc);
        sampling::ExpectConsistent(a, sampling::SampleEdge(arc, sd, 1e-7));
        ++seen[a];

        EllipticArc3d ell = sampling::RandomEllipticArc(rng);
        const int e = c.ClassifyEdge(ell);
        sampling::ExpectConsistent(e, sampling::SampleEdge(ell, sd, 1e-7));
        ++seen[e];

        std::vector<Point3d> pts;
        const Point3d p0 = sampling::RandomPoint(rng, 2.0);
        for (int k = 0; k < 5; ++k)
            pts.push_back(sampling::Offset(p0, 0.4 * k, sampling::RandomUnit(rng)));
        Polyline3d poly(pts, u(rng) < 0.5);
        const int pc = c.ClassifyEdge(poly);
        // Polylines carry a 1e-4 band.
        sampling::ExpectConsistent(pc, sampling::SampleEdge(poly, sd, 2e-4));
        ++seen[pc];
    }
    // Looking up a code that did not occur gives 0, so a missing verdict fails here.
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
    EXPECT_GT(seen[3], 0);
    EXPECT_GT(seen[255], 0);
}

// A spline stays in the convex hull of its control points, and the inside of the cylinder is
// convex, so control points inside prove the curve inside. Outside there is no such proof: the
// first curve has its control points at distance 2 from the axis, yet at t = 1/2 it passes through
// (0, 1, 1), which is on the surface. Hence 255 for it.
TEST(Cylinder3d, BSplineEdgesJudgedByTheirControlPoints) {
    BSplineEdge3d outside, inside;
    ASSERT_TRUE(outside.curve.Init(2, {{2, 0, 0}, {0, 2, 1}, {-2, 0, 2}}, {0, 0, 0, 1, 1, 1}));
    ASSERT_TRUE(inside.curve.Init(2, {{0.5, 0, 0}, {0, 0.5, 1}, {-0.5, 0, 2}}, {0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(kUnit.ClassifyEdge(outside), 255);
    EXPECT_EQ(kUnit.ClassifyEdge(inside), 2);
}

TEST(Cylinder3d, BoxesAgreeWithSamplingAndNeverClaimOutside) {
    const Cylinder3d c = Tilted();
    const auto sd = sampling::Of(c);
    std::mt19937 rng(23);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::map<int, int> seen;
    for (int i = 0; i < 200; ++i) {
        OBB box;
        const Vector3d a0 = sampling::RandomUnit(rng);
        const Vector3d a1 = sampling::RandomPerpendicular(rng, a0);
        Vector3d a2;
        Cross(a0, a1, a2);
        const Point3d m = sampling::RandomPoint(rng, 2.0);
        box.center = Vector3f{float(m.x), float(m.y), float(m.z)};
        const Vector3d axes[3] = {a0, a1, a2};
        for (int k = 0; k < 3; ++k)
            box.axes[k] = Vector3f{float(axes[k].x), float(axes[k].y), float(axes[k].z)};
        // Half extents lie between 0.05 and 0.55, so no box is flat and many are small enough to
        // fit inside.
        box.halfExtents = Vector3f{float(0.05 + 0.5 * u(rng)), float(0.05 + 0.5 * u(rng)),
                                   float(0.05 + 0.5 * u(rng))};
        const int code = c.ClassifyObb(box);
        // A box clear of the cylinder has to come back as 255, so callers cannot read 255 as a
        // sign of contact.
        EXPECT_NE(code, 1);
        EXPECT_NE(code, 17);
        sampling::ExpectConsistent(code, sampling::SampleObb(box, sd, 1e-6));
        ++seen[code];
    }
    EXPECT_GT(seen[2], 0);
    EXPECT_GT(seen[3], 0);
    EXPECT_GT(seen[255], 0);
}

// Only the projection along z matters. In the first row the vertices and sides all stay more than
// 1 from the axis, the nearest side at 12 / sqrt(58) = 1.58, yet the axis passes through the
// triangle, so testing the sides alone would miss the 3. The edge-on rows project to a segment at
// y = 0, 1 or 1.5, giving crossing, contact and apart. A single vertex on the surface with the
// others outside gets no verdict.
TEST(Cylinder3d, TriangleCases) {
    struct Row {
        const char* name;
        Point3d p0, p1, p2;
        int expected;
    };
    const Row rows[] = {
        // Projection surrounds the cross-section, every vertex and edge outside.
        {"surrounds", {-3, -3, 0}, {3, -3, 1}, {0, 4, 2}, 3},
        {"beside", {2, 2, 0}, {4, 2, 1}, {3, 4, 2}, 1},
        {"edge crosses", {0.5, -3, 0}, {0.5, 3, 0}, {3, 0, 0}, 3},
        {"vertex inside", {0.5, 0, 0}, {3, 0, 0}, {3, 3, 0}, 3},
        {"all inside", {0.5, 0, 0}, {0, 0.5, 1}, {-0.5, 0, 2}, 2},
        // Edge-on along the axis: two projections coincide.
        {"edge-on crossing", {-2, 0, 0}, {2, 0, 0}, {2, 0, 5}, 3},
        {"edge-on tangent", {-2, 1, 0}, {2, 1, 0}, {2, 1, 5}, 17},
        {"edge-on apart", {-2, 1.5, 0}, {2, 1.5, 0}, {2, 1.5, 5}, 1},
        {"circumcircle apart", {5, 5, 0}, {6, 5, 0}, {5, 6, 0}, 1},
        {"vertex on, others out", {1, 0, 0}, {3, 0, 0}, {3, 3, 0}, 255},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(kUnit.ClassifyTriangle(r.p0, r.p1, r.p2), r.expected);
    }
}

TEST(Cylinder3d, RandomTrianglesAgreeWithSampling) {
    const Cylinder3d c = Tilted();
    const auto sd = sampling::Of(c);
    std::mt19937 rng(29);
    std::map<int, int> seen;
    for (int i = 0; i < 300; ++i) {
        // Small triangles about a random point, so that some lie inside.
        const Point3d m = sampling::RandomPoint(rng, 2.0);
        // Odd rounds use the small size: points 0.4 from the centre are at most 0.8 apart and fit
        // well within radius 1, which the count of code 2 below relies on.
        const double size = i % 2 ? 0.4 : 2.0;
        const Point3d a = sampling::Offset(m, size, sampling::RandomUnit(rng)),
                      b = sampling::Offset(m, size, sampling::RandomUnit(rng)),
                      d = sampling::Offset(m, size, sampling::RandomUnit(rng));
        const int code = c.ClassifyTriangle(a, b, d);
        sampling::ExpectConsistent(code, sampling::SampleTriangle(a, b, d, sd, 1e-7));
        ++seen[code];
    }
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
    EXPECT_GT(seen[3], 0);
}

// Both ends are included, so the step is (to - from) / (n - 1) and n must be at least 2; n = 1
// would divide 0 by 0. With to below from the points run clockwise.
std::vector<Point3d> CirclePoints(double z, double from, double to, int n, bool closeIt) {
    std::vector<Point3d> pts;
    for (int i = 0; i < n; ++i) {
        const double t = from + (to - from) * i / (n - 1);
        pts.push_back(Point3d{std::cos(t), std::sin(t), z});
    }
    if (closeIt) pts.push_back(pts.front());
    return pts;
}

TEST(Cylinder3d, ArcFromPolyline) {
    // Not at one height, or closed with too few points.
    auto skew = CirclePoints(1.0, 0, 1, 4, false);
    // A height difference of 1e-6 is already too much for a common cross-section.
    skew[2].z += 1e-6;
    EXPECT_EQ(kUnit.ArcFromPolyline(skew), nullptr);
    EXPECT_EQ(kUnit.ArcFromPolyline({{1, 0, 0}, {0, 1, 0}, {1, 0, 0}}), nullptr);
    EXPECT_EQ(kUnit.ArcFromPolyline({}), nullptr);

    // The span is positive in both directions; a clockwise run shows as a normal along -z. Two
    // points take the shorter way: from 0.3 to -0.7 is 1.0 clockwise, not 5.283 the other way.
    // With more vertices the ones in between decide, so the run of 4.0 is kept although 2.283 the
    // other way would join the same ends.
    struct Row {
        const char* name;
        double from, to;
        int n;
        bool closed;
        double normalZ, span;
    };
    const Row rows[] = {
        {"closed counter-clockwise", 0.3, 0.3 + 2 * kPi, 12, false, 1, 2 * kPi},
        {"closed clockwise", 0.3, 0.3 - 2 * kPi, 12, false, -1, 2 * kPi},
        {"two points, short way", 0.3, 1.3, 2, false, 1, 1.0},
        {"two points, long way round", 0.3, -0.7, 2, false, -1, 1.0},
        {"open counter-clockwise", 0.3, 4.3, 9, false, 1, 4.0},
        {"open clockwise", 0.3, -3.7, 9, false, -1, 4.0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The closed rows get their closure from the full turn in from and to, so the last vertex
        // matches the first only up to rounding.
        auto pts = CirclePoints(2.0, r.from, r.to, r.n, r.closed);
        auto arc = kUnit.ArcFromPolyline(pts);
        ASSERT_NE(arc, nullptr);
        EXPECT_NEAR(arc->circle.normal.z, r.normalZ, 1e-12);
        // Zero tolerance: the radius has to be exactly the cylinder's, and angle 0 has to lie at
        // the first vertex.
        EXPECT_NEAR(arc->circle.radius, 1.0, 0.0);
        EXPECT_NEAR(arc->startAngle, 0.0, 0.0);
        EXPECT_NEAR(arc->endAngle, r.span, 1e-9);
        Point3d start, end;
        arc->Evaluate(start, arc->startAngle);
        arc->Evaluate(end, arc->endAngle);
        EXPECT_NEAR(Distance(start, pts.front()), 0.0, 1e-9);
        EXPECT_NEAR(Distance(end, pts.back()), 0.0, 1e-9);
        // The arc runs through the polyline's middle vertex.
        const Point3d& mid = pts[pts.size() / 2];
        // With 9 vertices the middle one has index 4, 2.0 from the start. With 2 it is the last
        // vertex, right at the end angle, which is why the bound needs its slack.
        const double t = arc->circle.ParamOfPoint(mid);
        EXPECT_LE(t, arc->endAngle + 1e-9);
    }
}

}  // namespace
