#include "geometry/PolyRoots.h"
#include "geometry/Angles.h"

#include <algorithm>
#include <cmath>

namespace {
// Absolute size below which a leading or linear coefficient counts as zero;
// also the double-root, resolvent-choice and radicand-snapping threshold.
constexpr double kTiny = 1e-9;
// Relative size below which a leading coefficient is dropped.
constexpr double kRelativeDrop = 1e-8;
// Keeps acos inside its domain in the trigonometric cubic.
constexpr double kAcosClamp = 0.999999999;
using vexil::detail::kPi;
double CubeRoot(double v) {
    const double r = std::pow(std::fabs(v), 1.0 / 3.0);
    return v < 0.0 ? -r : r;
}

void Reserve(RootList& roots, size_t n) {
    if (roots.capacity() < n) roots.reserve(n);
}

double LargestMagnitude(double p, double q, double r, double s) {
    return std::max(std::max(std::fabs(p), std::fabs(q)), std::max(std::fabs(r), std::fabs(s)));
}

// Relative size, against the rounding noise of its terms, below which the
// cubic discriminant counts as zero: a tangential root lost to rounding
// would otherwise leave only the simple root.
constexpr double kDoubleRootRelative = 1e-10;
// Newton steps allowed when polishing the roots of a near-double cubic.
constexpr int kPolishSteps = 8;

// The roots of a near-zero discriminant come from a formula that loses half
// the digits; Newton on the cubic x^3 + b x^2 + c x + d restores them, and
// stops as soon as a step no longer lowers the residual (a complex pair just
// off the axis has no real root to converge to).
double Polish(double x, double b, double c, double d) {
    double f = ((x + b) * x + c) * x + d;
    for (int i = 0; i < kPolishSteps && f != 0.0; ++i) {
        const double df = (3.0 * x + 2.0 * b) * x + c;
        if (df == 0.0) break;
        const double next = x - f / df;
        const double fn = ((next + b) * next + c) * next + d;
        if (!(std::fabs(fn) < std::fabs(f))) break;
        x = next;
        f = fn;
    }
    return x;
}

// Roots of the depressed-form data of a monic cubic x^3 + b x^2 + c x + d
// (given as A = b/a, P, Q), in the order of the formulas. Without a monic
// form the plain formulas stand: only the Cardano value at C = 0. With one,
// a zero discriminant, or a positive one within the relative band of its
// rounding noise, also yields the double root, polished on the monic
// coefficients. A slightly negative one needs nothing: the trigonometric
// form keeps all three roots.
struct MonicCubic {
    double b, c, d;
    double noise;  // bound of the rounding of the discriminant
};
void SolveDepressedCubic(RootList& roots, double A, double P, double Q, const MonicCubic* monic) {
    const double C = P * P * P / 27.0 + Q * Q / 4.0;
    if (monic && (C == 0.0 || (C > 0.0 && C <= kDoubleRootRelative * monic->noise))) {
        const double u = CubeRoot(-Q / 2.0);
        const double single = Polish(2.0 * u - A / 3.0, monic->b, monic->c, monic->d);
        const double twice = Polish(-u - A / 3.0, monic->b, monic->c, monic->d);
        roots.push_back(single);
        roots.push_back(twice);
        roots.push_back(twice);
        return;
    }
    if (C >= 0.0) {
        const double sq = std::sqrt(C);
        roots.push_back(CubeRoot(-Q / 2.0 + sq) + CubeRoot(-Q / 2.0 - sq) - A / 3.0);
        return;
    }
    const double absP = std::fabs(P);
    const double R = (-Q / 2.0) / std::sqrt(absP * absP * absP / 27.0);
    double angle;
    if (R <= -kAcosClamp) {
        angle = kPi;
    } else if (R >= kAcosClamp) {
        angle = 0.0;
    } else {
        angle = std::acos(R);
    }
    const double F = std::sqrt(absP / 3.0);
    roots.push_back(2.0 * F * std::cos(angle / 3.0) - A / 3.0);
    roots.push_back(-2.0 * F * std::cos((angle + kPi) / 3.0) - A / 3.0);
    roots.push_back(-2.0 * F * std::cos((angle - kPi) / 3.0) - A / 3.0);
}

double SnapSmallNegative(double v) { return (v > -kTiny && v < 0.0) ? 0.0 : v; }
}  // namespace

RootList PolyRoots(double a, double b, double c, double d, double e) {
    RootList roots;
    PolyRoots(roots, a, b, c, d, e);
    return roots;
}

bool PolyRoots(RootList& roots, double a, double b, double c, double d, double e) {
    if (std::fabs(a) < kTiny) {
        const double M = LargestMagnitude(b, c, d, e);
        if (M > std::fabs(a) && std::fabs(a) / M < kRelativeDrop) {
            if (M > std::fabs(b) && std::fabs(b) / M < kRelativeDrop) {
                return QuadraticRoots(roots, c, d, e);
            }
            return CubicRoots(roots, b, c, d, e);
        }
    }
    return QuarticRoots(roots, a, b, c, d, e);
}

bool PolyRootsOfCoeffs(RootList& roots, const std::vector<double>& coeffs) {
    const std::vector<double>& k = coeffs;
    switch (k.size()) {
        case 2:
            roots.clear();
            if (std::fabs(k[1]) > kTiny) {
                roots.push_back(-k[0] / k[1]);
                return true;
            }
            return false;
        case 3:
            return QuadraticRoots(roots, k[2], k[1], k[0]);
        case 4:
            return CubicRoots(roots, k[3], k[2], k[1], k[0]);
        case 5: {
            const double M = LargestMagnitude(k[0], k[1], k[2], k[3]);
            if (M > std::fabs(k[4]) && std::fabs(k[4]) / M < kRelativeDrop)
                return CubicRoots(roots, k[3], k[2], k[1], k[0]);
            return QuarticRoots(roots, k[4], k[3], k[2], k[1], k[0]);
        }
        default:
            return false;
    }
}

