#pragma once
// Distances from a point to the analytic surfaces and to the curves: the
// boundary vertices of one face against the other face's surface and edges.
// Closed forms but for the ellipse (a quartic), the B-spline (samples and a
// halving search) and the polyline (its segments).
#include "distance/DistanceBases.h"

class Cone3d;

// The point Z of the cone nearest to p, and |Z - p|^2.
double ConeClosestPoint(const Point3d& p, const Cone3d& cone, Point3d& Z);

class PointPlaneDist final : public PointSurfaceDist {
public:
    using PointSurfaceDist::PointSurfaceDist;
    bool Compute() override;
};

class PointSphereDist final : public PointSurfaceDist {
public:
    using PointSurfaceDist::PointSurfaceDist;
    bool Compute() override;
};

class PointCylinderDist final : public PointSurfaceDist {
public:
    using PointSurfaceDist::PointSurfaceDist;
    bool Compute() override;
};

class PointConeDist final : public PointSurfaceDist {
public:
    using PointSurfaceDist::PointSurfaceDist;
    bool Compute() override;
};

class PointTorusDist final : public PointSurfaceDist {
public:
    using PointSurfaceDist::PointSurfaceDist;
    bool Compute() override;
};

class PointLineDist final : public PointCurveDist {
public:
    using PointCurveDist::PointCurveDist;
    bool Compute() override;
};

class PointCircleDist final : public PointCurveDist {
public:
    using PointCurveDist::PointCurveDist;
    bool Compute() override;
};

class PointEllipseDist final : public PointCurveDist {
public:
    using PointCurveDist::PointCurveDist;
    bool Compute() override;
};

class PointBsplineDist final : public PointCurveDist {
public:
    using PointCurveDist::PointCurveDist;
    bool Compute() override;
};

class PointPolylineDist final : public PointCurveDist {
public:
    using PointCurveDist::PointCurveDist;
    bool Compute() override;
};
