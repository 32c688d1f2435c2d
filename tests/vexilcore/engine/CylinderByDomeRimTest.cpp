// A capped cylinder beside a dome whose rim lies above the sphere's
// equator, the cylinder's side tangent to the rim from outside: the axis
// lies in the plane normal to the rim's radial direction at the rim point,
// at the cylinder's radius plus s out along that direction, and leans in
// that plane by a chosen angle. A point of the dome lies no farther out
// along the radial direction than the rim point, one of the cylinder no
// nearer in than the axis less the radius (the axis has no radial
// component), so the gap is s, the touch is at the rim point alone, and the
// cylinder's section with the dome's sphere touches the rim from below
// there. A crossing moves the cylinder in by |s|, over the rim.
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

// The dome's radius and rim latitude, the rim point's longitude, the
// cylinder's radius and the lean of its axis from the dome's axis.
struct Beside {
    double r, rimLat, lon, radius, lean;
};

analytictest::Built CylinderByRim(const Beside& b, double s) {
    const double rim = b.r * std::cos(b.rimLat), h = b.r * std::sin(b.rimLat);
    const V3 out{std::cos(b.lon), std::sin(b.lon), 0};
    const V3 z{0, 0, 1};
    Pose p = Pose::Make(out, -b.lean, {0, 0, 0});
    p.t = (rim + b.radius + s) * out + h * z;
    return {Dome(b.r, b.rimLat), CappedCylinder(b.radius, -0.5, 0.5), p};
}

// The section's vertices about the touch lie within the chart's band about
// the rim's parallel (a hair below it, where the rim's tolerance is
// smaller than the band), so the section's run along the rim ends at such
// a vertex for some of the placements.
const Row kRows[] = {
    {"cylinder_upright_by_dome_rim",
     [](double s) {
         return CylinderByRim({1.3, 0.95, 2.4, 0.6, 0.0}, s);
     }},
    {"cylinder_leaning_by_dome_rim",
     [](double s) {
         return CylinderByRim({1.3, 0.95, 0.95, 0.6, 0.5}, s);
     }},
    {"cylinder_leaning_by_wider_dome_rim",
     [](double s) {
         return CylinderByRim({1.7, 0.95, 0.21, 0.45, 0.5}, s);
     }},
    {"cylinder_upright_by_large_dome_rim",
     [](double s) {
         return CylinderByRim({2.5, 0.6, 0.2, 0.3, 0.0}, s);
     }},
    {"cylinder_leaning_back_by_large_dome_rim",
     [](double s) {
         return CylinderByRim({3.0, 0.3, 2.4, 0.6, -0.8}, s);
     }},
};

using Case = analytictest::SeparationCase<Row>;

class CylinderByDomeRim : public ::testing::TestWithParam<Case> {};

TEST_P(CylinderByDomeRim, AnswersTheConstruction) {
    analytictest::ScaledCase c(GetParam());
    analytictest::ExpectSeparation(c.pair, GetParam().multiple, c.tolerance, c.at);
}

// Touching, a few tolerances apart and as deep.
std::vector<Case> AllCases() {
    return analytictest::TableCases(kRows, {0.0, 3.0, 10.0, -3.0, -10.0});
}

INSTANTIATE_TEST_SUITE_P(Pairs, CylinderByDomeRim, ::testing::ValuesIn(AllCases()),
                         analytictest::SeparationName<Row>);

}  // namespace
