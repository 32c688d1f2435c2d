// Cylinder and cone faces through the engine on the fixture's parts: shafts
// in bores, rods side by side, plates through cylinders, frustums in sleeves
// and containment, each with and without touching counting, under rigid
// placements and scale 2, serial and parallel midphase alike.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AnalyticParts.h"
#include "FixtureScenes.h"
#include "engine/Vexil_wrapper.h"

namespace {

using namespace analytic;

// The placement p after q (q applied first).
Pose Then(const Pose& p, const Pose& q) {
    // Applying out to a point gives p(q(x)): the rotations multiply, the scales multiply, and q's
    // offset is carried through p.
    Pose out;
    for (int i = 0; i < 9; ++i) {
        // Matrices are row-major, so entry i sits at row i / 3 and column i % 3. For i = 5 that is
        // row 1, column 2: p.R[3] * q.R[2] + p.R[4] * q.R[5] + p.R[5] * q.R[8].
        const int r = i / 3, c = i % 3;
        out.R[size_t(i)] = p.R[size_t(3 * r)] * q.R[size_t(c)] +
                           p.R[size_t(3 * r + 1)] * q.R[size_t(3 + c)] +
                           p.R[size_t(3 * r + 2)] * q.R[size_t(6 + c)];
    }
    out.s = p.s * q.s;
    // The offset goes through the whole of p, scale included. Under a placement of scale 2 a
    // relative shift of 0.25 becomes 0.5, in step with the doubled radii, so a tangency remains a
    // tangency.
    out.t = p(q.t);
    return out;
}

// With the default angle of 0 the axis has no effect and the pose is a plain shift. Scenes that
// need a turn pass both axis and angle.
Pose Moved(const V3& t, const V3& axis = {0, 0, 1}, double angle = 0) {
    return Pose::Make(axis, angle, t);
}

using fixturescenes::Collides;
using fixturescenes::Expect;

// The pose of b is given in a's frame, so a test can move the pair as one body by composing it
// after a common placement. The expected contact therefore holds for every placement.
struct PairScene {
    std::string name;
    Part a, b;
    Pose bInA;
    Expect expect;
};

// Each expectation follows from the dimensions alone. Here the shaft's axis is 0.112 off centre
// and its radius is 0.5, so it reaches 0.612, short of the bore's 0.75.
std::vector<PairScene> Scenes() {
    std::vector<PairScene> s;
    const Part shaft = CappedCylinder(0.5, -1, 1);
    const Part plate = Box(2, 2, 0.1);
    s.push_back({"shaft in a bore with clearance", PlateWithHole(2, 0.75, -0.5, 0.5), shaft,
                 Moved({0.1, -0.05, 0}), Expect::kNever});
    // The shift of 0.25 plus the radius 0.5 equals the bore's 0.75 exactly, giving contact along
    // one line of the wall.
    s.push_back({"shaft on the bore's wall", PlateWithHole(2, 0.75, -0.5, 0.5), shaft,
                 Moved({0.25, 0, 0}), Expect::kTouchingOnly});
    s.push_back({"shaft in an interfering bore", PlateWithHole(2, 0.45, -0.5, 0.5), shaft,
                 Moved({0, 0, 0}), Expect::kAlways});
    s.push_back({"shaft filling its bore", PlateWithHole(2, 0.5, -0.5, 0.5), shaft,
                 Moved({0, 0, 0}), Expect::kTouchingOnly});
    s.push_back({"rods in outer tangency", shaft, shaft, Moved({1, 0, 0.3}),
                 Expect::kTouchingOnly});
    s.push_back({"rods apart", shaft, shaft, Moved({1.1, 0, 0.3}), Expect::kNever});
    s.push_back({"rods crossing at right angles", shaft, shaft,
                 Moved({0, 0, 0}, {1, 0, 0}, kPi / 2), Expect::kAlways});
    // The small rod reaches 0.5 + 0.5 = 1 and is tangent to the larger side from within. It lies
    // in the larger rod's material, so this is a collision even when touching does not count.
    s.push_back({"rod on the inside of a larger rod", CappedCylinder(1, -1, 1),
                 CappedCylinder(0.5, -0.5, 0.5), Moved({0.5, 0, 0}), Expect::kAlways});
    s.push_back({"plate across a cylinder", shaft, plate, Moved({0, 0, 0.2}), Expect::kAlways});
    s.push_back({"plate tilted across a cylinder", shaft, plate,
                 Moved({0, 0, 0.2}, {1, 0, 0}, 0.5), Expect::kAlways});
    // The quarter turn points the plate's half thickness of 0.1 along y. Its near face is then at
    // y = 0.6 - 0.1 = 0.5, tangent to the cylinder.
    s.push_back({"plate along a cylinder", shaft, plate, Moved({0, 0.6, 0}, {1, 0, 0}, kPi / 2),
                 Expect::kTouchingOnly});
    s.push_back({"cap resting on a plate", CappedCylinder(0.5, 0, 1), plate,
                 Moved({0.3, 0.2, -0.1}), Expect::kTouchingOnly});
    s.push_back({"frustum in a wide sleeve", PlateWithHole(2, 1.25, -0.5, 0.5),
                 ConeFrustum(0.5, 1, -1, 1), Moved({0, 0, 0}), Expect::kNever});
    // The frustum's radius is 0.75 at z = 0 and 0.875 at z = 0.5, so it leaves the hole's radius
    // of 0.75 halfway up the sleeve. The wide sleeve above clears the same 0.875.
    s.push_back({"frustum through a narrow sleeve", PlateWithHole(2, 0.75, -0.5, 0.5),
                 ConeFrustum(0.5, 1, -1, 1), Moved({0, 0, 0}), Expect::kAlways});
    s.push_back({"frustum on a plate", ConeFrustum(0.5, 1, 0, 1), plate, Moved({0, 0, -0.1}),
                 Expect::kTouchingOnly});
    s.push_back({"frustum crossing a rod", ConeFrustum(0.5, 1, -1, 1), shaft,
                 Moved({0, 0, 0}, {0, 1, 0}, kPi / 2), Expect::kAlways});
    // No surfaces meet here: the shaft reaches at most 0.2 + 0.5 = 0.7 of the box's 1, and 1 of
    // its 1.5 in z. Containment in solid material still has to be reported as a collision.
    s.push_back({"capped cylinder inside a box", Box(1, 1, 1.5), shaft, Moved({0.1, 0.2, 0}),
                 Expect::kAlways});
    s.push_back({"frustum inside a box", Box(1.5, 1.5, 1.5), ConeFrustum(0.5, 1, -1, 1),
                 Moved({0.1, 0.2, 0}), Expect::kAlways});
    // The small box's corner nearest the axis is at (1.1, 1.0), well outside the hole's 0.5, and
    // its far sides stay within the block's 2. It is buried in material without touching a face.
    s.push_back({"box inside the bore's block", PlateWithHole(2, 0.5, -0.5, 0.5),
                 Box(0.2, 0.2, 0.2), Moved({1.3, 1.2, 0}), Expect::kAlways});
    // The farthest corner is at (0.25, 0.2), 0.32 from the axis, so the box floats in the hole.
    // Together with the previous scene this tells the block's material from its empty bore.
    s.push_back({"box inside the bore's hole", PlateWithHole(2, 0.5, -0.5, 0.5),
                 Box(0.2, 0.2, 0.2), Moved({0.05, 0, 0}), Expect::kNever});
    // Coincident side faces: overlapping, end to end and nested.
    s.push_back({"coaxial rods overlapping", shaft, CappedCylinder(0.5, 0.5, 2), Pose{},
                 Expect::kAlways});
    // The side faces lie on the same cylinder but share just the circle at z = 0, where the caps
    // meet face to face.
    s.push_back({"coaxial rods end to end", CappedCylinder(0.5, -1, 0), CappedCylinder(0.5, 0, 1),
                 Pose{}, Expect::kTouchingOnly});
    s.push_back({"coaxial rod nested", shaft, CappedCylinder(0.5, -0.5, 0.5), Pose{},
                 Expect::kAlways});
    // Frustums of one cone (radius 0.75 + z / 4).
    const Part frustum = ConeFrustum(0.5, 1, -1, 1);
    s.push_back({"frustums of one cone overlapping", frustum, ConeFrustum(0.75, 1.25, 0, 2),
                 Pose{}, Expect::kAlways});
    s.push_back({"frustums of one cone end to end", frustum, ConeFrustum(1, 1.5, 1, 3), Pose{},
                 Expect::kTouchingOnly});
    s.push_back({"frustum nested in one cone", frustum, ConeFrustum(0.625, 0.875, -0.5, 0.5),
                 Pose{}, Expect::kAlways});
    // A whole cone: its apex in the face.
    const Part cone = CappedCone(0.5, -1, 1);
    // The cone's apex is at z = -1 in its own frame, so a shift of 1.1 puts it at 0.1, the plate's
    // upper face. A shift of 1.0 puts it in the middle of the plate and 1.15 leaves a gap of 0.05.
    s.push_back({"cone apex on a plate", plate, cone, Moved({0.2, 0.1, 1.1}), Expect::kTouchingOnly});
    s.push_back({"cone apex through a plate", plate, cone, Moved({0.2, 0.1, 1.0}),
                 Expect::kAlways});
    s.push_back({"cone apex above a plate", plate, cone, Moved({0.2, 0.1, 1.15}), Expect::kNever});
    // The radius grows by 0.25 per unit of height. With the apex at -0.8 it is 1.3 / 4 = 0.325 at
    // the hole's upper end, more than the hole's 0.3.
    s.push_back({"cone apex into a sleeve", PlateWithHole(2, 0.3, -0.5, 0.5), cone,
                 Moved({0, 0, 0.2}), Expect::kAlways});
    // Apex at z = -0.6: radius 0.275 where the cone leaves the hole.
    s.push_back({"cone apex in a sleeve, clear", PlateWithHole(2, 0.3, -0.5, 0.5), cone,
                 Moved({0, 0, 0.4}), Expect::kNever});
    s.push_back({"cone inside a rod", CappedCylinder(0.75, -1.5, 1.5), cone, Moved({0.1, 0, 0}),
                 Expect::kAlways});
    return s;
}

// The order matters: the comparison of serial and parallel runs takes entry 1. The last entry adds
// a uniform scale of 2 to its turn and shift.
const Pose kPlacements[] = {Pose{}, Pose::Make({1, 2, 3}, 0.7, {0.5, -1.25, 2}),
                            Pose::Make({0, 1, 1}, -1.1, {3, 0, -1}, 2.0)};

TEST(CurvedFacePairs, ScenesCollideAsTheirContactSays) {
    for (const PairScene& scene : Scenes())
        for (const Pose& placement : kPlacements)
            for (const int mode : {0, 2, 3, 4})
                for (const bool touching : {false, true}) {
                    // A touching-only scene is expected to collide exactly when touching is
                    // counted; the other two kinds give the same answer for both settings.
                    const bool want = scene.expect == Expect::kAlways ||
                                      (scene.expect == Expect::kTouchingOnly && touching);
                    // The parallel flag is set for mode 2 alone; modes 0, 3 and 4 run with it off.
                    const bool parallel = mode == 2;
                    EXPECT_EQ(Collides(scene.a, placement, scene.b, Then(placement, scene.bInA),
                                       mode, touching, parallel),
                              want)
                        << scene.name << ", mode " << mode << ", touching " << touching
                        << ", scale " << placement.s;
                }
}

TEST(CurvedFacePairs, TheParallelMidphaseAnswersAsTheSerialOne) {
    for (const PairScene& scene : Scenes())
        for (const bool touching : {false, true}) {
            // Both calls differ in nothing but the last flag. Agreement by itself would not prove
            // either answer right, but the test above checks the parallel run at this placement
            // against the expected contact.
            const Pose& placement = kPlacements[1];
            const Pose pb = Then(placement, scene.bInA);
            EXPECT_EQ(Collides(scene.a, placement, scene.b, pb, 2, touching, false),
                      Collides(scene.a, placement, scene.b, pb, 2, touching, true))
                << scene.name;
        }
}
}  // namespace
