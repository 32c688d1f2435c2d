#pragma once
// The exact double triangle: point containment, ray crossing and the
// triangle/triangle distance. IsRayThrough2 and TriTriDistance are exported
// for hosts that want them directly.
#include <vector>

#include "engine/vexilcore.h"
#include "geometry/Vector3d.h"

class Plane3d;

class Triangle3d {
public:
    Triangle3d() = default;
    Triangle3d(const Point3d& a, const Point3d& b, const Point3d& c) : A(a), B(b), C(c) {}

    // P is assumed to lie in the triangle's plane.
    bool ContainsPoint(const Point3d& p, bool closed) const;
    // Unit normal of (B - A) x (C - B), offset normal . A.
    Plane3d& GetPlane(Plane3d& out) const;
    bool AxisRayHits(const Point3d& origin, const Vector3d& direction,
                     std::vector<Point3d>& out) const;
    // The same crossing written to at, without a list.
    bool AxisRayHit(const Point3d& origin, const Vector3d& direction, Point3d& at) const;
    // Crossing at 0 < t <= maxT; t is written only on a hit.
    VEXIL_API bool IsRayThrough2(const Point3d& origin, const Vector3d& direction, double maxT,
                                 double* t, bool closed) const;
    // triangles: A, B, C of the first, then of the second. maxDistance is
    // the largest vertex/vertex distance.
    VEXIL_API static void TriTriDistance(const Point3d triangles[6], double& distance,
                                         double& maxDistance, double* pointOnFirst,
                                         double* pointOnSecond);

    Point3d A{}, B{}, C{};
};
