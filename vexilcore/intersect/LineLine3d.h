#pragma once
// The curve/curve intersector of two 3D lines.
#include "geometry/Line3d.h"
#include "intersect/CurveCurveIntersector.h"

struct Tolerance;

class LineLine3d : public CurveCurveIntersector {
public:
    // Coincident lines give the coincidence record; otherwise one crossing
    // where the closest approach is below a fixed 1e-4, parameter on A first.
    LineLine3d(const Line3d& a, const Line3d& b, const Tolerance* tol);
};
