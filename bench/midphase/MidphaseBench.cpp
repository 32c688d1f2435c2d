// The midphase on tessellated scenes: two spheres of 1k, 10k or 100k
// triangles overlapping, grazing at a small gap or apart, and assemblies of
// 500, 2000 and 20,000 instances of four parts. Cold runs build the engine,
// load the meshes and trees and compute; warm runs move every instance in
// place and compute again on the kept trees. Threads: 0 is the serial
// midphase, 1 to 8 the parallel one limited to that many workers. Modes: 0
// stops each pair at its first colliding face pair (the counterpart of FCL's
// first contact), 2 finds every colliding face pair. Warm runs count the
// heap allocations of a computation (a counting operator new), and the
// scaling runs report the parallel warm time as a speed-up over the serial
// one, beside the serial broadphase's time and the speed-up it allows. With
// FCL installed the same meshes and placements go through its OBBRSS models
// and dynamic AABB tree, after a check that both find the same
// colliding pairs. The tree distance rows take two fine bands of long
// slanted triangles (a cone and a twisted band, the mesh a revolved line
// gives at a small chord error) 0.05 apart, ours beside FCL's distance on the
// same triangles.
#include <benchmark/benchmark.h>
#include <tbb/global_control.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "AllocationCount.h"
#include "TessellatedParts.h"
#include "engine/OBBTree.h"
#include "engine/Triangle.h"
#include "engine/vexilcore.h"

#ifdef VEXIL_BENCH_FCL
#include <fcl/broadphase/broadphase_dynamic_AABB_tree.h>
#include <fcl/geometry/bvh/BVH_model.h>
#include <fcl/math/bv/OBBRSS.h>
#include <fcl/narrowphase/collision.h>
#include <fcl/narrowphase/collision_object.h>
#include <fcl/narrowphase/distance.h>
#endif

using benchcommon::gAllocations;

namespace {

using assembly::Part;
using assembly::Placement;

// Scene codes: 3 * size + placement for the sphere pairs, then the
// assemblies.
constexpr int kPairScenes = 9;
constexpr int kAssembly500 = 9;
constexpr int kAssembly2000 = 10;
constexpr int kAssembly20000 = 11;
constexpr double kGrazingGap = 1e-3;

struct SceneData {
    std::vector<Part> parts;
    std::vector<std::pair<size_t, Placement>> instances;  // part index, placement
};

// Sphere of about n triangles (2 slices stacks).
Part SphereOf(int n) {
    const int stacks = int(std::lround(std::sqrt(n / 4.0)));
    return assembly::Sphere(0, 0, 0, 1.0, 2 * stacks, stacks);
}

SceneData MakeScene(int code) {
    SceneData s;
    if (code < kPairScenes) {
        const int sizes[3] = {1000, 10000, 100000};
        s.parts.push_back(SphereOf(sizes[code / 3]));
        const double offsets[3] = {1.0, 2.0 + kGrazingGap, 4.0};
        s.instances.push_back({0, Placement()});
        s.instances.push_back({0, Placement(offsets[code % 3], 0, 0, 0.3)});
        return s;
    }
    s.parts = {assembly::Box(0, 0, 0, 1.0, 0.6, 0.4), assembly::Cylinder(0.35, -1.2, 1.2, 32),
               assembly::Sphere(0, 0, 0, 0.7, 32, 16), assembly::Torus(1.2, 0.3, 48, 16)};
    const int n = code == kAssembly500 ? 500 : (code == kAssembly2000 ? 2000 : 20000);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> jitter(-0.5, 0.5), angle(0, 6.283185307179586);
    const int side = int(std::ceil(std::cbrt(double(n))));
    for (int i = 0; i < n; ++i) {
        const int x = i % side, y = (i / side) % side, z = i / (side * side);
        s.instances.push_back({size_t(i) % s.parts.size(),
                               Placement(2.4 * x + jitter(rng), 2.4 * y + jitter(rng),
                                         2.4 * z + jitter(rng), angle(rng))});
    }
    return s;
}

class EngineScene {
public:
    EngineScene(SceneData& data, int threads) : engine_(vexilCreateEngine()) {
        assembly::Install(engine_);
        engine_->setParallelMidphase(threads > 0);
        std::vector<Vexil_Set*> sets;
        for (Part& p : data.parts) sets.push_back(assembly::CreateSet(engine_, p));
        for (size_t i = 0; i < data.instances.size(); ++i) {
            Vexil_Instance* instance = nullptr;
            engine_->createInstance(reinterpret_cast<void*>(i + 1), sets[data.instances[i].first],
                                    &instance, data.instances[i].second.m);
            instances_.push_back(instance);
        }
    }
    ~EngineScene() { vexilDeleteEngine(engine_); }
    EngineScene(const EngineScene&) = delete;
    EngineScene& operator=(const EngineScene&) = delete;

