#pragma once
// The intersection of a plane and a cylinder: surfaceA a Plane3d, surfaceB a Cylinder3d.
#include "intersect/SurfaceSurfaceIntersector.h"

class IntsPlaneCylinder3d : public SurfaceSurfaceIntersector {
public:
    IntsPlaneCylinder3d(const Surface3d* a, const Surface3d* b, const Tolerance* tol)
        : SurfaceSurfaceIntersector(a, b, tol) {}

    bool Compute() override;
};
