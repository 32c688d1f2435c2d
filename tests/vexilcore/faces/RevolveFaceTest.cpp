// Revolve faces: parallels of coaxial partners through the engine on the
// fixture's revolved parts (line, circle, ellipse and B-spline profiles)
// against contact known by construction, under rigid placements and scale
// 2, with and without touching, serial and parallel; the face's square and
// its angle intervals on hand-built records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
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
    // Host face and instance of each side, in the engine's order.
    std::vector<std::array<void*, 4>> facePairs;
};

// The engine's lists after a computation.
Outcome Results(Vexil_Engine* engine, bool colliding) {
    Outcome out;
    out.colliding = colliding;
    int n = 0;
    engine->getCollidingInstancePairs(0, nullptr, nullptr, &n);
    std::vector<void*> a(static_cast<size_t>(n)), b(static_cast<size_t>(n));
    engine->getCollidingInstancePairs(n, a.data(), b.data(), &n);
    for (size_t k = 0; k < a.size(); ++k)
        out.instancePairs.push_back({*static_cast<int*>(a[k]), *static_cast<int*>(b[k])});
    out.colliding = out.colliding || n > 0;
    int m = 0;
    engine->getCollidingFacePairs(0, nullptr, nullptr, nullptr, nullptr, &m);
    std::vector<void*> fa(static_cast<size_t>(m)), ia(fa.size()), fb(fa.size()), ib(fa.size());
    engine->getCollidingFacePairs(m, fa.data(), ia.data(), fb.data(), ib.data(), &m);
    for (size_t k = 0; k < fa.size(); ++k) out.facePairs.push_back({fa[k], ia[k], fb[k], ib[k]});
    return out;
}

