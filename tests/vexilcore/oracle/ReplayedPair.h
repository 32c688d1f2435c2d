#pragma once
// Random pairs rebuilt from their seed and run through the engine, for the
// tests that keep a once wrong pair answered as the oracle's truth says.
#include <gtest/gtest.h>

#include "RandomPairs.h"
#include "engine/vexilcore.h"

namespace oracle {

inline constexpr uint64_t kReplaySeed = 0x5eed0026;

// Whether the pair's instances collide, a or b created first.
inline bool Collides(RandomPair& rp, bool touching, bool bFirst) {
    Vexil_Engine* engine = vexilCreateEngine();
    analytic::Install(engine);
    engine->setTolerance(rp.Tolerance());
    engine->setReportTouching(touching);
    const auto sa = analytic::CreateSet(engine, rp.partA);
    const auto sb = analytic::CreateSet(engine, rp.partB);
    int ids[2] = {0, 1};
    Vexil_Instance *xa = nullptr, *xb = nullptr;
    const auto ma = rp.poseA.Matrix(), mb = rp.poseB.Matrix();
    if (bFirst) {
        engine->createInstance(&ids[1], sb->set, &xb, mb.data());
        engine->createInstance(&ids[0], sa->set, &xa, ma.data());
    } else {
        engine->createInstance(&ids[0], sa->set, &xa, ma.data());
        engine->createInstance(&ids[1], sb->set, &xb, mb.data());
    }
    bool colliding = false;
    engine->ComputeCollision(CollisionInstancePairs, &colliding);
    vexilDeleteEngine(engine);
    return colliding;
}

// A crossing collides in both touching modes, a touch only with touching
// reported, whichever instance is created first.
inline void ExpectCollidesAsTheTruth(RandomPair& rp, const char* what) {
    const bool crossing = rp.truth.state == State::kCrossing;
    ASSERT_TRUE(crossing || rp.truth.state == State::kTouching) << what << "\n" << rp.Describe();
    for (const bool bFirst : {false, true})
        for (const bool touching : {false, true})
            EXPECT_EQ(Collides(rp, touching, bFirst), crossing || touching)
                << what << (bFirst ? ", b first" : ", a first")
                << (touching ? ", touching on" : ", touching off") << "\n"
                << rp.Describe();
}

}  // namespace oracle
