// Balls and frustums against a torus ring at random placements, moved along
// the torus's normal at their nearest point until they are apart, touching
// or crossing by a known amount. The clearance to the torus is closed form
// for a point (in its meridian plane), so a ball's is exact and a frustum's
// comes from a dense sampler over its three faces polished to well below
// the tolerance; moving a part by delta along the normal at its nearest
// point lowers its clearance there by exactly delta and nowhere by more.
// Checked through the engine both ways: a crossing of 3 tolerances collides
// with touching off, a gap of 3 tolerances never collides, an exact touch
// collides only with touching on, and a crossing is no distance; at unit
// size, and scaled by 1e4 far from the origin.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "AnalyticParts.h"
#include "TolerancedPair.h"

namespace {

using namespace analytic;
using analytictest::TolerancedPair;

constexpr double kR = 0.6, kTube = 0.2;

// Signed clearance of a point from the ring about z at the origin
// (negative inside its tube), and the unit normal of the tube there.
double Clearance(const V3& p) {
    const double rho = std::hypot(p[0], p[1]);
    return std::hypot(rho - kR, p[2]) - kTube;
}
V3 Normal(const V3& p) {
    const double rho = std::hypot(p[0], p[1]);
    const V3 radial = rho > 0 ? V3{p[0] / rho, p[1] / rho, 0} : V3{1, 0, 0};
    const V3 centre = kR * radial;
    return Unit(p - centre);
}

// A parametrised face of a part in its own frame, over [0, 1]^2.
using FaceAt = std::function<V3(double, double)>;

struct Nearest {
    double clearance = HUGE_VAL;
    V3 point{};
};

// The least clearance of the placed faces: a grid, then a pattern search
// from the best nodes down to steps of 1e-11 in the parameters.
Nearest LeastClearance(const std::vector<FaceAt>& faces, const Pose& pose, int n) {
    Nearest best;
    for (const FaceAt& f : faces) {
        const auto at = [&](double u, double v) {
            return Clearance(pose(f(std::clamp(u, 0.0, 1.0), std::clamp(v, 0.0, 1.0))));
        };
        struct Node {
            double c, u, v;
        };
        std::vector<Node> nodes;
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j <= n; ++j) {
                const double u = double(i) / n, v = double(j) / n;
                nodes.push_back({at(u, v), u, v});
            }
        std::partial_sort(nodes.begin(), nodes.begin() + 8, nodes.end(),
                          [](const Node& a, const Node& b) { return a.c < b.c; });
        for (int k = 0; k < 8; ++k) {
            Node x = nodes[size_t(k)];
            for (double h = 1.0 / n; h > 1e-11;) {
                bool moved = false;
                for (const auto& d : {std::array<double, 2>{1, 0}, {-1, 0}, {0, 1}, {0, -1},
                                      {1, 1}, {1, -1}, {-1, 1}, {-1, -1}}) {
                    const double u = std::clamp(x.u + h * d[0], 0.0, 1.0);
                    const double v = std::clamp(x.v + h * d[1], 0.0, 1.0);
                    const double c = at(u, v);
                    if (c < x.c) {
                        x = {c, u, v};
                        moved = true;
                    }
                }
                if (!moved) h *= 0.5;
            }
            if (x.c < best.clearance) best = {x.c, pose(f(x.u, x.v))};
        }
    }
    return best;
}

V3 Ring(double rho, double phi, double z) { return {rho * std::cos(phi), rho * std::sin(phi), z}; }

// A part and its faces for the sampler, and which of its points (in its own
// frame) lie on a rim.
struct Solid {
    const char* name;
    Part (*make)();
    std::vector<FaceAt> faces;
    std::function<bool(const V3&)> onRim;
};

bool Near(double a, double b) { return std::fabs(a - b) < 1e-6; }

