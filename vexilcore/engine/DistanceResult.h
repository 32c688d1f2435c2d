#pragma once
// The record in which every leaf, face and tree distance is reported.
#include <cstdint>

#include "engine/vexilcore.h"

struct DistanceResult {
    float distance = 0.0f;
    // The producer's second value: for triangle pairs the largest
    // vertex/vertex distance.
    float maxDistance = 0.0f;
    double pointA[3] = {0.0, 0.0, 0.0};
    double pointB[3] = {0.0, 0.0, 0.0};
    // 0: a distance was found and the fields above are valid; 2: nothing
    // below the given limit; 3: nothing found and no limit given.
    int32_t status = 0;
};

namespace vexil {
inline constexpr int32_t kDistanceFound = DistanceFound;
inline constexpr int32_t kDistanceNoneBelowLimit = DistanceNoneBelowMax;
inline constexpr int32_t kDistanceNone = DistanceNone;
}  // namespace vexil
