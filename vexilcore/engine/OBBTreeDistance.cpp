#include "engine/OBBTreeDistance.h"

#include <algorithm>

namespace {
// Marks the search record before anything is found; never reported.
constexpr float kUnsetDistance = -2.0f;

bool IsSearchable(const OBBTree* node) { return node && node->count > 0; }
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

void OBBTree::CollectDistanceCandidates(DistanceQuery& query, const OBBTree* p,
                                        const OBBTree* q) {
    while (IsSearchable(p) && IsSearchable(q)) {
        float lower = 0.0f, upper = 0.0f;
        OBB::Distance(p->box, &query.floatA, q->box, &query.floatB, &lower, upper);
        if (query.bound < lower) return;
        if (upper < query.bound) query.bound = upper;
        if (p->HasChildren()) {
            CollectDistanceCandidates(query, p->below.get(), q);
            CollectDistanceCandidates(query, p->straddling.get(), q);
            p = p->above.get();
        } else if (q->HasChildren()) {
            CollectDistanceCandidates(query, p, q->below.get());
            CollectDistanceCandidates(query, p, q->straddling.get());
            q = q->above.get();
        } else {
            for (int32_t i = 0; i < p->count; ++i)
                for (int32_t j = 0; j < q->count; ++j)
                    query.candidates.push_back({p->leaves[i].geometry, q->leaves[j].geometry, lower});
            return;
        }
    }
}

void OBBTree::Distance(const OBBTree* a, const Transform3d& ta, const OBBTree* b,
                       const Transform3d& tb, double maxDistance, DistanceResult& out) {
    DistanceQuery query(a, ta, b, tb, maxDistance);
    CollectDistanceCandidates(query, a, b);
    std::stable_sort(query.candidates.begin(), query.candidates.end(), DistanceCandidate::Before);
    for (const DistanceCandidate& c : query.candidates) {
        if (!(query.bound > c.lower)) break;
        if (!c.leafA || !c.leafB) continue;
        DistanceResult scratch;
        scratch.status = vexil::kDistanceNoneBelowLimit;
        c.leafA->Distance(&query.placementA, c.leafB, &query.placementB,
                          static_cast<double>(query.bound), &scratch);
        if (scratch.status == vexil::kDistanceFound && scratch.distance < query.bound) {
            query.bound = scratch.distance;
            query.best = scratch;
        }
    }
    if (query.best.status == vexil::kDistanceFound) {
        out.distance = query.best.distance;
        out.maxDistance = query.best.maxDistance;
        std::copy(query.best.pointA, query.best.pointA + 3, out.pointA);
        std::copy(query.best.pointB, query.best.pointB + 3, out.pointB);
    }
    out.status = query.best.status;
}
