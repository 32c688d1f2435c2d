// Broadphase on scenes of boxes at a fixed density (about one overlapping
// neighbour per box): a full first computation, and a recomputation after
// moving 1 % or 10 % of the boxes. With FCL installed, the same boxes go
// through its dynamic AABB tree manager with an exact box test per pair, so
// both appear in one run. Counters: pairs found (for a recomputation, the
// pairs with a moved box).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/vexilcore.h"

#ifdef VEXIL_BENCH_FCL
#include <fcl/broadphase/broadphase_dynamic_AABB_tree.h>
#include <fcl/geometry/shape/box.h>
#include <fcl/narrowphase/collision.h>
#include <fcl/narrowphase/collision_object.h>
#endif

namespace {

constexpr double kBoxesPerUnitVolume = 0.08;
constexpr int kBoxSizes = 16;

struct Box {
    double half[3];
    double rotation[9];  // row-major
    double centre[3];
    int size;            // index of its box size
};

class SceneMaker {
public:
    explicit SceneMaker(int count) : side_(std::cbrt(count / kBoxesPerUnitVolume)) {
        std::uniform_real_distribution<double> extent(0.3, 0.8);
        for (auto& s : sizes_)
            for (double& h : s) h = extent(rng_);
    }
    const double* Size(int k) const { return sizes_[std::size_t(k)]; }
    Box Make(int size) {
        Box b{};
        for (int i = 0; i < 3; ++i) b.half[i] = sizes_[std::size_t(size)][i];
        b.size = size;
        Place(b);
        return b;
    }
    // A new random place; every other box is rotated about a random axis.
    void Place(Box& b) {
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        for (double& c : b.centre) c = side_ * unit(rng_);
        const double ident[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        std::copy(ident, ident + 9, b.rotation);
        if (unit(rng_) < 0.5) return;
        double u = unit(rng_) - 0.5, v = unit(rng_) - 0.5, w = unit(rng_) - 0.5;
        const double len = std::sqrt(u * u + v * v + w * w);
        u /= len, v /= len, w /= len;
        const double a = 6.283185307179586 * unit(rng_);
        const double c = std::cos(a), s = std::sin(a), t = 1 - c;
        const double r[9] = {t * u * u + c,     t * u * v - s * w, t * u * w + s * v,
                             t * u * v + s * w, t * v * v + c,     t * v * w - s * u,
                             t * u * w - s * v, t * v * w + s * u, t * w * w + c};
        std::copy(r, r + 9, b.rotation);
    }
    std::vector<Box> Scene(int count) {
        std::vector<Box> boxes;
        boxes.reserve(std::size_t(count));
        for (int i = 0; i < count; ++i) boxes.push_back(Make(i % kBoxSizes));
        return boxes;
    }

private:
    double side_;
    double sizes_[kBoxSizes][3];
    std::mt19937 rng_{12345};
};

// Gives the next `moving` boxes new places, striding through the scene from
// next on; moved(i) hands each one to the broadphase being measured.
template <class Moved>
void MoveSome(SceneMaker& maker, std::vector<Box>& boxes, std::size_t moving, std::size_t& next,
              Moved moved) {
    for (std::size_t k = 0; k < moving; ++k, next = (next + 7919) % boxes.size()) {
        maker.Place(boxes[next]);
        moved(next);
    }
}

// ---- this engine -----------------------------------------------------------

void SetBox(void* hostSet, double box[6]) {
    const double* h = static_cast<const double*>(hostSet);
    for (int i = 0; i < 3; ++i) {
        box[i] = -h[i];
        box[i + 3] = h[i];
    }
}

void Matrix(const Box& b, double m[16]) {
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) m[4 * r + c] = b.rotation[3 * r + c];
        m[4 * r + 3] = b.centre[r];
    }
    m[12] = m[13] = m[14] = 0.0;
    m[15] = 1.0;
}

