// The nearest point of circle and ellipse profiles lying in a plane through
// the axis, against a dense sampler of the profile in the meridian half
// plane, and the field of the revolved surface against a brute-force
// search over the surface itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "AxisFrame.h"
#include "geometry/Angles.h"
#include "geometry/Circle3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/Line3d.h"
#include "geometry/RevolveSurf3d.h"
#include "intersect/RevolutionPatch.h"
#include "intersect/ZeroCurves.h"
#include "vexilcore/geometry/CurveTestSupport.h"

namespace {

using axistest::AxisFrame;
using axistest::Tilted;
using axistest::Unit;

using vexil::detail::Field;
using vexil::detail::kPi;
using vexil::detail::kTwoPi;
using vexil::detail::MeridianProfile;

Vector3d Comb(double a, const Vector3d& x, double b, const Vector3d& y) {
    return {a * x.x + b * y.x, a * x.y + b * y.y, a * x.z + b * y.z};
}

// A conic in the meridian plane of angle 0: centre (rho, h), semi-axes a
// along the direction turned by tilt from the radial one and b across it;
// reversed runs it the other way round.
struct Conic {
    const char* name;
    bool circle;
    double rho, h, a, b, tilt;
    bool reversed;
};

std::unique_ptr<Curve3d> Build(const AxisFrame& f, const Conic& c, double scale) {
    const Point3d centre = f.At(c.rho * scale, 0.0, c.h * scale);
    const Vector3d major = Comb(std::cos(c.tilt), f.x, std::sin(c.tilt), f.a);
    // The plane's normal is +-y; Round3d takes yAxis = normal x xAxis.
    const Vector3d n = c.reversed ? Vector3d{-f.y.x, -f.y.y, -f.y.z} : f.y;
    if (c.circle) return std::make_unique<Circle3d>(centre, n, major, c.a * scale);
    return std::make_unique<Ellipse3d>(centre, n, major, c.a * scale, c.b * scale);
}

// The least distance in the meridian half plane from (rho, h) to the
// profile: the nearest of n samples over the turn, then golden sections
// between its neighbours.
double SampledDistance(const Curve3d& profile, const AxisFrame& f, int n, double rho, double h) {
    const auto gap = [&](double t) {
        Point3d p;
        profile.Evaluate(p, t);
        double cr, ch;
        f.Meridian(p, cr, ch);
        return std::hypot(cr - rho, ch - h);
    };
    double best = HUGE_VAL;
    int at = 0;
    for (int k = 0; k < n; ++k) {
        const double g = gap(kTwoPi * k / n);
        if (g < best) best = g, at = k;
    }
    const double a = kTwoPi * (at - 1) / n, b = kTwoPi * (at + 1) / n;
    return std::min(best, curvetest::GoldenLeast(gap, a, b));
}

// Whether (rho, h) lies within the closed meridian polygon of n samples.
bool InsideSampled(const Curve3d& profile, const AxisFrame& f, int n, double rho, double h) {
    bool in = false;
    double pr = 0, ph = 0;
    for (int k = 0; k <= n; ++k) {
        Point3d p;
        profile.Evaluate(p, kTwoPi * (k % n) / n);
        double cr, ch;
        f.Meridian(p, cr, ch);
        if (k > 0 && ((ph > h) != (ch > h)) && rho < pr + (h - ph) / (ch - ph) * (cr - pr))
            in = !in;
        pr = cr, ph = ch;
    }
    return in;
}

const Conic kConics[] = {
    {"ring", true, 1.0, 0.0, 0.35, 0.35, 0.0, false},
    {"ring reversed", true, 1.0, 0.2, 0.35, 0.35, 0.7, true},
    {"across the axis", true, 0.4, 0.1, 1.0, 1.0, 0.0, false},
    {"centred on the axis", true, 0.0, -0.2, 0.5, 0.5, 0.3, false},
    {"ellipse", false, 1.0, 0.0, 0.5, 0.25, 0.3, false},
    {"ellipse reversed", false, 1.0, 0.3, 0.5, 0.25, -1.1, true},
    {"ellipse 1e-1", false, 1.2, 0.0, 0.6, 0.06, 0.9, false},
    {"ellipse 1e-3", false, 1.0, 0.0, 0.5, 5e-4, 1.0, false},
    {"ellipse 1e-3 flat", false, 1.0, 0.0, 0.5, 5e-4, 0.0, true},
    {"ellipse round", false, 0.9, 0.1, 0.4, 0.4, 0.2, false},
    {"ellipse minor first", false, 1.0, 0.0, 0.2, 0.6, 0.4, false},
    {"ellipse across the axis", false, 0.3, 0.0, 1.0, 0.1, 0.7, false},
    {"ellipse on the axis", false, 0.0, 0.0, 0.8, 0.3, kPi / 2, true},
};

// Query points about the conic in the meridian plane (scale one): random
// ones about it, its centre, the axis, far away, points on the curve,
// points on its axes inside, and the mirror of its centre.
std::vector<std::array<double, 2>> QueryPoints(const Conic& c) {
    std::vector<std::array<double, 2>> q;
    const double reach = 2.0 * std::max(c.a, c.b);
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> U(-1.0, 1.0);
    for (int k = 0; k < 80; ++k)
        q.push_back({std::fabs(c.rho + reach * U(rng)), c.h + reach * U(rng)});
    q.push_back({c.rho, c.h});
    for (const double dh : {-0.5, 0.0, 0.05, 0.7}) q.push_back({0.0, c.h + dh * c.a});
    q.push_back({c.rho + 1e3, c.h - 2e3});
    q.push_back({0.0, c.h + 5e3});
    const double cm = std::cos(c.tilt), sm = std::sin(c.tilt);
    for (int k = 0; k < 24; ++k) {
        const double t = kTwoPi * k / 24;
        const double x = c.a * std::cos(t), y = c.b * std::sin(t);
        q.push_back({std::fabs(c.rho + cm * x - sm * y), c.h + sm * x + cm * y});
    }
    for (const double s : {0.05, 0.3, 0.9, 1e-9}) {
        q.push_back({std::fabs(c.rho + s * c.a * cm), c.h + s * c.a * sm});
        q.push_back({std::fabs(c.rho - s * c.b * sm), c.h + s * c.b * cm});
    }
    return q;
}

// Both ways: the foot's distance is the least sampled one (nothing nearer
// is missed, and the foot is a point of the profile at its parameter).
TEST(MeridianFoot, PlanarConicsAgainstASampler) {
    for (const double scale : {1e-3, 1.0, 1e4})
        for (const Conic& c : kConics) {
            SCOPED_TRACE(testing::Message() << c.name << " at scale " << scale);
            const AxisFrame f = Tilted({0.1 * scale, 0.2 * scale, -0.3 * scale});
            const auto profile = Build(f, c, scale);
            const RevolveSurf3d s(Line3d(f.o, f.a), *profile);
            const MeridianProfile picture(s);
            ASSERT_TRUE(picture.Valid());
            const bool crosses = c.rho < std::max(c.a, c.b);
            const int n = c.b < 1e-2 * c.a ? 40000 : 4000;
            for (const auto& q0 : QueryPoints(c)) {
                const double rho = q0[0] * scale, h = q0[1] * scale;
                const MeridianProfile::Foot foot = picture.Nearest(rho, h);
                const double truth = SampledDistance(*profile, f, n, rho, h);
                const double tol = 1e-12 * scale * (1.0 + std::hypot(q0[0], q0[1]));
                EXPECT_NEAR(foot.distance, truth, tol) << rho << " " << h;
                EXPECT_NEAR(std::fabs(foot.signedDistance), foot.distance, 0.0);
                EXPECT_NEAR(std::hypot(rho - foot.rho, h - foot.h), foot.distance, tol);
                // The foot is the profile's point at its parameter.
                Point3d p;
                profile->Evaluate(p, foot.t);
                double pr, ph;
                f.Meridian(p, pr, ph);
                EXPECT_NEAR(std::hypot(pr - foot.rho, ph - foot.h), 0.0, 1e-12 * scale);
                EXPECT_GE(foot.t, 0.0);
                EXPECT_LT(foot.t, kTwoPi);
                // Negative within the conic, when it keeps to one side of the axis.
                if (!crosses && foot.distance > 1e-7 * scale)
                    EXPECT_EQ(foot.signedDistance < 0.0, InsideSampled(*profile, f, n, rho, h))
                        << rho << " " << h;
            }
        }
}

// A profile tilted out of every plane through the axis is no planar conic:
// the chords and their polish still meet it.
TEST(MeridianFoot, ConicOutOfTheAxisPlaneStillMet) {
    const AxisFrame f = Tilted({0, 0, 0});
    for (const bool circle : {true, false}) {
        const Point3d centre = f.At(1.0, 0.0, 0.0);
        const Vector3d n = Unit(Comb(std::cos(0.2), f.y, std::sin(0.2), f.a));
        const Vector3d x0 = f.x;
        std::unique_ptr<Curve3d> profile;
        if (circle)
            profile = std::make_unique<Circle3d>(centre, n, x0, 0.3);
        else
            profile = std::make_unique<Ellipse3d>(centre, n, x0, 0.4, 0.2);
        const RevolveSurf3d s(Line3d(f.o, f.a), *profile);
        const MeridianProfile picture(s);
        ASSERT_TRUE(picture.Valid());
        std::mt19937 rng(5);
        std::uniform_real_distribution<double> U(-1.0, 1.0);
        for (int k = 0; k < 100; ++k) {
            const double rho = 1.0 + 0.8 * U(rng), h = 0.8 * U(rng);
            EXPECT_NEAR(picture.Nearest(rho, h).distance,
                        SampledDistance(*profile, f, 4000, rho, h), 1e-9);
        }
    }
}

// The least distance from p to the revolved surface, searched over the
// surface's own two parameters: a grid, then a pattern search shrinking
// about the best node.
double SurfaceDistance(const Curve3d& profile, const AxisFrame& f, const Point3d& p) {
    const auto gap = [&](double t, double angle) {
        Point3d q;
        profile.Evaluate(q, t);
        double r, h;
        f.Meridian(q, r, h);
        // The profile lies in the plane of angle 0, on either side of the axis.
        const Vector3d w{q.x - f.o.x, q.y - f.o.y, q.z - f.o.z};
        const double side = Dot(w, f.x) < 0.0 ? kPi : 0.0;
        return std::sqrt(DistanceSquared(f.At(r, angle + side, h), p));
    };
    constexpr int kT = 720, kA = 360;
    double best = HUGE_VAL, bt = 0, ba = 0;
    for (int i = 0; i < kT; ++i)
        for (int j = 0; j < kA; ++j) {
            const double t = kTwoPi * i / kT, a = kTwoPi * j / kA;
            const double g = gap(t, a);
            if (g < best) best = g, bt = t, ba = a;
        }
    double st = kTwoPi / kT, sa = kTwoPi / kA;
    for (int it = 0; it < 400 && (st > 1e-15 || sa > 1e-15); ++it) {
        bool moved = false;
        for (const int di : {-1, 0, 1})
            for (const int dj : {-1, 0, 1}) {
                const double g = gap(bt + di * st, ba + dj * sa);
                if (g < best) best = g, bt += di * st, ba += dj * sa, moved = true;
            }
        if (!moved) st *= 0.5, sa *= 0.5;
    }
    return best;
}

TEST(MeridianFoot, FieldIsTheDistanceToTheRevolvedSurface) {
    const AxisFrame f = Tilted({0.3, -0.2, 0.1});
    for (const Conic& c : {kConics[1], kConics[2], kConics[5], kConics[11]}) {
        SCOPED_TRACE(c.name);
        const auto profile = Build(f, c, 1.0);
        const RevolveSurf3d s(Line3d(f.o, f.a), *profile);
        Field field;
        ASSERT_TRUE(vexil::detail::SurfaceSignedField(s, field));
        std::mt19937 rng(3);
        std::uniform_real_distribution<double> U(-1.0, 1.0);
        const double reach = 1.5 * std::max(c.a, c.b);
        for (int k = 0; k < 8; ++k) {
            const Point3d p = f.At(std::fabs(c.rho + reach * U(rng)), kPi * U(rng),
                                   c.h + reach * U(rng));
            EXPECT_NEAR(std::fabs(field(p)), SurfaceDistance(*profile, f, p), 1e-10);
        }
    }
}

// Within its bound the field gives its values; past it NaN, and the scope
// (and one enclosing it whose bound it reached) is spent.
TEST(MeridianFoot, FieldBudgetBoundsTheValues) {
    const AxisFrame f = Tilted({0, 0, 0});
    const auto profile = Build(f, kConics[0], 1.0);
    const RevolveSurf3d s(Line3d(f.o, f.a), *profile);
    Field field;
    ASSERT_TRUE(vexil::detail::SurfaceSignedField(s, field));
    const Point3d p = f.At(1.5, 0.3, 0.1);
    const double value = field(p);
    EXPECT_NEAR(value, std::hypot(0.5, 0.1) - 0.35, 1e-14);
    {
        vexil::detail::RevolutionFieldBudget budget(3);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(field(p), value);
        EXPECT_FALSE(budget.Spent());
        EXPECT_TRUE(std::isnan(field(p)));
        EXPECT_TRUE(budget.Spent());
    }
    EXPECT_EQ(field(p), value);
    {
        vexil::detail::RevolutionFieldBudget outer(5);
        EXPECT_EQ(field(p), value);
        {
            // The inner scope's own bound is the nearer: the outer one keeps
            // its remaining values less the inner one's.
            vexil::detail::RevolutionFieldBudget inner(2);
            EXPECT_EQ(field(p), value);
            EXPECT_EQ(field(p), value);
            EXPECT_TRUE(std::isnan(field(p)));
            EXPECT_TRUE(inner.Spent());
        }
        EXPECT_FALSE(outer.Spent());
        EXPECT_EQ(field(p), value);
        EXPECT_EQ(field(p), value);
        {
            // Now the outer's bound is the nearer: both are spent.
            vexil::detail::RevolutionFieldBudget inner(100);
            EXPECT_TRUE(std::isnan(field(p)));
            EXPECT_TRUE(inner.Spent());
        }
        EXPECT_TRUE(outer.Spent());
    }
    EXPECT_EQ(field(p), value);
}

}  // namespace
