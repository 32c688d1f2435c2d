#pragma once
// The intersection of a cylinder and a sphere: surfaceA a Cylinder3d, surfaceB a Sphere3d.
#include "intersect/SurfaceSurfaceIntersector.h"

class Cylinder3d;
class Sphere3d;

class IntsCylinderSphere3d : public SurfaceSurfaceIntersector {
public:
    IntsCylinderSphere3d(const Surface3d* a, const Surface3d* b, const Tolerance* tol)
        : SurfaceSurfaceIntersector(a, b, tol) {}

    bool Compute() override;

    // Circles or a touching point exactly; two sampled branches otherwise
    // (answer false then).
    bool Intersect(const Cylinder3d& cylinder, const Sphere3d& sphere, const Tolerance* tol);
};
