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
