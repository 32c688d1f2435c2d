/*
 * Keeps hits in three parallel arrays that start inside the object and move to the heap with the
 * eleventh hit, the room going from 10 to 20, then 40.
 */
#include "intersect/CurveCurveIntersector.h"

#include <algorithm>

CurveCurveIntersector::CurveCurveIntersector() = default;

CurveCurveIntersector::~CurveCurveIntersector() = default;

void CurveCurveIntersector::AddHit(double paramA, double paramB, uint8_t kind) {
    if (count >= capacity) {
        const int32_t grown = capacity * 2;
        auto a = std::make_unique<double[]>(static_cast<size_t>(grown));
        auto b = std::make_unique<double[]>(static_cast<size_t>(grown));
        auto k = std::make_unique<uint8_t[]>(static_cast<size_t>(grown));
        // Copy before the moves below: from the second growth on, the raw pointers refer to the
        // old heap blocks, which those moves free.
        std::copy(paramsA, paramsA + count, a.get());
        std::copy(paramsB, paramsB + count, b.get());
        std::copy(kinds, kinds + count, k.get());
        grownA = std::move(a);
        grownB = std::move(b);
        grownKinds = std::move(k);
        paramsA = grownA.get();
        paramsB = grownB.get();
        kinds = grownKinds.get();
        capacity = grown;
    }
    paramsA[static_cast<size_t>(count)] = paramA;
    paramsB[static_cast<size_t>(count)] = paramB;
    kinds[static_cast<size_t>(count)] = kind;
    ++count;
}
