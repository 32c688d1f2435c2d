#pragma once
// Joins the roots of a sweep of per-angle polynomials into branches. The
// sweep is the fixed grid 0, pi/32, 2 pi/32, ... below 2 pi (64 samples);
// 0 and 2 pi are the same angle.
#include <set>
#include <utility>
#include <vector>

#include "intersect/TraceBranch.h"
#include "intersect/TraceSample.h"

struct Tolerance;

// The step of the sweep grid and the bound below which the sum of steps
// stays (2 pi - 1e-6).
inline constexpr double kTraceStep = 0.09817477042468103;
inline constexpr double kTraceSweepEnd = 6.283184307179586;
inline constexpr int kTraceSampleCount = 64;

// Samples in increasing angle in; branches out (the list is emptied first).
void AssembleBranches(const std::vector<TraceSample>& samples, TraceBranchList& branches,
                      const Tolerance* tol);

// The merged branch (a or b, extended; the other is freed) or null with both
// left as they were.
std::unique_ptr<TraceBranch> JoinBranches(std::unique_ptr<TraceBranch>& a,
                                          std::unique_ptr<TraceBranch>& b, const Tolerance* tol);

// The pair (i, j), i < j, minimising |X[i] - t0| + |X[j] - t1|; the first
// pair met wins a tie. X holds at least two values.
std::pair<int, int> BestMatchingPair(const std::vector<double>& X, double t0, double t1);

// Angles with tolerant membership: x is present when a member lies within
// 1e-9 of it.
using AngleSet = std::set<double>;
bool HasAngle(const AngleSet& set, double angle);
void InsertAngle(AngleSet& set, double angle);

// Whether the branch has a pair at every angle of the sweep grid: it is
// then a closed loop around the sweep.
bool CoversFullSweep(const TraceBranch& branch);
