#pragma once
// The engine's record of a boundary edge: the caller's handle and curve code
// and the first two faces it bounds (an edge without a second face is open).
// Its exact curve is asked from the caller when it is first needed.
#include <cstdint>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "geometry/Curve3d.h"
#include "geometry/Vector3d.h"

class Vexil_wrapper;
class Vexil_Face;
class Polyline3d;

class Vexil_Edge {
public:
    Vexil_Edge(Vexil_wrapper* engine_, void* hostEdge_, int32_t curveType_)
        : engine(engine_), hostEdge(hostEdge_), curveType(curveType_) {}
    Vexil_Edge(const Vexil_Edge&) = delete;
    Vexil_Edge& operator=(const Vexil_Edge&) = delete;

    // Builds curve once from the caller's answers; edges of an unknown kind
    // keep a null curve.
    void LoadCurve();
    // Replaces a polyline curve by the exact segment, arc or surface-pair
    // edge it follows, when there is one.
    void RecognizeCurve();
    // Appends the samples of the caller's curve between C(t0) = p0 and
    // C(t1) = p1, refined where the chord leaves the curve.
    void SampleAdaptive(const Point3d& p0, const Point3d& p1, double t0, double t1,
                        std::vector<Point3d>& points);

    Vexil_wrapper* engine = nullptr;
    void* hostEdge = nullptr;
    int32_t curveType = 0;  // EdgeCurveType
    std::unique_ptr<Edge3d> curve;
    Vexil_Face* face1 = nullptr;
    Vexil_Face* face2 = nullptr;
    std::atomic<bool> curveTypeKnown{false};
    bool loaded = false;

private:
    void AskCurveType();
    // Serialises the kind question when the caller's callbacks are declared
    // thread-safe and the engine lock is not taken for it.
    std::mutex kindLock_;
    std::unique_ptr<Edge3d> LoadAnalyticCurve(double t0, double t1) const;
    std::unique_ptr<Polyline3d> LoadTessellation() const;
    std::unique_ptr<Polyline3d> SampleBSpline(double t0, double t1, bool& available);
    std::unique_ptr<Polyline3d> SampleEvaluated(double t0, double t1);
    std::unique_ptr<Edge3d> CandidateFromFace(Vexil_Face* face, const Polyline3d& polyline) const;
    std::unique_ptr<Edge3d> CandidateFromSurfacePair(const Polyline3d& polyline) const;
};

// The edge of an exact curve that the points run along, in the points'
// direction; null when a point is off the curve.
std::unique_ptr<Edge3d> EdgeFromCurveThroughPoints(const Curve3d& curve,
                                                   const Polyline3d& polyline);
