// Cone faces against other faces where the edges of both faces pass close
// to each other along their sampled intersection curve: a box corner held
// a known clearance off the rim of a frustum or a capped cone, its faces'
// planes cutting the cone just past the rim. Constructions in closed form.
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

// The frustum of radius 0.4 at z = -0.5 to 1.2 at 0.5, widening upward
// with tan(alpha) = 0.8.
Part Frustum() { return ConeFrustum(0.4, 1.2, -0.5, 0.5); }

V3 UnitV(const V3& v) { return (1.0 / std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])) * v; }
V3 CrossV(const V3& a, const V3& b) {
    return V3{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// A box corner held g off the top rim point P of a part widening upward
// (half angle alpha) along d, an outward normal of the part at P between
// the side's n = (cos a, 0, -sin a) and the cap's z: the box is turned so
// that its diagonal (1, 1, 1) runs along d (twisted by tau about it), so
// every edge from the corner leaves the plane d.(x - P) = g, and the part
// lies behind d.(x - P) = 0. The clearance is g, and each face plane of
// the corner cuts the part's side and cap next to the rim.
Pose CornerOffRim(const V3& P, double alpha, double g, double w, double tau) {
    const V3 n{std::cos(alpha), 0, -std::sin(alpha)}, z{0, 0, 1};
    const V3 d = UnitV((1 - w) * n + w * z);
    const V3 p0 = UnitV(CrossV(V3{0, 1, 0}, d)), q0 = CrossV(d, p0);
    const V3 p = std::cos(tau) * p0 + std::sin(tau) * q0, q = CrossV(d, p);
    const double k = 1 / std::sqrt(3.0), h = 1 / std::sqrt(2.0);
    const V3 D{k, k, k}, A{h, -h, 0}, B = CrossV(D, A);
    Pose out;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out.R[3 * i + j] = d[i] * D[j] + p[i] * A[j] + q[i] * B[j];
    // The corner (-0.5, -0.5, -0.5) of the box at P + g d.
    out.t = P + g * d - out(V3{-0.5, -0.5, -0.5});
    return out;
}

struct CornerCase {
    const char* part;  // "frustum" or "capped cone"
    double w, tau, gapInTols, scale, offset;
};

class BoxCornerOffRim : public ::testing::TestWithParam<CornerCase> {};

TEST_P(BoxCornerOffRim, ClearGapNeverCollides) {
    const CornerCase& c = GetParam();
    const bool frustum = std::string(c.part) == "frustum";
    // The capped cone of radius 0.7 at z = 0.2, apex at z = -0.5 (45
    // degrees); the frustum's top rim of radius 1.2 at z = 0.5.
    Part part = frustum ? Frustum() : CappedCone(0.7, -0.5, 0.2);
    const V3 P = frustum ? V3{1.2, 0, 0.5} : V3{0.7, 0, 0.2};
    const double alpha = frustum ? std::atan(0.8) : std::atan(1.0);
    Part box = Box(0.5, 0.5, 0.5);
    const double tol = 1e-9 * c.scale;
    const V3 shift = (c.offset / std::sqrt(14.0)) * V3{1, 2, 3};
    Pose pp;
    pp.s = c.scale;
    pp.t = shift;
    Pose pb = CornerOffRim(P, alpha, c.gapInTols * 1e-9, c.w, c.tau);
    pb.s = c.scale;
    pb.t = c.scale * pb.t + shift;
    TolerancedPair pair(box, pb, part, pp, tol);
    char what[160];
    std::snprintf(what, sizeof what, "%s, w %g tau %g, gap %g tolerances, scale %g, offset %g",
                  c.part, c.w, c.tau, c.gapInTols, c.scale, c.offset);
    EXPECT_FALSE(pair.Collides(false)) << what;
    EXPECT_FALSE(pair.Collides(true)) << what;
}

std::vector<CornerCase> CornerCases() {
    std::vector<CornerCase> out;
    for (const char* part : {"frustum", "capped cone"})
        for (double w : {0.25, 0.5, 0.75})
            for (double tau : {0.0, 0.7, 1.9, 3.3})
                for (double gap : {3.0, 20.0, 300.0}) out.push_back({part, w, tau, gap, 1, 0});
    out.push_back({"capped cone", 0.5, 0.7, 20, 1e-3, 0});
    out.push_back({"capped cone", 0.5, 0.7, 20, 1e4, 0});
    out.push_back({"capped cone", 0.5, 0.7, 20, 1, 1e6});
    out.push_back({"frustum", 0.5, 1.9, 20, 400, 500});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Table, BoxCornerOffRim, ::testing::ValuesIn(CornerCases()));

}  // namespace
