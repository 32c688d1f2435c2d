/*
 * Draws random test parts from a seed and answers exact geometric questions about them. A PartSpec
 * is a kind and four numbers: Draw fills them from a Random, Build turns them into faces, and
 * Inside, Interior and Hole work from the same numbers by closed formulas or bisection, without
 * looking at the faces. The slots of p mean something different for each kind, so a change to one
 * switch has to be carried into the others. The stream of draws is the one piece of changing
 * state, and it advances through the caller's reference.
 */
#pragma once
// Every kind of exact part of the analytic host, drawn at random sizes near
// 1, with what the oracle needs besides the faces: whether the part is a
// closed solid, an exact inside test in the part's own coordinates, and a
// point deep inside with the room around it.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "AnalyticParts.h"

namespace oracle {
using analytic::operator+;
using analytic::operator-;
using analytic::operator*;

// A reproducible stream of numbers: SplitMix64, the same on every platform.
struct Random {
    // A copied Random replays the same numbers, so it has to be passed by reference to go on.
    uint64_t state;
    explicit Random(uint64_t seed) : state(seed) {}
    uint64_t Next() {
        // The unsigned sum wraps by design; with an odd step the state takes all 2^64 values
        // before it repeats.
        uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // The top 53 bits fill a double exactly, so the factor lies in [0, 1): a draw of 2^52 gives
    // 0.5, the middle of the range.
    double Uniform(double lo = 0.0, double hi = 1.0) { return lo + (hi - lo) * double(Next() >> 11) * 0x1.0p-53; }
    // Both bounds must be positive. Equal ratios are equally likely: from 0.01 to 1, half the
    // draws fall below 0.1.
    double LogUniform(double lo, double hi) { return std::exp(Uniform(std::log(lo), std::log(hi))); }
    // n must be at least 1, since zero would divide by zero.
    int Below(int n) { return int(Next() % uint64_t(n)); }
    analytic::V3 Direction() {
        for (;;) {
            const analytic::V3 v{Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1)};
            const double n = analytic::Norm(v);
            // Keeping points of the ball and dropping the cube's corners makes the directions
            // uniform; the lower limit avoids dividing by a tiny length. About half the tries
            // pass, so the number of draws used varies.
            if (n > 0.1 && n <= 1) return (1.0 / n) * v;
        }
    }
};

// The values index the names in KindName, so a new kind goes before kKindCount and its name at the
// same position.
enum Kind {
    kBox,
    kBlock,
    kPlate,
    kCylinder,
    kBoreBlock,
    kHolePlate,
    kSphere,
    kSphereCap,
    kSphereBand,
    kDome,
    kFrustum,
    kCone,
    kTorusPatch,
    kTorusRing,
    kEllipseExtrusion,
    kSplineExtrusion,
    kRevolvedLine,
    kBarrel,
    kKindCount
};

inline const char* KindName(int k) {
    static const char* names[kKindCount] = {
        "box",    "block", "plate",         "cylinder",         "bore block",        "plate with hole",
        "sphere", "sphere cap",  "sphere band",   "dome",             "frustum",           "cone",
        "torus patch", "torus ring", "extruded ellipse", "extruded B-spline", "revolved line", "barrel"};
    return names[k];
}
// The three open kinds get false from Inside and radius 0 from Interior.
inline bool KindClosed(int k) { return k != kSphereCap && k != kSphereBand && k != kTorusPatch; }

// The polar angle of the B-spline extrusion's profile grows with its
// parameter; its radius at the polar angle of (x, y), found by bisection.
inline double SplineRadiusAt(const analytic::Curve& c, double x, double y) {
    // atan2 answers in (-pi, pi]; the shift brings theta to [0, 2 pi), the range the profile's
    // angle runs through.
    const double theta = std::atan2(y, x) < 0 ? std::atan2(y, x) + analytic::kTwoPi : std::atan2(y, x);
    // Bisection needs an angle that rises steadily with t, so the jump at the seam is undone: near
    // t = 1 a raw angle of 0.01 becomes 2 pi + 0.01, and near t = 0 one just under 2 pi becomes
    // slightly negative.
    const auto angle = [&](double t) {
        const analytic::V3 q = c.At(t);
        double a = std::atan2(q[1], q[0]);
        if (a < 0) a += analytic::kTwoPi;
        if (t > 0.75 && a < analytic::kPi) a += analytic::kTwoPi;  // past the seam
        if (t < 0.25 && a > analytic::kPi) a -= analytic::kTwoPi;
        return a;
    };
    double lo = 0, hi = 1;
    // Sixty halvings narrow the interval to 2^-60, finer than doubles resolve near 1.
    for (int i = 0; i < 60; ++i) {
        const double mid = 0.5 * (lo + hi);
        (angle(mid) < theta ? lo : hi) = mid;
    }
    const analytic::V3 q = c.At(0.5 * (lo + hi));
    return std::hypot(q[0], q[1]);
}

// The profile parameter of the barrel at height z (its height grows along it).
inline double BarrelRadiusAt(const analytic::Curve& c, double z) {
    // A z beyond the profile's ends converges on the nearer end instead of failing, so the caller
    // has to check the height itself.
    double lo = 0, hi = 1;
    for (int i = 0; i < 60; ++i) {
        const double mid = 0.5 * (lo + hi);
        (c.At(mid)[2] < z ? lo : hi) = mid;
    }
    // Reading x as the radius needs a profile in the half-plane y = 0, x >= 0.
    return c.At(0.5 * (lo + hi))[0];
}

struct PartSpec {
    int kind = kBox;
    std::array<double, 4> p{};  // the kind's dimensions

