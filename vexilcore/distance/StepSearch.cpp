/*
 * One-dimensional searches that walk a parameter by a signed step, reversing and halving it when a
 * trial fails, until its size reaches the stop or kMaxSearchTrials runs out. They differ in what a
 * trial is measured against: the previous trial, the best so far, or the last accepted value. None
 * needs derivatives, only calls of f.
 */
#include "distance/StepSearch.h"

#include <cmath>

namespace vexil::detail {

namespace {
// Strict makes a tie count as worse, so a level stretch shrinks the step instead of being walked
// at full length.
bool IsWorse(SearchGoal goal, bool strict, double v, double reference) {
    if (goal == SearchGoal::Smallest) return strict ? v >= reference : v > reference;
    return strict ? v <= reference : v < reference;
}
}  // namespace

// Shifts by one period at most, so p must lie within one period of the range: 1.02 gives 0.02, but
// 2.5 gives 1.5. Exactly 1.0 stays 1.0.
double WrapUnit(double p) {
    if (p > 1.0) return p - 1.0;
    if (p < 0.0) return p + 1.0;
    return p;
}

double ClampUnit(double p) { return p < 0.0 ? 0.0 : (p > 1.0 ? 1.0 : p); }

SearchResult ReversingHalving(const HalvingSearch& settings, const SearchFunction& f) {
    SearchResult result;
    double p = settings.start;
    double s = settings.step;
    bool haveReference = settings.hasReference;
    double reference = settings.reference;
    result.value = reference;
    const auto trial = [&]() {
        if (settings.wrap == SearchWrap::BeforeEvaluation) p = WrapUnit(p);
        const double v = f(p);
        result.evaluated = true;
        result.value = v;
        // No reference: the first trial is never worse, the later ones are
        // worse unless strictly better.
        const bool worse = haveReference && IsWorse(settings.goal,
                                                    settings.strict || !settings.hasReference, v,
                                                    reference);
        if (worse) s = -s / 2.0;
        // Taken over even from a worse trial, so after a reversal the next value is compared with
        // the point just left, not with the best one.
        reference = v;
        haveReference = true;
    };
    const auto move = [&]() {
        p += s;
        if (settings.wrap == SearchWrap::AfterStep) p = WrapUnit(p);
        if (settings.wrap == SearchWrap::Clamp) p = ClampUnit(p);
    };
    // TestFirst evaluates the start itself; otherwise the first trial is one step away.
    if (settings.order == SearchOrder::TestFirst) {
        for (int n = 0; n < kMaxSearchTrials; ++n) {
            if (std::fabs(s) <= settings.stop) break;
            trial();
            move();
        }
    } else {
        for (int n = 0; n < kMaxSearchTrials; ++n) {
            move();
            if (std::fabs(s) <= settings.stop) break;
            trial();
        }
    }
    result.param = p;
    return result;
}

// Nothing wraps or clamps here, so f must accept parameters beyond the start's range.
SearchResult BestSoFarHalving(double start, double step, double stop, const SearchFunction& f) {
    SearchResult result;
    double best = f(start);
    double bestParam = start;
    result.evaluated = true;
    result.value = best;
    double p = start + step;
    double s = step;
    for (int n = 0; n < kMaxSearchTrials && std::fabs(s) > stop; ++n) {
        const double v = f(p);
        result.value = v;
        if (v < best) {
            best = v;
            bestParam = p;
        } else {
            s = -s / 2.0;
        }
        // Every trial is taken from the best point: stepping on from a worse
        // trial would walk away from the minimum it has just passed.
        p = bestParam + s;
    }
    result.param = p;
    return result;
}

SearchResult BackOff(double start, double step, double stop, SearchGoal goal, double reference,
                     bool closed, const SearchFunction& f) {
    SearchResult result;
    result.value = reference;
    double p = start;
    double s = step;
    for (int n = 0; n < kMaxSearchTrials; ++n) {
        p += s;
        for (; n < kMaxSearchTrials; ++n) {
            if (std::fabs(s) <= stop) {
                result.param = p;
                return result;
            }
            bool accepted = false;
            if (closed) p = WrapUnit(p);
            // On an open curve a step past an end is rejected without calling f.
            if (closed || (p >= 0.0 && p <= 1.0)) {
                const double v = f(p);
                result.evaluated = true;
                result.value = v;
                accepted = !IsWorse(goal, false, v, reference);
                if (accepted) reference = v;
            }
            if (accepted) break;
            // Returns to the point before the step, which is tried again before moving on: from
            // 0.5 with step 0.1, a rejected 0.6 leads to 0.5, then 0.45. The non-strict test lets
            // that repeated value pass as a tie.
            p -= s;
            s = -s / 2.0;
        }
    }
    result.param = p;
    return result;
}

}  // namespace vexil::detail
