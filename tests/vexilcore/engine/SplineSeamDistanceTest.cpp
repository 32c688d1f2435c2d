// Partners resting on an extruded closed B-spline band exactly at its
// profile's seam, where the profile's parameter runs out at one end and
// starts again at the other: the nearest pair lies on the seam, and the
// distance polished on the exact band must settle there from either side.
// The profile is convex and smooth across its seam, so a partner supported
// by the band's tangent plane there is as far as its offset along the
// normal (crossing by as much for negative offsets). Apart by 3 to 1000
// tolerances, touching and crossing, at scales 1e-3, 1 and 1e4 and offsets
// 0 and 1e6, in both touching modes.
#include <gtest/gtest.h>

#include <cmath>

#include "AnalyticParts.h"
#include "TolerancedPair.h"

namespace {

using namespace analytic;
using analytictest::Built;

// A point of a part's surface and its outward unit normal, in the part's
// own frame.
struct Site {
    V3 point, normal;
};

// The profile of size kS starts and ends at (kS, 0): its first span is the
// quadratic Bezier arc (kS, 0), (kS, kS), (kS/2, kS) and its last the
// mirror image below, so both meet there with the tangent +y and the
// outward normal +x.
constexpr double kS = 0.3, kHeight = 0.7;
Part SplineBand() { return Extruded(BSplineProfile(kS), kHeight, kS); }
// The seam at height z.
Site Seam(double z) { return {{kS, 0, z}, {1, 0, 0}}; }

// The partner's site put at the band's site moved s along its normal, the
// partner's normal turned onto the opposite one and spun about it by spin.
Pose Facing(const Site& partner, const Site& at, double s, double spin) {
    const V3 to = -1.0 * at.normal;
    const V3 from = partner.normal;
    V3 axis = Cross(from, to);
    const double c = Dot(from, to);
    double angle = std::acos(std::fmax(-1.0, std::fmin(1.0, c)));
    if (Dot(axis, axis) < 1e-24) {
        axis = std::fabs(from[0]) < 0.9 ? Cross(from, V3{1, 0, 0}) : Cross(from, V3{0, 1, 0});
        if (c > 0) angle = 0.0;
    }
    const Pose align = Pose::Make(axis, angle, {0, 0, 0});
    Pose p = Pose::Make(to, spin, {0, 0, 0}).After(align);
    p.t = at.point + s * at.normal - p(partner.point);
    return p;
}

// A whole sphere at its south pole, a sphere cap above latitude 0.5 at its
// pole, a frustum (radius 0.4 at z = -0.5 to 1.2 at 0.5) at the middle of
// a generator, and a torus ring on the outer half of its tube: each one's
// tangent plane at its site supports it.
constexpr double kBallR = 0.2, kCapR = 0.3;
Part Ball() { return WholeSphere(kBallR); }
const Site kBallSite{{0, 0, -kBallR}, {0, 0, -1}};
Part Cap() { return SphereZone(kCapR, 0.5, kPi / 2); }
const Site kCapPole{{0, 0, kCapR}, {0, 0, 1}};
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
    {"ball_at_seam",
     [](double s) { return Built{SplineBand(), Ball(), Facing(kBallSite, Seam(0.5 * kHeight), s, 0.0)}; }},
    {"ball_at_seam_low",
     [](double s) { return Built{SplineBand(), Ball(), Facing(kBallSite, Seam(0.23), s, 0.0)}; }},
    {"cap_at_seam",
     [](double s) { return Built{SplineBand(), Cap(), Facing(kCapPole, Seam(0.41), s, 0.3)}; }},
    {"cone_at_seam",
     [](double s) {
         return Built{SplineBand(), Frustum(), Facing(kFrustumSite, Seam(0.5 * kHeight), s, 0.4)};
     }},
    {"ring_at_seam",
     [](double s) { return Built{SplineBand(), Ring(), Facing(RingSite(), Seam(0.3), s, 0.7)}; }},
};

using Case = analytictest::SeparationCase<Row>;

class SplineSeamDistance : public ::testing::TestWithParam<Case> {};

TEST_P(SplineSeamDistance, AnswersTheConstruction) {
    analytictest::ScaledCase c(GetParam());
    analytictest::ExpectSeparation(c.pair, GetParam().multiple, c.tolerance, c.at);
}

INSTANTIATE_TEST_SUITE_P(Pairs, SplineSeamDistance,
                         ::testing::ValuesIn(analytictest::TableCases(
                             kRows, {0.0, 3.0, 10.0, 100.0, 1000.0, -3.0, -10.0, -100.0, -1000.0})),
                         analytictest::SeparationName<Row>);

}  // namespace
