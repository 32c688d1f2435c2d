#pragma once
// The intersection of the two planes: surfaceA a Plane3d, surfaceB a Plane3d.
#include "intersect/SurfaceSurfaceIntersector.h"

class Plane3d;

class IntsPlanePlane3d : public SurfaceSurfaceIntersector {
public:
    IntsPlanePlane3d(const Surface3d* a, const Surface3d* b, const Tolerance* tol)
        : SurfaceSurfaceIntersector(a, b, tol) {}

    bool Compute() override;

    // One Line3d for crossing planes (true). Parallel planes give no curve;
    // the answer then tells whether they coincide.
    bool Intersect(const Plane3d& a, const Plane3d& b, const Tolerance* tol);
};
