/*
 * Does the knot arithmetic behind evaluating and splitting B-spline curves. FullKnotVector brings
 * input knots to n + p + 1 values, the layout the other functions index by. To evaluate, a
 * parameter is clamped, its span found and the basis computed over that span; KnotSpanMult serves
 * splitting and reports a missing span instead of falling back to one.
 */
#include "geometry/BSplineKnots.h"

#include <cmath>

namespace vexil::detail {

bool FullKnotVector(int64_t n, int p, const std::vector<double>& knotValues,
                    std::vector<double>& full) {
    const auto m = static_cast<int64_t>(knotValues.size());
    if (m == n + p + 1) {
        full = knotValues;
    } else if (m == n + p - 1) {
        // The short convention leaves out one knot at each end.
        full.reserve(knotValues.size() + 2);
        // This path appends, so full must arrive empty. With n = 4 and p = 3, the six knots 0 0 0
        // 1 1 1 become 0 0 0 0 1 1 1 1.
        full.push_back(knotValues.front());
        full.insert(full.end(), knotValues.begin(), knotValues.end());
        full.push_back(knotValues.back());
    } else {
        return false;
    }
    return true;
}

bool KnotsClamped(const std::vector<double>& knots, double rangeStart, double rangeEnd, int p) {
    const auto countNear = [&knots](double value) {
        int count = 0;
        for (size_t i = 0; i < knots.size() && knots[i] <= value; ++i) {
            if (std::fabs(knots[i] - value) <= kKnotTolerance) ++count;
        }
        return count;
    };
    return countNear(rangeStart) >= p + 1 && countNear(rangeEnd) >= p + 1;
}

double ClampToKnotRange(double t, double rangeStart, double rangeEnd) {
    // A NaN t comes out as rangeEnd, because the comparison is false and fmin drops the NaN.
    return t < rangeStart ? rangeStart : std::fmin(t, rangeEnd);
}

int KnotEvaluationSpan(const std::vector<double>& knots, int degree, int n, bool clamped,
                       double rangeEnd, double t) {
    // The half-open search below finds no span at the last knot.
    if (clamped && t >= rangeEnd) return n - 1;
    const size_t m = knots.size();
    if (t < knots[0] && knots[0] - t <= kKnotTolerance) t = knots[0];
    if (t > knots[m - 1] && t - knots[m - 1] <= kKnotTolerance) t = knots[m - 1];
    int k = degree;
    for (size_t i = 0; i + 1 < m; ++i) {
        if (knots[i] <= t && t < knots[i + 1]) {
            k = std::max(static_cast<int>(i), degree);
            break;
        }
    }
    // Spans past the last control point lack the support of degree + 1
    // points; their parameters use the last full span.
    return std::min(k, n - 1);
}

const double* KnotBasisFunctions(double* basis, const std::vector<double>& knots, int k, double t,
                                 int p) {
    double* left = basis + (p + 1);
    double* right = left + (p + 1);
    const auto U = [&knots](int i) { return knots[static_cast<size_t>(i)]; };
    basis[0] = 1.0;
    for (int j = 1; j <= p; ++j) {
        left[j] = t - U(k + 1 - j);
        right[j] = U(k + j) - t;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            // The divisor is the length of a knot interval containing span k, so it is positive
            // whenever that span has length. For p = 1, k = 1, knots 0 0 1 1 and t = 0.25 the
            // basis becomes 0.75 and 0.25.
            const double temp = basis[r] / (right[r + 1] + left[j - r]);
            basis[r] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        basis[j] = saved;
    }
    return basis;
}

int KnotSpanMult(const std::vector<double>& knots, int degree, int n, bool clamped,
                 double rangeEnd, double t, int& s) {
    if (clamped && t >= rangeEnd) {
        s = degree + 1;
        return n - 1;
    }
    for (size_t i = 0; i + 1 < knots.size(); ++i) {
        if (!(knots[i] <= t && t < knots[i + 1])) continue;
        if (std::fabs(t - knots[i]) > kKnotTolerance) {
            s = 0;
        } else {
            // knots[i + 1] lies above t, so repeats are counted backwards: in 0 0 0 1 1 2 2 2 with
            // t = 1, i is 4 and s becomes 2.
            s = 1;
            for (size_t j = i; j > 0 && std::fabs(knots[j - 1] - t) <= kKnotTolerance; --j) ++s;
        }
        return static_cast<int>(i);
    }
    return -1;
}

}  // namespace vexil::detail
