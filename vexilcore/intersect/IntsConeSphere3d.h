#pragma once
// The intersection of a cone and a sphere: surfaceA a Cone3d, surfaceB a Sphere3d.
#include "intersect/SurfaceSurfaceIntersector.h"

class IntsConeSphere3d : public SurfaceSurfaceIntersector {
public:
    IntsConeSphere3d(const Surface3d* a, const Surface3d* b, const Tolerance* tol)
        : SurfaceSurfaceIntersector(a, b, tol) {}

    bool Compute() override;
};
