#include "intersect/TorusQuarticRoots.h"

#include <algorithm>
#include <cmath>

#include "geometry/Angles.h"

namespace {
// Absolute size below which q, r, B and K count as zero, and the bound of
// the resolvent's consistency test q^2 = 4 B K.
constexpr double kSnap = 1e-10;
// Keeps acos inside its domain in the trigonometric form of the resolvent.
constexpr double kAcosClamp = 0.999999999;
using vexil::detail::kPi;

double Snap(double v) { return std::fabs(v) < kSnap ? 0.0 : v; }

double SignedCubeRoot(double v) {
    const double c = std::cbrt(std::fabs(v));
    return v < 0.0 ? -c : c;
}

// Roots of z^3 + b z^2 + c z + d in the order of the formulas. A
// non-negative discriminant (a double root included) yields the Cardano
// value alone: the sweep relies on that branch.
int ResolventRoots(double b, double c, double d, double z[3]) {
    const double A = b;
    const double P = (3.0 * c - b * b) / 3.0;
    const double Q = (2.0 * A * A * A - 9.0 * b * c + 27.0 * d) / 27.0;
    const double C = P * P * P / 27.0 + Q * Q / 4.0;
    if (C >= 0.0) {
        const double sq = std::sqrt(C);
        z[0] = SignedCubeRoot(-Q / 2.0 + sq) + SignedCubeRoot(-Q / 2.0 - sq) - A / 3.0;
        return 1;
    }
    const double absP = std::fabs(P);
    const double R = (-Q / 2.0) / std::sqrt(absP * absP * absP / 27.0);
    double angle = 0.0;
    if (R <= -kAcosClamp) {
        angle = kPi;
    } else if (R < kAcosClamp) {
        angle = std::acos(R);
    }
    const double F = std::sqrt(absP / 3.0);
    z[0] = 2.0 * F * std::cos(angle / 3.0) - A / 3.0;
    z[1] = -2.0 * F * std::cos((angle + kPi) / 3.0) - A / 3.0;
    z[2] = -2.0 * F * std::cos((angle - kPi) / 3.0) - A / 3.0;
    return 3;
}

int Code(bool first, bool second) {
    if (first && second) return TorusQuarticAll;
    if (first) return TorusQuarticFirstPair;
    if (second) return TorusQuarticSecondPair;
    return TorusQuarticNone;
}

// The root scale of the monic quartic (a bound on its roots' size) as a
// power of two, so that solving for x / scale is exact apart from the
// fixed thresholds, which then apply relative to that scale.
double RootScale(double a4, double a3, double a2, double a1, double a0) {
    const double bound =
        std::max(std::max(std::fabs(a3 / a4), std::sqrt(std::fabs(a2 / a4))),
                 std::max(std::cbrt(std::fabs(a1 / a4)), std::sqrt(std::sqrt(std::fabs(a0 / a4)))));
    if (!(bound > 0.0) || !std::isfinite(bound)) return 1.0;
    return std::exp2(std::round(std::log2(bound)));
}

int SolveScaled(double a4, double a3, double a2, double a1, double a0, double roots[4]) {
    for (int i = 0; i < 4; ++i) roots[i] = 0.0;
    const double a4s = a4 * a4;
    const double s = a3 / (4.0 * a4);
    const double p = a2 / a4 - 3.0 * a3 * a3 / (8.0 * a4s);
    const double q = Snap(a3 * a3 * a3 / (8.0 * a4s * a4) - a3 * a2 / (2.0 * a4s) + a1 / a4);
    const double r =
        Snap(a3 * a3 * a2 / (16.0 * a4s * a4) - 3.0 * a3 * a3 * a3 * a3 / (256.0 * a4s * a4s) -
             a3 * a1 / (4.0 * a4s) + a0 / a4);

    // 8z^3 + 20p z^2 + (16p^2 - 8r) z + (4p^3 - 4pr - q^2), divided by 8.
    double z[3];
    const int count =
        ResolventRoots(2.5 * p, 2.0 * p * p - r, (4.0 * p * p * p - 4.0 * p * r - q * q) / 8.0, z);
    int chosen = -1;
    double B = 0.0, K = 0.0;
    for (int i = 0; i < count && chosen < 0; ++i) {
        if (2.0 * z[i] + p < 0.0) continue;
        B = Snap(2.0 * z[i] + p);
        K = Snap((z[i] + p) * (z[i] + p) - r);
        if (std::fabs(q * q - 4.0 * B * K) < kSnap) chosen = i;
    }
    if (chosen < 0) return TorusQuarticNone;
    const double zp = z[chosen] + p;

    if (B != 0.0) {
        const double m = std::sqrt(B);
        const double J = B - 4.0 * zp;
        const double t = -2.0 * q / m;
        const double F = J - t;
        const double G = J + t;
        if (F >= 0.0) {
            roots[0] = (std::sqrt(F) - m) / 2.0 - s;
            roots[1] = (-m - std::sqrt(F)) / 2.0 - s;
        }
        if (G >= 0.0) {
            roots[2] = (m + std::sqrt(G)) / 2.0 - s;
            roots[3] = (m - std::sqrt(G)) / 2.0 - s;
        }
        return Code(F >= 0.0, G >= 0.0);
    }
    // Biquadratic: y^4 + p y^2 + r = (y^2 + z + p)^2 - K.
    if (K < 0.0) return TorusQuarticNone;
    const double M = std::sqrt(K);
    const double E1 = M - zp;
    const double E2 = -zp - M;
    if (E1 >= 0.0) {
        roots[0] = std::sqrt(E1) - s;
        roots[1] = -std::sqrt(E1) - s;
    }
    if (E2 >= 0.0) {
        roots[2] = std::sqrt(E2) - s;
        roots[3] = -std::sqrt(E2) - s;
    }
    return Code(E1 >= 0.0, E2 >= 0.0);
}
}  // namespace

int TorusQuarticRoots(double a4, double a3, double a2, double a1, double a0, double roots[4]) {
    // The thresholds below are absolute; on a model of another size they
    // would drop every root (a torus pair of a few tens of units finds
    // nothing), so the quartic is solved at the size of its roots.
    const double L = RootScale(a4, a3, a2, a1, a0);
    const int code =
        SolveScaled(a4, a3 / L, a2 / (L * L), a1 / (L * L * L), a0 / (L * L * L * L), roots);
    for (int i = 0; i < 4; ++i) roots[i] *= L;
    return code;
}
