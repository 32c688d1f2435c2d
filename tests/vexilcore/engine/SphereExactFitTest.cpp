// Spheres and sphere caps fitted exactly into bores, holes and cones, and
// resting on frustums: an exact fit touches (it collides only when touching
// is reported), a crossing of 3 tolerances collides with touching off, a gap
// of 3 tolerances never collides and measures its closed-form clearance.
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

constexpr double kTolerance = 1e-9;

Pose At(const V3& t, const V3& axis = {0, 0, 1}, double angle = 0.0) {
    return Pose::Make(axis, angle, t);
}

struct Fit {
    Part a, b;
    Pose local;  // of b in a's frame
};
struct FitRow {
    const char* name;
    // The construction for the signed clearance s (> 0 a gap, < 0 a
    // crossing, 0 the exact fit).
    Fit (*make)(double s);
};

// The frustum of radius 0.4 at z = -0.5 to 1.2 at 0.5: its generator in
// the xz plane runs through (0.8, 0, 0) with the outward unit normal kN.
const double kRoot164 = std::sqrt(1.64);
const V3 kN{1 / kRoot164, 0, -0.8 / kRoot164};

const FitRow kFits[] = {
    // The ball coaxial in a bore of its own radius: a circle contact.
    {"sphere_in_bore",
     [](double s) {
         return Fit{PlateWithHole(1, 0.40168, -0.5, 0.5), WholeSphere(0.40168 - s), At({0, 0, 0})};
     }},
    // Off the plate's middle plane: the contact circle is not the bore's
    // own parameter origin.
    {"sphere_in_bore_off_middle",
     [](double s) {
         return Fit{PlateWithHole(1, 0.3, -0.5, 0.5), WholeSphere(0.3 - s), At({0, 0, 0.137})};
     }},
    // A ball sitting on the hole's upper rim circle: its centre on the
    // axis, sqrt((0.4 + s)^2 - 0.3^2) above the plate.
    {"sphere_on_hole_edge",
     [](double s) {
         const double h = std::sqrt((0.4 + s) * (0.4 + s) - 0.09);
         return Fit{PlateWithHole(1, 0.3, -0.5, 0.5), WholeSphere(0.4), At({0, 0, 0.5 + h})};
     }},
    // A dome reaching below its equator, coaxial in a bore of its radius:
    // the contact circle is the sphere's equator, inside the cap.
    {"cap_in_bore",
     [](double s) {
         return Fit{PlateWithHole(1, 0.35, -0.5, 0.5), Dome(0.35 - s, -0.4), At({0, 0, 0.2})};
     }},
    // A dome on the frustum's generator, its pole turned 0.2 off the
    // contact normal: a point contact inside the cap.
    {"cap_on_frustum",
     [](double s) {
         const V3 centre = V3{0.8, 0, 0} + (0.3 + s) * kN;
         // The dome's pole along -kN turned by 0.2 about y.
         const V3 pole = std::cos(0.2) * (-1.0 * kN) + std::sin(0.2) * V3{0, 0, 1};
         const V3 z{0, 0, 1};
         const V3 axis = Cross(z, pole);
         return Fit{ConeFrustum(0.4, 1.2, -0.5, 0.5), Dome(0.3, 0.0),
                    At(centre, axis, std::acos(Dot(z, pole)))};
     }},
    // A dome below a cone's apex, its pole s below the apex, which is the
    // cone face's pole.
    {"cap_on_cone_apex",
     [](double s) {
         return Fit{CappedCone(0.5, 0.0, 1.0), Dome(0.3, 0.0), At({0, 0, -0.3 - s})};
     }},
};

struct FitCase {
    const FitRow* row;
    double multiple;
    double scale;
};

std::vector<FitCase> FitCases() {
    std::vector<FitCase> out;
    for (const FitRow& row : kFits)
        for (double scale : {1e-3, 1.0, 1e4})
            for (double m : {0.0, 3.0, -3.0}) out.push_back({&row, m, scale});
    return out;
}

std::string FitName(const ::testing::TestParamInfo<FitCase>& info) {
    const FitCase& c = info.param;
    char buf[128];
    std::snprintf(buf, sizeof buf, "%s_%s_scale%g", c.row->name,
                  c.multiple > 0   ? "gap3"
                  : c.multiple < 0 ? "depth3"
                                   : "touch",
                  c.scale);
    std::string s = buf;
    for (char& ch : s)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return s;
}

class SphereExactFits : public ::testing::TestWithParam<FitCase> {};

TEST_P(SphereExactFits, TouchOnlyWhenTouchingCounts) {
    const FitCase& c = GetParam();
    const double tolerance = kTolerance * c.scale;
    Fit fit = c.row->make(c.multiple * kTolerance);
    const Pose motion =
        Pose::Make({1, -2, 2}, 0.9, {0.3 * c.scale, 0.7 * c.scale, -1.1 * c.scale}, c.scale);
    const Pose pb = motion.After(fit.local);
    TolerancedPair pair(fit.a, motion, fit.b, pb, tolerance);
    if (c.multiple < 0) {
        EXPECT_TRUE(pair.Collides(false));
        EXPECT_TRUE(pair.Collides(true));
    } else if (c.multiple == 0) {
        EXPECT_FALSE(pair.Collides(false));
        EXPECT_TRUE(pair.Collides(true));
    } else {
        EXPECT_FALSE(pair.Collides(false));
        EXPECT_FALSE(pair.Collides(true));
        const double d = pair.Distance();
        const double truth = c.multiple * tolerance;
        EXPECT_NEAR(d, truth, tolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(Fits, SphereExactFits, ::testing::ValuesIn(FitCases()), FitName);

}  // namespace
