#pragma once
// Golden-section search on a bracket of a unimodal function, shared by the
// searches that close on one least (or greatest) value between samples.
#include <climits>
#include <cmath>

namespace vexil::detail {

// The bracket [lo, hi] and its two probes as the search leaves them.
struct GoldenBracket {
    double lo, hi;
    double x1, f1;  // the left probe
    double x2, f2;  // the right probe
};

// Shrinks [lo, hi] by golden sections until `steps` are done or it is no
// wider than `width`. keepLeft(f1, f2) says whether the better value lies
// left of the right probe: std::less for a least, std::greater for a
// greatest; a tie goes by the caller's choice of strictness.
template <class F, class KeepLeft>
GoldenBracket GoldenSections(const F& f, double lo, double hi, KeepLeft keepLeft,
                             int steps = INT_MAX, double width = -HUGE_VAL) {
    constexpr double kGolden = 0.6180339887498949;
    GoldenBracket s{lo, hi, hi - kGolden * (hi - lo), 0.0, lo + kGolden * (hi - lo), 0.0};
    s.f1 = f(s.x1);
    s.f2 = f(s.x2);
    for (int k = 0; k < steps && s.hi - s.lo > width; ++k) {
        if (keepLeft(s.f1, s.f2)) {
            s.hi = s.x2;
            s.x2 = s.x1;
            s.f2 = s.f1;
            s.x1 = s.hi - kGolden * (s.hi - s.lo);
            s.f1 = f(s.x1);
        } else {
            s.lo = s.x1;
            s.x1 = s.x2;
            s.f1 = s.f2;
            s.x2 = s.lo + kGolden * (s.hi - s.lo);
            s.f2 = f(s.x2);
        }
    }
    return s;
}

}  // namespace vexil::detail
