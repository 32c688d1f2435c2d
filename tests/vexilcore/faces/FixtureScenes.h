#pragma once
// Two parts of the analytic fixture placed in one engine and asked whether
// they collide, the way a caller asks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AnalyticParts.h"

namespace fixturescenes {

// What a scene must answer: never, only when touching counts, or always.
enum class Expect { kNever, kTouchingOnly, kAlways };

inline bool Wanted(Expect e, bool touching) {
    return e == Expect::kAlways || (e == Expect::kTouchingOnly && touching);
}

inline analytic::Pose At(const analytic::V3& t) { return analytic::Pose::Make({0, 0, 1}, 0, t); }

inline bool Collides(const analytic::Part& a, const analytic::Pose& pa, const analytic::Part& b,
                     const analytic::Pose& pb, int mode, bool touching, bool parallel) {
    Vexil_Engine* engine = vexilCreateEngine();
    analytic::Install(engine);
    engine->setReportTouching(touching);
    engine->setParallelMidphase(parallel);
    if (parallel) engine->setCallbacksThreadSafe(true);
    analytic::Part parts[2] = {a, b};
    const analytic::Pose poses[2] = {pa, pb};
    std::vector<std::unique_ptr<analytic::SetHandles>> sets;
    int ids[2] = {0, 1};
    for (int i = 0; i < 2; ++i) {
        sets.push_back(analytic::CreateSet(engine, parts[i]));
        Vexil_Instance* x = nullptr;
        const auto m = poses[i].Matrix();
        engine->createInstance(&ids[i], sets.back()->set, &x, m.data());
    }
    bool colliding = false;
    EXPECT_EQ(engine->ComputeCollision(mode, &colliding), 0);
    if (!colliding) {
        int n = 0;
        engine->getCollidingInstancePairs(0, nullptr, nullptr, &n);
        colliding = n > 0;
    }
    vexilDeleteEngine(engine);
    return colliding;
}

// Rigid placements, one with scale 2, under which every scene keeps its
// answer.
inline const std::vector<analytic::Pose>& Placements() {
    static const std::vector<analytic::Pose> poses = {
        analytic::Pose{}, analytic::Pose::Make({1, 2, 3}, 0.7, {0.5, -1.25, 2}),
        analytic::Pose::Make({0, 1, 1}, -1.1, {3, 0, -1}, 2.0)};
    return poses;
}

// Two parts, the second placed in the first's frame, and what they must
// answer.
struct Scene {
    std::string name;
    analytic::Part a, b;
    analytic::Pose b_in_a;
    Expect expect;
};

// Every scene under every placement, both query modes, both touching
// options, serial and parallel.
inline void CheckScenes(const std::vector<Scene>& scenes) {
    for (const Scene& scene : scenes)
        for (const analytic::Pose& placement : Placements())
            for (const int mode : {0, 2})
                for (const bool touching : {false, true})
                    for (const bool parallel : {false, true})
                        EXPECT_EQ(Wanted(scene.expect, touching),
                                  Collides(scene.a, placement, scene.b,
                                           placement.After(scene.b_in_a), mode, touching, parallel))
                            << scene.name << ", mode " << mode << ", touching " << touching
                            << ", scale " << placement.s << ", parallel " << parallel;
}

}  // namespace fixturescenes
