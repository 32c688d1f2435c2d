#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <vector>

#include "geometry/Tolerance.h"
#include "intersect/AssembleBranches.h"
#include "intersect/TorusQuarticRoots.h"

namespace {

// --- TorusQuarticRoots -------------------------------------------------------

double Quartic(const double a[5], double x) {
    return (((a[0] * x + a[1]) * x + a[2]) * x + a[3]) * x + a[4];
}

TEST(TorusQuarticRoots, FixedSlotsOfTheKnownCases) {
    double roots[4] = {9, 9, 9, 9};
    // x^4 - 5x^2 + 4: resolvent root 7 first; (-1, -2) from F, (2, 1) from G.
    EXPECT_EQ(TorusQuarticRoots(1, 0, -5, 0, 4, roots), 4);
    EXPECT_DOUBLE_EQ(roots[0], -1.0);
    EXPECT_DOUBLE_EQ(roots[1], -2.0);
    EXPECT_DOUBLE_EQ(roots[2], 2.0);
    EXPECT_DOUBLE_EQ(roots[3], 1.0);
    // x^4 + 1: no real root, every slot cleared.
    for (double& r : roots) r = 9;
    EXPECT_EQ(TorusQuarticRoots(1, 0, 0, 0, 1, roots), 0);
    for (double r : roots) EXPECT_EQ(r, 0.0);
}

TEST(TorusQuarticRoots, RootsSolveTheQuarticAndCodesNameTheSlots) {
    struct Case {
        double a[5];
        std::vector<double> expected;  // sorted real roots
    } cases[] = {
        {{1, -10, 35, -50, 24}, {1, 2, 3, 4}},   // (x-1)(x-2)(x-3)(x-4)
        {{2, -20, 70, -100, 48}, {1, 2, 3, 4}},  // same, scaled leading term
        {{1, -3, 3, -3, 2}, {1, 2}},             // (x^2+1)(x-1)(x-2)
        {{1, 0, -1, 0, 0}, {-1, 0, 0, 1}},       // biquadratic with a double 0
        {{1, 2, -13, -14, 24}, {-4, -2, 1, 3}},  // mixed signs, shifted
        {{1, 0, 2, 0, 1}, {}},                   // (x^2+1)^2
    };
    for (const Case& c : cases) {
        double roots[4];
        const int code = TorusQuarticRoots(c.a[0], c.a[1], c.a[2], c.a[3], c.a[4], roots);
        std::vector<double> found;
        for (int i = 0; i < 4; ++i) {
            const bool valid = code == 4 || (code == 2 && i < 2) || (code == -2 && i >= 2);
            if (!valid) {
                EXPECT_EQ(roots[i], 0.0);
                continue;
            }
            found.push_back(roots[i]);
            EXPECT_NEAR(Quartic(c.a, roots[i]), 0.0, 1e-8) << c.a[1] << " slot " << i;
        }
        std::sort(found.begin(), found.end());
        ASSERT_EQ(found.size(), c.expected.size()) << c.a[1];
        for (size_t i = 0; i < found.size(); ++i) EXPECT_NEAR(found[i], c.expected[i], 1e-6);
    }
}

TEST(TorusQuarticRoots, RootsOfEveryModelSize) {
    // (x - 1s)(x - 2s)(x - 3s)(x - 4s): the consistency test must not depend
    // on the size of the roots.
    for (double s : {1e-3, 0.1, 30.0, 1e3}) {
        const double a[5] = {1, -10 * s, 35 * s * s, -50 * s * s * s, 24 * s * s * s * s};
        double roots[4];
        ASSERT_EQ(TorusQuarticRoots(a[0], a[1], a[2], a[3], a[4], roots), 4) << s;
        std::vector<double> found(roots, roots + 4);
        std::sort(found.begin(), found.end());
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(found[i], (i + 1) * s, 1e-9 * s) << s;
    }
}

// --- BestMatchingPair --------------------------------------------------------

TEST(BestMatchingPair, CheapestPairAndFirstOnTies) {
    EXPECT_EQ(BestMatchingPair({0.0, 1.0, 2.0, 3.0}, 1.0, 3.0), std::make_pair(1, 3));
    EXPECT_EQ(BestMatchingPair({5.0, -1.0, 4.0}, -1.0, 4.1), std::make_pair(1, 2));
    // Every pair costs the same: the first one met.
    EXPECT_EQ(BestMatchingPair({1.0, 1.0, 1.0}, 1.0, 1.0), std::make_pair(0, 1));
    // i < j even when the targets come in the other order.
    EXPECT_EQ(BestMatchingPair({0.0, 10.0}, 10.0, 0.0), std::make_pair(0, 1));
}

// --- AssembleBranches --------------------------------------------------------

// Monic quartic with the given real roots (0, 2 or 4 of them), the rest
// filled with the factor s^2 + 1 (no real root).
std::vector<double> WithRoots(std::vector<double> roots) {
    std::vector<double> poly{1.0};  // lowest degree first
    auto times = [&poly](const std::vector<double>& f) {
        std::vector<double> out(poly.size() + f.size() - 1, 0.0);
        for (size_t i = 0; i < poly.size(); ++i)
            for (size_t j = 0; j < f.size(); ++j) out[i + j] += poly[i] * f[j];
        poly = out;
    };
    for (double r : roots) times({-r, 1.0});
    while (poly.size() < 5) times({1.0, 0.0, 1.0});
    return poly;
}

// The sweep grid as callers build it, by repeated addition.
std::vector<TraceSample> Sweep(const std::function<std::vector<double>(int)>& rootsAt) {
    std::vector<TraceSample> samples;
    int k = 0;
    for (double angle = 0.0; angle < kTraceSweepEnd; angle += kTraceStep, ++k)
        samples.push_back({angle, WithRoots(rootsAt(k))});
    return samples;
}

const Tolerance kTol{1e-6, 1e-6};

TEST(AssembleBranches, SweepGridHasSixtyFourSamples) {
    EXPECT_EQ(Sweep([](int) { return std::vector<double>{}; }).size(), 64u);
}

TEST(AssembleBranches, NoRootsGiveNoBranch) {
    TraceBranchList branches;
    AssembleBranches(Sweep([](int) { return std::vector<double>{}; }), branches, &kTol);
    EXPECT_TRUE(branches.empty());
}

TEST(AssembleBranches, TwoSeparateRootsAllRoundStayTwoFullBranches) {
    TraceBranchList branches;
    AssembleBranches(Sweep([](int k) {
                         return std::vector<double>{1.0 + 0.01 * k, 3.0 - 0.01 * k};
                     }),
                     branches, &kTol);
    ASSERT_EQ(branches.size(), 2u);
    for (const auto& b : branches) {
        EXPECT_EQ(b->pairs.size(), 64u);
        EXPECT_TRUE(CoversFullSweep(*b));
    }
    // Each branch follows one root: lower values stay in one branch.
    const auto& low = branches[0]->pairs[0].value < 2 ? branches[0] : branches[1];
    for (size_t k = 0; k < 64; ++k) EXPECT_NEAR(low->pairs[k].value, 1.0 + 0.01 * k, 1e-9);
}

TEST(AssembleBranches, IsolatedDoubleSampleClosesIntoThreePairs) {
    TraceBranchList branches;
    AssembleBranches(Sweep([](int k) {
                         return k == 10 ? std::vector<double>{1.0, 2.0} : std::vector<double>{};
                     }),
                     branches, &kTol);
    ASSERT_EQ(branches.size(), 1u);
    const auto& p = branches[0]->pairs;
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].value, 2.0);
    EXPECT_EQ(p[1].value, 1.0);
    EXPECT_EQ(p[2].value, 2.0);
    EXPECT_EQ(p[0].angle, p[1].angle);
    EXPECT_FALSE(CoversFullSweep(*branches[0]));
}

