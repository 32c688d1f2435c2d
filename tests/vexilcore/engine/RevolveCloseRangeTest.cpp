// Revolution faces against curved partners off their axis, through the
// engine's own queries: a revolved line (the side of the frustum from
// radius 0.4 at z = -0.5 to 1.2 at 0.5) and a B-spline barrel, each touched
// at one point from outside by a sphere, a cylinder's side or cap, a
// frustum, a ring's tube, a cone's apex, a box face or a box edge; apart by
// 3 tolerances, touching exactly and crossing by 3 tolerances; at scales
// 1e-3, 1 and 1e4 with the tolerance 1e-9 times the scale, at the origin
// and 1e6 sizes from it. Every contact is a point where a plane supports
// both convex bodies (the barrel lies within the radius of its bulge), so
// the clearance is the construction's.
#include <gtest/gtest.h>

#include <algorithm>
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
using analytictest::Onto;

Pose At(const V3& t, const V3& axis = {0, 0, 1}, double angle = 0.0) {
    return Pose::Make(axis, angle, t);
}

// A pose at t turning z onto the unit direction d (d not -z).
Pose Along(const V3& t, const V3& d) {
    const V3 z{0, 0, 1};
    const V3 axis = Cross(z, d);
    if (Dot(axis, axis) < 1e-24) return At(t);
    return At(t, axis, std::acos(std::fmax(-1.0, std::fmin(1.0, Dot(z, d)))));
}

// The revolved line's generator in the xz plane through (0.8, 0, 0) along
// g, outward normal n; the frustum partner is the same solid.
const double kRoot164 = std::sqrt(1.64);
const V3 kG{0.8 / kRoot164, 0, 1 / kRoot164};
const V3 kN{1 / kRoot164, 0, -0.8 / kRoot164};
Part RevolvedLine() { return Revolved(LineEdge({0.4, 0, -0.5}, {1.2, 0, 0.5}), 1.2); }
Part Frustum() { return ConeFrustum(0.4, 1.2, -0.5, 0.5); }
Part Barrel() { return Revolved(OpenSplineProfile(), 1.2); }

// The barrel's widest point: the maximum of the profile's radius, found by
// golden sections on the host's own curve (its radius rises then falls on
// [0, 0.7]).
V3 BarrelBulge() {
    const Curve c = OpenSplineProfile();
    double a = 0.0, b = 0.7;
    const double r = 0.5 * (std::sqrt(5.0) - 1.0);
    for (int it = 0; it < 200; ++it) {
        const double x = b - r * (b - a), y = a + r * (b - a);
        if (c.At(x)[0] > c.At(y)[0])
            b = y;
        else
            a = x;
    }
    return c.At(0.5 * (a + b));
}

// An outer equator point of TorusRing(0.6, 0.2), its normal and the tube's
// direction there: the plane across that normal supports the ring.
const V3 kRingOuter{0.8, 0, 0}, kRingNormal{1, 0, 0}, kRingTube{0, 0, 1};

// A contact of a partner with the surface at point p, outward normal n and
// a unit tangent t there, the partner on the outside s away.
struct Contact {
    V3 p, n, t;
};
Contact LineSite() { return {{0.8, 0, 0}, kN, kG}; }
Contact BulgeSite() { return {BarrelBulge(), {1, 0, 0}, {0, 0, 1}}; }

using analytictest::Built;

