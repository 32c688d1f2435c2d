// Random pairs whose collision or distance once came out wrong, rebuilt
// from their seed and judged by the oracle's truth and the surface oracle's
// gap (each face's patch sampled and polished on the two surfaces, no
// engine code): a crossing collides in both touching modes, a touch only
// with touching on, and both instance orders answer the gap within the
// tolerance.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "ReplayedPair.h"

namespace {

using namespace oracle;

struct Mended {
    int index;
    const char* what;
    uint64_t seed = kReplaySeed;
};

// The pair's two instances in an engine of its tolerance.
struct PairEngine {
    explicit PairEngine(RandomPair& rp) {
        analytic::Install(engine);
        engine->setTolerance(rp.Tolerance());
        sa = analytic::CreateSet(engine, rp.partA);
        sb = analytic::CreateSet(engine, rp.partB);
        const auto ma = rp.poseA.Matrix(), mb = rp.poseB.Matrix();
        engine->createInstance(&ids[0], sa->set, &xa, ma.data());
        engine->createInstance(&ids[1], sb->set, &xb, mb.data());
    }
    ~PairEngine() { vexilDeleteEngine(engine); }
    PairEngine(const PairEngine&) = delete;
    PairEngine& operator=(const PairEngine&) = delete;

    // The distance's status with a or b asked first, and the distance.
    int Distance(bool bFirst, double& d) {
        double p[3], q[3];
        d = -1.0;
        return bFirst ? engine->computeDistance(xb, xa, 0.0, &d, p, q)
                      : engine->computeDistance(xa, xb, 0.0, &d, p, q);
    }

    Vexil_Engine* engine = vexilCreateEngine();
    std::unique_ptr<analytic::SetHandles> sa, sb;
    int ids[2] = {0, 1};
    Vexil_Instance* xa = nullptr;
    Vexil_Instance* xb = nullptr;
};

// The distance of the pair's instances, a or b asked first; -1 when none is
// found.
double Distance(RandomPair& rp, bool bFirst) {
    PairEngine pe(rp);
    double d = -1.0;
    return pe.Distance(bFirst, d) == DistanceFound ? d : -1.0;
}

TEST(MendedRandomPairs, ShallowCrossingsWithBSplineBandsCollide) {
    const Mended pairs[] = {
        // A band's rim, drawn by chords inside the exact B-spline, a few
        // tolerances into the other part: a loop far smaller than the grid.
        {1009, "dome through an extruded B-spline's rim"},
        {1551, "dome through an extruded B-spline's rim, far out"},
        {1116, "torus ring through an extruded B-spline's rim"},
        {490, "extruded B-spline through another's rim"},
        // The faces' polished pair settled 1.6 tolerances apart on the cone.
        {1859, "cone 4 tolerances into an extruded B-spline"},
    };
    for (const Mended& m : pairs) {
        RandomPair rp = MakePair(m.seed, m.index);
        ASSERT_EQ(rp.truth.state, State::kCrossing) << m.what << "\n" << rp.Describe();
        PairEngine pe(rp);
        bool collides = false;
        pe.engine->setReportTouching(false);
        pe.engine->ComputeCollision(CollisionInstancePairs, &collides);
        EXPECT_TRUE(collides) << m.what << "\n" << rp.Describe();
        for (const bool bFirst : {false, true}) {
            double d;
            EXPECT_EQ(pe.Distance(bFirst, d), DistanceColliding)
                << m.what << (bFirst ? ", b first" : ", a first") << "\n"
                << rp.Describe();
        }
    }
}

TEST(MendedRandomPairs, CollideAsTheOracleSays) {
    const Mended pairs[] = {
        // A tube aslant a band's rulings, once left to the meshes.
        {1230, "extruded B-spline crossing a cylinder by 4.8 tolerances"},
        {1139, "extruded ellipse touching the wall of a plate's hole"},
        // The band's rim dips into the cone's side in a sliver far smaller
        // than a cell of the band's grid; no zero curve runs inside either
        // face.
        {1155, "elliptic band's rim 3.9 tolerances into a frustum's side"},
        {2538, "elliptic band's rim 796 tolerances into a cone's side, far out"},
        // The cone's apex pokes through the band's side in a small loop.
        {1859, "cone's apex 4.3 tolerances into a B-spline band, far out"},
    };
    for (const Mended& m : pairs) {
        RandomPair rp = MakePair(m.seed, m.index);
        ExpectCollidesAsTheTruth(rp, m.what);
    }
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
        RandomPair rp = MakePair(m.seed, m.index);
        ASSERT_EQ(rp.truth.state, State::kApart) << m.what << "\n" << rp.Describe();
        for (const bool bFirst : {false, true})
            EXPECT_NEAR(Distance(rp, bFirst), rp.truth.gap, rp.Tolerance())
                << m.what << (bFirst ? ", b first" : ", a first") << "\n"
                << rp.Describe();
    }
}

TEST(MendedRandomPairs, ContactsWithBandsAreFound) {
    const Mended pairs[] = {
        // An edge of one part through the other's solid inside the wedge
        // between two of its faces: a band's rim and a cylinder's rim
        // crossing skew, a torus patch's edge through a band's corner.
        {1795, "cylinder's rim 3 tolerances into a B-spline band's corner", 0x5eed0026},
        {2281, "torus patch through an extruded B-spline's rim", 0x5eed0027},
        {2430, "torus patch about an extruded B-spline's rim, far out", 0x5eed0027},
        {1625, "torus patch 35 tolerances into an extruded B-spline", 0x5eed0028},
        {1360, "torus patch 3 tolerances into an extruded ellipse", 0x5eed0029},
        {2831, "bore block 17 tolerances into an extruded B-spline, far out", 0x5eed0028},
        // A cone's apex inside a band's corner, clear of neither rim.
        {1057, "cone's apex 2.2 tolerances into an elliptic band's corner", 0x5eed0026},
        // A tube nearly along a band's rulings, once left to the meshes.
        {288, "cylinder touching an extruded B-spline, nearly parallel", 0x5eed0029},
    };
    for (const Mended& m : pairs) {
        RandomPair rp = MakePair(m.seed, m.index);
        // A touch is found in contact by the distance as well.
        ExpectCollidesAsTheTruth(rp, m.what);
        PairEngine pe(rp);
        for (const bool bFirst : {false, true}) {
            double d;
            EXPECT_EQ(pe.Distance(bFirst, d), DistanceColliding)
                << m.what << (bFirst ? ", b first" : ", a first") << "\n"
                << rp.Describe();
        }
    }
}

}  // namespace
