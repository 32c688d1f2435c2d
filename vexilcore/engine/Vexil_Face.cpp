#include "engine/Vexil_Face.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/Vexil_Edge.h"
#include "engine/PairFrame.h"
#include "engine/SurfacePolish.h"
#include "faces/PlacedFaceCache.h"
#include "engine/Vexil_Instance.h"
#include "engine/Vexil_wrapper.h"
#include "faces/FaceFactory.h"
#include "faces/InstSetFace.h"
#include "geometry/Cone3d.h"
#include "geometry/Globals.h"
#include "geometry/Line3d.h"
#include "geometry/Plane3d.h"
#include "geometry/Surface3d.h"

namespace {
// The tessellation callback's answer for a face without a mesh.
constexpr int kNoTessellation = 1;
// SurfaceType codes beyond the analytic kinds are meshes.
constexpr int kLastAnalyticKind = 5;
// A cone apex this close (squared) to a closest point sends the pair through
// the remaining steps as well.
constexpr double kApexNearSq = 1e-12;

// Every index of the count * 3 list lies in [0, limit).
bool IndicesInRange(const int* indices, size_t count, int limit) {
    for (size_t i = 0; i < count; ++i)
        if (indices[i] < 0 || indices[i] >= limit) return false;
    return true;
}

// Finite, and still finite once rounded to the float of a mesh triangle.
bool FinitePoints(const double* xyz, size_t points) {
    for (size_t i = 0; i < 3 * points; ++i)
        if (!(std::fabs(xyz[i]) <= double(FLT_MAX))) return false;
    return true;
}

Vector3f ToFloat(const double* v) {
    return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
}

Vector3f FlatNormal(const Vector3f& a, const Vector3f& b, const Vector3f& c) {
    const Vector3f u{b.x - a.x, b.y - a.y, b.z - a.z}, v{c.x - a.x, c.y - a.y, c.z - a.z};
    Vector3f n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    Normalize3f(n);
    return n;
}

void Release(const HostCallbackTable& callbacks, void* array) {
    if (array && callbacks.freeArray) callbacks.freeArray(array);
}

}  // namespace

// A kind given at creation is known from the start, so its getter never
// takes a lock.
Vexil_Face::Vexil_Face(void* hostFace_, Vexil_wrapper* engine_, int32_t surfaceType_)
    : hostFace(hostFace_), engine(engine_), surfaceType(surfaceType_),
      surfaceTypeKnown(surfaceType_ != 0) {}

Vexil_Face::Vexil_Face(const Triangle& triangle, Vexil_wrapper* engine_)
    : engine(engine_), surfaceType(SurfacePlane), sense(1), surfaceTypeKnown(true) {
    const Vector3f* v = triangle.vertices;
    aabb = std::make_unique<AABB>();
    for (const Vector3f& corner : triangle.vertices) aabb->Extend(corner);
    const Point3d a{v[0].x, v[0].y, v[0].z}, b{v[1].x, v[1].y, v[1].z}, c{v[2].x, v[2].y, v[2].z};
    Vector3d u, w, n;
    Cross(Subtract(b, a, u), Subtract(c, a, w), n);
    Normalize(n);
    surface = std::make_unique<Plane3d>(n, Dot(n, a));
    const Point3d corners[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        ownEdges_.push_back(std::make_unique<Vexil_Edge>(engine_, nullptr, EdgeCurveSegment));
        auto segment = std::make_unique<Segment3d>();
        segment->Set(corners[i], corners[(i + 1) % 3]);
        ownEdges_.back()->curve = std::move(segment);
        // The segment is the edge: no caller stands behind it to be asked.
        ownEdges_.back()->curveTypeKnown.store(true);
        ownEdges_.back()->loaded = true;
        boundaryEdges.push_back(ownEdges_.back().get());
        edgeSenses.push_back(0);
    }
}

Vexil_Face::~Vexil_Face() { recordsFreed_.fetch_add(1, std::memory_order_acq_rel); }

std::unique_lock<std::recursive_mutex> Vexil_Face::LockForCallbacks() {
    if (engine && !engine->callbacksThreadSafe)
        return std::unique_lock<std::recursive_mutex>(engine->engineLock);
    return std::unique_lock<std::recursive_mutex>(loadLock_);
}

bool Vexil_Face::GetOBB(OBB* out, int) const {
    if (!out || !aabb) return false;
    OBB::FromAABB(*out, *aabb);
    return true;
}

