#pragma once
// The sphere. Its parameters are longitude and latitude about the world
// axes: it has no frame of its own.
#include <vector>

#include "geometry/Surface3d.h"

class Sphere3d : public Surface3d {
public:
    Point3d centre{};
    double radius = 0.0;

    Sphere3d() = default;
    Sphere3d(const Point3d& c, double r) : centre(c), radius(r) {}
    Sphere3d(const Sphere3d&) = default;
    Sphere3d& operator=(const Sphere3d&) = default;

    int GetType() const override { return SurfaceSphere; }
    bool NormalAt(const Point3d& p, Vector3d& n) const override;
    // u the longitude in [0, 2 pi), v the latitude in [-pi/2, pi/2].
    bool ParamsOfPoint(const Point3d& p, double& u, double& v) const override;
    bool Evaluate(double u, double v, Point3d& p) const override;
    bool NormalAtParams(double u, double v, Vector3d& n) const override;
    bool IsPointOn(const Point3d& p) const override;

    void LonLatOfPoint(double x, double y, double z, double& lon, double& lat) const;
    // The points ahead of p along AxisDirections[index] where the ray meets
    // the sphere. True when the ray cuts it; a grazing ray answers false
    // with its touching point in the list.
    bool AxisRayHits(const Point3d& p, int index, std::vector<Point3d>& out) const;
};
