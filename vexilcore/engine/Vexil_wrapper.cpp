/*
 * Implements the operations the caller drives: creating, placing and deleting sets, instances,
 * faces and edges, storing callbacks and reading out collision results. The wrapper owns sets,
 * instances and edges, and each set owns its faces, so the pointers handed out last until the
 * object is deleted or releaseAll runs. Results, grid and active list only point at instances,
 * which is why Unlink comes before an instance is erased. Placements pass IsPlacement before they
 * are stored and then mark the instance as moved. Return code 0 means done and 1 a refused
 * argument.
 */
#include "engine/Vexil_wrapper.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/BroadphaseGrid.h"
#include "engine/Vexil_Edge.h"
#include "engine/Vexil_Face.h"
#include "engine/Vexil_Instance.h"
#include "engine/Vexil_Set.h"
#include "geometry/Globals.h"

namespace {
// The angular tolerance that goes with every linear one.
constexpr double kEngineAngularTolerance = 1e-4;
// The face-pair test's angular tolerance is this fraction of the linear one.
constexpr double kFaceAngularPerLinear = 10.0;

// A placement's rotation rows are orthonormal, and its determinant one,
// within this: rotations the caller rounded from float still pass.
constexpr double kRotationTolerance = 1e-6;
// The face kinds createFace accepts; 0 asks the caller later.
constexpr int kLastFaceKind = 9;

// Whether the matrix is a placement the engine can work with: a proper
// rotation, a finite translation and a positive finite scale. Elements 12-14
// are not read.
bool IsPlacement(const double m[16]) {
    const int used[13] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 15};
    for (int i : used)
        if (!std::isfinite(m[i])) return false;
    // A positive scale keeps each box's minimum below its maximum when an instance computes its
    // world box.
    if (!(m[15] > 0.0)) return false;
    const double* rows[3] = {m, m + 4, m + 8};
    for (int i = 0; i < 3; ++i) {
        // Starts at i because the products are symmetric: six of them cover unit length (i equal
        // to j) and right angles (i not equal to j).
        for (int j = i; j < 3; ++j) {
            const double dot =
                rows[i][0] * rows[j][0] + rows[i][1] * rows[j][1] + rows[i][2] * rows[j][2];
            if (std::fabs(dot - (i == j ? 1.0 : 0.0)) > kRotationTolerance) return false;
        }
    }
    const double* a = rows[0];
    const double* b = rows[1];
    const double* c = rows[2];
    // Orthonormal rows alone would let a mirror through: the diagonal 1, 1, -1 passes the loop
    // above but has determinant -1 and is refused here.
    const double det = a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                       a[2] * (b[0] * c[1] - b[1] * c[0]);
    return std::fabs(det - 1.0) <= kRotationTolerance;
}

// Row-major: rotation rows 0-2, 4-6, 8-10, translation 3, 7, 11, scale 15.
Transform3d TransformFromMatrix(const double m[16]) {
    Transform3d x;
    const double rotation[9] = {m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]};
    x.Set(rotation, Vector3d{m[3], m[7], m[11]}, m[15]);
    return x;
}

template <typename T>
T* Find(const std::vector<std::unique_ptr<T>>& list, const T* item) {
    // Compares addresses only and never follows item, so a pointer to an object already deleted
    // can be looked up.
    for (const auto& p : list) {
        if (p.get() == item) return p.get();
    }
    return nullptr;
}

template <typename T>
void Erase(std::vector<std::unique_ptr<T>>& list, const T* item) {
    // The item must be in the list: erasing at end() is undefined, so callers run Find first.
    // Erasing also destroys the object.
    list.erase(std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == item; }));
}
}  // namespace

Vexil_Engine::Vexil_Engine() = default;
// Takes nothing over from the source; the copy starts out like a default-constructed engine.
Vexil_Engine::Vexil_Engine(const Vexil_Engine&) {}
// Leaves the target as it was.
Vexil_Engine& Vexil_Engine::operator=(const Vexil_Engine&) { return *this; }
Vexil_Engine::~Vexil_Engine() = default;

extern "C" {
// The caller owns the engine and gives it back through vexilDeleteEngine.
Vexil_Engine* vexilCreateEngine() { return new Vexil_wrapper(); }

// The cast gives null for a null pointer or an engine of another class, and deleting null does
// nothing.
void vexilDeleteEngine(Vexil_Engine* engine) { delete dynamic_cast<Vexil_wrapper*>(engine); }

void vexil_assert(bool) {}
}

Vexil_wrapper::Vexil_wrapper() { setTolerance(vexil::kDefaultLinearTolerance); }

// Done in the destructor body, while all members still exist, because each instance takes itself
// off the changed list as it is destroyed.
Vexil_wrapper::~Vexil_wrapper() { releaseAll(); }

