#include "engine/OBBTreeDistance.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>
#include <vector>

namespace {
// Marks the search record before anything is found; never reported.
constexpr float kUnsetDistance = -2.0f;

bool IsSearchable(const OBBTree* node) { return node && node->count > 0; }

// A node pair waiting on the descent's stack with its box lower bound.
struct PendingPair {
    const OBBTree* p;
    const OBBTree* q;
    float lower;
};

// One stack per thread, shared by nested searches (a face distance may run
// a mesh distance inside a set distance): each search works above the part
// it found in use and gives its part back, so after the first calls no
// search allocates. Only indices are kept across leaf calls, which may grow
// the stack.
class PairStack {
public:
    PairStack() : stack_(Storage()), base_(stack_.size()) {}
    ~PairStack() { stack_.resize(base_); }
    PairStack(const PairStack&) = delete;
    PairStack& operator=(const PairStack&) = delete;

    bool Empty() const { return stack_.size() == base_; }
    void Push(const PendingPair& pair) { stack_.push_back(pair); }
    PendingPair Pop() {
        const PendingPair top = stack_.back();
        stack_.pop_back();
        return top;
    }

private:
    static std::vector<PendingPair>& Storage() {
        thread_local std::vector<PendingPair> storage;
        return storage;
    }
    std::vector<PendingPair>& stack_;
    size_t base_;
};

void BoxBounds(const DistanceQuery& query, const OBBTree* p, const OBBTree* q, float& lower,
               float& upper) {
    OBB::Distance(p->box, &query.floatA, q->box, &query.floatB, &lower, upper);
}

// Every leaf pair of two leaf nodes, in array order, while the node pair's
// bound still allows an answer.
void EvaluateLeaves(DistanceQuery& query, const PendingPair& pair) {
    DistanceCandidate place{pair.lower, pair.p->leaves, pair.q->leaves, nullptr, nullptr};
    for (int32_t i = 0; i < pair.p->count; ++i) {
        for (int32_t j = 0; j < pair.q->count; ++j) {
            if (!query.Open(pair.lower)) return;
            place.leafA = &pair.p->leaves[i];
            place.leafB = &pair.q->leaves[j];
            if (!place.leafA->geometry || !place.leafB->geometry) continue;
            // Once something is found the leaf is asked with room for a pair
            // level with it, which may come earlier in the search order.
            const float limit = query.found() ? std::nextafter(query.bound, FLT_MAX) : query.bound;
            DistanceResult scratch;
            scratch.status = vexil::kDistanceNoneBelowLimit;
            place.leafA->geometry->Distance(&query.placementA, place.leafB->geometry,
                                            &query.placementB, static_cast<double>(limit),
                                            &scratch);
            if (scratch.status != vexil::kDistanceFound) continue;
            const bool better = scratch.distance < query.bound;
            const bool earlierTie = query.found() && scratch.distance == query.best.distance &&
                                    query.bound == query.best.distance &&
                                    DistanceCandidate::Before(place, query.bestPlace);
            if (!better && !earlierTie) continue;
            query.bound = scratch.distance;
            query.best = scratch;
            query.bestPlace = place;
        }
    }
}
}  // namespace

DistanceQuery::DistanceQuery(const OBBTree* a, const Transform3d& ta, const OBBTree* b,
                             const Transform3d& tb, double maxDistance)
    : treeA(a), treeB(b), placementA(ta), placementB(tb) {
    floatA.SetFrom(ta);
    floatB.SetFrom(tb);
    best.distance = best.maxDistance = kUnsetDistance;
    best.status = vexil::kDistanceNone;
    if (maxDistance > 0.0) {
        bound = static_cast<float>(maxDistance);
        best.status = vexil::kDistanceNoneBelowLimit;
    } else if (IsSearchable(a) && IsSearchable(b)) {
        // The farthest the root boxes can be apart is a limit nothing exceeds.
        float lower = 0.0f, upper = 0.0f;
        OBB::Distance(a->box, &floatA, b->box, &floatB, &lower, upper);
        bound = upper;
        best.distance = lower;
        best.maxDistance = upper;
    }
}

// The descent proper, depth first with the nearer node pair first: every
// pair tightens the bound with its boxes' farthest distance, a leaf pair's
// exact distance tightens it the moment it is found, and a pair whose lower
// bound the bound has passed is dropped with everything below it. The
// stack holds at most the siblings along one path, so memory follows the
// depth of the trees, never the number of leaf pairs.
void OBBTree::CollectDistanceCandidates(DistanceQuery& query, const OBBTree* p,
                                        const OBBTree* q) {
    if (!IsSearchable(p) || !IsSearchable(q)) return;
    PairStack stack;
    float lower = 0.0f, upper = 0.0f;
    BoxBounds(query, p, q, lower, upper);
    query.Tighten(upper);
    if (query.Open(lower)) stack.Push({p, q, lower});
    while (!stack.Empty()) {
        const PendingPair pair = stack.Pop();
        if (!query.Open(pair.lower)) continue;
        // A's node is split down to its leaves before B's, as the order of
        // DistanceCandidate has it.
        const bool splitA = pair.p->HasChildren();
        if (!splitA && !pair.q->HasChildren()) {
            EvaluateLeaves(query, pair);
            continue;
        }
        const OBBTree* node = splitA ? pair.p : pair.q;
        PendingPair children[3];
        int n = 0;
        for (const OBBTree* child : {node->below.get(), node->straddling.get(), node->above.get()}) {
            if (!IsSearchable(child)) continue;
            PendingPair& c = children[n++];
            c = {splitA ? child : pair.p, splitA ? pair.q : child, 0.0f};
            BoxBounds(query, c.p, c.q, c.lower, upper);
            query.Tighten(upper);
        }
        // The nearest child on top of the stack (three at most: insertion).
        for (int k = 1; k < n; ++k)
            for (int m = k; m > 0 && children[m - 1].lower < children[m].lower; --m)
                std::swap(children[m - 1], children[m]);
        for (int k = 0; k < n; ++k)
            if (query.Open(children[k].lower)) stack.Push(children[k]);
    }
}

void OBBTree::Distance(const OBBTree* a, const Transform3d& ta, const OBBTree* b,
                       const Transform3d& tb, double maxDistance, DistanceResult& out) {
    DistanceQuery query(a, ta, b, tb, maxDistance);
    CollectDistanceCandidates(query, a, b);
    if (query.found()) {
        out.distance = query.best.distance;
        out.maxDistance = query.best.maxDistance;
        std::copy(query.best.pointA, query.best.pointA + 3, out.pointA);
        std::copy(query.best.pointB, query.best.pointB + 3, out.pointB);
    }
    out.status = query.best.status;
}
