#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "intersect/IntsEllipse2d.h"
#include "vexilcore/geometry/Shapes2d.h"

namespace {

using namespace shapes2d;

double Dist(const Point2d& a, const Point2d& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Normalised implicit value X^2 + Y^2 - 1 of p on e.
double Implicit(const Ellipse2d& e, const Point2d& p) {
    const Point2d w{p.x - e.centre.x, p.y - e.centre.y};
    const double X = (w.x * e.xAxis.x + w.y * e.xAxis.y) / e.semiMajor;
    const double Y = (w.x * e.yAxis.x + w.y * e.yAxis.y) / e.semiMinor;
    return X * X + Y * Y - 1.0;
}

TEST(IntsEllipse2d, CoincidentEllipses) {
    Ellipse2d own, other;
    SetEllipse(own, {1, 2}, 3, 1, 0.4);
    SetEllipse(other, {1 + 5e-10, 2}, 3 + 5e-9, 1, 0.4 + kPi, true);
    IntsEllipse2d ints(own);
    EXPECT_TRUE(ints.IntersectEllipse2d(other));
    EXPECT_EQ(ints.status, IntsCoincidentEllipses);
    EXPECT_TRUE(ints.points.empty());

    // An elliptic arc against a circular arc of the same circle gives nothing.
    auto elliptic = MakeEllipticArc({0, 0}, 1, 1, 0, kPi);
    auto circular = MakeArc({0, 0}, 1, kPi / 2, 3 * kPi / 2);
    IntsEllipticArc2d arcs(*elliptic);
    EXPECT_FALSE(arcs.IntersectCircularArc2d(*circular));
    EXPECT_EQ(arcs.status, IntsNothing);

    SetEllipse(other, {20, 2}, 3, 1, 0.4);
    EXPECT_FALSE(ints.IntersectEllipse2d(other));
}

TEST(IntsEllipse2d, SymmetricPairsAndMinorAxisTouchesAreAllReported) {
    Ellipse2d flat, circle, tall;
    SetEllipse(flat, {0, 0}, 2, 0.5);
    SetEllipse(circle, {0, 0}, 1, 1);
    SetEllipse(tall, {0, 0}, 2, 1);
    // x^2/4 + 4 y^2 = 1 and x^2 + y^2 = 1: the four points (+-sqrt(0.8), +-sqrt(0.2)).
    for (auto [own, other] : {std::pair{&flat, &circle}, std::pair{&circle, &flat}}) {
        IntsEllipse2d ints(*own);
        EXPECT_TRUE(ints.IntersectEllipse2d(*other));
        EXPECT_EQ(ints.status, IntsMany);
        ASSERT_EQ(ints.points.size(), 4u);
        for (const Point2d& p : ints.points) {
            EXPECT_NEAR(std::fabs(p.x), std::sqrt(0.8), 1e-12);
            EXPECT_NEAR(std::fabs(p.y), std::sqrt(0.2), 1e-12);
        }
    }
    // The unit circle touches x^2/4 + y^2 = 1 at the ends of its own minor axis.
    IntsEllipse2d ints(circle);
    EXPECT_TRUE(ints.IntersectEllipse2d(tall));
    ASSERT_EQ(ints.points.size(), 2u);
    for (const Point2d& p : ints.points) {
        EXPECT_NEAR(p.x, 0.0, 1e-12);
        EXPECT_NEAR(std::fabs(p.y), 1.0, 1e-12);
    }
}

// Counts and points of random pairs against sign changes of the residual of
// the second ellipse sampled along the first.
TEST(IntsEllipse2d, RandomPairsMatchSampledResidual) {
    std::mt19937 gen(41);
    std::uniform_real_distribution<double> u01(0.0, 1.0);
    int withPoints = 0, fourPoints = 0;
    for (int trial = 0; trial < 150; ++trial) {
        Ellipse2d a, b;
        SetEllipse(a, {2 * u01(gen) - 1, 2 * u01(gen) - 1}, 0.5 + 2 * u01(gen), 0.2 + u01(gen),
                   kTwoPi * u01(gen));
        SetEllipse(b, {2 * u01(gen) - 1, 2 * u01(gen) - 1}, 0.5 + 2 * u01(gen), 0.2 + u01(gen),
                   kTwoPi * u01(gen), trial % 2 == 0);
        const int n = 20000;
        std::vector<Point2d> samples(n + 1);
        std::vector<double> f(n + 1);
        for (int i = 0; i <= n; ++i) {
            a.Evaluate(samples[static_cast<size_t>(i)], kTwoPi * i / n);
            f[static_cast<size_t>(i)] = Implicit(b, samples[static_cast<size_t>(i)]);
        }
        std::vector<Point2d> changes;
        bool nearlyTangent = false;  // a small local extreme without a sign change
        for (size_t i = 1; i <= static_cast<size_t>(n); ++i) {
            if ((f[i - 1] < 0) != (f[i] < 0)) changes.push_back(samples[i]);
            const size_t next = i == static_cast<size_t>(n) ? 1 : i + 1;
            const bool sameSign = (f[i - 1] < 0) == (f[i] < 0) && (f[i] < 0) == (f[next] < 0);
            if (sameSign && std::fabs(f[i]) <= std::fabs(f[i - 1]) &&
                std::fabs(f[i]) <= std::fabs(f[next]) && std::fabs(f[i]) < 1e-3)
                nearlyTangent = true;
        }
        if (nearlyTangent) continue;  // sampling cannot tell touching from missing
        IntsEllipse2d ints(a);
        ints.IntersectEllipse2d(b);
        ASSERT_EQ(ints.points.size(), changes.size()) << trial;
        EXPECT_EQ(ints.status, changes.size() >= 2 ? IntsMany : static_cast<int32_t>(changes.size()));
        for (const Point2d& p : ints.points) {
            EXPECT_NEAR(Implicit(a, p), 0.0, 1e-9) << trial;
            EXPECT_NEAR(Implicit(b, p), 0.0, 1e-8) << trial;
            double nearest = 1e9;
            for (const Point2d& c : changes) nearest = std::min(nearest, Dist(p, c));
            EXPECT_LT(nearest, 3 * kTwoPi * a.semiMajor / n) << trial;
        }
        if (!changes.empty()) ++withPoints;
        if (changes.size() == 4) ++fourPoints;
    }
    EXPECT_GT(withPoints, 40);
    EXPECT_GT(fourPoints, 3);
}

// Circles touching a random ellipse at a chosen point from outside or from
// inside: one point, at the contact.
TEST(IntsEllipse2d, TangentCirclesGiveTheirContact) {
    std::mt19937 gen(43);
    std::uniform_real_distribution<double> u01(0.0, 1.0);
    for (int trial = 0; trial < 40; ++trial) {
        Ellipse2d e;
        const double a = 1 + u01(gen), b = 0.4 + 0.5 * u01(gen);
        SetEllipse(e, {2 * u01(gen) - 1, 2 * u01(gen) - 1}, a, b, kTwoPi * u01(gen));
        const double theta = kTwoPi * u01(gen);
        Point2d p;
        e.Evaluate(p, theta);
        // Outward unit normal at p.
        Point2d n{b * std::cos(theta) * e.xAxis.x + a * std::sin(theta) * e.yAxis.x,
                  b * std::cos(theta) * e.xAxis.y + a * std::sin(theta) * e.yAxis.y};
        Normalize2d(n);
        const bool outside = trial % 2 == 0;
        // Inside, smaller than the smallest radius of curvature b^2/a.
        const double rho = outside ? 0.3 + u01(gen) : 0.5 * b * b / a;
        const double s = outside ? rho : -rho;
        Ellipse2d c;
        SetEllipse(c, {p.x + s * n.x, p.y + s * n.y}, rho, rho, kTwoPi * u01(gen));
        IntsEllipse2d ints(e);
        ints.IntersectEllipse2d(c);
        ASSERT_FALSE(ints.points.empty()) << trial;
        for (const Point2d& q : ints.points) EXPECT_LT(Dist(q, p), 1e-6) << trial;
        EXPECT_EQ(ints.points.size(), 1u) << trial;
    }
}

TEST(IntsEllipse2d, LinePointsFollowARigidPlacement) {
    const Line2d base = MakeLine({0, 0.5}, {2, 1});
    // x^2/4 + y^2 = 1 and y = x/2 + 1/2: 2x^2 + 2x - 3 = 0.
    const double xs[2] = {(-2 - std::sqrt(28.0)) / 4, (-2 + std::sqrt(28.0)) / 4};
    for (const Placement& pl : Placements()) {
        Line2d line = pl.Apply(base);
        Ellipse2d e;
        SetEllipse(e, {0, 0}, 2, 1);
        pl.ApplyTo(e);
        IntsEllipse2d ints(e);
        ASSERT_TRUE(ints.IntersectLine2d(line));
        ASSERT_EQ(ints.points.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            const Point2d expected = pl.Apply(Point2d{xs[i], xs[i] / 2 + 0.5});
            EXPECT_LT(Dist(ints.points[static_cast<size_t>(i)], expected), 1e-12) << pl.angle;
        }
    }
}

TEST(IntsEllipticArc2d, ArcFiltersKeepPointsOnBothArcs) {
    // x^2/4 + y^2 = 1 against its quarter-turned copy: (+-sqrt(0.8), +-sqrt(0.8)).
    const double r = std::sqrt(0.8);
    const struct {
        double e0, e1;  // own arc on the flat ellipse
        double f0, f1;  // other arc on the upright one (angles in its own frame)
        size_t count;
    } cases[] = {
        {0, kTwoPi, 0, kTwoPi, 4},
        {0, kPi, 0, kTwoPi, 2},      // own upper half
        {0, kPi, 0, kPi, 1},         // upright upper half is x <= 0
        {kPi, kTwoPi, kPi, kTwoPi, 1},
        {0.1, 0.2, 0, kTwoPi, 0},
    };
    for (const auto& c : cases) {
        auto own = MakeEllipticArc({0, 0}, 2, 1, c.e0, c.e1);
        auto other = MakeEllipticArc({0, 0}, 2, 1, c.f0, c.f1, kPi / 2);
        IntsEllipticArc2d ints(*own);
        EXPECT_EQ(ints.IntersectEllipticArc2d(*other), c.count > 0) << c.e0 << " " << c.f0;
        ASSERT_EQ(ints.points.size(), c.count) << c.e0 << " " << c.f0;
        for (const Point2d& p : ints.points) {
            EXPECT_NEAR(std::fabs(p.x), r, 1e-12);
            EXPECT_NEAR(std::fabs(p.y), r, 1e-12);
        }
    }
    // Against a circular arc: x^2/4 + y^2 = 1 and x^2 + y^2 = 2.25.
    auto own = MakeEllipticArc({0, 0}, 2, 1, 0, kPi);
    auto circle = MakeArc({0, 0}, 1.5, kPi / 2, 3 * kPi / 2);
    IntsEllipticArc2d ints(*own);
    EXPECT_TRUE(ints.IntersectCircularArc2d(*circle));
    ASSERT_EQ(ints.points.size(), 1u);
    EXPECT_NEAR(ints.points[0].x, -std::sqrt(5.0 / 3), 1e-12);
    EXPECT_NEAR(ints.points[0].y, std::sqrt(7.0 / 12), 1e-12);
}

}  // namespace
