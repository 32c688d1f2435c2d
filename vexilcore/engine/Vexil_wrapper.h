#pragma once
// The engine behind the exported interface: it owns the scene's records, the
// broadphase grid, the results, the caller's callbacks and options.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/ChangedInstances.h"
#include "engine/Midphase.h"
#include "engine/OBB.h"
#include "engine/vexilcore.h"
#include "geometry/Transform3d.h"

class BroadphaseGrid;

// The {linear, angular} pair that the face-pair test copies into both faces.
struct FaceToleranceRecord {
    double linear = 0.0;
    double angular = 0.0;
};

class Vexil_wrapper final : public Vexil_Engine {
public:
    Vexil_wrapper();
    ~Vexil_wrapper() override;

    int createSet(void* hostSet, Vexil_Set** out) override;
    int createInstance(void* hostInstance, Vexil_Set* set, Vexil_Instance** out,
                       const double matrix[16]) override;
    int deleteSet(Vexil_Set* set) override;
    int deleteInstance(Vexil_Instance* instance) override;
    void removeInstanceResults(Vexil_Instance* instance) override;
    int createFace(Vexil_Set* set, void* hostFace, int surfaceType, Vexil_Face** out) override;
    int setFaceAttributes(Vexil_Face* face, const int values[3]) override;
    int createEdge(void* hostEdge, int curveType, Vexil_Edge** out) override;
    int addEdgeToFace(Vexil_Edge* edge, Vexil_Face* face, int sense) override;
    int transformInstance(Vexil_Instance* instance, const double matrix[16]) override;
    int SetTransform(Vexil_Instance* instance, const double matrix[16]) override;
    int clearMovedFlags() override;
    void clearResults() override;
    void releaseAll() override;
    void setInstanceName(Vexil_Instance* instance, const char* name) override;

    void setSetBoxCallback(SetBoxCallback callback) override;
    void setFaceBoxCallback(FaceBoxCallback callback) override;
    void setFaceSurfaceTypeCallback(FaceSurfaceTypeCallback callback) override;
    void setFaceSenseCallback(FaceSenseCallback callback) override;
    void setPlaneCallback(PlaneCallback callback) override;
    void setSphereCallback(SphereCallback callback) override;
    void setCylinderCallback(CylinderCallback callback) override;
    void setConeCallback(ConeCallback callback) override;
    void setTorusCallback(TorusCallback callback) override;
    void setExtrusionCallback(ExtrusionCallback callback) override;
    void setRevolutionCallback(RevolutionCallback callback) override;
    void setFaceTessellationCallback(FaceTessellationCallback callback) override;
    void setEdgeCurveTypeCallback(EdgeCurveTypeCallback callback) override;
    void setEdgeParamRangeCallback(EdgeParamRangeCallback callback) override;
    void setLineCallback(LineCallback callback) override;
    void setCircleCallback(CircleCallback callback) override;
    void setEllipseCallback(EllipseCallback callback) override;
    void setBSplineCurveCallback(BSplineCurveCallback callback) override;
    void setEvaluateCurveCallback(EvaluateCurveCallback callback) override;
    void setTessellateCurveCallback(TessellateCurveCallback callback) override;
    void setGridUserData(void* data) override;
    void setPairFilterCallback(PairFilterCallback callback) override;
    void setFreeArrayCallback(FreeArrayCallback callback) override;

    int ComputeCollision(int mode, bool* colliding) override;
    int computeDistance(Vexil_Instance* a, Vexil_Instance* b, double maxDistance,
                        double* distance, double pointA[3], double pointB[3]) override;
    int getCollidingInstancePairs(int capacity, void** hostA, void** hostB, int* count) override;
    int getCollidingFacePairs(int capacity, void** hostFaceA, void** hostInstanceA,
                              void** hostFaceB, void** hostInstanceB, int* count) override;
    int isFaceColliding(Vexil_Face* face, Vexil_Instance* instance, bool* out) override;
    int setActiveInstances(int count, Vexil_Instance** list) override;
    void setTolerance(double linear) override;
    void noOperation() override;
    void setReservedFlag(bool value) override;
    void setCallbacksThreadSafe(bool value) override;
    void setParallelMidphase(bool value) override;
    void setReportTouching(bool value) override;
    void setVerbose(bool value) override;
    void setProgressCallback(ProgressCallback* callback) override;
    int getFaceStatus(Vexil_Face* face, int* status) override;

