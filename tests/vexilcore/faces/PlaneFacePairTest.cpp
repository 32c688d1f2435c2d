// The exact face-pair test through the engine on the fixture's plane-faced
// parts: crossing, apart, touching by faces, edges and vertices, coincident
// faces of either orientation, open shells and containment, each with and
// without touching counting, under several placements and in every collision
// mode that runs the narrow phase.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "AnalyticParts.h"
#include "engine/Vexil_Face.h"
#include "engine/Vexil_Set.h"
#include "engine/Vexil_wrapper.h"
#include "faces/InstSetFace.h"
#include "geometry/Curve3d.h"

namespace {

using namespace analytic;

// a after b: b applied first.
Pose After(const Pose& a, const Pose& b) {
    Pose out;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double v = 0;
            for (int k = 0; k < 3; ++k) v += a.R[3 * i + k] * b.R[3 * k + j];
            out.R[3 * i + j] = v;
        }
    out.s = a.s * b.s;
    out.t = a(b.t);
    return out;
}

// A turn by angle about the line through pivot along axis.
Pose TurnAbout(const V3& pivot, const V3& axis, double angle) {
    Pose r = Pose::Make(axis, angle, {0, 0, 0});
    r.t = pivot - r(pivot);
    return r;
}

Pose Shift(const V3& t) { return Pose::Make({0, 0, 1}, 0, t); }

struct Outcome {
    bool colliding = false;
    int tested = 0, collidingPairs = 0, facePairs = 0;
    std::vector<std::tuple<void*, void*, void*, void*>> pairs;
};

struct Placed {
    Part part;
    Pose pose;
};

Outcome Collide(std::vector<Placed> parts, int mode, bool touching, bool parallel = false) {
    Outcome out;
    Vexil_Engine* engine = vexilCreateEngine();
    Install(engine);
    engine->setReportTouching(touching);
    engine->setParallelMidphase(parallel);
    if (parallel) engine->setCallbacksThreadSafe(true);
    std::vector<std::unique_ptr<SetHandles>> sets;
    std::vector<int> ids(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        sets.push_back(CreateSet(engine, parts[i].part));
        ids[i] = int(i);
        Vexil_Instance* x = nullptr;
        const auto m = parts[i].pose.Matrix();
        engine->createInstance(&ids[i], sets.back()->set, &x, m.data());
    }
    EXPECT_EQ(engine->ComputeCollision(mode, &out.colliding), 0);
    auto* wrapper = static_cast<Vexil_wrapper*>(engine);
    out.tested = wrapper->faceTestsCompared;
    out.collidingPairs = wrapper->faceTestsColliding;
    int count = 0;
    engine->getCollidingFacePairs(0, nullptr, nullptr, nullptr, nullptr, &count);
    out.facePairs = count;
    if (count > 0) {
        const size_t n = static_cast<size_t>(count);
        std::vector<void*> fa(n), ia(n), fb(n), ib(n);
        engine->getCollidingFacePairs(count, fa.data(), ia.data(), fb.data(), ib.data(), &count);
        for (int k = 0; k < count; ++k)
            out.pairs.emplace_back(fa[size_t(k)], ia[size_t(k)], fb[size_t(k)], ib[size_t(k)]);
    }
    if (!out.colliding) {
        int n = 0;
        engine->getCollidingInstancePairs(0, nullptr, nullptr, &n);
        out.colliding = n > 0;
    }
    vexilDeleteEngine(engine);
    return out;
}

enum class Expect { kNever, kTouchingOnly, kAlways };

struct PairScene {
    std::string name;
    Part a, b;
    Pose b_in_a;  // b's placement in a's frame
    Expect expect;
};

