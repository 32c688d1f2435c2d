// A cone's apex against a dome's sphere a few tolerances above the dome's
// rim, the cone's axis leaning from the sphere's normal towards the rim (or
// aslant it) by less than a right angle less the half angle: the tangent
// plane at the apex's foot then supports both parts, so the gap is the
// apex's height s over the sphere along the normal, in closed form, and a
// sphere through the apex touches the cone there alone. A crossing moves the
// apex in along the normal by |s|, which stays below its height over the
// dome's disc: the apex lies |s| deep in the dome, and the nappe cuts the
// sphere in a slender loop about the apex whose far end, towards the
// leaning side, reaches |s| over the cosine of the steepest ruling's angle
// from the normal, past the rim for all but the shallowest rows.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AnalyticParts.h"
#include "TolerancedPair.h"

namespace {

using namespace analytic;
using analytictest::kUnitTolerance;

struct Row {
    const char* name;
    analytictest::Built (*make)(double s);
};

// The construction's numbers: the dome's radius and rim latitude, the
// apex's distance above the rim along the sphere (in tolerances) and its
// longitude, the axis's lean from the normal and its turn from the
// meridian's downward direction towards the east, the capped cone, and its
// spin about its own axis (which moves where the cone's sampled section
// with the sphere starts round the loop).
struct Lean {
    double r, rimLat, aboveRim, lon, tilt, turn;
    double coneRadius, apexZ, baseZ;
    double spin = 0.0;
};

analytictest::Built ApexByRim(const Lean& l, double s) {
    const double lat = l.rimLat + l.aboveRim * kUnitTolerance / l.r;
    const double cl = std::cos(lat), sl = std::sin(lat);
    const double co = std::cos(l.lon), so = std::sin(l.lon);
    const V3 u{cl * co, cl * so, sl};
    const V3 down{sl * co, sl * so, -cl};
    const V3 east{-so, co, 0};
    const V3 side = std::cos(l.turn) * down + std::sin(l.turn) * east;
    const V3 w = std::cos(l.tilt) * u + std::sin(l.tilt) * side;
    const V3 z{0, 0, 1};
    const double angle = std::acos(std::fmax(-1.0, std::fmin(1.0, Dot(z, w))));
    const V3 apex = (l.r + s) * u;
    Pose p = Pose::Make(Cross(z, w), angle, {0, 0, 0}).After(Pose::Make(z, l.spin, {0, 0, 0}));
    p.t = apex - l.apexZ * w;
    return {Dome(l.r, l.rimLat), CappedCone(l.coneRadius, l.apexZ, l.baseZ), p};
}

const Row kRows[] = {
    // A dome cut just above its equator, the apex 15 tolerances over the
    // rim, the axis 0.85 from the normal (half angle 0.53, so the steepest
    // ruling lies 1.38 from it).
    {"cone_apex_over_dome_rim",
     [](double s) {
         return ApexByRim({0.45, 0.096, 15.0, 2.37, 0.85, 0.0, 0.6, -0.45, 0.56}, s);
     }},
    // A dome reaching below its equator, the apex 9 tolerances over the rim
    // and the axis leaning 1.1 (half angle 0.38): the loop runs far past
    // the rim.
    {"cone_apex_over_low_dome_rim",
     [](double s) {
         return ApexByRim({0.7, -0.3, 9.0, 0.4, 1.1, 0.0, 0.4, -0.5, 0.5}, s);
     }},
    // The axis leaning aslant the meridian, so the loop meets the rim at
    // an angle.
    {"cone_apex_over_dome_rim_aslant",
     [](double s) {
         return ApexByRim({0.5, 0.3, 16.0, -1.2, 0.9, 0.7, 0.5, -0.5, 0.5}, s);
     }},
};

// The first row's cone leaning aslant and spun by a sixth of a turn, the
// apex 8 tolerances over the rim (so only 5 deep at most).
const Row kNearRows[] = {
    {"cone_apex_over_dome_rim_spun",
     [](double s) {
         return ApexByRim({0.45, 0.096, 8.0, 2.37, 0.85, 1.2, 0.6, -0.45, 0.56, kPi / 3}, s);
     }},
};

using Case = analytictest::SeparationCase<Row>;

class ConeApexByDomeRim : public ::testing::TestWithParam<Case> {};

TEST_P(ConeApexByDomeRim, AnswersTheConstruction) {
    analytictest::ScaledCase c(GetParam());
    analytictest::ExpectSeparation(c.pair, GetParam().multiple, c.tolerance, c.at);
}

// Depths of a few tolerances, each below the apex's height over the disc,
// and gaps of a few.
std::vector<Case> AllCases() {
    std::vector<Case> out =
        analytictest::TableCases(kRows, {0.0, 3.0, 10.0, -2.0, -3.0, -5.0, -10.0});
    const std::vector<Case> near =
        analytictest::TableCases(kNearRows, {0.0, 3.0, 10.0, -2.0, -3.0, -5.0});
    out.insert(out.end(), near.begin(), near.end());
    return out;
}

INSTANTIATE_TEST_SUITE_P(Pairs, ConeApexByDomeRim, ::testing::ValuesIn(AllCases()),
                         analytictest::SeparationName<Row>);

}  // namespace
