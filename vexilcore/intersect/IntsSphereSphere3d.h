#pragma once
// The intersection of two spheres: surfaceA a Sphere3d, surfaceB a Sphere3d.
#include "intersect/SurfaceSurfaceIntersector.h"

class Sphere3d;

class IntsSphereSphere3d : public SurfaceSurfaceIntersector {
public:
    IntsSphereSphere3d(const Surface3d* a, const Surface3d* b, const Tolerance* tol)
        : SurfaceSurfaceIntersector(a, b, tol) {}

    bool Compute() override;

    // A circle or a touching point; false when apart or nested.
    bool Intersect(const Sphere3d& a, const Sphere3d& b);
};
