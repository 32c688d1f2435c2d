// The oracle itself against closed forms: the distances of pairs whose
// nearest points are known by hand, under a rigid motion with a far offset
// and a small scale (the oracle works in the first part's frame), within its
// stated precision; and the inside tests against points on either side of
// the boundary.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "RandomPairs.h"

namespace {

using namespace oracle;
using analytic::kPi;

struct Known {
    const char* name;
    Part a, b;
    Pose local;  // b in a's frame
    double distance;
};

std::vector<Known> KnownPairs() {
    using namespace analytic;
    const Pose none = Pose::Make({0, 0, 1}, 0, {0, 0, 0});
    std::vector<Known> out;
    out.push_back({"sphere over a box face", Box(1, 1, 1), WholeSphere(0.5),
                   Pose::Make({1, 2, 3}, 0.4, {0.2, 0.3, 2}), 0.5});
    out.push_back({"sphere beside a box edge", Box(1, 1, 1), WholeSphere(0.5),
                   Pose::Make({0, 0, 1}, 0, {2, 2, 0.1}), std::sqrt(2.0) - 0.5});
    out.push_back({"sphere off a box corner", Box(1, 1, 1), WholeSphere(0.25),
                   Pose::Make({0, 0, 1}, 0, {2, 2, 2}), std::sqrt(3.0) - 0.25});
    out.push_back({"two spheres", WholeSphere(1), WholeSphere(0.5),
                   Pose::Make({1, 0, 1}, 1.1, {2, 2, 1}), 3.0 - 1.5});
    out.push_back({"peg in a wider bore", PlateWithHole(2, 0.75, -0.5, 0.5),
                   CappedCylinder(0.5, -1, 1), none, 0.25});
    out.push_back({"ball at a torus's middle", TorusRing(2, 0.5), WholeSphere(1), none, 0.5});
    out.push_back({"box faces a small gap apart", Box(1, 1, 1), Box(0.5, 0.5, 0.5),
                   Pose::Make({0, 0, 1}, 0.3, {0.1, 0.2, 1.5 + 3e-9}), 3e-9});
    out.push_back({"cylinders crossed", CappedCylinder(0.5, -2, 2), CappedCylinder(0.25, -2, 2),
                   Pose::Make({1, 0, 0}, kPi / 2, {1, 0, 0.3}), 0.25});
    // The frustum's generator through (0.8, 0, 0) has the outward normal
    // (1, 0, -0.8)/|.|; a sphere centred along it.
    out.push_back(
        {"sphere off a frustum's side", ConeFrustum(0.4, 1.2, -0.5, 0.5), WholeSphere(0.2),
         Pose::Make({0, 0, 1}, 0, V3{0.8, 0, 0} + (0.5 / std::sqrt(1.64)) * V3{1, 0, -0.8}), 0.3});
    out.push_back({"ellipse extrusion beside a box", Extruded(EllipseProfile(0.8, 0.4), 1, 0.8),
                   Box(0.5, 0.5, 0.5), Pose::Make({0, 0, 1}, 0, {0.8 + 0.1 + 0.5, 0, 0.5}), 0.1});
    return out;
}

TEST(SurfaceOracle, ClosedFormDistancesWithinItsPrecisionFarOutAndSmall) {
    for (Known& k : KnownPairs()) {
        for (const double scale : {1.0, 1e-3}) {
            const Pose pa = Pose::Make({0.3, -1, 2}, 2.2, {1e6, -3e5, 7e5}, scale);
            const Pose pb = pa.After(k.local);
            const Pose frame = Relative(pa, pb);
            const SampledPart sa = Sample(k.a, Pose{}, SampleStep(k.a, 1));
            const SampledPart sb = Sample(k.b, frame, SampleStep(k.b, frame.s));
            const Nearest n = NearestPair(sa, sb);
            // The placements' own rounding at 1e6 moves b by up to about
            // 1e-10 in world units, 1e-7 of the size at scale 1e-3.
            const double rounding = scale == 1.0 ? 4e-10 : 4e-7;
            EXPECT_NEAR(n.distance, k.distance, kPrecision + rounding)
                << k.name << " at scale " << scale;
            EXPECT_NEAR(analytic::Norm(n.a - n.b), n.distance, 1e-15) << k.name;
            // At the origin the precision holds as stated.
            const SampledPart sb0 = Sample(k.b, k.local, SampleStep(k.b, 1));
            EXPECT_NEAR(NearestPair(sa, sb0).distance, k.distance, kPrecision)
                << k.name << " at the origin";
        }
    }
}

// A touch whose placement's rounding slid it along the tangent plane: at a
// corner the slide opens a gap as large as itself, which the truth must
// show. The gaps are the corner's distance to the other part's rim in
// 113-bit arithmetic from the world placements.
TEST(RandomPairTruth, TouchSlidOffACornerIsApartByItsGap) {
    struct Slid {
        uint64_t seed;
        int index;
        double gap;
    };
    const Slid pairs[] = {
        {0x5eed0048, 411, 5.9483353987e-12},  // a plate's corner by a cone's rim
    };
    for (const Slid& p : pairs) {
        const RandomPair rp = MakePair(p.seed, p.index);
        ASSERT_EQ(rp.truth.state, State::kApart) << rp.Describe();
        EXPECT_NEAR(rp.truth.gap, p.gap, kPrecision * rp.scale) << rp.Describe();
    }
}

// How deep a point lies in a cone's nappe by its side (negative outside),
// the cone given by its apex, unit axis and half angle.
double DepthInCone(const V3& apex, const V3& axis, double halfAngle, const V3& p) {
    const V3 w = p - apex;
    const double h = analytic::Dot(w, axis);
    const double rho = analytic::Norm(w - h * axis);
    return h * std::sin(halfAngle) - rho * std::cos(halfAngle);
}

// The deepest point of a box's edges in a cone: each edge sampled, then the
// best sample's neighbourhood narrowed by thirds (the depth is concave where
// it is positive).
double DeepestBoxEdge(const V3& h, const V3& apex, const V3& axis, double halfAngle) {
    const auto corner = [&](int c) {
        return V3{(c & 1 ? 1 : -1) * h[0], (c & 2 ? 1 : -1) * h[1], (c & 4 ? 1 : -1) * h[2]};
    };
    constexpr int kSamples = 200000;
    double best = -1.0;
    for (int c = 0; c < 8; ++c)
        for (int bit = 1; bit < 8; bit <<= 1) {
            if (c & bit) continue;
            const V3 p0 = corner(c), p1 = corner(c | bit);
            const auto depth = [&](double t) {
                return DepthInCone(apex, axis, halfAngle, p0 + t * (p1 - p0));
            };
            int at = 0;
            for (int k = 1; k <= kSamples; ++k)
                if (depth(double(k) / kSamples) > depth(double(at) / kSamples)) at = k;
            double lo = std::max(0.0, double(at - 1) / kSamples),
                   hi = std::min(1.0, double(at + 1) / kSamples);
            for (int k = 0; k < 100; ++k) {
                const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
                if (depth(m1) < depth(m2))
                    lo = m1;
                else
                    hi = m2;
            }
            best = std::max(best, depth(0.5 * (lo + hi)));
        }
    return best;
}

// A touch whose start search stopped short of the nearest pair: the move
// along the pair found pressed one part into the other, which the truth
// must show as a crossing no deeper than the parts reach into each other.
// The reach is the plate's deepest edge point in the cone's side, from the
// closed form of the cone placed in the plate's frame.
TEST(RandomPairTruth, TouchPressedInPastTheNearestPairIsACrossing) {
    struct Pressed {
        uint64_t seed;
        int index;
    };
    const Pressed pairs[] = {
        {0x5eed008a, 23},  // a plate's corner by a cone's apex
    };
    for (const Pressed& p : pairs) {
        const RandomPair rp = MakePair(p.seed, p.index);
        ASSERT_EQ(rp.a.kind, kPlate) << rp.Describe();
        ASSERT_EQ(rp.b.kind, kCone) << rp.Describe();
        const Pose frame = Relative(rp.poseA, rp.poseB);
        const auto& c = rp.b.p;  // base radius, apex height, base height
        const V3 apex = frame(V3{0, 0, c[1]});
        const V3 axis = (1.0 / frame.s) * (frame(V3{0, 0, 1}) - frame(V3{0, 0, 0}));
        const double halfAngle = std::atan(c[0] / (c[2] - c[1]));
        const double reach =
            DeepestBoxEdge({rp.a.p[0], rp.a.p[1], rp.a.p[2]}, apex, axis, halfAngle) * rp.poseA.s;
        const double tol = rp.Tolerance();
        ASSERT_GT(reach, 3 * tol) << rp.Describe();
        ASSERT_EQ(rp.truth.state, State::kCrossing) << rp.Describe();
        EXPECT_GT(rp.truth.depth, 0.5 * tol) << rp.Describe();
        EXPECT_LE(rp.truth.depth, reach) << rp.Describe();
    }
}

TEST(SurfaceOracle, PointDistanceNearAPoleAndBySeams) {
    // Points on a sphere cap near its pole and a little off it, at azimuths
    // away from that of the pole's first sample (the pole's samples all
    // coincide there), and either side of the seam at azimuth 0.
    const Part cap = analytic::SphereZone(0.5, 0.03, kPi / 2);
    const SampledPart s = Sample(cap, Pose{}, SampleStep(cap, 1));
    for (const double azimuth : {0.7, 2.5, 3.9, 5.6, 1e-4, -1e-4})
        for (const double latitude : {1.5478, 1.56, 1.2})
            for (const double h : {0.0, 1e-3, 0.05}) {
                const double r = 0.5 + h;
                const V3 q{r * std::cos(latitude) * std::cos(azimuth),
                           r * std::cos(latitude) * std::sin(azimuth), r * std::sin(latitude)};
                EXPECT_NEAR(NearestPoint(s, q).distance, h, kPrecision)
                    << "azimuth " << azimuth << ", latitude " << latitude << ", height " << h;
            }
}

TEST(SurfaceOracle, PolishRunsOnAcrossASeam) {
    // A ball beside a cylinder's side just past the seam at angle 0, where
    // the side's patch closes on itself; the search starts on the seam's
    // other bound and the pair's distance is the gap off the axis.
    const Part cylinder = analytic::CappedCylinder(0.5, -1, 1), ball = analytic::WholeSphere(0.1);
    int side = 0;
    while (cylinder.faces[size_t(side)].surface.code != analytic::kCylinder) ++side;
    const Face& f = cylinder.faces[size_t(side)];
    const SampledPart sa = Sample(cylinder, Pose{}, SampleStep(cylinder, 1));
    for (const double angle : {2e-4, -2e-4}) {
        const V3 radial{std::cos(angle), std::sin(angle), 0};
        const SampledPart sb =
            Sample(ball, Pose::Make({0, 0, 1}, 0, 0.9 * radial), SampleStep(ball, 1));
        const double start = angle > 0 ? f.u1 : f.u0;
        const Nearest n = PolishPair(sa, side, sb, 0, {start, 0.0, kPi + angle, 0.0});
        EXPECT_NEAR(n.distance, 0.3, kPrecision) << "angle " << angle;
    }
}

TEST(SurfaceOracle, PointDistanceAndInsideTestAgreeWithTheSolid) {
    // Points just inside and just outside each closed kind's boundary, along
    // a sampled surface point's outward direction, found as the direction
    // in which the inside test changes.
    Random rng(7);
    for (int kind = 0; kind < kKindCount; ++kind) {
        if (!KindClosed(kind)) continue;
        const PartSpec spec = PartSpec::Draw(kind, rng);
        const Part part = spec.Build();
        const SampledPart s = Sample(part, Pose{}, SampleStep(part, 1));
        const auto [centre, room] = spec.Interior();
        EXPECT_TRUE(spec.Inside(centre)) << KindName(kind);
        // The room about the interior point is free of the boundary.
        EXPECT_GE(NearestPoint(s, centre).distance, room * (1 - 1e-9)) << KindName(kind);
        // Beyond the part's box corner: outside.
        const V3 far{part.box[3] + 0.5, part.box[4] + 0.5, part.box[5] + 0.5};
        EXPECT_FALSE(spec.Inside(far)) << KindName(kind);
        // Points on the boundary: a little inwards along the surface normal
        // they are inside, a little outwards outside.
        for (size_t f = 0; f < part.faces.size(); ++f) {
            const analytic::Face& face = part.faces[f];
            const double u = face.u0 + 0.37 * (face.u1 - face.u0),
                         v = face.v0 + 0.61 * (face.v1 - face.v0);
            const V3 p = face.at(u, v);
            V3 n = face.SurfaceNormal(p, u, v);
            if (face.sense == 2) n = -1.0 * n;
            const double h = 1e-6;
            EXPECT_TRUE(spec.Inside(p - h * n)) << KindName(kind) << " face " << f;
            EXPECT_FALSE(spec.Inside(p + h * n)) << KindName(kind) << " face " << f;
            EXPECT_NEAR(NearestPoint(s, p + h * n).distance, h, 1e-12)
                << KindName(kind) << " face " << f;
        }
    }
}

// Two boxes in the first one's unit frame, b's corners placed there: the
// distance of separate boxes is that of a corner to the other box or of two
// edges; the overlap of boxes that meet is the least over the separating
// axes (the faces' normals and the edges' cross products).
struct BoxPair {
    V3 ha, hb;
    V3 cb[8];  // b's corners in a's frame
    V3 axesB[3];

