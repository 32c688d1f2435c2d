/*
 * Sets up one engine with the analytic host installed, makes a set from each part and an instance
 * from each set at its pose, and ties the engine's lifetime to the struct.
 */
#pragma once
// Two parts of the analytic host placed as two instances of one engine.
#include <memory>
#include <utility>

#include "AnalyticParts.h"
#include "engine/Vexil_Instance.h"

namespace analytictest {

struct PlacedPair {
    PlacedPair(analytic::Part partA, const analytic::Pose& pa, analytic::Part partB,
               const analytic::Pose& pb)
        : a(std::move(partA)), b(std::move(partB)) {
        engine = vexilCreateEngine();
        analytic::Install(engine);
        sa = analytic::CreateSet(engine, a);
        sb = analytic::CreateSet(engine, b);
        const auto ma = pa.Matrix(), mb = pb.Matrix();
        engine->createInstance(&hostA, sa->set, &xa, ma.data());
        engine->createInstance(&hostB, sb->set, &xb, mb.data());
    }
    // This body runs before the members are destroyed, so the engine goes while the parts and set
    // handles still exist.
    ~PlacedPair() { vexilDeleteEngine(engine); }
    // A copy would delete the same engine twice.
    PlacedPair(const PlacedPair&) = delete;
    PlacedPair& operator=(const PlacedPair&) = delete;

    analytic::Part a, b;
    Vexil_Engine* engine = nullptr;
    std::unique_ptr<analytic::SetHandles> sa, sb;
    int hostA = 1, hostB = 2;
    Vexil_Instance* xa = nullptr;
    Vexil_Instance* xb = nullptr;
};

}  // namespace analytictest
