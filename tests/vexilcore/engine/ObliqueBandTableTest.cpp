// An extruded ellipse (semi-axes 0.4 and 0.25 about z, height 0.7) against
// a box whose faces lie aslant its rulings, through the engine's queries:
// a box face resting on a cap rim, and a box edge across the rulings
// resting on the side, apart by 3 to 1000 tolerances, crossing by as much,
// and touching exactly, each clearance known in closed form; at scales
// 1e-3, 1 and 1e4 (tolerance 1e-9 times the scale), at the origin and far
// from it, in both touching modes.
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

// The box's face z = -hz, its outward normal -n, lies s beyond the highest
// point of the band along the unit n. Over the rim of the cap that n
// points to (z = kH when n_z > 0, else z = 0), n.x is largest at the
// profile point (a^2 n_x, b^2 n_y) / rho, rho = sqrt(a^2 n_x^2 + b^2 n_y^2),
// where it reaches rho + n_z z.
Built RimRest(double theta, double phi, double s) {
    const V3 n{std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)};
    const double z = n[2] > 0 ? kH : 0.0;
    const double rho = std::hypot(kA * n[0], kB * n[1]);
    const V3 top{kA * kA * n[0] / rho, kB * kB * n[1] / rho, z};
    const double hz = 0.5;
    V3 e1 = Unit(Cross(n, std::fabs(n[0]) < 0.9 ? V3{1, 0, 0} : V3{0, 1, 0}));
    const V3 e2 = Cross(n, e1);
    return Built{Band(), Box(1.2, 1.2, hz), FromColumns(e1, e2, n, top + (s + hz) * n)};
}

// A box edge along the tangent of the profile at eccentric angle u, s out
// from the side along its outward normal m at mid-height: the edge is the
// box's nearest feature to the band, the two faces through it turned by
// beta and beta - 90 degrees from the rulings.
Built SideEdge(double u, double beta, double s) {
    const V3 p{kA * std::cos(u), kB * std::sin(u), 0.5 * kH};
    const V3 m = Unit(V3{std::cos(u) / kA, std::sin(u) / kB, 0});
    const V3 tangent = Cross(V3{0, 0, 1}, m);
    // The box's local x and z turned by beta about its local y (the
    // tangent), then onto (m, tangent, z).
    const double c = std::cos(beta), sn = std::sin(beta);
    const V3 bx = c * m + (-sn) * V3{0, 0, 1};
    const V3 bz = sn * m + c * V3{0, 0, 1};
    const double h = 1.0;
    // The box's edge (-h, y, -h) at p + s m.
    const V3 edgeOffset = (-h) * bx + (-h) * bz;
    const V3 centre = p + s * m + (-1.0) * edgeOffset;
    return Built{Band(), Box(h, 1.0, h), FromColumns(bx, tangent, bz, centre)};
}

// A box's bottom edge along the side's outward normal m at the top rim
// point of eccentric angle u, s above the cap and running over it from the
// rim: the box's two faces through the edge turn up from it by eps about m
// (the bottom face rising away from the edge, the other leaning off the
// rulings), so the box lies above the edge's height and the gap is s, over
// the cap. The leaning face's plane crosses the band's surface past the
// cap just above the rim, where the face's edge meets it; the rim's point
// there lies within the tolerance of that plane but s from the face.
Built RimCornerOver(double u, double eps, double s) {
    const V3 rim{kA * std::cos(u), kB * std::sin(u), kH};
    const V3 m = Unit(V3{std::cos(u) / kA, std::sin(u) / kB, 0});
    const V3 z{0, 0, 1};
    const V3 t = Cross(z, m);
    const V3 up = (-std::sin(eps)) * t + std::cos(eps) * z;
    const V3 across = std::cos(eps) * t + std::sin(eps) * z;
    const double h = 0.5;
    // The box's edge (-h, y, -h), |y| <= 0.1, centred s above the rim point.
    const V3 centre = rim + s * z + h * across + h * up;
    return Built{Band(), Box(h, 0.1, h), FromColumns(across, (-1.0) * m, up, centre)};
}

struct Row {
    const char* name;
    Built (*make)(double s);
};

const Row kRows[] = {
    {"top_rim_steep", [](double s) { return RimRest(0.5, 0.3, s); }},
    {"top_rim_grazing", [](double s) { return RimRest(1.4, 2.0, s); }},
    {"bottom_rim", [](double s) { return RimRest(2.2, -1.1, s); }},
    {"top_rim_along_minor_axis", [](double s) { return RimRest(0.9, 1.5707963267948966, s); }},
    // The plane within 1e-4 of holding the rulings: a section 1e4 times
    // the profile's size.
    {"top_rim_nearly_along_rulings", [](double s) { return RimRest(1.5707, 0.7, s); }},
    {"side_at_major_axis", [](double s) { return SideEdge(0.0, 0.5, s); }},
    {"side_between_axes", [](double s) { return SideEdge(2.3, 1.0, s); }},
    // A face within 1e-2 of holding the rulings meets the section past the
    // rim, 100 times the gap from the band's heights its plane's reach.
    {"box_corner_over_rim_face_nearly_along_rulings",
     [](double s) { return RimCornerOver(0.4, 0.01, s); }},
    {"box_corner_over_rim_at_minor_axis", [](double s) { return RimCornerOver(1.5, 0.03, s); }},
};

using Case = analytictest::SeparationCase<Row>;

class ObliqueBandTable : public ::testing::TestWithParam<Case> {};

TEST_P(ObliqueBandTable, AnswersTheConstruction) {
    analytictest::ScaledCase c(GetParam());
    analytictest::ExpectSeparation(c.pair, GetParam().multiple, c.tolerance, c.at);
}

INSTANTIATE_TEST_SUITE_P(Pairs, ObliqueBandTable,
                         ::testing::ValuesIn(analytictest::TableCases(kRows)),
                         analytictest::SeparationName<Row>);

}  // namespace
