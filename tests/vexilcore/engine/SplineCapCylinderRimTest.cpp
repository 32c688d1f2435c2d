// An extruded B-spline's cap rim across a capped cylinder's top rim, skew,
// the band's side nearly against the cylinder's side: the cap's plane cuts
// the cylinder in an ellipse that passes where the two rims cross. The
// wedges meet at small angles, so a crossing shallower than the tolerance
// leaves a piece of the ellipse inside both faces longer than the
// tolerance, beside the cap's rim drawn by chords of the profile (whose sag
// there is far more than the tolerance).
//
// The construction: the cylinder of radius kR about z, its top at z = 0,
// lies in n . (x - P) <= 0 for its rim point P = (kR, 0, 0) and any n =
// (cos a, 0, sin a) with a in (0, 90) degrees. The band, convex, lies
// behind the plane through a point Q of its bottom rim across any
// direction between its side's normal and its cap's there. Turned so that
// the rim's tangent at Q runs across the cylinder's rim by the angle theta
// about n, with -n between the side's normal and the cap's (at gamma from
// the side's), and moved so that Q lies s along n from P, the band lies in
// n . (x - P) >= s: it is s apart, touching at P alone for s = 0, and
// crossing by |s| for s < 0. Apart by 3 and 5 tolerances, touching exactly
// and within half the tolerance, crossing by 3 and 5 tolerances, at scales
// 1e-3, 1 and 1e4 and offsets 0 and 1e6, in both touching modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "AnalyticParts.h"
#include "TolerancedPair.h"

namespace {

using namespace analytic;
using analytictest::Built;
using analytictest::FromColumns;

constexpr double kR = 0.5, kDepth = 1.0;  // the cylinder, z in [-kDepth, 0]
constexpr double kS = 0.3, kH = 0.8;      // the band's profile size and height
constexpr double kDegree = kPi / 180.0;

Part Cylinder() { return CappedCylinder(kR, -kDepth, 0.0); }
Part Band() { return Extruded(BSplineProfile(kS), kH, kS); }

struct Angles {
    double a, gamma, theta;  // in degrees
};

// The band's rim point Q: halfway along the profile's first span, the
// quadratic Bezier arc (kS, 0), (kS, kS), (kS/2, kS), at (kS (1 - tau^2/2),
// kS (2 tau - tau^2)) with tangent kS (-tau, 2 - 2 tau) for tau = 1/2.
const V3 kQ{0.875 * kS, 0.75 * kS, 0};
const V3 kQTangent = Unit(V3{-1, 2, 0}), kQSide = Unit(V3{2, 1, 0}), kQCap{0, 0, -1};

// The band's pose for the angles and the separation s.
Pose BandPose(const Angles& g, double s) {
    const double a = g.a * kDegree, gamma = g.gamma * kDegree, theta = g.theta * kDegree;
    const V3 n{std::cos(a), 0, std::sin(a)}, y{0, 1, 0};
    const V3 t = std::cos(theta) * y + std::sin(theta) * Cross(n, y);
    const V3 m = Cross(t, n);
    const V3 side = -std::cos(gamma) * n + std::sin(gamma) * m;
    const V3 cap = -std::sin(gamma) * n - std::cos(gamma) * m;
    // The rotation takes Q's tangent, side normal and cap normal to t, side
    // and cap (both triples right-handed: side x cap = t).
    V3 col[3];
    for (size_t j = 0; j < 3; ++j) col[j] = kQTangent[j] * t + kQSide[j] * side + kQCap[j] * cap;
    const V3 moved = kQ[0] * col[0] + kQ[1] * col[1] + kQ[2] * col[2];
    return FromColumns(col[0], col[1], col[2], V3{kR, 0, 0} + s * n - moved);
}

// The signed distance of q from the cylinder's solid.
double CylinderClearance(const V3& q) {
    const double dr = std::hypot(q[0], q[1]) - kR;
    const double dz = std::max(q[2], -kDepth - q[2]);
    if (dr <= 0 && dz <= 0) return std::max(dr, dz);
    return std::hypot(std::max(dr, 0.0), std::max(dz, 0.0));
}

struct Row {
    const char* name;
    Angles angles;
    Built make(double s) const { return Built{Cylinder(), Band(), BandPose(angles, s)}; }
};

const Row kRows[] = {
    {"side_along_side", {5, 9, 48}},
    {"side_along_side_slanted", {3, 5, 25}},
    {"side_across_top", {80, 12, 60}},
    {"open_wedges", {40, 45, 70}},
};

// The least clearance from the cylinder over a dense sampling of the band's
// bottom rim, bottom cap and side near Q, and the clearance of Q itself.
void SampledClearances(const Row& row, double s, double& least, double& atQ) {
    const Pose p = BandPose(row.angles, s);
    const Curve profile = BSplineProfile(kS);
    least = HUGE_VAL;
    const auto visit = [&](const V3& x) { least = std::min(least, CylinderClearance(p(x))); };
    constexpr int kRound = 4000, kUp = 100, kIn = 100;
    for (int i = 0; i <= kRound; ++i) {
        const V3 rim = profile.At(double(i) / kRound);
        for (int j = 0; j <= kUp; ++j) visit(rim + V3{0, 0, kH * j / kUp});
        for (int j = 0; j < kIn; ++j) visit((double(j) / kIn) * rim);
    }
    atQ = CylinderClearance(p(kQ));
}

TEST(SplineCapCylinderRimConstruction, TheRimsCrossAtTheNearestPoints) {
    for (const Row& row : kRows)
        for (double s : {0.0, 0.01, 0.1, -0.01}) {
            // No sample deeper in the cylinder, or nearer it, than s. Apart,
            // Q lies at s and the samples' least close above it (by their
            // spacing, 6e-4 along the rim, times the rims' angle); crossing,
            // Q lies -s cos a inside the side and -s sin a under the top.
            double least = 0.0, atQ = 0.0;
            SampledClearances(row, s, least, atQ);
            const double a = row.angles.a * kDegree;
            EXPECT_GE(least, s - 1e-12) << row.name << " at " << s;
            if (s >= 0) {
                EXPECT_NEAR(atQ, s, 1e-12) << row.name << " at " << s;
                EXPECT_LE(least, s + 1e-3) << row.name << " at " << s;
            } else {
                EXPECT_NEAR(atQ, s * std::min(std::cos(a), std::sin(a)), 1e-12)
                    << row.name << " at " << s;
                EXPECT_LE(least, atQ) << row.name << " at " << s;
            }
        }
}

using Case = analytictest::SeparationCase<Row>;

class SplineCapCylinderRimTable : public ::testing::TestWithParam<Case> {};

TEST_P(SplineCapCylinderRimTable, AnswersTheConstruction) {
    analytictest::ScaledCase c(GetParam());
    // A crossing shallower than the tolerance only touches.
    const double m = GetParam().multiple;
    analytictest::ExpectSeparation(c.pair, std::fabs(m) < 1.0 ? 0.0 : m, c.tolerance, c.at);
}

INSTANTIATE_TEST_SUITE_P(Pairs, SplineCapCylinderRimTable,
                         ::testing::ValuesIn(analytictest::TableCases(
                             kRows, {5.0, 3.0, 0.0, -0.1, -0.3, -0.5, -3.0, -5.0})),
                         analytictest::SeparationName<Row>);

}  // namespace
