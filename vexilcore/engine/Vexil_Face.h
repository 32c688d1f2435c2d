#pragma once
// The engine's record of one face of a set. The caller gives only a handle, a
// surface kind (or 0) and the boundary edges; box, kind, sense and
// tessellation are asked from the caller the first time they are needed and
// kept. A face is a leaf of its set's face tree.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/OBB.h"
#include "engine/OBBTree.h"
#include "engine/Triangle.h"

class Vexil_wrapper;
class Vexil_Edge;
class Surface3d;

class Vexil_Face final : public LeafGeometry {
public:
    Vexil_Face(void* hostFace_, Vexil_wrapper* engine_, int32_t surfaceType_);
    // A plane face of one mesh triangle, with its own three edges.
    Vexil_Face(const Triangle& triangle, Vexil_wrapper* engine_);
    ~Vexil_Face();
    // Records freed so far in this process: what is kept by a record's
    // address is stale once this moves.
    static uint64_t RecordsFreed() { return recordsFreed_.load(std::memory_order_acquire); }
    Vexil_Face(const Vexil_Face&) = delete;
    Vexil_Face& operator=(const Vexil_Face&) = delete;

    // False for a null output or a face whose box was not loaded yet.
    bool GetOBB(OBB* out, int leafIndex) const override;
    void ProjectOnAxis(const Vector3f& axis, float& outMax, float& outMin) const override;
    // The face-pair test places the faces in the frame of the pair, built
    // in double from the instances' own transforms, with boxes from the
    // records; the float transforms are not used, the world boxes only for a
    // record without a box of its own.
    bool Collide(const Transform3f* myTransform, Vexil_Instance* myInstance, LeafGeometry* other,
                 const Transform3f* otherTransform, Vexil_Instance* otherInstance,
                 const OBB& myBox, const OBB& otherBox, std::vector<FacePair>* results) override;
    // Two mesh faces whose triangle trees cannot meet.
    bool MissesUnboxed(Vexil_Instance* myInstance, LeafGeometry* other,
                       Vexil_Instance* otherInstance) override;
    // Face/face distance, measured in the frame of the pair; the result's
    // points are in world space, the first on this face.
    int Distance(const Transform3d* myTransform, LeafGeometry* other,
                 const Transform3d* otherTransform, double maxDistance,
                 DistanceResult* out) override;

    // Held around every caller question about this face: the engine lock,
    // or this face's own when the caller's callbacks are thread-safe.
    std::unique_lock<std::recursive_mutex> LockForCallbacks();

    int GetSurfaceType();
    int GetSense();
    // The face's exact surface: null for a mesh kind, or when the face's
    // exact data were refused (its surface, or a boundary edge's curve; see
    // FaceSurfaceRefused and FaceEdgeRefused), so that the face is measured
    // by its mesh.
    Surface3d* GetSurface();
    // The surface alone, built from the caller's answer for the kind on first
    // use; null for a mesh kind, a missing callback or an answer that is not
    // a surface. Read while an edge of this face loads, so it loads no edge.
    Surface3d* LoadSurface();
    // The FaceStatus of the host data, loading what a test would load.
    int Status();
    // Unit normal of the surface at p (the face sense not applied).
    bool SurfaceNormal(const Point3d& p, Vector3d& out);
    // Normal curvature of the surface at p along the unit direction d; 0 for
    // kinds without a rule.
    double NormalCurvature(const Point3d& p, const Vector3d& d);
    // Reads the tessellation once; true when the face has one. A tessellation
    // with an index out of range or a non-finite vertex is refused: the face
    // then has none.
    bool LoadTriangles();
    // Built on first use under faceLock; empty when the face has no mesh.
    OBBTree* GetTriangleTree();
    // Distance of the two faces' triangle meshes; the first point lies on
    // this face.
    bool MeshDistance(const Transform3d* myTransform, Vexil_Face* other,
                      const Transform3d* otherTransform, double maxDistance,
                      DistanceResult& result);
    // A point on or near the face in its set's coordinates, the start of the
    // containment test's rays (Containment.cpp).
    Point3d ReferencePoint();

    // The face's box in its set's coordinates: the caller's doubles, or the
    // float box widened when no double one was kept; false without a box.
    bool BoxInSet(double out[6]) const;

    void* hostFace = nullptr;
    std::vector<Triangle> triangles;  // filled once; the triangle tree points into it
    std::unique_ptr<AABB> aabb;       // in the set's coordinates
    // The caller's answer behind aabb, kept for the exact tests' boxes.
    double hostBox[6] = {0, 0, 0, 0, 0, 0};
    bool hostBoxKnown = false;
    // The caller's box was not finite or inside out (FaceBoxRefused).
    bool boxRefused = false;
    Vexil_wrapper* engine = nullptr;
    std::vector<Vexil_Edge*> boundaryEdges;
    std::vector<int32_t> edgeSenses;  // one per boundary edge
    int32_t surfaceType = 0;          // 0: to be asked
    std::atomic<int32_t> sense{0};    // 0: to be asked; 2: opposite to the surface normal
    std::recursive_mutex faceLock;    // guards triangleTree and the exact face's edge list
    std::unique_ptr<Surface3d> surface;
    std::unique_ptr<OBBTree> triangleTree;
    bool meshLoaded = false;
    bool hasMesh = false;
    bool openBoundary = false;          // on an open shell; set by Vexil_Set::IsClosed
    int32_t attributes[3] = {0, 0, 0};  // the caller's, read by nobody
    bool hasAttributes = false;
    std::atomic<bool> surfaceTypeKnown{false};

private:
    static inline std::atomic<uint64_t> recordsFreed_{0};
    // Whether every boundary edge's curve was built; checked once the edges
    // have settled (a missing callback is asked again next time).
    bool BoundaryUsable();
    // Set once the tessellation has been read and the triangle tree built:
    // later calls answer without taking a lock.
    std::atomic<bool> meshReady_{false};
    std::atomic<OBBTree*> treeReady_{nullptr};
    // Serialises this face's own lazy loads when the caller's callbacks are
    // declared thread-safe (the engine lock is not taken then).
    std::recursive_mutex loadLock_;
    // What was refused at the first load, never asked again.
    bool surfaceRefused_ = false;  // under the callback lock
    std::atomic<bool> surfaceReady_{false};  // surface built or refused: read without the lock
    bool tessellationRefused_ = false;
    std::atomic<bool> boundaryChecked_{false};
    std::atomic<bool> boundaryRefused_{false};
    // The edges of a face made from a triangle; empty for the caller's faces.
    std::vector<std::unique_ptr<Vexil_Edge>> ownEdges_;
};
