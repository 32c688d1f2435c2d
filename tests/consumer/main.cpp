// A host program built against the installed components only: it creates an
// engine, loads two overlapping boxes and computes, then asks the model's
// goal rules one question. Exits non-zero when an answer is wrong.
#include <cstdio>

#include "TessellatedParts.h"
#include "engine/vexilcore.h"
#include "features/QRDRuleUtils.h"

namespace {

int CheckEngine() {
    Vexil_Engine* engine = vexilCreateEngine();
    assembly::Install(engine);
    // Two unit cubes, the second shifted by half an edge along each axis: their
    // faces cross and their volumes overlap.
    assembly::Part cube = assembly::Box(0, 0, 0, 0.5, 0.5, 0.5);
    Vexil_Set* set = assembly::CreateSet(engine, cube);
    int hostA = 0, hostB = 0;
    Vexil_Instance* a = nullptr;
    Vexil_Instance* b = nullptr;
    engine->createInstance(&hostA, set, &a, assembly::Placement(0, 0, 0).m);
    engine->createInstance(&hostB, set, &b, assembly::Placement(0.5, 0.3, 0.2).m);
    bool colliding = false;
    engine->ComputeCollision(CollisionInstancePairs, &colliding);
    vexilDeleteEngine(engine);
    std::printf("engine: two overlapping cubes %s\n", colliding ? "collide" : "do not collide");
    return colliding ? 0 : 1;
}

int CheckModel() {
    // The analysis window is half a travel of the flow.
    const double window = CQRDGoalUtils::GetAnalysisWindowLength();
    std::printf("model: analysis window length %g\n", window);
    return window == 0.5 ? 0 : 1;
}

}  // namespace

int main() { return CheckEngine() | CheckModel(); }