    // Braced lists evaluate left to right, so the order of draws is fixed; adding or reordering
    // draws changes the parts a seed stands for.
    static PartSpec Draw(int kind, Random& rng) {
        PartSpec s;
        s.kind = kind;
        auto& p = s.p;
        switch (kind) {
            // Half extents: the box reaches from -p to p along each axis.
            case kBox: p = {rng.Uniform(0.3, 1), rng.Uniform(0.3, 1), rng.Uniform(0.3, 1), 0}; break;
            case kBlock: p = {rng.Uniform(0.8, 1.5), rng.Uniform(0.15, 0.4), rng.Uniform(0.15, 0.4), 0}; break;
            case kPlate: p = {rng.Uniform(0.5, 1), rng.Uniform(0.5, 1), rng.Uniform(0.02, 0.08), 0}; break;
            // The negated draw puts the bottom below the origin and the top above it, so z = 0
            // cuts the cylinder.
            case kCylinder: p = {rng.Uniform(0.2, 0.7), -rng.Uniform(0.3, 1), rng.Uniform(0.3, 1), 0}; break;
            case kBoreBlock: {
                const double h = rng.Uniform(0.6, 1);
                // The bore is a share of the half width, which leaves a wall: h = 0.8 with share
                // 0.5 gives radius 0.4 and 0.4 of material beside it.
                p = {h, h * rng.Uniform(0.25, 0.6), -rng.Uniform(0.4, 1), rng.Uniform(0.4, 1)};
                break;
            }
            case kHolePlate: {
                const double h = rng.Uniform(0.6, 1);
                const double t = rng.Uniform(0.03, 0.1);
                p = {h, h * rng.Uniform(0.2, 0.6), -t, t};
                break;
            }
            case kSphere: p = {rng.Uniform(0.3, 1), 0, 0, 0}; break;
            case kSphereCap: p = {rng.Uniform(0.4, 1), rng.Uniform(-0.3, 1.0), 0, 0}; break;
            case kSphereBand: p = {rng.Uniform(0.4, 1), rng.Uniform(-1.0, -0.1), rng.Uniform(0.1, 1.0), 0}; break;
            // p[1] is the latitude in radians of the flat cut, at height p[0] * sin(p[1]).
            case kDome: p = {rng.Uniform(0.4, 1), rng.Uniform(-0.6, 0.8), 0, 0}; break;
            case kFrustum: {
                const double r0 = rng.Uniform(0.1, 0.5);
                // The top radius is the bottom one plus at least 0.1, so the frustum widens
                // upwards.
                p = {r0, r0 + rng.Uniform(0.1, 0.6), -rng.Uniform(0.3, 0.8), rng.Uniform(0.3, 0.8)};
                break;
            }
            // The apex is at the lower height p[1], the base of radius p[0] at p[2].
            case kCone: p = {rng.Uniform(0.3, 0.8), -rng.Uniform(0.4, 1), rng.Uniform(0.2, 0.6), 0}; break;
            case kTorusPatch: {
                const double v0 = rng.Uniform(-3, 0);
                p = {rng.Uniform(0.6, 1), rng.Uniform(0.1, 0.35), rng.Uniform(1, 4), v0};
                break;
            }
            // The least ring radius, 0.5, exceeds the greatest tube radius, 0.4, so the middle
            // stays open.
            case kTorusRing: p = {rng.Uniform(0.5, 1), rng.Uniform(0.1, 0.4), 0, 0}; break;
            case kEllipseExtrusion: p = {rng.Uniform(0.3, 0.9), rng.Uniform(0.2, 0.6), rng.Uniform(0.3, 1.5), 0}; break;
            case kSplineExtrusion: p = {rng.Uniform(0.3, 0.8), rng.Uniform(0.3, 1.2), 0, 0}; break;
            case kRevolvedLine: {
                const double z0 = -rng.Uniform(0.3, 0.8);
                // Radius and height alternate here, unlike the frustum's order, and the radii are
                // independent, so the wall may lean either way.
                p = {rng.Uniform(0.2, 0.7), z0, rng.Uniform(0.2, 0.7), rng.Uniform(0.3, 0.8)};
                break;
            }
            case kBarrel: p = {0, 0, 0, 0}; break;
            default: break;
        }
        return s;
    }

