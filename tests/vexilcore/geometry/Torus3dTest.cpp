#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "SurfaceSampling.h"
#include "geometry/Globals.h"
#include "geometry/Line3d.h"
#include "geometry/Round3d.h"
#include "geometry/Torus3d.h"

namespace {

using sampling::kPi;

Torus3d General(double R) {
    Vector3d a{2, -1, 2};
    Normalize(a);
    return Torus3d(Point3d{1, 2, -0.5}, a, R, 0.75);
}

double Wrap(double x) {
    x = std::fmod(x, 2 * kPi);
    return x < 0 ? x + 2 * kPi : x;
}

// Angular distance on the circle.
double AngleGap(double a, double b) {
    const double d = std::fabs(Wrap(a) - Wrap(b));
    return std::min(d, 2 * kPi - d);
}

Vector3d FiniteDifferenceNormal(const Torus3d& t, double u, double v) {
    const double h = 1e-6;
    Point3d a, b, c, d;
    t.Evaluate(u + h, v, a);
    t.Evaluate(u - h, v, b);
    t.Evaluate(u, v + h, c);
    t.Evaluate(u, v - h, d);
    Vector3d du{(a.x - b.x) / (2 * h), (a.y - b.y) / (2 * h), (a.z - b.z) / (2 * h)};
    Vector3d dv{(c.x - d.x) / (2 * h), (c.y - d.y) / (2 * h), (c.z - d.z) / (2 * h)};
    Vector3d n;
    Cross(du, dv, n);
    Normalize(n);
    return n;
}

TEST(Torus3d, RoundTripForPositiveMajorRadius) {
    const Torus3d t = General(2.5);
    EXPECT_EQ(t.GetType(), 5);
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> ang(0.0, 2 * kPi);
    for (int i = 0; i < 300; ++i) {
        const double u = ang(rng), v = ang(rng);
        Point3d p;
        t.Evaluate(u, v, p);
        EXPECT_TRUE(t.IsPointOn(p));
        double pu = 0, pv = 0;
        ASSERT_TRUE(t.ParamsOfPoint(p, pu, pv));
        EXPECT_NEAR(AngleGap(pu, u), 0.0, 1e-8);
        EXPECT_NEAR(AngleGap(pv, v), 0.0, 1e-8);
        EXPECT_GE(pu, 0.0);
        EXPECT_LT(pu, 2 * kPi);
        EXPECT_GE(pv, 0.0);
        EXPECT_LT(pv, 2 * kPi);

        Vector3d n, m;
        t.NormalAtParams(u, v, n);
        t.NormalAt(p, m);
        // d/du x d/dv points away from the core circle for this frame.
        EXPECT_NEAR(Dot(n, FiniteDifferenceNormal(t, u, v)), 1.0, 1e-6);
        EXPECT_NEAR(Dot(n, m), 1.0, 1e-9);
    }
}

TEST(Torus3d, NegativeMajorRadiusMirrorsTheAnglesAndTurnsTheNormal) {
    const Torus3d t = General(-2.5);
    std::mt19937 rng(10);
    std::uniform_real_distribution<double> ang(0.0, 2 * kPi);
    for (int i = 0; i < 200; ++i) {
        const double u = ang(rng), v = ang(rng);
        Point3d p;
        t.Evaluate(u, v, p);
        EXPECT_TRUE(t.IsPointOn(p));
        double pu = 0, pv = 0;
        t.ParamsOfPoint(p, pu, pv);
        EXPECT_NEAR(AngleGap(pu, u + kPi), 0.0, 1e-8);
        EXPECT_NEAR(AngleGap(pv, kPi - v), 0.0, 1e-8);
        Vector3d n, m;
        t.NormalAtParams(u, v, n);
        EXPECT_NEAR(Dot(n, FiniteDifferenceNormal(t, u, v)), -1.0, 1e-6);
        t.NormalAt(p, m);
        EXPECT_NEAR(Dot(n, m), 1.0, 1e-9);
    }
}

// Normals point away from (R > 0) or towards (R < 0) the core circle, on the
// outer and on the inner half of the tube.
TEST(Torus3d, NormalSenseAgainstTheCoreCircle) {
    for (double R : {2.0, -2.0}) {
        const Torus3d t(ZeroPoint, UnitZ, R, 0.5);
        const Point3d points[] = {{2.5, 0, 0}, {1.5, 0, 0}, {0, -2.5, 0}, {0, 1.5, 0},
                                  {-2, 0, 0.5}, {0, 2.0 + 0.5 * std::cos(1.0), 0.5 * std::sin(1.0)}};
        for (const Point3d& p : points) {
            ASSERT_TRUE(t.IsPointOn(p));
            Vector3d n;
            t.NormalAt(p, n);
            const double rho = std::hypot(p.x, p.y);
            const Vector3d fromCore{p.x - 2.0 * p.x / rho, p.y - 2.0 * p.y / rho, p.z};
            EXPECT_NEAR(Dot(n, fromCore) / 0.5, R > 0 ? 1.0 : -1.0, 1e-9);
        }
    }
}

// A point off the torus along its normal has the angles of its foot: the
// normal line runs through the core circle. Near the tube's top and bottom,
// and beside the local yz plane, a small offset must not move the angles.
TEST(Torus3d, PointsOffTheSurfaceKeepTheirFootsAngles) {
    const double vs[] = {kPi / 2, kPi / 2 - 1e-4, kPi / 2 + 1e-7, 3 * kPi / 2 - 1e-6, 0.3};
    const double us[] = {0.4, kPi / 2 - 4e-9, 3 * kPi / 2 + 1e-8};
    for (double R : {2.5, -2.5, 2.5e4}) {
        const Torus3d t = General(R);
        const double r = 0.75;
        for (double u : us)
            for (double v : vs)
                for (double h : {1e-8, -1e-8, 1e-3 * r, -0.5 * r}) {
                    Point3d p;
                    Vector3d n;
                    t.Evaluate(u, v, p);
                    t.NormalAtParams(u, v, n);
                    const Point3d q{p.x + h * n.x, p.y + h * n.y, p.z + h * n.z};
                    double pu = 0, pv = 0;
                    t.ParamsOfPoint(q, pu, pv);
                    const double fu = R > 0 ? u : u + kPi, fv = R > 0 ? v : kPi - v;
                    // A few roundings of the coordinates, seen from the
                    // axis and from the core circle.
                    const double slack = 1e-14 * (std::fabs(R) + 4.0);
                    EXPECT_LT(AngleGap(pu, fu), slack / (std::fabs(R) - r))
                        << R << " " << u << " " << v << " " << h;
                    EXPECT_LT(AngleGap(pv, fv), slack / (r + h))
                        << R << " " << u << " " << v << " " << h;
                }
    }
}

TEST(Torus3d, SpecialPoints) {
    const Torus3d t(Point3d{1, 1, 1}, UnitZ, 2.0, 0.5);
    double u = -1, v = -1;
    t.ParamsOfPoint(Point3d{1, 1, 1}, u, v);
    EXPECT_EQ(u, 0.0);
    EXPECT_EQ(v, kPi);
    // At the centre a hint point lends its direction.
    const Point3d hint{1, 5, 1};
    t.AnglesOfPoint(Point3d{1, 1, 1}, u, v, &hint);
    Vector3d x, y;
    PerpendicularFrame(UnitZ, x, y);
    EXPECT_NEAR(u, Wrap(std::atan2(Dot(Vector3d{0, 4, 0}, y), Dot(Vector3d{0, 4, 0}, x))), 1e-12);
    EXPECT_EQ(v, kPi);
    // Top and bottom circles of the tube.
    Point3d top, bottom;
    t.Evaluate(0.7, kPi / 2, top);
    t.Evaluate(0.7, 3 * kPi / 2, bottom);
    t.ParamsOfPoint(top, u, v);
    EXPECT_NEAR(v, kPi / 2, 1e-12);
    t.ParamsOfPoint(bottom, u, v);
    EXPECT_NEAR(v, 3 * kPi / 2, 1e-12);
    EXPECT_FALSE(t.IsPointOn(Point3d{1, 1, 1}));
}

TEST(Torus3d, FramesAreBuiltOnFirstUseInEitherOrder) {
    const Torus3d a = General(2.0);
    EXPECT_EQ(a.worldToLocal, nullptr);
    EXPECT_EQ(a.localToWorld, nullptr);
    Point3d pa;
    a.Evaluate(1.0, 2.0, pa);  // needs only localToWorld
    EXPECT_NE(a.localToWorld, nullptr);
    EXPECT_EQ(a.worldToLocal, nullptr);

    const Torus3d b = General(2.0);
    EXPECT_TRUE(b.IsPointOn(pa));  // builds worldToLocal first
    EXPECT_NE(b.worldToLocal, nullptr);
    Point3d pb;
    b.Evaluate(1.0, 2.0, pb);  // localToWorld from the inverse
    EXPECT_NEAR(Distance(pa, pb), 0.0, 1e-12);

    // Copies start without frames and build their own.
    const Torus3d c(b);
    EXPECT_EQ(c.worldToLocal, nullptr);
    EXPECT_EQ(c.localToWorld, nullptr);
    Point3d pc;
    c.Evaluate(1.0, 2.0, pc);
    EXPECT_NEAR(Distance(pa, pc), 0.0, 1e-12);
    // The frame's third axis is the torus axis.
    Vector3d z;
    a.BuildWorldToLocal().ApplyToVector(z, a.axis);
    EXPECT_NEAR(z.z, 1.0, 1e-12);
}

}  // namespace

