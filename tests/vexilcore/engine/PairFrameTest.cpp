// Exact pairs whose answer must not depend on where the pair stands: each
// scene is given in the first part's coordinates and evaluated at the origin,
// under rigid motions that carry the whole pair up to 1e6 from the origin,
// and scaled together with the engine's tolerance. Every answer is checked
// against the scene's closed form: collision with touching off and on, and
// the distance within one tolerance of the truth and never below it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "AnalyticPair.h"
#include "AnalyticParts.h"
#include "engine/Vexil_wrapper.h"

namespace {

using namespace analytic;

// The engine's default tolerance at unit scale.
constexpr double kTolerance = 1e-9;

enum class State { kCrossing, kTouching, kApart };

struct FrameScene {
    std::string name;
    Part a, b;
    Pose rel;        // the second part in the first part's coordinates
    State state;
    double distance;  // the closed form, at unit scale (apart only)
};
void PrintTo(const FrameScene& s, std::ostream* os) { *os << s.name; }

// A rotation about y, then a shift.
Pose TurnedY(double angle, const V3& shift) { return Pose::Make({0, 1, 0}, angle, shift); }
Pose TurnedX(double angle, const V3& shift) { return Pose::Make({1, 0, 0}, angle, shift); }

// A frustum about z tilted by angle about y, its bottom rim's lowest point
// put at (0, 0, height): the cone's surface, prolonged below the rim, cuts
// the plane z = height - gap in an ellipse that lies off the frustum face.
Pose TiltedFrustumOver(double r0, double z0, double angle, double height) {
    // The bottom rim's lowest point before the shift: centre (0, 0, z0)
    // turned, less r0 along the rim's steepest upward direction.
    const Pose turn = TurnedY(angle, {0, 0, 0});
    const V3 centre = turn({0, 0, z0});
    const V3 up{-std::cos(angle), 0, std::sin(angle)};
    const V3 lowest = centre - r0 * up;
    return TurnedY(angle, V3{0, 0, height} - lowest);
}

// A sphere of radius rho resting on the middle of a frustum's side from
// outside, at distance gap from it.
Pose SphereBesideFrustum(double r0, double r1, double z0, double z1, double rho, double gap) {
    const double length = std::hypot(r1 - r0, z1 - z0);
    const V3 middle{0.5 * (r0 + r1), 0, 0.5 * (z0 + z1)};
    const V3 outward{(z1 - z0) / length, 0, -(r1 - r0) / length};
    return Pose::Make({0, 0, 1}, 0, middle + (rho + gap) * outward);
}

// Scenes of the faults found far from the origin, and their neighbours at
// contact. Gaps are of the size where each failed; the boxes of size 1e-3
// stand for small parts.
std::vector<FrameScene> Scenes() {
    std::vector<FrameScene> out;
    const double g = 1e-2;
    // A frustum over a cylinder's top cap.
    out.push_back({"cone 1e-2 over a cylinder", CappedCylinder(0.5, -1, 1),
                   ConeFrustum(0.4, 1.2, -0.5, 0.5), TiltedFrustumOver(0.4, -0.5, 0.3, 1 + g),
                   State::kApart, g});
    out.push_back({"cone crossing a cylinder by 1e-3", CappedCylinder(0.5, -1, 1),
                   ConeFrustum(0.4, 1.2, -0.5, 0.5),
                   TiltedFrustumOver(0.4, -0.5, 0.3, 1 - 1e-3), State::kCrossing, 0});
    // Crossed cylinders, side by side at z = 0.
    out.push_back({"cylinders 1e-2 apart", CappedCylinder(0.5, -1, 1), CappedCylinder(0.3, -1, 1),
                   TurnedX(kPi / 2, {0.8 + g, 0, 0}), State::kApart, g});
    out.push_back({"cylinders crossing by 1e-5", CappedCylinder(0.5, -1, 1),
                   CappedCylinder(0.3, -1, 1), TurnedX(kPi / 2, {0.8 - 1e-5, 0, 0}),
                   State::kCrossing, 0});
    // Unit boxes, the second twisted about x and pushed along it.
    out.push_back({"box crossing a box by 1e-7", Box(0.5, 0.5, 0.5), Box(0.5, 0.5, 0.5),
                   TurnedX(0.3, {1 - 1e-7, 0, 0}), State::kCrossing, 0});
    out.push_back({"box 1e-5 beside a box", Box(0.5, 0.5, 0.5), Box(0.5, 0.5, 0.5),
                   TurnedX(0.3, {1 + 1e-5, 0, 0}), State::kApart, 1e-5});
    out.push_back({"box crossing a box by 1e-7, unturned", Box(0.5, 0.5, 0.5), Box(0.5, 0.5, 0.5),
                   Pose::Make({0, 0, 1}, 0, {1 - 1e-7, 0.3, 0.2}), State::kCrossing, 0});
    // The second box turned 45 degrees about z: an edge of it against a face.
    const double diagonal = 0.5 * std::sqrt(2.0);
    out.push_back({"box edge 1e-7 into a box", Box(0.5, 0.5, 0.5), Box(0.5, 0.5, 0.5),
                   Pose::Make({0, 0, 1}, kPi / 4, {0.5 + diagonal - 1e-7, 0.1, 0.2}),
                   State::kCrossing, 0});
    // Parts of size 1e-3.
    const double h = 5e-4;
    out.push_back({"small boxes 1.0067e-5 apart", Box(h, h, h), Box(h, h, h),
                   TurnedX(0.3, {2 * h + 1.0067e-5, 0, 0}), State::kApart, 1.0067e-5});
    out.push_back({"small boxes 1.0067e-5 apart, unturned", Box(h, h, h), Box(h, h, h),
                   Pose::Make({0, 0, 1}, 0, {2 * h + 1.0067e-5, 3e-4, 2e-4}), State::kApart,
                   1.0067e-5});
    out.push_back({"small box edge 1.0067e-5 from a small box", Box(h, h, h), Box(h, h, h),
                   Pose::Make({0, 0, 1}, kPi / 4, {h + h * std::sqrt(2.0) + 1.0067e-5, 1e-4, 2e-4}),
                   State::kApart, 1.0067e-5});
    out.push_back({"small boxes 1e-3 of their size apart", Box(h, h, h), Box(h, h, h),
                   TurnedX(0.3, {2 * h + 1e-6, 0, 0}), State::kApart, 1e-6});
    // Parallel cylinders side by side, and one standing on another's cap
    // tilted (the cap's plane cuts the lower cylinder's surface in an
    // ellipse).
    out.push_back({"parallel cylinders 1e-2 apart", CappedCylinder(0.5, -1, 1),
                   CappedCylinder(0.3, -1, 1), Pose::Make({0, 0, 1}, 0, {0.8 + g, 0, 0.2}),
                   State::kApart, g});
    out.push_back({"cylinder tilted 1e-2 over a cylinder", CappedCylinder(0.5, -1, 1),
                   CappedCylinder(0.3, -0.5, 0.5), TiltedFrustumOver(0.3, -0.5, 0.4, 1 + g),
                   State::kApart, g});
    // A rod in a bore, off its axis, 1e-6 from the wall.
    out.push_back({"rod 1e-6 from the wall of a bore", PlateWithHole(1, 0.5, -0.5, 0.5),
                   CappedCylinder(0.3, -1, 1), Pose::Make({0, 0, 1}, 0, {0.2 - 1e-6, 0, 0}),
                   State::kApart, 1e-6});
    // A ball at a frustum's side.
    out.push_back({"sphere touching a frustum", ConeFrustum(0.4, 1.2, -0.5, 0.5),
                   WholeSphere(0.2), SphereBesideFrustum(0.4, 1.2, -0.5, 0.5, 0.2, 0),
                   State::kTouching, 0});
    out.push_back({"sphere 1e-4 from a frustum", ConeFrustum(0.4, 1.2, -0.5, 0.5),
                   WholeSphere(0.2), SphereBesideFrustum(0.4, 1.2, -0.5, 0.5, 0.2, 1e-4),
                   State::kApart, 1e-4});
    out.push_back({"sphere resting on a frustum's rim", ConeFrustum(0.4, 1.2, -0.5, 0.5),
                   WholeSphere(0.3), Pose::Make({0, 0, 1}, 0, {1.2, 0, 0.8}), State::kTouching,
                   0});
    out.push_back({"sphere resting on a frustum's top", ConeFrustum(0.4, 1.2, -0.5, 0.5),
                   WholeSphere(0.3), Pose::Make({0, 0, 1}, 0, {0.2, -0.1, 0.8}), State::kTouching,
                   0});
    out.push_back({"sphere 1e-4 into a frustum", ConeFrustum(0.4, 1.2, -0.5, 0.5),
                   WholeSphere(0.2), SphereBesideFrustum(0.4, 1.2, -0.5, 0.5, 0.2, -1e-4),
                   State::kCrossing, 0});
    return out;
}

// The same placements at clearances of a few tolerances: gaps that must
// stay gaps, crossings that must collide with touching off, and exact
// touching.
std::vector<FrameScene> CloseScenes() {
    std::vector<FrameScene> out;
    for (const double k : {0.0, 3.0, 10.0, 100.0, 1000.0, -3.0, -10.0, -100.0, -1000.0}) {
        const double g = k * kTolerance;
        const State state = g > 0 ? State::kApart : g < 0 ? State::kCrossing : State::kTouching;
        const double d = g > 0 ? g : 0.0;
        const std::string at = k == 0 ? " touching"
                                      : (g > 0 ? " apart by " : " crossing by ") +
                                            std::to_string(int(std::fabs(k))) + " tolerances";
        out.push_back({"boxes" + at, Box(0.5, 0.5, 0.5), Box(0.5, 0.5, 0.5),
                       TurnedX(0.3, {1 + g, 0, 0}), state, d});
        out.push_back({"sphere over a box" + at, Box(0.5, 0.5, 0.5), WholeSphere(0.3),
                       Pose::Make({0, 0, 1}, 0, {0.1, -0.2, 0.8 + g}), state, d});
        out.push_back({"crossed cylinders" + at, CappedCylinder(0.5, -1, 1),
                       CappedCylinder(0.3, -1, 1), TurnedX(kPi / 2, {0.8 + g, 0, 0}), state, d});
        out.push_back({"cone over a cylinder" + at, CappedCylinder(0.5, -1, 1),
                       ConeFrustum(0.4, 1.2, -0.5, 0.5), TiltedFrustumOver(0.4, -0.5, 0.3, 1 + g),
                       state, d});
        out.push_back({"sphere beside a frustum" + at, ConeFrustum(0.4, 1.2, -0.5, 0.5),
                       WholeSphere(0.2), SphereBesideFrustum(0.4, 1.2, -0.5, 0.5, 0.2, g), state,
                       d});
    }
    return out;
}

// Where the whole pair is put, with the tolerance scaled by the scale.
struct Placement {
    const char* name;
    Pose pose;
};
std::vector<Placement> Placements() {
    const V3 axis{0.36, -0.48, 0.8};
    const V3 far{1.0137, -0.7071, 0.4142};
    const V3 other{-0.3127, 0.9011, 0.6093};
    return {{"origin", Pose()},
            {"turned", Pose::Make(axis, 0.9, {0, 0, 0})},
            {"1e3 out", Pose::Make(axis, 0.9, 1e3 * far)},
            {"1e6 out", Pose::Make(axis, 0.9, 1e6 * far)},
            {"1e6 out, turned otherwise", Pose::Make(other, -2.3, 1e6 * other)},
            {"1e6 out, unturned", Pose::Make(axis, 0, {1e6 + 0.37, -1e6 - 0.21, 1e6 + 0.05})},
            {"scale 1e-3", Pose::Make(axis, 2.1, {0, 0, 0}, 1e-3)},
            {"scale 1e4", Pose::Make(axis, 2.1, {0, 0, 0}, 1e4)}};
}

// How far a world point lies from a placed part's boundary, by the host's
// dense sampler polished on each face.
double FromPart(const Part& part, const Pose& pose, const double p[3]) {
    double best = HUGE_VAL;
    for (const Face& f : part.faces)
        best = std::min(best, FacePoint(f, pose, V3{p[0], p[1], p[2]}, 16).distance);
    return best;
}

class PairFrame : public ::testing::TestWithParam<FrameScene> {};

bool Collides(analytictest::PlacedPair& p, bool touching, int mode) {
    p.engine->setReportTouching(touching);
    bool colliding = false;
    p.engine->ComputeCollision(mode, &colliding);
    return colliding;
}

// The spacing of doubles at the largest coordinate of t.
double Spacing(const V3& t) {
    const double m = std::max({std::fabs(t[0]), std::fabs(t[1]), std::fabs(t[2])});
    return std::nextafter(m, HUGE_VAL) - m;
}

// One placed pair against its closed form; the engine's tolerance is the
// default one times scale.
void Check(const Part& a, const Pose& pa, const Part& b, const Pose& pb, State state,
           double truth, double scale) {
    const double tolerance = kTolerance * scale;
    // The host's own placements are rounded to the spacing of their
    // coordinates: the pair they describe is that far off the construction.
    const double spacing = 2.0 * (Spacing(pa.t) + Spacing(pb.t));
    analytictest::PlacedPair p(a, pa, b, pb);
    p.engine->setTolerance(tolerance);
    for (const int mode : {CollisionInstancePairs, CollisionFacePairs}) {
        EXPECT_EQ(Collides(p, false, mode), state == State::kCrossing)
            << "touching off, mode " << mode;
        EXPECT_EQ(Collides(p, true, mode), state != State::kApart) << "touching on, mode " << mode;
    }
    double d = -1, onA[3], onB[3];
    const int rc = p.engine->computeDistance(p.xa, p.xb, 0, &d, onA, onB);
    if (state != State::kApart) {
        EXPECT_EQ(rc, DistanceColliding);
        return;
    }
    ASSERT_EQ(rc, DistanceFound);
    // The distance comes as a float: its rounding is allowed both ways, and
    // so is the rounding of the host's coordinates below.
    const double rounding = truth * FLT_EPSILON;
    EXPECT_GE(d, truth - rounding - spacing);
    EXPECT_LE(d, truth + tolerance + rounding);
    // The points are the host's, in world coordinates, on the parts.
    EXPECT_LE(FromPart(a, pa, onA), tolerance + spacing);
    EXPECT_LE(FromPart(b, pb, onB), tolerance + spacing);
    const V3 between = V3{onA[0], onA[1], onA[2]} - V3{onB[0], onB[1], onB[2]};
    EXPECT_NEAR(Norm(between), d, tolerance + d * FLT_EPSILON);
}

TEST_P(PairFrame, AnswersDoNotDependOnWhereThePairStands) {
    const FrameScene& scene = GetParam();
    for (const Placement& where : Placements()) {
        SCOPED_TRACE(where.name);
        Check(scene.a, where.pose, scene.b, where.pose.After(scene.rel), scene.state,
              scene.distance * where.pose.s, where.pose.s);
    }
}

// The host's own scenes of known contact, each under every placement.
TEST(PairFrameKnownScenes, AnswerAsTheirContactSays) {
    for (const Scene& scene : KnownScenes()) {
        // Faces on one surface facing each other only touch; a part inside
        // another collides as a crossing does.
        const State state = scene.contact == Contact::kApart ? State::kApart
                            : scene.contact == Contact::kTouching ||
                                      scene.contact == Contact::kCoincident
                                ? State::kTouching
                                : State::kCrossing;
        for (const Placement& where : Placements()) {
            SCOPED_TRACE(scene.name + ", " + where.name);
            Check(scene.a, where.pose.After(scene.pa), scene.b, where.pose.After(scene.pb), state,
                  scene.distance * where.pose.s, where.pose.s);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, PairFrame, ::testing::ValuesIn(Scenes()),
                         [](const auto& info) { return std::to_string(info.index); });
INSTANTIATE_TEST_SUITE_P(CloseRange, PairFrame, ::testing::ValuesIn(CloseScenes()),
                         [](const auto& info) { return std::to_string(info.index); });

}  // namespace