    analytic::Part Build() const {
        using namespace analytic;
        switch (kind) {
            case kBox:
            case kBlock:
            case kPlate: return Box(p[0], p[1], p[2]);
            case kCylinder: return CappedCylinder(p[0], p[1], p[2]);
            case kBoreBlock:
            case kHolePlate: return PlateWithHole(p[0], p[1], p[2], p[3]);
            case kSphere: return WholeSphere(p[0]);
            case kSphereCap: return SphereZone(p[0], p[1], kPi / 2);
            case kSphereBand: return SphereZone(p[0], p[1], p[2]);
            case kDome: return Dome(p[0], p[1]);
            case kFrustum: return ConeFrustum(p[0], p[1], p[2], p[3]);
            case kCone: return CappedCone(p[0], p[1], p[2]);
            // The spans, at most 4 and exactly 2.5 radians, stay short of a full turn, so the
            // patch is open both ways.
            case kTorusPatch: return TorusPatch(p[0], p[1], 0, p[2], p[3], p[3] + 2.5);
            case kTorusRing: return TorusRing(p[0], p[1]);
            case kEllipseExtrusion: return Extruded(EllipseProfile(p[0], p[1]), p[2], std::max(p[0], p[1]));
            case kSplineExtrusion: return Extruded(BSplineProfile(p[0]), p[1], p[0]);
            case kRevolvedLine: return Revolved(LineEdge({p[0], 0, p[1]}, {p[2], 0, p[3]}), std::max(p[0], p[2]));
            case kBarrel: return Revolved(OpenSplineProfile(), 1.2);
            default: return Box(1, 1, 1);
        }
    }

    // Whether the point lies inside the solid (false for open shells).
    bool Inside(const analytic::V3& q) const {
        // The tests below count the boundary as inside and allow no tolerance.
        const double rho = std::hypot(q[0], q[1]), z = q[2];
        switch (kind) {
            case kBox:
            case kBlock:
            case kPlate: return std::fabs(q[0]) <= p[0] && std::fabs(q[1]) <= p[1] && std::fabs(q[2]) <= p[2];
            case kCylinder: return rho <= p[0] && z >= p[1] && z <= p[2];
            case kBoreBlock:
            case kHolePlate:
                return std::fabs(q[0]) <= p[0] && std::fabs(q[1]) <= p[0] && z >= p[2] && z <= p[3] && rho >= p[1];
            case kSphere: return analytic::Norm(q) <= p[0];
            case kDome: return analytic::Norm(q) <= p[0] && z >= p[0] * std::sin(p[1]);
            // The wall's radius is interpolated over the height: radii 0.3 and 0.7 between z =
            // -0.5 and 0.5 give 0.5 at z = 0.
            case kFrustum: return z >= p[2] && z <= p[3] && rho <= p[0] + (p[1] - p[0]) * (z - p[2]) / (p[3] - p[2]);
            case kCone: return z >= p[1] && z <= p[2] && rho <= p[0] * (z - p[1]) / (p[2] - p[1]);
            // Squared distance from the circle at the tube's middle, against the squared tube
            // radius.
            case kTorusRing: return (rho - p[0]) * (rho - p[0]) + z * z <= p[1] * p[1];
            case kEllipseExtrusion:
                return z >= 0 && z <= p[2] && (q[0] / p[0]) * (q[0] / p[0]) + (q[1] / p[1]) * (q[1] / p[1]) <= 1;
            case kSplineExtrusion:
                // The height tests come first and spare points above or below the part the
                // bisection.
                return z >= 0 && z <= p[1] && rho <= SplineRadiusAt(analytic::BSplineProfile(p[0]), q[0], q[1]);
            case kRevolvedLine: return z >= p[1] && z <= p[3] && rho <= p[0] + (p[2] - p[0]) * (z - p[1]) / (p[3] - p[1]);
            // Past the ends BarrelRadiusAt would still return an end radius, so the height range
            // has to be tested too.
            case kBarrel: return z >= -1 && z <= 1 && rho <= BarrelRadiusAt(analytic::OpenSplineProfile(), z);
            default: return false;
        }
    }

