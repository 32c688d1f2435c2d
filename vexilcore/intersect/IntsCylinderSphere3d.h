#pragma once
// The intersection of a cylinder and a sphere: surfaceA a Cylinder3d, surfaceB a Sphere3d.
#include "intersect/SurfaceSurfaceIntersector.h"

class IntsCylinderSphere3d : public SurfaceSurfaceIntersector {
public:
    IntsCylinderSphere3d(const Surface3d* a, const Surface3d* b, const Tolerance* tol)
        : SurfaceSurfaceIntersector(a, b, tol) {}

    bool Compute() override;
};
