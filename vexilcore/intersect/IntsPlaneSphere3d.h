#pragma once
// The intersection of a plane and a sphere: surfaceA a Plane3d, surfaceB a Sphere3d.
#include "intersect/SurfaceSurfaceIntersector.h"

class Plane3d;
class Sphere3d;

class IntsPlaneSphere3d : public SurfaceSurfaceIntersector {
public:
    IntsPlaneSphere3d(const Surface3d* a, const Surface3d* b, const Tolerance* tol)
        : SurfaceSurfaceIntersector(a, b, tol) {}

    bool Compute() override;

    // A circle, or a touching point; false when they are apart.
    // The tolerance is not read; the face model passes its own.
    bool Intersect(const Plane3d& plane, const Sphere3d& sphere, const Tolerance* tol = nullptr);
};
