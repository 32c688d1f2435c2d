#pragma once
// The collision engine as its caller sees it: the engine interface, its
// factory, the callbacks through which the caller hands over all geometry, and
// the result records.
//
// The caller owns every handle it passes (hostSet, hostFace, hostEdge,
// hostInstance); the engine owns every record it hands out (Vexil_Set,
// Vexil_Instance, Vexil_Face, Vexil_Edge) and frees it when it is deleted or
// when the engine is deleted. Operations with an int result return 0 when done
// and 1 when they refuse an argument.
#include <cstdint>
#include <functional>

#define VEXIL_API __attribute__((visibility("default")))

class Vexil_Set;
class Vexil_Instance;
class Vexil_Face;
class Vexil_Edge;

// Boxes of six doubles are min x, min y, min z, max x, max y, max z. Outputs are
// written by the caller into storage the engine provides; arrays returned
// through pointers are allocated by the caller and handed back to freeArray.
// Without a freeArray callback such arrays are not released by the engine.
using SetBoxCallback = void (*)(void* hostSet, double box[6]);
using FaceBoxCallback = void (*)(void* hostFace, double box[6]);
using FaceSurfaceTypeCallback = int (*)(void* hostFace, int* type);
using FaceSenseCallback = int (*)(void* hostFace, int* sense);
using PlaneCallback = void (*)(void* hostFace, double point[3], double normal[3]);
using SphereCallback = void (*)(void* hostFace, double centre[3], double* radius);
using CylinderCallback = void (*)(void* hostFace, double axisPoint[3], double axisDirection[3],
                                  double* radius);
using ConeCallback = void (*)(void* hostFace, double apex[3], double axis[3], double* halfAngle);
using TorusCallback = void (*)(void* hostFace, double centre[3], double axis[3],
                               double* majorRadius, double* minorRadius);
using ExtrusionCallback = void (*)(void* hostFace, double direction[3], bool* isEllipse,
                                   double ellipseCentre[3], double ellipseXAxis[3],
                                   double* semiMajor, double* semiMinor, int* degree,
                                   int* controlCount, double** controlPoints, int* knotCount,
                                   int** multiplicities, double** knots);
using RevolutionCallback = void (*)(void* hostFace, double axisPoint[3], double axisDirection[3],
                                    int* profileKind, double p0[3], double p1[3], double p2[3],
                                    double* r1, double* r2, int* degree, int* controlCount,
                                    double** controlPoints, int* knotCount, int** multiplicities,
                                    double** knots);
// Returns 1 when the face has no tessellation. vertexCount and normalCount
// are the numbers of points in vertices and normals: every index must lie
// below its count (see FaceTessellationRefused).
using FaceTessellationCallback = int (*)(void* hostFace, int* vertexCount, double** vertices,
                                         int* normalCount, double** normals, int* triangleCount,
                                         int** vertexIndices, int** normalIndices);
using EdgeCurveTypeCallback = int (*)(void* hostEdge, int* type);
using EdgeParamRangeCallback = void (*)(void* hostEdge, double range[2]);
using LineCallback = void (*)(void* hostEdge, double point[3], double direction[3]);
using CircleCallback = void (*)(void* hostEdge, double centre[3], double normal[3],
                                double xAxis[3], double* radius);
using EllipseCallback = void (*)(void* hostEdge, double centre[3], double normal[3],
                                 double xAxis[3], double* semiMajor, double* semiMinor);
// Returns nonzero when no B-spline is available.
using BSplineCurveCallback = int (*)(void* hostEdge, int* degree, int* controlCount,
                                     double** controlPoints, int* knotCount, int** multiplicities,
                                     double** knots);
// The engine passes 0 and two nulls for the unused arguments.
using EvaluateCurveCallback = void (*)(void* hostEdge, double t, int order, double point[3],
                                       double* unused1, double* unused2);
// Returns nonzero when the tessellation failed.
using TessellateCurveCallback = int (*)(void* hostEdge, double tolerance, int* count,
                                        double** points);
// Returns exactly 1 to drop the pair.
using PairFilterCallback = int (*)(void* hostInstanceA, void* hostInstanceB);
using FreeArrayCallback = void (*)(void* array);