void Vexil_Face::ProjectOnAxis(const Vector3f& axis, float& outMax, float& outMin) const {
    if (!aabb) {
        outMax = outMin = 0.0f;
        return;
    }
    aabb->ProjectOnAxis(axis, outMax, outMin);
}

bool Vexil_Face::BoxInSet(double out[6]) const {
    if (!aabb) return false;
    if (hostBoxKnown) {
        std::copy(hostBox, hostBox + 6, out);
        return true;
    }
    const Vector3f& lo = aabb->min;
    const Vector3f& hi = aabb->max;
    out[0] = lo.x, out[1] = lo.y, out[2] = lo.z, out[3] = hi.x, out[4] = hi.y, out[5] = hi.z;
    return true;
}

int Vexil_Face::GetSurfaceType() {
    if (surfaceTypeKnown.load(std::memory_order_acquire)) return surfaceType;
    {
        auto lock = LockForCallbacks();
        if (surfaceType == 0 && engine && engine->callbacks.getFaceSurfaceType) {
            int answer = 0;
            engine->callbacks.getFaceSurfaceType(hostFace, &answer);
            surfaceType = answer;
            surfaceTypeKnown.store(true, std::memory_order_release);
        }
    }
    return surfaceType;
}

int Vexil_Face::GetSense() {
    const int32_t known = sense.load(std::memory_order_acquire);
    if (known != 0) return known;
    auto lock = LockForCallbacks();
    if (sense.load(std::memory_order_relaxed) == 0 && engine && engine->callbacks.getFaceSense) {
        int answer = 0;
        engine->callbacks.getFaceSense(hostFace, &answer);
        sense.store(answer, std::memory_order_release);
    }
    return sense.load(std::memory_order_relaxed);
}

bool Vexil_Face::LoadTriangles() {
    // Once loaded the answer never changes; only the first load needs the lock.
    if (meshReady_.load(std::memory_order_acquire)) return hasMesh;
    auto lock = LockForCallbacks();
    if (meshLoaded) return hasMesh;
    struct Publish {
        std::atomic<bool>& ready;
        ~Publish() { ready.store(true, std::memory_order_release); }
    } publish{meshReady_};
    meshLoaded = true;
    hasMesh = false;
    const HostCallbackTable& callbacks = engine->callbacks;
    if (!callbacks.getFaceTessellation) return hasMesh;
    int vertexCount = 0, normalCount = 0, triangleCount = 0;
    double* vertices = nullptr;
    double* normals = nullptr;
    int* vertexIndices = nullptr;
    int* normalIndices = nullptr;
    const int rc = callbacks.getFaceTessellation(hostFace, &vertexCount, &vertices, &normalCount,
                                                 &normals, &triangleCount, &vertexIndices,
                                                 &normalIndices);
    if (rc == kNoTessellation) return hasMesh;
    // The indices are checked against the counts before any is followed.
    const size_t corners = 3 * static_cast<size_t>(std::max(triangleCount, 0));
    bool valid = vertexCount >= 0 && normalCount >= 0 && triangleCount >= 0;
    if (valid && triangleCount > 0) {
        valid = vertices && vertexIndices &&
                IndicesInRange(vertexIndices, corners, vertexCount) &&
                FinitePoints(vertices, static_cast<size_t>(vertexCount));
        if (valid && normals && normalIndices)
            valid = IndicesInRange(normalIndices, corners, normalCount) &&
                    FinitePoints(normals, static_cast<size_t>(normalCount));
    }
    if (!valid) {
        tessellationRefused_ = true;
        Release(callbacks, vertices);
        Release(callbacks, vertexIndices);
        Release(callbacks, normals);
        Release(callbacks, normalIndices);
        return hasMesh;
    }
    hasMesh = true;
    if (vertices && vertexIndices && triangleCount > 0) {
        triangles.resize(static_cast<size_t>(triangleCount));
        for (size_t t = 0; t < triangles.size(); ++t) {
            Triangle& tri = triangles[t];
            for (size_t c = 0; c < 3; ++c) {
                const size_t index = static_cast<size_t>(vertexIndices[3 * t + c]);
                tri.vertices[c] = ToFloat(vertices + 3 * index);
                if (normals && normalIndices)
                    tri.normals[c] =
                        ToFloat(normals + 3 * static_cast<size_t>(normalIndices[3 * t + c]));
            }
            if (!normals) {
                const Vector3f n = FlatNormal(tri.vertices[0], tri.vertices[1], tri.vertices[2]);
                tri.normals[0] = tri.normals[1] = tri.normals[2] = n;
            }
        }
    }
    Release(callbacks, vertices);
    Release(callbacks, vertexIndices);
    Release(callbacks, normals);
    Release(callbacks, normalIndices);
    return hasMesh;
}

