/*
 * Turns polynomial roots sampled at successive sweep angles into connected branches of (angle,
 * value) pairs. AssembleBranches solves and sorts the roots of each sample, and TrackSample uses
 * them to extend, open or end the branches of an open list, moving ended ones to the result. After
 * the sweep, ValueJoins links branches whose ends agree in angle and value, and FoldJoins links
 * those that meet where the curve turns back. Samples must arrive in sweep order, because each is
 * matched against the branches the previous one left open. Branches are owned by unique pointers,
 * and a null entry in a list marks one that has been moved on.
 */
#include "intersect/AssembleBranches.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "geometry/Angles.h"
#include "geometry/PolyRoots.h"
#include "geometry/Tolerance.h"

namespace {
// Tolerant membership of the angle set, and the bound within which two
// branch ends count as one grid step apart.
constexpr double kAngleMatch = 1e-9;
// Room of a branch opened while no branch is open.
constexpr size_t kOpenReserve = 5;
// Sweep angles that the wrap of the grid adds to the angle set.
using vexil::detail::kTwoPi;
// These two literals lie one grid step either side of 2 pi and must change together with
// kTraceStep.
constexpr double kTwoPiPlusStep = 6.381360077604267;
constexpr double kTwoPiMinusStep = 6.1850105367549055;

std::unique_ptr<TraceBranch> OpenBranch(double angle, double value) {
    auto branch = std::make_unique<TraceBranch>();
    branch->pairs.reserve(kOpenReserve);
    // A branch starts with one pair and is never empty, which lets the code below call front() and
    // back() without a test.
    branch->pairs.push_back({angle, value});
    return branch;
}

// The roots of a sample's polynomial, solved at the size of its roots (a
// power of two, so the scaling itself is exact): the solver's fixed drop of
// a small leading coefficient would otherwise turn the quartic of a large
// model into a cubic with wrong roots.
void SampleRoots(const std::vector<double>& c, RootList& roots) {
    const size_t n = c.size();
    double bound = 0.0;
    // Coefficients run from the constant term up. Without a nonzero leading one there is no
    // quotient to form, so bound stays 0 and the polynomial is solved unscaled.
    if (n >= 2 && c[n - 1] != 0.0)
        for (size_t k = 0; k + 1 < n; ++k)
            bound = std::max(
                bound, std::pow(std::fabs(c[k] / c[n - 1]), 1.0 / static_cast<double>(n - 1 - k)));
    // For t^2 - 10000 the bound is 10000^(1/2) = 100, whose log2 of about 6.64 rounds to 7, so L =
    // 128. The constant term becomes -10000 / 2^14 = -0.6103515625, the root 0.78125, and 0.78125
    // * 128 = 100 again.
    const double L =
        bound > 0.0 && std::isfinite(bound) ? std::exp2(std::round(std::log2(bound))) : 1.0;
    if (L == 1.0) {
        PolyRootsOfCoeffs(roots, c);
        return;
    }
    // c_k s^k with s = L t: c_k L^k t^k, divided through by L^(n-1).
    std::vector<double> scaled(c);
    // The exponent is zero for the leading coefficient, which therefore keeps its value while the
    // lower ones shrink or grow towards it.
    for (size_t k = 0; k < n; ++k)
        scaled[k] = std::ldexp(
            c[k], static_cast<int>(std::log2(L)) * (static_cast<int>(k) - static_cast<int>(n - 1)));
    PolyRootsOfCoeffs(roots, scaled);
    for (double& r : roots) r *= L;
}

void Append(TraceBranch& branch, double angle, double value) {
    branch.pairs.push_back({angle, value});
}

void CloseAll(TraceBranchList& open, TraceBranchList& branches) {
    for (auto& b : open) branches.push_back(std::move(b));
    // Needed after the moves, which leave null pointers in the list.
    open.clear();
}

// Root counts that the quartic rules do not cover (odd counts from a lowered
// degree, three branches against four roots, one against two): each pair of
// an open branch and a root is ranked by the gap between the branch's last
// value and the root, and the closest pairs are matched first. Unmatched
// branches end; unmatched roots open branches; the open list follows the
// roots' order.
void MatchNearest(TraceBranchList& open, TraceBranchList& branches, const RootList& roots,
                  double angle) {
    // One possible pairing: an index into the open list, an index into the roots, and the jump in
    // value it would cause.
    struct Candidate {
        double cost;
        size_t branch, root;
    };
    std::vector<Candidate> candidates;
    for (size_t k = 0; k < open.size(); ++k)
        for (size_t l = 0; l < roots.size(); ++l)
            candidates.push_back({std::fabs(open[k]->pairs.back().value - roots[l]), k, l});
    // The stable sort settles equal gaps by the lower branch index and then the lower root index,
    // so the result is repeatable.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& x, const Candidate& y) { return x.cost < y.cost; });
    // -1 marks a branch or root that has no partner yet.
    std::vector<int> rootOf(open.size(), -1), branchOf(roots.size(), -1);
    for (const Candidate& c : candidates) {
        // Greedy choice: a pair counts only while both its sides are free. Three branches ending
        // at 0, 1 and 5 against the single root 1.2 have gaps 1.2, 0.2 and 3.8, so the second
        // continues and the other two end.
        if (rootOf[c.branch] >= 0 || branchOf[c.root] >= 0) continue;
        rootOf[c.branch] = static_cast<int>(c.root);
        branchOf[c.root] = static_cast<int>(c.branch);
    }
    TraceBranchList next;
    // Walking the roots, not the branches, puts the new open list in ascending order of value, as
    // TrackSample expects at the next sample.
    for (size_t l = 0; l < roots.size(); ++l) {
        if (branchOf[l] < 0) {
            next.push_back(OpenBranch(angle, roots[l]));
        } else {
            auto& b = open[static_cast<size_t>(branchOf[l])];
            Append(*b, angle, roots[l]);
            next.push_back(std::move(b));
        }
    }
    // Matched branches were moved away above, so what is not null here found no root and has
    // ended.
    for (auto& b : open)
        if (b) branches.push_back(std::move(b));
    open = std::move(next);
}

void TrackSample(TraceBranchList& open, TraceBranchList& branches, const RootList& roots,
                 double angle) {
    // Expects ascending roots. Each case leaves open[k] ending in roots[k], so the open list is
    // ascending too, and equal counts can be paired by index alone.
    const size_t m = roots.size(), n = open.size();
    if (m == 0) {
        CloseAll(open, branches);
    } else if (n == 0) {
        for (double root : roots) open.push_back(OpenBranch(angle, root));
    } else if (m == n) {
        for (size_t k = 0; k < n; ++k) Append(*open[k], angle, roots[k]);
    } else if (m == 2 && n > 2) {
        std::vector<double> last;
        for (const auto& b : open) last.push_back(b->pairs.back().value);
        // With last values 0, 1, 4, 5 and roots 1.1 and 3.8, the pair (1, 2) costs 0.1 + 0.2 and
        // wins: the middle branches go on and the outer two end.
        const auto [i, j] = BestMatchingPair(last, roots[0], roots[1]);
        // Both survivors are taken out first, so the loop over the rest finds them null and ends
        // only the others.
        auto bi = std::move(open[static_cast<size_t>(i)]);
        auto bj = std::move(open[static_cast<size_t>(j)]);
        Append(*bi, angle, roots[0]);
        Append(*bj, angle, roots[1]);
        for (auto& b : open)
            if (b) branches.push_back(std::move(b));
        open.clear();
        open.push_back(std::move(bi));
        open.push_back(std::move(bj));
    } else if (n == 2 && m > 2) {
        // The reverse case: the two open branches look for their best places among the roots, and
        // each root left over opens a branch at its own place in the order.
        const auto [i, j] =
            BestMatchingPair(roots, open[0]->pairs.back().value, open[1]->pairs.back().value);
        TraceBranchList next;
        for (size_t l = 0; l < m; ++l) {
            if (static_cast<int>(l) == i) {
                Append(*open[0], angle, roots[l]);
                next.push_back(std::move(open[0]));
            } else if (static_cast<int>(l) == j) {
                Append(*open[1], angle, roots[l]);
                next.push_back(std::move(open[1]));
            } else {
                next.push_back(OpenBranch(angle, roots[l]));
            }
        }
        open = std::move(next);
    } else {
        MatchNearest(open, branches, roots, angle);
    }
}

std::vector<TracePair> Reversed(std::vector<TracePair>::const_iterator first,
                                std::vector<TracePair>::const_iterator last) {
    // Copies a half-open range, so a caller leaves out a shared end pair by moving an iterator by
    // one.
    std::vector<TracePair> out(first, last);
    std::reverse(out.begin(), out.end());
    return out;
}

bool OneStepApart(double x, double y) {
    return std::fabs(std::fabs(x - y) - kTraceStep) <= kAngleMatch;
}

void ValueJoins(TraceBranchList& list, const Tolerance* tol) {
    for (bool joined = true; joined;) {
        // The scan restarts after each join because the list has shifted and the merged branch has
        // new ends to offer. A join shortens the list by one, so the loop ends.
        joined = false;
        for (size_t i = 0; i < list.size() && !joined; ++i) {
            for (size_t j = i + 1; j < list.size() && !joined; ++j) {
                auto merged = JoinBranches(list[i], list[j], tol);
                if (!merged) continue;
                // JoinBranches has emptied both slots. The higher index goes first so that i still
                // names the right entry.
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(j));
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                list.push_back(std::move(merged));
                joined = true;
            }
        }
    }
}

