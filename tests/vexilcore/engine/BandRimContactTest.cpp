// An extruded B-spline (the rounded square of half size 0.4, height 0.7)
// met at a point of its rim, the convex corner between its side and a cap,
// by a dome's pole, a sphere, a torus ring's outer equator or another such
// band's rim (or a band's rim its side): apart by 3 tolerances, touching exactly, and crossing by 3 to
// 1000 tolerances, at scales 1e-3, 1 and 1e4, at the origin and far from
// it, in both touching modes. The rim's polyline stands inside the curve by
// its chords' sag, far more than these depths; a crossing this shallow
// makes a loop much smaller than any grid over the faces.
//
// The construction: the band is convex, so a direction n between the
// profile's outward normal and the cap's (at 45 degrees to both) holds the
// band in n . (x - P) <= 0, touching that plane at the rim point P alone.
// The other part is convex about its own point Q with outward normal m
// (the plane through Q across m touches it only there); turned so that m
// goes to -n and moved so that Q lies s along n from P, it is s apart. At
// s < 0, Q lies inside the band's corner: the least move that takes it out
// is along either normal, |s| / sqrt(2).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AnalyticParts.h"
#include "TolerancedPair.h"

namespace {

using namespace analytic;
using analytictest::Built;
using analytictest::FromColumns;

constexpr double kS = 0.4, kH = 0.7;

Part Band() { return Extruded(BSplineProfile(kS), kH, kS); }

// A point of a part and its outward normal there, with a tangent.
struct Support {
    V3 point, normal, tangent;
};

// Points of the band's profile known in closed form. The seam (t = 0) is
// (s, 0) with the tangent along y: its control points (s, -s), (s, 0) and
// (s, s) stand in a line across x. The middle of the span about the corner
// c (t = 2.5 / 7 for c = (-1, 1), 4.5 / 7 for (-1, -1)), 7/8 of the way
// from the centre to the corner, has its normal along c.
V3 ProfilePoint(int which, V3& normal) {
    if (which == 0) {
        normal = {1, 0, 0};
        return {kS, 0, 0};
    }
    const double cy = which == 1 ? 1.0 : -1.0;
    normal = Unit(V3{-1, cy, 0});
    return {-0.875 * kS, 0.875 * cy * kS, 0};
}

// The rim point at that profile point on the bottom (top = false) or top
// cap, with the direction halfway between the two faces' normals.
Support RimOf(int which, bool top) {
    V3 nb;
    V3 p = ProfilePoint(which, nb);
    p[2] = top ? kH : 0.0;
    const V3 cap{0, 0, top ? 1.0 : -1.0};
    const V3 n = Unit(nb + cap);
    return {p, n, Cross(V3{0, 0, 1}, nb)};
}

// The side's point at that profile point halfway up, with its normal: the
// plane across it touches the band along the ruling there, so a part
// touching it at one point of that ruling meets the band there alone, and
// one s inside reaches |s| into it.
Support SideOf(int which) {
    V3 nb;
    V3 p = ProfilePoint(which, nb);
    p[2] = 0.5 * kH;
    return {p, nb, Cross(V3{0, 0, 1}, nb)};
}

// other placed against the band's point at, s along its direction (into
// a rim's corner by depth * sqrt(2) for a crossing of that depth), its own
// support q's normal turned to that direction, and its tangent turned by
// twist about it.
Built Against(const Support& at, bool corner, Part other, const Support& q, double twist,
              double s) {
    const V3 n = at.normal;
    const V3 a = Unit(Cross(n, at.tangent)), b = Cross(n, a);
    const V3 u = std::cos(twist) * a + std::sin(twist) * b;
    // The rotation takes (m, w, m x w) to (-n, u, -n x u).
    const V3 f[3] = {-1.0 * n, u, Cross(-1.0 * n, u)};
    const V3 g[3] = {q.normal, q.tangent, Cross(q.normal, q.tangent)};
    V3 col[3];
    for (int j = 0; j < 3; ++j) {
        col[j] = {0, 0, 0};
        for (int k = 0; k < 3; ++k) col[j] = col[j] + g[k][size_t(j)] * f[k];
    }
    const double shift = s < 0 && corner ? std::sqrt(2.0) * s : s;
    const V3 target = at.point + shift * n;
    const V3 moved = q.point[0] * col[0] + q.point[1] * col[1] + q.point[2] * col[2];
    return Built{Band(), std::move(other), FromColumns(col[0], col[1], col[2], target - moved)};
}

struct Row {
    const char* name;
    Built (*make)(double s);
};

const Row kRows[] = {
    // The pole of a dome of radius 0.5 above latitude 0.3.
    {"dome_pole_on_corner_rim",
     [](double s) {
         return Against(RimOf(1, false), true, Dome(0.5, 0.3), {{0, 0, 0.5}, {0, 0, 1}, {1, 0, 0}},
                           0.4, s);
     }},
    // A sphere of radius 0.3 on the rim at the profile's seam.
    {"sphere_on_seam_rim",
     [](double s) {
         const V3 m = Unit(V3{1, 2, 2});
         return Against(RimOf(0, true), true, WholeSphere(0.3),
                           {0.3 * m, m, Unit(Cross(m, V3{0, 0, 1}))}, 1.0, s);
     }},
    // A torus ring (0.3, 0.08) by its outer equator.
    {"torus_on_corner_rim",
     [](double s) {
         return Against(RimOf(2, true), true, TorusRing(0.3, 0.08),
                           {{0.38, 0, 0}, {1, 0, 0}, {0, 0, 1}}, 0.7, s);
     }},
    // Another band by its bottom rim at the seam, aslant the first: on its
    // rim, and on its side.
    {"band_rim_on_band_rim",
     [](double s) { return Against(RimOf(1, true), true, Band(), RimOf(2, false), 1.2, s); }},
    {"band_rim_on_band_side",
     [](double s) { return Against(SideOf(2), false, Band(), RimOf(1, false), 0.9, s); }},
};

TEST(BandRimContact, ProfilePointsLieOnTheProfile) {
    // The construction's points and normals against the host's own
    // evaluation of the profile.
    const Curve profile = BSplineProfile(kS);
    const double ts[3] = {0.0, 2.5 / 7.0, 4.5 / 7.0};
    for (int which = 0; which < 3; ++which) {
        V3 n;
        const V3 p = ProfilePoint(which, n);
        const double t = ts[which], h = 1e-6;
        const V3 at = profile.At(t);
        EXPECT_NEAR(at[0], p[0], 1e-15);
        EXPECT_NEAR(at[1], p[1], 1e-15);
        // The tangent by central differences, on both sides of the seam.
        const V3 d = t == 0.0 ? profile.At(h) - profile.At(1.0 - h)
                              : profile.At(t + h) - profile.At(t - h);
        EXPECT_NEAR(Dot(Unit(d), n), 0.0, 1e-9);
    }
}

using Case = analytictest::SeparationCase<Row>;

class BandRimContactTable : public ::testing::TestWithParam<Case> {};

TEST_P(BandRimContactTable, AnswersTheConstruction) {
    analytictest::ScaledCase c(GetParam());
    analytictest::ExpectSeparation(c.pair, GetParam().multiple, c.tolerance, c.at);
}

INSTANTIATE_TEST_SUITE_P(Pairs, BandRimContactTable,
                         ::testing::ValuesIn(analytictest::TableCases(
                             kRows, {3.0, 0.0, -3.0, -30.0, -1000.0})),
                         analytictest::SeparationName<Row>);

}  // namespace