OBBTree* Vexil_Face::GetTriangleTree() {
    // A built tree is published once and read without the lock afterwards.
    if (OBBTree* built = treeReady_.load(std::memory_order_acquire)) return built;
    std::lock_guard<std::recursive_mutex> guard(faceLock);
    if (!triangleTree) {
        LoadTriangles();
        std::vector<LeafGeometry*> leaves;
        leaves.reserve(triangles.size());
        for (Triangle& t : triangles) leaves.push_back(&t);
        triangleTree = std::make_unique<OBBTree>(leaves);
    }
    treeReady_.store(triangleTree.get(), std::memory_order_release);
    return triangleTree.get();
}

bool Vexil_Face::MeshDistance(const Transform3d* myTransform, Vexil_Face* other,
                              const Transform3d* otherTransform, double maxDistance,
                              DistanceResult& result) {
    // One face lock at a time, never both.
    const OBBTree* mine = GetTriangleTree();
    const OBBTree* theirs = other->GetTriangleTree();
    const Transform3d identity;
    OBBTree::Distance(mine, myTransform ? *myTransform : identity, theirs,
                      otherTransform ? *otherTransform : identity, maxDistance, result);
    return true;
}

namespace {
// Two mesh faces meet exactly where their triangle trees do (the lower kind's
// tree first, as the face-pair test orders them); trees that cannot meet
// spare the exact faces' construction.
bool MeshPairMisses(Vexil_Face* a, const Transform3d& ta, Vexil_Face* b, const Transform3d& tb) {
    const int kindA = a->GetSurfaceType(), kindB = b->GetSurfaceType();
    if (!vexil::detail::IsMeshKind(kindA) || !vexil::detail::IsMeshKind(kindB)) return false;
    if (kindA > kindB)
        return OBBTree::PlacedMeshesMiss(b->GetTriangleTree(), tb, a->GetTriangleTree(), ta);
    return OBBTree::PlacedMeshesMiss(a->GetTriangleTree(), ta, b->GetTriangleTree(), tb);
}
}  // namespace

bool Vexil_Face::MissesUnboxed(Vexil_Instance* myInstance, LeafGeometry* other,
                               Vexil_Instance* otherInstance) {
    const Transform3d identity;
    if (!MeshPairMisses(this, myInstance ? myInstance->transform : identity,
                        static_cast<Vexil_Face*>(other),
                        otherInstance ? otherInstance->transform : identity))
        return false;
    // Counted as the full test would count it.
    if (engine) engine->faceTestsCompared.fetch_add(1);
    return true;
}

bool Vexil_Face::Collide(const Transform3f*, Vexil_Instance* myInstance, LeafGeometry* other,
                         const Transform3f*, Vexil_Instance* otherInstance, const OBB& myBox,
                         const OBB& otherBox, std::vector<FacePair>* results) {
    auto* that = static_cast<Vexil_Face*>(other);
    const Transform3d identity;
    const Transform3d& mine = myInstance ? myInstance->transform : identity;
    const Transform3d& theirs = otherInstance ? otherInstance->transform : identity;
    if (Vexil_wrapper::NarrowPhaseFacePair(engine, this, mine, that, theirs, myBox, otherBox) != 1)
        return false;
    if (results) results->push_back({myInstance, this, otherInstance, that});
    return true;
}

