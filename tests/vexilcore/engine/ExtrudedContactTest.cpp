// Extruded parts resting on a block face at close range, through the
// engine's collision test: apart by 3, 10 and 100 tolerances, crossing by
// as much, and touching exactly, at scales 1e-3, 1 and 1e4 (the engine's
// tolerance 1e-9 times the scale), at the origin and far from it, under one
// rigid motion. A gap never collides; a crossing always does; touching
// collides only when touching is reported. (Their distances are measured
// on the fallback meshes, which the close-range table does not take yet.)
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "AnalyticParts.h"
#include "TolerancedPair.h"

namespace {

using namespace analytic;
using analytictest::TolerancedPair;

using analytictest::kUnitTolerance;

Pose At(const V3& t, const V3& axis = {0, 0, 1}, double angle = 0.0) {
    return Pose::Make(axis, angle, t);
}

using analytictest::Built;

struct Row {
    const char* name;
    Built (*make)(double s);  // s: the signed separation at unit size
    // Far out the placements' rounding (a fifth of the tolerance) makes an
    // exact touch of this row a shallow crossing for a pair this class does
    // not decide.
    bool touchingFar = true;
};

const Row kRows[] = {
    // Standing on its cap: the side face's boundary ellipse lies in the
    // block's plane when touching.
    {"ellipse_on_cap",
     [](double s) {
         return Built{Box(1, 1, 1), Extruded(EllipseProfile(0.4, 0.25), 0.6, 0.4),
                      At({0.1, 0.2, 1 + s}, {0, 0, 1}, 0.3)};
     }},
    {"bspline_on_cap",
     [](double s) {
         return Built{Box(1, 1, 1), Extruded(BSplineProfile(0.3), 0.5, 0.3),
                      At({-0.1, 0.2, 1 + s}, {0, 0, 1}, -0.4)};
     }},
    // Below the block, its top cap against the block's bottom face.
    {"ellipse_top_cap_under_block",
     [](double s) {
         return Built{Box(1, 1, 1), Extruded(EllipseProfile(0.4, 0.25), 0.6, 0.4),
                      At({0.1, 0.2, -1.6 - s}, {0, 0, 1}, 1.1)};
     }},
    // Lying on its side: one ruling on the block face. Far out the caps'
    // rims meet the block's plane in a cut of the placements' rounding,
    // below the tolerance yet long where the rim is flat: a touch.
    {"ellipse_on_side",
     [](double s) {
         return Built{Box(1, 1, 1), Extruded(EllipseProfile(0.4, 0.25), 0.6, 0.4),
                      At({0.1, -0.3, 1.25 + s}, {1, 0, 0}, -kPi / 2)};
     }},
};

using Case = analytictest::SeparationCase<Row>;

std::vector<Case> Cases() {
    std::vector<Case> out;
    for (const Row& row : kRows)
        for (double scale : {1e-3, 1.0, 1e4})
            for (double offset : {0.0, 1e6})
                for (double m : {0.0, 3.0, 10.0, 100.0, -3.0, -10.0, -100.0}) {
                    if (m == 0 && offset != 0 && !row.touchingFar) continue;
                    out.push_back({&row, m, scale, offset});
                }
    return out;
}

class ExtrudedContact : public ::testing::TestWithParam<Case> {};

TEST_P(ExtrudedContact, CollisionAnswersTheConstruction) {
    analytictest::ScaledCase c(GetParam());
    analytictest::ExpectCollisions(c.pair, GetParam().multiple);
}

INSTANTIATE_TEST_SUITE_P(Pairs, ExtrudedContact, ::testing::ValuesIn(Cases()),
                         analytictest::SeparationName<Row>);

}  // namespace
