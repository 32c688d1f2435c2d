// Faces that no distance class serves (extrusions, revolutions) are measured
// on their meshes and polished on their exact surfaces: the engine's
// distance matches a dense sampler polished on the parts' own surfaces,
// whichever part comes first, and its points lie on the parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "AnalyticParts.h"
#include "TolerancedPair.h"

namespace {

using namespace analytic;
using analytictest::TolerancedPair;

constexpr double kTol = 1e-9;

Part EllipticCylinder() { return Extruded(EllipseProfile(0.6, 0.35), 1.2, 0.6); }
Part RevolvedLine() { return Revolved(LineEdge({0.3, 0, -0.5}, {0.55, 0, 0.5}), 0.55); }
Part Barrel() { return Revolved(OpenSplineProfile(), 1.2); }
Part Block() { return Box(0.6, 0.4, 0.3); }
Part SplinePrism() { return Extruded(BSplineProfile(0.4), 0.8, 0.6); }
Part Ball() { return WholeSphere(0.3); }

struct Case {
    const char* name;
    Part (*a)();
    Part (*b)();
    Pose local;  // of b in a's frame
    // a in its own frame (world = part), else both turned: the profile of a
    // revolution then lies in a coordinate plane.
    bool ownFrame = false;
};

// The ball's centre on the barrel's outward normal at height z (angle pi),
// the ball's surface a gap off the barrel.
Pose OffBarrel(double z, double gap) {
    const Curve profile = OpenSplineProfile();
    double lo = 0, hi = 1;
    for (int i = 0; i < 80; ++i) {
        const double m = 0.5 * (lo + hi);
        (profile.At(m)[2] < z ? lo : hi) = m;
    }
    const double t = 0.5 * (lo + hi), h = 1e-6;
    const V3 p = profile.At(t), d = profile.At(t + h) - profile.At(t - h);
    const V3 n = Unit(V3{d[2], 0, -d[0]});
    const V3 c = p + (gap + 0.3) * n;
    return Pose::Make({0, 0, 1}, 0.0, {-c[0], 0.0, c[2]});
}

std::vector<Case> Cases() {
    return {
        {"elliptic cylinder against a revolved line", EllipticCylinder, RevolvedLine,
         Pose::Make({1, 0.3, -0.2}, 1.1, {1.35, 0.2, 0.3})},
        {"revolved line against a box", RevolvedLine, Block,
         Pose::Make({0.2, 1, 0.4}, 0.8, {0.3, 1.25, 0.1})},
        {"revolved line beside a box edge", RevolvedLine, Block,
         Pose::Make({0, 0, 1}, 0.6, {1.05, 0.9, 0.2})},
        {"elliptic cylinder against a box", EllipticCylinder, Block,
         Pose::Make({1, 1, 0}, 0.5, {0.2, 1.1, 0.6})},
        {"barrel against a box", Barrel, Block, Pose::Make({0, 1, 0}, 0.3, {2.6, 0.1, 0.2})},
        {"B-spline prism against a revolved line", SplinePrism, RevolvedLine,
         Pose::Make({1, 0, 0}, 1.4, {0.2, 1.2, 0.4})},
        // Above the cap and outside the side: the nearest point is on the
        // prism's top rim, whose edge the face holds as a polyline.
        {"sphere beside a B-spline prism's rim", SplinePrism, Ball,
         Pose::Make({0, 0, 1}, 0.0, {0.56, 0.47, 1.05})},
        // The barrel's spline profile in its xz plane: its parallels must
        // still be classified on the face, whichever frame measures the pair
        // (at these heights the sampled profile's own nearest segment is a
        // far one).
        {"ball off the barrel in its own frame", Barrel, Ball, OffBarrel(-0.7475, 0.2), true},
        {"ball off the barrel's waist in its own frame", Barrel, Ball, OffBarrel(-0.4825, 0.05), true},
    };
}

class ExactSurfacePolish : public ::testing::TestWithParam<Case> {};

// The distance of a point to a part's boundary, by the sampler.
double OffPart(const Part& part, const Pose& pose, const V3& q) {
    double best = HUGE_VAL;
    for (const Face& f : part.faces) best = std::min(best, FacePoint(f, pose, q, 24).distance);
    return best;
}

// The nearest pair of an edge of one part and the other part's boundary:
// samples along the edge, each projected onto every face, the best refined
// by golden sections in the edge's parameter. The face-pair sampler alone
// misses minima where an edge meets a face.
double EdgeToPart(const Curve& e, const Pose& pe, const Part& part, const Pose& pose) {
    const auto at = [&](double t) { return OffPart(part, pose, pe(e.At(t))); };
    constexpr int kSamples = 48;
    double best = HUGE_VAL, bt = e.t0;
    for (int k = 0; k <= kSamples; ++k) {
        const double t = e.t0 + (e.t1 - e.t0) * k / kSamples;
        const double d = at(t);
        if (d < best) best = d, bt = t;
    }
    const double step = (e.t1 - e.t0) / kSamples;
    double lo = std::max(e.t0, bt - step), hi = std::min(e.t1, bt + step);
    const double g = 0.5 * (std::sqrt(5.0) - 1);
    double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo), f1 = at(x1), f2 = at(x2);
    for (int it = 0; it < 80; ++it) {
        if (f1 < f2) {
            hi = x2, x2 = x1, f2 = f1, x1 = hi - g * (hi - lo), f1 = at(x1);
        } else {
            lo = x1, x1 = x2, f1 = f2, x2 = lo + g * (hi - lo), f2 = at(x2);
        }
    }
    return std::min({best, f1, f2});
}

// The parts' distance: the face pairs' sampler and every edge of each part
// against the other part.
double Truth(const Part& a, const Pose& pa, const Part& b, const Pose& pb) {
    double best = PartDistance(a, pa, b, pb, 32).distance;
    for (const Curve& e : a.edges) best = std::min(best, EdgeToPart(e, pa, b, pb));
    for (const Curve& e : b.edges) best = std::min(best, EdgeToPart(e, pb, a, pa));
    return best;
}

TEST_P(ExactSurfacePolish, MatchesTheSampler) {
    const Case& c = GetParam();
    const Pose turn = Pose::Make({1, 2, 3}, 0.7, {0.5, -1.25, 2});
    Part a = c.a(), b = c.b();
    const Pose pa = c.ownFrame ? Pose{} : turn;
    const Pose pb = pa.After(c.local);
    const double truth = Truth(a, pa, b, pb);
    ASSERT_GT(truth, 1e-3);
    for (const bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "b first" : "a first");
        TolerancedPair pair(swapped ? b : a, swapped ? pb : pa, swapped ? a : b,
                            swapped ? pa : pb, kTol);
        EXPECT_FALSE(pair.Collides(true));
        double d = -1, p[3], q[3];
        ASSERT_EQ(pair.engine->computeDistance(pair.xa, pair.xb, 0.0, &d, p, q), DistanceFound);
        EXPECT_NEAR(d, truth, kTol);
        const V3 onFirst{p[0], p[1], p[2]}, onSecond{q[0], q[1], q[2]};
        EXPECT_NEAR(Norm(onFirst - onSecond), d, 1e-12);
        EXPECT_LT(OffPart(swapped ? b : a, swapped ? pb : pa, onFirst), 1e-8);
        EXPECT_LT(OffPart(swapped ? a : b, swapped ? pa : pb, onSecond), 1e-8);
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, ExactSurfacePolish, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string s = info.param.name;
                             for (char& ch : s)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return s;
                         });

}  // namespace