    explicit BoxPair(const RandomPair& rp) {
        const Pose frame = Relative(rp.poseA, rp.poseB);
        ha = {rp.a.p[0], rp.a.p[1], rp.a.p[2]};
        hb = {rp.b.p[0], rp.b.p[1], rp.b.p[2]};
        for (int c = 0; c < 8; ++c) cb[c] = frame(Corner(hb, c));
        for (int k = 0; k < 3; ++k) axesB[k] = frame(Unit(k)) - frame(V3{0, 0, 0});
    }
    static V3 Unit(int k) { return {k == 0 ? 1.0 : 0.0, k == 1 ? 1.0 : 0.0, k == 2 ? 1.0 : 0.0}; }
    static V3 Corner(const V3& h, int c) {
        return {(c & 1 ? 1 : -1) * h[0], (c & 2 ? 1 : -1) * h[1], (c & 4 ? 1 : -1) * h[2]};
    }
    // A point of a's frame in b's own coordinates.
    V3 InB(const V3& q) const {
        const V3 d = q - 0.5 * (cb[0] + cb[7]);
        return {analytic::Dot(d, axesB[0]) / analytic::Dot(axesB[0], axesB[0]),
                analytic::Dot(d, axesB[1]) / analytic::Dot(axesB[1], axesB[1]),
                analytic::Dot(d, axesB[2]) / analytic::Dot(axesB[2], axesB[2])};
    }
    static double OffBox(const V3& q, const V3& h) {
        double s = 0;
        for (int k = 0; k < 3; ++k) s += std::pow(std::max(std::fabs(q[k]) - h[k], 0.0), 2);
        return std::sqrt(s);
    }
    static double Segments(const V3& p1, const V3& q1, const V3& p2, const V3& q2) {
        // The nearest pair of two segments: the lines' own pair when it
        // falls inside both, else an end against the other segment.
        const V3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
        const double a = analytic::Dot(d1, d1), e = analytic::Dot(d2, d2),
                     b = analytic::Dot(d1, d2);
        const double c = analytic::Dot(d1, r), f = analytic::Dot(d2, r), den = a * e - b * b;
        double best = HUGE_VAL;
        const auto at = [&](double s, double t) {
            if (s >= 0 && s <= 1 && t >= 0 && t <= 1)
                best = std::min(best, analytic::Norm(p1 + s * d1 - (p2 + t * d2)));
        };
        if (den > 0) at((b * f - c * e) / den, (a * f - b * c) / den);
        for (const double s : {0.0, 1.0}) at(s, std::clamp((b * s + f) / e, 0.0, 1.0));
        for (const double t : {0.0, 1.0}) at(std::clamp((b * t - c) / a, 0.0, 1.0), t);
        return best;
    }
    double Distance() const {
        double best = HUGE_VAL;
        for (int c = 0; c < 8; ++c) {
            best = std::min(best, OffBox(cb[c], ha));
            const V3 q = InB(Corner(ha, c));
            best = std::min(best, OffBox(q, hb) * analytic::Norm(axesB[0]));
        }
        for (int i = 0; i < 8; ++i)
            for (const int bitA : {1, 2, 4})
                for (int j = 0; j < 8; ++j)
                    for (const int bitB : {1, 2, 4}) {
                        if ((i & bitA) || (j & bitB)) continue;
                        best = std::min(best, Segments(Corner(ha, i), Corner(ha, i | bitA), cb[j],
                                                       cb[j | bitB]));
                    }
        return best;
    }
    double Separation() const {
        V3 axes[15];
        for (int k = 0; k < 3; ++k) {
            axes[k] = Unit(k);
            axes[3 + k] = axesB[k];
        }
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) axes[6 + 3 * i + j] = analytic::Cross(Unit(i), axesB[j]);
        double best = -HUGE_VAL;
        for (const V3& axis : axes) {
            const double length = analytic::Norm(axis);
            if (!(length > 1e-9)) continue;
            const V3 n = (1.0 / length) * axis;
            double loA = HUGE_VAL, hiA = -HUGE_VAL, loB = HUGE_VAL, hiB = -HUGE_VAL;
            for (int c = 0; c < 8; ++c) {
                const double pa = analytic::Dot(n, Corner(ha, c)), pb = analytic::Dot(n, cb[c]);
                loA = std::min(loA, pa);
                hiA = std::max(hiA, pa);
                loB = std::min(loB, pb);
                hiB = std::max(hiB, pb);
            }
            best = std::max({best, loB - hiA, loA - hiB});
        }
        return best;
    }
};

