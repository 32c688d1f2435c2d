#pragma once
// Distances from an unbounded line to the five analytic surfaces, and the
// closest points of a line and a cone, which the cylinder/cone surface pair
// uses too.
#include "distance/DistanceBases.h"

class Line3d;
class Cone3d;

// 0 with a closest pair written to onLine and onCone, -1 with nothing
// written (line parallel to the axis, or no stationary pair in front of the
// apex).
int LineConeClosestPoints(const Line3d& line, const Cone3d& cone, Point3d& onLine,
                          Point3d& onCone);

class LinePlaneDist final : public CurveSurfaceDist {
public:
    using CurveSurfaceDist::CurveSurfaceDist;
    // False for every line not parallel to the plane.
    bool Compute() override;
};

class LineSphereDist final : public CurveSurfaceDist {
public:
    using CurveSurfaceDist::CurveSurfaceDist;
    bool Compute() override;
};

class LineCylinderDist final : public CurveSurfaceDist {
public:
    using CurveSurfaceDist::CurveSurfaceDist;
    bool Compute() override;
};

class LineConeDist final : public CurveSurfaceDist {
public:
    using CurveSurfaceDist::CurveSurfaceDist;
    bool Compute() override;
};

class LineTorusDist final : public CurveSurfaceDist {
public:
    using CurveSurfaceDist::CurveSurfaceDist;
    bool Compute() override;
};
