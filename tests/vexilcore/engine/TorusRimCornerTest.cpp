// A box's corner on a torus patch's rim (the parallel v = v0), one of the
// box's faces cutting the torus along a curve that meets the rim there at a
// small angle beta: the face holds the curve on one side of the corner, the
// patch on the other, so the two only touch.
//
// At the rim point P, with t the rim's direction, n the torus's outward
// normal and o the patch's outward conormal (-d/dv), the box moves along
// w = cos(alpha) n + sin(alpha) o, which points into the box's corner
// octant. The patch lies in the half-space (y - P).w <= 0 and the box in
// (x - C).w >= 0 for its corner C, so with C = P + s w the two lie s apart.
// With C = P - (s / k) w, k the least component of w in the box's frame,
// P lies s deep in the box.
//
// The face with normal -e1 through C has e1 = cos(gamma) n + sin(gamma) m,
// m = -sin(beta) t + cos(beta) o, so its plane meets the tangent plane along
// cos(beta) t + sin(beta) o.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "AnalyticParts.h"
#include "TolerancedPair.h"

namespace {

using namespace analytic;
using analytictest::Built;
using analytictest::FromColumns;

constexpr double kR = 1.0, kr = 0.3;
constexpr double kU = 2.0, kV0 = 0.3, kV1 = 1.3;
constexpr double kHalf = 0.2;  // the box's half sides
constexpr double kAlpha = 0.5, kGamma = 1.0;

Part Patch() { return TorusPatch(kR, kr, 0, kU, kV0, kV1); }

V3 OnTorus(double u, double v) {
    const double rho = kR + kr * std::cos(v);
    return {rho * std::cos(u), rho * std::sin(u), kr * std::sin(v)};
}

struct CornerRow {
    const char* name;
    double at;    // u of P
    double beta;  // the section's angle with the rim
    // The box's frame, its corner's direction w, and k.
    void Frame(V3& e1, V3& e2, V3& e3, V3& w, double& k) const {
        const V3 t{-std::sin(at), std::cos(at), 0};
        const V3 n{std::cos(kV0) * std::cos(at), std::cos(kV0) * std::sin(at), std::sin(kV0)};
        const V3 o{std::sin(kV0) * std::cos(at), std::sin(kV0) * std::sin(at), -std::cos(kV0)};
        w = std::cos(kAlpha) * n + std::sin(kAlpha) * o;
        const V3 m = -std::sin(beta) * t + std::cos(beta) * o;
        e1 = std::cos(kGamma) * n + std::sin(kGamma) * m;
        const V3 across = Unit(w - Dot(w, e1) * e1), side = Cross(e1, across);
        e2 = std::sqrt(0.5) * (across + side);
        e3 = std::sqrt(0.5) * (across - side);
        if (Dot(Cross(e1, e2), e3) < 0) std::swap(e2, e3);
        k = std::min({Dot(w, e1), Dot(w, e2), Dot(w, e3)});
    }
    // s > 0: apart by s; s < 0: P -s deep in the box.
    Built make(double s) const {
        V3 e1, e2, e3, w;
        double k = 0;
        Frame(e1, e2, e3, w, k);
        const V3 corner = OnTorus(at, kV0) + (s >= 0 ? s : s / k) * w;
        return Built{Patch(), Box(kHalf, kHalf, kHalf),
                     FromColumns(e1, e2, e3, corner + kHalf * (e1 + e2 + e3))};
    }
};

const CornerRow kRows[] = {
    {"corner_on_rim_at_15_degrees", 1.0, 0.26},
    {"corner_on_rim_at_6_degrees", 1.4, 0.1},
    {"corner_on_rim_at_30_degrees", 0.7, 0.52},
};

TEST(TorusRimCornerConstruction, TheCornerAloneMeetsThePatch) {
    for (const CornerRow& row : kRows) {
        V3 e1, e2, e3, w;
        double k = 0;
        row.Frame(e1, e2, e3, w, k);
        // w lies in the corner's octant, the patch behind P along it.
        EXPECT_GT(k, 0.2) << row.name;
        const V3 p = OnTorus(row.at, kV0);
        double most = -HUGE_VAL;
        constexpr int kN = 800;
        for (int i = 0; i <= kN; ++i)
            for (int j = 0; j <= kN; ++j)
                most = std::max(most, Dot(OnTorus(kU * i / kN, kV0 + (kV1 - kV0) * j / kN) - p, w));
        EXPECT_LE(most, 1e-15) << row.name;
        // The face through the corner meets the tangent plane at beta from t.
        const V3 t{-std::sin(row.at), std::cos(row.at), 0};
        const V3 n{std::cos(kV0) * std::cos(row.at), std::cos(kV0) * std::sin(row.at),
                   std::sin(kV0)};
        EXPECT_NEAR(std::fabs(Dot(Unit(Cross(e1, n)), t)), std::cos(row.beta), 1e-12) << row.name;
        // The frame is a rotation.
        EXPECT_NEAR(Dot(Cross(e1, e2), e3), 1.0, 1e-12) << row.name;
        EXPECT_NEAR(Dot(e1, e2), 0.0, 1e-12) << row.name;
    }
}

class TorusRimCorner : public ::testing::TestWithParam<analytictest::SeparationCase<CornerRow>> {};

TEST_P(TorusRimCorner, TouchesOnlyAtTheCorner) {
    analytictest::ScaledCase c(GetParam());
    analytictest::ExpectSeparation(c.pair, GetParam().multiple, c.tolerance, c.at);
}

std::string CornerName(
    const ::testing::TestParamInfo<analytictest::SeparationCase<CornerRow>>& info) {
    return analytictest::SeparationName<CornerRow>(info);
}

INSTANTIATE_TEST_SUITE_P(Pairs, TorusRimCorner,
                         ::testing::ValuesIn(analytictest::TableCases(kRows, {0.0, 4.0, -4.0})),
                         CornerName);

}  // namespace