void* Host(std::size_t k) { return reinterpret_cast<void*>(k + 1); }
std::size_t Index(void* host) { return std::size_t(reinterpret_cast<std::uintptr_t>(host)) - 1; }

struct EngineDeleter {
    void operator()(Vexil_Engine* e) const { vexilDeleteEngine(e); }
};

struct EngineScene {
    std::unique_ptr<Vexil_Engine, EngineDeleter> engine{vexilCreateEngine()};
    std::vector<Vexil_Instance*> instances;

    EngineScene(const SceneMaker& maker, const std::vector<Box>& boxes) {
        engine->setSetBoxCallback(SetBox);
        std::vector<Vexil_Set*> sets(kBoxSizes);
        for (int k = 0; k < kBoxSizes; ++k)
            engine->createSet(const_cast<double*>(maker.Size(k)), &sets[std::size_t(k)]);
        instances.resize(boxes.size());
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            double m[16];
            Matrix(boxes[i], m);
            engine->createInstance(Host(i), sets[std::size_t(boxes[i].size)], &instances[i], m);
        }
    }
    int Results() {
        int count = 0;
        engine->getCollidingInstancePairs(0, nullptr, nullptr, &count);
        return count;
    }
    int ResultsWithMoved(const std::vector<char>& moved) {
        const int total = Results();
        std::vector<void*> a(std::size_t(total) + 1), b(std::size_t(total) + 1);
        int count = 0;
        engine->getCollidingInstancePairs(total, a.data(), b.data(), &count);
        int withMoved = 0;
        for (int i = 0; i < count; ++i)
            withMoved += moved[Index(a[std::size_t(i)])] || moved[Index(b[std::size_t(i)])];
        return withMoved;
    }
};

void BM_VexilFull(benchmark::State& state) {
    const int count = int(state.range(0));
    SceneMaker maker(count);
    const std::vector<Box> boxes = maker.Scene(count);
    int pairs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<EngineScene>(maker, boxes);
        state.ResumeTiming();
        bool colliding = false;
        scene->engine->ComputeCollision(CollisionBroadphasePairs, &colliding);
        state.PauseTiming();
        pairs = scene->Results();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["pairs"] = pairs;
}

void BM_VexilMove(benchmark::State& state) {
    const int count = int(state.range(0));
    const auto moving = std::size_t(count * state.range(1) / 100);
    SceneMaker maker(count);
    std::vector<Box> boxes = maker.Scene(count);
    EngineScene scene(maker, boxes);
    bool colliding = false;
    scene.engine->ComputeCollision(CollisionBroadphasePairs, &colliding);
    scene.engine->clearMovedFlags();
    std::vector<char> moved(boxes.size());
    std::size_t next = 0;
    int pairs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::fill(moved.begin(), moved.end(), 0);
        MoveSome(maker, boxes, moving, next, [&](std::size_t i) {
            double m[16];
            Matrix(boxes[i], m);
            scene.engine->SetTransform(scene.instances[i], m);
            moved[i] = 1;
        });
        state.ResumeTiming();
        scene.engine->ComputeCollision(CollisionBroadphasePairs, &colliding);
        state.PauseTiming();
        pairs = scene.ResultsWithMoved(moved);
        scene.engine->clearMovedFlags();
        state.ResumeTiming();
    }
    state.counters["pairs"] = pairs;
}

BENCHMARK(BM_VexilFull)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VexilMove)
    ->ArgsProduct({{1000, 10000, 100000}, {1, 10}})
    ->Unit(benchmark::kMillisecond);

// ---- FCL's dynamic AABB tree -------------------------------------------------
#ifdef VEXIL_BENCH_FCL

using FclObject = fcl::CollisionObjectd;

struct FclScene {
    std::vector<std::shared_ptr<fcl::Boxd>> shapes;
    std::vector<std::unique_ptr<FclObject>> objects;
    std::vector<FclObject*> raw;
    std::vector<std::size_t> index;  // per object, for the user data
    std::vector<char> moved;

