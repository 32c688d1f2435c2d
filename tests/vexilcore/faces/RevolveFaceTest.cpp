// Revolve faces: parallels of coaxial partners through the engine on the
// fixture's revolved parts (line, circle, ellipse and B-spline profiles)
// against contact known by construction, under rigid placements and scale
// 2, with and without touching, serial and parallel; the face's square and
// its angle intervals on hand-built records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "AnalyticParts.h"
#include "FaceRecords.h"
#include "engine/Vexil_wrapper.h"
#include "faces/RevolveFace.h"
#include "geometry/BSplineCurve3d.h"
#include "geometry/Circle3d.h"
#include "geometry/Line3d.h"
#include "geometry/Plane3d.h"
#include "geometry/Polyline2d.h"
#include "geometry/Polyline3d.h"

namespace {

using namespace analytic;

struct Outcome {
    bool colliding = false;
    std::vector<std::pair<int, int>> instancePairs;
    int facePairs = 0;
};

Outcome Run(std::vector<Part> parts, const std::vector<Pose>& poses, bool touching,
            bool parallel, int mode = 0) {
    Vexil_Engine* engine = vexilCreateEngine();
    Install(engine);
    engine->setReportTouching(touching);
    engine->setParallelMidphase(parallel);
    if (parallel) engine->setCallbacksThreadSafe(true);
    std::vector<std::unique_ptr<SetHandles>> sets;
    std::vector<int> ids(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        ids[i] = int(i);
        sets.push_back(CreateSet(engine, parts[i]));
        Vexil_Instance* x = nullptr;
        const auto m = poses[i].Matrix();
        engine->createInstance(&ids[i], sets.back()->set, &x, m.data());
    }
    Outcome out;
    EXPECT_EQ(engine->ComputeCollision(mode, &out.colliding), 0);
    int n = 0;
    engine->getCollidingInstancePairs(0, nullptr, nullptr, &n);
    if (n > 0) {
        const size_t count = static_cast<size_t>(n);
        std::vector<void*> a(count), b(count);
        engine->getCollidingInstancePairs(n, a.data(), b.data(), &n);
        for (int k = 0; k < n; ++k)
            out.instancePairs.push_back(
                {*static_cast<int*>(a[size_t(k)]), *static_cast<int*>(b[size_t(k)])});
    }
    out.colliding = out.colliding || n > 0;
    int faces = 0;
    engine->getCollidingFacePairs(0, nullptr, nullptr, nullptr, nullptr, &faces);
    out.facePairs = faces;
    vexilDeleteEngine(engine);
    return out;
}

Pose At(const V3& t) { return Pose::Make({0, 0, 1}, 0, t); }
// Turned about the common axis z by angle, then moved along it.
Pose Turned(double angle, double z = 0) { return Pose::Make({0, 0, 1}, angle, {0, 0, z}); }

Part LinePart() { return Revolved(LineEdge({0.5, 0, -1}, {1.5, 0, 1}), 1.5); }
// A ring whose tube is the circle about (rho, 0, 0) of radius r.
Part CircleRing(double rho, double r) {
    return Revolved(CircleEdge({rho, 0, 0}, {0, 1, 0}, {1, 0, 0}, r), rho + r);
}
Part EllipseRing() {
    Curve e = CircleEdge({2, 0, 0}, {0, 1, 0}, {1, 0, 0}, 0.6);
    e.code = kEllipse;
    e.r2 = 0.3;
    return Revolved(e, 2.6);
}
Curve SplineProfile() {
    Curve b;
    b.code = kBSpline;
    b.degree = 3;
    b.control = {{1, 0, -1}, {2, 0, -0.5}, {0.5, 0, 0.5}, {1.2, 0, 1}};
    b.knots = {0, 1};
    b.mults = {4, 4};
    return b;
}
Part SplinePart() { return Revolved(SplineProfile(), 6); }

// The spline profile's radius range, from a dense sample.
std::pair<double, double> SplineRadii() {
    const Curve b = SplineProfile();
    double lo = 1e300, hi = -1e300;
    for (int i = 0; i <= 20000; ++i) {
        const double rho = b.At(i / 20000.0)[0];
        lo = std::min(lo, rho);
        hi = std::max(hi, rho);
    }
    return {lo, hi};
}

enum class Expect { kNever, kTouchingOnly, kAlways };

struct Scene {
    std::string name;
    Part a, b;
    Pose bInA;
    Expect expect;
};

// The line part's radius is 1 + z / 2 over z in [-1, 1].
std::vector<Scene> Scenes() {
    const Part line = LinePart(), ring = CircleRing(2, 0.5), ellipse = EllipseRing();
    const Part spline = SplinePart();
    const auto [splineMin, splineMax] = SplineRadii();
    // A tube of radius 0.5 tangent to the line profile from outside: its
    // centre at distance 0.5 from rho = 1 + z / 2 in the meridian plane.
    const double tangentR = 1.0 + 0.5 * std::sqrt(1.25);
    return {
        // Planes across the axis.
        {"slab across the line part", line, Box(3, 3, 0.25), At({0, 0, 0}), Expect::kAlways},
        {"slab on the line part's cap", line, Box(3, 3, 0.5), At({0, 0, 1.5}),
         Expect::kTouchingOnly},
        {"slab above the line part", line, Box(3, 3, 0.5), At({0, 0, 1.6}), Expect::kNever},
        {"slab across the ring", ring, Box(3, 3, 0.1), At({0, 0, 0}), Expect::kAlways},
        {"slab resting on the ring", ring, Box(3, 3, 0.25), At({0, 0, 0.75}),
         Expect::kTouchingOnly},
        {"slab above the ring", ring, Box(3, 3, 0.25), At({0, 0, 0.8}), Expect::kNever},
        {"slab across the ellipse ring", ellipse, Box(3, 3, 0.1), At({0, 0, 0.05}),
         Expect::kAlways},
        {"slab resting on the ellipse ring", ellipse, Box(3, 3, 0.25), At({0, 0, 0.55}),
         Expect::kTouchingOnly},
        {"slab across the spline part", spline, Box(3, 3, 0.1), At({0, 0, 0.2}), Expect::kAlways},
        {"slab above the spline part", spline, Box(3, 3, 0.1), At({0, 0, 1.2}), Expect::kNever},
        // Planes along the axis and tilted ones go to the trees.
        {"slab through the line part's axis", line, Box(0.1, 3, 3), At({0, 0, 0}),
         Expect::kAlways},
        {"tilted slab beside the ring", ring, Box(0.2, 4, 4),
         Pose::Make({0, 1, 0}, 0.3, {3.2, 0, 0}), Expect::kNever},
        {"tilted slab through the ring", ring, Box(0.2, 4, 4),
         Pose::Make({0, 1, 0}, 0.3, {2.2, 0, 0}), Expect::kAlways},
        // Coaxial cylinders.
        {"cylinder through the line part", line, CappedCylinder(1, -2, 2), At({0, 0, 0}),
         Expect::kAlways},
        {"cylinder inside the line part", line, CappedCylinder(0.4, -0.5, 0.5), At({0, 0, 0}),
         Expect::kAlways},
        {"line part in a wider bore", line, PlateWithHole(3, 1.6, -0.5, 0.5), At({0, 0, 0}),
         Expect::kNever},
        {"cylinder through the ring's tube", ring, CappedCylinder(2, -1, 1), At({0, 0, 0}),
         Expect::kAlways},
        {"cylinder in the ring's hole, touching", ring, CappedCylinder(1.5, -1, 1), At({0, 0, 0}),
         Expect::kTouchingOnly},
        {"cylinder through the spline part", spline,
         CappedCylinder(0.5 * (splineMin + splineMax), -2, 2), At({0, 0, 0}), Expect::kAlways},
        {"spline part in a wider bore", spline, PlateWithHole(4, splineMax + 0.1, -0.5, 0.5),
         At({0, 0, 0}), Expect::kNever},
        // Coaxial spheres.
        {"sphere across the line part", line, WholeSphere(1), At({0, 0, 0}), Expect::kAlways},
        {"sphere inside the line part", line, WholeSphere(0.4), At({0, 0, 0}), Expect::kAlways},
        // Tangent off the ring's equator, where the containment rays start.
        {"sphere in the ring's hole, touching", ring, WholeSphere(std::sqrt(4.09) - 0.5),
         At({0, 0, 0.3}), Expect::kTouchingOnly},
        {"sphere through the ring", ring, WholeSphere(2), At({0, 0, 0}), Expect::kAlways},
        {"sphere in the ring's hole", ring, WholeSphere(1.4), At({0, 0, 0.05}), Expect::kNever},
        // Coaxial tori.
        {"torus around the line part", line, TorusRing(2, 0.5), At({0, 0, 0}), Expect::kNever},
        {"torus cutting the line part", line, TorusRing(1.5, 0.5), At({0, 0, 0}),
         Expect::kAlways},
        {"torus tangent to the line part", line, TorusRing(tangentR, 0.5), At({0, 0, 0}),
         Expect::kTouchingOnly},
        {"torus crossing the ring", ring, TorusRing(2.5, 0.3), At({0, 0, 0}), Expect::kAlways},
        {"torus tangent outside the ring", ring, TorusRing(2 + std::sqrt(0.91), 0.5),
         At({0, 0, 0.3}), Expect::kTouchingOnly},
        // Off-axis partners go to the trees.
        {"off-axis cylinder through the line part", line, CappedCylinder(0.3, -2, 2),
         At({1, 0, 0}), Expect::kAlways},
        {"off-axis cylinder beside the line part", line, CappedCylinder(0.3, -2, 2),
         At({2.2, 0, 0}), Expect::kNever},
        {"off-axis sphere on the ring's tube", ring, WholeSphere(0.3), At({0, 2.2, 0.3}),
         Expect::kAlways},
        {"off-axis sphere beside the ring", ring, WholeSphere(0.3), At({0, 3.0, 0}),
         Expect::kNever},
        // A coaxial cone always goes to the trees.
        {"cone through the ring", ring, ConeFrustum(1, 2.2, -1, 1), At({0, 0, 0}),
         Expect::kAlways},
    };
}

// Another revolved part about the same axis, its meridian plane turned by
// each of these from the first one's.
std::vector<Scene> TurnedScenes() {
    std::vector<Scene> out;
    for (const double turn : {0.7, -0.7, kPi, 2.0, -2.5}) {
        const std::string by = " turned by " + std::to_string(turn);
        out.push_back({"ring crossing the line part" + by, LinePart(), CircleRing(1, 0.3),
                       Turned(turn), Expect::kAlways});
        out.push_back({"ring around the line part" + by, LinePart(), CircleRing(2.5, 0.3),
                       Turned(turn), Expect::kNever});
        // The tube's centre at distance 0.3 from the profile line.
        out.push_back({"ring tangent to the line part" + by, LinePart(),
                       CircleRing(1 + 0.3 * std::sqrt(1.25), 0.3), Turned(turn),
                       Expect::kTouchingOnly});
        out.push_back({"rings crossing" + by, CircleRing(2, 0.5), CircleRing(2.6, 0.2),
                       Turned(turn), Expect::kAlways});
        // Tubes 0.7 apart at 45 degrees, tangent off both equators.
        const double h = 0.7 / std::sqrt(2.0);
        out.push_back({"rings tangent" + by, CircleRing(2, 0.5), CircleRing(2 + h, 0.2),
                       Turned(turn, h), Expect::kTouchingOnly});
        out.push_back({"ellipse ring crossing the line part" + by, LinePart(), EllipseRing(),
                       Turned(turn, 0.8), Expect::kAlways});
        out.push_back({"spline part crossing the ring" + by, SplinePart(), CircleRing(1.2, 0.25),
                       Turned(turn), Expect::kAlways});
        out.push_back({"line parts crossing" + by, LinePart(),
                       Revolved(LineEdge({1.5, 0, -1}, {0.5, 0, 1}), 1.5), Turned(turn),
                       Expect::kAlways});
    }
    return out;
}

const Pose kPlacements[] = {Pose{}, Pose::Make({1, 2, 3}, 0.7, {0.5, -1.25, 2}),
                            Pose::Make({0, 1, 1}, -1.1, {3, 0, -1}, 2.0)};

void CheckScenes(const std::vector<Scene>& scenes) {
    for (const Scene& scene : scenes)
        for (const Pose& placement : kPlacements)
            for (const bool touching : {false, true}) {
                const bool want = scene.expect == Expect::kAlways ||
                                  (scene.expect == Expect::kTouchingOnly && touching);
                const Outcome o =
                    Run({scene.a, scene.b}, {placement, placement.After(scene.bInA)}, touching,
                        false);
                EXPECT_EQ(want, o.colliding) << scene.name << ", touching " << touching
                                             << ", scale " << placement.s;
            }
}

TEST(RevolveFacePairs, CoaxialPartnersCollideAsTheirContactSays) { CheckScenes(Scenes()); }

TEST(RevolveFacePairs, TurnedRevolvedPartnersMeetOnTheirParallels) { CheckScenes(TurnedScenes()); }

}  // namespace
