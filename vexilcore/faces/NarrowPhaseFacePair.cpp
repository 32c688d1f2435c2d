#include "engine/OBBTree.h"
#include "engine/Vexil_Face.h"
#include "engine/Vexil_wrapper.h"

// Faces without an exact test are compared by their triangle trees, stopping
// at the first pair of triangles that meet: crossing, or coplanar with the
// same facing (the volumes behind them overlap). Faces that merely touch do
// not collide here.
int Vexil_wrapper::NarrowPhaseFacePair(Vexil_wrapper* engine, Vexil_Face* a, const Transform3d& ta,
                                       Vexil_Face* b, const Transform3d& tb, const OBB&,
                                       const OBB&) {
    // Coinciding faces count as the overlap of the volumes behind them, as
    // the exact test has it: only between closed shells, unless touching is
    // reported.
    const bool coplanarMeets =
        (engine && engine->reportTouching) || (!a->openBoundary && !b->openBoundary);
    const bool hit = OBBTree::CollidePlaced(a->GetTriangleTree(), ta, nullptr,
                                            b->GetTriangleTree(), tb, nullptr, nullptr,
                                            coplanarMeets);
    if (engine) {
        engine->faceTestsCompared.fetch_add(1);
        if (hit) engine->faceTestsColliding.fetch_add(1);
    }
    return hit ? 1 : 0;
}
