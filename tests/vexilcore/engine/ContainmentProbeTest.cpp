// Containment decided from a probe that lies off every face: a part resting
// inside another, touching it exactly where its own reference point lies,
// is contained with touching off; one resting outside at that point is not.
// Each scene is checked under several rigid motions of the whole pair.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "AnalyticPair.h"
#include "AnalyticParts.h"

namespace {
using analytic::Part;
using analytic::Pose;
using analytic::V3;

constexpr double kPi = 3.14159265358979323846;

struct ProbeCase {
    const char* name;
    Part (*container)();
    Part (*part)();  // the inner part
    Pose inner;      // its placement relative to the container
    bool contained;  // closed form: the sphere lies inside, touching only
};

void PrintTo(const ProbeCase& c, std::ostream* os) { *os << c.name; }

Part UnitBox() { return analytic::Box(1, 1, 1); }
Part UnitSphere() { return analytic::WholeSphere(1); }
Part HalfSphere() { return analytic::WholeSphere(0.5); }
Part TinySphere() { return analytic::WholeSphere(0.01); }
// Its box's centre lies in the hole: the probe comes from a face.
Part Ring() { return analytic::TorusRing(0.5, 0.2); }

// An extruded ellipse (semi-axes 0.4 and 0.25 about z, height 0.7) and a
// sphere of radius 1e-4 touching its side at eccentric angle u at mid-height,
// inside or outside: the sphere's centre, the probe, lies nearer the side
// than the side's mesh chords stray from it.
constexpr double kBandA = 0.4, kBandB = 0.25, kSpeck = 1e-4;
Part EllipticBand() {
    return analytic::Extruded(analytic::EllipseProfile(kBandA, kBandB), 0.7, kBandA);
}
Part Speck() { return analytic::WholeSphere(kSpeck); }
Pose OnTheBand(double u, bool inside) {
    const double nx = std::cos(u) / kBandA, ny = std::sin(u) / kBandB;
    const double k = (inside ? -kSpeck : kSpeck) / std::hypot(nx, ny);
    return Pose::Make({0, 0, 1}, 0.0,
                      {kBandA * std::cos(u) + k * nx, kBandB * std::sin(u) + k * ny, 0.35});
}

// The sphere's reference point is its centre plus r along its own x axis:
// unturned it faces +x, turned by pi about z it faces -x.
Pose At(double x, bool turned = false) {
    return Pose::Make({0, 0, 1}, turned ? kPi : 0.0, {x, 0, 0});
}

const ProbeCase kCases[] = {
    // Inside the box [-1, 1]^3, touching the +x wall at (1, 0, 0).
    {"SphereOnTheBoxsPlusXWallInside", UnitBox, HalfSphere, At(0.5), true},
    // Turned by pi, touching the -x wall at (-1, 0, 0).
    {"TurnedSphereOnTheMinusXWallInside", UnitBox, HalfSphere, At(-0.5, true), true},
    // Inside the unit sphere, touching it at (1, 0, 0).
    {"SphereInsideASphereTouchingAtPlusX", UnitSphere, HalfSphere, At(0.5), true},
    // Small and large inner spheres on the wall.
    {"SmallSphereOnTheWallInside", UnitBox, TinySphere, At(0.99), true},
    {"SphereAsWideAsTheBox", UnitBox, UnitSphere, At(0.0), true},
    // A ring (axis z) whose outer equator touches the +x wall.
    {"RingOnTheWallInside", UnitBox, Ring, At(0.3), true},
    // Outside, touching at the same points: not contained.
    {"TurnedSphereOnThePlusXWallOutside", UnitBox, HalfSphere, At(1.5, true), false},
    {"SphereOnTheMinusXWallOutside", UnitBox, HalfSphere, At(-1.5), false},
    {"SphereOutsideASphereTouchingAtMinusX", UnitSphere, HalfSphere, At(-1.5), false},
    {"RingOnTheWallOutside", UnitBox, Ring, At(1.7), false},
    {"SpeckOnAnEllipticBandInsideNearItsMajorAxis", EllipticBand, Speck, OnTheBand(0.1, true),
     true},
    {"SpeckOnAnEllipticBandInside", EllipticBand, Speck, OnTheBand(0.8, true), true},
    {"SpeckOnAnEllipticBandInsideNearItsMinorAxis", EllipticBand, Speck, OnTheBand(1.5, true),
     true},
    {"SpeckOnAnEllipticBandInsideOppositeSide", EllipticBand, Speck, OnTheBand(3.6, true), true},
    {"SpeckOnAnEllipticBandOutside", EllipticBand, Speck, OnTheBand(0.8, false), false},
};

// Rigid motions of the whole pair, scale included.
const Pose kMotions[] = {
    Pose{},
    Pose::Make({1, 2, 3}, 0.7, {0.3, -2, 5}),
    Pose::Make({0, 1, 0}, kPi / 2, {0, 0, 0}),
    Pose::Make({-1, 1, 0.5}, 2.9, {1e3, -7e2, 3e2}),
    Pose::Make({0, 0, 1}, 1.1, {4, 4, 4}, 2.0),
    Pose::Make({1, 0, 1}, -0.4, {0.01, 0, 0.02}, 0.1),
};

class ContainmentProbe : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(ContainmentProbe, AgreesWithTheClosedFormUnderEveryMotion) {
    const ProbeCase& c = GetParam();
    for (size_t m = 0; m < std::size(kMotions); ++m) {
        SCOPED_TRACE("motion " + std::to_string(m));
        const Pose& motion = kMotions[m];
        analytictest::PlacedPair pair(c.container(), motion, c.part(),
                                      motion.After(c.inner));
        pair.engine->setReportTouching(false);
        bool colliding = !c.contained;
        ASSERT_EQ(pair.engine->ComputeCollision(CollisionFacePairs, &colliding), 0);
        EXPECT_EQ(colliding, c.contained);
        // No face pair crosses: a containment answer has no face pairs.
        int faces = -1;
        pair.engine->getCollidingFacePairs(0, nullptr, nullptr, nullptr, nullptr, &faces);
        EXPECT_EQ(faces, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ContainmentProbe, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
