#pragma once
// The intersection of a plane and a torus: surfaceA a Plane3d, surfaceB a Torus3d.
// Circles for a plane across or through the axis, swept polylines otherwise;
// a spindle and a plane cutting the tube shallowly on the torus's grid.
#include "intersect/SurfaceSurfaceIntersector.h"

class Plane3d;
class Torus3d;

class IntsPlaneTorus3d : public SurfaceSurfaceIntersector {
  public:
    IntsPlaneTorus3d(const Surface3d* a, const Surface3d* b, const Tolerance* tol)
        : SurfaceSurfaceIntersector(a, b, tol) {}

    bool Compute() override;
    // True when a result curve is held at the end. The sweep refines its
    // step inside regionBoxes.
    bool Intersect(const Plane3d& plane, const Torus3d& torus, const Tolerance* tol);
};
