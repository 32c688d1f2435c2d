#pragma once
// The intersection of a cylinder and a cone: surfaceA a Cylinder3d, surfaceB a Cone3d.
#include <vector>

#include "geometry/Vector3d.h"
#include "intersect/SurfaceSurfaceIntersector.h"

class Cone3d;
class Cylinder3d;
struct Transform3d;

class IntsCylinderCone3d : public SurfaceSurfaceIntersector {
public:
    IntsCylinderCone3d(const Surface3d* a, const Surface3d* b, const Tolerance* tol)
        : SurfaceSurfaceIntersector(a, b, tol) {}

    bool Compute() override;

    // A circle of a coaxial pair, the loop of parallel axes, or the sweep of
    // crossing axes. Always true.
    bool Intersect(const Cylinder3d& cylinder, const Cone3d& cone, const Tolerance* tol);
    bool IntersectCrossing(const Cylinder3d& cylinder, const Cone3d& cone, const Tolerance* tol);
    // Joins the branches end to end; every curve of two or more branches is closed.
    bool ChainBranches(std::vector<std::vector<Point3d>>& branches);

    // Working values of the sweep, written before they are read. The
    // vectors and the apex start at zero, the doubles at -1 (not yet set).
    Vector3d coneAxis{};
    Vector3d frameU{};
    Vector3d frameV{};
    Point3d apex{};
    double radius = -1.0;
    double halfAngle = -1.0;
    double tanHalfAngle = -1.0;
    // In the frame (coneAxis, frameU, frameV).
    double originLocal[3] = {-1.0, -1.0, -1.0};
    double directionLocal[3] = {-1.0, -1.0, -1.0};
    double crossLocal[3] = {-1.0, -1.0, -1.0};

private:
    void SweepParallel(const Point3d& origin);
    void SweepCylinder(const Tolerance* tol, const Vector3d& d, bool rulingParallel,
                       double apexDistance);
    void SweepCone(const Cylinder3d& cylinder, bool apexInside, bool rulingParallel,
                   double linear);
    // The point of the cylinder at angle phi and ruling parameter s, and its
    // quadratic in s on the cone.
    // The double root where the ruling's roots turn complex between the
    // angles real (discriminant >= 0) and complex; false behind the apex.
    bool FoldPoint(double real, double complex, Point3d& out) const;
    // Loops and tangent points narrower than the sweep's step: around every
    // sampled maximum of the discriminant below zero, the maximum itself is
    // found; where the ruling there reaches the cone within the tolerance
    // the surfaces touch, where it goes deeper a loop is sampled between
    // the two folds.
    void SmallLoops(const Tolerance* tol, const double* discs, int count, double step);
    double Discriminant(double phi) const;
    // Loops of the cone sweep narrower than its step, and touches there;
    // narrow holds the rulings of the sweep's runs too short to make a
    // curve (a loop that only a ruling or two of the sweep crossed).
    void ConeSmallLoops(const Transform3d& toWorld, const Point3d& cl, const Vector3d& dl,
                        double r, double phi0, double linear, const std::vector<double>& narrow);
    void RulingQuadratic(double phi, double& x0, double& y0, double& z0, double& qa, double& qb,
                         double& qc) const;
    Point3d LocalToWorld(double x, double y, double z) const;
};
