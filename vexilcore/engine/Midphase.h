#pragma once
// The per-pair test of the midphase: the two placed sets' face trees are
// descended to the exact face-pair test, then, when no faces meet, the
// containment test decides.
#include <cstdint>
#include <vector>

#include "engine/vexilcore.h"

class Vexil_Set;

// One candidate pair of the parallel midphase; each task writes only its own.
struct OBBCollisionParams {
    int32_t mode = 0;
    const InstancePair* pair = nullptr;
    std::vector<FacePair>* faceResults = nullptr;  // not used in mode 0
    bool result = false;
};

// Without a list the descent stops at the first colliding face pair.
bool CollideInstancePair(Vexil_Instance* a, Vexil_Instance* b, std::vector<FacePair>* list);
// The pair test on sets already prepared by vexil::detail::PrepareSet.
int CollideInstancePairTask(OBBCollisionParams& params);

namespace vexil::detail {
// Working lists of the computation, kept between computations so that a warm
// computation allocates nothing for them.
struct MidphaseScratch {
    std::vector<InstancePair> candidates;
    std::vector<OBBCollisionParams> params;
    std::vector<std::vector<FacePair>> lists;
    std::vector<double> cost;    // per candidate
    std::vector<uint32_t> order;  // candidates, costliest first
    uint64_t stamp = 0;           // counts parallel midphases
};

// Loads the face boxes and builds the face tree once, and settles whether the
// set is closed; on the caller's thread.
void PrepareSet(Vexil_Set& set);
}  // namespace vexil::detail
