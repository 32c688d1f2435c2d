#pragma once
// Small pieces of the curve/curve classes.
#include "distance/DistanceGeometry.h"
#include "geometry/Round3d.h"
#include "geometry/Transform3d.h"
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

inline Point3d ApplyPoint(const Transform3d& T, const Point3d& p) {
    Point3d out;
    return T.ApplyToPoint(out, p);
}

// The frame of a circle or ellipse: world to local and back.
struct RoundFrame {
    Transform3d toLocal;
    Transform3d toWorld;
    explicit RoundFrame(const Round3d& round) {
        RoundWorldToLocal(round, toLocal);
        toWorld = toLocal;
        toWorld.Invert();
    }
};

}  // namespace vexil::detail
