#pragma once
// The intersection of two cylinders: surfaceA a Cylinder3d, surfaceB a Cylinder3d.
#include "intersect/SurfaceSurfaceIntersector.h"

class IntsCylinderCylinder3d : public SurfaceSurfaceIntersector {
public:
    IntsCylinderCylinder3d(const Surface3d* a, const Surface3d* b, const Tolerance* tol)
        : SurfaceSurfaceIntersector(a, b, tol) {}

    bool Compute() override;
};
