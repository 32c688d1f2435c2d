#pragma once
// The intersection of a torus and a cylinder: surfaceA a Torus3d, surfaceB a Cylinder3d.
// Circles and touching points where the configuration has a closed form,
// traced polylines otherwise.
#include "intersect/SurfaceSurfaceIntersector.h"

class Torus3d;
class Cylinder3d;

class IntsTorusCylinder3d : public SurfaceSurfaceIntersector {
  public:
    IntsTorusCylinder3d(const Surface3d* a, const Surface3d* b, const Tolerance* tol)
        : SurfaceSurfaceIntersector(a, b, tol) {}

    bool Compute() override;
    // True when a result curve is held at the end.
    bool Intersect(const Torus3d& torus, const Cylinder3d& cylinder, const Tolerance* tol);

  private:
    void Coaxial(const Torus3d& torus, const Cylinder3d& cylinder, double tol);
    void TangentTube(const Torus3d& torus, const Cylinder3d& cylinder);
    void EqualRadii(const Torus3d& torus, const Cylinder3d& cylinder);
    // False when the cylinder rests on the torus beside its top circle.
    bool Resting(const Torus3d& torus, const Cylinder3d& cylinder, double tol);
    // The general pair on the torus's grid.
    void Traced(const Torus3d& torus, const Cylinder3d& cylinder, const Tolerance* tol);
};