AngleSet AnglesOf(const TraceBranchList& list) {
    AngleSet set;
    for (const auto& b : list)
        for (const TracePair& p : b->pairs) InsertAngle(set, p.angle);
    // Both angles are the same direction, so the presence of one adds the other.
    if (HasAngle(set, 0.0) || HasAngle(set, kTwoPi)) {
        InsertAngle(set, kTwoPi);
        InsertAngle(set, 0.0);
    }
    // Carries the neighbours across the seam: a fold test at 2 pi then finds the sample one step
    // after 0, and a test at 0 finds the one a step before 2 pi.
    if (HasAngle(set, kTraceStep)) InsertAngle(set, kTwoPiPlusStep);
    if (HasAngle(set, kTwoPiMinusStep)) InsertAngle(set, -kTraceStep);
    return set;
}

// Joins at the angles where the curve turns back in the sweep; a branch
// that meets itself there is closed.
void FoldJoins(TraceBranchList& list, TraceBranchList& closed, const AngleSet& angles) {
    // An angle is a fold when no branch has a sample one step before it or none one step after it,
    // so the curve cannot run on in that direction.
    auto fold = [&angles](double u) {
        return !HasAngle(angles, u + kTraceStep) || !HasAngle(angles, u - kTraceStep);
    };
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t j = 0; j < list.size() && !joined; ++j) {
            for (size_t k = j + 1; k < list.size() && !joined; ++k) {
                std::vector<TracePair>& A = list[j]->pairs;
                const std::vector<TracePair>& B = list[k]->pairs;
                bool front = false, isClosed = false;
                // Both start at the fold, so B is reversed to run into it and A leads out. Both
                // end pairs stay, since no value is compared here and the two may differ.
                if (A.front().angle == B.front().angle && fold(A.front().angle)) {
                    std::vector<TracePair> out = Reversed(B.begin(), B.end());
                    out.insert(out.end(), A.begin(), A.end());
                    A = std::move(out);
                    front = joined = true;
                } else if (A.front().angle == B.back().angle && fold(A.front().angle)) {
                    std::vector<TracePair> out = B;
                    out.insert(out.end(), A.begin(), A.end());
                    A = std::move(out);
                    front = joined = true;
                }
                if (front) {
                    // The joined branch may meet itself at its other end. Two branches over the
                    // same steps 1, 2, 3 become 3, 2, 1, 1, 2, 3, and repeating the first pair
                    // closes the loop with a seventh.
                    if (A.front().angle == A.back().angle && fold(A.front().angle)) {
                        A.push_back(A.front());
                        isClosed = true;
                    }
                } else if (A.back().angle == B.front().angle && fold(A.back().angle)) {
                    // A join at the back needs no closing test: had the opposite ends met at a
                    // fold as well, one of the two front cases would have been taken.
                    A.insert(A.end(), B.begin(), B.end());
                    joined = true;
                } else if (A.back().angle == B.back().angle && fold(A.back().angle)) {
                    const std::vector<TracePair> rev = Reversed(B.begin(), B.end());
                    A.insert(A.end(), rev.begin(), rev.end());
                    joined = true;
                }
                if (!joined) continue;
                // B refers into entry k and dies here. As k is greater than j, list[j] keeps its
                // place for the closing step.
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(k));
                if (isClosed) {
                    closed.push_back(std::move(list[j]));
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(j));
                }
            }
        }
    }
}
}  // namespace

