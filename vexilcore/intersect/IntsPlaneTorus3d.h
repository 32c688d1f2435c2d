#pragma once
// The intersection of a plane and a torus: surfaceA a Plane3d, surfaceB a Torus3d.
#include "intersect/SurfaceSurfaceIntersector.h"

class IntsPlaneTorus3d : public SurfaceSurfaceIntersector {
public:
    IntsPlaneTorus3d(const Surface3d* a, const Surface3d* b, const Tolerance* tol)
        : SurfaceSurfaceIntersector(a, b, tol) {}

    bool Compute() override;
};
