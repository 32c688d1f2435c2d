// The three step searches traced by hand on quadratics whose trial points
// are exact binary fractions, so every comparison is exact.
#include <gtest/gtest.h>

#include <cfloat>
#include <random>
#include <vector>

#include "distance/StepSearch.h"

namespace {

using namespace vexil::detail;

struct Recorder {
    double centre;
    std::vector<double> trials;
    double operator()(double p) {
        trials.push_back(p);
        return (p - centre) * (p - centre);
    }
};

struct HalvingCase {
    const char* name;
    HalvingSearch settings;
    double centre;
    std::vector<double> trials;
    double finalParam;
    double lastValue;
};

HalvingSearch Settings(double start, double step, double stop, SearchOrder order, SearchWrap wrap,
                       SearchGoal goal = SearchGoal::Smallest) {
    HalvingSearch s;
    s.start = start;
    s.step = step;
    s.stop = stop;
    s.order = order;
    s.wrap = wrap;
    s.goal = goal;
    return s;
}

HalvingSearch WithReference(HalvingSearch s, double reference, bool strict) {
    s.hasReference = true;
    s.reference = reference;
    s.strict = strict;
    return s;
}

const HalvingCase kHalving[] = {
    // Without a reference a tie counts as worse (0.125 after 0.25).
    {"TestFirstNoWrap", Settings(0.0, 1.0, 0.3, SearchOrder::TestFirst, SearchWrap::None), 0.8125,
     {0.0, 1.0, 2.0, 1.5, 1.0, 0.5}, 0.75, 0.09765625},
    {"StepFirstNoWrap", Settings(0.0, 1.0, 0.3, SearchOrder::StepFirst, SearchWrap::None), 0.8125,
     {1.0, 2.0, 1.5, 1.0, 0.5}, 0.75, 0.09765625},
    {"WrapAfterStep", Settings(0.875, 0.25, 0.1, SearchOrder::TestFirst, SearchWrap::AfterStep),
     0.1875, {0.875, 0.125, 0.375, 0.25, 0.125}, 0.1875, 0.00390625},
    {"WrapBeforeEvaluation",
     Settings(0.875, 0.25, 0.1, SearchOrder::TestFirst, SearchWrap::BeforeEvaluation), 0.1875,
     {0.875, 0.125, 0.375, 0.25, 0.125}, 0.1875, 0.00390625},
    // The final step runs past 1: only the wrap after each step brings it back.
    {"FinalStepWrappedAfterStep",
     Settings(0.9375, 0.125, 0.2, SearchOrder::StepFirst, SearchWrap::AfterStep), 0.5, {}, 0.0625,
     0.0},
    {"FinalStepKeptBeforeEvaluation",
     Settings(0.9375, 0.125, 0.2, SearchOrder::StepFirst, SearchWrap::BeforeEvaluation), 0.5, {},
     1.0625, 0.0},
    // A named reference worse than the first trial: the first step reverses.
    {"ReferenceReversesFirstStep",
     WithReference(Settings(0.0, 0.5, 0.2, SearchOrder::TestFirst, SearchWrap::None), 0.01, false),
     0.5, {0.0, -0.25}, -0.125, 0.5625},
    // Seeking the largest from -DBL_MAX, strict: a tie reverses.
    {"LargestStrict",
     WithReference(Settings(0.0, 0.5, 0.2, SearchOrder::TestFirst, SearchWrap::None,
                            SearchGoal::Largest),
                   -DBL_MAX, true),
     0.25, {0.0, 0.5, 0.25}, 0.375, 0.0},
    // Not strict: the tie at 0.5 after 0.0 does not reverse.
    {"SmallestNotStrictKeepsTies",
     WithReference(Settings(0.0, 0.5, 0.2, SearchOrder::TestFirst, SearchWrap::None), DBL_MAX,
                   false),
     0.25, {0.0, 0.5, 1.0, 0.75, 0.5, 0.25, 0.0}, 0.125, 0.0625},
};

class ReversingHalvingTrace : public testing::TestWithParam<HalvingCase> {};

TEST_P(ReversingHalvingTrace, TrialsFinalParameterAndLastValue) {
    const HalvingCase& c = GetParam();
    Recorder f{c.centre, {}};
    const SearchResult r = ReversingHalving(c.settings, [&](double p) { return f(p); });
    EXPECT_EQ(f.trials, c.trials);
    EXPECT_EQ(r.param, c.finalParam);
    if (!c.trials.empty()) { EXPECT_EQ(r.value, c.lastValue); }
    EXPECT_EQ(r.evaluated, !c.trials.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ReversingHalvingTrace, testing::ValuesIn(kHalving),
                         [](const auto& row) { return std::string(row.param.name); });

// After the miss at 0.5 the trials turn back about the best point 0.25:
// 0.125, then 0.3125, within the last step of the minimum at 0.3.
TEST(BestSoFarHalving, TrialsStepFromTheBestPoint) {
    Recorder f{0.3, {}};
    const SearchResult r = BestSoFarHalving(0.0, 0.25, 0.1, [&](double p) { return f(p); });
    const std::vector<double> expected{0.0, 0.25, 0.5, 0.125};
    EXPECT_EQ(f.trials, expected);
    EXPECT_EQ(r.param, 0.3125);
}

// Random quadratics: the search ends within its stop bound of the minimum.
TEST(BestSoFarHalving, ConvergesOnQuadratics) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int i = 0; i < 200; ++i) {
        const double centre = u(rng), start = u(rng);
        const SearchResult r = BestSoFarHalving(
            start, 0.004032258064516129, 5e-6, [&](double p) { return (p - centre) * (p - centre); });
        EXPECT_NEAR(r.param, centre, 2e-5) << start << " -> " << centre;
    }
}

