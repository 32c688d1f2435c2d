// The curve pairs measured over a turn (circle/circle, circle/ellipse,
// ellipse/ellipse, line/ellipse) or along a B-spline (against a line, a
// circle or an ellipse), on random placements whose distance has several
// local minima, against a dense sampler of the swept curve measured
// by the other's point distance, each minimum polished by golden sections.
// Both ways: no entry is nearer than the truth, and every local minimum away
// from crossing has an entry at its distance and point, so a bounded edge
// that holds only that one still gets it.
#include <gtest/gtest.h>

#include <cmath>

#include "DistanceOracle.h"
#include "geometry/Tolerance.h"

namespace {

using namespace oracle;

const Tolerance kTol{1e-6, 1e-7};

double U(std::mt19937& rng, double a, double b) {
    return std::uniform_real_distribution<double>(a, b)(rng);
}

constexpr double kCrossingMargin = 1e-3;
constexpr double kTruthTol = 1e-6;
// The classes sample a turn at 64 angles, a B-spline at 8 parameters per
// control point: a minimum is bracketed when nothing lower lies within one
// and a half sample steps.
double BasinOf(const Curve3d& c, const Sampler& s) {
    double samples = 64.0;
    if (c.GetKind() == CurveBSpline)
        samples = 8.0 * static_cast<double>(static_cast<const BSplineCurve3d&>(c).controlPoints.size());
    return 1.5 * (s.hi - s.lo) / samples;
}

std::unique_ptr<Curve3d> RoundOf(int kind, std::mt19937& rng) {
    if (kind == CurveBSpline || kind == CurvePolyline) {
        // Wound about the origin, in and out of the other curve's reach.
        std::vector<Point3d> cps;
        const double phase = U(rng, 0.0, 6.0);
        for (int i = 0; i < 8; ++i) {
            const double phi = phase + 0.7 * i + U(rng, 0.0, 0.3);
            const double rad = 2.2 + U(rng, -1.0, 1.0);
            cps.push_back({rad * std::cos(phi), rad * std::sin(phi), U(rng, -1.0, 1.0)});
        }
        if (kind == CurvePolyline) return std::make_unique<Polyline3d>(cps, false);
        return Spline(3, cps);
    }
    const Point3d c = curvetest::RandomPoint(rng, 1.5);
    const Vector3d n = curvetest::RandomUnit(rng);
    const double a = U(rng, 1.5, 3.0);
    if (kind == CurveLine) return std::make_unique<Line3d>(c, n);
    if (kind == CurveCircle) return std::make_unique<Circle3d>(c, n, a);
    return std::make_unique<Ellipse3d>(c, n, Perp(n), a, U(rng, 0.25, 0.8) * a);
}

// The distance of p from the curve: an ellipse or a B-spline by 96 samples
// whose lowest is polished by golden sections (the curves here turn little
// within a sample step), the others by the oracle's own measure.
double Measure(const Curve3d& c, const Point3d& p) {
    if (c.GetKind() != CurveEllipse && c.GetKind() != CurveBSpline) return CurveDistance(c, p);
    const Sampler s = SamplerOf(c);
    const auto at = [&](double t) { return Dist(s.at(t), p); };
    constexpr int kSamples = 96;
    const double h = (s.hi - s.lo) / kSamples;
    int k = 0;
    for (int i = 1; i <= kSamples; ++i)
        if (at(s.lo + i * h) < at(s.lo + k * h)) k = i;
    double lo = s.lo + (k - 1) * h, hi = s.lo + (k + 1) * h;
    if (c.GetKind() == CurveBSpline) {
        lo = std::max(lo, s.lo);
        hi = std::min(hi, s.hi);
    }
    for (int it = 0; it < 60; ++it) {
        const double x1 = hi - 0.6180339887498949 * (hi - lo), x2 = lo + 0.6180339887498949 * (hi - lo);
        if (at(x1) < at(x2)) {
            hi = x2;
        } else {
            lo = x1;
        }
    }
    return at(0.5 * (lo + hi));
}

struct PairCase {
    const char* name;
    int kindA, kindB;
    // The swept sides, as the class sweeps them: A, B, or both.
    bool sweepA, sweepB;
    // Fewer where both sides are measured by sampling.
    int trials = 30;
};

const PairCase kCases[] = {
    {"CircleCircle", CurveCircle, CurveCircle, true, false},
    {"CircleEllipse", CurveCircle, CurveEllipse, false, true},
    {"EllipseEllipse", CurveEllipse, CurveEllipse, true, true},
    {"LineEllipse", CurveLine, CurveEllipse, false, true},
    {"LineBspline", CurveLine, CurveBSpline, false, true},
    {"CircleBspline", CurveCircle, CurveBSpline, false, true},
    {"EllipseBspline", CurveEllipse, CurveBSpline, false, true},
    {"BsplineBspline", CurveBSpline, CurveBSpline, false, true, 15},
    {"PolylineBspline", CurvePolyline, CurveBSpline, false, true},
    {"PolylinePolyline", CurvePolyline, CurvePolyline, true, true},
};

class CurvePairMinima : public testing::TestWithParam<PairCase> {};

TEST_P(CurvePairMinima, EveryLocalMinimumHasAnEntry) {
    const PairCase& pc = GetParam();
    std::mt19937 rng(static_cast<unsigned>(pc.kindA * 10 + pc.kindB));
    int several = 0;
    for (int trial = 0; trial < pc.trials; ++trial) {
        SCOPED_TRACE(testing::Message() << "trial " << trial);
        const auto a = RoundOf(pc.kindA, rng);
        const auto b = RoundOf(pc.kindB, rng);
        const auto d = CurveCurveDist::Create(a.get(), b.get(), &kTol);
        ASSERT_NE(d, nullptr);
        d->Compute();
        EntryCheck check;
        check.offA = [&](const Point3d& p) { return Measure(*a, p); };
        check.offB = [&](const Point3d& p) { return Measure(*b, p); };
        const double best = CheckPairEntries(*d, check);
        if (testing::Test::HasFatalFailure()) return;
        int apart = 0;
        for (const bool first : {true, false}) {
            if (!(first ? pc.sweepA : pc.sweepB)) continue;
            const Curve3d& swept = first ? *a : *b;
            const Curve3d& other = first ? *b : *a;
            const Sampler s = SamplerOf(swept);
            const auto f = [&](const Point3d& q) { return Measure(other, q); };
            EXPECT_GE(best, Minimise(s, f, 1500).value - 1e-8);
            const bool closed = swept.GetKind() != CurveBSpline;
            for (const double t : LocalMinima(s, f, closed, 1500)) {
                const Point3d p = s.at(t);
                const double want = f(p);
                if (want < kCrossingMargin || !LowestAround(s, f, t, BasinOf(swept, s), closed))
                    continue;
                ++apart;
                bool found = false;
                for (size_t i = 0; i < d->distances.size() && !found; ++i) {
                    const Point3d q = At(first ? *d->closestA[i] : *d->closestB[i], 0.0);
                    found = std::fabs(d->distances[i] - want) < kTruthTol && Dist(q, p) < 1e-3;
                }
                EXPECT_TRUE(found) << "no entry for the minimum " << want << " at parameter " << t;
            }
        }
        several += apart >= 2 ? 1 : 0;
    }
    EXPECT_GE(several, 5) << "too few configurations with several minima";
}

// Two polylines whose nearest vertices are 3.6 apart at one end, while
// their long segments pass each other 1 apart far from every vertex: the
// pair (0, 0, 0) - (0, 0, 1) is there, and nothing nearer. The segments at
// the nearest vertices come no nearer than 2.93.
TEST(PolylinePolylineDist, SegmentsPassingFarFromEveryVertex) {
    const Polyline3d a(std::vector<Point3d>{{-10, 0, 0}, {10, 0, 0}}, false);
    const Polyline3d b(std::vector<Point3d>{{-12, 0, 3}, {0, -10, 1}, {0, 10, 1}}, false);
    for (const bool swap : {false, true}) {
        SCOPED_TRACE(swap ? "b first" : "a first");
        const auto d = CurveCurveDist::Create(swap ? &b : &a, swap ? &a : &b, &kTol);
        ASSERT_NE(d, nullptr);
        d->Compute();
        ASSERT_FALSE(d->distances.empty());
        size_t k = 0;
        for (size_t i = 1; i < d->distances.size(); ++i)
            if (d->distances[i] < d->distances[k]) k = i;
        EXPECT_NEAR(d->distances[k], 1.0, 1e-12);
        const Point3d onA = At(swap ? *d->closestB[k] : *d->closestA[k], 0.0);
        const Point3d onB = At(swap ? *d->closestA[k] : *d->closestB[k], 0.0);
        EXPECT_LT(Dist(onA, {0, 0, 0}), 1e-12);
        EXPECT_LT(Dist(onB, {0, 0, 1}), 1e-12);
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, CurvePairMinima, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
