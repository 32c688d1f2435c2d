#pragma once
// One sample of a swept intersection: the sweep angle and the polynomial in
// the branch value whose roots are the curve's points at that angle.
#include <vector>

struct TraceSample {
    double angle = 0.0;
    // c0 .. c4, lowest degree first.
    std::vector<double> coefficients;
};
