// An extruded ellipse (semi-axes 0.4 and 0.25 about z, height 0.7) against
// a cone, through the engine's queries: the band's bottom rim resting on a
// frustum's side, and a cone's apex resting on the band's side, apart by 3
// to 1000 tolerances, crossing by as much, and touching exactly; at scales
// 1e-3, 1 and 1e4 (tolerance 1e-9 times the scale), at the origin and far
// from it, in both touching modes. Where they cross, the piece of either
// face inside the other solid spans far less than a cell of the band's
// grid: a sliver along the rim, a small loop about the apex.
//
// Each construction puts the two convex parts on either side of one plane
// with a single point of each on it, a point of the frustum's generator and
// a rim point of the band (or the apex and a point of the band's side),
// then moves one along the plane's normal by s: the parts lie s apart, or
// the moved point lies -s deep inside the other part.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AnalyticParts.h"
#include "TolerancedPair.h"

namespace {

using namespace analytic;
using analytictest::Built;
using analytictest::FromColumns;

constexpr double kA = 0.4, kB = 0.25, kH = 0.7;

Part Band() { return Extruded(EllipseProfile(kA, kB), kH, kA); }

// The profile's point at eccentric angle u and its outward unit normal.
V3 ProfilePoint(double u) { return {kA * std::cos(u), kB * std::sin(u), 0}; }
V3 ProfileNormal(double u) { return Unit(V3{std::cos(u) / kA, std::sin(u) / kB, 0}); }

// The rotation taking the orthonormal frame (u1, u2, u1 x u2) onto
// (w1, w2, w1 x w2), as the images of x, y and z, placed at t.
Pose Matching(const V3& u1, const V3& u2, const V3& w1, const V3& w2, const V3& t) {
    const V3 u3 = Cross(u1, u2), w3 = Cross(w1, w2);
    const auto image = [&](const V3& e) {
        return Dot(u1, e) * w1 + Dot(u2, e) * w2 + Dot(u3, e) * w3;
    };
    return FromColumns(image({1, 0, 0}), image({0, 1, 0}), image({0, 0, 1}), t);
}

// The frustum of radius 0.4 at z = -0.5 to 1.2 at 0.5: the point g = (0.8,
// 0, 0) of its generator in the xz plane, with the outward normal n there;
// the frustum lies on the side of its tangent plane at g away from n.
const double kRoot164 = std::sqrt(1.64);
const V3 kG{0.8 / kRoot164, 0, 1 / kRoot164};  // along the generator
const V3 kN{1 / kRoot164, 0, -0.8 / kRoot164};

// The band's rim point at eccentric angle u of its bottom cap, s beyond g
// along n. Towards the frustum the band looks along w, the profile's
// normal there turned by beta down past the cap's plane: the band's only
// point that reaches farthest along w is that rim point (the profile's
// support along its normal, on the lower cap), so the band lies on the far
// side of the plane through it across w. w goes onto -n, the rim's tangent
// onto the tangent plane's direction turned by gamma from the generator.
Built RimOnFrustum(double u, double beta, double gamma, double s) {
    const V3 m = ProfileNormal(u);
    const V3 w = std::cos(beta) * m + (-std::sin(beta)) * V3{0, 0, 1};
    const V3 tangent = Cross(V3{0, 0, 1}, m);
    const V3 along = std::cos(gamma) * kG + std::sin(gamma) * V3{0, 1, 0};
    const V3 g{0.8, 0, 0};
    Pose p = Matching(w, tangent, -1.0 * kN, along, {0, 0, 0});
    p.t = g + s * kN - p(ProfilePoint(u));
    return Built{ConeFrustum(0.4, 1.2, -0.5, 0.5), Band(), p};
}

// A cone of half angle atan 0.3 with its apex at the origin, opening up
// along z to its cap at 1: the apex s out from the band's side at
// eccentric angle u and height z along the side's normal there, the axis
// along that normal turned by tilt (less than the half angle's complement:
// the cone stays on the apex's side of the tangent plane).
Built ApexOnSide(double u, double z, double tilt, double s) {
    const V3 m = ProfileNormal(u);
    const V3 tangent = Cross(V3{0, 0, 1}, m);
    const V3 axis = std::cos(tilt) * m + std::sin(tilt) * tangent;
    const V3 across = Cross(axis, V3{0, 0, 1});
    // The band in the cone's frame: the band's axis turned so that
    // (axis, z-ish) of the band go onto the cone's (z, x); the apex at the
    // origin.
    Pose p = Matching(axis, Unit(across), {0, 0, 1}, {1, 0, 0}, {0, 0, 0});
    const V3 foot = ProfilePoint(u) + V3{0, 0, z};
    p.t = (-1.0) * p(foot + s * m);
    return Built{CappedCone(0.3, 0.0, 1.0), Band(), p};
}

struct Row {
    const char* name;
    Built (*make)(double s);
};

const Row kRows[] = {
    {"RimOnFrustum", [](double s) { return RimOnFrustum(0.7, 0.5, 0.3, s); }},
    {"SteepRimOnFrustum", [](double s) { return RimOnFrustum(2.3, 1.1, -0.8, s); }},
    {"ApexOnSide", [](double s) { return ApexOnSide(1.2, 0.35, 0.0, s); }},
    {"TiltedApexOnSide", [](double s) { return ApexOnSide(4.0, 0.3, 0.6, s); }},
};

using Case = analytictest::SeparationCase<Row>;
class BandConeContact : public ::testing::TestWithParam<Case> {};

TEST_P(BandConeContact, AnswersTheConstruction) {
    analytictest::ScaledCase c(GetParam());
    analytictest::ExpectSeparation(c.pair, GetParam().multiple, c.tolerance, c.at);
}

INSTANTIATE_TEST_SUITE_P(Pairs, BandConeContact,
                         ::testing::ValuesIn(analytictest::TableCases(kRows)),
                         analytictest::SeparationName<Row>);

}  // namespace
