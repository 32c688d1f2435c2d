#pragma once
// The intersection of a cone and a plane: surfaceA a Cone3d, surfaceB a Plane3d.
#include "intersect/SurfaceSurfaceIntersector.h"

class Cone3d;
class Plane3d;

class IntsConePlane3d : public SurfaceSurfaceIntersector {
public:
    IntsConePlane3d(const Surface3d* a, const Surface3d* b, const Tolerance* tol)
        : SurfaceSurfaceIntersector(a, b, tol) {}

    bool Compute() override;

    // The conic section of the nappe; false when the plane misses it.
    bool Intersect(const Cone3d& cone, const Plane3d& plane);
};
