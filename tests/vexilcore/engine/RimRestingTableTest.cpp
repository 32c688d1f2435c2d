// Sphere faces resting on a rim or a corner of a plane-bounded part, at
// close range through the engine's queries: an open sphere band on the rim
// edge of a capped cylinder, pushed along the normal at the contact point
// (the sphere meets the rim's wedge only there, the band's section with the
// unbounded cylinder dips past the cap's plane), and a dome standing on its
// disc on a box's top with its rim passing through the top's corner. Each
// separation is known in closed form: the centre's way from the rim point
// less the radius; the disc's height over the top.
#include <gtest/gtest.h>

#include <cmath>

#include "AnalyticParts.h"
#include "TolerancedPair.h"

namespace {

using namespace analytic;
using analytictest::Built;
using analytictest::SeparationCase;

struct Row {
    const char* name;
    Built (*make)(double s);
};

// The band's sphere of radius r about a point on the rim's outward normal
// plane, at angle beta above the side's normal: its nearest point to the
// rim point lies at latitude -beta, inside the band.
template <int kRadiusTenths, int kBetaDegrees>
Built BandOnCylinderRim(double s) {
    const double r = 0.1 * kRadiusTenths, beta = kBetaDegrees * kPi / 180.0;
    const double lat0 = -beta - 0.3, lat1 = -beta + 0.3;
    return Built{CappedCylinder(0.5, -0.5, 0.5), SphereZone(r, lat0, lat1),
                 Pose::Make({0, 0, 1}, 0.0,
                            {0.5 + (r + s) * std::cos(beta), 0, 0.5 + (r + s) * std::sin(beta)})};
}

// A dome of radius 0.6 above latitude 0.5 (rim radius 0.6 cos 0.5): its disc
// at the top z = 1 of the box [-1, 1]^3 moved up by s, the rim's centre at
// the rim radius from the corner (1, 1), towards the angle phi.
template <int kPhiDegrees>
Built DomeRimThroughBoxCorner(double s) {
    const double r = 0.6, lat0 = 0.5, rim = r * std::cos(lat0), phi = kPhiDegrees * kPi / 180.0;
    return Built{Box(1, 1, 1), Dome(r, lat0),
                 Pose::Make({0, 0, 1}, 0.0,
                            {1.0 + rim * std::cos(phi), 1.0 + rim * std::sin(phi),
                             1.0 + s - r * std::sin(lat0)})};
}

const Row kRows[] = {
    {"band_on_cylinder_rim_r03_45", BandOnCylinderRim<3, 45>},
    {"band_on_cylinder_rim_r20_10", BandOnCylinderRim<20, 10>},
    {"band_on_cylinder_rim_r20_80", BandOnCylinderRim<20, 80>},
    {"band_on_cylinder_rim_r50_3", BandOnCylinderRim<50, 3>},
    {"band_on_cylinder_rim_r50_87", BandOnCylinderRim<50, 87>},
    {"dome_rim_through_box_corner_225", DomeRimThroughBoxCorner<225>},
    {"dome_rim_through_box_corner_200", DomeRimThroughBoxCorner<200>},
    {"dome_rim_through_box_corner_250", DomeRimThroughBoxCorner<250>},
    {"dome_rim_through_box_corner_185", DomeRimThroughBoxCorner<185>},
};

// The band enters the rim's wedge by 1/sqrt 2 of the centre's push: its
// crossings start at 10 tolerances.
std::vector<SeparationCase<Row>> Cases() {
    return analytictest::TableCases(kRows, {0.0, 3.0, 10.0, 1000.0, -10.0, -100.0, -1000.0});
}

class RimRestingTable : public ::testing::TestWithParam<SeparationCase<Row>> {};

TEST_P(RimRestingTable, AnswersTheConstruction) {
    analytictest::ScaledCase c(GetParam());
    analytictest::ExpectSeparation(c.pair, GetParam().multiple, c.tolerance, c.at);
}

INSTANTIATE_TEST_SUITE_P(Pairs, RimRestingTable, ::testing::ValuesIn(Cases()),
                         analytictest::SeparationName<Row>);

}  // namespace