bool HasAngle(const AngleSet& set, double angle) {
    // Finds the smallest entry not below the band, so a single comparison with the upper edge
    // decides.
    const auto it = set.lower_bound(angle - kAngleMatch);
    return it != set.end() && *it <= angle + kAngleMatch;
}

void InsertAngle(AngleSet& set, double angle) {
    // An angle within the band of an entry is dropped, so the first one inserted stands for its
    // neighbours.
    if (!HasAngle(set, angle)) set.insert(angle);
}

std::pair<int, int> BestMatchingPair(const std::vector<double>& X, double t0, double t1) {
    // Keyed by cost; a cost already present keeps its first pair.
    std::map<double, std::pair<int, int>> byCost;
    const int n = static_cast<int>(X.size());
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            const double cost = std::fabs(X[static_cast<size_t>(i)] - t0) +
                                std::fabs(X[static_cast<size_t>(j)] - t1);
            byCost.emplace(cost, std::make_pair(i, j));
        }
    // Fewer than two entries leave no pair, and (0, 1) is then only a placeholder; TrackSample
    // calls this with more than two.
    return byCost.empty() ? std::make_pair(0, 1) : byCost.begin()->second;
}

std::unique_ptr<TraceBranch> JoinBranches(std::unique_ptr<TraceBranch>& a,
                                          std::unique_ptr<TraceBranch>& b, const Tolerance* tol) {
    // On success the merged branch is returned and both arguments are null; on failure null is
    // returned and both are untouched. The ends are tried in a fixed order, and the first two
    // whose angles agree decide: if their values differ by the linear tolerance or more, no other
    // ends are tried. tol is read as soon as two angles agree, so it must not be null then.
    std::vector<TracePair>& A = a->pairs;
    std::vector<TracePair>& B = b->pairs;
    // Copies, not references, because the pair lists are replaced during a join.
    const TracePair a0 = A.front(), a1 = A.back(), b0 = B.front(), b1 = B.back();
    auto close = [tol](double x, double y) { return tol->linear > std::fabs(x - y); };
    auto intoB = [&](std::vector<TracePair> out) {
        B = std::move(out);
        a.reset();
        return std::move(b);
    };
    auto intoA = [&](std::vector<TracePair> out) {
        A = std::move(out);
        b.reset();
        return std::move(a);
    };
    if (a0.angle == b0.angle) {
        if (!close(a0.value, b0.value)) return nullptr;
        // The shared pair is kept once, from B. With A at steps 2, 3, 4 and B at 2, 3 the result
        // runs 4, 3, 2, 3.
        std::vector<TracePair> out = Reversed(A.begin() + 1, A.end());
        out.insert(out.end(), B.begin(), B.end());
        return intoB(std::move(out));
    }
    if (a0.angle == b1.angle) {
        if (!close(a0.value, b1.value)) return nullptr;
        // B ends where A starts, so the direction of both is kept: 1, 2, 3 and 3, 4 give 1, 2, 3,
        // 4.
        std::vector<TracePair> out = B;
        out.insert(out.end(), A.begin() + 1, A.end());
        return intoB(std::move(out));
    }
    if (a1.angle == b0.angle) {
        if (!close(a1.value, b0.value)) return nullptr;
        std::vector<TracePair> out = A;
        out.insert(out.end(), B.begin() + 1, B.end());
        return intoA(std::move(out));
    }
    if (a1.angle == b1.angle) {
        if (!close(a1.value, b1.value)) return nullptr;
        std::vector<TracePair> out = A;
        // Stops before B's last pair, which A already ends with.
        const std::vector<TracePair> rev = Reversed(B.begin(), B.end() - 1);
        out.insert(out.end(), rev.begin(), rev.end());
        return intoA(std::move(out));
    }
    // Angles accumulated by repeated addition are one step apart only within
    // rounding, so the step is matched within a bound.
    if (OneStepApart(a0.angle, b0.angle)) {
        if (!close(a0.value, b0.value)) return nullptr;
        // Ends a step apart share no pair, so from here on both branches are taken whole.
        std::vector<TracePair> out = Reversed(A.begin(), A.end());
        out.insert(out.end(), B.begin(), B.end());
        return intoB(std::move(out));
    }
    if (OneStepApart(a0.angle, b1.angle)) {
        if (!close(a0.value, b1.value)) return nullptr;
        std::vector<TracePair> out = B;
        out.insert(out.end(), A.begin(), A.end());
        return intoB(std::move(out));
    }
    if (OneStepApart(a1.angle, b0.angle)) {
        if (!close(a1.value, b0.value)) return nullptr;
        std::vector<TracePair> out = A;
        out.insert(out.end(), B.begin(), B.end());
        return intoA(std::move(out));
    }
    if (OneStepApart(a1.angle, b1.angle)) {
        if (!close(a1.value, b1.value)) return nullptr;
        std::vector<TracePair> out = A;
        const std::vector<TracePair> rev = Reversed(B.begin(), B.end());
        out.insert(out.end(), rev.begin(), rev.end());
        return intoA(std::move(out));
    }
    return nullptr;
}