// The caller's callbacks, in the order of their setters. All null until set.
struct HostCallbackTable {
    SetBoxCallback getSetBox = nullptr;
    FaceBoxCallback getFaceBox = nullptr;
    FaceSurfaceTypeCallback getFaceSurfaceType = nullptr;
    FaceSenseCallback getFaceSense = nullptr;
    PlaneCallback getPlane = nullptr;
    SphereCallback getSphere = nullptr;
    CylinderCallback getCylinder = nullptr;
    ConeCallback getCone = nullptr;
    TorusCallback getTorus = nullptr;
    ExtrusionCallback getExtrusion = nullptr;
    RevolutionCallback getRevolution = nullptr;
    FaceTessellationCallback getFaceTessellation = nullptr;
    EdgeCurveTypeCallback getEdgeCurveType = nullptr;
    EdgeParamRangeCallback getEdgeParamRange = nullptr;
    LineCallback getLine = nullptr;
    CircleCallback getCircle = nullptr;
    EllipseCallback getEllipse = nullptr;
    BSplineCurveCallback getBSplineCurve = nullptr;
    EvaluateCurveCallback evaluateCurve = nullptr;
    TessellateCurveCallback tessellateCurve = nullptr;
    void* gridUserData = nullptr;  // handed to the broadphase grid, never read
    PairFilterCallback filterPair = nullptr;
    FreeArrayCallback freeArray = nullptr;
};

// Face kinds: the caller's answer to getFaceSurfaceType, the surfaceType of
// createFace, and the kernel's surface codes. 6 and 9 are host faces that
// have a tessellation and no surface object; the engine treats them alike.
enum SurfaceType : int32_t {
    SurfacePlane = 1,
    SurfaceSphere = 2,
    SurfaceCylinder = 3,
    SurfaceCone = 4,
    SurfaceTorus = 5,
    SurfaceTessellated = 6,
    SurfaceExtrusion = 7,
    SurfaceRevolution = 8,
    SurfaceTessellatedOther = 9,
};

// The caller's edge codes.
enum EdgeCurveType : int32_t {
    EdgeCurveSegment = 1,
    EdgeCurveCircularArc = 2,
    EdgeCurveEllipticArc = 3,
    EdgeCurveTessellated = 4,
    EdgeCurveFreeForm = 5,
};

// What ComputeCollision computes.
enum CollisionMode : int32_t {
    CollisionInstancePairs = 0,     // stop each pair at its first colliding face pair
    CollisionBroadphasePairs = 1,   // every broadphase candidate becomes a result
    CollisionFacePairs = 2,         // every colliding face pair
    CollisionMovedFacePairs = 3,    // as 2, all old results dropped, moved instances only
    CollisionFirstInstancePair = 4  // stop at the first colliding instance pair
};

// A colliding instance pair, the instance at the lower address first.
struct InstancePair {
    Vexil_Instance* first = nullptr;
    Vexil_Instance* second = nullptr;
};

struct FacePair {
    Vexil_Instance* instanceA = nullptr;
    Vexil_Face* faceA = nullptr;
    Vexil_Instance* instanceB = nullptr;
    Vexil_Face* faceB = nullptr;
};

// Called with (done, total); true asks the engine to stop. Owned by the
// caller, who keeps it alive while it is installed; it must not be empty.
using ProgressCallback = std::function<bool(int&, int&)>;

// What computeDistance returns.
enum DistanceStatus : int32_t {
    DistanceFound = 0,         // distance and points written
    DistanceColliding = 1,     // the instances collide, touch, or one contains the other
    DistanceNoneBelowMax = 2,  // nothing closer than maxDistance
    DistanceNone = 3,          // nothing found, no limit given
    // A face of either set can be measured neither exactly nor by a mesh
    // (FaceNotMeasured): no answer would be sound, nothing is written.
    DistanceUnmeasuredFace = 4,
    // Distance and points written, but the nearest pair lies on faces that
    // no exact distance serves (extrusions, revolutions) and its polish on
    // their exact surfaces did not settle on both faces: the distance is
    // never below what the faces' meshes measure and may exceed the truth
    // by up to their chord error.
    DistanceEstimated = 5,
};

