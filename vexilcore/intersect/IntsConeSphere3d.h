#pragma once
// The intersection of a cone and a sphere: surfaceA a Cone3d, surfaceB a Sphere3d.
#include "intersect/SurfaceSurfaceIntersector.h"

class Cone3d;
class Sphere3d;

class IntsConeSphere3d : public SurfaceSurfaceIntersector {
public:
    IntsConeSphere3d(const Surface3d* a, const Surface3d* b, const Tolerance* tol)
        : SurfaceSurfaceIntersector(a, b, tol) {}

    bool Compute() override;

    // Circles or a touching point exactly, sampled branches otherwise.
    bool Intersect(const Cone3d& cone, const Sphere3d& sphere);

    // The sweep of the cone's rulings; true when any curve is held.
    bool IntersectSampled(const Cone3d& cone, const Sphere3d& sphere);
};
