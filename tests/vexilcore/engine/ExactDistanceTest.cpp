// Instance distances of exact parts end to end, through the engine's own
// query, against the fixture's dense oracle: every pair of analytic parts
// under random rigid placements at scale 2, the swept and meshed faces
// measured by their triangle trees, contact and limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "AnalyticPair.h"
#include "AnalyticParts.h"
#include "engine/DistanceResult.h"
#include "engine/Vexil_Face.h"
#include "engine/Vexil_Instance.h"
#include "engine/Vexil_Set.h"
#include "engine/Vexil_wrapper.h"

namespace {

using namespace analytic;

struct PartMaker {
    const char* name;
    Part (*make)();
};

// Faces of the analytic kinds only: every face pair has an exact path.
const PartMaker kExactParts[] = {
    {"box", [] { return Box(1, 0.5, 0.75); }},
    {"capped cylinder", [] { return CappedCylinder(0.8, -0.5, 1); }},
    {"bore", [] { return PlateWithHole(1.5, 0.6, -1, 1); }},
    {"sphere cap", [] { return SphereZone(1, 0.3, kPi / 2); }},
    {"sphere band", [] { return SphereZone(1, -0.4, 0.6); }},
    {"sphere", [] { return WholeSphere(0.7); }},
    {"frustum", [] { return ConeFrustum(0.4, 1.2, -0.5, 0.5); }},
    {"capped cone", [] { return CappedCone(0.6, -0.5, 0.7); }},
    {"torus patch", [] { return TorusPatch(2, 0.5, 0.2, 1.9, -1, 2); }},
};

// Parts with a face the exact steps leave to the meshes.
const PartMaker kMeshedParts[] = {
    {"extruded", [] { return Extruded(EllipseProfile(1.5, 0.75), 2, 1.5); }},
    {"revolved",
     [] {
         return Revolved(LineEdge({0.5, 0, -1}, {1.5, 0, 1}), 1.5);
     }},
    {"mesh box", [] { return MeshBox(0.5, 0.75, 1); }},
};

constexpr double kScale = 2.0;
// The oracle's grid per face side; its polish brings it to about 1e-12.
constexpr int kOracleSamples = 16;

V3 BoxCentre(const Part& p) {
    return {0.5 * (p.box[0] + p.box[3]), 0.5 * (p.box[1] + p.box[4]), 0.5 * (p.box[2] + p.box[5])};
}
double Reach(const Part& p) {
    return 0.5 * Norm(V3{p.box[3] - p.box[0], p.box[4] - p.box[1], p.box[5] - p.box[2]});
}

Pose RandomTurn(std::mt19937& rng) {
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    const double ax = u(rng);
    const double ay = u(rng);
    const double az = u(rng);
    const double angle = 3.0 * u(rng);
    return Pose::Make({ax, ay, az + 2.5}, angle, {0, 0, 0}, kScale);
}

// A placed pair whose bounding balls are apart: b's box centre sits at a
// random direction from a's, beyond both reaches.
struct Placed {
    Pose pa, pb;
};
Placed ApartPair(std::mt19937& rng, const Part& a, const Part& b) {
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    Placed out;
    out.pa = RandomTurn(rng);
    const double tx = u(rng);
    const double ty = u(rng);
    const double tz = u(rng);
    out.pa.t = {tx, ty, tz};
    out.pb = RandomTurn(rng);
    const double dx = u(rng);
    const double dy = u(rng);
    const double dz = u(rng);
    const double gap = 0.2 + 0.5 * (1.0 + u(rng));
    const V3 dir = Unit(V3{dx, dy, dz + 1e-3});
    const V3 target = out.pa(BoxCentre(a)) + (kScale * (Reach(a) + Reach(b)) + gap) * dir;
    out.pb.t = target - out.pb(BoxCentre(b));
    return out;
}

// Nearest distance of a world point to the placed part's faces.
double OffPart(const Part& part, const Pose& pose, const V3& q) {
    double best = std::numeric_limits<double>::infinity();
    for (const Face& f : part.faces) best = std::min(best, FacePoint(f, pose, q, 24).distance);
    return best;
}

V3 ToV3(const double* p) { return {p[0], p[1], p[2]}; }

// The pair and its latest instance distance.
struct Scene2 : analytictest::PlacedPair {
    Scene2(Part partA, Part partB, const Pose& pa, const Pose& pb)
        : PlacedPair(std::move(partA), pa, std::move(partB), pb) {}
    int Distance(double limit) { return engine->computeDistance(xa, xb, limit, &d, pA, pB); }
    double d = -1.0, pA[3] = {0, 0, 0}, pB[3] = {0, 0, 0};
};

class ExactPairs : public ::testing::TestWithParam<size_t> {};

TEST_P(ExactPairs, MatchTheOracleUnderRandomPlacements) {
    const size_t i = GetParam();
    std::mt19937 rng(static_cast<unsigned>(1000 + i));
    for (size_t j = i; j < std::size(kExactParts); ++j) {
        Part a = kExactParts[i].make(), b = kExactParts[j].make();
        const Placed at = ApartPair(rng, a, b);
        const Closest truth = PartDistance(a, at.pa, b, at.pb, kOracleSamples);
        SCOPED_TRACE(std::string(kExactParts[i].name) + " / " + kExactParts[j].name + ", oracle " +
                     std::to_string(truth.distance));
        Scene2 s(std::move(a), std::move(b), at.pa, at.pb);
        ASSERT_EQ(s.Distance(0.0), DistanceFound);
        const double between = Norm(ToV3(s.pA) - ToV3(s.pB));
        // Both points on their own parts: the distance is never below the
        // truth. The oracle settles only to a few 1e-7 where the closest pair
        // runs along two boundaries, so it bounds the truth from above.
        EXPECT_LT(OffPart(s.a, at.pa, ToV3(s.pA)), 1e-9) << "first point not on the first part";
        EXPECT_LT(OffPart(s.b, at.pb, ToV3(s.pB)), 1e-9) << "second point not on the second part";
        EXPECT_NEAR(between, truth.distance, 1e-6);
        // The reported field is a float of the same distance.
        EXPECT_NEAR(s.d, between, 1e-6);

        // A limit below the gap finds nothing; one above it finds the same.
        EXPECT_EQ(s.Distance(0.5 * truth.distance), DistanceNoneBelowMax);
        ASSERT_EQ(s.Distance(1.5 * truth.distance), DistanceFound);
        EXPECT_NEAR(Norm(ToV3(s.pA) - ToV3(s.pB)), truth.distance, 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPart, ExactPairs,
                         ::testing::Range(size_t{0}, std::size(kExactParts)));

// With a swept or meshed face in the pair, the face distance is the triangle
// trees' answer for those two faces, and the instance distance is that of
// the meshes within their chord error.
// The mesh query placed in world space gives its points with float
// precision; coordinates here are of a few units.
constexpr double kFrameRounding = 1e-6;

class MeshedPairs : public ::testing::TestWithParam<size_t> {};

TEST_P(MeshedPairs, GiveTheTreeDistanceOfThoseFaces) {
    const size_t i = GetParam();
    std::mt19937 rng(static_cast<unsigned>(2000 + i));
    const double chord = TheHost().chordError;
    for (const PartMaker& other : {kExactParts[0], kExactParts[5], kExactParts[6]}) {
        Part a = kMeshedParts[i].make(), b = other.make();
        const Placed at = ApartPair(rng, a, b);
        const Closest truth = PartDistance(a, at.pa, b, at.pb, kOracleSamples);
        SCOPED_TRACE(std::string(kMeshedParts[i].name) + " / " + other.name);
        Scene2 s(std::move(a), std::move(b), at.pa, at.pb);
        ASSERT_EQ(s.Distance(0.0), DistanceFound);
        // Mesh vertices lie on the faces, the triangles within the chord
        // error of them (scaled).
        EXPECT_NEAR(s.d, truth.distance, 4 * chord * kScale);

        const Transform3d& ta = s.xa->transform;
        const Transform3d& tb = s.xb->transform;
        int meshed = 0;
        for (Vexil_Face* fa : s.sa->faceRecords) {
            for (Vexil_Face* fb : s.sb->faceRecords) {
                if (fa->GetSurfaceType() <= SurfaceTorus && fb->GetSurfaceType() <= SurfaceTorus)
                    continue;
                ++meshed;
                const double limit = 100.0;
                DistanceResult exact, mesh;
                fa->Distance(&ta, fb, &tb, limit, &exact);
                mesh.status = DistanceNoneBelowMax;
                fa->MeshDistance(&ta, fb, &tb, limit, mesh);
                ASSERT_EQ(exact.status, mesh.status);
                if (mesh.status != DistanceFound) continue;
                // Measured in the frame of the pair, the points carried back
                // to world space: the same distance up to rounding, and a
                // closest pair of it (of several nearly level triangle pairs
                // the rounding may pick another). Faces with exact surfaces
                // (extrusions, revolutions) are polished on them from the
                // meshes' pair: within the chord error of it.
                const auto held = [](int kind) {
                    return kind <= SurfaceTorus || kind == SurfaceExtrusion ||
                           kind == SurfaceRevolution;
                };
                const bool polished = held(fa->GetSurfaceType()) && held(fb->GetSurfaceType());
                EXPECT_NEAR(exact.distance, mesh.distance,
                            polished ? 4 * chord * kScale : kFrameRounding);
                const V3 pa{exact.pointA[0], exact.pointA[1], exact.pointA[2]};
                const V3 pb{exact.pointB[0], exact.pointB[1], exact.pointB[2]};
                EXPECT_NEAR(Norm(pa - pb), exact.distance, kFrameRounding);
            }
        }
        EXPECT_GT(meshed, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryMeshedPart, MeshedPairs,
                         ::testing::Range(size_t{0}, std::size(kMeshedParts)));

// A small torus patch tilted in a bore: the tube's side facing the wall is
// a local minimum of the two surfaces, while the patch's end meridian comes
// nearer. The gap is the dense sampler's, taken along that meridian.
Pose PatchInBore() {
    Pose p;
    const double R[9] = {-0.56643561077513349, -0.61172031570636076, 0.55222183422779691,
                         0.44267508525372812,  0.33935401537791277,  0.82998651865105244,
                         -0.69511831204580354, 0.71458876817299544,  0.07857114393716963};
    std::copy(R, R + 9, p.R);
    p.t = {0.087724262491789273, -0.032348690998969989, -0.034590450940481729};
    p.s = 0.14089810765955824;
    return p;
}

TEST(ExactDistance, PatchInBoreMeasuresItsEndMeridian) {
    constexpr double kPatchR = 0.7423352749068125, kPatchEnd = 3.6086697298818429;
    constexpr double kV0 = -0.24613691028311413;
    constexpr double kGap = 0.10843124757090671;
    const struct {
        double scale;
        V3 offset;
    } kPlacements[] = {{1e-3, {0, 0, 0}}, {1, {0, 0, 0}}, {1e4, {0, 0, 0}}, {1, {1e6, -1e6, 1e6}}};
    for (const auto& at : kPlacements) {
        SCOPED_TRACE("scale " + std::to_string(at.scale) + ", offset " +
                     std::to_string(at.offset[0]));
        const Pose world = Pose::Make({1, 2, 3}, 0.7, at.offset, at.scale);
        const Pose pa = world.After(PatchInBore());
        Part patch = TorusPatch(kPatchR, 0.15151928992270192, 0, kPatchEnd, kV0, kV0 + 2.5);
        Part bore = PlateWithHole(0.96714470273760988, 0.3204575402150957, -0.90114705814794438,
                                  0.90492196233273214);
        const Closest truth = PartDistance(patch, pa, bore, world, kOracleSamples);
        Scene2 s(std::move(patch), std::move(bore), pa, world);
        ASSERT_EQ(s.Distance(0.0), DistanceFound);
        EXPECT_NEAR(Norm(ToV3(s.pA) - ToV3(s.pB)), kGap * at.scale, 1e-7 * at.scale);
        EXPECT_NEAR(truth.distance, kGap * at.scale, 1e-5 * at.scale);
        EXPECT_LT(OffPart(s.b, world, ToV3(s.pB)), 1e-7 * at.scale);
        // The patch's point lies on its end meridian.
        const V3 w = (1.0 / pa.s) * (ToV3(s.pA) - pa.t);
        const V3 local{pa.R[0] * w[0] + pa.R[3] * w[1] + pa.R[6] * w[2],
                       pa.R[1] * w[0] + pa.R[4] * w[1] + pa.R[7] * w[2]};
        EXPECT_NEAR(std::atan2(local[1], local[0]), kPatchEnd - 2 * kPi, 1e-6);
    }
}

// Instances that touch, cross or contain one another answer 1, whatever
// their distance would be.
TEST(ExactContact, TouchingCrossingAndContainedAnswerOne) {
    int checked = 0;
    for (const Scene& scene : KnownScenes()) {
        if (scene.contact == Contact::kApart) continue;
        SCOPED_TRACE(scene.name);
        Scene2 s(scene.a, scene.b, scene.pa, scene.pb);
        EXPECT_EQ(s.Distance(0.0), DistanceColliding);
        EXPECT_EQ(s.Distance(10.0), DistanceColliding);
        ++checked;
    }
    EXPECT_GE(checked, 5);
}

}  // namespace
