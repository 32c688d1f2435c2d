// Random pairs of an extrusion touching or crossing a sphere, a cone or a
// torus between the field pair test's grid nodes, once reported apart:
// rebuilt from their seed and judged by the oracle's truth (no engine
// code), in both instance orders. A touch collides only when touching is
// reported, a crossing in both modes.
#include <gtest/gtest.h>

#include "RandomPairs.h"
#include "engine/vexilcore.h"

namespace {

using namespace oracle;

constexpr uint64_t kSeed = 0x5eed0026;

// Whether the pair's instances collide, a or b created first.
bool Collides(RandomPair& rp, bool touching, bool bFirst) {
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

struct Seeded {
    int index;
    const char* what;
};

TEST(SeededContactPairs, TouchesCollideOnlyWithTouchingOn) {
    const Seeded pairs[] = {
        {402, "extruded ellipse on a sphere cap"},
        {881, "sphere band on an extruded B-spline at scale 0.06"},
        {723, "extrusion on a sphere"},
        {185, "extrusion on a torus"},
        {582, "frustum on an extrusion"},
        {1703, "extrusion on a torus far out"},
    };
    for (const Seeded& s : pairs) {
        RandomPair rp = MakePair(kSeed, s.index);
        ASSERT_EQ(rp.truth.state, State::kTouching) << s.what << "\n" << rp.Describe();
        for (const bool bFirst : {false, true}) {
            EXPECT_FALSE(Collides(rp, false, bFirst))
                << s.what << (bFirst ? ", b first" : ", a first") << "\n" << rp.Describe();
            EXPECT_TRUE(Collides(rp, true, bFirst))
                << s.what << (bFirst ? ", b first" : ", a first") << "\n" << rp.Describe();
        }
    }
}

TEST(SeededContactPairs, CrossingsCollideInBothModes) {
    const Seeded pairs[] = {
        // The cap's rim 73 tolerances inside the extrusion, by its rim.
        {2, "extruded B-spline through a sphere cap's rim"},
        {711, "sphere band 503 tolerances into an extruded B-spline, far out"},
    };
    for (const Seeded& s : pairs) {
        RandomPair rp = MakePair(kSeed, s.index);
        ASSERT_EQ(rp.truth.state, State::kCrossing) << s.what << "\n" << rp.Describe();
        for (const bool bFirst : {false, true})
            for (const bool touching : {false, true})
                EXPECT_TRUE(Collides(rp, touching, bFirst))
                    << s.what << (bFirst ? ", b first" : ", a first")
                    << (touching ? ", touching on" : ", touching off") << "\n"
                    << rp.Describe();
    }
}

}  // namespace
