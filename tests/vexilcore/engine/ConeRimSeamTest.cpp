// A cylinder's rim s from a frustum's rim, beside the seam of the frustum's
// rim circle (its angle 0). The frustum's rim point lies along a direction u
// between its side's outward normal and its cap's, so the plane there normal
// to u supports the frustum; the cylinder's rim point lies s further along
// u, with -u between the cylinder's side and cap normals, so the parallel
// plane there supports the cylinder: the gap is s, between the two rim
// points. The cylinder's rim has its nearest points of the frustum's cone
// past the frustum's rim, off the face, and nearer than s.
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

// The frustum of the rows: radius 0.4 at z = -0.5 to 1.2 at z = 0.5, the
// side's slope in (radius, z) 0.8.
constexpr double kR0 = 0.4, kR1 = 1.2, kZ0 = -0.5, kZ1 = 0.5;
constexpr double kSlope = (kR1 - kR0) / (kZ1 - kZ0);
// A large cylinder: coordinates in its frame are several times the rims'
// radii.
constexpr double kCylinderRadius = 4.0, kCylinderTop = 1.0;
// The angle of the cylinder's rim point nearest the frustum, off its axes.
constexpr double kCylinderAt = 0.7;

// The cylinder's top rim point s along u from the frustum's rim point at
// angle phi of its rim at height z and radius r; capNormal is +1 for the top
// cap, -1 for the bottom one, and theta the turn of u from the side's normal
// towards it. The cylinder is the first part: the frustum's rim, placed in
// the cylinder's frame, has its seam point off the coordinate axes.
analytictest::Built RimBesideRim(double phi, double r, double z, double capNormal, double theta,
                                 double s) {
    const V3 radial{std::cos(phi), std::sin(phi), 0};
    const V3 up{0, 0, 1};
    const V3 rim{r * radial[0], r * radial[1], z};
    const V3 n = Unit(radial + (-kSlope) * up);
    const V3 m = capNormal * up;
    const V3 across = Unit(m + (-Dot(m, n)) * n);
    const V3 u = std::cos(theta) * n + std::sin(theta) * across;
    // The middle of the cylinder's side and cap normals at its rim point
    // at angle kCylinderAt, turned onto -u.
    const V3 side{std::cos(kCylinderAt), std::sin(kCylinderAt), 0};
    const V3 middle = Unit(side + up);
    const V3 minusU = -1.0 * u;
    const double angle = std::acos(std::fmax(-1.0, std::fmin(1.0, Dot(middle, minusU))));
    const V3 axis = Cross(middle, minusU);
    const V3 own = Pose::Make(axis, angle, {0, 0, 0})(kCylinderRadius * side + kCylinderTop * up);
    const Pose cylinder = Pose::Make(axis, angle, rim + s * u - own);
    return {CappedCylinder(kCylinderRadius, -kCylinderTop, kCylinderTop),
            ConeFrustum(kR0, kR1, kZ0, kZ1), Relative(cylinder, Pose{})};
}

const Row kRows[] = {
    // Just short of the seam, where the rim's samples at both ends of its
    // turn are one point.
    {"rim_below_bottom_rim_before_seam",
     [](double s) { return RimBesideRim(-0.01, kR0, kZ0, -1.0, 0.6, s); }},
    {"rim_below_bottom_rim_after_seam",
     [](double s) { return RimBesideRim(0.01, kR0, kZ0, -1.0, 0.6, s); }},
    {"rim_above_top_rim_before_seam",
     [](double s) { return RimBesideRim(-0.003, kR1, kZ1, 1.0, 0.6, s); }},
};

using Case = analytictest::SeparationCase<Row>;

class ConeRimSeam : public ::testing::TestWithParam<Case> {};

TEST_P(ConeRimSeam, AnswersTheConstruction) {
    analytictest::ScaledCase c(GetParam());
    analytictest::ExpectSeparation(c.pair, GetParam().multiple, c.tolerance, c.at);
}

INSTANTIATE_TEST_SUITE_P(Pairs, ConeRimSeam, ::testing::ValuesIn(analytictest::TableCases(kRows)),
                         analytictest::SeparationName<Row>);

}  // namespace
