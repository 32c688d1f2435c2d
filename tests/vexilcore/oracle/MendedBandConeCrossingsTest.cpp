// Random pairs of a band and a cone that once were reported apart though
// they cross, rebuilt from their seed and judged by the oracle's truth (a
// point of one boundary strictly inside the other solid, no engine code):
// they collide with touching off and on, whichever instance is created
// first.
#include <gtest/gtest.h>

#include <memory>

#include "RandomPairs.h"
#include "engine/vexilcore.h"

namespace {

using namespace oracle;

constexpr uint64_t kSeed = 0x5eed0026;

struct Mended {
    int index;
    const char* what;
};

bool Collides(RandomPair& rp, bool bFirst, bool touching) {
    Vexil_Engine* engine = vexilCreateEngine();
    analytic::Install(engine);
    engine->setTolerance(rp.Tolerance());
    std::unique_ptr<analytic::SetHandles> sa, sb;
    int ids[2] = {0, 1};
    Vexil_Instance *xa = nullptr, *xb = nullptr;
    const auto ma = rp.poseA.Matrix(), mb = rp.poseB.Matrix();
    if (bFirst) {
        sb = analytic::CreateSet(engine, rp.partB);
        sa = analytic::CreateSet(engine, rp.partA);
        engine->createInstance(&ids[1], sb->set, &xb, mb.data());
        engine->createInstance(&ids[0], sa->set, &xa, ma.data());
    } else {
        sa = analytic::CreateSet(engine, rp.partA);
        sb = analytic::CreateSet(engine, rp.partB);
        engine->createInstance(&ids[0], sa->set, &xa, ma.data());
        engine->createInstance(&ids[1], sb->set, &xb, mb.data());
    }
    engine->setReportTouching(touching);
    bool colliding = false;
    engine->ComputeCollision(CollisionInstancePairs, &colliding);
    vexilDeleteEngine(engine);
    return colliding;
}

TEST(MendedBandConeCrossings, CollideInBothModes) {
    const Mended pairs[] = {
        // The band's rim dips into the cone's side in a sliver far smaller
        // than a cell of the band's grid; no zero curve runs inside either
        // face.
        {1155, "elliptic band's rim 3.9 tolerances into a frustum's side"},
        {2538, "elliptic band's rim 796 tolerances into a cone's side, far out"},
        // The cone's apex pokes through the band's side in a small loop.
        {1859, "cone's apex 4.3 tolerances into a B-spline band, far out"},
    };
    for (const Mended& m : pairs) {
        RandomPair rp = MakePair(kSeed, m.index);
        ASSERT_EQ(rp.truth.state, State::kCrossing) << m.what << "\n" << rp.Describe();
        for (const bool bFirst : {false, true})
            for (const bool touching : {false, true})
                EXPECT_TRUE(Collides(rp, bFirst, touching))
                    << m.what << (bFirst ? ", b first" : ", a first")
                    << (touching ? ", touching on" : ", touching off") << "\n"
                    << rp.Describe();
    }
}

}  // namespace