    int Compute(int mode = CollisionFacePairs) {
        bool colliding = false;
        engine_->ComputeCollision(mode, &colliding);
        int count = 0;
        engine_->getCollidingInstancePairs(0, nullptr, nullptr, &count);
        return count;
    }
    void MoveAllInPlace() {
        const Placement identity;
        for (Vexil_Instance* i : instances_) engine_->transformInstance(i, identity.m);
    }
    std::set<std::pair<size_t, size_t>> Pairs() {
        int count = 0;
        engine_->getCollidingInstancePairs(0, nullptr, nullptr, &count);
        std::vector<void*> a(size_t(count) + 1), b(size_t(count) + 1);
        engine_->getCollidingInstancePairs(count, a.data(), b.data(), &count);
        std::set<std::pair<size_t, size_t>> out;
        for (int k = 0; k < count; ++k) {
            const size_t x = reinterpret_cast<size_t>(a[size_t(k)]) - 1;
            const size_t y = reinterpret_cast<size_t>(b[size_t(k)]) - 1;
            out.insert(std::minmax(x, y));
        }
        return out;
    }

private:
    Vexil_Engine* engine_;
    std::vector<Vexil_Instance*> instances_;
};

std::unique_ptr<tbb::global_control> LimitThreads(int threads) {
    return std::make_unique<tbb::global_control>(tbb::global_control::max_allowed_parallelism,
                                                 size_t(std::max(1, threads)));
}

// Arguments: scene, threads, mode.
void BM_Cold(benchmark::State& state) {
    SceneData data = MakeScene(int(state.range(0)));
    const int threads = int(state.range(1));
    const int mode = int(state.range(2));
    const auto limit = LimitThreads(threads);
    int pairs = 0;
    for (auto _ : state) {
        EngineScene scene(data, threads);
        pairs = scene.Compute(mode);
    }
    state.counters["pairs"] = pairs;
}

void BM_Warm(benchmark::State& state) {
    SceneData data = MakeScene(int(state.range(0)));
    const int threads = int(state.range(1));
    const int mode = int(state.range(2));
    const auto limit = LimitThreads(threads);
    EngineScene scene(data, threads);
    scene.Compute(mode);
    scene.MoveAllInPlace();
    scene.Compute(mode);  // result lists at their working size
    int pairs = 0;
    long long counted = 0;
    for (auto _ : state) {
        scene.MoveAllInPlace();
        const long long before = gAllocations.load();
        pairs = scene.Compute(mode);
        counted += gAllocations.load() - before;
    }
    state.counters["pairs"] = pairs;
    state.counters["allocs"] = double(counted) / double(state.iterations());
}

// Warm computations timed one by one: the best serial time, measured before
// the loop, over the best time with the given number of threads.
double BestWarmMs(EngineScene& scene, int runs, int mode = CollisionFacePairs) {
    double best = 1e300;
    for (int r = 0; r < runs; ++r) {
        scene.MoveAllInPlace();
        const auto t0 = std::chrono::steady_clock::now();
        scene.Compute(mode);
        const std::chrono::duration<double, std::milli> ms = std::chrono::steady_clock::now() - t0;
        best = std::min(best, ms.count());
    }
    return best;
}

void BM_Scaling(benchmark::State& state) {
    SceneData data = MakeScene(int(state.range(0)));
    const int threads = int(state.range(1));
    double serial = 0.0, broadphase = 0.0;
    {
        EngineScene scene(data, 0);
        scene.Compute();
        serial = BestWarmMs(scene, 10);
        // The broadphase alone (its candidates become the results): the part
        // of a computation that runs on one thread whatever the limit.
        broadphase = BestWarmMs(scene, 10, CollisionBroadphasePairs);
    }
    const auto limit = LimitThreads(threads);
    EngineScene scene(data, threads);
    scene.Compute();
    double best = 1e300;
    for (auto _ : state) best = std::min(best, BestWarmMs(scene, 1));
    state.counters["serial_ms"] = serial;
    state.counters["best_ms"] = best;
    state.counters["speedup"] = serial / best;
    state.counters["broadphase_ms"] = broadphase;
    // What the speed-up at this many threads can reach with the broadphase
    // serial and the rest split perfectly.
    state.counters["amdahl_limit"] = serial / (broadphase + (serial - broadphase) / std::max(1, threads));
}

void SceneArgs(benchmark::internal::Benchmark* b) {
    for (int scene = 0; scene < kPairScenes; ++scene)
        for (int mode : {CollisionInstancePairs, CollisionFacePairs}) b->Args({scene, 0, mode});
    for (int scene : {kAssembly500, kAssembly2000})
        for (int threads : {0, 1, 2, 4, 8}) b->Args({scene, threads, CollisionFacePairs});
    for (int threads : {0, 8}) b->Args({kAssembly20000, threads, CollisionFacePairs});
}

void ScalingArgs(benchmark::internal::Benchmark* b) {
    for (int scene : {kAssembly2000, kAssembly20000})
        for (int threads : {1, 2, 4, 8}) b->Args({scene, threads});
}

// Two bands of 2 * slices triangles each: a cone band and a twisted band
// beside it, 0.05 apart along x at their nearest.
struct Bands {
    std::vector<Triangle> a, b;
    Transform3d pa, pb;
};

std::vector<Triangle> Band(int slices, double r0, double z0, double r1, double z1, double twist) {
    auto at = [](double r, double angle, double z) {
        return Vector3f{float(r * std::cos(angle)), float(r * std::sin(angle)), float(z)};
    };
    std::vector<Triangle> out;
    for (int i = 0; i < slices; ++i) {
        const double a = 6.283185307179586 * i / slices, b = 6.283185307179586 * (i + 1) / slices;
        const Vector3f p = at(r0, a, z0), q = at(r0, b, z0), s = at(r1, a + twist, z1),
                       t = at(r1, b + twist, z1);
        out.emplace_back(p, q, s);
        out.emplace_back(q, t, s);
    }
    return out;
}

Bands MakeBands(int slices) {
    Bands s;
    s.a = Band(slices, 0.5, 0.0, 0.3, 1.0, 0.0);
    s.b = Band(slices, 0.45, 0.0, 0.25, 1.0, 0.6);
    // The bands' widest circles face each other across the gap.
    s.pa.SetIdentity();
    s.pb.SetIdentity().SetTranslation(Vector3d{0.5 + 0.45 + 0.05, 0.0, 0.0});
    return s;
}

void BM_SlantedDistance(benchmark::State& state) {
    Bands s = MakeBands(int(state.range(0)));
    std::vector<LeafGeometry*> la, lb;
    for (Triangle& t : s.a) la.push_back(&t);
    for (Triangle& t : s.b) lb.push_back(&t);
    const OBBTree ta(la), tb(lb);
    DistanceResult out;
    OBBTree::Distance(&ta, s.pa, &tb, s.pb, 0.0, out);
    long long counted = 0;
    for (auto _ : state) {
        const long long before = gAllocations.load();
        OBBTree::Distance(&ta, s.pa, &tb, s.pb, 0.0, out);
        counted += gAllocations.load() - before;
    }
    state.counters["distance"] = out.distance;
    state.counters["triangles"] = double(s.a.size() + s.b.size());
    state.counters["allocs"] = double(counted) / double(state.iterations());
}

BENCHMARK(BM_SlantedDistance)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_Cold)->Apply(SceneArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Warm)->Apply(SceneArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Scaling)->Apply(ScalingArgs)->Unit(benchmark::kMillisecond)->Iterations(20);

