#pragma once

#include <cmath>

namespace vexil::detail {

// The zero of g in [a, b], where ga = g(a) and gb = g(b) differ in sign:
// regula falsi with the Illinois halving, which keeps the bracket and
// converges in a few steps on smooth functions. It stops after steps
// evaluations, once the bracket is no wider than width, or when no double
// lies strictly inside it; then the end where |g| is smaller is the answer.
template <class G>
double BracketedRoot(const G& g, double a, double b, double ga, double gb, int steps,
                     double width) {
    int side = 0;
    for (int k = 0; k < steps && b - a > width; ++k) {
        double x = (a * gb - b * ga) / (gb - ga);
        if (!(x > a && x < b)) x = 0.5 * (a + b);
        if (!(x > a && x < b)) break;
        const double gx = g(x);
        if (gx == 0.0) return x;
        if ((gx >= 0.0) == (ga >= 0.0)) {
            a = x;
            ga = gx;
            if (side == -1) gb *= 0.5;
            side = -1;
        } else {
            b = x;
            gb = gx;
            if (side == 1) ga *= 0.5;
            side = 1;
        }
    }
    return std::fabs(ga) < std::fabs(gb) ? a : b;
}

}  // namespace vexil::detail
