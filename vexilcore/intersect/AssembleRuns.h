#pragma once
// The two solution branches of a plane or sphere sweep of a torus, with the
// boundaries of their runs of solved samples, and their assembly into
// closed polylines.
#include <vector>

#include "geometry/Vector3d.h"

class SurfaceSurfaceIntersector;

enum RunBoundaryKind : int {
    RunEnd = 0,    // a run of solved samples ended at the point
    RunStart = 1,  // a run began at the point
};

struct RunBoundary {
    // 1-based position in branch A.
    int index = 0;
    RunBoundaryKind kind = RunEnd;
};

// The state of a sweep: two branches filled in lockstep and the boundaries
// of their runs in sweep order.
struct SweepRuns {
    std::vector<Point3d> branchA, branchB;
    std::vector<RunBoundary> boundaries;

    // Appends a solved sample, recording a start after an unsolved one.
    void Solved(const Point3d& a, const Point3d& b);
    // Records an end after a solved sample.
    void Unsolved();
    // Empty again, the branches keeping their room for the next sweep.
    void clear();

  private:
    enum class Previous { None, Solved, Unsolved } previous_ = Previous::None;
};

// Hands the closed polylines of the runs to the intersector, as crossing
// curves; the branches are consumed.
void AssembleRuns(SurfaceSurfaceIntersector& out, SweepRuns& runs);

namespace vexil::detail {
// The two solutions (cos b, sin b) of X cos b + Y sin b + Z = 0, solution A
// first; false when there is none, or when X = Y = 0 (no isolated solution).
// scaled brings X, Y and Z near 1 by a power of ten first.
bool SolveAngleEquation(double X, double Y, double Z, bool scaled, double cs[4]);
}  // namespace vexil::detail
