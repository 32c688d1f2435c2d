// A convex part resting on the top rim of an extruded ellipse or B-spline
// (band on rim, sphere on rim), through the engine's queries. At a rim
// point the extrusion's normals fan from its side's normal to its cap's;
// a convex partner whose outward normal there is the opposite of one of
// them lies beyond the plane through the point across that normal, which
// supports the extrusion too, so the clearance is the offset along it (a
// crossing by as much for negative offsets). The partner's band meets the
// cap's plane aslant, in a section that touches the cap's rim. Apart by 3
// to 1000 tolerances, crossing by as much and touching exactly, at scales
// 1e-3, 1 and 1e4 and offsets 0 and 1e6, in both touching modes.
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

constexpr double kHeight = 0.7;

// The elliptic profile (a cos t, b sin t), its side normal along
// (b cos t, a sin t).
constexpr double kA = 0.4, kB = 0.25;
Part EllipticExtrusion() { return Extruded(EllipseProfile(kA, kB), kHeight, kA); }
V3 EllipsePoint(double t, double z) { return {kA * std::cos(t), kB * std::sin(t), z}; }
V3 EllipseNormal(double t) { return Unit(V3{kB * std::cos(t), kA * std::sin(t), 0}); }

// The B-spline profile's first span, a quadratic Bezier arc at tau:
// (kS (1 - tau^2/2), kS (2 tau - tau^2)) with the side normal along
// (2 - 2 tau, tau).
constexpr double kS = 0.3;
Part SplineExtrusion() { return Extruded(BSplineProfile(kS), kHeight, kS); }
V3 SplinePoint(double tau, double z) {
    return {kS * (1 - 0.5 * tau * tau), kS * (2 * tau - tau * tau), z};
}
V3 SplineNormal(double tau) { return Unit(V3{2 - 2 * tau, tau, 0}); }

// A point of the top rim with the normal phi of the way from the side's
// normal (0) to the cap's (pi / 2).
Site TopRim(const V3& point, const V3& side, double phi) {
    return {point, Unit(std::cos(phi) * side + std::sin(phi) * V3{0, 0, 1})};
}
Site EllipseRim(double t, double phi) {
    return TopRim(EllipsePoint(t, kHeight), EllipseNormal(t), phi);
}
Site SplineRim(double tau, double phi) {
    return TopRim(SplinePoint(tau, kHeight), SplineNormal(tau), phi);
}
// Halfway up the side.
Site EllipseSide(double t) { return {EllipsePoint(t, 0.5 * kHeight), EllipseNormal(t)}; }
Site SplineSide(double tau) { return {SplinePoint(tau, 0.5 * kHeight), SplineNormal(tau)}; }

constexpr double kBallR = 0.2;
const Site kBallSite{{0, 0, -kBallR}, {0, 0, -1}};

struct Row {
    const char* name;
    Built (*make)(double s);
};