TEST(AssembleBranches, OvalBetweenTwoFoldsBecomesOneClosedBranch) {
    // An ellipse in (angle, value) over samples 10..20: two roots inside,
    // none outside; the folds at 10 and 20 join lower and upper branch.
    auto oval = [](int k) {
        if (k < 10 || k > 20) return std::vector<double>{};
        const double u = (k - 15) / 5.5;
        const double h = std::sqrt(1.0 - u * u);
        return std::vector<double>{2.0 - h, 2.0 + h};
    };
    TraceBranchList branches;
    AssembleBranches(Sweep(oval), branches, &kTol);
    ASSERT_EQ(branches.size(), 1u);
    const auto& p = branches[0]->pairs;
    // 11 angles, two values each, and the first pair again at the end.
    ASSERT_EQ(p.size(), 23u);
    EXPECT_EQ(p.front().angle, p.back().angle);
    EXPECT_EQ(p.front().value, p.back().value);
    // Neighbours are neighbouring samples or the fold's two values.
    for (size_t i = 1; i < p.size(); ++i) {
        const double da = std::fabs(p[i].angle - p[i - 1].angle);
        EXPECT_TRUE(da == 0.0 || std::fabs(da - kTraceStep) < 1e-9) << i;
    }
}

TEST(AssembleBranches, RootCountChangesKeepEveryRootOnABranch) {
    // Two roots throughout, four at samples 30..33, one odd sample with a
    // single root (a lowered degree), three around it.
    auto roots = [](int k) {
        if (k >= 30 && k <= 33) return std::vector<double>{-1.0, 0.5, 1.5, 5.0};
        return std::vector<double>{0.5, 1.5};
    };
    std::vector<TraceSample> samples = Sweep(roots);
    samples[40].coefficients = {-0.5, 1.0, 0.0, 0.0, 0.0};  // one root, 0.5
    samples[41].coefficients = {0.0, 0.0, 0.0, 0.0, 0.0};   // vanishing
    TraceBranchList branches;
    AssembleBranches(samples, branches, &kTol);
    size_t pairs = 0;
    for (const auto& b : branches)
        for (const TracePair& p : b->pairs) {
            EXPECT_TRUE(std::isfinite(p.value));
            ++pairs;
        }
    // 62 samples with two roots or more, 4 of them with four, one with one;
    // fold closes may repeat a pair.
    EXPECT_GE(pairs, 2u * 58 + 4 * 4 + 1);
}

