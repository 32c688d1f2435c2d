#pragma once
// The intersection of a plane and a sphere: surfaceA a Plane3d, surfaceB a Sphere3d.
#include "intersect/SurfaceSurfaceIntersector.h"

class IntsPlaneSphere3d : public SurfaceSurfaceIntersector {
public:
    IntsPlaneSphere3d(const Surface3d* a, const Surface3d* b, const Tolerance* tol)
        : SurfaceSurfaceIntersector(a, b, tol) {}

    bool Compute() override;
};