// The partners, each touching the site from outside at the separation s.
Built WithSphere(Part a, const Contact& c, double s) {
    return {std::move(a), WholeSphere(0.2), At(c.p + (0.2 + s) * c.n)};
}
// The cylinder's axis in the tangent plane, turned by 0.3 from the tangent.
Built WithCylinder(Part a, const Contact& c, double s) {
    const V3 w = Cross(c.n, c.t);
    const V3 d = std::cos(0.3) * c.t + std::sin(0.3) * w;
    return {std::move(a), CappedCylinder(0.15, -0.3, 0.3), Along(c.p + (0.15 + s) * c.n, d)};
}
// The cylinder standing on its cap on the site, its axis along the normal:
// the cap's middle touches, and the side's rim stays clear while the whole
// cylinder through it would cut the surface.
Built WithCylinderEnd(Part a, const Contact& c, double s) {
    return {std::move(a), CappedCylinder(0.15, -0.3, 0.3), Along(c.p + (0.3 + s) * c.n, c.n)};
}
// A cone's apex on the site, its axis along the normal: the apex is the
// cone's nearest point, where no edge ends.
Built WithConeApex(Part a, const Contact& c, double s) {
    return {std::move(a), CappedCone(0.2, 0.0, 0.4), Along(c.p + s * c.n, c.n)};
}
// The frustum's generator crossing the tangent at 0.5.
Built WithFrustum(Part a, const Contact& c, double s) {
    const V3 w = Cross(c.n, c.t);
    const V3 g = std::cos(0.5) * c.t + std::sin(0.5) * w;
    return {std::move(a), Frustum(), Onto({0.8, 0, 0}, kN, kG, c.p + s * c.n, -1.0 * c.n, g)};
}
Built WithRing(Part a, const Contact& c, double s) {
    const V3 w = Cross(c.n, c.t);
    const V3 g = std::cos(0.7) * c.t + std::sin(0.7) * w;
    return {std::move(a), TorusRing(0.6, 0.2),
            Onto(kRingOuter, kRingNormal, kRingTube, c.p + s * c.n, -1.0 * c.n, g)};
}
// A box face (the top of Box(1, 1, 1), at a point off its middle) on the site.
Built WithBox(Part a, const Contact& c, double s) {
    const V3 w = Cross(c.n, c.t);
    const V3 g = std::cos(0.2) * c.t + std::sin(0.2) * w;
    return {std::move(a), Box(1, 1, 1),
            Onto({0.1, 0.2, 1}, {0, 0, 1}, {1, 0, 0}, c.p + s * c.n, -1.0 * c.n, g)};
}

// A box's edge (between its top and +x faces) across the site, the box
// beyond the plane of the edge's outward bisector.
Built WithBoxEdge(Part a, const Contact& c, double s) {
    const V3 w = Cross(c.n, c.t);
    const V3 g = std::cos(0.4) * c.t + std::sin(0.4) * w;
    const V3 bisector = Unit(V3{1, 0, 1});
    return {std::move(a), Box(1, 1, 1),
            Onto({1, 0.2, 1}, bisector, {0, 1, 0}, c.p + s * c.n, -1.0 * c.n, g)};
}

struct Row {
    const char* name;
    Built (*make)(double s);
};

const Row kRows[] = {
    {"revline_sphere", [](double s) { return WithSphere(RevolvedLine(), LineSite(), s); }},
    {"revline_cylinder", [](double s) { return WithCylinder(RevolvedLine(), LineSite(), s); }},
    {"revline_cone", [](double s) { return WithFrustum(RevolvedLine(), LineSite(), s); }},
    {"revline_torus", [](double s) { return WithRing(RevolvedLine(), LineSite(), s); }},
    {"revline_box", [](double s) { return WithBox(RevolvedLine(), LineSite(), s); }},
    {"revline_box_edge", [](double s) { return WithBoxEdge(RevolvedLine(), LineSite(), s); }},
    {"barrel_sphere", [](double s) { return WithSphere(Barrel(), BulgeSite(), s); }},
    {"barrel_cylinder", [](double s) { return WithCylinder(Barrel(), BulgeSite(), s); }},
    {"barrel_cylinder_end", [](double s) { return WithCylinderEnd(Barrel(), BulgeSite(), s); }},
    {"barrel_cone", [](double s) { return WithFrustum(Barrel(), BulgeSite(), s); }},
    {"barrel_cone_apex", [](double s) { return WithConeApex(Barrel(), BulgeSite(), s); }},
    {"revline_cone_apex", [](double s) { return WithConeApex(RevolvedLine(), LineSite(), s); }},
    {"barrel_torus", [](double s) { return WithRing(Barrel(), BulgeSite(), s); }},
    {"barrel_box", [](double s) { return WithBox(Barrel(), BulgeSite(), s); }},
    {"barrel_box_edge", [](double s) { return WithBoxEdge(Barrel(), BulgeSite(), s); }},
};

using Case = analytictest::SeparationCase<Row>;

std::vector<Case> Cases() {
    std::vector<Case> out;
    for (const Row& row : kRows)
        for (double scale : {1e-3, 1.0, 1e4})
            for (double offset : {0.0, 1e6})
                for (double m : {3.0, 0.0, -3.0}) out.push_back({&row, m, scale, offset});
    return out;
}

class RevolveCloseRange : public ::testing::TestWithParam<Case> {};

TEST_P(RevolveCloseRange, AnswersTheConstruction) {
    analytictest::ScaledCase c(GetParam());
    analytictest::ExpectSeparation(c.pair, GetParam().multiple, c.tolerance, c.at);
}

INSTANTIATE_TEST_SUITE_P(Pairs, RevolveCloseRange, ::testing::ValuesIn(Cases()),
                         analytictest::SeparationName<Row>);

}  // namespace
