#pragma once
// Distances from a full ellipse to the five analytic surfaces: the plane in
// closed form in the ellipse's frame, sphere and cylinder by sixteen samples
// whose turning points are refined, cone and torus by one halving search
// over the ellipse's angle.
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
