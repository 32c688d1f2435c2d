#pragma once
// Intersector fixed on a 3D line; the ray tests of the face model fill its
// parameters (signed distances along the line) for cylinders, cones and tori.
#include <vector>

#include "geometry/Line3d.h"
#include "intersect/Intersector.h"

class Cylinder3d;
class Cone3d;
class Torus3d;

class LineSurface3d : public Intersector {
public:
    explicit LineSurface3d(Line3d& fixed);
    void Reset() override;

    // Each resets first, then stores the crossings' line parameters (status 1
    // for one, 2 for more). Cylinder: t >= 0, the larger root first, a tangent
    // line twice. Cone: t > 0 on the nappe the axis opens into; a tangent
    // line gives none. Torus: t > 0, in increasing order; the line direction
    // must be unit.
    bool IntersectCylinder(const Cylinder3d& cylinder);
    bool IntersectCone(const Cone3d& cone);
    bool IntersectTorus(const Torus3d& torus);

    Line3d* line;
    std::vector<double> parameters;
};