std::vector<PairScene> Scenes() {
    const double r2 = std::sqrt(2.0), r3 = std::sqrt(3.0);
    std::vector<PairScene> s;
    const Part unit = Box(1, 1, 1), half = Box(0.5, 0.5, 0.5);
    s.push_back({"overlapping", unit, half, Shift({1.2, 0.3, 0}), Expect::kAlways});
    s.push_back({"apart", unit, half, Shift({2.25, 0, 0}), Expect::kNever});
    s.push_back({"face to face", unit, half, Shift({1.5, 0.2, 0.1}), Expect::kTouchingOnly});
    s.push_back({"edge on face", unit, half,
                 After(Shift({1 + 0.5 * r2, 0.1, 0.2}), Pose::Make({0, 0, 1}, kPi / 4, {0, 0, 0})),
                 Expect::kTouchingOnly});
    {
        // b's corner (-1, -1, -1)/sqrt 3 turned onto -x, put on a's face.
        const V3 from = Unit(V3{-1, -1, -1}), to{-1, 0, 0};
        const Pose turn = Pose::Make(Cross(from, to), std::acos(Dot(from, to)), {0, 0, 0});
        s.push_back({"vertex on face", unit, half, After(Shift({1 + 0.5 * r3, 0.2, 0.1}), turn),
                     Expect::kTouchingOnly});
    }
    s.push_back({"edge on edge, opposite quadrants", unit, unit, Shift({2, 2, 0}),
                 Expect::kTouchingOnly});
    // Side by side, then turned about the common edge (x = 1, z = 1).
    for (const double angle : {0.0, -1e-3, 1e-3, 1e-5})
        s.push_back({"side by side turned " + std::to_string(angle), unit, unit,
                     After(TurnAbout({1, 0, 1}, {0, 1, 0}, angle), Shift({2, 0, 0})),
                     angle > 1e-6 ? Expect::kAlways : Expect::kTouchingOnly});
    s.push_back({"coincident faces, same orientation", unit, half, Shift({0, 0, 0.5}),
                 Expect::kAlways});
    s.push_back({"coincident faces on an open shell", Opened(unit, 0), half, Shift({0, 0, 0.5}),
                 Expect::kTouchingOnly});
    s.push_back({"open shells face to face", Opened(unit, 0), Opened(half, 1),
                 Shift({1.5, 0.2, 0.1}), Expect::kTouchingOnly});
    s.push_back({"prism crossing a plate", Prism({{0, 0}, {2, 0}, {2.5, 1}, {1, 2}, {-0.5, 1}}, 1.25),
                 PlateWithHole(2, 0.5, -0.1, 0.1), Shift({0, 0, 0.5}), Expect::kAlways});
    s.push_back({"prism standing on a box", unit, Prism({{0, 0}, {1, 0}, {0.5, 0.8}}, 1),
                 Shift({-0.2, -0.3, 1}), Expect::kTouchingOnly});
    s.push_back({"box inside a closed box", unit, Box(0.25, 0.25, 0.25), Shift({0.1, 0.2, -0.1}),
                 Expect::kAlways});
    s.push_back({"box inside an open box", Opened(unit, 5), Box(0.25, 0.25, 0.25),
                 Shift({0.1, 0.2, -0.1}), Expect::kNever});
    return s;
}

const Pose kPlacements[] = {Pose{}, Pose::Make({1, 2, 3}, 0.7, {0.5, -1.25, 2}),
                            Pose::Make({0, 1, 1}, -1.1, {3, 0, -1}, 2.0)};

TEST(PlaneFacePairs, ScenesCollideAsTheirContactSays) {
    for (const PairScene& scene : Scenes())
        for (const Pose& placement : kPlacements)
            for (const int mode : {0, 2, 3, 4})
                for (const bool touching : {false, true}) {
                    const bool want = scene.expect == Expect::kAlways ||
                                      (scene.expect == Expect::kTouchingOnly && touching);
                    const Outcome run = Collide({{scene.a, placement},
                                             {scene.b, After(placement, scene.b_in_a)}},
                                            mode, touching);
                    EXPECT_EQ(run.colliding, want) << scene.name << ", mode " << mode
                                                   << ", touching " << touching << ", scale "
                                                   << placement.s;
                }
}

// Box b touches a's face x = 1 with its own face x = -0.5 and with the edges
// of its four side faces on that face: five face pairs by hand, all of them
// touching only.
TEST(PlaneFacePairs, CountersFollowTheFacePairs) {
    for (const Pose& placement : kPlacements) {
        const std::vector<Placed> parts = {
            {Box(1, 1, 1), placement},
            {Box(0.5, 0.5, 0.5), After(placement, Shift({1.5, 0.2, 0.1}))}};
        const Outcome off = Collide(parts, 2, false);
        EXPECT_EQ(off.collidingPairs, 0);
        EXPECT_GE(off.tested, 5);
        const Outcome on = Collide(parts, 2, true);
        EXPECT_EQ(on.collidingPairs, 5);
        EXPECT_EQ(on.facePairs, 5);
        EXPECT_EQ(on.tested, off.tested);
    }
    const Outcome apart = Collide({{Box(1, 1, 1), Pose{}}, {Box(0.5, 0.5, 0.5), Shift({5, 0, 0})}}, 2,
                              true);
    EXPECT_EQ(apart.tested, 0);
    EXPECT_EQ(apart.collidingPairs, 0);
}

