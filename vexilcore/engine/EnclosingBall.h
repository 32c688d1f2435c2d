#pragma once
// The smallest ball around a point set, for a quick rejection of two placed
// meshes whose balls are apart. Built once per triangle tree.
#include <vector>

#include "geometry/Vector3d.h"

namespace vexil::detail {

struct EnclosingBall {
    Point3d centre{};
    double radius = -1.0;  // negative: no points
};

// The minimal ball by the randomised incremental construction (points taken
// in a fixed shuffled order). The radius is then measured again over every
// point, so the ball encloses them all whatever the rounding of the
// construction; only its tightness depends on that rounding.
EnclosingBall SmallestEnclosingBall(std::vector<Point3d> points);

}  // namespace vexil::detail
