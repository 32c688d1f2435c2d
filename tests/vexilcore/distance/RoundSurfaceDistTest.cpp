// The circle and ellipse classes on the positions each treats on its own:
// closest sets, crossings, the cylinder's three cases, axis cases of the
// cone and torus.
#include <gtest/gtest.h>

#include <cmath>

#include "DistanceOracle.h"
#include "geometry/Tolerance.h"

namespace {

using namespace oracle;

const Tolerance kTol{1e-6, 1e-7};

using CurveMaker = std::function<std::unique_ptr<Curve3d>()>;
using SurfaceMaker = std::function<std::unique_ptr<Surface3d>()>;

struct RoundCase {
    const char* name;
    CurveMaker curve;
    SurfaceMaker surface;
    bool result;
    // Point entries, in order; or, with setDistance >= 0, one entry of
    // closest sets at that distance.
    std::vector<Pair> want;
    double setDistance = -1;
    // The set on the surface side: its centre and radius (ellipses: a).
    Point3d setCentre{};
    double setRadius = 0;
    // The searched classes place their points to their last step only.
    double pointTol = 1e-9;
};

CurveMaker CircleAt(Point3d c, Vector3d n, double r) {
    return [=] { return std::make_unique<Circle3d>(c, n, r); };
}
CurveMaker EllipseAt(Point3d c, Vector3d n, Vector3d x, double a, double b) {
    return [=] { return std::make_unique<Ellipse3d>(c, n, x, a, b); };
}
SurfaceMaker PlaneZ() { return [] { return std::make_unique<Plane3d>(UnitZ, 0.0); }; }
SurfaceMaker SphereAt(Point3d c, double r) {
    return [=] { return std::make_unique<Sphere3d>(c, r); };
}
SurfaceMaker CylinderZ(double r) {
    return [=] { return std::make_unique<Cylinder3d>(Line3d({0, 0, 0}, UnitZ), r); };
}
SurfaceMaker TorusZ(double R, double r) {
    return [=] { return std::make_unique<Torus3d>(Point3d{0, 0, 0}, UnitZ, R, r); };
}

const double kSinTilt = 0.75, kCosTilt = std::sqrt(1 - 0.75 * 0.75);
const double kS20 = std::sqrt(20.0);
// Circle of radius 1 at height 0.5 about the axis of a torus R = 3, r = 1.
const double kTubeGap = std::sqrt(4.25);
const Point3d kTubePoint{3 - 2 / kTubeGap, 0, 0.5 / kTubeGap};
// Where a circle of radius 1.5 about (3, 0, 1.5) crosses the tube circle of
// radius 1 about (3, 0, 0): z = 1/3.
const double kCrossX = std::sqrt(8.0) / 3.0;
// How far along the generator of half angle 0.5 the point (1, 0, 3) falls.
const double kConeFoot = std::sin(0.5) + 3 * std::cos(0.5);

const RoundCase kCases[] = {
    {"CirclePlaneParallel", CircleAt({1, 2, 3}, UnitZ, 1.5), PlaneZ(), true, {}, 3.0, {1, 2, 0}, 1.5},
    {"CirclePlaneTilted", CircleAt({0, 0, 2}, Vector3d{kSinTilt, 0, kCosTilt}, 2.0), PlaneZ(), true,
     {{{2 * kCosTilt, 0, 0.5}, {2 * kCosTilt, 0, 0}, 0.5}}},
    {"CirclePlaneThrough", CircleAt({0, 0, 1}, Vector3d{kSinTilt, 0, kCosTilt}, 2.0), PlaneZ(), true, {}},
    {"CircleSphereOnItsAxis", CircleAt({0, 0, 0}, UnitZ, 2.0), SphereAt({0, 0, 4}, 1.0), true, {},
     kS20 - 1, {0, 0, 4 - 4 / kS20}, 2 / kS20},
    {"CircleSphereInside", CircleAt({1, 0, 0}, UnitZ, 1.0), SphereAt({0, 0, 0}, 5.0), true,
     {{{2, 0, 0}, {5, 0, 0}, 3.0}}},
    {"CircleSphereConcentric", CircleAt({1, 1, 1}, UnitY, 2.0), SphereAt({1, 1, 1}, 3.0), true, {},
     1.0, {1, 1, 1}, 3.0},
    {"CircleSphereCrossing", CircleAt({0, 0, 0}, UnitZ, 2.0), SphereAt({2, 0, 0}, 1.0), true, {}},
    {"CircleCylinderCoaxial", CircleAt({0, 0, 5}, UnitZ, 1.0), CylinderZ(3.0), true, {}, 2.0,
     {0, 0, 5}, 3.0},
    {"CircleCylinderOutsidePerpendicular", CircleAt({5, 0, 1}, UnitZ, 1.0), CylinderZ(2.0), true,
     {{{4, 0, 1}, {2, 0, 1}, 2.0}}},
    {"CircleCylinderInsidePerpendicular", CircleAt({0.5, 0, 1}, UnitZ, 1.0), CylinderZ(3.0), true,
     {{{1.5, 0, 1}, {3, 0, 1}, 1.5}}},
    {"CircleCylinderAroundPerpendicular", CircleAt({0.5, 0, 1}, UnitZ, 4.0), CylinderZ(1.0), true,
     {{{-3.5, 0, 1}, {-1, 0, 1}, 2.5}}},
    {"CircleCylinderCrossingPerpendicular", CircleAt({2, 0, 1}, UnitZ, 1.0), CylinderZ(2.0), false, {}},
    // Plane of the circle along the axis, beside the cylinder.
    {"CircleCylinderBesideTwo", CircleAt({0.5, 3, 0}, UnitY, 1.0), CylinderZ(1.0), true,
     {{{0, 3, std::sqrt(0.75)}, {0, 1, std::sqrt(0.75)}, 2.0},
      {{0, 3, -std::sqrt(0.75)}, {0, 1, -std::sqrt(0.75)}, 2.0}}},
    {"CircleCylinderBesideOne", CircleAt({4, 0, 0}, UnitY, 1.0), CylinderZ(1.0), true,
     {{{3, 0, 0}, {1, 0, 0}, 2.0}}},
    {"CircleCylinderAlongInside", CircleAt({0.5, 0, 0}, UnitY, 0.5), CylinderZ(3.0), true,
     {{{1.0, 0, 0}, {3, 0, 0}, 2.0}}},
    {"CircleCylinderAlongCrossing", CircleAt({3, 0, 0}, UnitY, 1.0), CylinderZ(3.0), false, {}},
    // Around the axis, both ends inside: each is farthest from the axis on
    // its side, so each is a local minimum of the distance to the wall.
    {"CircleCylinderAlongInsideBothEnds", CircleAt({0.5, 0, 0}, UnitY, 1.0), CylinderZ(3.0), true,
     {{{1.5, 0, 0}, {3, 0, 0}, 1.5}, {{-0.5, 0, 0}, {-3, 0, 0}, 2.5}}},
    // Crossing the wall beyond +x: the end inside at -x is still nearest
    // there, for a face the crossing misses.
    {"CircleCylinderAlongCrossingKeepsTheInsideEnd", CircleAt({0.5, 0, 0}, UnitY, 2.0),
     CylinderZ(2.0), true, {{{-1.5, 0, 0}, {-2, 0, 0}, 0.5}}},
    {"CircleCylinderObliqueCrossing", CircleAt({1, 0, 0}, Unit(1, 0, 1), 1.0), CylinderZ(1.0),
     false, {}},
    // About the cone's axis: every circle point is as near, to the cone's
    // circle through the foot of (1, 0, 3) on the generator (sin, cos)(0.5).
    {"CircleConeAboutTheAxis", CircleAt({0, 0, 3}, UnitZ, 1.0),
     [] { return std::make_unique<Cone3d>(Point3d{0, 0, 0}, UnitZ, 0.5); }, true, {},
     3 * std::sin(0.5) - std::cos(0.5), {0, 0, kConeFoot * std::cos(0.5)}, kConeFoot * std::sin(0.5)},
    {"CircleTorusAboutTheAxis", CircleAt({0, 0, 0.5}, UnitZ, 1.0), TorusZ(3.0, 1.0), true, {},
     kTubeGap - 1, {0, 0, kTubePoint.z}, kTubePoint.x},
    // Through the spine and the tube wall twice: the two crossings, no pair
    // on the spine where no torus point faces the circle.
    {"CircleTorusThroughTheSpine", CircleAt({3, 0, 1.5}, UnitY, 1.5), TorusZ(3.0, 1.0), true,
     {{{3 - kCrossX, 0, 1.0 / 3}, {3 - kCrossX, 0, 1.0 / 3}, 0.0},
      {{3 + kCrossX, 0, 1.0 / 3}, {3 + kCrossX, 0, 1.0 / 3}, 0.0}},
     -1, {}, 0, 1e-8},
    {"EllipsePlaneParallel", EllipseAt({1, 2, 2}, UnitZ, UnitX, 3, 1), PlaneZ(), true, {}, 2.0,
     {1, 2, 0}, 3.0},
    // Upright on its minor axis: its y axis along the plane's normal.
    {"EllipsePlaneUpright", EllipseAt({0, 0, 1.5}, Vector3d{0, -1, 0}, UnitX, 3, 1), PlaneZ(), true,
     {{{0, 0, 2.5}, {0, 0, 0}, 2.5}, {{0, 0, 0.5}, {0, 0, 0}, 0.5}}},
    {"EllipsePlaneTouching", EllipseAt({0, 0, 1}, Vector3d{0, -1, 0}, UnitX, 3, 1), PlaneZ(), true,
     {{{0, 0, 2}, {0, 0, 0}, 2.0}, {{0, 0, 0}, {0, 0, 0}, 0.0}}},
    {"EllipsePlaneCutting", EllipseAt({0, 0, 0.5}, Vector3d{0, -1, 0}, UnitX, 3, 1), PlaneZ(), true, {}},
    {"EllipseSphereOutside", EllipseAt({5, 0, 0}, UnitZ, UnitY, 2, 1), SphereAt({0, 0, 0}, 1.0),
     true, {{{4, 0, 0}, {1, 0, 0}, 3.0}}, -1, {}, 0, 1e-5},
    {"EllipseCylinderInside", EllipseAt({0, 0, 0}, UnitZ, UnitX, 2, 1), CylinderZ(3.0), true,
     {{{2, 0, 0}, {3, 0, 0}, 1.0}, {{-2, 0, 0}, {-3, 0, 0}, 1.0}}, -1, {}, 0, 1e-5},
    {"EllipseTorusThroughTheSpine", EllipseAt({3, 0, 1.5}, UnitY, UnitZ, 1.5, 1.0), TorusZ(3.0, 1.0),
     true, {{{2.2, 0, 0.6}, {2.2, 0, 0.6}, 0.0}, {{3.8, 0, 0.6}, {3.8, 0, 0.6}, 0.0}}, -1, {}, 0, 1e-8},
};

class RoundSurfaceEdge : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundSurfaceEdge, Entries) {
    const RoundCase& c = GetParam();
    const auto curve = c.curve();
    const auto surface = c.surface();
    auto d = CurveSurfaceDist::Create(curve.get(), surface.get(), &kTol);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Compute(), c.result);
    const double best = CheckPairEntries(*d, CurveSurfaceCheck(*curve, *surface, 10.0));
    if (c.setDistance >= 0) {
        ASSERT_EQ(d->distances.size(), 1u);
        EXPECT_EQ(d->closestA[0]->GetKind(), curve->GetKind());
        EXPECT_NEAR(best, c.setDistance, 1e-12);
        const auto& set = static_cast<const Round3d&>(*d->closestB[0]);
        const auto& input = static_cast<const Round3d&>(*curve);
        EXPECT_NEAR(Dist(set.centre, c.setCentre), 0.0, 1e-12);
        EXPECT_NEAR(std::fabs(set.GetKind() == CurveCircle ? set.Radius() : -set.Radius()),
                    c.setRadius, 1e-12);
        // The set shares the curve's axes.
        EXPECT_NEAR(Dist(set.xAxis, input.xAxis), 0.0, 1e-15);
        EXPECT_NEAR(Dist(set.normal, input.normal), 0.0, 1e-15);
        return;
    }
    ExpectPairs(Pairs(*d), c.want, c.pointTol);
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundSurfaceEdge, testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

