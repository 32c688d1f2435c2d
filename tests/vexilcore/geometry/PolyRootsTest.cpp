#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "geometry/PolyRoots.h"

namespace {

struct OrderedCase {
    const char* name;
    double a, b, c, d, e;
    std::vector<double> roots;  // in the solver's fixed order
};

void ExpectRoots(const RootList& got, const std::vector<double>& want, double tol) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], tol) << "root " << i;
}

TEST(PolyRoots, OrdersAndDegrees) {
    const OrderedCase cases[] = {
        {"four distinct", 1, -10, 35, -50, 24, {2, 1, 4, 3}},
        {"symmetric", 1, 0, -5, 0, 4, {-1, -2, 2, 1}},
        {"biquadratic", 1, 0, 0, 0, -1, {1, -1}},
        {"quadruple", 1, -4, 6, -4, 1, {1, 1, 1, 1}},
        {"no real root", 1, 0, 1, 0, 0.1, {}},
        {"dropped to quadratic", 0, 0, 1, -3, 2, {2, 1}},
        {"dropped to cubic", 1e-12, 1, -6, 11, -6, {3, 2, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRoots(PolyRoots(c.a, c.b, c.c, c.d, c.e), c.roots, 1e-6);
    }
}

TEST(PolyRoots, TinyCoefficientsStayQuartic) {
    // No coefficient is larger than a, so nothing is dropped: (x^4 - 1) * 5e-10.
    const RootList r = PolyRoots(5e-10, 0, 0, 0, -5e-10);
    ExpectRoots(r, {1, -1}, 1e-9);
}

TEST(CubicRoots, DescendingAndDoubleRoot) {
    RootList r;
    EXPECT_TRUE(CubicRoots(r, 1, -6, 11, -6));
    ExpectRoots(r, {3, 2, 1}, 1e-12);
    // Zero discriminant: the simple root, then the double root twice.
    EXPECT_TRUE(CubicRoots(r, 1, 0, -3, 2));
    ExpectRoots(r, {-2, 1, 1}, 1e-12);
    EXPECT_TRUE(CubicRoots(r, 1, 0, 0, -8));  // one real root
    ExpectRoots(r, {2}, 1e-12);
    EXPECT_TRUE(CubicRoots(r, 0, 1, -3, 2));  // degree drops
    ExpectRoots(r, {2, 1}, 1e-12);
}

TEST(QuadraticRoots, Cases) {
    RootList r{42.0};
    EXPECT_TRUE(QuadraticRoots(r, 1, 0, -1));
    ExpectRoots(r, {1, -1}, 0);
    EXPECT_TRUE(QuadraticRoots(r, 1, 2, 1));
    ExpectRoots(r, {-1}, 1e-15);
    EXPECT_TRUE(QuadraticRoots(r, 1e-10, 2, -4));
    ExpectRoots(r, {2}, 0);
    EXPECT_FALSE(QuadraticRoots(r, 0, 0, 5));
    EXPECT_TRUE(r.empty());
    EXPECT_FALSE(QuadraticRoots(r, 1, 0, 1));
}

TEST(PolyRootsOfCoeffs, Counts) {
    RootList r;
    EXPECT_TRUE(PolyRootsOfCoeffs(r, {-6, 3}));
    ExpectRoots(r, {2}, 0);
    EXPECT_TRUE(PolyRootsOfCoeffs(r, {2, -3, 1}));
    ExpectRoots(r, {2, 1}, 1e-12);
    EXPECT_TRUE(PolyRootsOfCoeffs(r, {24, -50, 35, -10, 1}));
    ExpectRoots(r, {2, 1, 4, 3}, 1e-6);
    r = {7.0};
    EXPECT_FALSE(PolyRootsOfCoeffs(r, {1, 2, 3, 4, 5, 6}));
    ExpectRoots(r, {7}, 0);  // untouched
    EXPECT_FALSE(PolyRootsOfCoeffs(r, {1, 0}));
    EXPECT_TRUE(r.empty());
}

// Each reported root makes the polynomial vanish relative to its size.
TEST(PolyRoots, RandomRootsAreRoots) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(-5, 5);
    for (int i = 0; i < 2000; ++i) {
        // Build from known roots so that real roots certainly exist.
        const double r1 = u(rng), r2 = u(rng), r3 = u(rng), r4 = u(rng), k = 0.5 + std::fabs(u(rng));
        const double a = k, b = -k * (r1 + r2 + r3 + r4),
                     c = k * (r1 * r2 + r1 * r3 + r1 * r4 + r2 * r3 + r2 * r4 + r3 * r4),
                     d = -k * (r1 * r2 * r3 + r1 * r2 * r4 + r1 * r3 * r4 + r2 * r3 * r4),
                     e = k * r1 * r2 * r3 * r4;
        const RootList roots = PolyRoots(a, b, c, d, e);
        EXPECT_FALSE(roots.empty());
        for (double x : roots) {
            const double value = (((a * x + b) * x + c) * x + d) * x + e;
            const double size = std::fabs(a) * x * x * x * x + std::fabs(b * x * x * x) +
                                std::fabs(c * x * x) + std::fabs(d * x) + std::fabs(e);
            EXPECT_LE(std::fabs(value), 1e-6 * size + 1e-9) << "x=" << x;
        }
        RootList cubic;
        CubicRoots(cubic, a, b, c, d);
        for (double x : cubic) {
            const double value = ((a * x + b) * x + c) * x + d;
            const double size = std::fabs(a * x * x * x) + std::fabs(b * x * x) +
                                std::fabs(c * x) + std::fabs(d);
            EXPECT_LE(std::fabs(value), 1e-8 * size + 1e-12) << "x=" << x;
        }
    }
}

// The list form clears the caller's list and reports whether a root was stored.
TEST(PolyRoots, IntoCallersList) {
    RootList r{9.0, 9.0};
    EXPECT_TRUE(PolyRoots(r, 0, 0, 1, -3, 2));
    ExpectRoots(r, {2, 1}, 1e-12);
    EXPECT_FALSE(PolyRoots(r, 1, 0, 1, 0, 0.1));
    EXPECT_TRUE(r.empty());
    EXPECT_TRUE(PolyRoots(r, 1e-12, 1, 0, -3, 2));  // cubic with its double root
    ExpectRoots(r, {-2, 1, 1}, 1e-12);
}

}  // namespace

