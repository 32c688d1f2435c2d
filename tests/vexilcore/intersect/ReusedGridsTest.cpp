// Work kept between calls changes no answer: a revolution grid's map that
// keeps its last row and angle gives the points a fresh map gives, in any
// order of calls, and the zero-curve grids reused from call to call (and
// per thread) give every call the curves of the first, bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "AxisFrame.h"
#include "geometry/Angles.h"
#include "geometry/Box3d.h"
#include "geometry/Circle3d.h"
#include "geometry/Line3d.h"
#include "geometry/RevolveSurf3d.h"
#include "geometry/Torus3d.h"
#include "intersect/RevolutionPatch.h"
#include "intersect/ZeroCurves.h"

namespace {

using axistest::AxisFrame;
using axistest::Tilted;
using vexil::detail::Field;
using vexil::detail::kTwoPi;
using vexil::detail::ParamPatch;

bool SameBits(const Point3d& a, const Point3d& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A tube (major radius R, minor r) drawn as a revolved circle.
struct Tube {
    AxisFrame f = Tilted({0.3, -0.2, 0.1});
    double R = 1.0, r = 0.3;
    Circle3d profile{f.At(R, 0.0, 0.0), f.y, f.x, r};
    RevolveSurf3d surface{Line3d(f.o, f.a), profile};

    ParamPatch Patch(const Box3d& region, double feature) const {
        ParamPatch p;
        EXPECT_TRUE(vexil::detail::RevolutionPatch(surface, region, feature, p));
        return p;
    }
};

Box3d Cube(const Point3d& c, double half) {
    Box3d b;
    b.Extend({c.x - half, c.y - half, c.z - half});
    b.Extend({c.x + half, c.y + half, c.z + half});
    return b;
}

// Calls holding u, holding v, repeating a call, and a signed zero: each
// point is the one a map that never saw another call gives, and lies on
// the tube.
TEST(ReusedGrids, RevolutionMapKeepsNoStaleRowOrAngle) {
    const Tube tube;
    const Torus3d torus(tube.f.o, tube.f.a, tube.R, tube.r);
    // The whole turn, and a sector seen from beside the axis.
    for (const Box3d& region : {Cube(tube.f.o, 2.0), Cube(tube.f.At(1.3, 0.4, 0.0), 0.2)}) {
        ParamPatch kept = tube.Patch(region, 0.05);
        const double v0 = kept.v0, v1 = kept.v1;
        std::vector<std::pair<double, double>> calls;
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j) calls.push_back({kTwoPi * i / 5, v0 + (v1 - v0) * j / 4});
        for (int j = 0; j < 5; ++j)
            for (int i = 0; i < 5; ++i) calls.push_back({kTwoPi * i / 5, v0 + (v1 - v0) * j / 4});
        std::mt19937 rng(5);
        std::uniform_real_distribution<double> U(0.0, 1.0);
        for (int k = 0; k < 40; ++k) {
            const double u = kTwoPi * U(rng), v = v0 + (v1 - v0) * U(rng);
            calls.push_back({u, v});
            calls.push_back({u, v});
            calls.push_back({u, v0 + (v1 - v0) * U(rng)});
        }
        calls.push_back({0.0, v0});
        calls.push_back({-0.0, v0});
        calls.push_back({0.0, v0});
        for (const auto& [u, v] : calls) {
            const Point3d p = kept.at(u, v);
            const ParamPatch fresh = tube.Patch(region, 0.05);
            EXPECT_TRUE(SameBits(p, fresh.at(u, v))) << u << " " << v;
            EXPECT_NEAR(vexil::detail::TorusField(torus, p), 0.0, 1e-12);
        }
    }
}

// Two planes across the axis on two grids of different sizes, called in
// turn and on several threads at once: every call gives the curves of the
// first call on its grid, and those are the parallels at the closed-form
// radii R +- sqrt(r^2 - c^2) at height c.
TEST(ReusedGrids, ZeroCurvesAgreeAcrossCallsAndThreads) {
    const Tube tube;
    struct Case {
        double feature, c;
    };
    const Case cases[] = {{0.05, 0.12}, {0.013, -0.2}};
    const auto run = [&](const Case& k) {
        const ParamPatch patch = tube.Patch(Cube(tube.f.o, 2.0), k.feature);
        const Field plane = [&](const Point3d& p) {
            return Dot({p.x - tube.f.o.x, p.y - tube.f.o.y, p.z - tube.f.o.z}, tube.f.a) - k.c;
        };
        return vexil::detail::ZeroCurves(patch, plane, 1e-12);
    };
    const auto same = [](const std::vector<vexil::detail::ZeroCurve>& a,
                         const std::vector<vexil::detail::ZeroCurve>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i].closed != b[i].closed || a[i].points.size() != b[i].points.size()) return false;
            for (size_t j = 0; j < a[i].points.size(); ++j)
                if (!SameBits(a[i].points[j], b[i].points[j])) return false;
        }
        return true;
    };
    std::vector<std::vector<vexil::detail::ZeroCurve>> first;
    for (const Case& k : cases) first.push_back(run(k));
    for (size_t n = 0; n < 2; ++n) {
        const Case& k = cases[n];
        ASSERT_EQ(first[n].size(), 2u);
        const double inner = tube.R - std::sqrt(tube.r * tube.r - k.c * k.c);
        const double outer = tube.R + std::sqrt(tube.r * tube.r - k.c * k.c);
        for (const auto& curve : first[n]) {
            EXPECT_TRUE(curve.closed);
            EXPECT_GE(curve.points.size(), 32u);
            for (const Point3d& q : curve.points) {
                const Vector3d w{q.x - tube.f.o.x, q.y - tube.f.o.y, q.z - tube.f.o.z};
                const double h = Dot(w, tube.f.a), rho = std::sqrt(Dot(w, w) - h * h);
                EXPECT_NEAR(h, k.c, 1e-12);
                EXPECT_NEAR(std::min(std::fabs(rho - inner), std::fabs(rho - outer)), 0.0, 1e-10);
            }
        }
    }
    // In turn on this thread: the small grid after the large one and back.
    for (int round = 0; round < 3; ++round)
        for (size_t n = 0; n < 2; ++n) EXPECT_TRUE(same(run(cases[n]), first[n])) << round;
    // On threads of their own, all at once.
    constexpr int kThreads = 4;
    std::vector<int> agree(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round)
                for (size_t n = 0; n < 2; ++n) {
                    const size_t m = (n + size_t(t)) % 2;
                    agree[size_t(t)] += same(run(cases[m]), first[m]);
                }
        });
    for (auto& th : threads) th.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(agree[size_t(t)], 6) << "thread " << t;
}

}  // namespace
