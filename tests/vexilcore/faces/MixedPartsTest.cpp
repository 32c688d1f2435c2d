// Assemblies of exact and tessellated parts through the engine: mesh balls,
// boxes and cylinders against exact plates, balls, cylinders, cones and
// rings, and the other way round. Every scene keeps its distance from
// contact well above the chord error, so its answer holds by construction
// for the mesh as for the exact part; each under rigid placements and scale
// 2, both touching options, serial and parallel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnalyticParts.h"
#include "FixtureScenes.h"

namespace {

using namespace analytic;
using fixturescenes::At;
using fixturescenes::Expect;
using fixturescenes::Scene;

// The part answered by its tessellation only.
Part AsMesh(Part part) {
    for (Face& f : part.faces) f.meshOnly = true;
    part.name = "mesh " + part.name;
    return part;
}

std::vector<Scene> Scenes() {
    const Part plate = Box(3, 3, 0.25), meshPlate = AsMesh(plate);
    const Part ball = WholeSphere(0.5), meshBall = AsMesh(ball);
    const Part cylinder = CappedCylinder(0.5, -1, 1), meshCylinder = AsMesh(cylinder);
    const Part meshBox = MeshBox(0.5, 0.5, 0.5);
    return {
        // Plate top z = 0.25; the ball of radius 0.5.
        {"mesh ball through a plate", plate, meshBall, At({0.2, 0.1, 0.6}), Expect::kAlways},
        {"mesh ball above a plate", plate, meshBall, At({0.2, 0.1, 0.8}), Expect::kNever},
        {"ball through a mesh plate", meshPlate, ball, At({0.2, 0.1, 0.6}), Expect::kAlways},
        {"ball above a mesh plate", meshPlate, ball, At({0.2, 0.1, 0.8}), Expect::kNever},
        // The unit ball against the box of half size 0.5: its nearest face
        // at x = 0.7 or 1.1.
        {"mesh box across a ball", WholeSphere(1), meshBox, At({1.2, 0, 0}), Expect::kAlways},
        {"mesh box beside a ball", WholeSphere(1), meshBox, At({1.6, 0, 0}), Expect::kNever},
        // Corners at 0.87 inside a ball of radius 2, and a ball in a box:
        // no surfaces meet, containment decides.
        {"mesh box inside a ball", WholeSphere(2), meshBox, At({0.1, 0, 0.2}), Expect::kAlways},
        {"ball inside a mesh box", MeshBox(1, 1, 1), ball, At({0.1, 0.2, 0}), Expect::kAlways},
        // Cylinder of radius 0.5 about z; ball centres 0.9 and 1.05 away.
        {"mesh ball across a cylinder", cylinder, meshBall, At({0.9, 0, 0}), Expect::kAlways},
        {"mesh ball beside a cylinder", cylinder, meshBall, At({1.05, 0, 0}), Expect::kNever},
        {"ball across a mesh cylinder", meshCylinder, ball, At({0.9, 0, 0.3}), Expect::kAlways},
        {"ball beside a mesh cylinder", meshCylinder, ball, At({1.05, 0, 0.3}), Expect::kNever},
        {"mesh box across a cylinder's end", cylinder, meshBox, At({0.2, 0, 1.3}), Expect::kAlways},
        {"mesh box above a cylinder", cylinder, meshBox, At({0.2, 0, 1.6}), Expect::kNever},
        // Frustum radius 0.75 at z = 0; the ring's tube about radius 2.
        {"mesh box across a frustum", ConeFrustum(0.5, 1, -1, 1), meshBox, At({0.9, 0, 0}),
         Expect::kAlways},
        {"mesh box beside a frustum", ConeFrustum(0.5, 1, -1, 1), meshBox, At({1.7, 0, 0}),
         Expect::kNever},
        {"mesh box across the ring's tube", TorusRing(2, 0.5), meshBox, At({2, 0, 0.6}),
         Expect::kAlways},
        {"mesh box in the ring's hole", TorusRing(2, 0.5), meshBox, At({0, 0, 0}), Expect::kNever},
        {"mesh ball across a mesh box", meshBox, meshBall, At({0.8, 0, 0}), Expect::kAlways},
        {"mesh ball beside a mesh box", meshBox, meshBall, At({1.1, 0, 0}), Expect::kNever},
    };
}

TEST(MixedParts, ExactAndMeshPartsCollideAsTheyAreBuilt) { fixturescenes::CheckScenes(Scenes()); }

}  // namespace
