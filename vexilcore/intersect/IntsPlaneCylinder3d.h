#pragma once
// The intersection of a plane and a cylinder: surfaceA a Plane3d, surfaceB a Cylinder3d.
#include "intersect/SurfaceSurfaceIntersector.h"

class Cylinder3d;
class Plane3d;

class IntsPlaneCylinder3d : public SurfaceSurfaceIntersector {
public:
    IntsPlaneCylinder3d(const Surface3d* a, const Surface3d* b, const Tolerance* tol)
        : SurfaceSurfaceIntersector(a, b, tol) {}

    bool Compute() override;

    // A circle or an ellipse for a crossing axis; lines for a parallel one.
    bool Intersect(const Plane3d& plane, const Cylinder3d& cylinder, const Tolerance* tol);

    // For callers that know the axis to be parallel to the plane: the two
    // lines of a plane nearer the axis than the radius, else false.
    bool IntersectAxisParallel();
    bool IntersectAxisParallel(const Plane3d& plane, const Cylinder3d& cylinder,
                               const Tolerance* tol);
};
