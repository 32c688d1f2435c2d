// The B-spline and polyline classes on the positions each treats on its
// own: crossings of a plane, mirror images, the repeated first vertex of a
// closed polyline, curves inside a torus tube, empty curves.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>

#include "DistanceOracle.h"
#include "geometry/Tolerance.h"

namespace {

using namespace oracle;

const Tolerance kTol{1e-6, 1e-7};

std::unique_ptr<CurveSurfaceDist> Measured(const Curve3d& c, const Surface3d& s) {
    auto d = CurveSurfaceDist::Create(&c, &s, &kTol);
    EXPECT_NE(d, nullptr);
    if (!d) return d;
    EXPECT_TRUE(d->Compute());
    CheckPairEntries(*d, CurveSurfaceCheck(c, s, 10.0));
    return d;
}

TEST(PolylinePlaneDist, CrossingsAndNearestVertex) {
    const Plane3d plane(UnitZ, 0.0);
    struct Case {
        const char* name;
        std::vector<Point3d> vertices;
        bool closed;
        std::vector<Pair> want;
    };
    const Case cases[] = {
        {"StraightCrossing", {{0, 0, -1}, {2, 0, 3}}, false, {{{0.5, 0, 0}, {0.5, 0, 0}, 0.0}}},
        {"ParallelAtOne", {{0, 0, 1}, {2, 0, 1}, {3, 1, 1}}, false, {{{0, 0, 1}, {0, 0, 0}, 1.0}}},
        {"VertexOnThePlane", {{0, 0, 2}, {1, 0, 0}, {2, 0, 3}}, false, {{{1, 0, 0}, {1, 0, 0}, 0.0}}},
        // The closing segment crosses as well.
        {"ClosedTriangle", {{0, 0, 1}, {2, 0, 1}, {1, 0, -1}}, true,
         {{{1.5, 0, 0}, {1.5, 0, 0}, 0.0}, {{0.5, 0, 0}, {0.5, 0, 0}, 0.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Polyline3d poly(c.vertices, c.closed);
        const auto d = Measured(poly, plane);
        ExpectPairs(Pairs(*d), c.want, 1e-12);
    }
}

TEST(BsplinePlaneDist, MirrorImageGetsTheMirroredPair) {
    const Plane3d plane(UnitZ, 0.0);
    const std::vector<Point3d> above{{0, 0, 3}, {1, 0, 1}, {2, 1, 0.5}, {3, 0, 2}, {4, 1, 3}};
    std::vector<Point3d> below;
    for (const Point3d& p : above) below.push_back({p.x, p.y, -p.z});
    const auto a = Spline(3, above);
    const auto b = Spline(3, below);
    const auto da = Measured(*a, plane);
    const auto db = Measured(*b, plane);
    const std::vector<Pair> pa = Pairs(*da), pb = Pairs(*db);
    ASSERT_EQ(pa.size(), 1u);
    ASSERT_EQ(pb.size(), 1u);
    EXPECT_NEAR(Dist(pa[0].a, Point3d{pb[0].a.x, pb[0].a.y, -pb[0].a.z}), 0.0, 1e-12);
    EXPECT_NEAR(Dist(pa[0].b, pb[0].b), 0.0, 1e-12);
    EXPECT_NEAR(pa[0].d, CurveSurfaceTruth(*a, plane), 1e-9);
}

// The repeated first vertex makes the last vertex of a closed polyline a
// candidate: here the one farthest from the axis, nearest the wall.
TEST(PolylineCylinderDist, ClosedPolylineLastVertexCounts) {
    const Cylinder3d cyl(Line3d({0, 0, 0}, UnitZ), 5.0);
    const Polyline3d poly(std::vector<Point3d>{{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -3, 0}}, true);
    const auto d = Measured(poly, cyl);
    // A vertex is found to the search's last step (1e-6) times the speed.
    bool found = false;
    for (const Pair& p : Pairs(*d))
        found = found || (Dist(p.a, Point3d{0, -3, 0}) < 1e-4 && std::fabs(p.d - 2.0) < 1e-4);
    EXPECT_TRUE(found);
}

// A curve inside the tube, away from the far side of the tube: the point
// farthest from the spine is nearest to the surface (both curves may also
// report their other local minima).
TEST(TorusDist, CurvesInsideTheTube) {
    const Torus3d torus(Point3d{0, 0, 0}, UnitZ, 5.0, 1.0);
    const auto spline = Spline(3, {{4.6, -0.3, 0.1}, {5.0, 0.0, 0.5}, {5.3, 0.4, 0.2}, {5.2, 0.8, -0.2}});
    const Polyline3d poly(std::vector<Point3d>{{4.6, -0.3, 0.1}, {5.0, 0.0, 0.5}, {5.3, 0.4, -0.2}},
                          false);
    for (const Curve3d* c : {static_cast<const Curve3d*>(spline.get()),
                             static_cast<const Curve3d*>(&poly)}) {
        SCOPED_TRACE(c->GetKind());
        const auto d = Measured(*c, torus);
        ASSERT_FALSE(d->distances.empty());
        const double best = *std::min_element(d->distances.begin(), d->distances.end());
        EXPECT_NEAR(best, CurveSurfaceTruth(*c, torus), 1e-4);
    }
}

// Curves without points give no entry; a single vertex gives its own.
TEST(SplineSurfaceDist, EmptyAndSingleVertexCurves) {
    const BSplineCurve3d empty;
    const Polyline3d single(std::vector<Point3d>{{1, 2, 3}}, false);
    for (int type = SurfacePlane; type <= SurfaceTorus; ++type) {
        SCOPED_TRACE(type);
        const auto surface = [&]() -> std::unique_ptr<Surface3d> {
            switch (type) {
                case SurfacePlane: return std::make_unique<Plane3d>(UnitZ, 0.0);
                case SurfaceSphere: return std::make_unique<Sphere3d>(Point3d{}, 1.0);
                case SurfaceCylinder: return std::make_unique<Cylinder3d>(Line3d({}, UnitZ), 1.0);
                case SurfaceCone: return std::make_unique<Cone3d>(Point3d{}, UnitZ, 0.5);
                default: return std::make_unique<Torus3d>(Point3d{}, UnitZ, 3.0, 1.0);
            }
        }();
        EXPECT_TRUE(Measured(empty, *surface)->distances.empty());
        // A lone vertex is its own nearest point.
        const auto d = Measured(single, *surface);
        ASSERT_EQ(d->distances.size(), 1u);
        EXPECT_NEAR(d->distances[0], SurfaceDistance(*surface, Point3d{1, 2, 3}), 1e-12);
    }
}

// Knots on another interval: the samples and searches run over the curve's
// own range, so the same points give the same answer.
TEST(SplineSurfaceDist, KnotsOnAnotherIntervalMeasureTheSameCurve) {
    // Passing the sphere, the cylinder and the torus's spine in its middle.
    const std::vector<Point3d> cps{{3, -2, 2}, {1, -0.5, 2.2}, {-1, 0.8, 1.8}, {-3, 2, 2}};
    const auto unit = Spline(3, cps);
    const auto shifted = Spline(3, cps, -2.0, 5.0);
    const Sphere3d sphere(Point3d{0, 0, 0}, 1.0);
    const Cylinder3d cylinder(Line3d({0, 3, -5}, UnitZ), 0.5);
    const Torus3d torus(Point3d{0, 0, 6}, UnitZ, 2.0, 0.5);
    for (const Surface3d* s : {static_cast<const Surface3d*>(&sphere),
                               static_cast<const Surface3d*>(&cylinder),
                               static_cast<const Surface3d*>(&torus)}) {
        SCOPED_TRACE(s->GetType());
        const std::vector<Pair> a = Pairs(*Measured(*unit, *s));
        const std::vector<Pair> b = Pairs(*Measured(*shifted, *s));
        ASSERT_FALSE(a.empty());
        // A minimum located from values alone sits within about the root of
        // the rounding error of the curve's own parameter.
        ExpectPairs(b, a, 1e-7);
    }
}

}  // namespace
