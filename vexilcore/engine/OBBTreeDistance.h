#pragma once
// Working records of one OBBTree::Distance call: the running bound, the best
// leaf pair so far and the place of that pair in the search order.
#include <cstdint>

#include "engine/OBBTree.h"
#include "engine/PairFrame.h"

// Where a leaf pair stands in the search order: the box lower bound of the
// leaf nodes it came from (OBB::Distance) first, then the place of those
// nodes in the descent (below before straddling before above, A's node
// before B's), then the leaves in array order. Among leaf pairs at one
// distance the first in this order supplies the points, however the search
// happened to reach them.
struct DistanceCandidate {
    const OBBTree* nodeA = nullptr;  // leaf nodes
    const OBBTree* nodeB = nullptr;
    int32_t leafA = 0;  // within the nodes
    int32_t leafB = 0;
    float lower = 0.0f;
    bool hasLower = false;  // lower is worked out only when a tie needs it

    // Both lowers known.
    static bool Before(const DistanceCandidate& x, const DistanceCandidate& y) {
        if (x.lower != y.lower) return x.lower < y.lower;
        // Leaf nodes hold disjoint ranges of one leaf array with the below
        // child's last, and the descent visits the below child first.
        if (x.nodeA != y.nodeA) return x.nodeA->leaves > y.nodeA->leaves;
        if (x.nodeB != y.nodeB) return x.nodeB->leaves > y.nodeB->leaves;
        if (x.leafA != y.leafA) return x.leafA < y.leafA;
        return x.leafB < y.leafB;
    }
};

struct DistanceQuery {
    DistanceQuery(const OBBTree* a, const Transform3d& ta, const OBBTree* b, const Transform3d& tb,
                  double maxDistance);

    // Whether a node or leaf pair with this lower bound can still give the
    // answer: below the bound, or level with a distance already found (an
    // earlier pair in the search order at that distance takes its place).
    bool Open(double lower) const {
        return lower < bound || (found() && lower == bound && bound == best.distance);
    }
    bool found() const { return best.status == vexil::kDistanceFound; }

    const OBBTree* treeA;
    const OBBTree* treeB;
    const Transform3d& placementA;
    const Transform3d& placementB;
    Transform3f floatA;
    Transform3f floatB;
    // B's boxes are carried into A's placed frame, in double.
    vexil::detail::PairFrame frame;
    bool triangles = false;  // both trees hold Triangle leaves
    double bound = 0.0;      // current upper limit of the answer
    DistanceResult best;
    DistanceCandidate bestPlace;  // valid once found()
};