// The parts at their poses computed once serially and, when asked, once more
// in the same engine with the parallel midphase over every pair again.
std::vector<Outcome> RunScene(std::vector<Part> parts, const std::vector<Pose>& poses,
                              bool touching, bool alsoParallel = false, int mode = 0) {
    Vexil_Engine* engine = vexilCreateEngine();
    Install(engine);
    engine->setReportTouching(touching);
    std::vector<std::unique_ptr<SetHandles>> sets;
    std::vector<int> ids(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        ids[i] = int(i);
        sets.push_back(CreateSet(engine, parts[i]));
        Vexil_Instance* x = nullptr;
        const auto m = poses[i].Matrix();
        engine->createInstance(&ids[i], sets.back()->set, &x, m.data());
    }
    std::vector<Outcome> out;
    bool colliding = false;
    EXPECT_EQ(engine->ComputeCollision(mode, &colliding), 0);
    out.push_back(Results(engine, colliding));
    if (alsoParallel) {
        engine->clearResults();
        engine->setCallbacksThreadSafe(true);
        engine->setParallelMidphase(true);
        EXPECT_EQ(engine->ComputeCollision(mode, &colliding), 0);
        out.push_back(Results(engine, colliding));
    }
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
Part SplinePart() { return Revolved(OpenSplineProfile(), 6); }

// The spline profile's radius range, from a dense sample.
std::pair<double, double> SplineRadii() {
    const Curve b = OpenSplineProfile();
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

// The box's edge at x = z = 0.5, along y, d inside the line part's side at
// (1, 0, 0) (d < 0: outside): the box turned about y until the bisector
// (1, 0, 1) / sqrt 2 of the faces at that edge points along -m, m the
// side's outward normal (1, 0, -1/2) / |.| there, so the edge runs along the
// side's parallel and the box keeps outside the side but for it. Every
// face of the box crosses the side only next to that edge.
Pose EdgeIntoLinePart(double d) {
    const V3 m = Unit(V3{1, 0, -0.5});
    Pose p = Pose::Make({0, 1, 0}, kPi / 4 - std::atan2(0.5, -1.0), {0, 0, 0});
    p.t = V3{1, 0, 0} - d * m - p(V3{0.5, 0, 0.5});
    return p;
}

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
        // A box's edge into the side by 10 tolerances, and off it by as much.
        {"box's edge into the line part's side", line, Box(0.5, 0.5, 0.5), EdgeIntoLinePart(1e-8),
         Expect::kAlways},
        {"box's edge beside the line part's side", line, Box(0.5, 0.5, 0.5),
         EdgeIntoLinePart(-1e-8), Expect::kNever},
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

// The spline part's radius at height z (its height grows along the profile).
double SplineRhoAt(double z) {
    const Curve spline = OpenSplineProfile();
    double lo = 0, hi = 1;
    for (int i = 0; i < 60; ++i) {
        const double m = 0.5 * (lo + hi);
        (spline.At(m)[2] < z ? lo : hi) = m;
    }
    return spline.At(0.5 * (lo + hi))[0];
}

const Pose kPlacements[] = {Pose{}, Pose::Make({1, 2, 3}, 0.7, {0.5, -1.25, 2}),
                            Pose::Make({0, 1, 1}, -1.1, {3, 0, -1}, 2.0)};

void CheckScenes(const std::vector<Scene>& scenes) {
    for (const Scene& scene : scenes)
        for (const Pose& placement : kPlacements)
            for (const bool touching : {false, true})
                for (const int mode : {CollisionInstancePairs, CollisionFacePairs}) {
                const bool want = scene.expect == Expect::kAlways ||
                                  (scene.expect == Expect::kTouchingOnly && touching);
                const Outcome o =
                    RunScene({scene.a, scene.b}, {placement, placement.After(scene.bInA)},
                             touching, false, mode)
                        .front();
                EXPECT_EQ(want, o.colliding) << scene.name << ", touching " << touching
                                             << ", scale " << placement.s << ", mode " << mode;
            }
}

TEST(RevolveFacePairs, CoaxialPartnersCollideAsTheirContactSays) { CheckScenes(Scenes()); }

TEST(RevolveFacePairs, TurnedRevolvedPartnersMeetOnTheirParallels) { CheckScenes(TurnedScenes()); }

// Two spline sides, the second turned and raised along the common axis, meet
// where a dense sample of the two radii changes sign: their own face pair is
// reported, whatever the other faces do.
TEST(RevolveFacePairs, TwoSplineSidesMeetOnTheirParallels) {
    const double dz = 0.3;
    int changes = 0;
    double last = 0;
    for (int i = 0; i <= 4000; ++i) {
        const double z = -1 + dz + (2 - dz) * i / 4000;
        const double f = SplineRhoAt(z) - SplineRhoAt(z - dz);
        if (i > 0 && (f > 0) != (last > 0)) ++changes;
        last = f;
    }
    ASSERT_GT(changes, 0);
    for (const double turn : {0.7, -0.7, 2.5})
        for (const Pose& placement : kPlacements) {
            Part parts[2] = {SplinePart(), SplinePart()};
            Vexil_Engine* engine = vexilCreateEngine();
            Install(engine);
            std::vector<std::unique_ptr<SetHandles>> sets;
            int ids[2] = {0, 1};
            const Pose poses[2] = {placement, placement.After(Turned(turn, dz))};
            for (int i = 0; i < 2; ++i) {
                sets.push_back(CreateSet(engine, parts[i]));
                Vexil_Instance* x = nullptr;
                const auto m = poses[i].Matrix();
                engine->createInstance(&ids[i], sets.back()->set, &x, m.data());
            }
            bool any = false;
            EXPECT_EQ(engine->ComputeCollision(CollisionFacePairs, &any), 0);
            const Outcome o = Results(engine, any);
            bool sides = false;
            for (const auto& f : o.facePairs)
                sides = sides || (f[0] == sets[0]->faces[0].get() &&
                                  f[2] == sets[1]->faces[0].get()) ||
                        (f[0] == sets[1]->faces[0].get() && f[2] == sets[0]->faces[0].get());
            EXPECT_TRUE(sides) << "turn " << turn << ", scale " << placement.s;
            vexilDeleteEngine(engine);
        }
}

// A ball, and a cylinder lying across the meridian, off the axis beside the
// line part's side, centre on the side's normal at height z0: crossing,
// touching or clear of the side by a few tolerances (the side curves away
// from both). A shallow crossing is a loop far smaller than the field grid's
// cells, with no zero curve on either face.
TEST(RevolveFacePairs, PartnersAFewTolerancesIntoTheSideCollideWithoutTouching) {
    const double r = 0.2, z0 = 0.2, theta = 0.9, tol = 1e-9;
    const double n = std::sqrt(1.25);
    // The cylinder's axis along the side's parallel there.
    const V3 across{-std::cos(theta), -std::sin(theta), 0};
    const Pose far = Pose::Make({2, -1, 1}, 1.3, {1e6, -4e5, 2e5});
    for (const bool ball : {true, false})
        for (const Pose& placement : {kPlacements[0], kPlacements[1], kPlacements[2], far})
            for (const double gap : {-4.0, 0.0, 4.0}) {
                // World distances grow with the placement's scale.
                const double g = gap * tol / placement.s;
                const double rho = 1 + 0.5 * z0 + (r + g) / n;
                const V3 centre{rho * std::cos(theta), rho * std::sin(theta),
                                z0 - 0.5 * (r + g) / n};
                const Part partner = ball ? WholeSphere(r) : CappedCylinder(r, -0.3, 0.3);
                const Pose at = ball ? At(centre) : Pose::Make(across, 0.5 * kPi, centre);
                for (const bool touching : {false, true}) {
                    const bool want = gap < 0 || (gap == 0 && touching);
                    const Outcome o =
                        RunScene({LinePart(), partner}, {placement, placement.After(at)}, touching)
                            .front();
                    EXPECT_EQ(want, o.colliding)
                        << (ball ? "ball" : "cylinder") << ", gap " << gap
                        << " tolerances, touching " << touching << ", scale " << placement.s
                        << ", at " << placement.t[0];
                }
            }
}

// ------------------------------------------------------ faces from records

using facerecords::HostEdge;
using facerecords::HostFace;
using facerecords::Records;

constexpr double kTwoPiD = 6.283185307179586;

// A revolve record about z: a line profile through (1, 0, 0) along +z or -z
// (the surface rho = 1), or a circle profile.
struct RevolveRecords {
    Records records;
    HostFace face;
    std::vector<std::unique_ptr<HostEdge>> hostEdges;

    RevolveRecords() {
        face.kind = 8;
        face.p = {0, 0, 0};
        face.q = {0, 0, 1};
    }
    void LineProfile(double dz) {
        face.profileKind = 1;
        face.p0 = {1, 0, 0};
        face.p1 = {0, 0, dz};
    }
    void CircleProfile(const Vector3d& centre, const Vector3d& normal, double r) {
        face.profileKind = 2;
        face.p0 = centre;
        face.p1 = normal;
        face.p2 = {1, 0, 0};
        face.a = r;
    }
    HostEdge& NewEdge() {
        hostEdges.push_back(std::make_unique<HostEdge>());
        return *hostEdges.back();
    }
    // A parallel of the rho = 1 surface at height z from angle t0 to t1.
    HostEdge& Parallel(double z, double t0, double t1, double nz = 1.0) {
        HostEdge& e = NewEdge();
        e.kind = 2;
        e.point = {0, 0, z};
        e.normal = {0, 0, nz};
        e.xAxis = {1, 0, 0};
        e.radius = 1;
        e.range[0] = t0;
        e.range[1] = t1;
        return e;
    }
    HostEdge& Meridian(double angle, double z0, double z1) {
        HostEdge& e = NewEdge();
        Records::Line(e, {std::cos(angle), std::sin(angle), z0},
                      {std::cos(angle), std::sin(angle), z1});
        return e;
    }
    Vexil_Face* Build(const std::vector<std::pair<HostEdge*, int>>& loop) {
        Vexil_Face* f = records.Face(face);
        for (const auto& [e, sense] : loop) records.engine.addEdgeToFace(records.Edge(*e), f, sense);
        return f;
    }
};

std::unique_ptr<RevolveFace> MakeFace(Vexil_Face* record) {
    return std::unique_ptr<RevolveFace>(
        static_cast<RevolveFace*>(InstSetFace::Create(record, nullptr, nullptr)));
}

bool InIntervals(double t, const std::vector<ParamInterval>& list) {
    for (const ParamInterval& i : list)
        for (const double shift : {-kTwoPiD, 0.0, kTwoPiD})
            if (t + shift >= i.lo && t + shift <= i.hi) return true;
    return false;
}

// Every angle of the parallel about z, away from the sector's sides, lies
// in the face's intervals exactly when its world angle lies in [a, b].
void ExpectSectorAngles(RevolveFace& face, const Circle3d& parallel, double a, double b,
                        const std::string& what) {
    std::vector<ParamInterval> out;
    EXPECT_TRUE(face.CoaxialCircleIntervals(parallel, out)) << what;
    for (int k = 0; k < 720; ++k) {
        const double t = kTwoPiD * k / 720;
        Point3d p;
        parallel.Evaluate(p, t);
        double w = std::atan2(p.y, p.x);
        while (w < a) w += kTwoPiD;
        if (std::fabs(w - a) < 1e-3 || std::fabs(w - b) < 1e-3 || std::fabs(w - kTwoPiD - a) < 1e-3)
            continue;
        EXPECT_EQ(w <= b, InIntervals(t, out)) << what << ", angle " << w;
    }
}

// The sector theta in [a, b] (world angle about z), z in [0, 1], of the
// rho = 1 surface, its loop counter-clockwise in (angle, profile parameter)
// and so about the surface normal: the profile along +z or -z.
struct SectorCase {
    double a, b;
    double dz;
};

TEST(RevolveFaceIntervals, ParallelsOfASectorAreItsAngles) {
    const SectorCase cases[] = {
        {0.5, 2.0, 1}, {0.5, 2.0, -1}, {-0.5, 0.5, 1}, {-0.5, 0.5, -1}, {3.0, 5.5, 1},
        {1.0, 6.0, -1},
    };
    for (const SectorCase& c : cases) {
        RevolveRecords r;
        r.LineProfile(c.dz);
        // With the profile going down, the profile parameter grows downwards.
        const double zLow = c.dz > 0 ? 0.0 : 1.0, zHigh = c.dz > 0 ? 1.0 : 0.0;
        HostEdge& low = r.Parallel(zLow, c.a, c.b);
        HostEdge& high = r.Parallel(zHigh, c.a, c.b);
        HostEdge& right = r.Meridian(c.b, zLow, zHigh);
        HostEdge& left = r.Meridian(c.a, zLow, zHigh);
        auto face = MakeFace(r.Build({{&low, 0}, {&right, 0}, {&high, 1}, {&left, 1}}));
        ASSERT_NE(face, nullptr);
        ASSERT_EQ(face->surface->IsProfileReversed(), c.dz > 0);
        for (const double z : {0.25, 0.5, 0.9})
            ExpectSectorAngles(*face, Circle3d({0, 0, z}, {0, 0, 1}, 1.0), c.a, c.b,
                               std::to_string(c.a) + ".." + std::to_string(c.b) + " dz " +
                                   std::to_string(c.dz) + " z " + std::to_string(z));
    }
}

// A sector of the ring between two whole tube circles: each meridian edge
// runs along the profile parameter when it turns as the profile does, and
// against it otherwise.
TEST(RevolveFaceIntervals, ParallelsOfARingSectorBetweenTubeCirclesAreItsAngles) {
    struct Row {
        double a, b;
        bool withProfile;  // the tube circles turn as the profile does
        double turn;       // the profile's normal (0, turn, 0): -1 is a reversed profile
    };
    const Row rows[] = {{0.5, 2.0, true, 1},   {0.5, 2.0, false, 1}, {-0.5, 0.5, true, 1},
                        {-0.5, 0.5, false, 1}, {0.5, 2.0, true, -1}, {-0.5, 0.5, false, -1}};
    for (const Row& row : rows) {
        RevolveRecords r;
        r.CircleProfile({2, 0, 0}, {0, row.turn, 0}, 0.5);
        // The profile circle turned to angle u, or reversed.
        const auto tube = [&](double u) -> HostEdge& {
            HostEdge& e = r.NewEdge();
            e.kind = 2;
            const double f = (row.withProfile ? 1.0 : -1.0) * row.turn;
            e.point = {2 * std::cos(u), 2 * std::sin(u), 0};
            e.normal = {-f * std::sin(u), f * std::cos(u), 0};
            e.xAxis = {std::cos(u), std::sin(u), 0};
            e.radius = 0.5;
            e.range[0] = 0;
            e.range[1] = kTwoPiD;
            return e;
        };
        // Counter-clockwise in (angle, profile angle): up the profile at b,
        // down it at a.
        const int up = row.withProfile ? 0 : 1;
        auto face = MakeFace(r.Build({{&tube(row.b), up}, {&tube(row.a), 1 - up}}));
        for (const double phi : {0.0, 1.0, 2.5, 4.0})
            ExpectSectorAngles(*face,
                               Circle3d({0, 0, -0.5 * std::sin(phi)}, {0, 0, 1},
                                        2 + 0.5 * std::cos(phi)),
                               row.a, row.b,
                               std::to_string(row.a) + ".." + std::to_string(row.b) +
                                   (row.withProfile ? " with" : " against") + " the profile " +
                                   std::to_string(row.turn));
    }
}

TEST(RevolveFaceIntervals, AFaceWithoutEdgesHoldsEveryParallel) {
    RevolveRecords r;
    r.LineProfile(1);
    auto face = MakeFace(r.Build({}));
    std::vector<ParamInterval> out;
    EXPECT_TRUE(face->CoaxialCircleIntervals(Circle3d({0, 0, 3}, {0, 0, 1}, 1.0), out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_DOUBLE_EQ(out[0].lo, 0.0);
    EXPECT_DOUBLE_EQ(out[0].hi, kTwoPiD);
}

// A full boundary parallel on the circle profile's seam (its parameter 0,
// the outer equator) lands on the side of the square its sense and turn put
// the region on, reaching past both sides of the angle range.
TEST(RevolveFaceSquare, BoundaryParallelsOnTheProfileSeamTakeTheirSide) {
    struct Row {
        double nz;
        int sense;
        double phi;
        bool forwards;
    };
    const Row rows[] = {{1, 0, 0.0, true}, {1, 1, kTwoPiD, true}, {-1, 0, kTwoPiD, false},
                        {-1, 1, 0.0, false}};
    for (const Row& row : rows) {
        RevolveRecords r;
        r.CircleProfile({2, 0, 0}, {0, 1, 0}, 0.5);
        auto face = MakeFace(r.Build({}));
        const Circle3d equator({0, 0, 0}, {0, 0, row.nz}, {1, 0, 0}, 2.5);
        const auto edge = equator.MakeEdge({0.0, kTwoPiD});
        std::vector<std::unique_ptr<Edge2d>> out;
        const Transform3d frame;  // on the axis, x along the profile's start
        face->MapEdgeToSquare(*edge, row.sense, out, frame, &face->tolerance3d);
        ASSERT_EQ(out.size(), 1u);
        const auto& p = static_cast<const Polyline2d&>(*out[0]);
        ASSERT_EQ(p.points.size(), 2u);
        const Point2d from = row.forwards ? p.points[0] : p.points[1];
        const Point2d to = row.forwards ? p.points[1] : p.points[0];
        EXPECT_DOUBLE_EQ(from.x, -1e-7) << row.nz << " " << row.sense;
        EXPECT_DOUBLE_EQ(to.x, kTwoPiD + 1e-7);
        EXPECT_DOUBLE_EQ(from.y, row.phi);
        EXPECT_DOUBLE_EQ(to.y, row.phi);
    }
}

// A band of the ring between its outer equator (the profile's parameter 0,
// the seam of the square) and another parallel: the equator lands on the
// band's side of the seam whichever way the edge circles turn.
TEST(RevolveFaceIntervals, ABandOnTheProfileSeamHoldsItsParallels) {
    struct Row {
        double phi0, phi1;  // the band in the profile's angle, one end on 0 or 2 pi
        double nz;          // the edge circles' normal
    };
    const Row rows[] = {{0, kPi / 2, 1}, {0, kPi / 2, -1}, {1.5 * kPi, kTwoPiD, 1},
                        {1.5 * kPi, kTwoPiD, -1}};
    // The tube's point at profile angle phi: the profile runs from the outer
    // equator downwards.
    const auto at = [](double phi) {
        return std::array<double, 2>{2 + 0.5 * std::cos(phi), -0.5 * std::sin(phi)};
    };
    for (const Row& row : rows) {
        RevolveRecords r;
        r.CircleProfile({2, 0, 0}, {0, 1, 0}, 0.5);
        const auto parallel = [&](double phi) -> HostEdge& {
            HostEdge& e = r.NewEdge();
            e.kind = 2;
            e.point = {0, 0, at(phi)[1]};
            e.normal = {0, 0, row.nz};
            e.radius = at(phi)[0];
            e.range[0] = 0;
            e.range[1] = kTwoPiD;
            return e;
        };
        // Counter-clockwise in (angle, profile angle): the low side runs with
        // the angle, the high side against it.
        const int with = row.nz > 0 ? 0 : 1;
        auto face = MakeFace(
            r.Build({{&parallel(row.phi0), with}, {&parallel(row.phi1), 1 - with}}));
        for (const double f : {0.1, 0.5, 0.9, -0.3, 1.4, 2.5}) {
            const double phi = row.phi0 + f * (row.phi1 - row.phi0);
            const Circle3d c({0, 0, at(phi)[1]}, {0, 0, 1}, at(phi)[0]);
            std::vector<ParamInterval> out;
            const bool inBand = f > 0 && f < 1;
            EXPECT_EQ(inBand, face->CoaxialCircleIntervals(c, out))
                << row.phi0 << ".." << row.phi1 << " nz " << row.nz << " at " << f;
            for (int k = 0; k < 64; ++k)
                EXPECT_EQ(inBand, InIntervals(kTwoPiD * (k + 0.5) / 64, out))
                    << row.phi0 << ".." << row.phi1 << " nz " << row.nz << " at " << f;
        }
    }
}

// The spline part's side turns once between its caps (z in [-1, 1]): every
// parallel of the surface between them lies on the face at every angle, and
// none beyond them, placed as the part is (its profile in the xz plane, the
// sampled profile's points all at y = 0) or turned.
TEST(RevolveFaceIntervals, ASplineSideHoldsItsParallelsWholeInItsOwnFrame) {
    for (const Pose& placement : {Pose{}, Pose::Make({1, 2, 3}, 0.7, {0.5, -1.25, 2})}) {
        Vexil_Engine* engine = vexilCreateEngine();
        analytic::Install(engine);
        Part part = SplinePart();
        const auto set = analytic::CreateSet(engine, part);
        Transform3d x;
        x.Set(placement.R, {placement.t[0], placement.t[1], placement.t[2]}, placement.s);
        auto face = std::unique_ptr<RevolveFace>(
            static_cast<RevolveFace*>(InstSetFace::Create(set->faceRecords[0], &x, nullptr)));
        ASSERT_TRUE(face);
        const V3 axis = placement(V3{0, 0, 1}) - placement(V3{0, 0, 0});
        for (int k = -399; k <= 420; ++k) {
            const double z = k / 400.0;  // 401 to 420 beyond the top cap
            const bool between = std::fabs(z) < 1.0;
            const double rho = SplineRhoAt(std::clamp(z, -1.0, 1.0));
            const V3 c = placement(V3{0, 0, z});
            const Circle3d parallel({c[0], c[1], c[2]}, {axis[0], axis[1], axis[2]}, rho);
            std::vector<ParamInterval> out;
            EXPECT_EQ(between, face->CoaxialCircleIntervals(parallel, out)) << "z " << z;
            for (int j = 0; j < 64; ++j)
                EXPECT_EQ(between, InIntervals(kTwoPiD * (j + 0.5) / 64, out))
                    << "z " << z << ", angle " << j;
        }
        vexilDeleteEngine(engine);
    }
}

// A polyline across the angle seam is cut there; each piece ends at the
// image of the point beyond the seam, shifted by 2 pi.
TEST(RevolveFaceSquare, APolylineAcrossTheAngleSeamIsCutInTwo) {
    RevolveRecords r;
    r.LineProfile(1);
    auto face = MakeFace(r.Build({}));
    const double angles[] = {-0.3, -0.1, 0.1, 0.3};
    std::vector<Point3d> points;
    for (const double a : angles) points.push_back({std::cos(a), std::sin(a), 0.5});
    const Polyline3d polyline(points, false);
    std::vector<std::unique_ptr<Edge2d>> out;
    face->MapEdgeToSquare(polyline, -1, out, Transform3d{}, &face->tolerance3d);
    ASSERT_EQ(out.size(), 2u);
    const auto& first = static_cast<const Polyline2d&>(*out[0]);
    const auto& second = static_cast<const Polyline2d&>(*out[1]);
    const double want1[] = {kTwoPiD - 0.3, kTwoPiD - 0.1, kTwoPiD + 0.1};
    const double want2[] = {-0.1, 0.1, 0.3};
    ASSERT_EQ(first.points.size(), 3u);
    ASSERT_EQ(second.points.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(first.points[i].x, want1[i], 1e-12);
        EXPECT_NEAR(second.points[i].x, want2[i], 1e-12);
        EXPECT_NEAR(first.points[i].y, 0.5, 1e-12);
        EXPECT_NEAR(second.points[i].y, 0.5, 1e-12);
    }
}

TEST(RevolveFaceMeridian, OnlyProfilesInAPlaneThroughTheAxisHaveOne) {
    const Line3d axis({0, 0, 1}, {0, 0, 1});
    struct Row {
        std::string name;
        std::unique_ptr<Curve3d> profile;
        bool planar;
    };
    std::vector<Row> rows;
    rows.push_back({"line beside the axis", std::make_unique<Line3d>(Point3d{1, 0, 0},
                                                                     Vector3d{0.6, 0, 0.8}),
                    true});
    rows.push_back({"skew line", std::make_unique<Line3d>(Point3d{1, 0, 0}, Vector3d{0, 1, 0}),
                    false});
    rows.push_back({"line through the axis", std::make_unique<Line3d>(Point3d{0, 0, 0},
                                                                      Vector3d{0.6, 0.0, 0.8}),
                    true});
    rows.push_back({"circle across", std::make_unique<Circle3d>(Point3d{2, 0, 0},
                                                                Vector3d{0, 1, 0}, 0.5),
                    true});
    rows.push_back({"circle about the axis", std::make_unique<Circle3d>(Point3d{0, 0, 0},
                                                                        Vector3d{0, 0, 1}, 0.5),
                    false});
    const auto spline = [](double bend) {
        auto b = std::make_unique<BSplineCurve3d>();
        b->Init(2, {{1, 0, 0}, {2, bend, 1}, {1, 0, 2}}, {0, 0, 0, 1, 1, 1});
        return b;
    };
    rows.push_back({"flat spline", spline(0.0), true});
    rows.push_back({"bent spline", spline(0.1), false});
    for (const Row& row : rows) {
        Plane3d plane;
        EXPECT_EQ(row.planar, RevolveFace::MeridianPlane(*row.profile, axis, plane)) << row.name;
        if (!row.planar) continue;
        // A unit normal across the axis, the profile's points on the plane.
        EXPECT_NEAR(Dot(plane.normal, plane.normal), 1.0, 1e-12) << row.name;
        EXPECT_NEAR(Dot(plane.normal, axis.direction), 0.0, 1e-12) << row.name;
        EXPECT_NEAR(plane.SignedDistance(axis.origin), 0.0, 1e-12) << row.name;
        for (int i = 0; i <= 8; ++i) {
            Point3d p;
            row.profile->Evaluate(p, i / 8.0);
            EXPECT_NEAR(plane.SignedDistance(p), 0.0, 1e-9) << row.name;
        }
    }
}

// A plane across the ring's axis cuts its tube circle twice: the pieces
// are the two parallels, radii 2 -+ sqrt(0.5^2 - h^2).
TEST(RevolveFacePieces, APlaneAcrossARingGivesBothParallels) {
    RevolveRecords r;
    r.CircleProfile({2, 0, 0}, {0, 1, 0}, 0.5);
    auto ring = MakeFace(r.Build({}));
    HostFace plane;
    plane.kind = 1;
    const double h = 0.1;
    plane.p = {0, 0, h};
    plane.q = {0, 0, 1};
    std::unique_ptr<InstSetFace> flat(
        InstSetFace::Create(r.records.Face(plane), nullptr, nullptr));
    ASSERT_NE(flat, nullptr);
    std::vector<Edge3d*> pieces;
    EXPECT_EQ(ring->IntersectFace(flat.get(), false, true, &pieces), 1);
    std::vector<double> radii;
    for (Edge3d* e : pieces) {
        ASSERT_EQ(e->GetKind(), CurveCircle);
        const auto& arc = static_cast<const CircularArc3d&>(*e);
        EXPECT_NEAR(arc.circle.centre.z, h, 1e-12);
        EXPECT_NEAR(arc.endAngle - arc.startAngle, kTwoPiD, 1e-9);
        radii.push_back(arc.circle.radius);
        delete e;
    }
    std::sort(radii.begin(), radii.end());
    const double s = std::sqrt(0.25 - h * h);
    ASSERT_EQ(radii.size(), 2u);
    EXPECT_NEAR(radii[0], 2 - s, 1e-12);
    EXPECT_NEAR(radii[1], 2 + s, 1e-12);
    EXPECT_EQ(ring->IntersectFace(flat.get(), false, true, nullptr), 1);
}

// The narrow phase's rule for a face no class can build (to go with the
// end of the transitional mesh path): the pair does not collide and is
// still counted.
TEST(RevolveFaceNarrowPhase, AnUnknownSurfaceTypeGivesACountedNonCollidingPair) {
    for (const int kind : {0, 10, -1}) {
        RevolveRecords r;
        r.LineProfile(1);
        Vexil_Face* revolve = r.Build({});
        HostFace odd;
        odd.kind = kind;
        Vexil_Face* unknown = r.records.Face(odd);
        const Transform3d identity;
        const OBB box{};
        Vexil_wrapper& engine = r.records.engine;
        const int before = engine.faceTestsCompared.load();
        EXPECT_EQ(Vexil_wrapper::NarrowPhaseFacePair(&engine, revolve, identity, unknown,
                                                     identity, box, box),
                  0)
            << kind;
        EXPECT_EQ(engine.faceTestsCompared.load(), before + 1) << kind;
        EXPECT_EQ(engine.faceTestsColliding.load(), 0) << kind;
    }
}

// ------------------------------------------------------- random scenes

// A part with its solid's inside test in the part's own coordinates.
struct Solid {
    Part part;
    std::function<bool(const V3&)> inside;
};

double Rho(const V3& p) { return std::hypot(p[0], p[1]); }

std::vector<Solid> Solids() {
    const auto sq = [](double x) { return x * x; };
    std::vector<Solid> out;
    out.push_back({Box(0.6, 0.4, 0.5), [](const V3& p) {
                       return std::fabs(p[0]) < 0.6 && std::fabs(p[1]) < 0.4 &&
                              std::fabs(p[2]) < 0.5;
                   }});
    out.push_back({WholeSphere(0.5), [](const V3& p) { return Norm(p) < 0.5; }});
    out.push_back({CappedCylinder(0.4, -0.6, 0.6),
                   [](const V3& p) { return Rho(p) < 0.4 && std::fabs(p[2]) < 0.6; }});
    out.push_back({ConeFrustum(0.3, 0.7, -0.5, 0.5), [](const V3& p) {
                       return std::fabs(p[2]) < 0.5 && Rho(p) < 0.3 + 0.4 * (p[2] + 0.5);
                   }});
    out.push_back({TorusRing(0.8, 0.25),
                   [sq](const V3& p) { return sq(Rho(p) - 0.8) + sq(p[2]) < sq(0.25); }});
    out.push_back({Extruded(EllipseProfile(0.6, 0.3), 0.8, 0.6), [sq](const V3& p) {
                       return p[2] > 0 && p[2] < 0.8 && sq(p[0] / 0.6) + sq(p[1] / 0.3) < 1;
                   }});
    out.push_back({MeshBox(0.4, 0.4, 0.4), [](const V3& p) {
                       return std::fabs(p[0]) < 0.4 && std::fabs(p[1]) < 0.4 &&
                              std::fabs(p[2]) < 0.4;
                   }});
    out.push_back({LinePart(), [](const V3& p) {
                       return std::fabs(p[2]) < 1 && Rho(p) < 1 + 0.5 * p[2];
                   }});
    out.push_back({CircleRing(1, 0.3),
                   [sq](const V3& p) { return sq(Rho(p) - 1) + sq(p[2]) < sq(0.3); }});
    out.push_back({EllipseRing(), [sq](const V3& p) {
                       return sq((Rho(p) - 2) / 0.6) + sq(p[2] / 0.3) < 1;
                   }});
    out.push_back({SplinePart(), [](const V3& p) {
                       return std::fabs(p[2]) < 1 && Rho(p) < SplineRhoAt(p[2]);
                   }});
    return out;
}

// The point of the pose's part for a world point.
V3 Local(const Pose& pose, const V3& w) {
    const V3 d = w - pose.t;
    const V3 r{pose.R[0] * d[0] + pose.R[3] * d[1] + pose.R[6] * d[2],
               pose.R[1] * d[0] + pose.R[4] * d[1] + pose.R[7] * d[2],
               pose.R[2] * d[0] + pose.R[5] * d[1] + pose.R[8] * d[2]};
    return (1.0 / pose.s) * r;
}

// A point of the part's boundary, away from its edges.
V3 BoundaryPoint(const Part& part, const Pose& pose) {
    const Face& f = part.faces.front();
    return pose(f.at(f.u0 + 0.37 * (f.u1 - f.u0), f.v0 + 0.41 * (f.v1 - f.v0)));
}

// Scenes of four parts, at least one revolved, at random rigid placements
// (scale 2 in every other scene): the serial and parallel midphase give the
// same pairs in the same order, and each pair collides as the oracle says
// wherever its boundaries are apart by more than the tessellation band or
// cross.
TEST(RevolveFaceScenes, RandomScenesMatchTheOracleSeriallyAndInParallel) {
    const std::vector<Solid> solids = Solids();
    const size_t firstRevolved = 7;
    std::mt19937 random(20261219);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    int checked = 0, colliding = 0;
    for (int scene = 0; scene < 8; ++scene) {
        const double scale = scene % 2 ? 2.0 : 1.0;
        std::vector<size_t> which{firstRevolved + size_t(scene) % (solids.size() - firstRevolved)};
        for (int k = 0; k < 3; ++k) which.push_back(size_t(random()) % solids.size());
        std::vector<Part> parts;
        std::vector<Pose> poses;
        for (const size_t w : which) {
            parts.push_back(solids[w].part);
            const V3 axis{unit(random), unit(random), unit(random) + 1e-3};
            poses.push_back(Pose::Make(axis, 3 * unit(random),
                                       {scale * 1.2 * unit(random), scale * 1.2 * unit(random),
                                        scale * 1.2 * unit(random)},
                                       scale));
        }
        const std::vector<Outcome> runs = RunScene(parts, poses, false, true, CollisionFacePairs);
        const Outcome& serial = runs[0];
        const Outcome& parallel = runs[1];
        EXPECT_EQ(serial.instancePairs, parallel.instancePairs) << "scene " << scene;
        EXPECT_EQ(serial.facePairs, parallel.facePairs) << "scene " << scene;
        const double band = 1e-2 * scale;
        for (size_t i = 0; i < parts.size(); ++i)
            for (size_t j = i + 1; j < parts.size(); ++j) {
                const double d = PartDistance(parts[i], poses[i], parts[j], poses[j], 16).distance;
                if (d > 1e-7 && d < band) continue;
                const bool contained =
                    d > 0 && (solids[which[i]].inside(Local(poses[i], BoundaryPoint(parts[j], poses[j]))) ||
                              solids[which[j]].inside(Local(poses[j], BoundaryPoint(parts[i], poses[i]))));
                const bool want = d <= 1e-7 || contained;
                bool found = false;
                for (const auto& [a, b] : serial.instancePairs)
                    found = found || (size_t(a) == i && size_t(b) == j) ||
                            (size_t(a) == j && size_t(b) == i);
                ++checked;
                colliding += want ? 1 : 0;
                EXPECT_EQ(want, found) << "scene " << scene << ": " << parts[i].name << " and "
                                       << parts[j].name << ", distance " << d;
            }
    }
    // The scenes hold both answers.
    EXPECT_GT(colliding, 0);
    EXPECT_GT(checked - colliding, 0);
}

// The face-pair counters: every exact test is counted, and the colliding
// ones are the colliding face pairs reported. The bore's wall is tested
// against the revolved side and does not collide.
TEST(RevolveFaceScenes, FacePairTestsAreCounted) {
    Vexil_Engine* engine = vexilCreateEngine();
    Install(engine);
    Part parts[2] = {LinePart(), PlateWithHole(3, 1.6, -0.5, 0.5)};
    std::vector<std::unique_ptr<SetHandles>> sets;
    int ids[2] = {0, 1};
    for (int i = 0; i < 2; ++i) {
        sets.push_back(CreateSet(engine, parts[i]));
        Vexil_Instance* x = nullptr;
        const auto m = Pose{}.Matrix();
        engine->createInstance(&ids[i], sets.back()->set, &x, m.data());
    }
    auto* wrapper = dynamic_cast<Vexil_wrapper*>(engine);
    ASSERT_NE(wrapper, nullptr);
    bool any = false;
    EXPECT_EQ(engine->ComputeCollision(CollisionFacePairs, &any), 0);
    EXPECT_FALSE(any);
    EXPECT_GT(wrapper->faceTestsCompared.load(), 0);
    EXPECT_EQ(wrapper->faceTestsColliding.load(), 0);
    // Now a slab across the part: its top and bottom each cut the side.
    Part slab = Box(3, 3, 0.25);
    sets.push_back(CreateSet(engine, slab));
    int id = 2;
    Vexil_Instance* x = nullptr;
    const auto m = Pose{}.Matrix();
    engine->createInstance(&id, sets.back()->set, &x, m.data());
    const int before = wrapper->faceTestsCompared.load();
    EXPECT_EQ(engine->ComputeCollision(CollisionFacePairs, &any), 0);
    EXPECT_TRUE(any);
    int facePairs = 0;
    engine->getCollidingFacePairs(0, nullptr, nullptr, nullptr, nullptr, &facePairs);
    EXPECT_GE(facePairs, 2);
    EXPECT_EQ(wrapper->faceTestsColliding.load(), facePairs);
    EXPECT_GE(wrapper->faceTestsCompared.load() - before, facePairs);
    vexilDeleteEngine(engine);
}

}  // namespace