#ifdef VEXIL_BENCH_FCL
using Model = fcl::BVHModel<fcl::OBBRSSd>;

struct FclScene {
    std::vector<std::shared_ptr<Model>> models;
    std::vector<std::unique_ptr<fcl::CollisionObjectd>> objects;
    std::vector<size_t> indices;

    explicit FclScene(const SceneData& data) {
        for (const Part& p : data.parts) {
            auto model = std::make_shared<Model>();
            std::vector<fcl::Vector3d> points;
            std::vector<fcl::Triangle> triangles;
            for (const auto& f : p.faces) {
                const size_t base = points.size();
                for (size_t v = 0; v + 2 < f.vertices.size(); v += 3)
                    points.emplace_back(f.vertices[v], f.vertices[v + 1], f.vertices[v + 2]);
                for (size_t t = 0; t + 2 < f.triangles.size(); t += 3)
                    triangles.emplace_back(base + size_t(f.triangles[t]),
                                           base + size_t(f.triangles[t + 1]),
                                           base + size_t(f.triangles[t + 2]));
            }
            model->beginModel();
            model->addSubModel(points, triangles);
            model->endModel();
            models.push_back(model);
        }
        indices.resize(data.instances.size());
        for (size_t i = 0; i < data.instances.size(); ++i) {
            const double* m = data.instances[i].second.m;
            fcl::Matrix3d r;
            r << m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10];
            auto object = std::make_unique<fcl::CollisionObjectd>(
                models[data.instances[i].first], r, fcl::Vector3d(m[3], m[7], m[11]));
            indices[i] = i;
            object->setUserData(&indices[i]);
            objects.push_back(std::move(object));
        }
    }
};

