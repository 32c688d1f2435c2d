#include "engine/Vexil_Set.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <unordered_set>

#include "engine/Vexil_Edge.h"
#include "engine/Vexil_Face.h"
#include "engine/Vexil_wrapper.h"

namespace {
// The kind of a face given only as a tessellation.
constexpr int kMeshOnlyKind = 6;

// Finite within float range (the boxes are kept in float) and not inside
// out on any axis.
bool UsableBox(const double b[6]) {
    for (int k = 0; k < 6; ++k)
        if (!(std::fabs(b[k]) <= double(FLT_MAX))) return false;
    return b[0] <= b[3] && b[1] <= b[4] && b[2] <= b[5];
}
}  // namespace

Vexil_Set::Vexil_Set(void* hostSet_, Vexil_wrapper* engine_) : hostSet(hostSet_), engine(engine_) {}

Vexil_Set::~Vexil_Set() = default;

void Vexil_Set::LoadFaceBoxes() {
    for (const std::unique_ptr<Vexil_Face>& face : faces) {
        if (face->aabb || !engine || !engine->callbacks.getFaceBox) continue;
        double bounds[6] = {0, 0, 0, 0, 0, 0};
        {
            auto lock = face->LockForCallbacks();
            engine->callbacks.getFaceBox(face->hostFace, bounds);
        }
        auto aabb = std::make_unique<AABB>();
        if (!UsableBox(bounds)) {
            // A box that bounds nothing: the face is refused, and its empty
            // box overlaps no other.
            face->boxRefused = true;
            aabb->min = aabb->max = {0.0f, 0.0f, 0.0f};
            face->aabb = std::move(aabb);
            continue;
        }
        aabb->min = {static_cast<float>(bounds[0]), static_cast<float>(bounds[1]),
                     static_cast<float>(bounds[2])};
        aabb->max = {static_cast<float>(bounds[3]), static_cast<float>(bounds[4]),
                     static_cast<float>(bounds[5])};
        face->aabb = std::move(aabb);
        std::copy(bounds, bounds + 6, face->hostBox);
        face->hostBoxKnown = true;
    }
}

bool Vexil_Set::IsClosed() {
    if (closedKnown) return closed;
    closedKnown = true;
    closed = true;
    if (faces.size() == 1 && faces[0]->GetSurfaceType() == kMeshOnlyKind) {
        closed = false;
        return closed;
    }
    // Faces with an open edge seed a flood over shared edges; what it reaches
    // belongs to an open shell.
    std::vector<Vexil_Face*> queue;
    std::unordered_set<Vexil_Face*> queued;
    for (const std::unique_ptr<Vexil_Face>& face : faces) {
        const bool open = std::any_of(face->boundaryEdges.begin(), face->boundaryEdges.end(),
                                      [](const Vexil_Edge* e) { return e && !e->face2; });
        if (open && queued.insert(face.get()).second) queue.push_back(face.get());
    }
    if (queue.empty()) return closed;
    while (!queue.empty()) {
        Vexil_Face* face = queue.back();
        queue.pop_back();
        if (face->openBoundary) continue;
        face->openBoundary = true;
        for (const Vexil_Edge* e : face->boundaryEdges) {
            if (!e) continue;
            for (Vexil_Face* next : {e->face1, e->face2})
                if (next && !next->openBoundary) queue.push_back(next);
        }
    }
    closed = !std::all_of(faces.begin(), faces.end(),
                          [](const std::unique_ptr<Vexil_Face>& f) { return f->openBoundary; });
    return closed;
}