TEST(SurfaceOracle, TruthOfBoxPairsAgreesWithTheirExactDistance) {
    // Pairs of boxes, blocks and plates started outside each other, set to
    // a gap, a touch or a crossing, some far out (a corner set to touch an
    // edge at 9.3e5 out, where the placements' rounding opens the touch).
    const struct {
        uint64_t seed;
        int index;
    } pairs[] = {{0x5eed0026, 193}, {0x5eed0026, 221}, {0x5eed0026, 229}, {0x5eed0026, 386},
                 {0x5eed0026, 241}, {0x5eed0026, 435}, {0x5eed0026, 468}, {0x5eed0026, 58},
                 {0x5eed0026, 165}, {0x5eed0026, 417}, {0x5eed0057, 2920}};
    for (const auto& [seed, index] : pairs) {
        RandomPair rp = MakePair(seed, index);
        ASSERT_LE(rp.a.kind, kPlate) << rp.Describe();
        ASSERT_LE(rp.b.kind, kPlate) << rp.Describe();
        const BoxPair boxes(rp);
        // In world units.
        const double separation = boxes.Separation() * rp.poseA.s;
        const double distance = boxes.Distance() * rp.poseA.s;
        const double tol = rp.Tolerance();
        switch (rp.truth.state) {
            case State::kApart:
                EXPECT_NEAR(rp.truth.gap, distance, 1e-2 * tol) << rp.Describe();
                EXPECT_GE(separation, 0.0) << rp.Describe();
                break;
            case State::kTouching:
                EXPECT_LE(distance, 0.5 * tol) << rp.Describe();
                EXPECT_GE(separation, -0.5 * tol) << rp.Describe();
                break;
            case State::kCrossing:
                EXPECT_LE(separation, -0.5 * tol) << rp.Describe();
                EXPECT_LE(rp.truth.depth, -separation + 1e-2 * tol) << rp.Describe();
                break;
            default:
                ADD_FAILURE() << rp.Describe();
        }
    }
}

}  // namespace