struct FclPairs {
    std::set<std::pair<size_t, size_t>> pairs;
};

bool CollectPair(fcl::CollisionObjectd* a, fcl::CollisionObjectd* b, void* data) {
    fcl::CollisionRequestd request;
    fcl::CollisionResultd result;
    if (fcl::collide(a, b, request, result) > 0) {
        const size_t x = *static_cast<size_t*>(a->getUserData());
        const size_t y = *static_cast<size_t*>(b->getUserData());
        static_cast<FclPairs*>(data)->pairs.insert(std::minmax(x, y));
    }
    return false;
}

FclPairs RunFcl(FclScene& scene) {
    fcl::DynamicAABBTreeCollisionManagerd manager;
    for (auto& o : scene.objects) manager.registerObject(o.get());
    manager.setup();
    FclPairs out;
    manager.collide(&out, CollectPair);
    return out;
}

void BM_FclCold(benchmark::State& state) {
    SceneData data = MakeScene(int(state.range(0)));
    {
        // The same pairs as ours, or the figures compare different work.
        EngineScene ours(data, 0);
        ours.Compute();
        FclScene scene(data);
        if (RunFcl(scene).pairs != ours.Pairs()) {
            state.SkipWithError("FCL and the engine disagree on the colliding pairs");
            return;
        }
    }
    size_t pairs = 0;
    for (auto _ : state) {
        FclScene scene(data);
        pairs = RunFcl(scene).pairs.size();
    }
    state.counters["pairs"] = double(pairs);
}

void BM_FclWarm(benchmark::State& state) {
    SceneData data = MakeScene(int(state.range(0)));
    FclScene scene(data);
    size_t pairs = 0;
    for (auto _ : state) pairs = RunFcl(scene).pairs.size();
    state.counters["pairs"] = double(pairs);
}

std::shared_ptr<Model> FclModel(const std::vector<Triangle>& mesh) {
    auto model = std::make_shared<Model>();
    std::vector<fcl::Vector3d> points;
    std::vector<fcl::Triangle> triangles;
    for (const Triangle& t : mesh) {
        for (const Vector3f& v : t.vertices) points.emplace_back(v.x, v.y, v.z);
        triangles.emplace_back(points.size() - 3, points.size() - 2, points.size() - 1);
    }
    model->beginModel();
    model->addSubModel(points, triangles);
    model->endModel();
    return model;
}

void BM_SlantedDistanceFcl(benchmark::State& state) {
    const Bands s = MakeBands(int(state.range(0)));
    const fcl::CollisionObjectd a(FclModel(s.a), fcl::Transform3d::Identity());
    fcl::Transform3d tb = fcl::Transform3d::Identity();
    tb.translation() = fcl::Vector3d(s.pb.t.x, s.pb.t.y, s.pb.t.z);
    const fcl::CollisionObjectd b(FclModel(s.b), tb);
    double distance = 0.0;
    for (auto _ : state) {
        fcl::DistanceRequestd request;
        fcl::DistanceResultd result;
        distance = fcl::distance(&a, &b, request, result);
    }
    state.counters["distance"] = distance;
    state.counters["triangles"] = double(s.a.size() + s.b.size());
}
BENCHMARK(BM_SlantedDistanceFcl)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_FclCold)->DenseRange(0, kAssembly20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FclWarm)->DenseRange(0, kAssembly20000)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
