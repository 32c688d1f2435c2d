#pragma once
// Intersector fixed on a 3D line; the ray tests of the face model fill its
// parameters (signed distances along the line) for cylinders, cones and tori.
#include <vector>

#include "geometry/Line3d.h"
#include "intersect/Intersector.h"

class LineSurface3d : public Intersector {
public:
    explicit LineSurface3d(Line3d& fixed);
    void Reset() override;

    Line3d* line;
    std::vector<double> parameters;
};
