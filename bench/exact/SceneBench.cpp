// ComputeCollision on scenes of 100 and 1000 instances of the analytic
// parts, jittered on a grid so that neighbours meet, under random rotations.
// Cold runs build the engine, the sets and instances and compute; warm runs
// move every instance in place and compute again. Threads: 0 is the serial
// midphase, 1 to 8 the parallel one limited to that many workers. Every
// pair stops at its first colliding face pair, the counterpart of FCL's
// first contact. With FCL installed the same scene goes through its dynamic
// AABB tree over meshes of chord error 1e-4 and 1e-6, after its pairs are
// compared with ours: pairs on which the two differ are settled by the
// dense oracle, and those within the meshes' error band are counted apart.
#include <benchmark/benchmark.h>
#include <tbb/global_control.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "ExactFixture.h"
#include "engine/vexilcore.h"

#ifdef VEXIL_BENCH_FCL
#include "FclPeer.h"
#endif

namespace exactbench {
namespace {

using analytic::Pose;
using PairSet = std::set<std::pair<size_t, size_t>>;

constexpr double kSpacing = 1.15;
constexpr double kHostTolerance = 1e-6;

struct SceneData {
    std::vector<size_t> part;
    std::vector<Pose> pose;
};

const SceneData& SceneOf(int instances) {
    static std::map<int, SceneData> scenes;
    auto it = scenes.find(instances);
    if (it != scenes.end()) return it->second;
    SceneData s;
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> jitter(-0.2, 0.2), unit(-1, 1), angle(0, 6.283185307179586);
    const int side = int(std::ceil(std::cbrt(double(instances))));
    for (int i = 0; i < instances; ++i) {
        const int x = i % side, y = (i / side) % side, z = i / (side * side);
        s.part.push_back(size_t(i) % kPartCount);
        const analytic::V3 axis{unit(rng), unit(rng), unit(rng) + 2.5};
        s.pose.push_back(Pose::Make(axis, angle(rng),
                                    {kSpacing * x + jitter(rng), kSpacing * y + jitter(rng),
                                     kSpacing * z + jitter(rng)}));
    }
    return scenes.emplace(instances, std::move(s)).first->second;
}

class EngineScene {
public:
    EngineScene(const SceneData& data, int threads) : engine_(vexilCreateEngine()) {
        analytic::TheHost().chordError = gEngineChord;
        analytic::Install(engine_);
        engine_->setTolerance(kHostTolerance);
        engine_->setParallelMidphase(threads > 0);
        // The analytic host reads only its own constant parts.
        engine_->setCallbacksThreadSafe(true);
        auto& parts = Parts();
        for (analytic::Part& p : parts) sets_.push_back(analytic::CreateSet(engine_, p));
        ids_.resize(data.part.size());
        for (size_t i = 0; i < data.part.size(); ++i) {
            ids_[i] = i;
            Vexil_Instance* instance = nullptr;
            const auto m = data.pose[i].Matrix();
            engine_->createInstance(&ids_[i], sets_[data.part[i]]->set, &instance, m.data());
            instances_.push_back(instance);
        }
    }
    ~EngineScene() { vexilDeleteEngine(engine_); }
    EngineScene(const EngineScene&) = delete;
    EngineScene& operator=(const EngineScene&) = delete;