    // A point inside the solid and a radius of a ball about it inside too.
    std::pair<analytic::V3, double> Interior() const {
        switch (kind) {
            case kBox:
            case kBlock:
            case kPlate: return {{0, 0, 0}, std::min({p[0], p[1], p[2]})};
            case kCylinder: return {{0, 0, 0.5 * (p[1] + p[2])}, std::min(p[0], 0.5 * (p[2] - p[1]))};
            case kBoreBlock:
            case kHolePlate:
                // Midway between bore and outer side along x: with p[0] = 0.8 and p[1] = 0.4 the
                // centre is at 0.6 with room 0.2 each way.
                return {{0.5 * (p[0] + p[1]), 0, 0.5 * (p[2] + p[3])}, std::min(0.5 * (p[0] - p[1]), 0.5 * (p[3] - p[2]))};
            case kSphere: return {{0, 0, 0}, p[0]};
            case kDome: {
                // Halfway between the cut and the pole, so both are equally far: radius 1 cut at
                // the equator gives zc = 0.5 and room 0.5.
                const double low = p[0] * std::sin(p[1]), zc = 0.5 * (low + p[0]);
                return {{0, 0, zc}, std::min(zc - low, p[0] - std::fabs(zc))};
            }
            case kFrustum: {
                const double zc = 0.5 * (p[2] + p[3]), rc = 0.5 * (p[0] + p[1]);
                // The slanted wall is nearer than the radius at that height: radii 0.2 and 0.8
                // over height 0.8 give cosA = 0.8, so rc = 0.5 leaves 0.4.
                const double cosA = std::cos(std::atan((p[1] - p[0]) / (p[3] - p[2])));
                return {{0, 0, zc}, std::min(0.5 * (p[3] - p[2]), rc * cosA)};
            }
            case kCone: {
                // Nearer the base than the apex, where the cone is wider; the height below the cap
                // and the slanted wall both limit the ball.
                const double zc = p[1] + 0.7 * (p[2] - p[1]), rc = 0.7 * p[0];
                const double cosA = std::cos(std::atan(p[0] / (p[2] - p[1])));
                return {{0, 0, zc}, std::min(p[2] - zc, rc * cosA)};
            }
            // The centre sits in the tube, since the origin lies in the hole.
            case kTorusRing: return {{p[0], 0, 0}, p[1]};
            case kEllipseExtrusion: return {{0, 0, 0.5 * p[2]}, std::min({p[0], p[1], 0.5 * p[2]})};
            // Holds as long as the profile's radius nowhere falls below 0.55 * p[0].
            case kSplineExtrusion: return {{0, 0, 0.5 * p[1]}, std::min(0.55 * p[0], 0.5 * p[1])};
            case kRevolvedLine: {
                const double zc = 0.5 * (p[1] + p[3]);
                // The factor 0.8 on the smaller radius allows for the slant without computing it:
                // radii 0.2 and 0.7 over height 0.6 give 0.16, while the wall is about 0.35 away.
                return {{0, 0, zc}, 0.8 * std::min({p[0], p[2], 0.5 * (p[3] - p[1])})};
            }
            case kBarrel: return {{0, 0, 0}, 0.5};
            default: return {{0, 0, 0}, 0};
        }
    }

    // The centre of a hole through the part (a bore, the torus's middle)
    // and the hole's radius; radius 0 for parts without one.
    std::pair<analytic::V3, double> Hole() const {
        switch (kind) {
            case kBoreBlock:
            case kHolePlate: return {{0, 0, 0.5 * (p[2] + p[3])}, p[1]};
            case kTorusRing:
            // The inner radius of the ring: 0.8 less a tube of 0.3 leaves 0.5.
            case kTorusPatch: return {{0, 0, 0}, p[0] - p[1]};
            default: return {{0, 0, 0}, 0.0};
        }
    }

    std::string Describe() const {
        char buf[160];
        // Seventeen significant digits restore each double exactly, so a part can be rebuilt from
        // the printed text.
        std::snprintf(buf, sizeof buf, "%s(%.17g, %.17g, %.17g, %.17g)", KindName(kind), p[0], p[1], p[2], p[3]);
        return buf;
    }
};

}  // namespace oracle