namespace {
struct PlacedFace {
    Vexil_Face* record;
    const Transform3d* placement;
    int kind;
};

void SwapPoints(DistanceResult& r) {
    for (int i = 0; i < 3; ++i) std::swap(r.pointA[i], r.pointB[i]);
}

// A step writes its points in the order of its arguments; one run with the
// faces in the other roles works on the result turned round, so the first
// face's point stays first.
template <class Step>
int InOtherRoles(DistanceResult& r, Step step) {
    SwapPoints(r);
    const int rc = step();
    SwapPoints(r);
    return rc;
}

// The exact steps after the surface pair, in order; the first that meets a
// pair of kinds without an exact algorithm answers -1.
int RemainingSteps(InstSetFace& f1, InstSetFace& f2, const Box3d& box1, const Box3d& box2,
                   const Tolerance& tolerance, double& best, DistanceResult& r) {
    if (InstSetFace::VertexVertexDistance(&f1, &f2, &best, &r) < 0) return -1;
    if (InstSetFace::VertexEdgeDistance(&f1, &f2, tolerance, &best, &r) < 0) return -1;
    if (InOtherRoles(r, [&] {
            return InstSetFace::VertexEdgeDistance(&f2, &f1, tolerance, &best, &r);
        }) < 0)
        return -1;
    if (InstSetFace::EdgeEdgeDistance(&f1, &f2, tolerance, &best, &r) < 0) return -1;
    if (InstSetFace::EdgeSurfaceDistance(&f1, &f2, box2, tolerance, &best, &r) < 0) return -1;
    if (InOtherRoles(r, [&] {
            return InstSetFace::EdgeSurfaceDistance(&f2, &f1, box1, tolerance, &best, &r);
        }) < 0)
        return -1;
    if (InstSetFace::VertexSurfaceDistance(&f1, &f2, box2, tolerance, &best, &r) < 0) return -1;
    if (InOtherRoles(r, [&] {
            return InstSetFace::VertexSurfaceDistance(&f2, &f1, box1, tolerance, &best, &r);
        }) < 0)
        return -1;
    return 0;
}

// A closest point at a cone's apex: the surface pair's answer may miss a
// nearer pair on the boundary.
bool ApexNear(InstSetFace& face, int kind, const DistanceResult& r) {
    if (kind != SurfaceCone) return false;
    const auto* cone = static_cast<const Cone3d*>(face.GetSurface());
    if (!cone) return false;
    const Point3d a{r.pointA[0], r.pointA[1], r.pointA[2]};
    const Point3d b{r.pointB[0], r.pointB[1], r.pointB[2]};
    return DistanceSquared(cone->apex, a) < kApexNearSq || DistanceSquared(cone->apex, b) < kApexNearSq;
}

// Kinds whose surfaces the exact faces hold: the analytic ones, extrusions
// and revolutions.
bool HoldsExactSurface(int kind) {
    return (kind >= SurfacePlane && kind <= kLastAnalyticKind) || kind == SurfaceExtrusion ||
           kind == SurfaceRevolution;
}

// A mesh distance of two exact faces, polished on their surfaces; without
// exact faces the mesh's answer stands.
void MeshDistanceOn(PlacedFace& f1, PlacedFace& f2, InstSetFace* e1, InstSetFace* e2,
                    double tolerance, double best, DistanceResult& r) {
    const bool exact = e1 && e2;
    // A mesh stands off its exact face by its chords, which may exceed the
    // distance to beat: a pair polished on its surfaces is judged by its
    // polished distance.
    const double limit = exact ? best + vexil::detail::PolishReach(*e1, *e2) : best;
    f1.record->MeshDistance(f1.placement, f2.record, f2.placement, limit, r);
    r.estimate = false;
    if (!exact || r.status != vexil::kDistanceFound) return;
    r.estimate = !vexil::detail::PolishOnFaces(*e1, *e2, tolerance, r);
    if (!(r.distance < best)) {
        r.status = vexil::kDistanceNoneBelowLimit;
        r.distance = FLT_MAX;
        r.estimate = false;
    }
}

// The mesh finishes a pair the exact steps cannot measure; a distance the
// exact steps already accepted is kept unless the mesh does better.
void FinishByMesh(PlacedFace& f1, PlacedFace& f2, InstSetFace* e1, InstSetFace* e2,
                  double tolerance, double best, DistanceResult& r) {
    if (r.status != vexil::kDistanceFound) {
        MeshDistanceOn(f1, f2, e1, e2, tolerance, best, r);
        return;
    }
    DistanceResult mesh = r;
    MeshDistanceOn(f1, f2, e1, e2, tolerance, best, mesh);
    if (mesh.status == vexil::kDistanceFound && mesh.distance < r.distance) r = mesh;
}

// The face's box where the face is placed; a record without a box bounds
// nothing, and its points are judged by the face alone.
const OBB* FaceBoxIn(const Vexil_Face& record, const Transform3d& placement,
                     vexil::detail::FrameBox& out) {
    double box[6];
    if (record.BoxInSet(box)) {
        vexil::detail::BoxInFrame(box, placement, out);
        return &out.oriented;
    }
    out.aligned = Box3d{-HUGE_VAL, -HUGE_VAL, -HUGE_VAL, HUGE_VAL, HUGE_VAL, HUGE_VAL};
    return nullptr;
}
// The two exact faces of a distance, kept as the collision test keeps its
// own (null where a record gives none).
void KeptFaces(PlacedFace& f1, PlacedFace& f2, vexil::detail::FrameBox& box1,
               vexil::detail::FrameBox& box2, double linear, InstSetFace*& e1, InstSetFace*& e2) {
    vexil::detail::PlacedFacePair({f1.record, f1.placement, FaceBoxIn(*f1.record, *f1.placement, box1)},
                                  {f2.record, f2.placement, FaceBoxIn(*f2.record, *f2.placement, box2)},
                                  linear, e1, e2);
}
}  // namespace