std::vector<Solid> Solids() {
    std::vector<Solid> out;
    {
        // A frustum from radius 0.1 at z = -0.15 to 0.25 at 0.15.
        const double r0 = 0.1, r1 = 0.25, z0 = -0.15, z1 = 0.15;
        out.push_back({"frustum", [] { return ConeFrustum(0.1, 0.25, -0.15, 0.15); },
                       {[=](double u, double v) {
                            return Ring(r0 + (r1 - r0) * v, kTwoPi * u, z0 + (z1 - z0) * v);
                        },
                        [=](double u, double v) { return Ring(r0 * v, kTwoPi * u, z0); },
                        [=](double u, double v) { return Ring(r1 * v, kTwoPi * u, z1); }},
                       [=](const V3& l) {
                           const double rho = std::hypot(l[0], l[1]);
                           return (Near(l[2], z0) && Near(rho, r0)) ||
                                  (Near(l[2], z1) && Near(rho, r1));
                       }});
    }
    {
        const double r = 0.12, z0 = -0.15, z1 = 0.15;
        out.push_back({"capped cylinder", [] { return CappedCylinder(0.12, -0.15, 0.15); },
                       {[=](double u, double v) { return Ring(r, kTwoPi * u, z0 + (z1 - z0) * v); },
                        [=](double u, double v) { return Ring(r * v, kTwoPi * u, z0); },
                        [=](double u, double v) { return Ring(r * v, kTwoPi * u, z1); }},
                       [=](const V3& l) {
                           return Near(std::hypot(l[0], l[1]), r) &&
                                  (Near(l[2], z0) || Near(l[2], z1));
                       }});
    }
    {
        // The sphere of radius 0.25 above latitude 0.3, closed by a disc.
        const double r = 0.25, lat0 = 0.3;
        out.push_back({"dome", [] { return Dome(0.25, 0.3); },
                       {[=](double u, double v) {
                            const double lat = lat0 + (kPi / 2 - lat0) * v;
                            return Ring(r * std::cos(lat), kTwoPi * u, r * std::sin(lat));
                        },
                        [=](double u, double v) {
                            return Ring(r * std::cos(lat0) * v, kTwoPi * u, r * std::sin(lat0));
                        }},
                       [=](const V3& l) {
                           return Near(l[2], r * std::sin(lat0)) &&
                                  Near(std::hypot(l[0], l[1]), r * std::cos(lat0));
                       }});
    }
    {
        const double R = 0.15, r = 0.05;
        out.push_back({"small ring", [] { return TorusRing(0.15, 0.05); },
                       {[=](double u, double v) {
                           const double theta = kTwoPi * v;
                           return Ring(R + r * std::cos(theta), kTwoPi * u, r * std::sin(theta));
                       }},
                       nullptr});
    }
    return out;
}

// A random rotation from a random unit quaternion.
Pose RandomTurn(std::mt19937& gen) {
    std::normal_distribution<double> g(0.0, 1.0);
    double q[4];
    double l = 0;
    for (double& x : q) {
        x = g(gen);
        l += x * x;
    }
    l = std::sqrt(l);
    for (double& x : q) x /= l;
    const double w = q[0], x = q[1], y = q[2], z = q[3];
    Pose p;
    const double m[9] = {1 - 2 * (y * y + z * z), 2 * (x * y - w * z),     2 * (x * z + w * y),
                         2 * (x * y + w * z),     1 - 2 * (x * x + z * z), 2 * (y * z - w * x),
                         2 * (x * z - w * y),     2 * (y * z + w * x),     1 - 2 * (x * x + y * y)};
    std::copy(m, m + 9, p.R);
    return p;
}

// A point off the ring's tube by lo to hi, outside its solid, at any angle
// around the axis and the tube.
V3 RandomNear(std::mt19937& gen, double lo, double hi) {
    std::uniform_real_distribution<double> U(0.0, 1.0);
    const double phi = kTwoPi * U(gen), theta = kTwoPi * U(gen);
    const double h = kTube + lo + (hi - lo) * U(gen);
    const V3 radial{std::cos(phi), std::sin(phi), 0};
    return kR * radial + h * std::cos(theta) * radial + V3{0, 0, h * std::sin(theta)};
}

