#pragma once
// Two parts of the analytic host placed as two instances of one engine of a
// given tolerance, asked for collision (touching counted or not) and for
// their distance through the engine's interface.
#include <memory>

#include "AnalyticParts.h"
#include "engine/Vexil_Instance.h"

namespace analytictest {

// The parts must outlive the pair.
struct TolerancedPair {
    TolerancedPair(analytic::Part& a, const analytic::Pose& pa, analytic::Part& b,
                   const analytic::Pose& pb, double tolerance) {
        analytic::Install(engine);
        engine->setTolerance(tolerance);
        sa = analytic::CreateSet(engine, a);
        sb = analytic::CreateSet(engine, b);
        const auto ma = pa.Matrix(), mb = pb.Matrix();
        engine->createInstance(&ids[0], sa->set, &xa, ma.data());
        engine->createInstance(&ids[1], sb->set, &xb, mb.data());
    }
    ~TolerancedPair() { vexilDeleteEngine(engine); }
    TolerancedPair(const TolerancedPair&) = delete;
    TolerancedPair& operator=(const TolerancedPair&) = delete;

    bool Collides(bool touching) {
        engine->clearResults();
        engine->setReportTouching(touching);
        bool colliding = false;
        engine->ComputeCollision(CollisionInstancePairs, &colliding);
        return colliding;
    }
    // The distance; 0 for instances found in contact, -1 when none was found.
    double Distance() {
        double d = -1.0, p[3], q[3];
        const int status = engine->computeDistance(xa, xb, 0.0, &d, p, q);
        if (status == DistanceColliding) return 0.0;
        return status == DistanceFound ? d : -1.0;
    }

    Vexil_Engine* engine = vexilCreateEngine();
    std::unique_ptr<analytic::SetHandles> sa, sb;
    int ids[2] = {0, 1};
    Vexil_Instance* xa = nullptr;
    Vexil_Instance* xb = nullptr;
};

}  // namespace analytictest
