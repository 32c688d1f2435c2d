#include "intersect/AssembleRuns.h"

#include <cmath>
#include <memory>

#include "geometry/Polyline3d.h"
#include "intersect/SurfaceSurfaceIntersector.h"

namespace {
// Positions first..last (1-based, inclusive) in order.
void CopyRange(const std::vector<Point3d>& from, int first, int last, std::vector<Point3d>& to) {
    for (int i = first; i <= last; ++i) to.push_back(from[static_cast<size_t>(i - 1)]);
}

// Positions first down to last (1-based, inclusive).
void CopyBack(const std::vector<Point3d>& from, int first, int last, std::vector<Point3d>& to) {
    for (int i = first; i >= last; --i) to.push_back(from[static_cast<size_t>(i - 1)]);
}

void AddLoop(SurfaceSurfaceIntersector& out, std::vector<Point3d> points) {
    if (points.empty()) return;
    out.AddCurve(std::make_unique<Polyline3d>(std::move(points), true), false);
}

// One run spanning first..last of both branches (first > last wraps
// through the sweep's start): A forward, then B backward.
void AddRun(SurfaceSurfaceIntersector& out, const SweepRuns& runs, int first, int last) {
    const int n = static_cast<int>(runs.branchA.size());
    std::vector<Point3d> loop;
    if (first <= last) {
        CopyRange(runs.branchA, first, last, loop);
        CopyBack(runs.branchB, last, first, loop);
    } else {
        CopyRange(runs.branchA, first, n, loop);
        CopyRange(runs.branchA, 1, last, loop);
        CopyBack(runs.branchB, last, 1, loop);
        CopyBack(runs.branchB, n, first, loop);
    }
    AddLoop(out, std::move(loop));
}
}  // namespace

void SweepRuns::Solved(const Point3d& a, const Point3d& b) {
    branchA.push_back(a);
    branchB.push_back(b);
    if (previous_ == Previous::Unsolved)
        boundaries.push_back({static_cast<int>(branchA.size()), RunStart});
    previous_ = Previous::Solved;
}

void SweepRuns::Unsolved() {
    if (previous_ == Previous::Solved)
        boundaries.push_back({static_cast<int>(branchA.size()), RunEnd});
    previous_ = Previous::Unsolved;
}

void SweepRuns::clear() {
    branchA.clear();
    branchB.clear();
    boundaries.clear();
    previous_ = Previous::None;
}

void AssembleRuns(SurfaceSurfaceIntersector& out, SweepRuns& runs) {
    const int n = static_cast<int>(runs.branchA.size());
    std::vector<RunBoundary>& b = runs.boundaries;
    if (n == 0) return;
    if (b.size() == 1 || b.size() == 3) {
        if (b.front().kind == RunStart) {
            b.push_back({n, RunEnd});  // the sweep ended inside a run
        } else {
            b.insert(b.begin(), {1, RunStart});  // it began inside one
        }
    }
    if (b.size() == 2) {
        const int i = b[0].index, l = b[1].index;
        if (b[0].kind == RunStart) {
            std::vector<Point3d> loop = runs.branchA;
            CopyBack(runs.branchB, n, 1, loop);
            AddLoop(out, std::move(loop));
        } else {
            // The run wraps through the sweep's start.
            std::vector<Point3d> loop;
            CopyBack(runs.branchA, i, 1, loop);
            CopyBack(runs.branchA, n, l, loop);
            CopyRange(runs.branchB, l, n, loop);
            CopyRange(runs.branchB, 1, l - 1, loop);
            AddLoop(out, std::move(loop));
        }
    } else if (b.size() == 4) {
        const int p1 = b[0].index, p2 = b[1].index, p3 = b[2].index, p4 = b[3].index;
        if (b[0].kind == RunStart) {
            AddRun(out, runs, p1, p2);
            AddRun(out, runs, p3, p4);
        } else {
            AddRun(out, runs, p4, p1);
            AddRun(out, runs, p2, p3);
        }
    } else {
        AddLoop(out, std::move(runs.branchA));
        AddLoop(out, std::move(runs.branchB));
    }
    runs.branchA.clear();
    runs.branchB.clear();
    runs.boundaries.clear();
}

namespace vexil::detail {
bool SolveAngleEquation(double X, double Y, double Z, bool scaled, double cs[4]) {
    if (scaled) {
        // The mean decimal exponent of the non-zero terms, truncated: keeps
        // the squares in range without changing the solutions.
        double sum = 0.0;
        int count = 0;
        for (double v : {X, Y, Z})
            if (v != 0.0) {
                sum += std::log10(std::fabs(v));
                ++count;
            }
        const double k = count > 0 ? std::trunc(sum / count) : 0.0;
        if (k != 0.0) {
            const double f = std::pow(10.0, -k);
            X *= f;
            Y *= f;
            Z *= f;
        }
    }
    const double W = X * X + Y * Y - Z * Z;
    const double D = X * X + Y * Y;
    if (W < 0.0 || D == 0.0) return false;
    // The sines are written without dividing by Y, so that Y = 0 (a sample
    // symmetric about the angle's zero) still gives both solutions.
    const double q = std::sqrt(W);
    const double sy = Y < 0.0 ? -1.0 : 1.0;
    cs[0] = (-Z * X + std::fabs(Y) * q) / D;
    cs[1] = -(sy * q * X + Z * Y) / D;
    cs[2] = -(Z * X + std::fabs(Y) * q) / D;
    cs[3] = (sy * q * X - Z * Y) / D;
    return true;
}
}  // namespace vexil::detail
