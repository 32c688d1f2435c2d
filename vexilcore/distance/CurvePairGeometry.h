#pragma once
// Small pieces of the curve/curve classes.
#include "distance/DistanceGeometry.h"
#include "intersect/QuadricVec.h"

namespace vexil::detail {

// The nearest circle point of p; for p on the axis, where every circle point
// is equally near, the point along the x axis, so that the pair keeps a point
// of the circle and its true distance.
inline Point3d CirclePointNear(const Point3d& centre, const Vector3d& normal, const Vector3d& xAxis,
                               double radius, const Point3d& p) {
    const Vector3d across = UnitOf(CrossOf(normal, CrossOf(Minus(p, centre), normal)));
    return Along(centre, radius, IsNonZero(across) ? across : xAxis);
}

}  // namespace vexil::detail
