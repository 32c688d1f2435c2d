#pragma once
// Distances from a full ellipse to the five analytic surfaces: the plane in
// closed form in the ellipse's frame, the other four by samples over the
// ellipse's angle whose every local minimum is polished.
#include "distance/DistanceBases.h"

class EllipsePlaneDist final : public CurveSurfaceDist {
public:
    using CurveSurfaceDist::CurveSurfaceDist;
    bool Compute() override;
};

class EllipseSphereDist final : public CurveSurfaceDist {
public:
    using CurveSurfaceDist::CurveSurfaceDist;
    // False when no refined turning point passes the side test.
    bool Compute() override;
};

class EllipseCylinderDist final : public CurveSurfaceDist {
public:
    using CurveSurfaceDist::CurveSurfaceDist;
    bool Compute() override;
};

class EllipseConeDist final : public CurveSurfaceDist {
public:
    using CurveSurfaceDist::CurveSurfaceDist;
    bool Compute() override;
};

class EllipseTorusDist final : public CurveSurfaceDist {
public:
    using CurveSurfaceDist::CurveSurfaceDist;
    bool Compute() override;
};
