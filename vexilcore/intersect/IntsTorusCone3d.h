#pragma once
// The intersection of a torus and a cone: surfaceA a Torus3d, surfaceB a Cone3d.
// Circles for a coaxial cone, the torus's grid otherwise. Loops near a
// cone's apex, far smaller than the grid's cells, are traced on the cone's
// own rulings: a tip inside the tube leaves it along one, and a tip just
// outside whose side grazes into it (where the grid found nothing) makes a
// sliver of the rulings that dip in.
#include <vector>

#include "geometry/Vector3d.h"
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
    enum class Tip { kNone, kResting, kLoop };
    // Where the rulings of a cone whose apex lies inside the tube leave it
    // (each ruling's first exit, in a frame about the apex): kLoop with the
    // loop and the largest distance of its points from the apex. kResting
    // for an apex within half the tolerance of the tube, kNone for one
    // outside it or a loop as large as the grid's cells (the grid finds
    // those).
    static Tip TipLoop(const Torus3d& torus, const Cone3d& cone, double tol,
                       std::vector<Point3d>& loop, double& extent);
};
