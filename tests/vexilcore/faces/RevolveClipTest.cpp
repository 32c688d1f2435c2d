// The revolve face's region in its exact chart: polylines on the surface
// cut at the boundary parallels, and points inside or out, on a revolved
// line band and on a B-spline barrel whose parallels are its profile's ends.
// Each polyline's vertices are placed so that the crossings fall on
// vertices: the expected intervals follow from the vertex counts alone.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AnalyticParts.h"
#include "StandingFace.h"
#include "engine/Vexil_Face.h"
#include "engine/Vexil_wrapper.h"
#include "faces/RevolveFace.h"
#include "geometry/Globals.h"
#include "geometry/Polyline3d.h"

namespace {

using namespace analytic;

// A surface point from (profile parameter, angle about z); the profile is
// in the xz half plane.
Point3d Turned(const Curve& profile, double t, double angle) {
    const V3 q = profile.At(t);
    return {q[0] * std::cos(angle), q[0] * std::sin(angle), q[2]};
}

// Beyond an open profile's end along its end tangent (off the surface).
Point3d BeyondEnd(const Curve& profile, bool start, double s, double angle) {
    const double t = start ? 0.0 : 1.0, h = 1e-6;
    const V3 a = profile.At(t), b = profile.At(start ? t + h : t - h);
    const V3 d = Unit(a - b);
    const V3 q = a + s * d;
    return {q[0] * std::cos(angle), q[0] * std::sin(angle), q[2]};
}

struct ClipCase {
    const char* name;
    bool barrel;
    // The polyline's vertices, and the intervals of its [0, 1] expected inside.
    std::function<std::vector<Point3d>(const Curve&)> vertices;
    std::vector<ParamInterval> inside;
};

// The band is the revolved line from (0.5, -1) to (0.8, 1) between its two
// end parallels; the barrel the open B-spline from the bottom to the top.
Curve BandProfile() { return LineEdge({0.5, 0, -1}, {0.8, 0, 1}); }

const std::vector<ClipCase>& Cases() {
    static const std::vector<ClipCase> cases = {
        // Up a meridian from half the length below the band to half above
        // it in 24 segments: vertices 6 and 18 lie on the two parallels.
        {"band meridian through both parallels",
         false,
         [](const Curve& p) {
             std::vector<Point3d> v;
             const double L = p.t1;
             for (int k = 0; k <= 24; ++k) v.push_back(Turned(p, L * (-0.5 + 2.0 * k / 24), 0.4));
             return v;
         },
         {{0.25, 0.75}}},
        // A helix turning twice round the axis (across the angle seam)
        // while it rises from inside the band out through the top parallel.
        {"band helix across the seam and out of the top",
         false,
         [](const Curve& p) {
             std::vector<Point3d> v;
             const double L = p.t1;
             for (int k = 0; k <= 40; ++k)
                 v.push_back(Turned(p, L * (0.5 + 0.75 * k / 40), 0.3 + 4 * kPi * k / 40));
             return v;
         },
         // t reaches L at k = 40 * (0.5 / 0.75) = 26.67: not a vertex; the
         // chart is linear in t along a helix turn, so the crossing is exact.
         {{0.0, 2.0 / 3.0}}},
        // Wholly below the band.
        {"band stretch below the bottom parallel",
         false,
         [](const Curve& p) {
             std::vector<Point3d> v;
             for (int k = 0; k <= 8; ++k) v.push_back(Turned(p, p.t1 * (-0.5 + 0.05 * k), 2.0));
             return v;
         },
         {}},
        // Up the barrel's meridian from beyond its bottom end (along the
        // end tangent, off the surface) to mid height: inside from the end.
        {"barrel from beyond the bottom rim",
         true,
         [](const Curve& p) {
             std::vector<Point3d> v;
             for (int k = 0; k <= 4; ++k)
                 v.push_back(BeyondEnd(p, true, 0.05 * (4 - k) + 0.01, 1.0));
             for (int k = 1; k <= 4; ++k) v.push_back(Turned(p, 0.125 * k, 1.0));
             return v;
         },
         // The chart's profile coordinate runs on beyond the end at the
         // end's speed, |P'(0)| = 3 |(1, 0.5)|: the rim lies a fraction
         // f = s / (s + 0.125 |P'(0)|) into the fifth segment, s = 0.01.
         {{(4 + 0.01 / (0.01 + 0.125 * 3 * std::sqrt(1.25))) / 8, 1.0}}},
        // Along a parallel of the barrel, whole and closed: all inside.
        {"barrel parallel",
         true,
         [](const Curve& p) {
             std::vector<Point3d> v;
             for (int k = 0; k < 64; ++k) v.push_back(Turned(p, 0.37, kTwoPi * k / 64));
             return v;
         },
         {{0.0, 1.0}}},
    };
    return cases;
}

class RevolveClip : public ::testing::TestWithParam<size_t> {};

TEST_P(RevolveClip, IntervalsAtTheBoundaryParallels) {
    const ClipCase& c = Cases()[GetParam()];
    const Curve profile = c.barrel ? OpenSplineProfile() : BandProfile();
    const facetest::StandingFace face(Revolved(profile, 1.2));
    auto* revolve = face.As<RevolveFace>();
    ASSERT_NE(revolve, nullptr);
    const bool closed = std::string(c.name) == "barrel parallel";
    Polyline3d poly(c.vertices(profile), closed);
    std::vector<ParamInterval> inside;
    revolve->ClipPolyline(poly, nullptr, inside);
    ASSERT_EQ(inside.size(), c.inside.size()) << c.name;
    for (size_t k = 0; k < inside.size(); ++k) {
        EXPECT_NEAR(inside[k].lo, c.inside[k].lo, 1e-9) << c.name;
        EXPECT_NEAR(inside[k].hi, c.inside[k].hi, 1e-9) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RevolveClip, ::testing::Range<size_t>(0, Cases().size()));

// Points of the surface a hair inside and outside each boundary parallel,
// all round, and points off the face beyond the barrel's rims.
TEST(RevolveClip, PointsInsideTheBandAndBeyondIt) {
    for (const bool barrel : {false, true}) {
        const Curve profile = barrel ? OpenSplineProfile() : BandProfile();
        const facetest::StandingFace standing(Revolved(profile, 1.2));
        InstSetFace* face = standing.get();
        ASSERT_NE(face, nullptr);
        const double L = profile.t1 - profile.t0;
        for (int k = 0; k < 12; ++k) {
            const double angle = kTwoPi * (k + 0.25) / 12;
            for (const double e : {1e-7, 1e-3, 0.3}) {
                EXPECT_TRUE(face->ContainsPoint(Turned(profile, profile.t0 + e * L, angle)));
                EXPECT_TRUE(face->ContainsPoint(Turned(profile, profile.t1 - e * L, angle)));
                if (barrel) {
                    EXPECT_FALSE(face->ContainsPoint(BeyondEnd(profile, true, e, angle)));
                    EXPECT_FALSE(face->ContainsPoint(BeyondEnd(profile, false, e, angle)));
                } else {
                    EXPECT_FALSE(face->ContainsPoint(Turned(profile, profile.t0 - e * L, angle)));
                    EXPECT_FALSE(face->ContainsPoint(Turned(profile, profile.t1 + e * L, angle)));
                }
            }
        }
    }
}

}  // namespace
