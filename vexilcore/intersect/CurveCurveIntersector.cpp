#include "intersect/CurveCurveIntersector.h"

#include <algorithm>

namespace {
constexpr int32_t kInitialCapacity = 10;
}  // namespace

CurveCurveIntersector::CurveCurveIntersector()
    : paramsA(std::make_unique<double[]>(kInitialCapacity)),
      paramsB(std::make_unique<double[]>(kInitialCapacity)),
      kinds(std::make_unique<uint8_t[]>(kInitialCapacity)),
      capacity(kInitialCapacity) {}

CurveCurveIntersector::~CurveCurveIntersector() = default;

void CurveCurveIntersector::AddHit(double paramA, double paramB, uint8_t kind) {
    if (count >= capacity) {
        const int32_t grown = capacity * 2;
        auto a = std::make_unique<double[]>(static_cast<size_t>(grown));
        auto b = std::make_unique<double[]>(static_cast<size_t>(grown));
        auto k = std::make_unique<uint8_t[]>(static_cast<size_t>(grown));
        std::copy(paramsA.get(), paramsA.get() + count, a.get());
        std::copy(paramsB.get(), paramsB.get() + count, b.get());
        std::copy(kinds.get(), kinds.get() + count, k.get());
        paramsA = std::move(a);
        paramsB = std::move(b);
        kinds = std::move(k);
        capacity = grown;
    }
    paramsA[static_cast<size_t>(count)] = paramA;
    paramsB[static_cast<size_t>(count)] = paramB;
    kinds[static_cast<size_t>(count)] = kind;
    ++count;
}
