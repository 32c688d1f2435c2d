// Random pairs whose collision once came out wrong, rebuilt from their seed
// and judged by the surface oracle's state (each face's patch sampled and
// polished on the two surfaces, no engine code): a crossing collides with
// touching off, a touch only with touching on, in both instance orders.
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
    analytic::Part& first = bFirst ? rp.partB : rp.partA;
    analytic::Part& second = bFirst ? rp.partA : rp.partB;
    const auto ma = (bFirst ? rp.poseB : rp.poseA).Matrix();
    const auto mb = (bFirst ? rp.poseA : rp.poseB).Matrix();
    const auto sa = analytic::CreateSet(engine, first);
    const auto sb = analytic::CreateSet(engine, second);
    int ids[2] = {0, 1};
    Vexil_Instance *xa = nullptr, *xb = nullptr;
    engine->createInstance(&ids[0], sa->set, &xa, ma.data());
    engine->createInstance(&ids[1], sb->set, &xb, mb.data());
    bool colliding = false;
    engine->ComputeCollision(CollisionInstancePairs, &colliding);
    vexilDeleteEngine(engine);
    return colliding;
}

TEST(MendedRandomPairs, CollideAsTheOracleSays) {
    struct Mended {
        int index;
        const char* what;
    };
    const Mended pairs[] = {
        // A tube aslant a band's rulings, once left to the meshes.
        {1230, "extruded B-spline crossing a cylinder by 4.8 tolerances"},
        {1139, "extruded ellipse touching the wall of a plate's hole"},
    };
    for (const Mended& m : pairs) {
        RandomPair rp = MakePair(kSeed, m.index);
        const bool crossing = rp.truth.state == State::kCrossing;
        ASSERT_TRUE(crossing || rp.truth.state == State::kTouching) << m.what << "\n"
                                                                    << rp.Describe();
        for (const bool bFirst : {false, true}) {
            EXPECT_EQ(Collides(rp, false, bFirst), crossing)
                << m.what << (bFirst ? ", b first" : ", a first") << ", touching off\n"
                << rp.Describe();
            EXPECT_TRUE(Collides(rp, true, bFirst))
                << m.what << (bFirst ? ", b first" : ", a first") << ", touching on\n"
                << rp.Describe();
        }
    }
}

}  // namespace
