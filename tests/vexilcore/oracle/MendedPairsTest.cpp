// Random pairs whose distance once came out wrong, rebuilt from their seed
// and judged by the surface oracle's gap (each face's patch sampled and
// polished on the two surfaces, no engine code): both instance orders
// answer the gap within the tolerance.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "RandomPairs.h"
#include "engine/vexilcore.h"

namespace {

using namespace oracle;

constexpr uint64_t kSeed = 0x5eed0026;

struct Mended {
    int index;
    const char* what;
};

// The distance of the pair's instances, a or b asked first; -1 when none is
// found.
double Distance(RandomPair& rp, bool bFirst) {
    Vexil_Engine* engine = vexilCreateEngine();
    analytic::Install(engine);
    engine->setTolerance(rp.Tolerance());
    const auto sa = analytic::CreateSet(engine, rp.partA);
    const auto sb = analytic::CreateSet(engine, rp.partB);
    int ids[2] = {0, 1};
    Vexil_Instance *xa = nullptr, *xb = nullptr;
    const auto ma = rp.poseA.Matrix(), mb = rp.poseB.Matrix();
    engine->createInstance(&ids[0], sa->set, &xa, ma.data());
    engine->createInstance(&ids[1], sb->set, &xb, mb.data());
    double d = -1.0, p[3], q[3];
    const int status = bFirst ? engine->computeDistance(xb, xa, 0.0, &d, p, q)
                              : engine->computeDistance(xa, xb, 0.0, &d, p, q);
    vexilDeleteEngine(engine);
    return status == DistanceFound ? d : -1.0;
}

TEST(MendedRandomPairs, AnswerTheOraclesGapInBothOrders) {
    const Mended pairs[] = {
        // The barrel measured in its own frame: its spline profile lies in a
        // coordinate plane and its parallels were judged off the face.
        {2605, "box beside a barrel"},
        {2630, "barrel in a plate's hole"},
        // A plate's corner 16 tolerances off an extrusion's rim: the corner
        // ends the plate's edges, whose clamped search stalled short of it.
        {424, "plate corner over an extruded B-spline's rim"},
    };
    for (const Mended& m : pairs) {
        RandomPair rp = MakePair(kSeed, m.index);
        ASSERT_EQ(rp.truth.state, State::kApart) << m.what << "\n" << rp.Describe();
        for (const bool bFirst : {false, true})
            EXPECT_NEAR(Distance(rp, bFirst), rp.truth.gap, rp.Tolerance())
                << m.what << (bFirst ? ", b first" : ", a first") << "\n"
                << rp.Describe();
    }
}

}  // namespace