int Vexil_wrapper::createSet(void* hostSet, Vexil_Set** out) {
    // The list holds unique_ptr, so the address handed out stays the same when the vector grows.
    sets.push_back(std::make_unique<Vexil_Set>(hostSet, this));
    *out = sets.back().get();
    return 0;
}

int Vexil_wrapper::createInstance(void* hostInstance, Vexil_Set* set, Vexil_Instance** out,
                                  const double matrix[16]) {
    if (!out) return 1;
    *out = nullptr;
    // The order counts: the set must belong to this engine, and matrix is tested for null before
    // IsPlacement reads it. A refused call leaves *out null.
    if (!set || !Find(sets, set) || !matrix || !IsPlacement(matrix)) return 1;
    auto instance = std::make_unique<Vexil_Instance>(hostInstance, set, this);
    *out = instance.get();
    // The matrix has already passed IsPlacement, so the return code needs no look.
    SetTransform(instance.get(), matrix);
    instances.push_back(std::move(instance));
    return 0;
}

// Clears the grid, the results and the active list of an instance about to be erased; afterwards
// nothing there points at freed memory. The changed list is left to the instance's destructor.
void Vexil_wrapper::Unlink(Vexil_Instance* instance) {
    if (grid) grid->Remove(instance);
    removeInstanceResults(instance);
    if (activeInstances) {
        auto& list = *activeInstances;
        // Removes every occurrence, as setActiveInstances stores the caller's list as given and
        // may hold an instance twice.
        list.erase(std::remove(list.begin(), list.end(), instance), list.end());
    }
}

int Vexil_wrapper::deleteSet(Vexil_Set* set) {
    // Instances go before their set because they keep a plain pointer to it.
    for (auto it = instances.begin(); it != instances.end();) {
        if ((*it)->set == set) {
            Unlink(it->get());
            // erase returns the following element, so only the other branch advances the iterator.
            it = instances.erase(it);
        } else {
            ++it;
        }
    }
    if (!Find(sets, set)) return 1;
    Erase(sets, set);
    return 0;
}

int Vexil_wrapper::deleteInstance(Vexil_Instance* instance) {
    // Looked up first: a stale or foreign pointer is refused without touching it.
    if (!Find(instances, instance)) return 1;
    Unlink(instance);
    Erase(instances, instance);
    return 0;
}

void Vexil_wrapper::removeInstanceResults(Vexil_Instance* instance) {
    // An instance can stand on either side of a pair, so both sides are compared here and in the
    // face pairs below.
    std::erase_if(instancePairResults, [&](const InstancePair& p) {
        return p.first == instance || p.second == instance;
    });
    std::erase_if(facePairResults, [&](const FacePair& p) {
        return p.instanceA == instance || p.instanceB == instance;
    });
}

int Vexil_wrapper::createFace(Vexil_Set* set, void* hostFace, int surfaceType, Vexil_Face** out) {
    if (out) *out = nullptr;
    // Kind 0 is accepted as not yet known; below 0 and above 9 is refused before the set is
    // changed.
    if (!set || !Find(sets, set) || surfaceType < 0 || surfaceType > kLastFaceKind) return 1;
    set->faces.push_back(std::make_unique<Vexil_Face>(hostFace, this, surfaceType));
    ++set->faceCount;
    if (out) *out = set->faces.back().get();
    return 0;
}

int Vexil_wrapper::setFaceAttributes(Vexil_Face* face, const int values[3]) {
    for (int i = 0; i < 3; ++i) face->attributes[i] = values[i];
    face->hasAttributes = true;
    return 0;
}

int Vexil_wrapper::createEdge(void* hostEdge, int curveType, Vexil_Edge** out) {
    edges.push_back(std::make_unique<Vexil_Edge>(this, hostEdge, curveType));
    *out = edges.back().get();
    return 0;
}

int Vexil_wrapper::addEdgeToFace(Vexil_Edge* edge, Vexil_Face* face, int sense) {
    if (!edge || !face) return 1;
    face->boundaryEdges.push_back(edge);
    // Kept in step with boundaryEdges: the sense at index i belongs to the edge at index i.
    face->edgeSenses.push_back(sense);
    // An edge records its first two uses. A seam added twice to one face fills both places, so
    // IsClosed does not take it for an open edge. A third face lists the edge without being
    // recorded in it.
    if (!edge->face1) {
        edge->face1 = face;
    } else if (!edge->face2) {
        edge->face2 = face;
    }
    return 0;
}

int Vexil_wrapper::transformInstance(Vexil_Instance* instance, const double matrix[16]) {
    if (!instance || !matrix || !IsPlacement(matrix)) return 1;
    Transform3d m = TransformFromMatrix(matrix);
    // Combines the new matrix with the placement already there, whereas SetTransform replaces it.
    m.Compose(instance->transform);
    instance->transform = m;
    instance->MarkMoved();
    return 0;
}

