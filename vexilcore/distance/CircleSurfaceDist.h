#pragma once
// Distances from a full circle to the five analytic surfaces: plane, sphere
// and cylinder in closed form, cone and torus by samples over the circle's
// angle whose every local minimum is polished. Closest sets on the surface side share the circle's axes,
// so one angle gives a closest pair on both.
#include "distance/DistanceBases.h"

class CirclePlaneDist final : public CurveSurfaceDist {
public:
    using CurveSurfaceDist::CurveSurfaceDist;
    bool Compute() override;
};

class CircleSphereDist final : public CurveSurfaceDist {
public:
    using CurveSurfaceDist::CurveSurfaceDist;
    bool Compute() override;
};

class CircleCylinderDist final : public CurveSurfaceDist {
public:
    using CurveSurfaceDist::CurveSurfaceDist;
    // False when no entry results (crossing, touching, no real root).
    bool Compute() override;

private:
    bool Perpendicular();
    bool AlongAxis();
    bool Oblique(double lambda);
};

class CircleConeDist final : public CurveSurfaceDist {
public:
    using CurveSurfaceDist::CurveSurfaceDist;
    bool Compute() override;
};

class CircleTorusDist final : public CurveSurfaceDist {
public:
    using CurveSurfaceDist::CurveSurfaceDist;
    bool Compute() override;
};
