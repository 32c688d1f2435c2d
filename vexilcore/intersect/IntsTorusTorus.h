#pragma once
// The intersection of two tori: surfaceA a Torus3d, surfaceB a Torus3d.
// Circles for tori on one axis, touching points in two tangent
// configurations, and otherwise loops from a sweep over the meridian
// circles of one torus, each intersected in closed form with the other.
#include <vector>

#include "intersect/SurfaceSurfaceIntersector.h"

class Torus3d;

class IntsTorusTorus : public SurfaceSurfaceIntersector {
  public:
    IntsTorusTorus(const Surface3d* a, const Surface3d* b, const Tolerance* tol)
        : SurfaceSurfaceIntersector(a, b, tol) {}

    // The torus with the larger minor radius goes first (on a tie surfaceB).
    bool Compute() override;
    // True when a result curve is held at the end.
    bool Intersect(const Torus3d& first, const Torus3d& second, const Tolerance* tol);

    // One point list of the sweep with the runs of samples that fed it.
    struct Slot {
        std::vector<Point3d> points;
        // 0 before the first sample, +1 after a sample that gave a point,
        // -1 after one that did not.
        int state = 0;
        // -1 a run began at the 1-based position in indices, +1 one ended.
        std::vector<int> markers, indices;

        void Give(const Point3d& p);
        void Miss();
    };

    // Ends the open runs of the first count slots.
    static void CloseOpenRuns(std::vector<Slot>& slots, size_t count);
    // A horizontal sample circle (first torus's frame) against the section
    // of the first torus in the circle's plane: up to four points.
    static void IntersectCircleWithTorusSection(double R1, double r1, const Point3d& centre,
                                                double radius, std::vector<Slot>& slots);
    // A sample circle in general position: up to eight points.
    static void IntersectCircleWithTorus(double R1, double r1, const Point3d& centre,
                                         const Vector3d& normal, double radius,
                                         std::vector<Slot>& slots, const Tolerance* tol);

  private:
    // World to the first torus's frame (centre at the origin, axis z) and back.
    struct Frame;
    void Coaxial(const Torus3d& first, const Torus3d& second);
    void Concentric(const Torus3d& first, const Torus3d& second, double tol);
    void ContourLoops(const Torus3d& first, const Torus3d& second);
    void ParallelSweep(const Torus3d& first, const Torus3d& second, const Frame& f);
    bool GeneralSweep(const Torus3d& first, const Torus3d& second, const Frame& f,
                      const Tolerance* tol);
    void ChainIntoLoops(std::vector<std::vector<Point3d>>& lists, const Frame* f);
    void AddLoop(std::vector<Point3d> points);
};