int Vexil_wrapper::SetTransform(Vexil_Instance* instance, const double matrix[16]) {
    if (!instance || !matrix || !IsPlacement(matrix)) return 1;
    instance->transform = TransformFromMatrix(matrix);
    // Without the mark, the next computation would have no sign that this instance's pairs need
    // testing again.
    instance->MarkMoved();
    return 0;
}

int Vexil_wrapper::clearMovedFlags() {
    // Every moved instance is listed.
    changed.ClearMoved();
    return 0;
}

// The dropped pairs have to be found again, so every instance is marked as moved, although no
// placement has changed.
void Vexil_wrapper::clearResults() {
    instancePairResults.clear();
    facePairResults.clear();
    for (auto& instance : instances) instance->MarkMoved();
}

// Goes from what points to what is pointed at: results, grid and active list first, then
// instances, which refer to sets, then sets with their faces, then edges. Callbacks and tolerances
// stay.
void Vexil_wrapper::releaseAll() {
    instancePairResults.clear();
    facePairResults.clear();
    // The grid and the active list only point at instances.
    grid.reset();
    if (activeInstances) activeInstances->clear();
    instances.clear();
    sets.clear();
    edges.clear();
}

void Vexil_wrapper::setInstanceName(Vexil_Instance* instance, const char* name) {
    if (!instance) return;
    // A null name therefore clears the stored one.
    instance->name.reset();
    if (!name) return;
    const std::size_t length = std::strlen(name);
    // The extra byte holds the terminator: "abc" takes four.
    instance->name = std::make_unique<char[]>(length + 1);
    std::memcpy(instance->name.get(), name, length + 1);
}

void Vexil_wrapper::setSetBoxCallback(SetBoxCallback callback) { callbacks.getSetBox = callback; }
void Vexil_wrapper::setFaceBoxCallback(FaceBoxCallback callback) { callbacks.getFaceBox = callback; }
void Vexil_wrapper::setFaceSurfaceTypeCallback(FaceSurfaceTypeCallback callback) {
    callbacks.getFaceSurfaceType = callback;
}
void Vexil_wrapper::setFaceSenseCallback(FaceSenseCallback callback) {
    callbacks.getFaceSense = callback;
}
// A face keeps the surface it has loaded, so a new callback here or in the other surface setters
// reaches only faces that have no settled answer yet.
void Vexil_wrapper::setPlaneCallback(PlaneCallback callback) { callbacks.getPlane = callback; }
void Vexil_wrapper::setSphereCallback(SphereCallback callback) { callbacks.getSphere = callback; }
void Vexil_wrapper::setCylinderCallback(CylinderCallback callback) {
    callbacks.getCylinder = callback;
}
void Vexil_wrapper::setConeCallback(ConeCallback callback) { callbacks.getCone = callback; }
void Vexil_wrapper::setTorusCallback(TorusCallback callback) { callbacks.getTorus = callback; }
void Vexil_wrapper::setExtrusionCallback(ExtrusionCallback callback) {
    callbacks.getExtrusion = callback;
}
void Vexil_wrapper::setRevolutionCallback(RevolutionCallback callback) {
    callbacks.getRevolution = callback;
}
void Vexil_wrapper::setFaceTessellationCallback(FaceTessellationCallback callback) {
    callbacks.getFaceTessellation = callback;
}
void Vexil_wrapper::setEdgeCurveTypeCallback(EdgeCurveTypeCallback callback) {
    callbacks.getEdgeCurveType = callback;
}
void Vexil_wrapper::setEdgeParamRangeCallback(EdgeParamRangeCallback callback) {
    callbacks.getEdgeParamRange = callback;
}
void Vexil_wrapper::setLineCallback(LineCallback callback) { callbacks.getLine = callback; }
void Vexil_wrapper::setCircleCallback(CircleCallback callback) { callbacks.getCircle = callback; }
void Vexil_wrapper::setEllipseCallback(EllipseCallback callback) {
    callbacks.getEllipse = callback;
}
void Vexil_wrapper::setBSplineCurveCallback(BSplineCurveCallback callback) {
    callbacks.getBSplineCurve = callback;
}
void Vexil_wrapper::setEvaluateCurveCallback(EvaluateCurveCallback callback) {
    callbacks.evaluateCurve = callback;
}
void Vexil_wrapper::setTessellateCurveCallback(TessellateCurveCallback callback) {
    callbacks.tessellateCurve = callback;
}
void Vexil_wrapper::setGridUserData(void* data) { callbacks.gridUserData = data; }
void Vexil_wrapper::setPairFilterCallback(PairFilterCallback callback) {
    callbacks.filterPair = callback;
}
// Needed for SplineAnswer::Release to hand spline arrays back; while it is null they are not
// returned.
void Vexil_wrapper::setFreeArrayCallback(FreeArrayCallback callback) {
    callbacks.freeArray = callback;
}