int Vexil_Face::Distance(const Transform3d* myTransform, LeafGeometry* other,
                         const Transform3d* otherTransform, double maxDistance,
                         DistanceResult* out) {
    if (!out) return vexil::kDistanceNoneBelowLimit;
    // Both faces are measured in a frame that moves with this face's
    // instance, in its unit for the engine's tolerance; the distance and the
    // closest points are carried back to world space.
    const Transform3d identity;
    vexil::detail::RecordFrame frame;
    frame.Set(myTransform ? *myTransform : identity, otherTransform ? *otherTransform : identity,
              engine ? vexil::detail::FrameUnit(engine->faceTolerance.linear) : 1.0);
    std::optional<ActiveToleranceScope> scope;
    if (engine) scope.emplace(frame.unit * engine->faceTolerance.linear);
    DistanceResult& r = *out;
    r.distance = FLT_MAX;
    r.estimate = false;
    r.status = vexil::kDistanceNoneBelowLimit;
    double best = maxDistance * frame.unit;

    PlacedFace mine{this, &frame.first, GetSurfaceType()};
    auto* that = static_cast<Vexil_Face*>(other);
    PlacedFace theirs{that, &frame.second, that->GetSurfaceType()};
    const bool swapped = theirs.kind < mine.kind;
    PlacedFace& f1 = swapped ? theirs : mine;
    PlacedFace& f2 = swapped ? mine : theirs;

    // The engine's tolerance, the one the collision test uses.
    const double linear =
        frame.unit * (engine ? engine->faceTolerance.linear : InstSetFace::kFaceLinearTolerance);
    if (f1.kind > kLastAnalyticKind || f2.kind > kLastAnalyticKind) {
        // No distance class serves the pair: its mesh distance, polished on
        // the exact surfaces where both faces have them.
        vexil::detail::FrameBox box1, box2;
        InstSetFace* e1 = nullptr;
        InstSetFace* e2 = nullptr;
        if (HoldsExactSurface(f1.kind) && HoldsExactSurface(f2.kind)) {
            KeptFaces(f1, f2, box1, box2, linear, e1, e2);
            const Tolerance tolerance{linear, frame.unit * (engine ? engine->faceTolerance.angular
                                                                   : InstSetFace::kFaceAngularTolerance)};
            for (InstSetFace* f : {e1, e2})
                if (f) f->tolerance3d = f->tolerance2d = tolerance;
        }
        MeshDistanceOn(f1, f2, e1, e2, linear, best, r);
    } else {
        vexil::detail::FrameBox box1, box2;
        InstSetFace* e1 = nullptr;
        InstSetFace* e2 = nullptr;
        KeptFaces(f1, f2, box1, box2, linear, e1, e2);
        if (!e1 || !e2) {
            // A face the exact model cannot serve is measured by its mesh.
            FinishByMesh(f1, f2, e1, e2, linear, best, r);
        } else {
            const Tolerance tolerance =
                engine ? Tolerance{linear, frame.unit * engine->faceTolerance.angular}
                       : InstSetFace::ActiveFaceTolerance();
            for (InstSetFace* f : {e1, e2}) f->tolerance3d = f->tolerance2d = tolerance;
            const int rc = InstSetFace::SurfaceSurfaceDistance(
                e1, e2, box1.aligned, box2.aligned, tolerance, &best, &r);
            const bool apex = rc == 1 && (ApexNear(*e1, f1.kind, r) || ApexNear(*e2, f2.kind, r));
            if ((rc != 1 || apex) &&
                (rc < 0 ||
                 RemainingSteps(*e1, *e2, box1.aligned, box2.aligned, tolerance, best, r) < 0))
                FinishByMesh(f1, f2, e1, e2, linear, best, r);
        }
    }
    if (swapped) SwapPoints(r);
    frame.PointToWorld(r.pointA);
    frame.PointToWorld(r.pointB);
    if (r.status == vexil::kDistanceFound && frame.unit != 1.0) {
        r.distance /= frame.unit;
        r.maxDistance /= frame.unit;
    }
    return r.status;
}