namespace {

// IsPointOn at every model size: its own points are on, and a point off by
// a thousandth of the tube radius along the normal is off (1e-4 relative for
// the small model, where the fixed bound on the squared equation would take
// it).
TEST(Torus3d, IsPointOnAtEveryModelSize) {
    struct Case {
        double scale;
        double offFraction;
    };
    const Case cases[] = {{1e-3, 1e-4}, {1.0, 1e-4}, {1e3, 1e-6}, {1e4, 1e-6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        Vector3d a{2, -1, 2};
        Normalize(a);
        const Point3d centre{c.scale * 0.3, -c.scale * 0.2, c.scale * 0.1};
        const Torus3d t(centre, a, 3.0 * c.scale, c.scale);
        int rejected = 0, accepted = 0;
        for (int i = 0; i < 20; ++i)
            for (int j = 0; j < 20; ++j) {
                const double u = 2 * kPi * i / 20 + 0.01, v = 2 * kPi * j / 20 + 0.02;
                Point3d p;
                t.Evaluate(u, v, p);
                rejected += t.IsPointOn(p) ? 0 : 1;
                Vector3d n;
                t.NormalAtParams(u, v, n);
                const double off = c.offFraction * t.minorRadius;
                const Point3d q{p.x + off * n.x, p.y + off * n.y, p.z + off * n.z};
                accepted += t.IsPointOn(q) ? 1 : 0;
            }
        EXPECT_EQ(rejected, 0);
        EXPECT_EQ(accepted, 0);
    }
}

}  // namespace
