// Point/surface and point/curve distances: the positions each class treats
// on its own, then random points against a brute-force oracle under rigid
// placements.
#include <gtest/gtest.h>

#include <cmath>

#include "DistanceOracle.h"
#include "distance/PointDist.h"
#include "geometry/PointCrv3d.h"
#include "geometry/Tolerance.h"

namespace {

using namespace oracle;

const Tolerance kTol{1e-6, 1e-7};

std::unique_ptr<PointSurfaceDist> Measure(const Point3d& p, const Surface3d& s) {
    auto d = PointSurfaceDist::Create(&p, &s, &kTol);
    EXPECT_NE(d, nullptr);
    if (d) { EXPECT_TRUE(d->Compute()); }
    return d;
}

std::unique_ptr<PointCurveDist> Measure(const Point3d& p, const Curve3d& c) {
    auto d = PointCurveDist::Create(&p, &c, &kTol);
    EXPECT_NE(d, nullptr);
    if (d) { EXPECT_TRUE(d->Compute()); }
    return d;
}

void ExpectNear(const Point3d& a, const Point3d& b, double tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// One expected surface entry: a point, or a circle given by centre, normal
// and radius.
struct SurfaceCase {
    const char* name;
    std::function<std::unique_ptr<Surface3d>()> surface;
    Point3d p;
    int kind;  // CurvePoint or CurveCircle
    Point3d where;
    Vector3d normal;
    double radius;
    double distance;
    // How far the entry's points may be from the stored distance.
    double slack = 0.0;
};

const double kS30 = 0.5, kC30 = std::sqrt(3.0) / 2.0;

const SurfaceCase kSurfaceCases[] = {
    {"PlanePointOnIt", [] { return std::make_unique<Plane3d>(UnitZ, 1.0); }, {2, 3, 1},
     CurvePoint, {2, 3, 1}, {}, 0, 0},
    {"SphereCentre", [] { return std::make_unique<Sphere3d>(Point3d{1, 1, 1}, 2.0); }, {1, 1, 1},
     CurvePoint, {3, 1, 1}, {}, 0, 2},
    {"CylinderWithinToleranceOfAxis",
     [] { return std::make_unique<Cylinder3d>(Line3d({0, 0, 0}, UnitZ), 2.0); }, {5e-7, 0, 3},
     CurveCircle, {0, 0, 3}, UnitZ, 2, 2, 5e-7},
    {"CylinderAtTheTolerance",
     [] { return std::make_unique<Cylinder3d>(Line3d({0, 0, 0}, UnitZ), 2.0); }, {1e-6, 0, 3},
     CurvePoint, {2, 0, 3}, {}, 0, 2 - 1e-6},
    {"ConeAxisInFront",
     [] { return std::make_unique<Cone3d>(Point3d{0, 0, 0}, UnitZ, std::asin(0.5)); }, {0, 0, 2},
     CurveCircle, {0, 0, 2 * kC30 * kC30}, UnitZ, 2 * kS30 * kC30, 2 * kS30},
    {"ConeAxisBehind",
     [] { return std::make_unique<Cone3d>(Point3d{0, 0, 0}, UnitZ, std::asin(0.5)); }, {0, 0, -2},
     CurvePoint, {0, 0, 0}, {}, 0, 2},
    {"ConeApex",
     [] { return std::make_unique<Cone3d>(Point3d{1, 0, 0}, UnitZ, std::asin(0.5)); }, {1, 0, 0},
     CurvePoint, {1, 0, 0}, {}, 0, 0},
    // h = -2, R = 3, r = 1: L = sqrt(13).
    {"TorusAxisBelowCentre",
     [] { return std::make_unique<Torus3d>(Point3d{0, 0, 0}, UnitZ, 3.0, 1.0); }, {0, 0, -2},
     CurveCircle, {0, 0, -2 / std::sqrt(13.0)}, UnitZ, 3 - 3 / std::sqrt(13.0),
     std::sqrt(13.0) - 1},
    {"TorusCentre", [] { return std::make_unique<Torus3d>(Point3d{0, 0, 0}, UnitZ, 3.0, 1.0); },
     {0, 0, 0}, CurveCircle, {0, 0, 0}, UnitZ, 2, 2},
    // A point on the spine: the tube circle about it, normal the tangent.
    {"TorusSpine", [] { return std::make_unique<Torus3d>(Point3d{0, 0, 0}, UnitZ, 3.0, 1.0); },
     {0, 3, 0}, CurveCircle, {0, 3, 0}, {-1, 0, 0}, 1, 1},
    // r > R: the nearest circle of an axis point lies across the axis.
    {"TorusMinorAboveMajor",
     [] { return std::make_unique<Torus3d>(Point3d{0, 0, 0}, UnitZ, 1.0, 3.0); }, {0, 0, 0},
     CurveCircle, {0, 0, 0}, UnitZ, 2, 2},
};

class PointSurfaceEdge : public testing::TestWithParam<SurfaceCase> {};

TEST_P(PointSurfaceEdge, EntryAndDistance) {
    const SurfaceCase& c = GetParam();
    const auto surface = c.surface();
    const auto d = Measure(c.p, *surface);
    ASSERT_EQ(d->closestB.size(), 1u);
    ASSERT_EQ(d->distances.size(), 1u);
    EXPECT_NEAR(d->distances[0], c.distance, 1e-12);
    const Curve3d& e = *d->closestB[0];
    ASSERT_EQ(e.GetKind(), c.kind);
    if (c.kind == CurvePoint) {
        ExpectNear(At(e, 0.0), c.where, 1e-12);
    } else {
        const auto& circle = static_cast<const Circle3d&>(e);
        ExpectNear(circle.centre, c.where, 1e-12);
        EXPECT_NEAR(std::fabs(Dot(circle.normal, c.normal)), 1.0, 1e-12);
        EXPECT_NEAR(circle.radius, c.radius, 1e-12);
    }
    // Every point of the entry lies on the surface at the stored distance.
    for (const double t : kCommonParams) {
        EXPECT_NEAR(SurfaceDistance(*surface, At(e, t)), 0.0, 1e-12);
        EXPECT_NEAR(Dist(At(e, t), c.p), d->distances[0], 1e-12 + c.slack);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PointSurfaceEdge, testing::ValuesIn(kSurfaceCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ConeClosestPoint, BehindTheApexAndOnTheAxis) {
    const Cone3d cone(Point3d{0, 0, 0}, UnitZ, std::asin(0.5));
    Point3d Z;
    // 150 degrees from the axis, beyond 90 + 30: the apex.
    EXPECT_NEAR(ConeClosestPoint(Point3d{0.5, 0, -kC30}, cone, Z), 1.0, 1e-15);
    ExpectNear(Z, Point3d{}, 0.0);
    // Just inside the boundary angle the generator's foot lies at the apex.
    const double a = (kPi / 2) + std::asin(0.5) - 1e-9;
    EXPECT_NEAR(ConeClosestPoint(Point3d{std::sin(a), 0, std::cos(a)}, cone, Z), 1.0, 1e-8);
    EXPECT_NEAR(Length(Z), 0.0, 1e-8);
    // On the axis in front: one point of the nearest circle, (|w| sin a)^2.
    EXPECT_NEAR(ConeClosestPoint(Point3d{0, 0, 2}, cone, Z), 1.0, 1e-15);
    EXPECT_NEAR(SurfaceDistance(cone, Z), 0.0, 1e-15);
    EXPECT_NEAR(Dist(Z, Point3d{0, 0, 2}), 1.0, 1e-15);
}

TEST(PointCircleDist, OnTheAxisTheWholeCircle) {
    const Circle3d circle(Point3d{1, 2, 3}, UnitY, 2.0);
    const auto d = Measure(Point3d{1, 5, 3}, circle);
    ASSERT_EQ(d->closestB.size(), 1u);
    for (const double t : kCommonParams) {
        EXPECT_NEAR(CurveDistance(circle, At(*d->closestB[0], t)), 0.0, 1e-12);
        EXPECT_NEAR(Dist(At(*d->closestB[0], t), Point3d{1, 5, 3}), std::sqrt(13.0), 1e-12);
    }
}

// Every entry is a local minimum of the distance along the ellipse, and
// every local minimum is found.
TEST(PointEllipseDist, AxesCentreAndGeneralPoints) {
    const Ellipse3d el(Point3d{}, UnitZ, UnitX, 3.0, 1.0);
    const Point3d points[] = {
        {4.0, 3.0, 0.5},  // off both axes, outside the evolute: one minimum
        {1.0, 2.0, 0.5},  // inside the evolute: two minima
        {0.0, 2.0, 0.0},  // minor axis: both minor vertices
        {0.0, 0.0, 1.0},  // over the centre
        {0.5, 0.0, 0.0},  // major axis between the centres of curvature
        {4.0, 0.0, 0.0},  // major axis outside
    };
    const Sampler s = SamplerOf(el);
    for (const Point3d& p : points) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y << "," << p.z);
        const auto f = [&](const Point3d& q) { return Dist(q, p); };
        const auto d = Measure(p, el);
        const std::vector<double> minima = LocalMinima(s, f, true);
        ASSERT_FALSE(d->closestB.empty());
        for (const auto& e : d->closestB) {
            const Point3d q = At(*e, 0);
            EXPECT_NEAR(CurveDistance(el, q), 0.0, 1e-12);
            bool isMinimum = false;
            for (const double t : minima) isMinimum = isMinimum || Dist(q, At(el, t)) < 1e-6;
            EXPECT_TRUE(isMinimum) << "entry " << q.x << "," << q.y;
        }
        for (const double t : minima) {
            bool found = false;
            for (const auto& e : d->closestB) found = found || Dist(At(*e, 0), At(el, t)) < 1e-6;
            EXPECT_TRUE(found) << "minimum at " << t;
        }
    }
}

// Nearest at an end, the search stays on the curve and ends within its
// resolution (a step of 5e-6 along a curve of speed about 3) of the end.
TEST(PointBsplineDist, NearestAtAnEndEndsOnTheCurve) {
    const auto spline = Spline(3, {{0, 0, 0}, {1, 1, 0}, {2, -1, 0}, {3, 0, 0}});
    for (const Point3d& p : {Point3d{-1, -0.2, 0}, Point3d{4, 0.3, 0}}) {
        const auto d = Measure(p, *spline);
        ASSERT_EQ(d->closestB.size(), 1u);
        const Point3d q = At(*d->closestB[0], 0);
        EXPECT_LE(CurveDistance(*spline, q), 1e-12);
        EXPECT_LE(std::min(Dist(q, Point3d{0, 0, 0}), Dist(q, Point3d{3, 0, 0})), 3e-5);
    }
}

// A nearest point just inside the last sample: a search that stepped past
// the end would stay there on the end point's value.
TEST(PointBsplineDist, MinimumJustInsideTheLastSample) {
    const auto spline = Spline(3, {{0, 0, 0}, {1, 1, 0}, {2, -1, 0}, {3, 0, 0}});
    const double t = 0.995;
    const Point3d onCurve = At(*spline, t);
    Vector3d tangent;
    spline->Derivatives(t, nullptr, &tangent, nullptr);
    // Off the curve along a normal in its plane.
    const Point3d p = Add(onCurve, 0.3 / Length(tangent), Vector3d{-tangent.y, tangent.x, 0});
    const auto d = Measure(p, *spline);
    ASSERT_EQ(d->closestB.size(), 1u);
    EXPECT_NEAR(Dist(At(*d->closestB[0], 0), p), CurveDistance(*spline, p), 1e-9);
    EXPECT_LT(CurveDistance(*spline, p), Dist(p, Point3d{3, 0, 0}) - 1e-4);
}

TEST(PointBsplineDist, KnotsOnAnotherIntervalAreMeasuredOverTheirRange) {
    const std::vector<Point3d> cps{{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}};
    const auto unit = Spline(3, cps);
    const auto shifted = Spline(3, cps, 2.0, 7.0);
    const Point3d p{3.2, 3.0, 0.4};
    const auto a = Measure(p, *unit);
    const auto b = Measure(p, *shifted);
    ASSERT_EQ(a->closestB.size(), 1u);
    ASSERT_EQ(b->closestB.size(), 1u);
    EXPECT_NEAR(Dist(At(*a->closestB[0], 0), p), CurveDistance(*unit, p), 1e-9);
    EXPECT_NEAR(Dist(At(*b->closestB[0], 0), p), CurveDistance(*shifted, p), 1e-9);
}

TEST(PointPolylineDist, NearestFootWhereverItLies) {
    struct Case {
        const char* name;
        std::vector<Point3d> vertices;
        bool closed;
        Point3d p;
        Point3d expected;
    };
    const Case cases[] = {
        // Beside a convex corner both feet are valid; the nearer one wins.
        {"ConvexCorner", {{-4, 0, 0}, {0, 0, 0}, {0.5, 4, 0}}, false, {0.2, 0.5, 0}, {}},
        // The closing segment holds the nearest foot.
        {"ClosingSegment", {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, true, {-0.5, 2, 0},
         {0, 2, 0}},
        // The nearest vertex's segments do not hold the nearest point.
        {"AwayFromNearestVertex", {{0, 3, 0}, {-10, 0, 0}, {10, 0, 0}}, false, {0, 1, 0},
         {0, 0, 0}},
        {"SingleVertex", {{1, 1, 1}}, false, {3, 3, 3}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Polyline3d poly(c.vertices, c.closed);
        const auto d = Measure(c.p, poly);
        ASSERT_EQ(d->closestB.size(), 1u);
        const Point3d got = At(*d->closestB[0], 0);
        EXPECT_NEAR(Dist(got, c.p), poly.DistanceToPoint(c.p), 1e-12);
        if (std::string(c.name) != "ConvexCorner") ExpectNear(got, c.expected, 1e-12);
    }
}

// Random points against each object under rigid placements: the entry lies
// on the object, the stored distance is the point's, and the best entry is
// the true distance.
struct ObjectCase {
    const char* name;
    std::function<std::unique_ptr<Surface3d>()> surface;
    std::function<std::unique_ptr<Curve3d>()> curve;
    double tolerance;  // against the truth
};

const ObjectCase kObjects[] = {
    {"Plane", [] { return std::make_unique<Plane3d>(Unit(1, 2, 2), 0.7); }, nullptr, 1e-9},
    {"Sphere", [] { return std::make_unique<Sphere3d>(Point3d{1, 0, 0}, 2.0); }, nullptr, 1e-9},
    {"Cylinder",
     [] { return std::make_unique<Cylinder3d>(Line3d({0, 1, 0}, Unit(0, 1, 1)), 1.5); }, nullptr,
     1e-9},
    {"Cone", [] { return std::make_unique<Cone3d>(Point3d{0, 0, -1}, UnitZ, 0.6); }, nullptr, 1e-9},
    {"Torus", [] { return std::make_unique<Torus3d>(Point3d{}, Unit(0, 0, 1), 3.0, 1.0); }, nullptr,
     1e-9},
    {"Line", nullptr, [] { return std::make_unique<Line3d>(Point3d{1, 0, 0}, Unit(1, 1, 0)); },
     1e-9},
    {"Circle", nullptr, [] { return std::make_unique<Circle3d>(Point3d{}, Unit(0, 1, 1), 2.0); },
     1e-9},
    {"Ellipse", nullptr,
     [] { return std::make_unique<Ellipse3d>(Point3d{}, UnitZ, UnitX, 3.0, 1.5); }, 1e-9},
    {"Bspline", nullptr,
     [] { return Spline(3, {{-3, 0, 0}, {-1, 2, 0}, {1, 2, 1}, {3, 0, 0}}); }, 1e-6},
    {"Polyline", nullptr,
     [] {
         return std::make_unique<Polyline3d>(
             std::vector<Point3d>{{0, 0, 0}, {2, 0, 0}, {2, 2, 1}, {-1, 3, 0}}, true);
     },
     1e-9},
};

class PointOracle : public testing::TestWithParam<ObjectCase> {};

TEST_P(PointOracle, RandomPointsUnderPlacements) {
    const ObjectCase& c = GetParam();
    std::mt19937 rng(7);
    for (const Placement& pl : Placements()) {
        for (int i = 0; i < 40; ++i) {
            const Point3d p = pl.P(curvetest::RandomPoint(rng, 5.0));
            SCOPED_TRACE(testing::Message() << "point " << i);
            if (c.surface) {
                const auto s = PlacedSurface(*c.surface(), pl);
                const auto d = Measure(p, *s);
                ASSERT_EQ(d->closestB.size(), d->distances.size());
                ASSERT_FALSE(d->closestB.empty());
                double best = INFINITY;
                for (size_t k = 0; k < d->closestB.size(); ++k) {
                    for (const double t : kCommonParams) {
                        const Point3d q = At(*d->closestB[k], t);
                        EXPECT_LE(SurfaceDistance(*s, q), 1e-9);
                        EXPECT_NEAR(Dist(q, p), d->distances[k], 1e-9);
                    }
                    best = std::min(best, d->distances[k]);
                }
                EXPECT_NEAR(best, SurfaceDistance(*s, p), c.tolerance);
            } else {
                const auto curve = PlacedCurve(*c.curve(), pl);
                // The B-spline refines its nearest sample only: measured
                // where the distance has one local minimum along the curve.
                if (curve->GetKind() == CurveBSpline &&
                    LocalMinima(SamplerOf(*curve), [&](const Point3d& q) { return Dist(q, p); },
                                false, 4000)
                            .size() > 1)
                    continue;
                const auto d = Measure(p, *curve);
                ASSERT_FALSE(d->closestB.empty());
                double best = INFINITY;
                for (const auto& e : d->closestB) {
                    const Point3d q = At(*e, 0.0);
                    EXPECT_LE(CurveDistance(*curve, q), 1e-9);
                    best = std::min(best, Dist(q, p));
                }
                // A nearest end point is no stationary point: there the
                // B-spline search is as good as its last step.
                const Sampler sc = SamplerOf(*curve);
                const Minimum truth = Minimise(sc, [&](const Point3d& q) { return Dist(q, p); });
                const bool atEnd = truth.param <= sc.lo + 1e-9 || truth.param >= sc.hi - 1e-9;
                EXPECT_NEAR(best, truth.value,
                            atEnd && curve->GetKind() == CurveBSpline ? 1e-4 : c.tolerance)
                    << p.x << "," << p.y << "," << p.z;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Objects, PointOracle, testing::ValuesIn(kObjects),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
