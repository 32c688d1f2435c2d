#pragma once
// Working records of one OBBTree::Distance call: the pruned leaf pairs with
// the lower bound of the node pair they came from, and the running bound.
#include <vector>

#include "engine/OBBTree.h"

struct DistanceCandidate {
    LeafGeometry* leafA = nullptr;
    LeafGeometry* leafB = nullptr;
    float lower = 0.0f;

    // The smaller lower bound first; the sort is stable, so equal bounds keep
    // the order in which the descent found them.
    static bool Before(const DistanceCandidate& x, const DistanceCandidate& y) {
        return x.lower < y.lower;
    }
};

struct DistanceQuery {
    DistanceQuery(const OBBTree* a, const Transform3d& ta, const OBBTree* b, const Transform3d& tb,
                  double maxDistance);

    const OBBTree* treeA;
    const OBBTree* treeB;
    const Transform3d& placementA;
    const Transform3d& placementB;
    Transform3f floatA;
    Transform3f floatB;
    float bound = 0.0f;  // current upper limit of the answer
    std::vector<DistanceCandidate> candidates;
    DistanceResult best;
};
