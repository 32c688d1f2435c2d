// Torus patches meeting another part only on their boundaries: a box edge
// through the patch's corner, a box corner on the patch's edge arc, and two
// patches corner to corner. Each pair is built in closed form so that the
// two parts share exactly that one point (the patch lies in y >= 0, the
// other part in y <= 0, and the plane y = 0 holds only that point of both),
// then the other part is moved by a gap along -y, which is then the
// distance. Checked through the engine at several scales and far from the
// origin: an exact touch collides only with touching on, a gap of 3
// tolerances never collides and measures 3 tolerances.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "AnalyticParts.h"
#include "TolerancedPair.h"

namespace {

using namespace analytic;
using analytictest::TolerancedPair;

constexpr double kR = 0.6, kTube = 0.2;
constexpr double kQuarter = kTwoPi / 4;
constexpr double kTolerance = 1e-9;

// The patch u, v in [0, pi/2]: the outer upper quarter of the ring, in
// y >= 0 and z >= 0. Its corner (u, v) = (0, 0) is (R + r, 0, 0); its
// meridian edge u = 0 runs in the plane y = 0.
Part Quarter(double R, double r) { return TorusPatch(R, r, 0, kQuarter, 0, kQuarter); }

struct EdgeCase {
    const char* name;
    Part (*other)();
    // The other part's pose in the patch's frame for a gap g along -y.
    Pose (*place)(double g);
};

// Box of half sizes (0.3, 0.1, 0.1) in y <= -g, z <= 0, its edge
// y = -g, z = 0 along x through the corner (R + r, 0, 0). Only that point
// of the box lies in y >= 0, z >= 0 at g = 0.
Part EdgeBox() { return Box(0.3, 0.1, 0.1); }
Pose EdgeThroughCorner(double g) {
    Pose p;
    p.t = {kR + kTube, -0.1 - g, -0.1};
    return p;
}

// Box with its corner at the point P of the meridian edge at v = pi/4,
// reaching x >= P.x, y <= -g, z >= P.z: the meridian arc u = 0 has
// x < P.x where z > P.z and z < P.z where x > P.x, so at g = 0 the box and
// the patch share P only.
Part CornerBox() { return Box(0.15, 0.1, 0.15); }
Pose CornerOnArc(double g) {
    const double px = kR + kTube * std::cos(kQuarter / 2), pz = kTube * std::sin(kQuarter / 2);
    Pose p;
    p.t = {px + 0.15, -0.1 - g, pz + 0.15};
    return p;
}

// A second quarter of another ring turned by pi about x (into y <= 0,
// z <= 0), its corner (R2 + r2, 0, 0) moved onto the first one's.
constexpr double kR2 = 0.45, kTube2 = 0.15;
Part OtherQuarter() { return Quarter(kR2, kTube2); }
Pose CornerToCorner(double g) {
    Pose p = Pose::Make({1, 0, 0}, kTwoPi / 2, {kR + kTube - kR2 - kTube2, -g, 0});
    return p;
}

const EdgeCase kCases[] = {
    {"box edge through the patch corner", EdgeBox, EdgeThroughCorner},
    {"patch corner on patch corner", OtherQuarter, CornerToCorner},
};

void Check(const EdgeCase& c) {
    struct Placing {
        double scale, offset;
    };
    {
        for (const Placing& at :
             {Placing{1e-3, 0.0}, Placing{1.0, 0.0}, Placing{1.0, 1e3}, Placing{1e4, 1e6}})
            for (double m : {0.0, 3.0}) {
                const double s = at.scale, o = at.offset;
                const Pose motion = Pose::Make(
                    {1, -2, 3}, 0.9, {s * (0.5 + o), s * (-1.25 - 0.5 * o), s * (2 + 0.25 * o)}, s);
                Part torus = Quarter(kR, kTube);
                Part other = c.other();
                const double tol = kTolerance * s;
                TolerancedPair pair(torus, motion, other, motion.After(c.place(m * kTolerance)),
                                    tol);
                // Both orders of creation answer alike.
                TolerancedPair swapped(other, motion.After(c.place(m * kTolerance)), torus, motion,
                                       tol);
                const std::string what = std::string(c.name) + ", gap " + std::to_string(m) +
                                         " tol, scale " + std::to_string(s) + ", offset " +
                                         std::to_string(o);
                for (TolerancedPair* p : {&pair, &swapped}) {
                    EXPECT_FALSE(p->Collides(false)) << what;
                    if (m == 0.0) {
                        EXPECT_TRUE(p->Collides(true)) << what;
                        EXPECT_EQ(p->Distance(), 0.0) << what << ": a touch is contact";
                    } else {
                        EXPECT_FALSE(p->Collides(true)) << what;
                        EXPECT_NEAR(p->Distance(), m * tol, tol) << what;
                    }
                }
            }
    }
}

TEST(TorusEdgeContact, TouchOnlyOnTheBoundaries) {
    for (const EdgeCase& c : kCases) Check(c);
}

// A ball pressed 1e5 tolerances into the torus just beside a patch's edge
// v = v0, near the edge's start (u = 0.01 of a range of 2.5, within the
// first step of the edge's samples): the crossing loop lies almost wholly
// outside the patch, whose edge dips into the ball by 3 tolerances only, a
// sliver far thinner than the sampled loop's chords. The ball's offset
// beside the edge is solved for that dip on the edge's closed form,
// sampled densely.
TEST(TorusEdgeContact, BallDipsOverAnEdgeNearItsEnd) {
    const double u0 = 0.0, u1 = 2.5, v0 = -1.2, v1 = 1.3, uP = 0.01, rho = 0.15;
    const auto torusAt = [](double u, double v) {
        const double w = kR + kTube * std::cos(v);
        return V3{w * std::cos(u), w * std::sin(u), kTube * std::sin(v)};
    };
    const auto normalAt = [](double u, double v) {
        return V3{std::cos(v) * std::cos(u), std::cos(v) * std::sin(u), std::sin(v)};
    };
    // The ball resting at (uP, v0 - delta) pressed in by depth, and how
    // deep the edge v = v0 runs into it.
    const auto centre = [&](double delta, double depth) {
        return torusAt(uP, v0 - delta) + (rho - depth) * normalAt(uP, v0 - delta);
    };
    const auto edgeDip = [&](const V3& c) {
        double dip = -HUGE_VAL;
        for (int i = 0; i <= 20000; ++i)
            dip = std::max(dip, rho - Norm(torusAt(uP + 0.01 * (i / 10000.0 - 1.0), v0) - c));
        return dip;
    };
    struct Placing {
        double scale, offset;
    };
    for (const Placing& at : {Placing{1e-3, 0.0}, Placing{1.0, 0.0}, Placing{1e4, 1e6}}) {
        const double s = at.scale, o = at.offset;
        const double tol = kTolerance * s, depth = 1e5 * kTolerance;
        // delta from 0 (the edge 1000 tolerances in) up to where the edge
        // dips by 3 tolerances, at unit size.
        double lo = 0.0, hi = 0.1;
        for (int it = 0; it < 60; ++it) {
            const double mid = 0.5 * (lo + hi);
            (edgeDip(centre(mid, depth)) > 3 * kTolerance ? lo : hi) = mid;
        }
        const V3 c = centre(lo, depth);
        ASSERT_NEAR(edgeDip(c), 3 * kTolerance, 0.1 * kTolerance);
        const Pose motion = Pose::Make(
            {2, 1, -1}, 0.4, {s * (0.5 + o), s * (-1.25 - 0.5 * o), s * (2 + 0.25 * o)}, s);
        Pose local;
        local.t = c;
        Part torus = TorusPatch(kR, kTube, u0, u1, v0, v1);
        Part ball = WholeSphere(rho);
        TolerancedPair pair(torus, motion, ball, motion.After(local), tol);
        const std::string what = "scale " + std::to_string(s) + ", offset " + std::to_string(o);
        EXPECT_TRUE(pair.Collides(false)) << what;
        EXPECT_TRUE(pair.Collides(true)) << what;
        EXPECT_EQ(pair.Distance(), 0.0) << what << ": crossing parts are in contact";
    }
}

// A revolved line of constant radius, a tube whose axis runs past the
// patch's meridian edge u = 0 (the circle of radius r about (R, 0, 0) in
// y = 0) through (R, -c, za), along (cos t, sin t, 0): the edge's distance
// from the axis is that of (r sin t cos v, r sin v) from (c cos t, za), so
// the edge dips twice, at r sin v = za on the outer and the inner side of
// the tube circle, by depths 2 r t cos v apart. The patch (v within 2.8
// of the outer equator, holding both) lies in y > 0,
// the torus past the edge deep in the tube. c is solved for the deeper dip
// (3 tolerances) on the edge's closed form, sampled densely; the other dip
// stays 50 tolerances apart. Either dip may lie nearer the meshes' pair.
TEST(TorusEdgeContact, RevolutionDipsTwiceUnderAMeridianEdge) {
    const double rho = 0.15, za = 0.1, h = 0.5;
    const double cosV = std::sqrt(1.0 - (za / kTube) * (za / kTube));
    const double tilt = 53 * kTolerance / (2 * kTube * cosV);
    struct Placing {
        double scale, offset;
    };
    for (const double t : {tilt, -tilt})
        for (const Placing& at : {Placing{1e-3, 0.0}, Placing{1.0, 0.0}, Placing{1e4, 1e6}}) {
            const double s = at.scale, o = at.offset;
            const double tol = kTolerance * s;
            // The deepest and the shallower dip of the edge into the tube,
            // sampled within 0.05 of either.
            const double vOut = std::asin(za / kTube);
            const auto dips = [&](double c, double& deep, double& other) {
                deep = other = -HUGE_VAL;
                for (const double v0 : {vOut, kTwoPi / 2 - vOut})
                    for (int i = -2000; i <= 2000; ++i) {
                        const double v = v0 + 0.05 * i / 2000.0;
                        const double d =
                            rho - std::hypot(kTube * std::sin(t) * std::cos(v) - c * std::cos(t),
                                             kTube * std::sin(v) - za);
                        double& dip = std::cos(v) * t > 0.0 ? deep : other;
                        dip = std::max(dip, d);
                    }
            };
            double lo = rho - 1e-6, hi = rho + 1e-6, deep = 0.0, other = 0.0;
            for (int it = 0; it < 30; ++it) {
                const double mid = 0.5 * (lo + hi);
                dips(mid, deep, other);
                (deep > 3 * kTolerance ? lo : hi) = mid;
            }
            dips(lo, deep, other);
            ASSERT_NEAR(deep, 3 * kTolerance, 0.1 * kTolerance);
            ASSERT_NEAR(other, -50 * kTolerance, 1.0 * kTolerance);
            const Pose motion = Pose::Make(
                {2, 1, -1}, 0.4, {s * (0.5 + o), s * (-1.25 - 0.5 * o), s * (2 + 0.25 * o)}, s);
            // z turned onto the axis: about -y by pi/2, then about z by t.
            const Pose local = Pose::Make({0, 0, 1}, t, {kR, -lo, za})
                                   .After(Pose::Make({0, 1, 0}, kTwoPi / 4, {0, 0, 0}));
            Part torus = TorusPatch(kR, kTube, 0, 2.5, -2.8, 2.8);
            Part tube = Revolved(LineEdge({rho, 0, -h}, {rho, 0, h}), rho);
            TolerancedPair pair(torus, motion, tube, motion.After(local), tol);
            const std::string what = "tilt " + std::to_string(t) + ", scale " + std::to_string(s) +
                                     ", offset " + std::to_string(o);
            EXPECT_TRUE(pair.Collides(false)) << what;
            EXPECT_TRUE(pair.Collides(true)) << what;
            EXPECT_EQ(pair.Distance(), 0.0) << what << ": crossing parts are in contact";
        }
}

// Two faces of the box pass through the point 3 tolerances off the patch's
// edge arc (the point lies on the torus, beside the patch), and their
// sampled curves on the torus start and end there, at the face's corner. A
// curve leaving the face through that corner runs outside it all the way
// round; the plane face used to take it as inside but for its first
// stretch, and the pair collided where the patch holds the curve.
TEST(TorusEdgeContact, BoxCornerOnThePatchEdgeArc) {
    Check({"box corner on the patch edge", CornerBox, CornerOnArc});
}

}  // namespace