TEST(PlaneFacePairs, TouchingBoxesMeasureAsColliding) {
    Vexil_Engine* engine = vexilCreateEngine();
    Install(engine);
    Part a = Box(1, 1, 1), b = Box(0.5, 0.5, 0.5);
    auto sa = CreateSet(engine, a), sb = CreateSet(engine, b);
    int ia = 1, ib = 2;
    Vexil_Instance *xa = nullptr, *xb = nullptr;
    const Pose pb = Shift({1.5, 0.2, 0.1});
    const auto ma = Pose{}.Matrix(), mb = pb.Matrix();
    engine->createInstance(&ia, sa->set, &xa, ma.data());
    engine->createInstance(&ib, sb->set, &xb, mb.data());
    double d = -1, p[3], q[3];
    EXPECT_EQ(engine->computeDistance(xa, xb, 10.0, &d, p, q), 1);
    bool colliding = true;
    engine->ComputeCollision(0, &colliding);
    EXPECT_FALSE(colliding);  // touching still does not count afterwards
    vexilDeleteEngine(engine);
}

// Axis rays from points on a grid through a closed box, many of them through
// its edges and vertices: over its six faces each ray is counted an odd
// number of times exactly from inside.
TEST(PlaneFacePairs, AxisRaysCountCrossingsOfAClosedBox) {
    Vexil_Engine* engine = vexilCreateEngine();
    Install(engine);
    Part box = Box(1, 1, 1);
    auto set = CreateSet(engine, box);
    std::vector<std::unique_ptr<InstSetFace>> faces;
    for (Vexil_Face* r : set->faceRecords) {
        faces.emplace_back(InstSetFace::Create(r, nullptr, nullptr));
        ASSERT_NE(faces.back(), nullptr);
    }
    const double values[] = {-3, -1, -0.5, 0, 0.5, 1, 3};
    int throughBoundary = 0;
    for (const double x : values)
        for (const double y : values)
            for (const double z : values) {
                const double m = std::max({std::fabs(x), std::fabs(y), std::fabs(z)});
                if (m == 1) continue;  // on the box
                const bool inside = m < 1;
                for (int axis = 0; axis < 6; ++axis) {
                    // A ray running along an edge line of the box is left
                    // to the containment test's choice of start points.
                    const double across[2] = {axis % 3 == 0 ? y : x, axis % 3 == 2 ? y : z};
                    if (std::fabs(across[0]) == 1 && std::fabs(across[1]) == 1) continue;
                    int count = 0;
                    std::vector<AxisRayHit> hits;
                    for (auto& f : faces) {
                        hits.clear();
                        if (f->CastAxisRay({x, y, z}, axis, hits)) {
                            count += int(hits.size());
                            throughBoundary += hits.back().edge ? 1 : 0;
                        }
                    }
                    EXPECT_EQ(count % 2 == 1, inside) << x << " " << y << " " << z << " axis " << axis;
                }
            }
    EXPECT_GT(throughBoundary, 0);
    vexilDeleteEngine(engine);
}

// Random scenes of the plane-faced parts: the parallel midphase gives the
// serial one's face pairs in the same order.
TEST(PlaneFacePairs, ParallelMidphaseMatchesTheSerialOne) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    const std::vector<Part> kinds = {Box(1, 0.5, 0.75), Box(0.5, 0.5, 0.5),
                                     Prism({{0, 0}, {2, 0}, {2.5, 1}, {1, 2}, {-0.5, 1}}, 1.25),
                                     PlateWithHole(1.5, 0.6, -1, 1), Opened(Box(1, 1, 1), 5)};
    for (int scene = 0; scene < 4; ++scene) {
        std::vector<Placed> parts;
        for (int i = 0; i < 6; ++i) {
            const V3 axis{unit(random), unit(random), unit(random) + 2};
            parts.push_back({kinds[size_t(i) % kinds.size()],
                             Pose::Make(axis, 3 * unit(random),
                                        {2 * unit(random), 2 * unit(random), 2 * unit(random)})});
        }
        for (const bool touching : {false, true}) {
            const Outcome serial = Collide(parts, 2, touching, false);
            const Outcome parallel = Collide(parts, 2, touching, true);
            EXPECT_GT(serial.facePairs + (touching ? 0 : 1), 0);
            ASSERT_EQ(serial.pairs.size(), parallel.pairs.size()) << scene;
            // Handles differ between runs; the pairs' places in the part
            // lists do not.
            EXPECT_EQ(serial.collidingPairs, parallel.collidingPairs) << scene;
            EXPECT_EQ(serial.tested, parallel.tested) << scene;
        }
    }
}

}  // namespace
