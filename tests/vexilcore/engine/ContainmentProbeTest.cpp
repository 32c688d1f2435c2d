// Containment decided from a probe that lies off every face: a part resting
// inside another, touching it exactly where its own reference point lies,
// is contained with touching off; one resting outside at that point is not.
// Each scene is checked under several rigid motions of the whole pair.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "AnalyticPair.h"
#include "AnalyticParts.h"
#include "TolerancedPair.h"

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

// A frustum revolved from a line, radius 0.4 at z = -0.5 to 0.6 at z = 0.5,
// and the barrel revolved from OpenSplineProfile (a cubic from (1, -1) to
// (1.2, 1) in (rho, z)); the speck touches the wall at angle w about z,
// inside or outside, its centre nearer the wall than the mesh's chords.
Part RevolvedFrustum() { return analytic::Revolved(analytic::LineEdge({0.4, 0, -0.5}, {0.6, 0, 0.5}), 0.6); }
Part Barrel() { return analytic::Revolved(analytic::OpenSplineProfile(), 1.2); }
// The wall point (rho, z) with its outward normal (nrho, nz) in the
// meridian plane at angle w; clear is the speck's clearance from the wall.
Pose OnTheWall(double rho, double z, double nrho, double nz, double w, bool inside,
               double clear) {
    const double k = (inside ? -1.0 : 1.0) * (kSpeck + clear) / std::hypot(nrho, nz);
    const double r = rho + k * nrho;
    return Pose::Make({0, 0, 1}, 0.0, {r * std::cos(w), r * std::sin(w), z + k * nz});
}
// The frustum's wall at height z: rho = 0.5 + 0.2 z, outward normal (1, -0.2).
Pose OnTheFrustum(double z, double w, bool inside, double clear = 0.0) {
    return OnTheWall(0.5 + 0.2 * z, z, 1.0, -0.2, w, inside, clear);
}
// The barrel's wall at its profile parameter t, from the cubic's Bernstein
// form: the outward normal is (dz, -drho), the height growing along it.
Pose OnTheBarrel(double t, double w, bool inside, double clear = 0.0) {
    const double P[4][2] = {{1, -1}, {2, -0.5}, {0.5, 0.5}, {1.2, 1}};
    const double s = 1 - t;
    const double b[4] = {s * s * s, 3 * s * s * t, 3 * s * t * t, t * t * t};
    const double db[4] = {-3 * s * s, 3 * s * s - 6 * s * t, 6 * s * t - 3 * t * t, 3 * t * t};
    double rho = 0, z = 0, dr = 0, dz = 0;
    for (int i = 0; i < 4; ++i) {
        rho += b[i] * P[i][0];
        z += b[i] * P[i][1];
        dr += db[i] * P[i][0];
        dz += db[i] * P[i][1];
    }
    return OnTheWall(rho, z, dz, -dr, w, inside, clear);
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
    {"SpeckInsideARevolvedLine", RevolvedFrustum, Speck, OnTheFrustum(0.1, 0.3, true), true},
    {"SpeckInsideARevolvedLineNearItsBottom", RevolvedFrustum, Speck,
     OnTheFrustum(-0.4, 2.2, true), true},
    {"SpeckInsideARevolvedLineOppositeSide", RevolvedFrustum, Speck,
     OnTheFrustum(0.3, 4.0, true), true},
    {"SpeckOutsideARevolvedLine", RevolvedFrustum, Speck, OnTheFrustum(0.1, 0.3, false), false},
    {"SpeckInsideABarrel", Barrel, Speck, OnTheBarrel(0.5, 0.3, true), true},
    {"SpeckInsideABarrelWhereItBulges", Barrel, Speck, OnTheBarrel(0.2, 1.9, true), true},
    {"SpeckInsideABarrelNearItsTop", Barrel, Speck, OnTheBarrel(0.85, 5.0, true), true},
    {"SpeckOutsideABarrel", Barrel, Speck, OnTheBarrel(0.5, 0.3, false), false},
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

// The speck beside a revolution's wall, 3 tolerances clear inside or
// outside or touching it inside, at sizes 1e-3, 1 and 1e4 (the tolerance
// 1e-9 of the size) and far out: inside it is contained in both touching
// modes, outside it collides in neither.
TEST(ContainmentProbe, SpeckBesideARevolutionsWallAtEveryScale) {
    struct Site {
        const char* name;
        Part (*container)();
        Pose (*at)(double, double, bool, double);
        double where, angle;
    };
    const Site sites[] = {
        {"revolved line", RevolvedFrustum, OnTheFrustum, 0.1, 0.3},
        {"barrel", Barrel, OnTheBarrel, 0.5, 0.3},
        {"barrel where it bulges", Barrel, OnTheBarrel, 0.2, 1.9},
    };
    struct Side {
        const char* name;
        bool inside;
        double clearance;  // in tolerances
    };
    const Side sides[] = {{"inside 3 tol", true, 3.0}, {"touching inside", true, 0.0},
                          {"outside 3 tol", false, 3.0}};
    for (const Site& site : sites)
        for (const Side& side : sides)
            for (const double scale : {1e-3, 1.0, 1e4})
                for (const double offset : {0.0, 1e6}) {
                    const std::string what = std::string(site.name) + ", " + side.name +
                                             ", scale " + std::to_string(scale) + ", offset " +
                                             std::to_string(offset);
                    const Pose local = site.at(site.where, site.angle, side.inside,
                                               side.clearance * analytictest::kUnitTolerance);
                    const analytictest::Placement placed =
                        analytictest::PlaceScaled(local, scale, offset);
                    Part container = site.container(), speck = Speck();
                    analytictest::TolerancedPair pair(container, placed.a, speck, placed.b,
                                                      analytictest::kUnitTolerance * scale);
                    for (const bool touching : {false, true})
                        EXPECT_EQ(pair.Collides(touching), side.inside)
                            << what << (touching ? ", touching on" : ", touching off");
                }
}

}  // namespace
