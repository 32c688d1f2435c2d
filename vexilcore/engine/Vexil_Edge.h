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

    // Why the caller's answers gave no curve: None once a curve is built;
    // Data when the answers are not a curve (asked once, never again);
    // Missing when a callback the kind needs is absent (asked again at the
    // next load). An edge of a kind outside 1-5 is no boundary edge: it has
    // no curve and is refused for nothing.
    enum class Refusal : int32_t { None, Data, Missing };

    // Builds curve once from the caller's answers; a refused edge keeps a
    // null curve (see Refused).
    void LoadCurve();
    Refusal Refused() const { return refusal_.load(std::memory_order_acquire); }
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
    std::atomic<Refusal> refusal_{Refusal::None};
    bool loading_ = false;   // under the engine lock: a load that reaches itself stops
    size_t sampleBudget_ = 0;  // evaluations left to the current sampling
    std::unique_ptr<Edge3d> LoadAnalyticCurve(double t0, double t1);
    Refusal edgeRefusal_ = Refusal::None;  // why LoadAnalyticCurve gave none
    std::unique_ptr<Polyline3d> LoadTessellation() const;
    std::unique_ptr<Polyline3d> SampleBSpline(double t0, double t1, bool& available);
    std::unique_ptr<Polyline3d> SampleEvaluated(double t0, double t1);
    // The curve of the caller's answers, with why there is none.
    std::unique_ptr<Edge3d> BuildCurve(Refusal& why);
    // Whether SampleAdaptive may evaluate once more.
    bool TakeSample();
    std::unique_ptr<Edge3d> CandidateFromFace(Vexil_Face* face, const Polyline3d& polyline) const;
    std::unique_ptr<Edge3d> CandidateFromSurfacePair(const Polyline3d& polyline) const;
};

// The edge of an exact curve that the points run along, in the points'
// direction; null when a point is off the curve.
std::unique_ptr<Edge3d> EdgeFromCurveThroughPoints(const Curve3d& curve,
                                                   const Polyline3d& polyline);