    int Compute() {
        bool colliding = false;
        engine_->ComputeCollision(CollisionInstancePairs, &colliding);
        int count = 0;
        engine_->getCollidingInstancePairs(0, nullptr, nullptr, &count);
        return count;
    }
    void MoveAllInPlace() {
        const Pose identity;
        const auto m = identity.Matrix();
        for (Vexil_Instance* i : instances_) engine_->transformInstance(i, m.data());
    }
    PairSet Pairs() {
        int count = 0;
        engine_->getCollidingInstancePairs(0, nullptr, nullptr, &count);
        std::vector<void*> a(size_t(count) + 1), b(size_t(count) + 1);
        engine_->getCollidingInstancePairs(count, a.data(), b.data(), &count);
        PairSet out;
        for (int k = 0; k < count; ++k)
            out.insert(std::minmax(*static_cast<size_t*>(a[size_t(k)]), *static_cast<size_t*>(b[size_t(k)])));
        return out;
    }
    // Status and distance of computeDistance on two instances.
    int Distance(size_t a, size_t b, double& d) {
        double pa[3], pb[3];
        return engine_->computeDistance(instances_[a], instances_[b], 0.0, &d, pa, pb);
    }

private:
    Vexil_Engine* engine_;
    std::vector<std::unique_ptr<analytic::SetHandles>> sets_;
    std::vector<size_t> ids_;
    std::vector<Vexil_Instance*> instances_;
};

std::unique_ptr<tbb::global_control> LimitThreads(int threads) {
    return std::make_unique<tbb::global_control>(tbb::global_control::max_allowed_parallelism,
                                                 size_t(std::max(1, threads)));
}

// Arguments: instances, threads.
void BM_SceneCold(benchmark::State& state) {
    const SceneData& data = SceneOf(int(state.range(0)));
    const int threads = int(state.range(1));
    const auto limit = LimitThreads(threads);
    int pairs = 0;
    for (auto _ : state) {
        EngineScene scene(data, threads);
        pairs = scene.Compute();
    }
    state.counters["pairs"] = pairs;
}

void BM_SceneWarm(benchmark::State& state) {
    const SceneData& data = SceneOf(int(state.range(0)));
    const int threads = int(state.range(1));
    const auto limit = LimitThreads(threads);
    EngineScene scene(data, threads);
    scene.Compute();
    scene.MoveAllInPlace();
    scene.Compute();  // result lists at their working size
    int pairs = 0;
    long long counted = 0;
    for (auto _ : state) {
        scene.MoveAllInPlace();
        const long long before = gAllocations.load();
        pairs = scene.Compute();
        counted += gAllocations.load() - before;
    }
    state.counters["pairs"] = pairs;
    state.counters["allocs"] = double(counted) / double(state.iterations());
}

void SceneArgs(benchmark::internal::Benchmark* b) {
    for (int n : {100, 1000})
        for (int threads : {0, 1, 2, 4, 8}) b->Args({n, threads});
}
// Wall time: the parallel rows' work runs on other threads.
BENCHMARK(BM_SceneCold)->Apply(SceneArgs)->Unit(benchmark::kMillisecond)->MinTime(0.2)->UseRealTime();
BENCHMARK(BM_SceneWarm)->Apply(SceneArgs)->Unit(benchmark::kMillisecond)->MinTime(0.2)->UseRealTime();

#ifdef VEXIL_BENCH_FCL
// The chord errors of the peer's rows, in their order.
constexpr double kChords[] = {kCoarseChord, kFineChord};
// Differing pairs settled by the oracle in one row, at most.
constexpr size_t kOracleChecks = 40;
constexpr int kSettleSamples = 16;
constexpr double kInsideChord = 1e-3;

struct Comparison {
    double oursPairs = 0, fclPairs = 0;
    double inBand = 0;     // the oracle's boundary distance within the meshes' error band
    double contained = 0;  // ours only, one part inside the other: meshes meet nowhere
    double fclWrong = 0;   // FCL only, the boundaries apart beyond the band
    double oursWrong = 0;  // ours only, apart beyond the band, neither part inside the other
};

// Whether the placed point q lies inside the closed part: the crossings of a
// ray from q with the part's fine mesh, counted (an open part holds nothing).
bool Inside(const analytic::Part& part, const Pose& pose, const analytic::V3& q) {
    if (!part.closed) return false;
    // q in the part's coordinates: R^T (q - t) / s.
    const analytic::V3 w{q[0] - pose.t[0], q[1] - pose.t[1], q[2] - pose.t[2]};
    const analytic::V3 local{(pose.R[0] * w[0] + pose.R[3] * w[1] + pose.R[6] * w[2]) / pose.s,
                             (pose.R[1] * w[0] + pose.R[4] * w[1] + pose.R[7] * w[2]) / pose.s,
                             (pose.R[2] * w[0] + pose.R[5] * w[1] + pose.R[8] * w[2]) / pose.s};
    const analytic::V3 d = analytic::Unit({0.5477, 0.3162, 0.7746});
    int crossings = 0;
    for (const analytic::Face& f : part.faces) {
        const analytic::Mesh m = analytic::Tessellate(f, kInsideChord);
        for (const auto& t : m.triangles) {
            // Moeller-Trumbore.
            const analytic::V3 a = m.vertices[size_t(t[0])], b = m.vertices[size_t(t[1])],
                               c = m.vertices[size_t(t[2])];
            const analytic::V3 e1{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
            const analytic::V3 e2{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
            const analytic::V3 p = analytic::Cross(d, e2);
            const double det = analytic::Dot(e1, p);
            if (std::fabs(det) < 1e-15) continue;
            const analytic::V3 s0{local[0] - a[0], local[1] - a[1], local[2] - a[2]};
            const double u = analytic::Dot(s0, p) / det;
            if (u < 0 || u > 1) continue;
            const analytic::V3 qv = analytic::Cross(s0, e1);
            const double v = analytic::Dot(d, qv) / det;
            if (v < 0 || u + v > 1) continue;
            if (analytic::Dot(e2, qv) / det > 0) ++crossings;
        }
    }
    return crossings % 2 == 1;
}

// A point of the part's first face, placed.
analytic::V3 SomePoint(const analytic::Part& part, const Pose& pose) {
    const analytic::Face& f = part.faces.front();
    return pose(f.at((f.u0 + f.u1) / 2, (f.v0 + f.v1) / 2));
}

// Our pairs against FCL's; every pair on which they differ is settled by
// the dense oracle (and, for ours only, by whether one part lies inside the
// other) and printed.
Comparison Compare(const SceneData& data, const PairSet& fcl, double chord) {
    // The cold and warm rows of a scene and chord find the same pairs.
    static std::map<std::pair<size_t, double>, Comparison> done;
    const auto key = std::make_pair(data.part.size(), chord);
    if (const auto it = done.find(key); it != done.end()) return it->second;
    EngineScene ours(data, 0);
    ours.Compute();
    const PairSet mine = ours.Pairs();
    Comparison c;
    c.oursPairs = double(mine.size());
    c.fclPairs = double(fcl.size());
    const double band = 2 * chord;
    const auto& parts = Parts();
    size_t checked = 0;
    const auto settle = [&](const std::pair<size_t, size_t>& p, bool oursOnly) {
        const analytic::Part& a = parts[data.part[p.first]];
        const analytic::Part& b = parts[data.part[p.second]];
        const Pose& pa = data.pose[p.first];
        const Pose& pb = data.pose[p.second];
        const double d = analytic::PartDistance(a, pa, b, pb, kSettleSamples).distance;
        const char* verdict = nullptr;
        if (d <= band) {
            ++c.inBand;
            verdict = "in the band";
        } else if (!oursOnly) {
            ++c.fclWrong;
            verdict = "FCL wrong";
        } else if (Inside(a, pa, SomePoint(b, pb)) || Inside(b, pb, SomePoint(a, pa))) {
            ++c.contained;
            verdict = "contained";
        } else {
            ++c.oursWrong;
            verdict = "ours wrong";
        }
        std::fprintf(stderr, "  %zu instances, chord %g: %s only %zu/%zu (%s/%s), oracle %.3g: %s\n",
                     data.part.size(), chord, oursOnly ? "ours" : "FCL", p.first, p.second,
                     a.name.c_str(), b.name.c_str(), d, verdict);
    };
    for (const auto& p : mine)
        if (!fcl.count(p) && checked++ < kOracleChecks) settle(p, true);
    for (const auto& p : fcl)
        if (!mine.count(p) && checked++ < kOracleChecks) settle(p, false);
    done.emplace(key, c);
    return c;
}

std::vector<std::shared_ptr<fcl_peer::Mesh>> BuildModels(const std::vector<fcl_peer::Soup>& soups) {
    std::vector<std::shared_ptr<fcl_peer::Mesh>> out;
    for (const auto& s : soups) out.push_back(std::make_shared<fcl_peer::Mesh>(s));
    return out;
}

std::vector<fcl_peer::Soup> Soups(double chord) {
    std::vector<fcl_peer::Soup> out;
    for (const analytic::Part& p : Parts()) out.push_back(fcl_peer::Tessellated(p, chord));
    return out;
}

void MeshCounters(benchmark::State& state, const std::vector<std::shared_ptr<fcl_peer::Mesh>>& models) {
    double triangles = 0, bytes = 0;
    for (const auto& m : models) {
        triangles += double(m->triangles);
        bytes += double(m->bytes);
    }
    state.counters["triangles"] = triangles;
    state.counters["MB"] = bytes / 1e6;
}

void ComparisonCounters(benchmark::State& state, const Comparison& c) {
    state.counters["ours_pairs"] = c.oursPairs;
    state.counters["fcl_pairs"] = c.fclPairs;
    state.counters["in_band"] = c.inBand;
    state.counters["contained"] = c.contained;
    state.counters["fcl_wrong"] = c.fclWrong;
    state.counters["ours_wrong"] = c.oursWrong;
}

// Arguments: instances, chord index. Cold: the models built from the
// host's triangles (the tessellation itself untimed), the tree and the
// collision.
void BM_SceneColdFcl(benchmark::State& state) {
    const SceneData& data = SceneOf(int(state.range(0)));
    const double chord = kChords[state.range(1)];
    const std::vector<fcl_peer::Soup> soups = Soups(chord);
    std::vector<std::shared_ptr<fcl_peer::Mesh>> models = BuildModels(soups);
    const PairSet first = fcl_peer::Scene(models, data.part, data.pose).CollidingPairs();
    const Comparison c = Compare(data, first, chord);
    MeshCounters(state, models);
    models.clear();
    for (auto _ : state) {
        const auto built = BuildModels(soups);
        fcl_peer::Scene scene(built, data.part, data.pose);
        benchmark::DoNotOptimize(scene.CollidingPairs());
    }
    ComparisonCounters(state, c);
}

void BM_SceneWarmFcl(benchmark::State& state) {
    const SceneData& data = SceneOf(int(state.range(0)));
    const double chord = kChords[state.range(1)];
    const auto models = BuildModels(Soups(chord));
    fcl_peer::Scene scene(models, data.part, data.pose);
    const Comparison c = Compare(data, scene.CollidingPairs(), chord);
    long long counted = 0;
    for (auto _ : state) {
        scene.MoveAllInPlace();
        const long long before = gAllocations.load();
        benchmark::DoNotOptimize(scene.CollidingPairs());
        counted += gAllocations.load() - before;
    }
    MeshCounters(state, models);
    ComparisonCounters(state, c);
    state.counters["allocs"] = double(counted) / double(state.iterations());
}

void FclSceneArgs(benchmark::internal::Benchmark* b) {
    for (int n : {100, 1000})
        for (int chord : {0, 1}) b->Args({n, chord});
}
// One cold run each: the fine models take seconds to build.
BENCHMARK(BM_SceneColdFcl)->Apply(FclSceneArgs)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SceneWarmFcl)->Apply(FclSceneArgs)->Unit(benchmark::kMillisecond)->MinTime(0.2);
#endif

}  // namespace
}  // namespace exactbench
