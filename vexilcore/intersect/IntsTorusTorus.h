#pragma once
// The intersection of two tori: surfaceA a Torus3d, surfaceB a Torus3d.
#include "intersect/SurfaceSurfaceIntersector.h"

class IntsTorusTorus : public SurfaceSurfaceIntersector {
public:
    IntsTorusTorus(const Surface3d* a, const Surface3d* b, const Tolerance* tol)
        : SurfaceSurfaceIntersector(a, b, tol) {}

    bool Compute() override;
};
