#pragma once
// Knot-vector arithmetic shared by the 2D and 3D B-spline curves. Both keep
// a full knot vector (n + p + 1 knots) and the same evaluation scratch.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vexil::detail {
// Knots this close count as equal (multiplicities, clamping, span search).
inline constexpr double kKnotTolerance = 1e-9;

// The full knot vector for n points of degree p, from either the full or the
// short convention; false when the count fits neither.
bool FullKnotVector(int64_t n, int p, const std::vector<double>& knotValues,
                    std::vector<double>& full);

// Whether both range ends carry p + 1 knots.
bool KnotsClamped(const std::vector<double>& knots, double rangeStart, double rangeEnd, int p);

double ClampToKnotRange(double t, double rangeStart, double rangeEnd);

// The span of t used for evaluation, never past the last control point.
int KnotEvaluationSpan(const std::vector<double>& knots, int degree, int n, bool clamped,
                       double rangeEnd, double t);

// The p + 1 basis values of degree p at t over span k, written into basis
// (room for 3 * (p + 1) values).
const double* KnotBasisFunctions(double* basis, const std::vector<double>& knots, int k, double t,
                                 int p);

// The span holding t (-1 when none) and in s the multiplicity of t there.
int KnotSpanMult(const std::vector<double>& knots, int degree, int n, bool clamped,
                 double rangeEnd, double t, int& s);

template <class Point>
struct SplitPieces {
    std::vector<Point> left, right;
    std::vector<double> leftKnots, rightKnots;
};

// Knot insertion at t (span k, multiplicity s <= p) splitting the control
// points into the pieces before and after t. blend(a, cur, prev) is
// a * cur + (1 - a) * prev.
template <class Point, class Blend>
SplitPieces<Point> SplitAtKnot(const std::vector<Point>& controlPoints,
                               const std::vector<double>& knots, int p, int k, int s, double t,
                               double rangeStart, double rangeEnd, Blend blend) {
    const int n = static_cast<int>(controlPoints.size());
    const int r = p - s;
    const auto P = [&controlPoints](int i) { return controlPoints[static_cast<size_t>(i)]; };
    const auto U = [&knots](int i) { return knots[static_cast<size_t>(i)]; };

    SplitPieces<Point> out;
    std::vector<Point> work;
    for (int i = 0; i <= k - p; ++i) out.left.push_back(P(i));
    for (int i = n - 1; i >= k - s; --i) out.right.push_back(P(i));
    for (int i = k - p; i <= k - s; ++i) work.push_back(P(i));
    for (int j = 1; j <= r; ++j) {
        for (int i = k - s; i >= k - p + j; --i) {
            const double a = (t - U(i)) / (U(i + p - j + 1) - U(i));
            Point& cur = work[static_cast<size_t>(i - k + p)];
            const Point& prev = work[static_cast<size_t>(i - k + p - 1)];
            cur = blend(a, cur, prev);
        }
        out.left.push_back(work[static_cast<size_t>(j)]);
        out.right.push_back(work[static_cast<size_t>(p - s)]);
    }
    std::reverse(out.right.begin(), out.right.end());

    for (double u : knots) {
        if (rangeStart <= u && u < t) out.leftKnots.push_back(u);
    }
    out.leftKnots.insert(out.leftKnots.end(), static_cast<size_t>(p + 1), t);
    out.rightKnots.assign(static_cast<size_t>(p + 1), t);
    for (double u : knots) {
        if (t < u && u <= rangeEnd) out.rightKnots.push_back(u);
    }
    return out;
}
}  // namespace vexil::detail
