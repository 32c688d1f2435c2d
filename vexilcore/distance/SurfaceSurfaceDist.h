#pragma once
// Distances between two whole analytic surfaces, the lower SurfaceType
// first: planes, spheres and cylinders in closed form; cones by closed forms
// about apex and axis; tori through their spine circles. The caller decides
// afterwards which closest points lie inside its bounded faces.
#include "distance/DistanceBases.h"

class PlanePlaneDist final : public SurfaceSurfaceDist {
public:
    using SurfaceSurfaceDist::SurfaceSurfaceDist;
    // False for every pair: parallel planes are measured by the boundary steps.
    bool Compute() override;
};

class PlaneSphereDist final : public SurfaceSurfaceDist {
public:
    using SurfaceSurfaceDist::SurfaceSurfaceDist;
    bool Compute() override;
};

class PlaneCylinderDist final : public SurfaceSurfaceDist {
public:
    using SurfaceSurfaceDist::SurfaceSurfaceDist;
    bool Compute() override;
};

class SphereSphereDist final : public SurfaceSurfaceDist {
public:
    using SurfaceSurfaceDist::SurfaceSurfaceDist;
    bool Compute() override;
};

class SphereCylinderDist final : public SurfaceSurfaceDist {
public:
    using SurfaceSurfaceDist::SurfaceSurfaceDist;
    bool Compute() override;
};

class CylinderCylinderDist final : public SurfaceSurfaceDist {
public:
    using SurfaceSurfaceDist::SurfaceSurfaceDist;
    bool Compute() override;
};

class PlaneConeDist final : public SurfaceSurfaceDist {
public:
    using SurfaceSurfaceDist::SurfaceSurfaceDist;
    // False only for an apex on the plane.
    bool Compute() override;
};

class SphereConeDist final : public SurfaceSurfaceDist {
public:
    using SurfaceSurfaceDist::SurfaceSurfaceDist;
    bool Compute() override;
};

class CylinderConeDist final : public SurfaceSurfaceDist {
public:
    using SurfaceSurfaceDist::SurfaceSurfaceDist;
    bool Compute() override;
};

class ConeConeDist final : public SurfaceSurfaceDist {
public:
    using SurfaceSurfaceDist::SurfaceSurfaceDist;
    bool Compute() override;
};

class PlaneTorusDist final : public SurfaceSurfaceDist {
public:
    using SurfaceSurfaceDist::SurfaceSurfaceDist;
    bool Compute() override;
};

class SphereTorusDist final : public SurfaceSurfaceDist {
public:
    using SurfaceSurfaceDist::SurfaceSurfaceDist;
    bool Compute() override;
};

class CylinderTorusDist final : public SurfaceSurfaceDist {
public:
    using SurfaceSurfaceDist::SurfaceSurfaceDist;
    bool Compute() override;
};

class ConeTorusDist final : public SurfaceSurfaceDist {
public:
    using SurfaceSurfaceDist::SurfaceSurfaceDist;
    bool Compute() override;
};

class TorusTorusDist final : public SurfaceSurfaceDist {
public:
    using SurfaceSurfaceDist::SurfaceSurfaceDist;
    bool Compute() override;
};
