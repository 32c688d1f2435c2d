#pragma once
// The intersection of a torus and a cylinder: surfaceA a Torus3d, surfaceB a Cylinder3d.
#include "intersect/SurfaceSurfaceIntersector.h"

class IntsTorusCylinder3d : public SurfaceSurfaceIntersector {
public:
    IntsTorusCylinder3d(const Surface3d* a, const Surface3d* b, const Tolerance* tol)
        : SurfaceSurfaceIntersector(a, b, tol) {}

    bool Compute() override;
};
