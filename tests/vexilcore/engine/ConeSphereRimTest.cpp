// A cone's apex at a sphere face's rim, and a plate under a sphere band's
// rim. The apex is put on the rim with the cone's axis inside the normal
// cone of the part there (between the outward normals of the faces that
// meet at the rim): the plane through the apex normal to the axis then
// supports both parts, so they meet at the apex alone, and the apex moved s
// out along the axis is s from the part, in closed form. The axis leans far
// enough towards the rim's plane that the sphere, continued past its rim,
// cuts the nappe in a loop through the apex.
//
// A long bar under a sphere band's lower rim, its top edge s below the
// rim's plane and across the rim's circle: the band lies above that plane
// and the bar below the plane s lower, so the gap is s, between the rim
// and the edge; the edge passes through the sphere just under the rim.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AnalyticParts.h"
#include "TolerancedPair.h"

namespace {

using namespace analytic;

struct Row {
    const char* name;
    analytictest::Built (*make)(double s);
};

// The capped cone of the rows: apex at z = -0.5 on the axis z, radius 0.6
// at z = 0.5 (half angle atan 0.6, 0.54).
constexpr double kApexZ = -0.5;
Part Cone() { return CappedCone(0.6, kApexZ, 0.5); }

// The cone's apex at the rim point (r cos lat, 0, r sin lat) of a sphere
// part of radius r whose rim lies at latitude lat, its axis turned from -z
// by beta towards the sphere's normal there. For beta between lat and a
// right angle the axis lies inside the normal cone of a dome's rim; below
// lat plus the half angle the nappe dips into the sphere. A crossing moves
// the apex in along the axis far enough that its depth under the nearer of
// the rim's two faces is -s.
analytictest::Built ApexOnRim(Part sphere, double r, double lat, double beta, double s) {
    const V3 rim{r * std::cos(lat), 0, r * std::sin(lat)};
    const V3 w{std::sin(beta), 0, -std::cos(beta)};
    const double depthPerStep = std::fmin(std::sin(beta - lat), std::cos(beta));
    const double along = s >= 0 ? s : s / depthPerStep;
    const V3 z{0, 0, 1};
    const V3 axis = Cross(z, w);
    const double angle = std::acos(std::fmax(-1.0, std::fmin(1.0, Dot(z, w))));
    const V3 apex = rim + along * w;
    return {std::move(sphere), Cone(), Pose::Make(axis, angle, apex - kApexZ * w)};
}

const Row kApexRows[] = {
    // A dome's rim, the axis between the sphere's normal and the disc's.
    {"cone_apex_on_dome_rim",
     [](double s) { return ApexOnRim(Dome(0.5, 0.6), 0.5, 0.6, 0.85, s); }},
    // A dome below its equator, the axis nearer the disc's normal.
    {"cone_apex_on_low_dome_rim",
     [](double s) { return ApexOnRim(Dome(0.7, -0.2), 0.7, -0.2, 0.05, s); }},
};

// Only gaps and touches for an open cap: no solid to cross into.
const Row kOpenRows[] = {
    {"cone_apex_on_cap_rim",
     [](double s) { return ApexOnRim(SphereZone(0.5, 0.6, kPi / 2), 0.5, 0.6, 0.85, s); }},
};

// A band of radius 6 from its equator up, and a bar of 14 by 2 by 2 turned
// by a quarter turn about its length, its top edge along x at height -s:
// the edge meets the sphere s from the rim along it. The band's radius is
// far from a unit of size, where a tolerance as an angle differs from one
// as a length.
const Row kBandRows[] = {
    {"bar_under_band_rim",
     [](double s) {
         return analytictest::Built{SphereZone(6.0, 0.0, 0.8), Box(7.0, 1.0, 1.0),
                                    Pose::Make({1, 0, 0}, kPi / 4, {0, 0, -s - std::sqrt(2.0)})};
     }},
};

using Case = analytictest::SeparationCase<Row>;

class ConeSphereRim : public ::testing::TestWithParam<Case> {};

TEST_P(ConeSphereRim, AnswersTheConstruction) {
    analytictest::ScaledCase c(GetParam());
    analytictest::ExpectSeparation(c.pair, GetParam().multiple, c.tolerance, c.at);
}

std::vector<Case> AllCases() {
    std::vector<Case> out = analytictest::TableCases(kApexRows);
    for (const auto& rows : {analytictest::TableCases(kOpenRows, {0.0, 3.0, 10.0, 1000.0}),
                             analytictest::TableCases(kBandRows, {0.0, 3.0, 10.0, 1000.0})})
        out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

INSTANTIATE_TEST_SUITE_P(Pairs, ConeSphereRim, ::testing::ValuesIn(AllCases()),
                         analytictest::SeparationName<Row>);

}  // namespace
