#pragma once
// Distances from a B-spline curve or a polyline to the five analytic
// surfaces. None has a closed form: each samples the curve, picks candidate
// samples and refines each by a step search over the curve parameter (the
// torus cases polish every local minimum of the samples), except the
// polyline against a plane, which is exact on the vertices. Every entry
// is a pair of points.
#include "distance/DistanceBases.h"

class BsplinePlaneDist final : public CurveSurfaceDist {
public:
    using CurveSurfaceDist::CurveSurfaceDist;
    bool Compute() override;
};

class BsplineSphereDist final : public CurveSurfaceDist {
public:
    using CurveSurfaceDist::CurveSurfaceDist;
    bool Compute() override;
};

class BsplineCylinderDist final : public CurveSurfaceDist {
public:
    using CurveSurfaceDist::CurveSurfaceDist;
    bool Compute() override;
};

class BsplineConeDist final : public CurveSurfaceDist {
public:
    using CurveSurfaceDist::CurveSurfaceDist;
    bool Compute() override;
};

class BsplineTorusDist final : public CurveSurfaceDist {
public:
    using CurveSurfaceDist::CurveSurfaceDist;
    bool Compute() override;
};

class PolylinePlaneDist final : public CurveSurfaceDist {
public:
    using CurveSurfaceDist::CurveSurfaceDist;
    bool Compute() override;
};

class PolylineSphereDist final : public CurveSurfaceDist {
public:
    using CurveSurfaceDist::CurveSurfaceDist;
    bool Compute() override;
};

class PolylineCylinderDist final : public CurveSurfaceDist {
public:
    using CurveSurfaceDist::CurveSurfaceDist;
    bool Compute() override;
};

class PolylineConeDist final : public CurveSurfaceDist {
public:
    using CurveSurfaceDist::CurveSurfaceDist;
    bool Compute() override;
};

class PolylineTorusDist final : public CurveSurfaceDist {
public:
    using CurveSurfaceDist::CurveSurfaceDist;
    bool Compute() override;
};