    FclScene(const SceneMaker& maker, const std::vector<Box>& boxes) {
        for (int k = 0; k < kBoxSizes; ++k) {
            const double* h = maker.Size(k);
            shapes.push_back(std::make_shared<fcl::Boxd>(2 * h[0], 2 * h[1], 2 * h[2]));
        }
        index.resize(boxes.size());
        moved.assign(boxes.size(), 0);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            objects.push_back(std::make_unique<FclObject>(shapes[std::size_t(boxes[i].size)]));
            index[i] = i;
            objects.back()->setUserData(&index[i]);
            Place(i, boxes[i]);
            raw.push_back(objects.back().get());
        }
    }
    void Place(std::size_t i, const Box& b) {
        fcl::Matrix3d r;
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) r(row, col) = b.rotation[3 * row + col];
        objects[i]->setTransform(r, fcl::Vector3d(b.centre[0], b.centre[1], b.centre[2]));
        objects[i]->computeAABB();
    }
};

struct FclCount {
    const FclScene* scene = nullptr;
    std::size_t query = 0;  // the moved object being queried, or SIZE_MAX for all pairs
    int pairs = 0;
};

std::size_t IndexOf(const FclObject* o) { return *static_cast<const std::size_t*>(o->getUserData()); }

bool CountExact(FclObject* o1, FclObject* o2, void* data) {
    auto* count = static_cast<FclCount*>(data);
    if (o1 == o2) return false;
    if (count->query != SIZE_MAX) {
        // A pair of two moved boxes is counted from its lower index only.
        const std::size_t other = IndexOf(o1) == count->query ? IndexOf(o2) : IndexOf(o1);
        if (count->scene->moved[other] && other < count->query) return false;
    }
    fcl::CollisionRequestd request;
    fcl::CollisionResultd result;
    if (fcl::collide(o1, o2, request, result) > 0) ++count->pairs;
    return false;
}

void BM_FclFull(benchmark::State& state) {
    const int count = int(state.range(0));
    SceneMaker maker(count);
    const std::vector<Box> boxes = maker.Scene(count);
    int pairs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FclScene scene(maker, boxes);
        auto manager = std::make_unique<fcl::DynamicAABBTreeCollisionManagerd>();
        state.ResumeTiming();
        manager->registerObjects(scene.raw);
        manager->setup();
        FclCount c{&scene, SIZE_MAX, 0};
        manager->collide(&c, CountExact);
        pairs = c.pairs;
        state.PauseTiming();
        manager.reset();
        state.ResumeTiming();
    }
    state.counters["pairs"] = pairs;
}

void BM_FclMove(benchmark::State& state) {
    const int count = int(state.range(0));
    const auto moving = std::size_t(count * state.range(1) / 100);
    SceneMaker maker(count);
    std::vector<Box> boxes = maker.Scene(count);
    FclScene scene(maker, boxes);
    fcl::DynamicAABBTreeCollisionManagerd manager;
    manager.registerObjects(scene.raw);
    manager.setup();
    std::size_t next = 0;
    int pairs = 0;
    std::vector<FclObject*> updated;
    for (auto _ : state) {
        state.PauseTiming();
        std::fill(scene.moved.begin(), scene.moved.end(), 0);
        updated.clear();
        MoveSome(maker, boxes, moving, next, [&](std::size_t i) {
            scene.Place(i, boxes[i]);
            scene.moved[i] = 1;
            updated.push_back(scene.raw[i]);
        });
        state.ResumeTiming();
        manager.update(updated);
        FclCount c{&scene, 0, 0};
        for (FclObject* o : updated) {
            c.query = IndexOf(o);
            manager.collide(o, &c, CountExact);
        }
        pairs = c.pairs;
    }
    state.counters["pairs"] = pairs;
}

BENCHMARK(BM_FclFull)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FclMove)
    ->ArgsProduct({{1000, 10000, 100000}, {1, 10}})
    ->Unit(benchmark::kMillisecond);

#endif

}  // namespace

BENCHMARK_MAIN();
