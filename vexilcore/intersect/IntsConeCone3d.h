#pragma once
// The intersection of two cones: surfaceA a Cone3d, surfaceB a Cone3d.
#include "geometry/Vector3d.h"
#include "intersect/SurfaceSurfaceIntersector.h"

class IntsConeCone3d : public SurfaceSurfaceIntersector {
public:
    IntsConeCone3d(const Surface3d* a, const Surface3d* b, const Tolerance* tol)
        : SurfaceSurfaceIntersector(a, b, tol) {}

    bool Compute() override;

    // Working values of the sweep, all zero until Compute orders the cones.
    Vector3d axis1{};
    Vector3d frameN{};
    Vector3d frameE{};
    Point3d apex1{};
    Point3d apex2{};
    Vector3d axis2{};
    double halfAngle1 = 0.0;
    double halfAngle2 = 0.0;
    double tan1 = 0.0;
    double tan2 = 0.0;
    double axialOffset = 0.0;
    double axisGap = 0.0;
    bool sameSense = false;
    // In the frame (axis1, frameN, frameE) of crossing axes.
    double apex2Local[3] = {0.0, 0.0, 0.0};
    double axis2Local[3] = {0.0, 0.0, 0.0};
    double axis2CrossLocal[3] = {0.0, 0.0, 0.0};
};
