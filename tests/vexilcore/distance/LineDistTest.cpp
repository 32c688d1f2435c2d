// The line classes: line/line, line/circle and line/ellipse, and the line
// against the five surfaces, on the positions each class treats on its own,
// then random pairs against the brute-force oracle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "DistanceOracle.h"
#include "distance/LineCurveDist.h"
#include "distance/LineSurfaceDist.h"
#include "geometry/PointCrv3d.h"
#include "geometry/Tolerance.h"

namespace {

using namespace oracle;

const Tolerance kTol{1e-6, 1e-7};

TEST(LineLineDist, ParallelLinesGiveLinesAlike) {
    const Line3d a(Point3d{0, 0, 0}, UnitX);
    for (const double offset : {2.0, 0.0}) {
        const Line3d b(Point3d{3, offset, 0}, Vector3d{-1, 0, 0});
        LineLineDist d(&a, &b, &kTol);
        EXPECT_TRUE(d.Compute());
        ASSERT_EQ(d.distances.size(), 1u);
        ASSERT_EQ(d.closestA[0]->GetKind(), CurveLine);
        ASSERT_EQ(d.closestB[0]->GetKind(), CurveLine);
        EXPECT_NEAR(d.distances[0], offset, 1e-15);
        for (const double t : kCommonParams) {
            EXPECT_NEAR(Dist(At(*d.closestA[0], t), At(*d.closestB[0], t)), offset, 1e-15);
            EXPECT_NEAR(CurveDistance(b, At(*d.closestB[0], t)), 0.0, 1e-15);
        }
    }
}

TEST(LineCircleDist, SpecialPositions) {
    // Circle of radius 2 about the z axis in the xy plane.
    const Circle3d circle(Point3d{}, UnitZ, UnitX, 2.0);
    const double r3 = std::sqrt(3.0);
    struct Case {
        const char* name;
        Line3d line;
        int mode;
        std::vector<Pair> want;
    };
    const Case cases[] = {
        {"OverTheCentre", Line3d({-5, 0, 1.5}, UnitX), 0,
         {{{2, 0, 1.5}, {2, 0, 0}, 1.5}, {{-2, 0, 1.5}, {-2, 0, 0}, 1.5}}},
        {"CrossingInThePlane", Line3d({-5, 1, 0}, UnitX), 0,
         {{{r3, 1, 0}, {r3, 1, 0}, 0.0}, {{-r3, 1, 0}, {-r3, 1, 0}, 0.0}}},
        {"TangentWithinTolerance", Line3d({-5, 2 + 5e-7, 0}, UnitX), 0,
         {{{0, 2 + 5e-7, 0}, {0, 2, 0}, 5e-7}}},
        {"MissingInThePlane", Line3d({-5, 3, 0}, UnitX), 0, {{{0, 3, 0}, {0, 2, 0}, 1.0}}},
        // Along the axis the circle point lies along the circle's x axis.
        {"AlongTheAxis", Line3d({0, 0, 5}, UnitZ), 0, {{{0, 0, 0}, {2, 0, 0}, 2.0}}},
        {"AlongTheAxisFarthestToo", Line3d({0, 0, 5}, UnitZ), 2,
         {{{0, 0, 0}, {2, 0, 0}, 2.0}, {{0, 0, 0}, {-2, 0, 0}, 2.0}}},
        // With the farthest pairs a parallel line takes the nearly parallel
        // case: the crossings of its shadow, and the two pairs across it.
        {"ParallelFarthestToo", Line3d({-5, 1, 1}, UnitX), 2,
         {{{r3, 1, 1}, {r3, 1, 0}, 1.0},
          {{-r3, 1, 1}, {-r3, 1, 0}, 1.0},
          {{0, 1, 1}, {0, 2, 0}, std::sqrt(2.0)},
          {{0, 1, 1}, {0, -2, 0}, std::sqrt(10.0)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineCircleDist d(&c.line, &circle, &kTol);
        d.extremaMode = c.mode;
        EXPECT_TRUE(d.Compute());
        ExpectPairs(Pairs(d), c.want, 1e-9);
    }
}

// Lines on which the nearest- and farthest-side conditions vanish at the
// same parameter, so the quartic has a double root there. Every stationary
// pair of the circle point's distance to the line is found, each once, in
// both modes and under rigid placements.
struct SymmetricCase {
    const char* name;
    Line3d line;
    double radius;  // circle about the z axis through the origin
    // The stationary pairs, derived by hand.
    std::vector<Pair> want;
};

// Through (9, 0, 0) along (0, 0.3, 1) against radius 3: the squared distance
// of the circle point at angle a is 90 - 54 cos a - (0.81 / 1.09) sin^2 a,
// stationary at a = 0 (6, foot (9, 0, 0)) and a = pi (12, the same foot).
const Vector3d kTilted = Unit(0, 0.3, 1);
// Through the centre along (0.6, 0, 0.8) against radius 3: the points across
// the shadow have the centre as foot (3); the points along it have the feet
// at +-1.8 along the line (sqrt(9 - 1.8^2) = 2.4).
const Vector3d kThrough{0.6, 0, 0.8};

const SymmetricCase kSymmetricCases[] = {
    {"TiltedOverTheRadius", Line3d({9, 0, 0}, kTilted), 3.0,
     {{{9, 0, 0}, {3, 0, 0}, 6.0}, {{9, 0, 0}, {-3, 0, 0}, 12.0}}},
    // The same line from an origin far along it: the closed form splits the
    // double root here.
    {"TiltedOriginFarAlong", Line3d(Add({9, 0, 0}, 30.0, kTilted), kTilted), 3.0,
     {{{9, 0, 0}, {3, 0, 0}, 6.0}, {{9, 0, 0}, {-3, 0, 0}, 12.0}}},
    {"TiltedOriginBehind", Line3d(Add({9, 0, 0}, -5.0, kTilted), kTilted), 3.0,
     {{{9, 0, 0}, {3, 0, 0}, 6.0}, {{9, 0, 0}, {-3, 0, 0}, 12.0}}},
    {"ThroughTheCentre", Line3d({0, 0, 0}, kThrough), 3.0,
     {{{0, 0, 0}, {0, 3, 0}, 3.0},
      {{0, 0, 0}, {0, -3, 0}, 3.0},
      {{1.08, 0, 1.44}, {3, 0, 0}, 2.4},
      {{-1.08, 0, -1.44}, {-3, 0, 0}, 2.4}}},
    {"ThroughTheCentreOriginAlong", Line3d(Add({0, 0, 0}, 2.0, kThrough), kThrough), 3.0,
     {{{0, 0, 0}, {0, 3, 0}, 3.0},
      {{0, 0, 0}, {0, -3, 0}, 3.0},
      {{1.08, 0, 1.44}, {3, 0, 0}, 2.4},
      {{-1.08, 0, -1.44}, {-3, 0, 0}, 2.4}}},
};

// The stationary values of the circle point's distance to the line, from
// dense samples of the circle (minima and maxima, polished).
std::vector<double> SampledExtrema(const Circle3d& circle, const Line3d& line) {
    const auto f = [&](const Point3d& p) { return std::sqrt(line.DistanceSquared(p)); };
    const Sampler s = SamplerOf(circle);
    std::vector<double> out;
    for (const double a : LocalMinima(s, f, true)) out.push_back(f(s.at(a)));
    for (const double a : LocalMinima(s, [&](const Point3d& p) { return -f(p); }, true))
        out.push_back(f(s.at(a)));
    std::sort(out.begin(), out.end());
    return out;
}

TEST(LineCircleDist, DoubleRootGivesEveryStationaryPairOnce) {
    for (const SymmetricCase& c : kSymmetricCases) {
        const Circle3d circle0(Point3d{}, UnitZ, UnitX, c.radius);
        for (const Placement& pl : Placements()) {
            SCOPED_TRACE(c.name);
            const auto L = PlacedCurve(c.line, pl);
            const auto B = PlacedCurve(circle0, pl);
            const auto& line = static_cast<const Line3d&>(*L);
            const auto& circle = static_cast<const Circle3d&>(*B);
            std::vector<Pair> want;
            for (const Pair& w : c.want) want.push_back({pl.P(w.a), pl.P(w.b), w.d});
            const std::vector<double> sampled = SampledExtrema(circle, line);
            ASSERT_EQ(sampled.size(), want.size());
            for (const int mode : {2, 0}) {
                SCOPED_TRACE(testing::Message() << "mode " << mode);
                LineCircleDist d(L.get(), B.get(), &kTol);
                d.extremaMode = mode;
                EXPECT_TRUE(d.Compute());
                EntryCheck check;
                check.offA = [&](const Point3d& p) { return CurveDistance(line, p); };
                check.offB = [&](const Point3d& p) { return CurveDistance(circle, p); };
                check.onTol = 1e-8;
                check.matchTol = 1e-8;
                CheckPairEntries(d, check);
                // Each stationary pair of the sampler, once; the nearest-only
                // mode must at least hold the nearest ones, each once.
                const std::vector<Pair> got = Pairs(d);
                for (size_t i = 0; i < got.size(); ++i)
                    for (size_t j = i + 1; j < got.size(); ++j)
                        EXPECT_FALSE(Dist(got[i].a, got[j].a) < 1e-7 && Dist(got[i].b, got[j].b) < 1e-7)
                            << "entries " << i << " and " << j << " are one pair";
                if (mode == 2) {
                    ExpectPairs(got, want, 1e-7);
                    std::vector<double> values = d.distances;
                    std::sort(values.begin(), values.end());
                    ASSERT_EQ(values.size(), sampled.size());
                    for (size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], sampled[i], 1e-9);
                    continue;
                }
                for (const Pair& w : want) {
                    if (w.d > sampled.front() + 1e-9) continue;
                    EXPECT_TRUE(std::any_of(got.begin(), got.end(), [&](const Pair& g) {
                        return Dist(g.a, w.a) < 1e-7 && Dist(g.b, w.b) < 1e-7 && std::fabs(g.d - w.d) < 1e-7;
                    })) << "nearest pair at " << w.d << " missing";
                }
            }
        }
    }
}

// A line parallel to the circle's plane whose shadow crosses the circle
// close to the ends of its x axis: the circle points are the crossings
// themselves, (2 cos a, +-2 sin a) for a shadow at y = 2 sin a, however near
// a lies to 0 or pi (above the tolerance, which takes the line through the
// centre).
TEST(LineCircleDist, ParallelCrossingNearTheAxisEnds) {
    const Circle3d circle(Point3d{}, UnitZ, UnitX, 2.0);
    for (const double a : {1e-5, 2e-6, 2e-4}) {
        for (const double side : {1.0, -1.0}) {
            SCOPED_TRACE(testing::Message() << "angle " << a << " side " << side);
            const double y = side * 2.0 * std::sin(a);
            const Line3d line(Point3d{-5, y, 1.0}, UnitX);
            LineCircleDist d(&line, &circle, &kTol);
            EXPECT_TRUE(d.Compute());
            const double x = 2.0 * std::cos(a);
            ExpectPairs(Pairs(d), {{{x, y, 1.0}, {x, y, 0.0}, 1.0}, {{-x, y, 1.0}, {-x, y, 0.0}, 1.0}},
                        1e-12);
        }
    }
}

// A line and a circle scaled together from unit size to that of large
// parts: every local minimum of the circle point's distance to the line (a
// dense sampler's) is among the pairs at every scale; the test of a root's
// minimum must not drown in the rounding of large squared distances.
TEST(LineCircleDist, EveryMinimumAtEveryScale) {
    struct Shape {
        const char* name;
        Point3d origin;
        Vector3d direction;
    };
    // Circle of unit radius about the z axis; lines that pass it at about
    // twice its radius, one through its disc, and one steep line passing
    // 1.4e-4 outside its rim from an origin a few radii away, taken both
    // ways (there the nearest and farthest-side roots crowd, and rounding
    // can leave the quartic without a real root).
    const Shape shapes[] = {
        {"FarAbove", {-1.5, 0.057, 2.03}, Unit(-0.8215, 0.3129, -0.4766)},
        {"FarAside", {-3.63, 0.547, 0.263}, Unit(0.208, -0.6138, -0.7615)},
        {"ThroughTheDisc", {0.2, -0.3, 1.0}, Unit(0.3, 0.5, -1.0)},
        {"PastTheRim", {-1.3183719911798202, 1.2255553651497151, 0.87349474244261793},
         Unit(0.85265863894447969, -0.13743786050029078, -0.50406753509271995)},
        {"PastTheRimBack", {6.1549849987966869, 0.020944107438475114, -3.5445413446235183},
         Unit(-0.85265863894447969, 0.13743786050029078, 0.50406753509271995)},
    };
    for (const Shape& shape : shapes) {
        for (const double scale : {1e-3, 1.0, 10.0, 100.0, 1e3, 1e4}) {
            SCOPED_TRACE(testing::Message() << shape.name << " at scale " << scale);
            const Circle3d circle(Point3d{}, UnitZ, UnitX, scale);
            const Line3d line(Point3d{scale * shape.origin.x, scale * shape.origin.y, scale * shape.origin.z},
                              shape.direction);
            const Tolerance tol{1e-9 * scale, 1e-7};
            LineCircleDist d(&line, &circle, &tol);
            EXPECT_TRUE(d.Compute());
            const auto f = [&](const Point3d& p) { return std::sqrt(line.DistanceSquared(p)); };
            const Sampler s = SamplerOf(circle);
            const std::vector<double> minima = LocalMinima(s, f, true);
            ASSERT_FALSE(minima.empty());
            for (const double a : minima) {
                const Point3d want = s.at(a);
                const double value = f(want);
                EXPECT_TRUE(std::any_of(d.distances.begin(), d.distances.end(), [&](double got) {
                    return std::fabs(got - value) < 1e-9 * scale;
                })) << "minimum " << value << " at angle " << a << " missing; got " << testing::PrintToString(d.distances);
            }
        }
    }
}

// A line passing a few tolerances outside a circle nearly along its
// tangent, tilted slightly through its plane: the roots of the quartic
// crowd about the tangent point. The line runs through q = p + g m, with m
// normal to the circle's tangent t at p, and along d normal to m; the
// squared distance then grows from g^2 either way round the circle, so g
// is the gap, at every scale and far from the origin.
TEST(LineCircleDist, NearlyTangentLineAnswersTheGap) {
    struct Placement {
        double scale, offset;
    };
    const Placement placements[] = {{1e-3, 0.0}, {1.0, 0.0}, {1e4, 0.0}, {1.0, 1e6}, {1e4, 1e6}};
    struct Tilt {
        double beta, gamma;  // of d out of the plane; of m out of the plane
    };
    // Steep lines too, whose quartic's two roots by the tangent point may
    // round into a complex pair.
    const Tilt tilts[] = {{4.4e-4, 0.3},  {4.4e-4, -0.9}, {1e-2, 0.3}, {1e-5, 1.2},
                          {-1.025, 5e-5}, {1.0, 0.0},     {0.6, 0.02}};
    const double theta = 1.1;  // the angle of p round the circle
    for (const Placement& at : placements) {
        for (const Tilt& tilt : tilts) {
            for (const double gaps : {3.0, 30.0, 100.0}) {
                SCOPED_TRACE(testing::Message() << "scale " << at.scale << " offset " << at.offset
                                                << " beta " << tilt.beta << " gamma " << tilt.gamma
                                                << " gap " << gaps << " tolerances");
                const double r = at.scale, linear = 1e-9 * at.scale, g = gaps * linear;
                const Point3d centre{at.offset, -at.offset, 0.5 * at.offset};
                const Circle3d circle(centre, UnitZ, UnitX, r);
                const Vector3d e{std::cos(theta), std::sin(theta), 0.0};
                const Vector3d t{-std::sin(theta), std::cos(theta), 0.0};
                const double cg = std::cos(tilt.gamma), sg = std::sin(tilt.gamma);
                const double cb = std::cos(tilt.beta), sb = std::sin(tilt.beta);
                const Vector3d m{cg * e.x, cg * e.y, sg};
                const Vector3d d{cb * t.x - sb * sg * e.x, cb * t.y - sb * sg * e.y, sb * cg};
                const Point3d p{centre.x + r * e.x, centre.y + r * e.y, centre.z};
                // The line's origin a third of the radius before q.
                const double back = r / 3.0;
                const Line3d line(Point3d{p.x + g * m.x - back * d.x, p.y + g * m.y - back * d.y,
                                          p.z + g * m.z - back * d.z},
                                  d);
                const Tolerance tol{linear, 1e-7};
                LineCircleDist dist(&line, &circle, &tol);
                EXPECT_TRUE(dist.Compute());
                ASSERT_FALSE(dist.distances.empty());
                const double nearest =
                    *std::min_element(dist.distances.begin(), dist.distances.end());
                EXPECT_NEAR(nearest, g, 0.25 * linear);
            }
        }
    }
}

TEST(LineEllipseDist, OneResultPerCyclicMinimum) {
    const Ellipse3d el(Point3d{1, 1, 1}, UnitZ, UnitX, 3.0, 1.0);
    // Through the centre across the plane: the two minor vertices.
    const Line3d line(Point3d{1, 1, 4}, UnitZ);
    LineEllipseDist d(&line, &el, &kTol);
    EXPECT_TRUE(d.Compute());
    // A flat minimum places its point to the root of the rounding only.
    ExpectPairs(Pairs(d), {{{1, 1, 1}, {1, 2, 1}, 1.0}, {{1, 1, 1}, {1, 0, 1}, 1.0}}, 1e-7);
}

// Random lines against lines, circles and ellipses: everything found is on
// its objects and the nearest is the truth.
TEST(LineCurveOracle, RandomPairsUnderPlacements) {
    std::mt19937 rng(11);
    for (int trial = 0; trial < 40; ++trial) {
        const Line3d line(curvetest::RandomPoint(rng, 4.0), curvetest::RandomUnit(rng));
        const Vector3d n = curvetest::RandomUnit(rng);
        const Point3d c = curvetest::RandomPoint(rng, 2.0);
        const Line3d other(c, n);
        const Circle3d circle(c, n, 1.5);
        const Ellipse3d ellipse(c, n, Perp(n), 2.0, 1.0);
        for (const Placement& pl : Placements()) {
            SCOPED_TRACE(testing::Message() << "trial " << trial);
            const auto L = PlacedCurve(line, pl);
            for (const Curve3d* base : {static_cast<const Curve3d*>(&other),
                                        static_cast<const Curve3d*>(&circle),
                                        static_cast<const Curve3d*>(&ellipse)}) {
                const auto B = PlacedCurve(*base, pl);
                std::unique_ptr<CurveCurveDist> d;
                if (B->GetKind() == CurveLine) d = std::make_unique<LineLineDist>(L.get(), B.get(), &kTol);
                if (B->GetKind() == CurveCircle) d = std::make_unique<LineCircleDist>(L.get(), B.get(), &kTol);
                if (B->GetKind() == CurveEllipse) d = std::make_unique<LineEllipseDist>(L.get(), B.get(), &kTol);
                EXPECT_TRUE(d->Compute()) << B->GetKind();
                EntryCheck check;
                check.offA = [&](const Point3d& p) { return CurveDistance(*L, p); };
                check.offB = [&](const Point3d& p) { return CurveDistance(*B, p); };
                check.onTol = 1e-8;
                check.matchTol = 1e-8;
                const double best = CheckPairEntries(*d, check);
                const double truth = B->GetKind() == CurveLine ? std::sqrt(LineLineDistanceSquared(
                                                                      *static_cast<const Line3d*>(L.get()),
                                                                      *static_cast<const Line3d*>(B.get())))
                                                                : CurveCurveTruth(*B, *L);
                EXPECT_NEAR(best, truth, 1e-6) << "kind " << B->GetKind();
                if (B->GetKind() != CurveCircle) continue;
                // With the farthest pairs kept, the nearest is still there.
                LineCircleDist both(L.get(), B.get(), &kTol);
                both.extremaMode = 2;
                both.Compute();
                EXPECT_NEAR(CheckPairEntries(both, check), truth, 1e-6);
                EXPECT_GE(both.distances.size(), d->distances.size());
            }
        }
    }
}

// Line against surfaces: one row per special position.
struct SurfaceCase {
    const char* name;
    std::function<std::unique_ptr<Surface3d>()> surface;
    Line3d line;
    bool result;
    std::vector<Pair> want;  // point entries; empty with sets
    double setDistance = -1;  // a closest-set entry at this distance
};

const double kAlpha = std::asin(0.5);  // 30 degrees
const double kT30 = std::tan(kAlpha);

// The nearest cone point of a point at radial rho and height h above the
// apex in the meridian plane along unit u, on the generator (sin, cos).
Point3d GeneratorFoot(double rho, double h, const Vector3d& u) {
    const double t = rho * 0.5 + h * std::cos(kAlpha);
    return Add(Point3d{0, 0, t * std::cos(kAlpha)}, t * 0.5, u);
}

const SurfaceCase kSurfaceCases[] = {
    {"PlaneParallelAtTwo", [] { return std::make_unique<Plane3d>(UnitZ, 0.0); },
     Line3d({1, 1, 2}, UnitX), true, {}, 2.0},
    {"PlaneTiltedBy1e-8", [] { return std::make_unique<Plane3d>(UnitZ, 0.0); },
     Line3d({1, 1, 2}, Unit(1, 0, 1e-8)), false, {}},
    {"PlaneLineInIt", [] { return std::make_unique<Plane3d>(UnitZ, 0.0); },
     Line3d({1, 1, 0}, UnitY), true, {}, 0.0},
    {"SphereAtThree", [] { return std::make_unique<Sphere3d>(Point3d{0, 0, 0}, 1.0); },
     Line3d({-4, 3, 0}, UnitX), true, {{{0, 3, 0}, {0, 1, 0}, 2.0}}},
    // Gaps below the tolerance are measured too; the caller decides touching.
    {"SphereWithinTolerance", [] { return std::make_unique<Sphere3d>(Point3d{0, 0, 0}, 1.0); },
     Line3d({-4, 1 + 5e-7, 0}, UnitX), true, {{{0, 1 + 5e-7, 0}, {0, 1, 0}, 5e-7}}},
    {"CylinderParallelAtFive",
     [] { return std::make_unique<Cylinder3d>(Line3d({0, 0, 0}, UnitZ), 2.0); },
     Line3d({5, 0, 7}, UnitZ), true, {{{5, 0, 0}, {2, 0, 0}, 3.0}}},
    // A gap of 3e-9 above a radius of 0.1 is kept with its length.
    {"CylinderSmallGap",
     [] { return std::make_unique<Cylinder3d>(Line3d({0, 0, 0}, UnitZ), 0.1); },
     Line3d({0.1 + 3e-9, 0, 0}, UnitY), true, {{{0.1 + 3e-9, 0, 0}, {0.1, 0, 0}, 3e-9}}},
    {"CylinderCrossed",
     [] { return std::make_unique<Cylinder3d>(Line3d({0, 0, 0}, UnitZ), 0.1); },
     Line3d({0.1 - 3e-9, 0, 0}, UnitY), false, {}},
    {"CylinderSkew", [] { return std::make_unique<Cylinder3d>(Line3d({0, 0, 0}, UnitZ), 1.0); },
     Line3d({-3, 4, 2}, UnitX), true, {{{0, 4, 2}, {0, 1, 2}, 3.0}}},
    {"TorusOnTheAxis", [] { return std::make_unique<Torus3d>(Point3d{0, 0, 0}, UnitZ, 3.0, 1.0); },
     Line3d({0, 0, 5}, UnitZ), true, {}, 2.0},
    // Over the tube along a tangent of the spine: the spine point under it.
    {"TorusOverTheTube",
     [] { return std::make_unique<Torus3d>(Point3d{0, 0, 0}, UnitZ, 3.0, 1.0); },
     Line3d({3, -4, 2}, UnitY), true, {{{3, 0, 2}, {3, 0, 1}, 1.0}}},
    {"ConeParallelToAxis",
     [] { return std::make_unique<Cone3d>(Point3d{0, 0, 0}, UnitZ, kAlpha); },
     Line3d({3, 0, 1}, UnitZ), true, {}},
    // Perpendicular to the axis above the apex, both ways along: the
    // candidate on the line's own side of the axis is the pair.
    {"ConePerpendicular", [] { return std::make_unique<Cone3d>(Point3d{0, 0, 0}, UnitZ, kAlpha); },
     Line3d({-4, 2, 3}, UnitX), true, {{{0, 2, 3}, GeneratorFoot(2, 3, UnitY), 2 * std::cos(kAlpha) - 1.5}}},
    {"ConePerpendicularReversed",
     [] { return std::make_unique<Cone3d>(Point3d{0, 0, 0}, UnitZ, kAlpha); },
     Line3d({4, 2, 3}, Vector3d{-1, 0, 0}), true,
     {{{0, 2, 3}, GeneratorFoot(2, 3, UnitY), 2 * std::cos(kAlpha) - 1.5}}},
};

class LineSurfaceEdge : public testing::TestWithParam<SurfaceCase> {};

TEST_P(LineSurfaceEdge, Entries) {
    const SurfaceCase& c = GetParam();
    const auto surface = c.surface();
    auto d = CurveSurfaceDist::Create(&c.line, surface.get(), &kTol);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Compute(), c.result);
    const double best = CheckPairEntries(*d, CurveSurfaceCheck(c.line, *surface, 10.0));
    if (c.setDistance >= 0) {
        ASSERT_EQ(d->distances.size(), 1u);
        EXPECT_NE(d->closestB[0]->GetKind(), CurvePoint);
        EXPECT_NEAR(best, c.setDistance, 1e-12);
        return;
    }
    ExpectPairs(Pairs(*d), c.want, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineSurfaceEdge, testing::ValuesIn(kSurfaceCases),
                         [](const auto& row) {
                             std::string name = row.param.name;
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// Direction along a generator: the distance tends to a limit without a
// nearest point; whatever comes out is finite and on both objects.
TEST(LineConeClosestPoints, DirectionAtTheHalfAngle) {
    const Cone3d cone(Point3d{0, 0, 0}, UnitZ, kAlpha);
    for (const Point3d& o : {Point3d{0, 3, 0}, Point3d{2, 0, 5}, Point3d{0, 0, 0}}) {
        const Line3d line(o, Vector3d{0.5, 0, std::cos(kAlpha)});
        Point3d X, Y;
        if (LineConeClosestPoints(line, cone, X, Y) == 0) {
            EXPECT_LE(CurveDistance(line, X), 1e-9);
            EXPECT_LE(SurfaceDistance(cone, Y), 1e-9);
        }
    }
}

}  // namespace
