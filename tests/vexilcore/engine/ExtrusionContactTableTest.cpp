// Extruded ellipses and B-splines against sphere caps, sphere bands, whole
// spheres, frustums and tori at close range, through the engine's queries:
// point contacts between a convex extrusion and a partner whose tangent
// plane at the contact supports it, so the clearance is the offset along
// the common normal (a crossing by as much for negative offsets). The
// crossings' loops and the touches lie between the field pair test's grid
// nodes. Apart by 3 to 1000 tolerances, crossing by as much and touching
// exactly, at scales 1e-3, 1 and 1e4 and offsets 0 and 1e6, in both
// touching modes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AnalyticParts.h"
#include "TolerancedPair.h"

namespace {

using namespace analytic;
using analytictest::Built;
using analytictest::Facing;
using analytictest::Site;
using analytictest::kUnitTolerance;

// A point of a part's surface and its outward unit normal, in the part's
// own frame.
// The elliptic profile's radii, the extrusion's height, and its point of
// profile angle t halfway up: (a cos t, b sin t), normal along
// (b cos t, a sin t).
constexpr double kA = 0.4, kB = 0.25, kHeight = 0.7;
Part EllipticExtrusion() { return Extruded(EllipseProfile(kA, kB), kHeight, kA); }
Site EllipseSite(double t) {
    return {{kA * std::cos(t), kB * std::sin(t), 0.5 * kHeight},
            Unit(V3{kB * std::cos(t), kA * std::sin(t), 0})};
}

// The B-spline profile of size kS: its first span is the quadratic Bezier
// arc (kS, 0), (kS, kS), (kS/2, kS), at tau (kS (1 - tau^2/2), kS (2 tau -
// tau^2)) with tangent kS (-tau, 2 - 2 tau); its second span is the
// straight piece y = kS from x = kS/2 to -kS/2. The closed profile is
// convex (its control polygon is), and starts at (kS, 0).
constexpr double kS = 0.3;
Part SplineExtrusion() { return Extruded(BSplineProfile(kS), kHeight, kS); }
Site SplineArcSite(double tau) {
    return {{kS * (1 - 0.5 * tau * tau), kS * (2 * tau - tau * tau), 0.5 * kHeight},
            Unit(V3{2 - 2 * tau, tau, 0})};
}
Site SplineFlatSite(double x) { return {{x, kS, 0.5 * kHeight}, {0, 1, 0}}; }
// A smaller extrusion of the same profile, half as tall again, and a point
// of its straight piece halfway up.
constexpr double kSmallS = 0.15, kSmallHeight = 0.35;
Part SmallSplineExtrusion() { return Extruded(BSplineProfile(kSmallS), kSmallHeight, kSmallS); }
Site SmallFlatSite(double x) { return {{x, kSmallS, 0.5 * kSmallHeight}, {0, 1, 0}}; }
// A point of the arc's top rim, its normal tilted from the side's up
// towards the cap's by lean (any such normal supports the convex part).
Site SplineRimSite(double tau, double lean) {
    const Site side = SplineArcSite(tau);
    return {{side.point[0], side.point[1], kHeight},
            Unit(std::cos(lean) * side.normal + std::sin(lean) * V3{0, 0, 1})};
}
// The profile's seam, where its parameter ends and starts again, at height
// z: the last span mirrors the first below the x axis, so both meet there
// with the tangent +y.
Site SplineSeam(double z) { return {{kS, 0, z}, {1, 0, 0}}; }

// A sphere cap above latitude 0.5 touching at its pole, a band between
// latitudes -0.3 and 0.4 at a point of its equator, a whole sphere, the
// frustum of radius 0.4 at z = -0.5 to 1.2 at 0.5 on the middle of a
// generator, and the outer half of a torus's tube (whose tangent plane
// there supports the whole ring).
constexpr double kCapR = 0.3, kBandR = 0.25, kBallR = 0.2;
Part Cap() { return SphereZone(kCapR, 0.5, kPi / 2); }
const Site kCapPole{{0, 0, kCapR}, {0, 0, 1}};
Part Band() { return SphereZone(kBandR, -0.3, 0.4); }
const Site kBandEquator{{kBandR * std::cos(0.37), kBandR * std::sin(0.37), 0},
                        {std::cos(0.37), std::sin(0.37), 0}};
Part Ball() { return WholeSphere(kBallR); }
const Site kBallSite{{0, 0, -kBallR}, {0, 0, -1}};
Part Frustum() { return ConeFrustum(0.4, 1.2, -0.5, 0.5); }
const Site kFrustumSite{{0.8, 0, 0}, Unit(V3{1, 0, -0.8})};
Part Ring() { return TorusRing(0.6, 0.2); }
Site RingSite() {
    const double phi = 0.2713, theta = 0.5119;
    const V3 radial{std::cos(phi), std::sin(phi), 0};
    const V3 n = std::cos(theta) * radial + std::sin(theta) * V3{0, 0, 1};
    return {0.6 * radial + 0.2 * n, n};
}

struct Row {
    const char* name;
    Built (*make)(double s);
};

const Row kRows[] = {
    {"ellipse_cap_pole",
     [](double s) {
         return Built{EllipticExtrusion(), Cap(), Facing(kCapPole, EllipseSite(0.7), s, 0.3)};
     }},
    {"ellipse_band",
     [](double s) {
         return Built{EllipticExtrusion(), Band(), Facing(kBandEquator, EllipseSite(2.3), s, 0.5)};
     }},
    {"ellipse_cone",
     [](double s) {
         return Built{EllipticExtrusion(), Frustum(),
                      Facing(kFrustumSite, EllipseSite(0.7), s, 0.4)};
     }},
    {"ellipse_torus_flat_side",
     [](double s) {
         return Built{EllipticExtrusion(), Ring(),
                      Facing(RingSite(), EllipseSite(kPi / 2), s, 0.2)};
     }},
    // At the closed profile's start, where its parameter wraps.
    {"spline_sphere_at_seam",
     [](double s) {
         return Built{SplineExtrusion(), Ball(), Facing(kBallSite, SplineArcSite(0.02), s, 0.0)};
     }},
    {"spline_cap_on_flat",
     [](double s) {
         return Built{SplineExtrusion(), Cap(), Facing(kCapPole, SplineFlatSite(0.013), s, 0.6)};
     }},
    {"spline_band",
     [](double s) {
         return Built{SplineExtrusion(), Band(), Facing(kBandEquator, SplineArcSite(0.4), s, 0.9)};
     }},
    {"spline_cone",
     [](double s) {
         return Built{SplineExtrusion(), Frustum(),
                      Facing(kFrustumSite, SplineArcSite(0.4), s, 0.4)};
     }},
    {"spline_torus",
     [](double s) {
         return Built{SplineExtrusion(), Ring(),
                      Facing(RingSite(), SplineFlatSite(-0.061), s, 0.7)};
     }},
    // A band's rim against another band's side, the two sides a few
    // degrees apart: the rim passes through the side in a sliver whose
    // zero curves run a few tolerances from the rim.
    {"spline_rim_on_spline_side",
     [](double s) {
         return Built{SplineExtrusion(), SplineExtrusion(),
                      Facing(SplineArcSite(0.4), SplineRimSite(0.3, 0.2), s, 0.9)};
     }},
    {"spline_rim_on_spline_flat",
     [](double s) {
         return Built{SplineExtrusion(), SplineExtrusion(),
                      Facing(SplineFlatSite(0.07), SplineRimSite(0.6, 0.35), s, 0.5)};
     }},
    {"spline_rim_on_small_flat",
     [](double s) {
         return Built{SplineExtrusion(), SmallSplineExtrusion(),
                      Facing(SmallFlatSite(0.02), SplineRimSite(0.92, 0.21), s, 0.3)};
     }},
    // Exactly on the seam: the nearest pair must settle there from either
    // side of it.
    {"spline_sphere_on_seam",
     [](double s) {
         return Built{SplineExtrusion(), Ball(),
                      Facing(kBallSite, SplineSeam(0.5 * kHeight), s, 0.0)};
     }},
    {"spline_sphere_on_seam_low",
     [](double s) {
         return Built{SplineExtrusion(), Ball(), Facing(kBallSite, SplineSeam(0.23), s, 0.0)};
     }},
    {"spline_cap_on_seam",
     [](double s) {
         return Built{SplineExtrusion(), Cap(), Facing(kCapPole, SplineSeam(0.41), s, 0.3)};
     }},
    {"spline_cone_on_seam",
     [](double s) {
         return Built{SplineExtrusion(), Frustum(),
                      Facing(kFrustumSite, SplineSeam(0.5 * kHeight), s, 0.4)};
     }},
    {"spline_torus_on_seam",
     [](double s) {
         return Built{SplineExtrusion(), Ring(), Facing(RingSite(), SplineSeam(0.3), s, 0.7)};
     }},
};

using Case = analytictest::SeparationCase<Row>;

class ExtrusionContactTable : public ::testing::TestWithParam<Case> {};

TEST_P(ExtrusionContactTable, AnswersTheConstruction) {
    analytictest::ScaledCase c(GetParam());
    analytictest::ExpectSeparation(c.pair, GetParam().multiple, c.tolerance, c.at);
}

INSTANTIATE_TEST_SUITE_P(Pairs, ExtrusionContactTable,
                         ::testing::ValuesIn(analytictest::TableCases(
                             kRows, {0.0, 3.0, 10.0, 100.0, 1000.0, -3.0, -10.0, -100.0, -1000.0})),
                         analytictest::SeparationName<Row>);

}  // namespace
