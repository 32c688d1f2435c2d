#pragma once
// Small loops of two surfaces met ruling by ruling: where the discriminant's
// real stretch about a peak ends, and the rulings sampled across it.
#include <cmath>

#include "geometry/Angles.h"

namespace vexil::detail {

// The end of the real stretch between real (discriminant >= 0 there) and
// complex, by halvings.
template <class Disc>
double FoldBetween(const Disc& disc, double real, double complex, int halvings) {
    for (int k = 0; k < halvings; ++k) {
        const double mid = 0.5 * (real + complex);
        (disc(mid) >= 0.0 ? real : complex) = mid;
    }
    return real;
}

// The j-th of n + 1 angles from `from` to `to`, denser towards both ends,
// where the loop turns.
inline double TowardsFolds(double from, double to, int j, int n) {
    return from + (to - from) * 0.5 * (1.0 - std::cos(kPi * j / n));
}

}  // namespace vexil::detail
