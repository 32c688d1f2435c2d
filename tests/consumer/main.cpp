// A host program built against the installed components only: it creates an
// engine, loads two overlapping boxes and computes, asks the model's goal
// rules one question and loads a task text into a project. Exits non-zero
// when an answer is wrong.
#include <cstdio>

#include "TessellatedParts.h"
#include "engine/vexilcore.h"
#include "features/QRDRuleUtils.h"
#include "project/IQRDProjectProperties.h"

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
    if (window != 0.5) return 1;

    boost::shared_ptr<IQRDProjectProperties> project = QRDLoadingFromConfig::Instance();
    if (!project) return 1;
    const wchar_t* text =
        L"consumer task\nversion 1\n<ProjectName value=\"Consumer\">\n<ProblemType value=\"4\">\n"
        L"</settings>\n";
    if (project->LoadFromText(text) != 0) return 1;
    unsigned problem = 0;
    if (project->GetProblemType(problem) != 0) return 1;
    std::printf("model: task text loaded, problem type %u\n", problem);
    return problem == 4 ? 0 : 1;
}

}  // namespace

int main() { return CheckEngine() | CheckModel(); }