// A circle about the cone's axis below the apex is nearest to the apex,
// all of it; a tilted one centred on the axis has two mirror minima, both
// at the true distance.
TEST(CircleConeDist, CentredOnTheAxis) {
    const Cone3d cone(Point3d{0, 0, 0}, UnitZ, 0.5);
    const Circle3d below(Point3d{0, 0, -1}, UnitZ, 0.2);
    auto d = CurveSurfaceDist::Create(&below, &cone, &kTol);
    EXPECT_TRUE(d->Compute());
    ASSERT_EQ(d->distances.size(), 1u);
    EXPECT_EQ(d->closestA[0]->GetKind(), CurveCircle);
    ASSERT_EQ(d->closestB[0]->GetKind(), CurvePoint);
    EXPECT_NEAR(Dist(At(*d->closestB[0], 0.0), cone.apex), 0.0, 1e-15);
    EXPECT_NEAR(d->distances[0], std::sqrt(1.04), 1e-12);

    const Circle3d tilted(Point3d{0, 0, 3}, Unit(1, 0, 1), 1.0);
    d = CurveSurfaceDist::Create(&tilted, &cone, &kTol);
    EXPECT_TRUE(d->Compute());
    CheckPairEntries(*d, CurveSurfaceCheck(tilted, cone, 10.0));
    const std::vector<Pair> pairs = Pairs(*d);
    ASSERT_EQ(pairs.size(), 2u);
    const double truth = CurveSurfaceTruth(tilted, cone);
    for (const Pair& p : pairs) EXPECT_NEAR(p.d, truth, 1e-9);
    // Mirrored in the plane y = 0 that holds the axis and the normal.
    EXPECT_NEAR(Dist(pairs[0].a, Point3d{pairs[1].a.x, -pairs[1].a.y, pairs[1].a.z}), 0.0, 1e-6);
}

