#pragma once
// The torus, with its local frame built on first use and its angle
// parametrisation: u about the axis, v around the tube.
#include <memory>

#include "geometry/Surface3d.h"
#include "geometry/Transform3d.h"

class Torus3d : public Surface3d {
public:
    Point3d centre{};
    // Unit.
    Vector3d axis{};
    // Signed: the surface has core radius |R|; a negative R turns the
    // normals towards the core circle.
    double majorRadius = 0.0;
    double minorRadius = 0.0;
    // Null until first needed; a copy starts without them.
    mutable std::unique_ptr<Transform3d> worldToLocal;
    mutable std::unique_ptr<Transform3d> localToWorld;

    Torus3d() = default;
    Torus3d(const Point3d& c, const Vector3d& unitAxis, double R, double r)
        : centre(c), axis(unitAxis), majorRadius(R), minorRadius(r) {}
    Torus3d(const Torus3d& other);
    Torus3d& operator=(const Torus3d& other);

    int GetType() const override { return SurfaceTorus; }
    bool NormalAt(const Point3d& p, Vector3d& n) const override;
    bool ParamsOfPoint(const Point3d& p, double& u, double& v) const override;
    bool Evaluate(double u, double v, Point3d& p) const override;
    bool NormalAtParams(double u, double v, Vector3d& n) const override;
    bool IsPointOn(const Point3d& p) const override;

    // q, when given, lends its direction about the axis to a p at the centre.
    void AnglesOfPoint(const Point3d& p, double& u, double& v, const Point3d* q) const;
    const Transform3d& BuildWorldToLocal() const;
    const Transform3d& BuildLocalToWorld() const;
};
