// Partners next to a revolution face's rim, through the engine's own
// queries: a cone's apex over a cap, beneath the side's surface by its
// normal; a band crossing the side's surface run on past its rim; a dome's
// rim met by the revolution's rim. Apart by a few to hundreds of tolerances, touching exactly and
// crossing; at scales 1e-3, 1 and 1e4 with the tolerance 1e-9 times the
// scale, at the origin and 1e6 sizes from it. Each construction keeps the
// two solids on the two sides of a plane (or of two parallel planes) whose
// separation is the construction's, and the nearest points are on it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AnalyticParts.h"
#include "TolerancedPair.h"

namespace {

using namespace analytic;
using analytictest::Built;
using analytictest::Onto;

Pose At(const V3& t) { return Pose::Make({0, 0, 1}, 0.0, t); }

// The barrel: its B-spline profile runs from radius 1 at z = -1 (leaving
// along (1, 0.5) in (radius, z)) to 1.2 at z = 1 (arriving along
// (0.7, 0.5)), capped at both ends; z rises along it, so the caps bound it.
Part Barrel() { return Revolved(OpenSplineProfile(), 1.2); }

// A capped cone standing on its apex over the barrel's top cap, s above it
// at radius 0.86, its axis along z: the cone keeps above z = 1 + s. The apex
// lies beneath the side's surface by its normal at its nearest point there
// (the side flares out to the rim), though outside the barrel.
Built ConeApexOverCap(double s) {
    return {Barrel(), CappedCone(0.2, 0.0, 0.4), At({0.86 * std::cos(0.4), 0.86 * std::sin(0.4),
                                                     1 + s})};
}

// A dome whose base disc lies s above the top cap of a revolved line
// (radius 0.4 at z = -0.5 to 1.2 at 0.5), the two discs overlapping in a
// lens: the revolution's top rim passes through the dome's rim (at the
// touch) and on inside the sphere below the dome's base.
Built DomeOnRevolvedCap(double s) {
    const double lat0 = 0.3;
    return {Revolved(LineEdge({0.4, 0, -0.5}, {1.2, 0, 0.5}), 1.2), Dome(1.0, lat0),
            At({1.5, 0.2, 0.5 + s - std::sin(lat0)})};
}

// An elliptic band lying across below the barrel's bottom cap, its top
// ruling (the band's highest line) s below the cap and along x: it passes
// through the side's run-on below the rim on both sides of the axis.
Built BandBelowCap(double s) {
    return {Barrel(), Extruded(EllipseProfile(0.3, 0.2), 2.6, 0.3),
            Onto({0, 0.2, 1.3}, {0, 1, 0}, {0, 0, 1}, {0.1, -0.05, -1 - s}, {0, 0, 1}, {1, 0, 0})};
}

// A capped cone whose apex stands s out along the side's outward normal at
// the meridian point a little way (g in the unit frame, a few tolerances)
// above the bottom rim, its axis along that normal. Each convex revolution
// keeps behind its tangent plane there and the cone beyond it, so the gap
// is s; crossing, the apex lies in the wedge between the side and the
// bottom cap, clear of the cap by most of its depth but nearer the rim than
// the foot's margin of the apex's rulings.
Built ConeApexAboveBottomRim(const Curve& profile, double radiusForChords, double s) {
    const double g = 8e-9, h = 1e-6;
    const V3 d = Unit(profile.At(profile.t0 + h) - profile.At(profile.t0));
    const double v = profile.t0 + g / Norm(profile.At(profile.t0 + h) - profile.At(profile.t0)) * h;
    const double phi = 0.7;
    const V3 radial{std::cos(phi), std::sin(phi), 0.0};
    const V3 at = profile.At(v);
    const V3 foot = at[0] * radial + V3{0, 0, at[2]};
    const V3 tangent = Unit(d[0] * radial + V3{0, 0, d[2]});
    // The profile climbs away from the axis: outward is down and out.
    const V3 n = Unit(d[2] * radial - V3{0, 0, d[0]});
    return {Revolved(profile, radiusForChords), CappedCone(0.2, 0.0, 0.4),
            Onto({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, foot + s * n, n, Unit(Cross(n, tangent)))};
}
Built ConeApexAboveRevolvedLineRim(double s) {
    return ConeApexAboveBottomRim(LineEdge({0.4, 0, -0.5}, {1.2, 0, 0.5}), 1.2, s);
}

struct Row {
    const char* name;
    Built (*make)(double s);
};

const Row kRows[] = {
    {"barrel_cap_cone_apex", ConeApexOverCap},
    {"revline_cap_dome", DomeOnRevolvedCap},
    {"barrel_band_below_cap", BandBelowCap},
    {"revline_rim_cone_apex", ConeApexAboveRevolvedLineRim},
};

using Case = analytictest::SeparationCase<Row>;

class RevolveRimGap : public ::testing::TestWithParam<Case> {};

TEST_P(RevolveRimGap, AnswersTheConstruction) {
    analytictest::ScaledCase c(GetParam());
    analytictest::ExpectSeparation(c.pair, GetParam().multiple, c.tolerance, c.at);
}

INSTANTIATE_TEST_SUITE_P(Pairs, RevolveRimGap,
                         ::testing::ValuesIn(analytictest::TableCases(
                             kRows, {0.0, 3.0, 30.0, 300.0, -3.0, -30.0, -1000.0})),
                         analytictest::SeparationName<Row>);

}  // namespace