// Separations in tolerances (> 0 apart), and the engine's tolerance at unit
// size; 1.28e-8 and 3.1e-5 are crossings once answered as gaps.
constexpr double kTolerance = 1e-9;
constexpr double kSeparations[] = {3.0, 0.0, -3.0, -12.8, -1000.0, -3.1e4};

// The pair turned and moved together at unit size, and at 1e4 a million of
// its sizes from the origin, the tolerance scaled along.
void Check(Part& torus, Part& other, const Pose& local, double sep, const std::string& what) {
    struct Placing {
        double scale, offset;
    };
    for (const Placing& at : {Placing{1.0, 0.0}, Placing{1e4, 1e6}}) {
        const double s = at.scale, o = at.offset;
        const Pose motion =
            Pose::Make({1, 2, 3}, 0.7, {s * (0.5 + o), s * (-1.25 - 0.5 * o), s * (2 + 0.25 * o)}, s);
        TolerancedPair pair(torus, motion, other, motion.After(local), kTolerance * s);
        const std::string where = what + (s != 1.0 ? " at scale 1e4, far out" : "");
        if (sep < 0) {
            EXPECT_TRUE(pair.Collides(false)) << where;
            EXPECT_TRUE(pair.Collides(true)) << where;
            EXPECT_EQ(pair.Distance(), 0.0) << where << ": crossing parts are in contact";
        } else if (sep == 0) {
            EXPECT_FALSE(pair.Collides(false)) << where;
            EXPECT_TRUE(pair.Collides(true)) << where;
        } else {
            EXPECT_FALSE(pair.Collides(false)) << where;
            EXPECT_FALSE(pair.Collides(true)) << where;
        }
    }
}

TEST(TorusCrossings, BallsAtRandomPlacements) {
    std::mt19937 gen(20261219);
    std::uniform_real_distribution<double> U(0.0, 1.0);
    for (int k = 0; k < 12; ++k) {
        const V3 c = RandomNear(gen, 0.05, 0.4);
        const double rho = 0.1 + 0.3 * U(gen);
        // Centre moved along the normal so the ball just touches, then by sep.
        const double clear = Clearance(c);
        const V3 n = Normal(c);
        for (double m : kSeparations) {
            const double sep = m * kTolerance;
            const V3 centre = c + (rho + sep - clear) * n;
            Part torus = TorusRing(kR, kTube);
            Part ball = WholeSphere(rho);
            Pose local;
            local.t = centre;
            Check(torus, ball, local, sep,
                  "ball #" + std::to_string(k) + " separation " + std::to_string(m) + " tol");
        }
    }
}

// Balls in the ring's hole centred on its axis, resting on the tube along a
// circle of its inner side (at z = 0 the inner equator).
TEST(TorusCrossings, BallsInTheHole) {
    for (double z : {0.0, 0.05, 0.13, -0.17})
        for (double m : kSeparations) {
            const double sep = m * kTolerance;
            Part torus = TorusRing(kR, kTube);
            Part ball = WholeSphere(std::hypot(kR, z) - kTube - sep);
            Pose local;
            local.t = {0, 0, z};
            Check(torus, ball, local, sep,
                  "ball at z " + std::to_string(z) + " separation " + std::to_string(m) + " tol");
        }
}

// Balls inside the tube poking out of it: a crossing from within.
TEST(TorusCrossings, BallsPokingOutOfTheTube) {
    std::mt19937 gen(20261221);
    std::uniform_real_distribution<double> U(0.0, 1.0);
    for (int k = 0; k < 8; ++k) {
        const double phi = kTwoPi * U(gen), theta = kTwoPi * U(gen);
        const double off = 0.12 * U(gen);
        const V3 radial{std::cos(phi), std::sin(phi), 0};
        const V3 n = std::cos(theta) * radial + V3{0, 0, std::sin(theta)};
        // The centre off the tube's core circle by off along n: the wall
        // lies kTube - off beyond it.
        const V3 centre = kR * radial + off * n;
        for (double m : kSeparations) {
            if (m >= 0) continue;
            const double depth = -m * kTolerance;
            Part torus = TorusRing(kR, kTube);
            Part ball = WholeSphere(kTube - off + depth);
            Pose local;
            local.t = centre;
            Check(torus, ball, local, -depth,
                  "ball #" + std::to_string(k) + " poking out by " + std::to_string(-m) + " tol");
        }
    }
}