// What the engine made of a face's host data, as getFaceStatus reports it:
// FaceValid or a sum of the values below. The data are checked where they
// enter, at the first load of each answer: as long as every array is as long
// as the count the caller gives for it, no answer makes the engine read
// outside it.
enum FaceStatus : int32_t {
    FaceValid = 0,
    // The face's surface is not one the engine can use: a missing surface
    // callback, a value that is not finite or lies beyond float range (where
    // the engine's boxes cannot hold it), a radius, semi-axis or minor radius that
    // is not positive, a zero normal, axis or direction, a cone half angle
    // outside (0, pi/2), or a profile that cannot be built. The face is
    // measured by its mesh. A face whose kind is not 1-9 (getFaceSurfaceType
    // answers another, or is not installed for a face created with kind 0)
    // has FaceSurfaceRefused and FaceNotMeasured.
    FaceSurfaceRefused = 1,
    // A boundary edge's curve could not be built: a callback it needs is
    // missing (getEdgeParamRange, getLine, getCircle, getEllipse; for kinds 4
    // and 5 tessellateCurve, getBSplineCurve or evaluateCurve), or its range
    // or curve data are not finite within float range or not a curve (zero
    // direction or normal, radius not positive, a sampling that does not
    // settle). Without its whole boundary the face is measured by
    // its mesh. An edge of a kind outside 1-5 is no boundary edge: the face
    // skips it.
    FaceEdgeRefused = 2,
    // The tessellation was refused and the face has no mesh: a negative
    // count, triangles without vertex or index arrays, an index at or above
    // its count or negative, or a vertex or normal that is not finite (in
    // float, as mesh triangles keep them).
    FaceTessellationRefused = 4,
    // Neither the exact face nor a mesh can serve: the face takes part in no
    // collision test, and computeDistance answers DistanceUnmeasuredFace for
    // its instances.
    FaceNotMeasured = 8,
    // The face box from getFaceBox is not finite within float range or is
    // inside out (a minimum above its maximum): the face is refused, with
    // FaceNotMeasured. Boxes are read when the set is first prepared for a
    // computation; getFaceStatus reports this bit from then on.
    FaceBoxRefused = 16,
};

// The operations are virtual in this order, the destructor first. Results:
// an int operation returns 0 when done and 1 when it refuses an argument
// (the refusals are listed beside it); operations that list none return 0
// and check nothing, so their pointers must be valid.
class VEXIL_API Vexil_Engine {
protected:
    Vexil_Engine();
    virtual ~Vexil_Engine();

public:
    Vexil_Engine(const Vexil_Engine&);
    Vexil_Engine& operator=(const Vexil_Engine&);

    // 0.
    virtual int createSet(void* hostSet, Vexil_Set** out) = 0;
    // The matrix is row-major: rotation rows 0-2, 4-6, 8-10, translation 3, 7,
    // 11, uniform scale 15; elements 12-14 are ignored. A placement is a
    // rotation (orthonormal rows within 1e-6, determinant +1), a finite
    // translation and a finite scale above 0; anything else (NaN, a mirror,
    // scale -1 or 0) would turn the parts inside out or make every answer
    // meaningless. 1, with no instance created and *out null, for a null set
    // or out, a set that is not the engine's, or a matrix that is not a
    // placement.
    virtual int createInstance(void* hostInstance, Vexil_Set* set, Vexil_Instance** out,
                               const double matrix[16]) = 0;
    // Also deletes the set's instances, with their results. 1 when the set is
    // not the engine's (its instances are deleted all the same).
    virtual int deleteSet(Vexil_Set* set) = 0;
    // Also drops the instance's results and its place in the active list.
    // 1 when the instance is not the engine's.
    virtual int deleteInstance(Vexil_Instance* instance) = 0;
    virtual void removeInstanceResults(Vexil_Instance* instance) = 0;
    // surfaceType: a SurfaceType, or 0 to ask the caller when needed. out may
    // be null. 1, with no face created, for a null set, a set that is not the
    // engine's, or a surfaceType outside 0-9. The face's data are checked as
    // they are loaded: see getFaceStatus.
    virtual int createFace(Vexil_Set* set, void* hostFace, int surfaceType, Vexil_Face** out) = 0;
    virtual int setFaceAttributes(Vexil_Face* face, const int values[3]) = 0;
    virtual int createEdge(void* hostEdge, int curveType, Vexil_Edge** out) = 0;
    // 1 for a null edge or face.
    virtual int addEdgeToFace(Vexil_Edge* edge, Vexil_Face* face, int sense) = 0;
    // Applies the matrix after the instance's current placement. 1 for a null
    // instance or a matrix that is not a placement (see createInstance); the
    // placement is then unchanged.
    virtual int transformInstance(Vexil_Instance* instance, const double matrix[16]) = 0;
    // 1 for a null instance or a matrix that is not a placement (see
    // createInstance); the placement is then unchanged.
    virtual int SetTransform(Vexil_Instance* instance, const double matrix[16]) = 0;
    virtual int clearMovedFlags() = 0;
    // Drops every result and marks every instance moved.
    virtual void clearResults() = 0;
    // A teardown: afterwards the engine accepts only its deletion.
    virtual void releaseAll() = 0;
    virtual void setInstanceName(Vexil_Instance* instance, const char* name) = 0;