    // The first stages of a computation: asks the box of every set created
    // since the last one, then drops the results it will re-test.
    void RefreshSetBoxes();
    void DropStaleResults();
    // The broadphase stage of a computation: brings the grid up to date and
    // fills out with the candidates. False when the caller cancelled.
    bool Broadphase(std::vector<InstancePair>& out);
    // Reports (done, 100) when a progress callback is installed and keeps the
    // answer; true when the caller asked to stop.
    bool ReportProgress(int done);
    // The exact test whether two placed faces touch or cross: 1 when they
    // collide. Boxes are the two face leaves' boxes.
    static int NarrowPhaseFacePair(Vexil_wrapper* engine, Vexil_Face* a, const Transform3d& ta,
                                   Vexil_Face* b, const Transform3d& tb, const OBB& boxA,
                                   const OBB& boxB);

    // The touching option of the test running on this thread: the engine's
    // own, or true inside a distance query, which decides contact with
    // touching reported and leaves the engine's option alone.
    bool ReportsTouching() const;
    // Marks the distance query's pair test on the calling thread.
    class TouchingQuery {
    public:
        explicit TouchingQuery(const Vexil_wrapper* engine);
        ~TouchingQuery();
        TouchingQuery(const TouchingQuery&) = delete;
        TouchingQuery& operator=(const TouchingQuery&) = delete;

    private:
        const Vexil_wrapper* saved_;
    };

    // Re-entrant: loading an edge's curve holds it while the sampling it calls
    // takes it again.
    std::recursive_mutex engineLock;
    std::vector<std::unique_ptr<Vexil_Set>> sets;
    std::vector<std::unique_ptr<Vexil_Instance>> instances;
    std::vector<std::unique_ptr<Vexil_Edge>> edges;
    int32_t mode = 0;
    HostCallbackTable callbacks;
    std::unique_ptr<BroadphaseGrid> grid;
    std::unique_ptr<std::vector<Vexil_Instance*>> activeInstances;
    std::vector<FacePair> facePairResults;
    std::vector<InstancePair> instancePairResults;
    // The instances moved or new, and where each one's results lie: a
    // recomputation visits only those.
    vexil::detail::ChangedInstances changed;
    vexil::detail::ResultIndex resultIndex;
    vexil::detail::MidphaseScratch scratch;  // the computation's working lists
    bool reservedFlag = false;
    bool parallelMidphase = false;
    bool callbacksThreadSafe = false;
    bool reportTouching = false;
    bool verbose = false;
    FaceToleranceRecord faceTolerance;
    double angularTolerance = 0.0;
    double linearTolerance = 0.0;
    std::atomic<int32_t> faceTestsCompared{0};
    std::atomic<int32_t> faceTestsColliding{0};
    ProgressCallback* progress = nullptr;
    bool cancelled = false;
    float elapsedSeconds = 0.0f;

private:
    // Every trace of the instance outside its own record: grid cells, results
    // and the active list.
    void Unlink(Vexil_Instance* instance);
    void RunMidphase(const std::vector<InstancePair>& candidates);

public:
    // The midphase over the broadphase's candidates; both append to the
    // result lists, in candidate order.
    void SerialMidphase(const std::vector<InstancePair>& candidates);
    void ParallelMidphase(const std::vector<InstancePair>& candidates);
    void RunParallelMidphase(const std::vector<InstancePair>& candidates);
};