bool CoversFullSweep(const TraceBranch& branch) {
    std::vector<bool> seen(kTraceSampleCount, false);
    int count = 0;
    for (const TracePair& p : branch.pairs) {
        // Rounds to the nearest grid step and wraps, so angles a whole sweep apart share a slot.
        // One step below zero gives -1, which the next line lifts to the last slot.
        const long k = std::lround(p.angle / kTraceStep) % kTraceSampleCount;
        const size_t slot = static_cast<size_t>(k < 0 ? k + kTraceSampleCount : k);
        // Counts a slot once, since a folded or closed branch passes the same angle more than
        // once.
        if (!seen[slot]) {
            seen[slot] = true;
            ++count;
        }
    }
    return count == kTraceSampleCount;
}

void AssembleBranches(const std::vector<TraceSample>& samples, TraceBranchList& branches,
                      const Tolerance* tol) {
    branches.clear();
    TraceBranchList open;
    RootList roots;
    for (const TraceSample& sample : samples) {
        SampleRoots(sample.coefficients, roots);
        // A vanishing polynomial (every coefficient zero) yields no usable root.
        roots.erase(
            std::remove_if(roots.begin(), roots.end(), [](double v) { return !std::isfinite(v); }),
            roots.end());
        // TrackSample pairs by position and depends on ascending roots.
        std::sort(roots.begin(), roots.end());
        TrackSample(open, branches, roots, sample.angle);
    }
    // The end of the sweep ends the branches that are still open.
    CloseAll(open, branches);

    ValueJoins(branches, tol);
    // Taken while full loops are still in the list, so that their angles count in the fold test.
    const AngleSet angles = AnglesOf(branches);

    TraceBranchList fullLoops, closed;
    for (auto it = branches.begin(); it != branches.end();) {
        // One pair more than there are samples marks a branch that ran through the whole sweep; it
        // is set aside so that FoldJoins cannot splice it to another.
        if ((*it)->pairs.size() == static_cast<size_t>(kTraceSampleCount + 1)) {
            fullLoops.push_back(std::move(*it));
            it = branches.erase(it);
        } else {
            ++it;
        }
    }
    FoldJoins(branches, closed, angles);
    // The result lists the remaining branches first, then the full loops, then those closed at
    // folds.
    for (auto& b : fullLoops) branches.push_back(std::move(b));
    for (auto& b : closed) branches.push_back(std::move(b));
}
