// Seeded random pairs of exact parts (the random-pair table's generator, the
// kinds the peer can build too), apart by a gap from a few tolerances to half
// their size, measured by our computeDistance and by OpenCASCADE's distance
// on the same solids: per kind of pair, the median, 90th percentile and
// largest cost of one pair's query, each pair placed at the origin and again
// 1e6 away (the same relative placement), with the largest error of each
// system against the oracle.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ExactFixture.h"
#include "RandomPairs.h"
#include "engine/Vexil_wrapper.h"
#include "geometry/Globals.h"

#ifdef VEXIL_BENCH_OCCT
#include "OcctPeer.h"
#endif

namespace exactbench {
namespace {

using analytic::Pose;
using analytic::V3;
using analytic::operator-;
using analytic::operator*;

constexpr uint64_t kRandomSeed = 0x5eed0026;
constexpr int kPairsPerKind = 8;
// The least gap of a row, in the engine's default tolerances: a pair the
// oracle finds apart by less is in contact for the engine, which rightly
// answers it as colliding.
constexpr double kLeastGapTolerances = 4.0;

// The peer's recipe of an oracle kind at the given scale; false for kinds
// it has none for.
bool RecipeOf(const oracle::PartSpec& s, double scale, exactbench::PartSpec& out) {
    const auto& p = s.p;
    const double k = scale;
    out.name = oracle::KindName(s.kind);
    switch (s.kind) {
        case oracle::kBox:
        case oracle::kBlock:
        case oracle::kPlate: out.recipe = Recipe::kBox, out.p = {k * p[0], k * p[1], k * p[2], 0, 0, 0}; return true;
        case oracle::kCylinder: out.recipe = Recipe::kCylinder, out.p = {k * p[0], k * p[1], k * p[2], 0, 0, 0}; return true;
        case oracle::kBoreBlock:
        case oracle::kHolePlate: out.recipe = Recipe::kBore, out.p = {k * p[0], k * p[1], k * p[2], k * p[3], 0, 0}; return true;
        case oracle::kSphere: out.recipe = Recipe::kSphereZone, out.p = {k * p[0], -analytic::kPi / 2, analytic::kPi / 2, 0, 0, 0}; return true;
        case oracle::kSphereCap: out.recipe = Recipe::kSphereZone, out.p = {k * p[0], p[1], analytic::kPi / 2, 0, 0, 0}; return true;
        case oracle::kSphereBand: out.recipe = Recipe::kSphereZone, out.p = {k * p[0], p[1], p[2], 0, 0, 0}; return true;
        case oracle::kFrustum: out.recipe = Recipe::kFrustum, out.p = {k * p[0], k * p[1], k * p[2], k * p[3], 0, 0}; return true;
        case oracle::kTorusPatch: out.recipe = Recipe::kTorusPatch, out.p = {k * p[0], k * p[1], 0, p[2], p[3], p[3] + 2.5}; return true;
        case oracle::kTorusRing: out.recipe = Recipe::kTorusPatch, out.p = {k * p[0], k * p[1], 0, analytic::kTwoPi, 0, analytic::kTwoPi}; return true;
        case oracle::kEllipseExtrusion: out.recipe = Recipe::kExtrudedEllipse, out.p = {k * p[0], k * p[1], k * p[2], 0, 0, 0}; return true;
        case oracle::kRevolvedLine: out.recipe = Recipe::kRevolvedLine, out.p = {k * p[0], k * p[1], k * p[2], k * p[3], 0, 0}; return true;
        default: return false;
    }
}

std::string Family(int kind) {
    switch (kind) {
        case oracle::kBox: case oracle::kBlock: case oracle::kPlate: return "box";
        case oracle::kBoreBlock: case oracle::kHolePlate: return "bore";
        case oracle::kSphere: case oracle::kSphereCap: case oracle::kSphereBand: return "sphere";
        case oracle::kTorusPatch: case oracle::kTorusRing: return "torus";
        case oracle::kEllipseExtrusion: return "extrusion";
        case oracle::kRevolvedLine: return "revolution";
        default: return oracle::KindName(kind);
    }
}

// One pair at unit scale: b's placement in a's frame and the oracle's gap.
struct Row {
    oracle::PartSpec a, b;
    analytic::Part partA, partB;
    Pose local;
    double truth = 0.0;
};

const char* const kFamilies[] = {"bore", "box", "cylinder", "extrusion", "frustum", "revolution", "sphere", "torus"};

// The pairs of each kind of pair, the first kPairsPerKind among the seeded
// sequence's first pairs that end apart by a few tolerances at least (built
// at the first use).
std::map<std::string, std::vector<Row>>& Rows() {
    static std::map<std::string, std::vector<Row>> rows = [] {
        std::map<std::string, std::vector<Row>> out;
        exactbench::PartSpec unused;
        for (int i = 0; i < 3000; ++i) {
            oracle::RandomPair rp = oracle::MakePair(kRandomSeed, i);
            if (rp.truth.state != oracle::State::kApart) continue;
            if (rp.truth.gap / rp.poseA.s < kLeastGapTolerances * vexil::kDefaultLinearTolerance) continue;
            if (!RecipeOf(rp.a, 1, unused) || !RecipeOf(rp.b, 1, unused)) continue;
            std::string fa = Family(rp.a.kind), fb = Family(rp.b.kind);
            if (fb < fa) std::swap(fa, fb);
            auto& list = out[fa + "/" + fb];
            if (int(list.size()) == kPairsPerKind) continue;
            Row r;
            r.a = rp.a;
            r.b = rp.b;
            r.partA = rp.partA;
            r.partB = rp.partB;
            r.local = analytic::Relative(rp.poseA, rp.poseB);
            r.truth = rp.truth.gap / rp.poseA.s;
            list.push_back(std::move(r));
        }
        return out;
    }();
    return rows;
}

std::vector<std::string> RowNames() {
    std::vector<std::string> names;
    for (size_t i = 0; i < std::size(kFamilies); ++i)
        for (size_t j = i; j < std::size(kFamilies); ++j) names.push_back(std::string(kFamilies[i]) + "/" + kFamilies[j]);
    return names;
}

// The rows of a kind of pair; none skips the benchmark.
std::vector<Row>* RowsOf(benchmark::State& state, const std::string& name) {
    const auto it = Rows().find(name);
    if (it == Rows().end() || it->second.empty()) {
        state.SkipWithError("no pair of this kind among the seeded pairs");
        return nullptr;
    }
    return &it->second;
}

// A placement of the pair: a turned and moved by offset, b after it.
std::pair<Pose, Pose> Placement(const Row& r, double offset) {
    const Pose a = Pose::Make({0.3, -1, 2}, 2.2, (offset / std::sqrt(3.0)) * V3{1, -1, 1});
    return {a, a.After(r.local)};
}

double Quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[size_t(std::min<double>(double(v.size() - 1), std::floor(q * double(v.size() - 1) + 0.5)))];
}

void Counters(benchmark::State& state, const std::vector<double>& costs, double worstError) {
    state.counters["median_us"] = Quantile(costs, 0.5) * 1e6;
    state.counters["p90_us"] = Quantile(costs, 0.9) * 1e6;
    state.counters["max_us"] = Quantile(costs, 1.0) * 1e6;
    state.counters["worst_err"] = worstError;
    state.counters["pairs"] = double(costs.size());
}

// Times each pair's query once per round, keeping each pair's fastest.
template <typename Query>
void TimePairs(benchmark::State& state, size_t n, Query query, std::vector<double>& best) {
    best.assign(n, 1e300);
    for (auto _ : state)
        for (size_t i = 0; i < n; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            query(i);
            const double dt = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            best[i] = std::min(best[i], dt);
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(n));
}

void BM_RandomPairDistance(benchmark::State& state, const std::string& name, double offset) {
    std::vector<Row>* list = RowsOf(state, name);
    if (!list) return;
    std::vector<std::unique_ptr<EnginePair>> engines;
    double worst = 0.0;
    for (Row& r : *list) {
        engines.push_back(std::make_unique<EnginePair>(r.partA, r.partB, false));
        const auto [pa, pb] = Placement(r, offset);
        engines.back()->Place(pa, pb);
        double d = -1, p[3], q[3];
        const int status = engines.back()->engine()->computeDistance(engines.back()->a(), engines.back()->b(), 0.0, &d, p, q);
        worst = std::max(worst, status == 0 ? std::fabs(d - r.truth) : 1e300);
    }
    std::vector<double> best;
    TimePairs(state, engines.size(), [&](size_t i) {
        double d = 0, p[3], q[3];
        benchmark::DoNotOptimize(engines[i]->engine()->computeDistance(engines[i]->a(), engines[i]->b(), 0.0, &d, p, q));
    }, best);
    Counters(state, best, worst);
}

#ifdef VEXIL_BENCH_OCCT
void BM_RandomPairDistanceOcct(benchmark::State& state, const std::string& name, double offset) {
    std::vector<Row>* list = RowsOf(state, name);
    if (!list) return;
    std::vector<occt::Shape> a, b;
    double worst = 0.0;
    for (const Row& r : *list) {
        exactbench::PartSpec sa, sb;
        RecipeOf(r.a, 1, sa);
        RecipeOf(r.b, r.local.s, sb);
        const auto [pa, pb] = Placement(r, offset);
        a.push_back(occt::Shape::OfPart(sa).Moved(pa));
        b.push_back(occt::Shape::OfPart(sb).Moved(pb));
        const occt::DistanceAnswer d = occt::Distance(a.back(), b.back());
        worst = std::max(worst, d.done ? std::fabs(d.distance - r.truth) : 1e300);
    }
    std::vector<double> best;
    TimePairs(state, a.size(), [&](size_t i) { benchmark::DoNotOptimize(occt::Distance(a[i], b[i])); }, best);
    Counters(state, best, worst);
}
#endif

const bool kRegistered = [] {
    for (const std::string& name : RowNames())
        for (const double offset : {0.0, 1e6}) {
            const std::string suffix = name + (offset == 0 ? "/origin" : "/offset1e6");
            benchmark::RegisterBenchmark(("BM_RandomPairDistance/" + suffix).c_str(), BM_RandomPairDistance, name, offset)
                ->Unit(benchmark::kMicrosecond)
                ->MinTime(0.05);
#ifdef VEXIL_BENCH_OCCT
            benchmark::RegisterBenchmark(("BM_RandomPairDistanceOcct/" + suffix).c_str(), BM_RandomPairDistanceOcct, name,
                                         offset)
                ->Unit(benchmark::kMicrosecond)
                ->MinTime(0.05);
#endif
        }
    return true;
}();

}  // namespace
}  // namespace exactbench
