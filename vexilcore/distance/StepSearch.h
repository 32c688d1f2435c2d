#pragma once
// The one-dimensional step searches of the sampled and iterative distance
// classes: a parameter walks from a start value by a step that reverses and
// halves whenever a trial does not improve the measured value, until the step
// falls to a stop bound. The measured function may keep side results of its
// latest evaluation (a surface point); those belong to the last trial.
#include <functional>

namespace vexil::detail {

enum class SearchGoal { Smallest, Largest };
enum class SearchOrder { TestFirst, StepFirst };
// Clamp keeps the parameter of an open curve in [0, 1] after each step, so
// that a search that steps past an end turns back instead of sitting on the
// end point's value beyond it.
enum class SearchWrap { None, AfterStep, BeforeEvaluation, Clamp };

using SearchFunction = std::function<double(double)>;

struct HalvingSearch {
    double start = 0.0;
    double step = 0.0;
    double stop = 1e-6;
    SearchGoal goal = SearchGoal::Smallest;
    SearchOrder order = SearchOrder::TestFirst;
    SearchWrap wrap = SearchWrap::None;
    // Without a reference the first trial is never worse.
    bool hasReference = false;
    double reference = 0.0;
    // Worse means not strictly better; otherwise strictly worse.
    bool strict = false;
};

struct SearchResult {
    // Moved by the last step, which was never evaluated.
    double param = 0.0;
    // The value of the last evaluation (the reference when none ran).
    double value = 0.0;
    bool evaluated = false;
};

// A parameter above 1 loses 1, one below 0 gains 1.
double WrapUnit(double p);
double ClampUnit(double p);

// The reference is always the value of the previous trial.
SearchResult ReversingHalving(const HalvingSearch& settings, const SearchFunction& f);
// Keeps the best value so far; every trial lies one step from the best
// point, and a trial that does not improve reverses and halves the step.
SearchResult BestSoFarHalving(double start, double step, double stop, const SearchFunction& f);
// A trial worse than the reference is taken back before the step reverses.
// On a closed curve the parameter is brought into [0, 1] before each
// evaluation; on an open one a trial outside [0, 1] counts as worse, since
// wrapping would join its two ends.
SearchResult BackOff(double start, double step, double stop, SearchGoal goal, double reference,
                     bool closed, const SearchFunction& f);

// A bound on the trials of one search, far beyond what any converging search
// takes, so that a flat stretch of the measured value cannot hold it.
inline constexpr int kMaxSearchTrials = 100000;

}  // namespace vexil::detail
