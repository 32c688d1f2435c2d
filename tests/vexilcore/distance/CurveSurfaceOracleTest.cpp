// Every class of the curve/surface family against the brute-force oracle:
// random curves against each surface, under rigid placements. Every entry's
// points lie on their objects and its stored distance is theirs; away from
// crossing the best entry is the true distance, at an end of an open curve
// too. The oracle's dense samples are polished by golden sections to far
// below the 1e-6 the distances are compared at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "DistanceOracle.h"
#include "geometry/Tolerance.h"

namespace {

using namespace oracle;

const Tolerance kTol{1e-6, 1e-7};

struct PairCase {
    const char* name;
    int kind;
    int type;
    // Between the stored distance and its points.
    double matchTol = 1e-8;
    // Configurations away from crossing that must have been compared.
    int minCompared = 8;
};

std::unique_ptr<Surface3d> CanonicalSurface(int type) {
    switch (type) {
        case SurfacePlane: return std::make_unique<Plane3d>(Unit(0, 0.3, 1), 0.5);
        case SurfaceSphere: return std::make_unique<Sphere3d>(Point3d{0, 0, 0}, 2.0);
        case SurfaceCylinder: return std::make_unique<Cylinder3d>(Line3d({0, 0, 0}, UnitZ), 1.5);
        case SurfaceCone: return std::make_unique<Cone3d>(Point3d{0, 0, -3}, UnitZ, 0.5);
        default: return std::make_unique<Torus3d>(Point3d{0, 0, 0}, UnitZ, 3.5, 1.0);
    }
}

double U(std::mt19937& rng, double a, double b) {
    return std::uniform_real_distribution<double>(a, b)(rng);
}

std::unique_ptr<Curve3d> RandomCurve(int kind, std::mt19937& rng) {
    const Point3d c = curvetest::RandomPoint(rng, 6.0);
    const Vector3d n = curvetest::RandomUnit(rng);
    switch (kind) {
        case CurveLine: return std::make_unique<Line3d>(c, n);
        case CurveCircle: return std::make_unique<Circle3d>(c, n, U(rng, 0.3, 1.2));
        case CurveEllipse: {
            const double a = U(rng, 0.5, 1.6);
            return std::make_unique<Ellipse3d>(c, n, Perp(n), a, U(rng, 0.3, 1.0) * a);
        }
        case CurveBSpline: {
            std::vector<Point3d> cps{c};
            for (int i = 0; i < 5; ++i) cps.push_back(Add(cps.back(), 1.2, curvetest::RandomUnit(rng)));
            return Spline(3, cps);
        }
        default: {
            std::vector<Point3d> v{c};
            const int points = 3 + static_cast<int>(U(rng, 0, 5));
            for (int i = 1; i < points; ++i) v.push_back(Add(v.back(), 1.2, curvetest::RandomUnit(rng)));
            return std::make_unique<Polyline3d>(v, U(rng, 0, 1) < 0.3);
        }
    }
}

const PairCase kPairs[] = {
    // Only a parallel line misses a plane: the edge cases hold those.
    {"LinePlane", CurveLine, SurfacePlane, 1e-8, 0},
    {"LineSphere", CurveLine, SurfaceSphere},
    {"LineCylinder", CurveLine, SurfaceCylinder},
    {"LineCone", CurveLine, SurfaceCone},
    {"LineTorus", CurveLine, SurfaceTorus},
    {"CirclePlane", CurveCircle, SurfacePlane},
    {"CircleSphere", CurveCircle, SurfaceSphere},
    {"CircleCylinder", CurveCircle, SurfaceCylinder},
    {"CircleCone", CurveCircle, SurfaceCone},
    {"CircleTorus", CurveCircle, SurfaceTorus},
    {"EllipsePlane", CurveEllipse, SurfacePlane},
    {"EllipseSphere", CurveEllipse, SurfaceSphere},
    {"EllipseCylinder", CurveEllipse, SurfaceCylinder},
    {"EllipseCone", CurveEllipse, SurfaceCone},
    {"EllipseTorus", CurveEllipse, SurfaceTorus},
    {"BsplinePlane", CurveBSpline, SurfacePlane},
    {"BsplineSphere", CurveBSpline, SurfaceSphere},
    {"BsplineCylinder", CurveBSpline, SurfaceCylinder},
    {"BsplineCone", CurveBSpline, SurfaceCone},
    {"BsplineTorus", CurveBSpline, SurfaceTorus},
    {"PolylinePlane", CurvePolyline, SurfacePlane},
    {"PolylineSphere", CurvePolyline, SurfaceSphere},
    {"PolylineCylinder", CurvePolyline, SurfaceCylinder},
    {"PolylineCone", CurvePolyline, SurfaceCone},
    {"PolylineTorus", CurvePolyline, SurfaceTorus},
};

// Closer than this the pair counts as crossing or touching.
constexpr double kCrossingMargin = 1e-3;
constexpr double kTruthTol = 1e-6;
// A nearest point at an end of an open curve or at a polyline vertex is no
// stationary point: a search finds it as well as its last step (5e-6 in
// parameter at most) times the curve's speed (below 10 here).
constexpr double kKinkTol = 1e-4;

bool AtKink(const Curve3d& c, const Sampler& s, double t, bool closed) {
    if (!closed && c.GetKind() != CurveLine && (t <= s.lo + 1e-7 || t >= s.hi - 1e-7)) return true;
    if (c.GetKind() != CurvePolyline) return false;
    const double k = t * static_cast<const Polyline3d&>(c).SegmentCount();
    return std::fabs(k - std::round(k)) < 1e-5;
}

bool IsClosed(const Curve3d& c) {
    return c.GetKind() == CurveCircle || c.GetKind() == CurveEllipse ||
           (c.GetKind() == CurvePolyline && static_cast<const Polyline3d&>(c).closed);
}

class CurveSurfaceOracle : public testing::TestWithParam<PairCase> {};

TEST_P(CurveSurfaceOracle, RandomCurvesUnderPlacements) {
    const PairCase& pc = GetParam();
    std::mt19937 rng(static_cast<unsigned>(pc.kind * 10 + pc.type));
    const auto canonical = CanonicalSurface(pc.type);
    int compared = 0;
    for (int trial = 0; trial < 30; ++trial) {
        const auto base = RandomCurve(pc.kind, rng);
        for (const Placement& pl : Placements()) {
            SCOPED_TRACE(testing::Message() << "trial " << trial);
            const auto curve = PlacedCurve(*base, pl);
            const auto surface = PlacedSurface(*canonical, pl);
            auto d = CurveSurfaceDist::Create(curve.get(), surface.get(), &kTol);
            ASSERT_NE(d, nullptr);
            const auto fingerprint = [&] {
                std::vector<double> f;
                for (const double t : kCommonParams) {
                    Point3d p;
                    curve->Evaluate(p, t / 5.0);
                    f.insert(f.end(), {p.x, p.y, p.z, SurfaceDistance(*surface, p)});
                }
                return f;
            };
            const std::vector<double> before = fingerprint();
            const bool result = d->Compute();
            // The pair and the tolerance are left as they were.
            EXPECT_EQ(fingerprint(), before);
            EXPECT_EQ(kTol.linear, 1e-6);
            if (!result) { EXPECT_TRUE(d->distances.empty()); }
            EntryCheck check = CurveSurfaceCheck(*curve, *surface, 10.0);
            check.matchTol = pc.matchTol;
            const double best = CheckPairEntries(*d, check);
            if (testing::Test::HasFatalFailure()) return;

            const Sampler s = SamplerOf(*curve);
            const auto f = [&](const Point3d& q) { return SurfaceDistance(*surface, q); };
            const Minimum truth = Minimise(s, f);
            // No entry is nearer than the truth.
            EXPECT_GE(best, truth.value - 1e-8);
            if (truth.value < kCrossingMargin) continue;
            // A line whose nearest point lies at the end of the sampled
            // stretch approaches the surface without a nearest point.
            if (pc.kind == CurveLine && (truth.param <= s.lo + 1e-3 || truth.param >= s.hi - 1e-3))
                continue;
            const bool closed = IsClosed(*curve);
            if (pc.kind == CurveLine && pc.type == SurfaceCone && d->distances.empty()) {
                // No stationary pair in front of the apex: the apex is nearest.
                const Cone3d& cone = static_cast<const Cone3d&>(*surface);
                EXPECT_NEAR(truth.value, CurveDistance(*curve, cone.apex), kTruthTol);
                continue;
            }
            ++compared;
            EXPECT_NEAR(best, truth.value,
                        AtKink(*curve, s, truth.param, closed) ? kKinkTol : kTruthTol);
        }
    }
    // The sampled rows must still be tested somewhere.
    EXPECT_GE(compared, pc.minCompared) << "too few configurations away from crossing";
}

INSTANTIATE_TEST_SUITE_P(Pairs, CurveSurfaceOracle, testing::ValuesIn(kPairs),
                         [](const auto& row) { return std::string(row.param.name); });

// Large circles and ellipses wound about a cone, cylinder or torus, whose
// distance along the curve has several local minima: every minimum the
// oracle finds away from crossing has an entry at its distance and curve
// point, also where another stretch of the curve crosses the unbounded
// surface, so a bounded face that holds only one of them still gets it.
// The classes sample the turn at 64 angles, a B-spline at 8 parameters per
// control point, a polyline at 16 per segment: a minimum is bracketed when
// no lower value lies within one and a half sample steps of it. Shallower
// dips beside an inflection, narrower than that, are left to the bounded
// face's edges, which measure them to within the dip's depth.
double BasinOf(const Curve3d& c, const Sampler& s) {
    double samples = 64.0;
    if (c.GetKind() == CurveBSpline)
        samples = 8.0 * static_cast<double>(static_cast<const BSplineCurve3d&>(c).controlPoints.size());
    if (c.GetKind() == CurvePolyline) samples = 16.0 * static_cast<const Polyline3d&>(c).SegmentCount();
    return 1.5 * (s.hi - s.lo) / samples;
}

// Control points wound about the test torus's spine, in and out of its tube.
std::vector<Point3d> AboutTheSpine(std::mt19937& rng) {
    std::vector<Point3d> cps;
    const double phase = U(rng, 0.0, 6.0);
    for (int i = 0; i < 8; ++i) {
        const double phi = phase + 0.7 * i + U(rng, 0.0, 0.3);
        const double rad = 3.5 + U(rng, -1.6, 1.6);
        cps.push_back({rad * std::cos(phi), rad * std::sin(phi), U(rng, -1.6, 1.6)});
    }
    return cps;
}

// Control points that wander in and out of the test sphere, cylinder or
// cone, a step of about 0.7 of the radius around its axis each.
std::vector<Point3d> AboutTheSurface(int type, std::mt19937& rng) {
    std::vector<Point3d> cps;
    const double phase = U(rng, 0.0, 6.0);
    const double z0 = U(rng, -1.0, 1.0);
    for (int i = 0; i < 8; ++i) {
        const double phi = phase + 0.7 * i + U(rng, 0.0, 0.3);
        const double z = z0 + U(rng, -0.8, 0.8);
        double rad = 1.5;
        if (type == SurfaceSphere) rad = std::sqrt(std::fmax(0.3, 4.0 - z * z));
        // The test cone: apex (0, 0, -3), half angle 0.5.
        if (type == SurfaceCone) rad = (z + 3.0) * std::tan(0.5);
        rad += U(rng, -0.9, 0.9);
        cps.push_back({rad * std::cos(phi), rad * std::sin(phi), z});
    }
    return cps;
}

struct SeveralMinimaCase {
    const char* name;
    int kind;
    int type;
    // Configurations where the curve crosses and a minimum stays apart.
    int minBesideCrossing = 0;
};

class SeveralMinima : public testing::TestWithParam<SeveralMinimaCase> {};

TEST_P(SeveralMinima, EveryLocalMinimumHasAnEntry) {
    const SeveralMinimaCase& pc = GetParam();
    std::mt19937 rng(static_cast<unsigned>(7 + pc.kind * 10 + pc.type));
    const auto surface = CanonicalSurface(pc.type);
    int several = 0, besideCrossing = 0;
    for (int trial = 0; trial < 150; ++trial) {
        SCOPED_TRACE(testing::Message() << "trial " << trial);
        const Point3d c = curvetest::RandomPoint(rng, 2.5);
        const Vector3d n = curvetest::RandomUnit(rng);
        const double a = U(rng, 2.0, 5.0);
        std::unique_ptr<Curve3d> curve;
        if (pc.kind == CurveCircle) {
            curve = std::make_unique<Circle3d>(c, n, a);
        } else if (pc.kind == CurveBSpline || pc.kind == CurvePolyline) {
            const std::vector<Point3d> cps =
                pc.type == SurfaceTorus ? AboutTheSpine(rng) : AboutTheSurface(pc.type, rng);
            if (pc.kind == CurveBSpline) {
                curve = Spline(3, cps);
            } else {
                curve = std::make_unique<Polyline3d>(cps, U(rng, 0, 1) < 0.3);
            }
        } else {
            curve = std::make_unique<Ellipse3d>(c, n, Perp(n), a, U(rng, 0.4, 1.0) * a);
        }
        auto d = CurveSurfaceDist::Create(curve.get(), surface.get(), &kTol);
        ASSERT_NE(d, nullptr);
        d->Compute();
        const double best = CheckPairEntries(*d, CurveSurfaceCheck(*curve, *surface, 10.0));
        if (testing::Test::HasFatalFailure()) return;
        const Sampler s = SamplerOf(*curve);
        const auto f = [&](const Point3d& q) { return SurfaceDistance(*surface, q); };
        EXPECT_GE(best, Minimise(s, f).value - 1e-8);
        const bool closed = IsClosed(*curve);
        const std::vector<double> minima = LocalMinima(s, f, closed, 4000);
        if (minima.size() < 2) continue;
        ++several;
        bool anyCrossing = false;
        for (const double t : minima) anyCrossing |= f(s.at(t)) < kCrossingMargin;
        besideCrossing += anyCrossing ? 1 : 0;
        for (const double t : minima) {
            const Point3d p = s.at(t);
            const double want = f(p);
            if (want < kCrossingMargin || !LowestAround(s, f, t, BasinOf(*curve, s), closed)) continue;
            bool found = false;
            for (size_t i = 0; i < d->distances.size() && !found; ++i) {
                found = std::fabs(d->distances[i] - want) < kTruthTol &&
                        Dist(At(*d->closestA[i], 0.0), p) < 1e-3;
            }
            EXPECT_TRUE(found) << "no entry for the minimum " << want << " at parameter " << t;
        }
    }
    EXPECT_GE(several, 5) << "too few configurations with several minima";
    EXPECT_GE(besideCrossing, pc.minBesideCrossing) << "too few crossing configurations";
}

const SeveralMinimaCase kSeveralMinima[] = {
    {"CircleCone", CurveCircle, SurfaceCone, 5},
    {"CircleCylinder", CurveCircle, SurfaceCylinder, 5},
    {"CircleTorus", CurveCircle, SurfaceTorus, 5},
    {"EllipseCone", CurveEllipse, SurfaceCone, 5},
    {"EllipseCylinder", CurveEllipse, SurfaceCylinder, 5},
    {"EllipseTorus", CurveEllipse, SurfaceTorus, 5},
    {"BsplineSphere", CurveBSpline, SurfaceSphere, 5},
    {"BsplineCylinder", CurveBSpline, SurfaceCylinder, 5},
    {"BsplineCone", CurveBSpline, SurfaceCone, 5},
    {"BsplineTorus", CurveBSpline, SurfaceTorus, 5},
    {"PolylineSphere", CurvePolyline, SurfaceSphere, 5},
    {"PolylineCylinder", CurvePolyline, SurfaceCylinder, 5},
    {"PolylineCone", CurvePolyline, SurfaceCone, 5},
    {"PolylineTorus", CurvePolyline, SurfaceTorus, 5},
};

INSTANTIATE_TEST_SUITE_P(Curves, SeveralMinima, testing::ValuesIn(kSeveralMinima),
                         [](const auto& info) { return std::string(info.param.name); });

// A negative major radius only turns the normals: every curve kind, and a
// point, get what they get from the torus with the positive radius.
TEST(TorusWithNegativeMajorRadius, MeasuresTheSameSurface) {
    const Torus3d positive(Point3d{0, 0, 0}, UnitZ, 3.5, 1.0);
    const Torus3d negative(Point3d{0, 0, 0}, UnitZ, -3.5, 1.0);
    std::mt19937 rng(5);
    for (int kind = CurveLine; kind <= CurvePolyline; ++kind) {
        for (int trial = 0; trial < 5; ++trial) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " trial " << trial);
            const auto curve = RandomCurve(kind, rng);
            auto a = CurveSurfaceDist::Create(curve.get(), &positive, &kTol);
            auto b = CurveSurfaceDist::Create(curve.get(), &negative, &kTol);
            EXPECT_EQ(a->Compute(), b->Compute());
            CheckPairEntries(*b, CurveSurfaceCheck(*curve, negative, 10.0));
            ExpectPairs(Pairs(*b), Pairs(*a), 1e-12);
        }
    }
    for (const Point3d& p : {Point3d{1, 2, 3}, Point3d{0, 0, 2}, Point3d{0, 3.5, 0}}) {
        auto a = PointSurfaceDist::Create(&p, &positive, &kTol);
        auto b = PointSurfaceDist::Create(&p, &negative, &kTol);
        a->Compute();
        b->Compute();
        ASSERT_EQ(a->distances.size(), 1u);
        ASSERT_EQ(b->distances.size(), 1u);
        EXPECT_EQ(a->distances[0], b->distances[0]);
        EXPECT_NEAR(Dist(At(*a->closestB[0], 0.7), At(*b->closestB[0], 0.7)), 0.0, 1e-12);
    }
}

}  // namespace
