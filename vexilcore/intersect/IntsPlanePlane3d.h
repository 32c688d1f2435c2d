#pragma once
// The intersection of the two planes: surfaceA a Plane3d, surfaceB a Plane3d.
#include "intersect/SurfaceSurfaceIntersector.h"

class IntsPlanePlane3d : public SurfaceSurfaceIntersector {
public:
    IntsPlanePlane3d(const Surface3d* a, const Surface3d* b, const Tolerance* tol)
        : SurfaceSurfaceIntersector(a, b, tol) {}

    bool Compute() override;
};
