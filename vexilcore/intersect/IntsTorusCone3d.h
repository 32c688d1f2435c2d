#pragma once
// The intersection of a torus and a cone: surfaceA a Torus3d, surfaceB a Cone3d.
#include "intersect/SurfaceSurfaceIntersector.h"

class IntsTorusCone3d : public SurfaceSurfaceIntersector {
public:
    IntsTorusCone3d(const Surface3d* a, const Surface3d* b, const Tolerance* tol)
        : SurfaceSurfaceIntersector(a, b, tol) {}

    bool Compute() override;
};
