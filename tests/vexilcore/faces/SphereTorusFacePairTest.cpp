// Sphere and torus faces through the engine on the fixture's parts: balls
// on, through and inside plates and boxes, spheres against spheres, rings on
// plates and around balls, and containment counted by the exact rays; each
// with and without touching counting, under rigid placements and scale 2,
// serial and parallel.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AnalyticParts.h"
#include "FixtureScenes.h"
#include "engine/Vexil_Set.h"
#include "engine/Vexil_wrapper.h"

namespace {

using namespace analytic;

using fixturescenes::At;
using fixturescenes::Collides;
using fixturescenes::Expect;
using fixturescenes::Scene;

std::vector<Scene> Scenes() {
    const double h = 0.5 / std::sqrt(2.0);
    const Part box = Box(1, 1, 1), ball = WholeSphere(0.5), big = WholeSphere(1);
    const Part ring = TorusRing(2, 0.5), slab = Box(3, 3, 1);
    const Part patch = TorusPatch(2, 0.5, -0.5, 0.5, -1, 1);
    return {
        {"ball resting on a box", box, ball, At({0.2, 0.1, 1.5}), Expect::kTouchingOnly},
        {"ball through a box face", box, ball, At({0.2, 0.1, 1.3}), Expect::kAlways},
        {"ball above a box", box, ball, At({0.2, 0.1, 1.6}), Expect::kNever},
        {"ball on a box edge", box, ball, At({1 + h, 0.1, 1 + h}), Expect::kTouchingOnly},
        {"ball inside a closed box", box, WholeSphere(0.3), At({0.1, 0.2, 0}), Expect::kAlways},
        {"box inside a spherical shell", WholeSphere(2), Box(0.5, 0.5, 0.5), At({0.2, 0, 0.1}),
         Expect::kAlways},
        {"spheres tangent outside", big, ball, At({1.5, 0, 0}), Expect::kTouchingOnly},
        {"spheres crossing", big, ball, At({1.2, 0.1, 0}), Expect::kAlways},
        {"spheres apart", big, ball, At({1.6, 0, 0}), Expect::kNever},
        // Tangent away from the inner ball's reference point, which probes
        // the containment and must not lie on the outer part.
        {"sphere tangent inside", big, ball, At({-0.5, 0, 0}), Expect::kAlways},
        {"ring resting on a slab", slab, ring, At({0, 0, 1.5}), Expect::kTouchingOnly},
        {"ring through a slab", slab, ring, At({0, 0, 1.3}), Expect::kAlways},
        {"ball in the ring's hole", ring, big, At({0, 0, 0}), Expect::kNever},
        {"ball pressing the ring", ring, WholeSphere(1.6), At({0, 0, 0}), Expect::kAlways},
        {"ball in the ring's tube", ring, WholeSphere(0.2), At({2, 0, 0}), Expect::kAlways},
        // The patch spans both seams of its torus's square, around (2.5, 0, 0).
        {"patch across both seams through a plate", Box(0.1, 3, 3), patch, At({-2.45, 0, 0}),
         Expect::kAlways},
        {"patch across both seams apart from a plate", Box(0.1, 3, 3), patch, At({-2.65, 0, 0}),
         Expect::kNever},
        {"patch across both seams against a sphere", WholeSphere(0.5), patch, At({-2.8, 0, 0.1}),
         Expect::kAlways},
        {"patch across both seams against a ring", ring, patch, At({0, 0, 0.8}), Expect::kAlways},
        {"sphere across a cylinder", CappedCylinder(0.5, -1, 1), ball, At({0.9, 0, 0}),
         Expect::kAlways},
    };
}

TEST(SphereTorusFacePairs, ScenesCollideAsTheirContactSays) {
    fixturescenes::CheckScenes(Scenes());
}

// A ball touching the ring's tube at one point, (-1.5, 0, 0): a touch only.
TEST(SphereTorusFacePairs, ABallTouchingTheRingAtOnePointTouches) {
    const Part ring = TorusRing(2, 0.5), ball = WholeSphere(1);
    for (const bool touching : {false, true})
        EXPECT_EQ(touching, Collides(ring, Pose{}, ball, At({-0.5, 0, 0}), 2, touching, false));
}

}  // namespace