int Vexil_wrapper::getCollidingInstancePairs(int capacity, void** hostA, void** hostB,
                                             int* count) {
    const int results = int(instancePairResults.size());
    *count = results;
    // Capacity 0 or a missing array asks for the total only, so the caller can size its arrays and
    // call again. With 7 results and capacity 5, count becomes 5 and the first five pairs are
    // written.
    if (capacity == 0 || !hostA || !hostB) return 0;
    *count = std::min(capacity, results);
    for (int i = 0; i < *count; ++i) {
        const InstancePair& p = instancePairResults[std::size_t(i)];
        hostA[i] = p.first->hostInstance;
        hostB[i] = p.second->hostInstance;
    }
    return 0;
}

int Vexil_wrapper::getCollidingFacePairs(int capacity, void** hostFaceA, void** hostInstanceA,
                                         void** hostFaceB, void** hostInstanceB, int* count) {
    const int results = int(facePairResults.size());
    *count = results;
    if (capacity == 0 || !hostFaceA || !hostInstanceA || !hostFaceB || !hostInstanceB) return 0;
    *count = std::min(capacity, results);
    // Entry i of all four arrays describes one pair, each face next to the instance it was hit in.
    for (int i = 0; i < *count; ++i) {
        const FacePair& p = facePairResults[std::size_t(i)];
        hostFaceA[i] = p.faceA->hostFace;
        hostInstanceA[i] = p.instanceA->hostInstance;
        hostFaceB[i] = p.faceB->hostFace;
        hostInstanceB[i] = p.instanceB->hostInstance;
    }
    return 0;
}

int Vexil_wrapper::isFaceColliding(Vexil_Face* face, Vexil_Instance* instance, bool* out) {
    if (!out) return 1;
    *out = std::any_of(facePairResults.begin(), facePairResults.end(), [&](const FacePair& p) {
        // Face and instance must match on the same side, because all instances of a set share its
        // faces and a hit in one says nothing about another.
        return (p.instanceA == instance && p.faceA == face) ||
               (p.instanceB == instance && p.faceB == face);
    });
    return 0;
}

int Vexil_wrapper::setActiveInstances(int count, Vexil_Instance** list) {
    // A count of 0 ends the selection and needs no list.
    if (count == 0) {
        if (!activeInstances || activeInstances->empty()) return 0;
        for (Vexil_Instance* instance : *activeInstances) instance->active = true;
        activeInstances->clear();
        return 0;
    }
    // Refused before anything changes, so the earlier selection stays in force.
    if (!list) return 1;
    if (!activeInstances) {
        activeInstances = std::make_unique<std::vector<Vexil_Instance*>>();
    } else {
        activeInstances->clear();
    }
    // All are switched off first, so that only the listed ones end up active. Every entry of list
    // must point at a live instance.
    for (auto& instance : instances) instance->active = false;
    for (int i = 0; i < count; ++i) {
        list[i]->active = true;
        activeInstances->push_back(list[i]);
    }
    return 0;
}

// Only the linear value is the caller's choice; the engine's angular tolerance stays fixed. The
// cosine is stored with it, so the two have to be changed together.
void Vexil_wrapper::setTolerance(double linear) {
    linearTolerance = linear;
    angularTolerance = kEngineAngularTolerance;
    LinearTolerance = linear;
    AngularTolerance = kEngineAngularTolerance;
    CosAngularTolerance = std::cos(kEngineAngularTolerance);
    // A linear tolerance of 0.001 gives the face-pair test an angular one of 0.0001.
    faceTolerance = {linear, linear / kFaceAngularPerLinear};
}

void Vexil_wrapper::noOperation() {}
void Vexil_wrapper::setReservedFlag(bool value) { reservedFlag = value; }
void Vexil_wrapper::setCallbacksThreadSafe(bool value) { callbacksThreadSafe = value; }
void Vexil_wrapper::setParallelMidphase(bool value) { parallelMidphase = value; }
void Vexil_wrapper::setReportTouching(bool value) { reportTouching = value; }
void Vexil_wrapper::setVerbose(bool value) { verbose = value; }
// Keeps only the pointer, so the object must live as long as the engine may use it.
void Vexil_wrapper::setProgressCallback(ProgressCallback* callback) { progress = callback; }

// Not a plain read: Status may load the surface, edges or mesh of the face and so call back into
// the caller.
int Vexil_wrapper::getFaceStatus(Vexil_Face* face, int* status) {
    if (!face || !status) return 1;
    *status = face->Status();
    return 0;
}
