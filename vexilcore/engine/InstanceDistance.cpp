// The distance between two placed instances: zero contact is settled by the
// midphase's own pair test, the rest by the face trees' distance query.
#include "engine/DistanceResult.h"
#include "engine/Midphase.h"
#include "engine/OBBTree.h"
#include "engine/Vexil_Instance.h"
#include "engine/Vexil_Set.h"
#include "engine/Vexil_wrapper.h"

namespace {
// The answer for instances that touch, cross or contain one another, and
// for a query without two instances.
constexpr int kInstancesCollide = 1;

// Restores the caller's touching option however the pair test ends.
class ReportTouchingScope {
public:
    explicit ReportTouchingScope(bool& flag) : flag_(flag), saved_(flag) { flag_ = true; }
    ~ReportTouchingScope() { flag_ = saved_; }
    ReportTouchingScope(const ReportTouchingScope&) = delete;
    ReportTouchingScope& operator=(const ReportTouchingScope&) = delete;

private:
    bool& flag_;
    bool saved_;
};
}  // namespace

int Vexil_wrapper::computeDistance(Vexil_Instance* a, Vexil_Instance* b, double maxDistance,
                                   double* distance, double pointA[3], double pointB[3]) {
    if (!a || !b) return kInstancesCollide;
    {
        ReportTouchingScope touching(reportTouching);
        if (CollideInstancePair(a, b, nullptr)) return kInstancesCollide;
    }
    vexil::detail::PrepareSet(*a->set);
    vexil::detail::PrepareSet(*b->set);
    DistanceResult result;
    OBBTree::Distance(a->set->faceTree.get(), a->transform, b->set->faceTree.get(), b->transform,
                      maxDistance, result);
    if (result.status != vexil::kDistanceFound) return result.status;
    if (distance) *distance = double(result.distance);
    for (int k = 0; k < 3; ++k) {
        if (pointA) pointA[k] = result.pointA[k];
        if (pointB) pointB[k] = result.pointB[k];
    }
    return vexil::kDistanceFound;
}
