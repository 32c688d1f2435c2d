#pragma once
// Result holder of the curve/curve intersectors. Each member does all its
// work in its constructor; afterwards the object is a read-only record of
// hits (a parameter on each curve and a hit kind, in the order found) or of
// a coincidence, and its creator deletes it through the base.
#include <cstdint>
#include <memory>

#include "geometry/ThreadMemory.h"

// The per-hit byte.
enum CurveHitKind : uint8_t {
    CurveHitCrossing = 0,
    // A tangency, a point curve lying on the other curve, or a touching flag
    // of the 2D B-spline intersector.
    CurveHitTouching = 1,
};

class CurveCurveIntersector : public vexil::detail::PooledObject {
public:
    // No hits, room for ten in place.
    CurveCurveIntersector();
    virtual ~CurveCurveIntersector();
    CurveCurveIntersector(const CurveCurveIntersector&) = delete;
    CurveCurveIntersector& operator=(const CurveCurveIntersector&) = delete;

    // Appends a hit; full arrays double first (on the heap).
    void AddHit(double paramA, double paramB, uint8_t kind);

    static constexpr int32_t kInPlace = 10;

private:
    // Most intersections have a few hits: they live here, allocating nothing.
    double inPlaceA[kInPlace]{};
    double inPlaceB[kInPlace]{};
    uint8_t inPlaceKinds[kInPlace]{};
    std::unique_ptr<double[]> grownA;
    std::unique_ptr<double[]> grownB;
    std::unique_ptr<uint8_t[]> grownKinds;

public:
    double* paramsA = inPlaceA;
    double* paramsB = inPlaceB;
    uint8_t* kinds = inPlaceKinds;
    int32_t count = 0;
    int32_t capacity = kInPlace;
    // The two curves are one; no hits then.
    bool coincident = false;
    // For coincident curves: A's parameter of the point where B's is 0, and
    // whether B runs against A.
    double offset = 0.0;
    bool reversed = false;
};