// A tilted circle centred on the torus axis has no coaxial closest circle:
// the search measures it, and the pair is the true nearest one.
TEST(CircleTorusDist, TiltedCircleAboutTheAxis) {
    const Torus3d torus(Point3d{0, 0, 0}, UnitZ, 4.0, 1.0);
    const Circle3d circle(Point3d{0, 0, 2}, Unit(0.3, 0, 1), 0.8);
    auto d = CurveSurfaceDist::Create(&circle, &torus, &kTol);
    EXPECT_TRUE(d->Compute());
    ASSERT_EQ(d->distances.size(), 1u);
    EXPECT_EQ(d->closestB[0]->GetKind(), CurvePoint);
    CheckPairEntries(*d, CurveSurfaceCheck(circle, torus, 10.0));
    EXPECT_NEAR(d->distances[0], CurveSurfaceTruth(circle, torus), 1e-6);
}

// A nearest point between -pi/32 and 0 turns only after the full turn of
// the sixteen samples: the sphere and the cylinder still find it.
TEST(EllipseSampledDist, TurningPointJustBeforeAngleZero) {
    const Ellipse3d el(Point3d{0, 0, 0}, UnitZ, UnitX, 2.0, 1.0);
    for (const double t0 : {-0.05, -0.09, 0.02}) {
        SCOPED_TRACE(t0);
        const Point3d E = At(el, t0);
        const Vector3d n = Unit(std::cos(t0), 2.0 * std::sin(t0), 0.0);  // (b cos, a sin)
        const Sphere3d sphere(Add(E, 5.0, n), 1.0);
        const Cylinder3d cylinder(Line3d(Add(E, 5.0, n), UnitZ), 1.0);
        for (const Surface3d* s : {static_cast<const Surface3d*>(&sphere),
                                   static_cast<const Surface3d*>(&cylinder)}) {
            auto d = CurveSurfaceDist::Create(&el, s, &kTol);
            EXPECT_TRUE(d->Compute()) << s->GetType();
            CheckPairEntries(*d, CurveSurfaceCheck(el, *s, 10.0));
            bool found = false;
            for (const Pair& p : Pairs(*d))
                found = found || (Dist(p.a, E) < 1e-5 && std::fabs(p.d - 4.0) < 1e-9);
            EXPECT_TRUE(found) << s->GetType();
        }
    }
}

}  // namespace