    virtual void setSetBoxCallback(SetBoxCallback callback) = 0;
    virtual void setFaceBoxCallback(FaceBoxCallback callback) = 0;
    virtual void setFaceSurfaceTypeCallback(FaceSurfaceTypeCallback callback) = 0;
    virtual void setFaceSenseCallback(FaceSenseCallback callback) = 0;
    virtual void setPlaneCallback(PlaneCallback callback) = 0;
    virtual void setSphereCallback(SphereCallback callback) = 0;
    virtual void setCylinderCallback(CylinderCallback callback) = 0;
    virtual void setConeCallback(ConeCallback callback) = 0;
    virtual void setTorusCallback(TorusCallback callback) = 0;
    virtual void setExtrusionCallback(ExtrusionCallback callback) = 0;
    virtual void setRevolutionCallback(RevolutionCallback callback) = 0;
    virtual void setFaceTessellationCallback(FaceTessellationCallback callback) = 0;
    virtual void setEdgeCurveTypeCallback(EdgeCurveTypeCallback callback) = 0;
    virtual void setEdgeParamRangeCallback(EdgeParamRangeCallback callback) = 0;
    virtual void setLineCallback(LineCallback callback) = 0;
    virtual void setCircleCallback(CircleCallback callback) = 0;
    virtual void setEllipseCallback(EllipseCallback callback) = 0;
    virtual void setBSplineCurveCallback(BSplineCurveCallback callback) = 0;
    virtual void setEvaluateCurveCallback(EvaluateCurveCallback callback) = 0;
    virtual void setTessellateCurveCallback(TessellateCurveCallback callback) = 0;
    // Read by the broadphase grid when it is built, at the first computation.
    virtual void setGridUserData(void* data) = 0;
    virtual void setPairFilterCallback(PairFilterCallback callback) = 0;
    virtual void setFreeArrayCallback(FreeArrayCallback callback) = 0;

    // mode is a CollisionMode; colliding receives whether instance-pair results
    // exist after a completed computation, false after a cancel. Always 0. A set
    // whose box cannot be asked (no getSetBox) keeps an empty box and is never
    // paired.
    virtual int ComputeCollision(int mode, bool* colliding) = 0;
    // A DistanceStatus; maxDistance <= 0 sets no limit. distance may be null;
    // the points are written whenever the status is DistanceFound or
    // DistanceEstimated. The distance is computed in double from the host's
    // data; a pair of faces that no exact distance serves is measured on
    // their meshes and polished on their exact surfaces. The
    // instances are tested as touching whatever setReportTouching says, and
    // the engine's options are left as they are: distance queries on one
    // engine may run on several threads at once (with no other operation
    // running on it).
    virtual int computeDistance(Vexil_Instance* a, Vexil_Instance* b, double maxDistance,
                                double* distance, double pointA[3], double pointB[3]) = 0;
    // count receives the number of results; with a capacity and arrays, the
    // first min(capacity, results) of them are written and counted.
    virtual int getCollidingInstancePairs(int capacity, void** hostA, void** hostB,
                                          int* count) = 0;
    virtual int getCollidingFacePairs(int capacity, void** hostFaceA, void** hostInstanceA,
                                      void** hostFaceB, void** hostInstanceB, int* count) = 0;
    // 1 when out is null.
    virtual int isFaceColliding(Vexil_Face* face, Vexil_Instance* instance, bool* out) = 0;
    // A nonzero count makes exactly the first count listed instances active.
    // Count 0 re-activates the instances of the current active list and empties
    // it; instances outside that list stay inactive until a later call lists
    // them. 1 for a nonzero count with a null list.
    virtual int setActiveInstances(int count, Vexil_Instance** list) = 0;
    // Sets the engine's linear tolerance (model units; the default is 1e-9):
    // the only length the exact face-pair test and the exact face distance
    // compare with. Parts closer than it touch, a crossing deeper than it
    // collides, and distances are exact down to it. Each engine answers by its
    // own tolerance; the value also becomes the process-wide default of
    // geometry used outside any engine.
    virtual void setTolerance(double linear) = 0;
    virtual void noOperation() = 0;
    virtual void setReservedFlag(bool value) = 0;
    virtual void setCallbacksThreadSafe(bool value) = 0;
    virtual void setParallelMidphase(bool value) = 0;
    virtual void setReportTouching(bool value) = 0;
    virtual void setVerbose(bool value) = 0;
    // Not owned; null switches progress reports off.
    virtual void setProgressCallback(ProgressCallback* progress) = 0;
    // status receives the face's FaceStatus. Loads whatever of the face's
    // host data a test would load and is not loaded yet (kind, surface and
    // boundary edges; the tessellation when the face is a mesh or its exact
    // data were refused), so a caller can check a scene before computing. 1
    // for a null face or status.
    virtual int getFaceStatus(Vexil_Face* face, int* status) = 0;
};

extern "C" {
VEXIL_API Vexil_Engine* vexilCreateEngine();
// Ignores null and engines this library did not create.
VEXIL_API void vexilDeleteEngine(Vexil_Engine* engine);
VEXIL_API void vexil_assert(bool condition);
}
