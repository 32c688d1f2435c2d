// The distance between two placed instances: zero contact is settled by the
// midphase's own pair test, the rest by the face trees' distance query.
#include "engine/DistanceResult.h"
#include "engine/Midphase.h"
#include "engine/OBBTree.h"
#include "engine/Vexil_Face.h"
#include "engine/Vexil_Instance.h"
#include "engine/Vexil_Set.h"
#include "engine/Vexil_wrapper.h"

namespace {
// The answer for instances that touch, cross or contain one another, and
// for a query without two instances.
constexpr int kInstancesCollide = 1;

// The engine whose distance query runs on this thread, if any: its pair
// test reports touching without the engine's option being changed, so
// queries on several threads do not race on it.
thread_local const Vexil_wrapper* touchingQueryEngine = nullptr;

bool HasUnmeasuredFace(const Vexil_Set& set) {
    for (const auto& face : set.faces)
        if (face->Status() & FaceNotMeasured) return true;
    return false;
}
}  // namespace

Vexil_wrapper::TouchingQuery::TouchingQuery(const Vexil_wrapper* engine)
    : saved_(touchingQueryEngine) {
    touchingQueryEngine = engine;
}

Vexil_wrapper::TouchingQuery::~TouchingQuery() { touchingQueryEngine = saved_; }

bool Vexil_wrapper::ReportsTouching() const {
    return reportTouching || touchingQueryEngine == this;
}

int Vexil_wrapper::computeDistance(Vexil_Instance* a, Vexil_Instance* b, double maxDistance,
                                   double* distance, double pointA[3], double pointB[3]) {
    if (!a || !b) return kInstancesCollide;
    bool boxesApart = false;
    {
        // Queries on several threads build a set's tree and settle its
        // faces' data once; later queries find them ready.
        std::lock_guard<std::recursive_mutex> guard(engineLock);
        // Placed set boxes that do not meet hold parts that do not meet:
        // ComputeCollision pairs no such instances, and the distance query
        // answers them alike.
        RefreshSetBoxes();
        boxesApart = !a->set->box.IsEmpty() && !b->set->box.IsEmpty() && !a->BoxesOverlap(*b);
        vexil::detail::PrepareSet(*a->set);
        vexil::detail::PrepareSet(*b->set);
        if (HasUnmeasuredFace(*a->set) || HasUnmeasuredFace(*b->set))
            return DistanceUnmeasuredFace;
    }
    if (!boxesApart) {
        TouchingQuery touching(this);
        if (CollideInstancePair(a, b, nullptr)) return kInstancesCollide;
    }
    DistanceResult result;
    OBBTree::Distance(a->set->faceTree.get(), a->transform, b->set->faceTree.get(), b->transform,
                      maxDistance, result);
    if (result.status != vexil::kDistanceFound) return result.status;
    if (distance) *distance = result.distance;
    for (int k = 0; k < 3; ++k) {
        if (pointA) pointA[k] = result.pointA[k];
        if (pointB) pointB[k] = result.pointB[k];
    }
    return result.estimate ? DistanceEstimated : vexil::kDistanceFound;
}
