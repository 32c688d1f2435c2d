// A torus patch whose rim meets a capped cylinder's top rim on the cap's
// plane, which cuts the torus across its axis in a sampled curve. The
// torus's axis lies along y and its rim circle v = v0 in the plane
// y = -kCylR, tangent to the cylinder's side along x = 0; the rest of the
// patch lies below that plane, and the rim crosses the tangent line only
// at the cap's rim point, so the plane y = -kCylR separates the parts and
// they meet there alone. Moved by s along -y they are s apart, moved
// along +y the rim point runs into the cap's disc and the patch crosses
// the cylinder's solid. On the cap's plane the section leaves the disc
// where it enters the patch: the two faces' stretches of it meet end to
// end. Touching, apart by 3 to 1000 tolerances and crossing by as much,
// at scales 1e-3, 1 and 1e4 and offsets 0 and 1e6, in both touching modes;
// a dense sampling of the patch checks the construction.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "AnalyticParts.h"
#include "TolerancedPair.h"

namespace {

using namespace analytic;
using analytictest::Built;

constexpr double kCylR = 0.8;
constexpr double kTorusR = 2.0, kTubeR = 0.5;
constexpr double kRimU = 0.5;  // the rim point's angle about the torus's axis
constexpr double kRimV = 0.4;  // the rim circle's tube angle
constexpr double kSpanU = 0.3, kSpanV = 0.8;

Part Cylinder() { return CappedCylinder(kCylR, -1, 1); }
Part Patch() {
    return TorusPatch(kTorusR, kTubeR, kRimU - kSpanU, kRimU + kSpanU, kRimV, kRimV + kSpanV);
}

// The torus's point (u, v) in the cylinder's frame: its local axis z turned
// onto y, (x, y, z) -> (x, -z, y), then moved so that (kRimU, kRimV) lands on
// the cap's rim point (0, -kCylR, 1), and s along -y.
Pose PatchPose(double s) {
    const double rho = kTorusR + kTubeR * std::cos(kRimV);
    Pose p;
    const double turn[9] = {1, 0, 0, 0, 0, -1, 0, 1, 0};
    std::copy(turn, turn + 9, p.R);
    p.t = {-rho * std::cos(kRimU), -kCylR + kTubeR * std::sin(kRimV) - s,
           1 - rho * std::sin(kRimU)};
    return p;
}
V3 PatchPoint(double s, double u, double v) {
    const double rho = kTorusR + kTubeR * std::cos(v);
    return PatchPose(s)({rho * std::cos(u), rho * std::sin(u), kTubeR * std::sin(v)});
}

// The signed distance of q from the cylinder's solid (negative inside).
double Clearance(const V3& q) {
    const double dr = std::hypot(q[0], q[1]) - kCylR, dz = std::fabs(q[2]) - 1;
    if (dr <= 0 && dz <= 0) return std::max(dr, dz);
    return std::hypot(std::max(dr, 0.0), std::max(dz, 0.0));
}

// The least clearance over a grid of the patch that holds the rim point.
double LeastClearance(double s) {
    constexpr int kU = 3000, kV = 800;
    double least = HUGE_VAL;
    for (int i = -kU / 2; i <= kU / 2; ++i)
        for (int j = 0; j <= kV; ++j)
            least = std::min(least, Clearance(PatchPoint(s, kRimU + 2 * kSpanU * i / kU,
                                                         kRimV + kSpanV * j / kV)));
    return least;
}

TEST(TorusRimOnCapConstruction, TheRimPointIsTheNearest) {
    EXPECT_NEAR(Clearance(PatchPoint(0, kRimU, kRimV)), 0.0, 1e-15);
    EXPECT_NEAR(PatchPoint(0, kRimU, kRimV)[2], 1.0, 1e-15);
    for (double s : {0.0, 0.01}) {
        const double least = LeastClearance(s);
        EXPECT_GE(least, s - 1e-12) << s;
        EXPECT_LE(least, s + 1e-12) << s;
    }
    // Moved in, points of the rim below the cap lie inside by nearly s.
    EXPECT_LT(LeastClearance(-0.01), -0.009);
}

struct Row {
    const char* name;
    Built (*make)(double s);
};

const Row kRows[] = {
    {"torus_rim_on_cap_rim",
     [](double s) {
         return Built{Cylinder(), Patch(), PatchPose(s)};
     }},
};

using Case = analytictest::SeparationCase<Row>;

class TorusRimOnCapTable : public ::testing::TestWithParam<Case> {};

TEST_P(TorusRimOnCapTable, AnswersTheConstruction) {
    analytictest::ScaledCase c(GetParam());
    analytictest::ExpectSeparation(c.pair, GetParam().multiple, c.tolerance, c.at);
}

INSTANTIATE_TEST_SUITE_P(Pairs, TorusRimOnCapTable,
                         ::testing::ValuesIn(analytictest::TableCases(
                             kRows, {0.0, 3.0, 5.0, 10.0, 1000.0, -3.0, -5.0, -10.0, -1000.0})),
                         analytictest::SeparationName<Row>);

}  // namespace