namespace {

// k (x - r)^2 (x - s), expanded in double (so the discriminant carries the
// rounding of the coefficients).
struct DoubleRootCubic {
    double k, r, s;
    double a() const { return k; }
    double b() const { return -k * (2 * r + s); }
    double c() const { return k * (r * r + 2 * r * s); }
    double d() const { return -k * r * r * s; }
};

// The number of entries of `got` within tol of x.
int CountNear(const RootList& got, double x, double tol) {
    int n = 0;
    for (double g : got) n += std::fabs(g - x) <= tol ? 1 : 0;
    return n;
}

// A tangential root survives rounding: it is stored twice, next to the
// simple root, whether the cubic is solved directly or as a lowered quartic.
TEST(CubicRoots, NearDoubleRootSurvivesRounding) {
    const DoubleRootCubic cases[] = {
        {1, 0.5, -0.4}, {1, -0.4, 0.5},  {3, 1.0 / 3.0, 2}, {1, 1000.5, -3},
        {1e-3, 7.1, 7.3}, {1, 1e-3, 2e-3}, {2, -0.3, 0.1},
    };
    for (const auto& q : cases) {
        SCOPED_TRACE(testing::Message() << "r=" << q.r << " s=" << q.s);
        const double tol = 1e-9 * std::max(1.0, std::fabs(q.r) + std::fabs(q.s));
        RootList got;
        CubicRoots(got, q.a(), q.b(), q.c(), q.d());
        EXPECT_EQ(got.size(), 3u);
        EXPECT_EQ(CountNear(got, q.r, tol), 2);
        EXPECT_EQ(CountNear(got, q.s, tol), 1);
        PolyRoots(got, 1e-20 * q.a(), q.a(), q.b(), q.c(), q.d());
        EXPECT_EQ(CountNear(got, q.r, tol), 2);
        EXPECT_TRUE(PolyRootsOfCoeffs(got, {q.d(), q.c(), q.b(), q.a(), 0.0}));
        EXPECT_EQ(CountNear(got, q.r, tol), 2);
    }
}

// Random double roots at several scales: two roots near r, one near s.
TEST(CubicRoots, RandomDoubleRootsAreFound) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(-1, 1);
    const double scales[] = {1e-3, 1, 1e3};
    for (double scale : scales) {
        for (int i = 0; i < 2000; ++i) {
            const DoubleRootCubic q{0.5 + std::fabs(u(rng)), scale * u(rng), scale * u(rng)};
            // Closer roots are ill-conditioned beyond the tolerance below.
            if (std::fabs(q.r - q.s) < 0.1 * scale) continue;
            RootList got;
            CubicRoots(got, q.a(), q.b(), q.c(), q.d());
            const double tol = 1e-6 * scale;
            EXPECT_EQ(CountNear(got, q.r, tol), 2) << "r=" << q.r << " s=" << q.s;
            EXPECT_EQ(CountNear(got, q.s, tol), 1) << "r=" << q.r << " s=" << q.s;
        }
    }
}

