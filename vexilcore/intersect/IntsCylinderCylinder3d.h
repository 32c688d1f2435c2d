#pragma once
// The intersection of two cylinders: surfaceA a Cylinder3d, surfaceB a Cylinder3d.
#include "geometry/Vector3d.h"
#include "intersect/SurfaceSurfaceIntersector.h"

class Cylinder3d;

// Two cylinders with crossing axes, seen from the big one's frame
// (d1, n, m): a point of the small cylinder at angle theta and ruling
// parameter s lies at (c0 + r sin(theta) j0 + s k0, c1 + r cos(theta),
// c2 + r sin(theta) j2 + s k2).
struct CrossingFrame {
    double R = 0.0, r = 0.0;
    Point3d O1{};
    Vector3d d1{};
    Vector3d n{}, m{};
    double c0 = 0.0, c1 = 0.0, c2 = 0.0;
    double k0 = 0.0, k2 = 0.0;
    double j0 = 0.0, j2 = 0.0;
};

class IntsCylinderCylinder3d : public SurfaceSurfaceIntersector {
public:
    IntsCylinderCylinder3d(const Surface3d* a, const Surface3d* b, const Tolerance* tol)
        : SurfaceSurfaceIntersector(a, b, tol) {}

    bool Compute() override;

    // Lines of parallel cylinders, a touching point, the two ellipses of
    // equal cylinders with meeting axes, or sampled loops.
    bool Intersect(const Cylinder3d& a, const Cylinder3d& b, const Tolerance* tol);

    static void SetUpCrossing(CrossingFrame& frame, const Vector3d& dB, const Vector3d& dA,
                              const Point3d& oB, const Point3d& oA, double rB, double rA);
    // 0 no crossing, 1 partly through (one loop), 2 right through (two loops).
    static int ClassifyCrossing(const CrossingFrame& frame);
    static void CrossingRanges(const CrossingFrame& frame, int& count, double range1[2],
                               double range2[2]);
    static bool PointsAtAngle(const CrossingFrame& frame, double theta, Point3d& plus,
                              Point3d& minus);
    void SamplePartial(const CrossingFrame& frame);
    void SampleThrough(const CrossingFrame& frame);

private:
    bool IntersectParallel(const Cylinder3d& a, const Cylinder3d& b);
};
