#pragma once
// Value-returning vector arithmetic for the quadric surface pairs, whose
// closed forms read far better as expressions than as chains of out
// parameters. The operations round exactly as the kernel's own.
#include <vector>

#include "geometry/Box3d.h"
#include "geometry/Tolerance.h"
#include "geometry/Vector3d.h"

namespace vexil::detail {
inline Vector3d Plus(const Vector3d& a, const Vector3d& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vector3d Minus(const Vector3d& a, const Vector3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector3d Times(double s, const Vector3d& v) { return {s * v.x, s * v.y, s * v.z}; }
inline Vector3d CrossOf(const Vector3d& a, const Vector3d& b) {
    Vector3d out;
    return Cross(a, b, out);
}
// Normalize as a value: the zero vector for lengths up to 1e-9.
inline Vector3d UnitOf(Vector3d v) {
    Normalize(v);
    return v;
}
// a + s b.
inline Vector3d Along(const Vector3d& a, double s, const Vector3d& b) {
    return {a.x + s * b.x, a.y + s * b.y, a.z + s * b.z};
}
inline double DistanceOf(const Point3d& a, const Point3d& b) { return Length(Minus(a, b)); }

// The end of an offset from a point of an axis lies on that axis: along it,
// or no offset at all (which is parallel to nothing).
inline bool IsOnAxis(const Vector3d& offset, const Vector3d& axis) {
    return !IsNonZero(offset) || IsParallel(offset, axis);
}

// Margin of the sampling pairs' region boxes.
inline constexpr double kRegionBoxMargin = 1e-8;

// Inside one of the boxes, each coordinate within the margin of its range.
inline bool InRegionBoxes(const std::vector<Box3d*>& boxes, const Point3d& p) {
    for (const Box3d* b : boxes) {
        if (b->xmin - kRegionBoxMargin <= p.x && p.x <= b->xmax + kRegionBoxMargin &&
            b->ymin - kRegionBoxMargin <= p.y && p.y <= b->ymax + kRegionBoxMargin &&
            b->zmin - kRegionBoxMargin <= p.z && p.z <= b->zmax + kRegionBoxMargin)
            return true;
    }
    return false;
}
}  // namespace vexil::detail
