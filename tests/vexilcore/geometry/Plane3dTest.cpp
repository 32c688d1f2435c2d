/*
 * Checks the plane's construction and its classification of points, edges and oriented boxes. A
 * code combines bits: 1 for the side the normal points to, 2 for the opposite side and 16 for on
 * the plane, so 17 and 18 mean touching from one side, and 16 is dropped once both sides are
 * present, leaving 3. Fixed cases pin the tolerance bands and the special rules for arcs; random
 * shapes are then classified and the code is compared with one gathered from sample points. Each
 * random test also requires codes 1, 2 and 3 to have occurred.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>

#include "SurfaceSampling.h"
#include "engine/OBB.h"
#include "geometry/BSplineCurve3d.h"
#include "geometry/Circle3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/Globals.h"
#include "geometry/Line3d.h"
#include "geometry/Plane3d.h"
#include "geometry/Polyline3d.h"

namespace {

using sampling::kPi;

TEST(Plane3d, ConstructionAndOnTest) {
    // The order of the points sets the normal: (1,0,0) x (0,1,0) points up. A point is on the
    // plane when its dot product with the normal equals d, within a tolerance between 5e-10 and
    // 2e-9.
    const Plane3d p(Point3d{0, 0, 2}, Point3d{1, 0, 2}, Point3d{0, 1, 2});
    EXPECT_NEAR(p.normal.z, 1.0, 1e-15);
    EXPECT_NEAR(p.d, 2.0, 1e-15);
    EXPECT_TRUE(p.IsPointOn(Point3d{5, -3, 2 + 5e-10}));
    EXPECT_FALSE(p.IsPointOn(Point3d{5, -3, 2 + 2e-9}));
    Vector3d n;
    EXPECT_TRUE(p.NormalAt(Point3d{9, 9, 9}, n));
    EXPECT_EQ(n.z, 1.0);
    EXPECT_EQ(p.GetType(), 1);

    // Collinear points define no plane. The result is a zero normal with d = 0, which callers can
    // recognise by the normal's length.
    const Plane3d collinear(Point3d{1, 1, 1}, Point3d{2, 2, 2}, Point3d{3, 3, 3});
    EXPECT_EQ(Length(collinear.normal), 0.0);
    EXPECT_EQ(collinear.d, 0.0);

    Plane3d q;
    q.SetThroughLineAndPoint(Line3d(Point3d{0, 0, 0}, UnitX), Point3d{3, 2, 0});
    // Only the magnitude is checked, since this test leaves open which way the normal faces.
    EXPECT_NEAR(std::fabs(q.normal.z), 1.0, 1e-15);
    EXPECT_NEAR(q.d, 0.0, 1e-15);

    const Plane3d r(UnitY, Point3d{4, 7, -1});
    EXPECT_EQ(r.d, 7.0);
}

TEST(Plane3d, ClassifyPointsBands) {
    const Plane3d p(UnitZ, 0.0);
    // The heights straddle the default band of 1e-6: the first is inside it, the others are above
    // and below. An explicit tolerance of 1e-7 turns the first from 16 into 1.
    const Point3d pts[] = {{0, 0, 5e-7}, {0, 0, 2e-6}, {0, 0, -2e-6}};
    EXPECT_EQ(p.ClassifyPoints(pts, 0, 0.0), 0);
    EXPECT_EQ(p.ClassifyPoints(pts, 1, 0.0), 16);  // tol 0 means 1e-6
    EXPECT_EQ(p.ClassifyPoints(pts, 1, 1e-7), 1);
    EXPECT_EQ(p.ClassifyPoints(pts, 2, 0.0), 17);
    // A negative tolerance selects the default band, just as zero does.
    EXPECT_EQ(p.ClassifyPoints(pts + 2, 1, -1.0), 2);
    EXPECT_EQ(p.ClassifyPoints(pts, 3, 0.0), 3);  // both sides: the 16 is dropped
}

TEST(Plane3d, SegmentsAndPolylinesUseTheirBands) {
    const Plane3d p(UnitZ, 0.0);
    Segment3d inPlane(Point3d{0, 0, 0}, Point3d{4, 1, 0});
    EXPECT_EQ(p.ClassifyEdge(inPlane), 16);
    // At a height of 5e-5 a segment already counts as above the plane, whereas the polyline below,
    // at the same distance, still counts as on it.
    Segment3d nearPlane(Point3d{0, 0, 5e-5}, Point3d{4, 1, 5e-5});
    EXPECT_EQ(p.ClassifyEdge(nearPlane), 1);
    const Point3d pts[] = {{0, 0, 5e-5}, {1, 0, -5e-5}, {2, 0, 5e-5}};
    Polyline3d poly(pts, 3, false);
    EXPECT_EQ(p.ClassifyEdge(poly), 16);  // 1e-4 band
    Segment3d crossing(Point3d{0, 0, -1}, Point3d{0, 0, 1});
    EXPECT_EQ(p.ClassifyEdge(crossing), 3);

    BSplineEdge3d spline;
    // At its middle the curve has height 0.25*1 + 0.5*(-0.1) + 0.25*1 = 0.45, yet the result is 3.
    // For a spline, code 3 therefore does not prove that the curve crosses the plane.
    ASSERT_TRUE(spline.curve.Init(2, {{0, 0, 1}, {1, 0, -0.1}, {2, 0, 1}}, {0, 0, 0, 1, 1, 1}));
    // The control polygon dips below although the curve stays above.
    EXPECT_EQ(p.ClassifyEdge(spline), 3);
}

// Arcs against a plane, one row per rule.
TEST(Plane3d, ArcRules) {
    const Plane3d p(UnitZ, 0.0);
    struct Row {
        const char* name;
        Vector3d normal;
        double height, radius, start, end;
        int expected;
    };
    // Half the tolerance keeps the circle within the parallel band, yet at radius 100 the tilt
    // lifts and lowers the rim by more than the centre's height of 1e-6.
    const double tilt = 0.5 * AngularTolerance;  // within the parallel band
    // A circle reaches above and below its centre by the radius times the sine of its tilt. In
    // "reach above" that is 2 * sin(0.5) = 0.96, less than the height of 1, so the circle stays
    // above. In "lower half" the arc descends from 0.5 to -0.5 and is on both sides.
    const Row rows[] = {
        // Nearly parallel: the centre decides, though the rim reaches across.
        {"parallel above", {std::sin(tilt), 0, std::cos(tilt)}, 1e-6, 100.0, 0, 2 * kPi, 1},
        {"parallel below", {std::sin(tilt), 0, std::cos(tilt)}, -1e-6, 100.0, 0, 2 * kPi, 2},
        {"parallel on", {0, 0, 1}, 5e-10, 100.0, 0, 2 * kPi, 16},
        {"far above", {1, 0, 0}, 3.0, 2.0, 0, 1, 1},
        {"reach above", {std::sin(0.5), 0, std::cos(0.5)}, 1.0, 2.0, 0, 2 * kPi, 1},
        {"crossing full", {1, 0, 0}, 0.5, 2.0, 0, 2 * kPi, 3},
        // Vertical circle of radius 1 whose lowest point touches z = 0.
        {"grazing big arc", {0, 1, 0}, 1.0, 1.0, 0, 1.5 * kPi, 17},
        {"grazing big arc below", {0, 1, 0}, -1.0, 1.0, 0, 1.5 * kPi, 18},
        // A half circle is left to its corners (span not beyond pi).
        {"grazing half", {0, 1, 0}, 1.0, 1.0, kPi, 2 * kPi, 17},
        {"upper half", {0, 1, 0}, 0.5, 1.0, 0, kPi, 1},
        {"lower half", {0, 1, 0}, 0.5, 1.0, kPi, 2 * kPi, 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Vector3d n = r.normal;
        Normalize(n);
        // x axis horizontal so that angle 3 pi / 2 points down for the
        // vertical circles.
        Vector3d x{0, 0, 0};
        Cross(n, UnitZ, x);
        // For a horizontal circle the cross product vanishes, and any horizontal axis will do.
        if (Normalize(x) == 0.0) x = UnitX;
        Vector3d y;
        Cross(n, x, y);
        // For the normal (0,1,0) the first choice of x makes y point down. Negating x turns y
        // upwards, which the angles in the table assume.
        if (y.z < 0) Negate(x, x);
        CircularArc3d arc(Circle3d(Point3d{0, 0, r.height}, n, x, r.radius),
                          ParamInterval{r.start, r.end});
        EXPECT_EQ(p.ClassifyEdge(arc), r.expected);
    }
}

TEST(Plane3d, RandomArcsAgreeWithSampling) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::map<int, int> seen;
    for (int i = 0; i < 400; ++i) {
        const Plane3d plane(sampling::RandomUnit(rng), 2.0 * u(rng) - 1.0);
        const double r = 0.2 + 2.0 * u(rng);
        // The added 1e-3 keeps the arc from shrinking to a point.
        const double start = 2 * kPi * u(rng), span = 2 * kPi * u(rng) + 1e-3;
        CircularArc3d arc(Circle3d(sampling::RandomPoint(rng, 2.0), sampling::RandomUnit(rng), r),
                          ParamInterval{start, start + span});
        const int code = plane.ClassifyEdge(arc);
        sampling::ExpectConsistent(code, sampling::SampleEdge(arc, sampling::Of(plane), 1e-6));
        ++seen[code];
    }
    // Without these counts the test could pass while the random arcs never reached one of the
    // outcomes.
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
    EXPECT_GT(seen[3], 0);
}

TEST(Plane3d, RandomEllipticArcsAgreeWithSampling) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::map<int, int> seen;
    for (int i = 0; i < 400; ++i) {
        const Plane3d plane(sampling::RandomUnit(rng), 2.0 * u(rng) - 1.0);
        const Vector3d n = sampling::RandomUnit(rng);
        // The factor runs from 0.1 to 1, so b never exceeds a and the ellipse never becomes
        // extremely flat.
        const double a = 0.3 + 2.0 * u(rng), b = a * (0.1 + 0.9 * u(rng));
        const double start = 2 * kPi * u(rng), span = 2 * kPi * u(rng) + 1e-3;
        EllipticArc3d arc(Ellipse3d(sampling::RandomPoint(rng, 2.0), n,
                                    sampling::RandomPerpendicular(rng, n), a, b),
                          ParamInterval{start, start + span});
        const int code = plane.ClassifyEdge(arc);
        sampling::ExpectConsistent(code, sampling::SampleEdge(arc, sampling::Of(plane), 1e-6));
        ++seen[code];
    }
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
    EXPECT_GT(seen[3], 0);
}

TEST(Plane3d, RandomSegmentsAndBoxesAgreeWithSampling) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::map<int, int> seen;
    for (int i = 0; i < 300; ++i) {
        const Plane3d plane(sampling::RandomUnit(rng), 2.0 * u(rng) - 1.0);
        Segment3d seg(sampling::RandomPoint(rng, 2.0), sampling::RandomPoint(rng, 2.0));
        const int code = plane.ClassifyEdge(seg);
        sampling::ExpectConsistent(code, sampling::SampleEdge(seg, sampling::Of(plane), 1e-6));
        ++seen[code];

        OBB box;
        const Vector3d a0 = sampling::RandomUnit(rng);
        const Vector3d a1 = sampling::RandomPerpendicular(rng, a0);
        Vector3d a2;
        // The cross product of two perpendicular unit vectors completes an orthonormal set of box
        // axes.
        Cross(a0, a1, a2);
        const Point3d c = sampling::RandomPoint(rng, 2.0);
        box.center = Vector3f{float(c.x), float(c.y), float(c.z)};
        const Vector3d axes[3] = {a0, a1, a2};
        for (int k = 0; k < 3; ++k)
            box.axes[k] = Vector3f{float(axes[k].x), float(axes[k].y), float(axes[k].z)};
        box.halfExtents = Vector3f{float(0.1 + u(rng)), float(0.1 + u(rng)), float(0.1 + u(rng))};
        const int boxCode = plane.ClassifyObb(box);
        // The box is stored in float, so its samples get a band of 1e-5, ten times that used for
        // the segment.
        sampling::ExpectConsistent(boxCode, sampling::SampleObb(box, sampling::Of(plane), 1e-5));
        // Segments and boxes share one tally, so the counts below cover the two together.
        ++seen[boxCode];
    }
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
    EXPECT_GT(seen[3], 0);
}

}  // namespace