// Balls resting on a patch of the ring near its boundary, the nearest
// point a hair inside it: the crossing loop runs over the patch's edge.
TEST(TorusCrossings, BallsAtAPatchBoundary) {
    const double u0 = 0.5, u1 = 2.5, v0 = -1.2, v1 = 1.5;
    // Nearest points (about the axis, around the tube) inside the patch by
    // 1e-3 of a radian at one side or a corner, or well inside.
    const double in = 1e-3;
    const double sites[][2] = {{u0 + in, 0.3},  {u1 - in, -0.4},    {1.1, v0 + in},
                               {1.9, v1 - in},  {u0 + in, v1 - in}, {1.5, 0.2}};
    for (const auto& site : sites)
        for (double rho : {0.1, 0.35})
            for (double m : kSeparations) {
                const double sep = m * kTolerance;
                const V3 radial{std::cos(site[0]), std::sin(site[0]), 0};
                const V3 n = std::cos(site[1]) * radial + V3{0, 0, std::sin(site[1])};
                const V3 foot = kR * radial + kTube * n;
                Part patch = TorusPatch(kR, kTube, u0, u1, v0, v1);
                Part ball = WholeSphere(rho);
                Pose local;
                local.t = foot + (rho + sep) * n;
                const std::string what = "ball " + std::to_string(rho) + " at " +
                                         std::to_string(site[0]) + ", " + std::to_string(site[1]) +
                                         " separation " + std::to_string(m) + " tol";
                Check(patch, ball, local, sep, what);
            }
}

// Each solid turned at random beside the ring, moved along the ring's
// normal at the solid's nearest point.
TEST(TorusCrossings, PartsAtRandomPlacements) {
    std::mt19937 gen(20261220);
    for (const Solid& solid : Solids()) {
        // Where the nearest point lies: on a rim, or inside a face.
        int onRim = 0, inFace = 0;
        for (int k = 0; k < 8; ++k) {
            // Every solid reaches at most 0.29 from its origin.
            Pose pose = RandomTurn(gen);
            pose.t = RandomNear(gen, 0.3, 0.5);
            const Nearest first = LeastClearance(solid.faces, pose, 120);
            ASSERT_GT(first.clearance, 0.0) << solid.name;
            const V3 d = first.point - pose.t;
            V3 l{};
            for (int i = 0; i < 3; ++i)
                l[size_t(i)] = pose.R[i] * d[0] + pose.R[3 + i] * d[1] + pose.R[6 + i] * d[2];
            ++(solid.onRim && solid.onRim(l) ? onRim : inFace);
            const V3 n = Normal(first.point);
            for (double m : kSeparations) {
                const double sep = m * kTolerance;
                Pose local = pose;
                local.t = pose.t + (sep - first.clearance) * n;
                const std::string what = std::string(solid.name) + " #" + std::to_string(k) +
                                         " separation " + std::to_string(m) + " tol";
                // The sampler's own check of the moved pair: its least
                // clearance is the separation asked for.
                if (m == kSeparations[0]) {
                    const Nearest moved = LeastClearance(solid.faces, local, 120);
                    ASSERT_NEAR(moved.clearance, sep, 1e-3 * kTolerance) << what;
                }
                Part torus = TorusRing(kR, kTube);
                Part part = solid.make();
                Check(torus, part, local, sep, what);
            }
        }
        // Both kinds of contact were tried.
        if (solid.onRim) EXPECT_GE(onRim, 1) << solid.name;
        EXPECT_GE(inFace, 1) << solid.name;
    }
}

}  // namespace