TEST(BackOff, WorseTrialIsTakenBackBeforeTheStepReverses) {
    Recorder f{0.3, {}};
    const SearchResult r =
        BackOff(0.0, 0.25, 0.1, SearchGoal::Smallest, DBL_MAX, true, [&](double p) { return f(p); });
    const std::vector<double> expected{0.25, 0.5, 0.25, 0.125};
    EXPECT_EQ(f.trials, expected);
    EXPECT_EQ(r.param, 0.25);
}

TEST(BackOff, LargestWrapsIntoTheUnitInterval) {
    Recorder f{-0.5, {}};
    // Seeking the largest of (p + 0.5)^2 from 0.75 by 0.5: 1.25 is brought to
    // 0.25; once 0.75 is reached, 0.25 is worse and taken back, and the
    // restored 0.75 is tried again.
    const SearchResult r =
        BackOff(0.75, 0.5, 0.2, SearchGoal::Largest, 0.0, true, [&](double p) { return f(p); });
    const std::vector<double> expected{0.25, 0.75, 0.25, 0.75, 0.5};
    EXPECT_EQ(f.trials, expected);
    EXPECT_EQ(r.param, 0.75);
}

// On an open curve a trial past the end is taken back unevaluated.
TEST(BackOff, OpenCurveDoesNotWrap) {
    Recorder f{1.0, {}};
    const SearchResult r =
        BackOff(0.75, 0.5, 0.2, SearchGoal::Smallest, DBL_MAX, false, [&](double p) { return f(p); });
    // 1.25 is outside: back to 0.75 with -0.25, tried there, then 0.5 is
    // worse and taken back, and the step of 0.125 ends the search.
    const std::vector<double> expected{0.75, 0.5};
    EXPECT_EQ(f.trials, expected);
    EXPECT_EQ(r.param, 0.75);
}

// A flat stretch that never rejects a trial cannot hold a search forever.
TEST(BackOff, FlatValueEndsAtTheTrialBound) {
    int calls = 0;
    BackOff(0.0, 0.25, 1e-6, SearchGoal::Smallest, 1.0, true, [&](double) {
        ++calls;
        return 1.0;
    });
    EXPECT_EQ(calls, kMaxSearchTrials);
}

}  // namespace
