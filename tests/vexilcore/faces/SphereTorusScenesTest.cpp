// More sphere and torus faces through the engine: balls against cones, a
// horn torus, balls resting on a ring's tube at one point, and sphere and
// torus faces lying on one surface (overlapping, side by side, nested and
// apart, with the outward normals agreeing or opposed); each answer holds
// by construction, under rigid placements and scale 2, both touching
// options, serial and parallel.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AnalyticParts.h"
#include "FixtureScenes.h"

namespace {

using namespace analytic;
using fixturescenes::At;
using fixturescenes::Expect;

using fixturescenes::Scene;

void Check(const std::vector<Scene>& scenes) { fixturescenes::CheckScenes(scenes); }

Pose Turned(const V3& axis, double angle, const V3& shift = {0, 0, 0}) {
    return Pose::Make(axis, angle, shift);
}

// The frustum's side runs x = 0.75 + z / 4 in the xz plane; its outward
// unit normal there is (1, 0, -1/4) / sqrt(17/16). A ball of radius rho
// centred on that normal through (0.75, 0, 0), rho + gap from the side.
Pose OffTheFrustum(double distance) {
    const double n = std::sqrt(17.0 / 16.0);
    return At({0.75 + distance / n, 0, -0.25 * distance / n});
}

TEST(SphereTorusScenes, BallsAgainstCones) {
    const Part frustum = ConeFrustum(0.5, 1, -1, 1);
    // The capped cone's apex at the origin, radius 1 at z = 2.
    const Part cone = CappedCone(1, 0, 2);
    Check({
        {"ball across the frustum's side", frustum, WholeSphere(0.3), OffTheFrustum(0.2),
         Expect::kAlways},
        {"ball resting on the frustum's side", frustum, WholeSphere(0.3), OffTheFrustum(0.3),
         Expect::kTouchingOnly},
        {"ball beside the frustum", frustum, WholeSphere(0.3), OffTheFrustum(0.35), Expect::kNever},
        {"ball through the cone's apex", cone, WholeSphere(0.3), At({0, 0, -0.1}), Expect::kAlways},
        {"ball below the cone's apex", cone, WholeSphere(0.3), At({0, 0, -0.4}), Expect::kNever},
    });
}

TEST(SphereTorusScenes, AHornTorus) {
    // R = r = 1: the tube closes on the axis at the centre.
    const Part horn = TorusRing(1, 1), plate = Box(3, 3, 0.25);
    // On the axis at height 1.5 the nearest torus points are sqrt(3.25) - 1
    // away, round a circle.
    const double onAxis = std::sqrt(3.25) - 1;
    Check({
        {"horn torus through a plate", plate, horn, At({0, 0, 0.6}), Expect::kAlways},
        {"horn torus resting on a plate", plate, horn, At({0, 0, 1.25}), Expect::kTouchingOnly},
        {"horn torus above a plate", plate, horn, At({0, 0, 1.4}), Expect::kNever},
        {"ball through the horn's centre", horn, WholeSphere(0.3), At({0, 0, 0}), Expect::kAlways},
        {"ball resting on the horn's tube", horn, WholeSphere(1.5), At({3.5, 0, 0}),
         Expect::kTouchingOnly},
        {"ball on the axis touching the horn", horn, WholeSphere(onAxis), At({0, 0, 1.5}),
         Expect::kTouchingOnly},
        {"ball on the axis above the horn", horn, WholeSphere(onAxis - 0.05), At({0, 0, 1.5}),
         Expect::kNever},
    });
}

// The patch spans both seams of its torus's square, around (2.5, 0, 0); a
// rod of radius 0.3 along z through that point crosses it, one at x = 3.2
// keeps 0.4 away.
TEST(SphereTorusScenes, APatchAcrossBothSeamsAgainstACylinder) {
    const Part patch = TorusPatch(2, 0.5, -0.5, 0.5, -1, 1), rod = CappedCylinder(0.3, -2, 2);
    Check({
        {"rod through the patch", rod, patch, At({-2.5, 0, 0}), Expect::kAlways},
        {"rod beside the patch", rod, patch, At({-3.2, 0, 0}), Expect::kNever},
    });
}

TEST(SphereTorusScenes, BallsRestingOnTheRingAtOnePoint) {
    // The ring R = 2, r = 0.5; each ball's centre lies rho + r from the
    // spine point nearest to it.
    const Part ring = TorusRing(2, 0.5);
    const double a = 0.8;
    const V3 above{2 + std::cos(a), 0, std::sin(a)};
    const V3 aboveApart{2 + 1.05 * std::cos(a), 0, 1.05 * std::sin(a)};
    Check({
        {"ball resting on the tube from the hole", ring, WholeSphere(1), At({-0.5, 0, 0}),
         Expect::kTouchingOnly},
        {"ball resting on the tube from above", ring, WholeSphere(0.5), At(above),
         Expect::kTouchingOnly},
        {"ball just above the tube", ring, WholeSphere(0.5), At(aboveApart), Expect::kNever},
    });
}

// Domes and a seat on the sphere of radius 1 about the origin. A dome of
// rim latitude 0.6 covers the polar angle 0.9708 round its pole; two such
// domes whose poles are twice that apart meet at one point of the sphere.
TEST(SphereTorusScenes, CoincidentSphereFaces) {
    const double rim = 0.6, polar = kPi / 2 - rim;
    const Part seat = Seat(1, -0.2, 1.5, -1.5);
    Check({
        // Outward normals agreeing: the solids behind the faces overlap.
        {"domes overlapping", Dome(1, 0.2), Dome(1, 0.2), Turned({1, 0, 0}, 0.5), Expect::kAlways},
        {"dome nested in a dome", Dome(1, 0.2), Dome(1, 0.8), Pose{}, Expect::kAlways},
        {"domes side by side", Dome(1, rim), Dome(1, rim), Turned({1, 0, 0}, 2 * polar),
         Expect::kTouchingOnly},
        {"domes apart on one sphere", Dome(1, rim), Dome(1, rim),
         Turned({1, 0, 0}, 2 * polar + 0.3), Expect::kNever},
        // Opposed: a ball or a dome in the seat's dent only touches it.
        {"ball in its seat", seat, WholeSphere(1), Pose{}, Expect::kTouchingOnly},
        {"dome across the seat's rim", seat, Dome(1, 0.9), Turned({0, 1, 0}, kPi / 2 + 0.2),
         Expect::kTouchingOnly},
        {"dome beside the seat", Seat(1, 0, 1.5, -1.5), Dome(1, 0), Pose{}, Expect::kTouchingOnly},
        {"dome above the seat", seat, Dome(1, 0.3), Pose{}, Expect::kNever},
    });
}

// Patches of the ring R = 2, r = 0.5 (open shells, so faces on one torus
// meet only as a touch); the second patch also with its normal reversed.
TEST(SphereTorusScenes, CoincidentTorusFaces) {
    const auto patch = [](double u0, double u1, double v0, double v1, int sense) {
        Part p = TorusPatch(2, 0.5, u0, u1, v0, v1);
        for (Face& f : p.faces) f.sense = sense;
        return p;
    };
    for (const int sense : {1, 2}) {
        SCOPED_TRACE(sense);
        const Part base = patch(0.2, 1.4, -1, 1, 1);
        Check({
            {"patches overlapping", base, patch(1.0, 2.0, 0, 2, sense), Pose{},
             Expect::kTouchingOnly},
            {"patches side by side", base, patch(1.4, 2.4, -1, 1, sense), Pose{},
             Expect::kTouchingOnly},
            {"patch nested in a patch", base, patch(0.5, 1.0, -0.5, 0.5, sense), Pose{},
             Expect::kTouchingOnly},
            {"patches apart on one torus", base, patch(1.6, 2.4, -1, 1, sense), Pose{},
             Expect::kNever},
            {"patch on the whole ring", TorusRing(2, 0.5), patch(1.0, 2.0, 0, 2, sense), Pose{},
             Expect::kTouchingOnly},
            // Across the seam v = 0 of the square, nested: only closed
            // loops in the square show the one inside the other.
            {"patch nested in a band round the ring", patch(0, 2 * kPi, -1, 1, 1),
             patch(1.0, 2.0, -0.5, 0.5, sense), Pose{}, Expect::kTouchingOnly},
            {"band round the ring nested in a wider one", patch(0, 2 * kPi, -1.2, 1.2, 1),
             patch(0, 2 * kPi, -0.5, 0.5, sense), Pose{}, Expect::kTouchingOnly},
            {"bands round the ring apart", patch(0, 2 * kPi, -1, 1, 1),
             patch(0, 2 * kPi, 1.5, 3, sense), Pose{}, Expect::kNever},
        });
    }
}

}  // namespace
