#pragma once
// The intersection of a torus and a cone: surfaceA a Torus3d, surfaceB a Cone3d.
// Circles for a coaxial cone, traced polylines along the cone's rulings
// otherwise.
#include "intersect/SurfaceSurfaceIntersector.h"

class Torus3d;
class Cone3d;

class IntsTorusCone3d : public SurfaceSurfaceIntersector {
  public:
    IntsTorusCone3d(const Surface3d* a, const Surface3d* b, const Tolerance* tol)
        : SurfaceSurfaceIntersector(a, b, tol) {}

    bool Compute() override;
    // True when a result curve is held at the end.
    bool Intersect(const Torus3d& torus, const Cone3d& cone, const Tolerance* tol);

  private:
    void Coaxial(const Torus3d& torus, const Cone3d& cone);
    void Traced(const Torus3d& torus, const Cone3d& cone, const Tolerance* tol);
};
