// The surface pairs whose distance has several local minima (cone/cone,
// cylinder/torus, cone/torus, torus/torus), on random placements against a
// dense sampler of one surface measured by the other's closed-form point
// distance, each grid minimum polished by a pattern search of its own.
// Both ways: no entry is nearer than the truth, and every local minimum away
// from crossing has an entry at its distance and point, so a bounded face
// that holds only that one still gets it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SurfacePairOracle.h"
#include "distance/SurfaceSurfaceDist.h"
#include "geometry/Tolerance.h"

namespace {

using namespace oracle;

const Tolerance kTol{1e-6, 1e-7};

double U(std::mt19937& rng, double a, double b) {
    return std::uniform_real_distribution<double>(a, b)(rng);
}

// Closer than this a minimum counts as a crossing or touching.
constexpr double kCrossingMargin = 1e-3;
constexpr double kTruthTol = 1e-6;
// The sampler's grid over the sampled surface.
constexpr int kGridU = 96;
constexpr int kGridV = 48;

struct GridMinimum {
    double u, v, value;
};

// The polished local minima of f over the sampled surface's parameters: u
// periodic, v periodic too or open (where a minimum on the open ends is left
// out: the window's far end is no end of the surface, and the cone's apex
// row is one point that the classes measure on their own).
std::vector<GridMinimum> GridMinima(const SurfaceSampler& s, bool vPeriodic,
                                    const std::function<double(const Point3d&)>& f) {
    const double du = (s.uHi - s.uLo) / kGridU;
    const int nv = vPeriodic ? kGridV : kGridV + 1;
    const double dv = (s.vHi - s.vLo) / kGridV;
    std::vector<double> g(static_cast<size_t>(kGridU * nv));
    const auto at = [&](int i, int j) -> double& {
        return g[static_cast<size_t>(((i + kGridU) % kGridU) * nv + (vPeriodic ? (j + nv) % nv : j))];
    };
    for (int i = 0; i < kGridU; ++i)
        for (int j = 0; j < nv; ++j) at(i, j) = f(s.at(s.uLo + i * du, s.vLo + j * dv));
    const auto value = [&](double u, double v) {
        if (!vPeriodic && (v < s.vLo || v > s.vHi)) return HUGE_VAL;
        return f(s.at(u, v));
    };
    // A pattern search from (u, v) with first steps hu, hv.
    const auto search = [&](double& u, double& v, double& best, double hu, double hv) {
        while (hu > 1e-11 || hv > 1e-11) {
            bool moved = false;
            for (const auto& [su, sv] : {std::pair{hu, 0.0}, {-hu, 0.0}, {0.0, hv}, {0.0, -hv},
                                         {hu, hv}, {-hu, -hv}, {hu, -hv}, {-hu, hv}}) {
                const double w = value(u + su, v + sv);
                if (w < best) {
                    best = w;
                    u += su;
                    v += sv;
                    moved = true;
                    break;
                }
            }
            if (!moved) {
                hu *= 0.5;
                hv *= 0.5;
            }
        }
    };
    std::vector<GridMinimum> out;
    for (int i = 0; i < kGridU; ++i) {
        for (int j = vPeriodic ? 0 : 1; j < (vPeriodic ? nv : nv - 1); ++j) {
            bool lowest = true;
            for (int a = -1; a <= 1 && lowest; ++a)
                for (int b = -1; b <= 1 && lowest; ++b)
                    if ((a || b) && at(i + a, j + b) < at(i, j)) lowest = false;
            if (!lowest) continue;
            double u = s.uLo + i * du, v = s.vLo + j * dv, best = at(i, j);
            search(u, v, best, du, dv);
            // A polish that runs to the open ends left the surface's inside.
            if (!vPeriodic && (v <= s.vLo + dv / 2 || v >= s.vHi - dv / 2)) continue;
            bool known = false;
            for (const GridMinimum& m : out)
                known = known || Dist(s.at(m.u, m.v), s.at(u, v)) < 1e-4;
            if (!known) out.push_back({u, v, best});
        }
    }
    // The open start of a cone is its apex, one point: a minimum where it is
    // nearer than the whole first ring about it, unless a point between the
    // apex and that ring is nearer still (the grid's rows are too far apart
    // there, and the pattern search cannot turn about the apex): every
    // generator is searched from the apex to the second ring.
    if (!vPeriodic) {
        const double apex = f(s.at(s.uLo, s.vLo));
        bool lowest = true;
        for (int i = 0; i < kGridU; ++i) lowest = lowest && apex < at(i, 1);
        if (lowest) {
            GridMinimum nearest{s.uLo, s.vLo, apex};
            constexpr int kGenerators = 4 * kGridU;
            for (int i = 0; i < kGenerators; ++i) {
                const double u = s.uLo + (s.uHi - s.uLo) * i / kGenerators;
                Sampler generator;
                generator.lo = s.vLo;
                generator.hi = s.vLo + 2 * dv;
                generator.at = [&](double v) { return s.at(u, v); };
                const Minimum m = Minimise(generator, f, 64);
                if (m.value < nearest.value) nearest = {u, m.param, m.value};
            }
            if (nearest.v > s.vLo) search(nearest.u, nearest.v, nearest.value, du / 8, dv / 64);
            // Polished back onto the apex, or past the first ring: the apex.
            if (nearest.v <= s.vLo || nearest.v >= s.vLo + dv) nearest = {s.uLo, s.vLo, apex};
            out.push_back(nearest);
        }
    }
    return out;
}

// The classes of the torus pairs sample the torus's spine at 64 angles and
// measure each spine angle exactly across the tube: a minimum is bracketed
// when no lower value lies within one and a half sample steps of its angle.
// Shallower dips beside an inflection, narrower than that, are left to the
// bounded faces' edges, which measure them to within the dip's depth.
bool LowestAcrossTheTube(const SurfaceSampler& s, const std::function<double(const Point3d&)>& f,
                         const GridMinimum& m) {
    const double reach = 1.5 * (s.uHi - s.uLo) / 64.0;
    const double dv = (s.vHi - s.vLo) / kGridV;
    for (int k = -20; k <= 20; ++k) {
        const double u = m.u + reach * k / 20.0;
        Sampler across;
        across.lo = s.vLo - dv;
        across.hi = s.vHi;
        across.at = [&](double v) { return s.at(u, v); };
        if (Minimise(across, f, kGridV + 1).value < m.value - 1e-12) return false;
    }
    return true;
}

struct MinimaCase {
    const char* name;
    // The pair, lower type first, from the random draws.
    std::function<std::pair<std::unique_ptr<Surface3d>, std::unique_ptr<Surface3d>>(std::mt19937&)>
        make;
    // Which side is sampled (true: the first).
    bool sampleFirst;
    // Configurations with a minimum apart, and with several.
    int minApart;
    int minSeveral;
};

std::unique_ptr<Surface3d> TestTorus() {
    return std::make_unique<Torus3d>(Point3d{0, 0, 0}, UnitZ, 3.0, 1.0);
}

// A unit vector within about `spread` of v.
Vector3d Near(const Vector3d& v, double spread, std::mt19937& rng) {
    const Vector3d w = curvetest::RandomUnit(rng);
    return Unit(v.x + spread * w.x, v.y + spread * w.y, v.z + spread * w.z);
}

// The draws are sequenced one per statement, so every compiler builds the
// same configurations. Some draws tend to several minima: a cone nested in another, a cone
// opening over the torus about its axis or from its side, a torus linked
// with the test torus; the rest are free.
const MinimaCase kCases[] = {
    {"ConeCone",
     [](std::mt19937& rng) {
         const double alpha = U(rng, 0.35, 0.7);
         std::unique_ptr<Surface3d> a = std::make_unique<Cone3d>(Point3d{0, 0, 0}, UnitZ, alpha);
         std::unique_ptr<Surface3d> b;
         if (U(rng, 0, 1) < 0.5) {
             const Point3d apex{U(rng, -0.3, 0.3), U(rng, -0.3, 0.3), U(rng, 1, 3)};
             const Vector3d axis = Near(UnitZ, 0.05, rng);
             b = std::make_unique<Cone3d>(apex, axis, alpha - U(rng, 0.15, 0.3));
         } else {
             const Point3d apex = curvetest::RandomPoint(rng, 5.0);
             const Vector3d axis = curvetest::RandomUnit(rng);
             b = std::make_unique<Cone3d>(apex, axis, U(rng, 0.2, 0.6));
         }
         return std::pair{std::move(a), std::move(b)};
     },
     // Unbounded cones that do not cross are seldom nearer at two places.
     true, 20, 0},
    // Axes parallel to within 1e-8 ... 1e-3: nested, side by side and
    // facing each other.
    {"ConeConeNearlyParallel",
     [](std::mt19937& rng) {
         const double alpha = U(rng, 0.35, 0.7);
         std::unique_ptr<Surface3d> a = std::make_unique<Cone3d>(Point3d{0, 0, 0}, UnitZ, alpha);
         const double tilt = std::pow(10.0, U(rng, -8.0, -3.0));
         const double placement = U(rng, 0, 3);
         const Vector3d up = Near(UnitZ, tilt, rng);
         std::unique_ptr<Surface3d> b;
         if (placement < 1) {
             const Point3d apex{U(rng, -0.3, 0.3), U(rng, -0.3, 0.3), U(rng, 1, 3)};
             b = std::make_unique<Cone3d>(apex, up, alpha - U(rng, 0.0, 0.3));
         } else if (placement < 2) {
             const Point3d apex{U(rng, 1.5, 4), U(rng, -0.5, 0.5), U(rng, -1, 1)};
             b = std::make_unique<Cone3d>(apex, up, U(rng, 0.2, 0.6));
         } else {
             const Point3d apex{U(rng, -0.5, 0.5), U(rng, -0.5, 0.5), U(rng, 4, 8)};
             b = std::make_unique<Cone3d>(apex, Vector3d{-up.x, -up.y, -up.z}, U(rng, 0.2, 0.6));
         }
         return std::pair{std::move(a), std::move(b)};
     },
     true, 20, 0},
    {"CylinderTorus",
     [](std::mt19937& rng) {
         const Point3d origin = curvetest::RandomPoint(rng, 4.0);
         const Vector3d direction = curvetest::RandomUnit(rng);
         std::unique_ptr<Surface3d> a =
             std::make_unique<Cylinder3d>(Line3d(origin, direction), U(rng, 0.3, 1.5));
         return std::pair{std::move(a), TestTorus()};
     },
     false, 20, 5},
    {"ConeTorus",
     [](std::mt19937& rng) {
         std::unique_ptr<Surface3d> a;
         const double draw = U(rng, 0, 1);
         if (draw < 0.35) {
             // From the side, the near stretch of the tube inside the cone.
             const Point3d apex{U(rng, 5, 8), U(rng, -0.5, 0.5), U(rng, -0.5, 0.5)};
             const Vector3d axis = Near(Vector3d{-1, 0, 0}, 0.2, rng);
             a = std::make_unique<Cone3d>(apex, axis, U(rng, 0.4, 0.8));
         } else if (draw < 0.7) {
             const double side = U(rng, 0, 1) < 0.5 ? 1.0 : -1.0;
             const Point3d apex{U(rng, -1, 1), U(rng, -1, 1), side * U(rng, 2.5, 4)};
             const Vector3d axis = Near(Vector3d{0, 0, -side}, 0.3, rng);
             a = std::make_unique<Cone3d>(apex, axis, U(rng, 0.4, 0.8));
         } else {
             const Point3d apex = curvetest::RandomPoint(rng, 6.0);
             const Vector3d axis = curvetest::RandomUnit(rng);
             a = std::make_unique<Cone3d>(apex, axis, U(rng, 0.2, 0.6));
         }
         return std::pair{std::move(a), TestTorus()};
     },
     false, 20, 3},
    {"TorusTorus",
     [](std::mt19937& rng) {
         std::unique_ptr<Surface3d> a;
         if (U(rng, 0, 1) < 0.5) {
             // Through the test torus's hole, its own spine about the tube.
             const Point3d centre{3 + U(rng, -0.5, 0.5), U(rng, -0.5, 0.5), 0};
             const Vector3d axis = Near(UnitY, 0.3, rng);
             const double major = U(rng, 2.5, 3.5);
             a = std::make_unique<Torus3d>(centre, axis, major, U(rng, 0.2, 0.5));
         } else {
             const Point3d centre = curvetest::RandomPoint(rng, 6.0);
             const Vector3d axis = curvetest::RandomUnit(rng);
             const double major = U(rng, 1.5, 3.5);
             a = std::make_unique<Torus3d>(centre, axis, major, U(rng, 0.3, 0.9));
         }
         return std::pair{std::move(a), TestTorus()};
     },
     true, 20, 5},
};

class SurfacePairMinima : public testing::TestWithParam<MinimaCase> {};

TEST_P(SurfacePairMinima, EveryLocalMinimumHasAnEntry) {
    const MinimaCase& mc = GetParam();
    std::mt19937 rng(20261219);
    int several = 0, anyApart = 0;
    for (int trial = 0; trial < 200; ++trial) {
        SCOPED_TRACE(testing::Message() << "trial " << trial);
        auto [a, b] = mc.make(rng);
        const auto d = SurfaceSurfaceDist::Create(a.get(), b.get(), &kTol);
        ASSERT_NE(d, nullptr);
        d->Compute();
        const double best = CheckPairEntries(*d, SurfacePairCheck(*a, *b));
        if (testing::Test::HasFatalFailure()) return;
        const Surface3d& sampled = mc.sampleFirst ? *a : *b;
        const Surface3d& measured = mc.sampleFirst ? *b : *a;
        const bool compact = sampled.GetType() == SurfaceTorus;
        // A cone is sampled from its apex to beyond the other's reach.
        const SurfaceSampler s = SamplerOfSurface(sampled, AnchorOf(measured), 10.0);
        const auto f = [&](const Point3d& p) { return SurfaceDistance(measured, p); };
        const std::vector<GridMinimum> minima = GridMinima(s, compact, f);
        double truth = INFINITY;
        for (const GridMinimum& m : minima) truth = std::fmin(truth, m.value);
        // Never nearer than the surfaces are.
        if (std::isfinite(best) && std::isfinite(truth)) { EXPECT_GE(best, truth - 1e-7); }
        int apart = 0;
        for (const GridMinimum& m : minima) {
            if (m.value < kCrossingMargin) continue;
            ++apart;
            if (compact && !LowestAcrossTheTube(s, f, m)) continue;
            const Point3d p = s.at(m.u, m.v);
            bool found = false;
            for (size_t i = 0; i < d->distances.size() && !found; ++i) {
                const Curve3d& side = mc.sampleFirst ? *d->closestA[i] : *d->closestB[i];
                // A closest set (a circle or line) holds the point somewhere.
                const double off = side.GetKind() == CurvePoint ? Dist(At(side, 0.0), p)
                                                                : CurveDistance(side, p);
                found = std::fabs(d->distances[i] - m.value) < kTruthTol && off < 1e-3;
            }
            EXPECT_TRUE(found) << "no entry for the minimum " << m.value << " at (" << p.x << ", "
                               << p.y << ", " << p.z << ")";
        }
        several += apart >= 2 ? 1 : 0;
        anyApart += apart >= 1 ? 1 : 0;
    }
    EXPECT_GE(anyApart, mc.minApart) << "too few configurations apart";
    EXPECT_GE(several, mc.minSeveral) << "too few configurations with several minima";
}

INSTANTIATE_TEST_SUITE_P(Pairs, SurfacePairMinima, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
