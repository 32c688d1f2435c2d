#pragma once
// The intersection of a cylinder and a cone: surfaceA a Cylinder3d, surfaceB a Cone3d.
#include "geometry/Vector3d.h"
#include "intersect/SurfaceSurfaceIntersector.h"

class IntsCylinderCone3d : public SurfaceSurfaceIntersector {
public:
    IntsCylinderCone3d(const Surface3d* a, const Surface3d* b, const Tolerance* tol)
        : SurfaceSurfaceIntersector(a, b, tol) {}

    bool Compute() override;

    // Working values of the sweep, written before they are read. The
    // vectors and the apex start at zero, the doubles at -1 (not yet set).
    Vector3d coneAxis{};
    Vector3d frameU{};
    Vector3d frameV{};
    Point3d apex{};
    double radius = -1.0;
    double halfAngle = -1.0;
    double tanHalfAngle = -1.0;
    // In the frame (coneAxis, frameU, frameV).
    double originLocal[3] = {-1.0, -1.0, -1.0};
    double directionLocal[3] = {-1.0, -1.0, -1.0};
    double crossLocal[3] = {-1.0, -1.0, -1.0};
};
