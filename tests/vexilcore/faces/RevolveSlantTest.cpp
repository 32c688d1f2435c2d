// A revolved line at radius rho about z (a cylinder as a revolution) cut
// below by the slanted plane z = m x and above by z = H: the parallel at
// height h runs on the face where h > m rho cos(theta), that is for theta
// in (acos(h / (m rho)), 2 pi - acos(h / (m rho))), in closed form.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "AnalyticParts.h"
#include "StandingFace.h"
#include "engine/Vexil_Face.h"
#include "engine/Vexil_wrapper.h"
#include "faces/RevolveFace.h"
#include "geometry/Circle3d.h"
#include "geometry/Globals.h"

namespace {

using namespace analytic;

constexpr double kRho = 0.7, kM = 0.8, kH = 1.5;

Part SlantedRevolvedBand() {
    Part part;
    part.name = "slanted revolved band";
    const double n = std::sqrt(1 + kM * kM);
    Curve low;
    low.code = kEllipse;
    low.p = {0, 0, 0};
    low.d = {-kM / n, 0, 1 / n};
    low.x = {1 / n, 0, kM / n};
    low.r1 = kRho * n;
    low.r2 = kRho;
    low.t0 = 0;
    low.t1 = kTwoPi;
    const Curve high = CircleEdge({0, 0, kH}, {0, 0, 1}, {1, 0, 0}, kRho);
    const int bottom = AddEdge(part, low);
    const int top = AddEdge(part, high);
    Surface s;
    s.code = kRevolution;
    s.p = {0, 0, 0};
    s.q = {0, 0, 1};
    s.profile = LineEdge({kRho, 0, -2}, {kRho, 0, 2});
    Face side;
    side.surface = s;
    side.at = [](double u, double v) {
        const double z0 = kM * kRho * std::cos(u);
        return V3{kRho * std::cos(u), kRho * std::sin(u), z0 + v * (kH - z0)};
    };
    side.u0 = 0;
    side.u1 = kTwoPi;
    side.ru = kRho;
    side.spanU = kTwoPi;
    side.sides[0] = {bottom, true};
    side.sides[2] = {top, true};
    part.faces.push_back(side);
    Finish(part);
    return part;
}

// The samples of the slanted edge would put the ends off by up to their
// chords' sag in the square.
TEST(RevolveSlant, ParallelsEndOnTheSlantedEdge) {
    const facetest::StandingFace face(SlantedRevolvedBand());
    auto* revolve = face.As<RevolveFace>();
    ASSERT_NE(revolve, nullptr);
    const double tol = facetest::StandingFace::kTolerance;
    for (int i = 1; i < 20; ++i) {
        const double h = kM * kRho * (-0.95 + 1.9 * (i + 0.31) / 20);
        const Circle3d parallel(Point3d{0, 0, h}, Vector3d{0, 0, 1}, Vector3d{1, 0, 0}, kRho);
        std::vector<ParamInterval> out;
        ASSERT_TRUE(revolve->CoaxialCircleIntervals(parallel, out)) << h;
        const double a = std::acos(h / (kM * kRho));
        // Angles from the parallel's x axis, +x: one interval about pi.
        double covered = 0, lo = 10, hi = -10;
        for (const ParamInterval& r : out) {
            covered += r.hi - r.lo;
            lo = std::min(lo, r.lo);
            hi = std::max(hi, r.hi);
        }
        // Arc length per angle is rho.
        EXPECT_NEAR(covered, kTwoPi - 2 * a, 10 * tol / kRho) << h;
        ASSERT_EQ(out.size(), 1u) << h;
        EXPECT_NEAR(lo, a, 10 * tol / kRho) << h;
        EXPECT_NEAR(hi, kTwoPi - a, 10 * tol / kRho) << h;
    }
}

}  // namespace