// The partners' bands stand aslant the cap's plane (spin keeps their
// rulings off it and off its normal).
const Row kRows[] = {
    {"ellipse_band_on_ellipse_rim",
     [](double s) {
         return Built{EllipticExtrusion(), EllipticExtrusion(),
                      Facing(EllipseSide(1.1), EllipseRim(0.6, 0.55), s, 0.8)};
     }},
    {"ellipse_band_on_ellipse_rim_steep",
     [](double s) {
         return Built{EllipticExtrusion(), EllipticExtrusion(),
                      Facing(EllipseSide(2.9), EllipseRim(4.0, 1.1), s, 2.1)};
     }},
    {"spline_band_on_ellipse_rim",
     [](double s) {
         return Built{EllipticExtrusion(), SplineExtrusion(),
                      Facing(SplineSide(0.45), EllipseRim(0.6, 0.55), s, 0.8)};
     }},
    {"spline_band_on_ellipse_rim_steep",
     [](double s) {
         return Built{EllipticExtrusion(), SplineExtrusion(),
                      Facing(SplineSide(0.3), EllipseRim(2.2, 1.0), s, 1.9)};
     }},
    {"ellipse_band_on_spline_rim",
     [](double s) {
         return Built{SplineExtrusion(), EllipticExtrusion(),
                      Facing(EllipseSide(1.1), SplineRim(0.5, 0.6), s, 0.8)};
     }},
    {"ball_on_ellipse_rim",
     [](double s) {
         return Built{EllipticExtrusion(), WholeSphere(kBallR),
                      Facing(kBallSite, EllipseRim(0.9, 0.7), s, 0.0)};
     }},
    {"ball_on_spline_rim",
     [](double s) {
         return Built{SplineExtrusion(), WholeSphere(kBallR),
                      Facing(kBallSite, SplineRim(0.35, 0.7), s, 0.0)};
     }},
    {"ball_on_spline_rim_low",
     [](double s) {
         return Built{SplineExtrusion(), WholeSphere(kBallR),
                      Facing(kBallSite, SplineRim(0.62, 0.25), s, 0.0)};
     }},
};

using Case = analytictest::SeparationCase<Row>;

class BandOnRimTable : public ::testing::TestWithParam<Case> {};

TEST_P(BandOnRimTable, AnswersTheConstruction) {
    analytictest::ScaledCase c(GetParam());
    analytictest::ExpectSeparation(c.pair, GetParam().multiple, c.tolerance, c.at);
}

// A band pressed a third of a tolerance onto a cylinder's top rim, its
// tangent plane steep (the normal near the side's): the band's rulings meet
// the side several tolerances below the rim, and reach a tolerance inside
// it only above the cap, so the press is a touch; three tolerances cross.
constexpr double kCylR = 0.45;
Site CylinderRim(double t, double phi) {
    return TopRim({kCylR * std::cos(t), kCylR * std::sin(t), kHeight},
                  {std::cos(t), std::sin(t), 0}, phi);
}

TEST(BandOnCylinderRim, SteepPressWithinTheToleranceTouches) {
    struct Press {
        Part (*band)();
        Site site;
        double t, phi, spin;
    };
    const Press presses[] = {
        {EllipticExtrusion, EllipseSide(1.1), 0.7, 0.08, 0.3},
        {EllipticExtrusion, EllipseSide(1.1), 0.7, 0.08, 1.2},
        {EllipticExtrusion, EllipseSide(2.0), 2.5, 0.03, 1.6},
        {SplineExtrusion, SplineSide(0.45), 4.0, 0.15, 0.9},
    };
    for (const Press& p : presses)
        for (double scale : {1e-3, 1.0, 1e4})
            for (double offset : {0.0, 1e6})
                for (const double multiple : {-0.3, -3.0}) {
                    Built built{CappedCylinder(kCylR, 0.0, kHeight), p.band(),
                                Facing(p.site, CylinderRim(p.t, p.phi),
                                       multiple * analytictest::kUnitTolerance, p.spin)};
                    const analytictest::Placement at =
                        analytictest::PlaceScaled(built.local, scale, offset);
                    analytictest::TolerancedPair pair(built.a, at.a, built.b, at.b,
                                                      analytictest::kUnitTolerance * scale);
                    SCOPED_TRACE(::testing::Message()
                                 << "press " << (&p - presses) << " scale " << scale << " offset "
                                 << offset << " multiple " << multiple);
                    EXPECT_EQ(pair.Collides(false), multiple < -1.0);
                    EXPECT_TRUE(pair.Collides(true));
                }
}

INSTANTIATE_TEST_SUITE_P(Pairs, BandOnRimTable,
                         ::testing::ValuesIn(analytictest::TableCases(
                             kRows, {0.0, 3.0, 10.0, 100.0, 1000.0, -3.0, -10.0, -100.0, -1000.0})),
                         analytictest::SeparationName<Row>);

}  // namespace