// A complex pair clearly off the real axis is not a double root.
TEST(CubicRoots, ComplexPairStaysSingle) {
    struct Case {
        double a, b, c, d, root;
    };
    const Case cases[] = {
        {1, -1, 1, -1, 1},             // (x^2 + 1)(x - 1)
        {1, -1, 1e-6, -1e-6, 1},       // (x^2 + 1e-6)(x - 1): imaginary part 1e-3
        {1, -0.6, -0.15, 0.1 + 1e-6, -0.4},  // the double root 0.5 lifted off the axis
    };
    for (const auto& q : cases) {
        RootList got;
        CubicRoots(got, q.a, q.b, q.c, q.d);
        ASSERT_EQ(got.size(), 1u) << q.d;
        EXPECT_NEAR(got[0], q.root, 1e-5);
    }
}

}  // namespace

namespace {

// (x - 1)(x - 1 - eps)(x - r3)(x - r4), expanded in double: the near-double
// pair is never lost and the two simple roots stay accurate. Below a separation
// of about 1e-5 the resolvent's acos clamp merges the pair at its midpoint,
// so there each of its roots is only within half the separation (plus the
// conditioning of a double root, about the square root of the rounding).
TEST(QuarticRoots, NearDoubleRootsAreAllFound) {
    struct Far {
        double r3, r4;
    };
    const Far fars[] = {{2, -3}, {-0.5, 4}, {1.5, 1.7}, {-10, 0.3}};
    const double epsilons[] = {1e-4, 1e-5, 1e-6, 1e-7, 1e-8};
    for (const Far& f : fars) {
        for (const double eps : epsilons) {
            SCOPED_TRACE(testing::Message() << "r3=" << f.r3 << " eps=" << eps);
            const double p1 = -(2.0 + eps), p0 = 1.0 + eps;
            const double q1 = -(f.r3 + f.r4), q0 = f.r3 * f.r4;
            const RootList got = PolyRoots(1.0, p1 + q1, p0 + p1 * q1 + q0, p1 * q0 + p0 * q1, p0 * q0);
            ASSERT_EQ(got.size(), 4u);
            const double pairTol = eps >= 1e-4 ? 1e-8 : 0.6 * eps + 2e-7;
            // Two distinct entries near the pair, one at each simple root.
            EXPECT_EQ(CountNear(got, 1.0 + 0.5 * eps, 0.5 * eps + pairTol), 2);
            EXPECT_GE(CountNear(got, 1.0, pairTol), 1);
            EXPECT_GE(CountNear(got, 1.0 + eps, pairTol), 1);
            EXPECT_EQ(CountNear(got, f.r3, 1e-9 * std::max(1.0, std::fabs(f.r3))), 1);
            EXPECT_EQ(CountNear(got, f.r4, 1e-9 * std::max(1.0, std::fabs(f.r4))), 1);
        }
    }
}

}  // namespace
