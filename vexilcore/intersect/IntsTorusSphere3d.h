#pragma once
// The intersection of a torus and a sphere: surfaceA a Torus3d, surfaceB a Sphere3d.
#include "intersect/SurfaceSurfaceIntersector.h"

class IntsTorusSphere3d : public SurfaceSurfaceIntersector {
public:
    IntsTorusSphere3d(const Surface3d* a, const Surface3d* b, const Tolerance* tol)
        : SurfaceSurfaceIntersector(a, b, tol) {}

    bool Compute() override;
};