// --- JoinBranches ------------------------------------------------------------

std::unique_ptr<TraceBranch> Branch(std::vector<TracePair> pairs) {
    auto b = std::make_unique<TraceBranch>();
    b->pairs = std::move(pairs);
    return b;
}

TEST(JoinBranches, SharedSampleAndNeighbouringSamples) {
    // Angles built by repeated addition, as the sweep does.
    std::vector<double> grid;
    for (double a = 0.0; a < kTraceSweepEnd; a += kTraceStep) grid.push_back(a);
    struct Case {
        std::vector<TracePair> a, b;
        bool joins;
        std::vector<double> values;  // of the merged branch
    } cases[] = {
        // a's end and b's start are one sample: shared once.
        {{{grid[1], 1}, {grid[2], 2}}, {{grid[2], 2}, {grid[3], 3}}, true, {1, 2, 3}},
        // a's end one step before b's start, values within the tolerance.
        {{{grid[5], 1}, {grid[6], 2}},
         {{grid[7], 2 + 1e-8}, {grid[8], 3}},
         true,
         {1, 2, 2 + 1e-8, 3}},
        // ...across a sum of steps that rounding keeps from being exactly one
        // step: still joined.
        {{{grid[61], 1}, {grid[62], 2}}, {{grid[63], 2}}, true, {1, 2, 2}},
        // starts at one sample: a reversed without its first pair, then b.
        {{{grid[4], 0}, {grid[5], -1}}, {{grid[4], 0}, {grid[5], 1}}, true, {-1, 0, 1}},
        // values too far apart: no join, both left alone.
        {{{grid[1], 1}, {grid[2], 2}}, {{grid[3], 2.5}}, false, {}},
        // two steps apart: no join.
        {{{grid[1], 1}, {grid[2], 2}}, {{grid[4], 2}}, false, {}},
    };
    for (const Case& c : cases) {
        auto a = Branch(c.a);
        auto b = Branch(c.b);
        auto merged = JoinBranches(a, b, &kTol);
        ASSERT_EQ(merged != nullptr, c.joins);
        if (!c.joins) {
            EXPECT_EQ(a->pairs.size(), c.a.size());
            EXPECT_EQ(b->pairs.size(), c.b.size());
            continue;
        }
        EXPECT_TRUE(!a || !b);  // the other one is freed
        ASSERT_EQ(merged->pairs.size(), c.values.size());
        for (size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(merged->pairs[i].value, c.values[i]) << i;
    }
    // The rounding case is real: the accumulated angles are not one exact step.
    bool someInexact = false;
    for (size_t k = 1; k < grid.size(); ++k) someInexact |= grid[k] - grid[k - 1] != kTraceStep;
    EXPECT_TRUE(someInexact);
}

TEST(AngleSet, TolerantMembership) {
    AngleSet s;
    InsertAngle(s, 1.0);
    InsertAngle(s, 1.0 + 5e-10);
    EXPECT_EQ(s.size(), 1u);
    EXPECT_TRUE(HasAngle(s, 1.0 - 9e-10));
    EXPECT_FALSE(HasAngle(s, 1.0 + 2e-9));
    InsertAngle(s, 1.0 + 2e-9);
    EXPECT_EQ(s.size(), 2u);
}

}  // namespace