bool QuadraticRoots(RootList& roots, double a, double b, double c) {
    roots.clear();
    if (std::fabs(a) <= kTiny) {
        if (std::fabs(b) > kTiny) {
            Reserve(roots, 2);
            roots.push_back(-c / b);
            return true;
        }
        return false;
    }
    const double product = a * b * c;
    if (product != 0.0) {
        const double s = CubeRoot(std::fabs(product));
        a /= s;
        b /= s;
        c /= s;
    }
    const double D = b * b - 4.0 * a * c;
    if (D < 0.0) return false;
    Reserve(roots, 2);
    if (std::fabs(D) < kTiny) {
        roots.push_back(-b / (2.0 * a));
        return true;
    }
    const double sq = std::sqrt(D);
    roots.push_back((sq - b) / (2.0 * a));
    roots.push_back((-b - sq) / (2.0 * a));
    return true;
}

bool CubicRoots(RootList& roots, double a, double b, double c, double d) {
    roots.clear();
    if (std::fabs(a) <= kTiny) return QuadraticRoots(roots, b, c, d);
    Reserve(roots, 3);
    const double A = b / a;
    const double P = (3.0 * c / a - b * b / (a * a)) / 3.0;
    const double Q = (2.0 * A * A * A - 9.0 * b * c / (a * a) + 27.0 * d / a) / 27.0;
    // A discriminant that is zero up to the rounding of its terms is a double
    // root: report it (twice) too. The noise bound is the first-order effect
    // of rounding P and Q at the size of the terms they are made of.
    const double Pterms = std::max(std::fabs(3.0 * c / a), b * b / (a * a)) / 3.0;
    const double Qterms =
        std::max(std::max(std::fabs(2.0 * A * A * A), std::fabs(9.0 * b * c / (a * a))),
                 std::fabs(27.0 * d / a)) / 27.0;
    const double noise = P * P / 9.0 * Pterms + std::fabs(Q) / 2.0 * Qterms;
    const MonicCubic monic{A, c / a, d / a, noise};
    SolveDepressedCubic(roots, A, P, Q, &monic);
    return true;
}

bool QuarticRoots(RootList& roots, double a, double b, double c, double d, double e) {
    roots.clear();
    Reserve(roots, 4);
    const double a2 = a * a, a3 = a2 * a, a4 = a3 * a;
    const double p = c / a - 3.0 * b * b / (8.0 * a2);
    const double q = b * b * b / (8.0 * a3) - b * c / (2.0 * a2) + d / a;
    const double r = b * b * c / (16.0 * a3) - 3.0 * b * b * b * b / (256.0 * a4) -
                     b * d / (4.0 * a2) + e / a;
    const double s = b / (4.0 * a);

    // Resolvent 8z^3 + 20p z^2 + (16p^2 - 8r) z + (4p^3 - 4pr - q^2), monic.
    // Its zero-discriminant case keeps the single Cardano value, so the root
    // choice below is unchanged.
    const double rb = 20.0 * p / 8.0;
    const double rc = (16.0 * p * p - 8.0 * r) / 8.0;
    const double rd = (4.0 * p * p * p - 4.0 * p * r - q * q) / 8.0;
    const double A = rb;
    const double P = (3.0 * rc - rb * rb) / 3.0;
    const double Q = (2.0 * A * A * A - 9.0 * rb * rc + 27.0 * rd) / 27.0;
    RootList zs;
    zs.reserve(3);
    SolveDepressedCubic(zs, A, P, Q, nullptr);

    bool found = false;
    double z = 0.0, best = 0.0;
    for (double cand : zs) {
        const double v = 2.0 * cand + p;
        if (!(v > -kTiny)) continue;
        if (!found || std::fabs(v) > best) {
            found = true;
            z = cand;
            best = std::fabs(v);
        }
    }
    if (!found) return false;

    if (2.0 * z + p < kTiny) {
        const double W = (z + p) * (z + p) - r;
        if (W < 0.0) return false;
        const double M = std::sqrt(W);
        const double N1 = SnapSmallNegative(M - (z + p));
        const double N2 = SnapSmallNegative(-M - (z + p));
        if (N1 >= 0.0) {
            roots.push_back(std::sqrt(N1) - s);
            roots.push_back(-std::sqrt(N1) - s);
        }
        if (N2 >= 0.0) {
            roots.push_back(std::sqrt(N2) - s);
            roots.push_back(-std::sqrt(N2) - s);
        }
        return !roots.empty();
    }
    const double m = std::sqrt(2.0 * z + p);
    const double t = -2.0 * q / m;
    const double J = m * m - 4.0 * (z + p);
    const double K1 = SnapSmallNegative(J - t);
    const double K2 = SnapSmallNegative(J + t);
    if (K1 >= 0.0) {
        const double L = std::sqrt(K1);
        roots.push_back((L - m) / 2.0 - s);
        roots.push_back((-m - L) / 2.0 - s);
    }
    if (K2 >= 0.0) {
        const double L = std::sqrt(K2);
        roots.push_back((L + m) / 2.0 - s);
        roots.push_back((m - L) / 2.0 - s);
    }
    return !roots.empty();
}
