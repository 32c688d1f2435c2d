// A cone's apex against a sphere whose centre lies behind the apex (inside
// the cone of directions opposite the nappe, within a right angle less the
// half angle of the axis): the nearest point of the capped cone to the
// centre is then the apex itself, so the clearance is the apex's distance
// from the centre less the radius, in closed form. A sphere through the
// apex meets the nappe there alone; its section with the cone is empty on
// either side of the touch, and a crossing is a small cap of the sphere
// cut off by the nappe around the apex.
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

// The capped cone of the rows: apex at z = -0.5 on the axis z, radius 0.4
// at z = 0.5 (half angle atan 0.4).
constexpr double kApexZ = -0.5;
Part Cone() { return CappedCone(0.4, kApexZ, 0.5); }

V3 Unit(const V3& v) { return (1 / std::sqrt(Dot(v, v))) * v; }

// A sphere part of radius r about the origin (the a side) and the cone with
// its apex at (r + s) u, its axis w turned from u by tilt towards side (made normal to u): the
// centre lies behind the apex as long as tilt stays below a right angle
// less the half angle (1.19 here).
analytictest::Built ApexOn(Part sphere, double r, const V3& u, const V3& side, double tilt,
                           double s) {
    const V3 across = Unit(side - Dot(side, u) * u);
    const V3 w = std::cos(tilt) * u + std::sin(tilt) * across;
    const V3 z{0, 0, 1};
    const V3 axis = Cross(z, w);
    const double angle = std::acos(std::fmax(-1.0, std::fmin(1.0, Dot(z, w))));
    const V3 apex = (r + s) * u;
    return {std::move(sphere), Cone(), Pose::Make(axis, angle, apex - kApexZ * w)};
}

const Row kRows[] = {
    // The apex over a whole sphere, the axis aslant the normal there.
    {"cone_apex_on_sphere",
     [](double s) {
         return ApexOn(WholeSphere(0.5), 0.5, Unit({0.3, 0.2, 1.0}), Unit({1.0, -0.5, 0.2}), 0.7,
                       s);
     }},
    // The apex on a dome's sphere above its disc (latitude 0.6 of the
    // dome's -0.3 rim), off the dome's meridian planes.
    {"cone_apex_on_dome",
     [](double s) {
         const double lat = 0.6, lon = 0.4;
         const V3 u{std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
         return ApexOn(Dome(0.5, -0.3), 0.5, u, Unit(Cross(u, {0, 0, 1})), 0.45, s);
     }},
    // The axis along the normal: the nappe opens straight away from the
    // sphere.
    {"cone_apex_on_sphere_along_normal",
     [](double s) {
         return ApexOn(WholeSphere(0.5), 0.5, Unit({-0.4, 0.5, 0.3}), Unit({0.5, 0.4, 0.0}), 0.0,
                       s);
     }},
};

using Case = analytictest::SeparationCase<Row>;

class ConeApexSphere : public ::testing::TestWithParam<Case> {};

TEST_P(ConeApexSphere, AnswersTheConstruction) {
    analytictest::ScaledCase c(GetParam());
    analytictest::ExpectSeparation(c.pair, GetParam().multiple, c.tolerance, c.at);
}

INSTANTIATE_TEST_SUITE_P(Pairs, ConeApexSphere, ::testing::ValuesIn(analytictest::TableCases(kRows)),
                         analytictest::SeparationName<Row>);

}  // namespace
