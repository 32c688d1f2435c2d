#pragma once
// The intersection of a torus and a sphere: surfaceA a Torus3d, surfaceB a Sphere3d.
// Circles for a sphere centred on the axis or lying in the tube, swept
// polylines otherwise.
#include "intersect/SurfaceSurfaceIntersector.h"

class Torus3d;
class Sphere3d;

class IntsTorusSphere3d : public SurfaceSurfaceIntersector {
  public:
    IntsTorusSphere3d(const Surface3d* a, const Surface3d* b, const Tolerance* tol)
        : SurfaceSurfaceIntersector(a, b, tol) {}

    bool Compute() override;
    // True when a result curve is held at the end.
    bool Intersect(const Torus3d& torus, const Sphere3d& sphere, const Tolerance* tol);

  private:
    void CentredOnAxis(const Torus3d& torus, const Sphere3d& sphere, double tol);
    // Adds the one touching point of a sphere resting on the tube, inside
    // it against its wall, or holding the whole torus; false when there is
    // none.
    bool IsolatedTouch(const Torus3d& torus, const Sphere3d& sphere, double tol);
};
