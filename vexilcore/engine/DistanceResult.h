#pragma once
// The record in which every leaf, face and tree distance is reported.
#include <cstdint>

#include "engine/vexilcore.h"

struct DistanceResult {
    // Double from the host's data to the caller: a float here would round
    // an exact face distance by up to half a float step (6e-9 near 0.1).
    double distance = 0.0;
    // The producer's second value: for triangle pairs the largest
    // vertex/vertex distance.
    double maxDistance = 0.0;
    double pointA[3] = {0.0, 0.0, 0.0};
    double pointB[3] = {0.0, 0.0, 0.0};
    // Set with status 0 when the pair was measured on meshes of faces whose
    // exact surfaces no distance class serves and the polish on those
    // surfaces did not settle: the distance is an estimate.
    bool estimate = false;
    // 0: a distance was found and the fields above are valid; 2: nothing
    // below the given limit; 3: nothing found and no limit given.
    int32_t status = 0;
};

namespace vexil {
inline constexpr int32_t kDistanceFound = DistanceFound;
inline constexpr int32_t kDistanceNoneBelowLimit = DistanceNoneBelowMax;
inline constexpr int32_t kDistanceNone = DistanceNone;
}  // namespace vexil
