// An elliptic cylinder x^2/a^2 + y^2/b^2 = 1 cut below by the slanted plane
// z = m x and above by z = H: the ruling line through the profile point at
// eccentric angle u runs on the face from z = m a cos u to H, in closed form.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>
#include <vector>

#include "AnalyticParts.h"
#include "StandingFace.h"
#include "engine/Vexil_Face.h"
#include "engine/Vexil_wrapper.h"
#include "faces/ExtrudeFace.h"
#include "geometry/Globals.h"
#include "geometry/Line3d.h"

namespace {

using namespace analytic;

constexpr double kA = 0.8, kB = 0.5, kM = 0.6, kH = 1.5;

// The side face alone, its lower edge the slanted ellipse (centre 0, major
// axis along (1, 0, m) of a sqrt(1 + m^2), minor b along y).
Part SlantedBand() {
    Part part;
    part.name = "slanted elliptic band";
    const double n = std::sqrt(1 + kM * kM);
    Curve low;
    low.code = kEllipse;
    low.p = {0, 0, 0};
    low.d = {-kM / n, 0, 1 / n};
    low.x = {1 / n, 0, kM / n};
    low.r1 = kA * n;
    low.r2 = kB;
    low.t0 = 0;
    low.t1 = kTwoPi;
    Curve high = EllipseProfile(kA, kB);
    high.p[2] = kH;
    const int bottom = AddEdge(part, low);
    const int top = AddEdge(part, high);
    Face side;
    side.surface.code = kExtrusion;
    side.surface.direction = {0, 0, 1};
    side.surface.profile = EllipseProfile(kA, kB);
    side.at = [](double u, double v) {
        const double z0 = kM * kA * std::cos(u);
        return V3{kA * std::cos(u), kB * std::sin(u), z0 + v * (kH - z0)};
    };
    side.u0 = 0;
    side.u1 = kTwoPi;
    side.ru = kA;
    side.spanU = kTwoPi;
    side.sides[0] = {bottom, true};
    side.sides[2] = {top, true};
    part.faces.push_back(side);
    Finish(part);
    return part;
}

// The chords of a sampled lower edge would put the lower end off by up to
// their sag, about 5e-3 of m a.
TEST(ExtrudeSlant, RulingLinesEndOnTheSlantedEdge) {
    const facetest::StandingFace face(SlantedBand());
    auto* extrude = face.As<ExtrudeFace>();
    ASSERT_NE(extrude, nullptr);
    const double tol = facetest::StandingFace::kTolerance;
    for (int i = 0; i < 40; ++i) {
        // Off the samples of the edge.
        const double u = 0.05 + kTwoPi * (i + 0.37) / 40;
        const Line3d ruling(Point3d{kA * std::cos(u), kB * std::sin(u), -1.0}, Vector3d{0, 0, 1});
        std::vector<ParamInterval> out;
        ASSERT_TRUE(extrude->ClassifyRulingLine(ruling, out)) << u;
        ASSERT_EQ(out.size(), 1u) << u;
        EXPECT_NEAR(out[0].lo, 1.0 + kM * kA * std::cos(u), 10 * tol) << u;
        EXPECT_NEAR(out[0].hi, 1.0 + kH, 10 * tol) << u;
    }
}

}  // namespace
