// Broadphase on scenes of boxes at a fixed density (about one overlapping
// neighbour per box): a full first computation, and a recomputation after
// moving one box, 0.1 %, 1 % or 10 % of the boxes (permille 0 is one box).
// With FCL installed, the same boxes go through its dynamic AABB tree manager
// with an exact box test per pair, so both appear in one run, and the run
// ends with a table of ours against FCL per row (medians over repetitions:
// --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true).
// Only the computation is timed, by hand: moving the boxes and reading the
// results are not. Counters: pairs found (for a recomputation, the pairs
// with a moved box).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/vexilcore.h"

#ifdef VEXIL_BENCH_FCL
#include <fcl/broadphase/broadphase_dynamic_AABB_tree.h>
#include <fcl/geometry/shape/box.h>
#include <fcl/narrowphase/collision.h>
#include <fcl/narrowphase/collision_object.h>
#endif

namespace {

// SceneMaker divides the box count by this to size its cube, so pairs per box stay about the same
// as scenes grow. 1000 boxes need a volume of 12500, a side of about 23.2; 10000 need 125000, a
// side of 50.
constexpr double kBoxesPerUnitVolume = 0.08;
constexpr int kBoxSizes = 16;
constexpr int kPermille = 1000;

// Boxes moved per recomputation: permille of count, at least one.
std::size_t Moving(int64_t count, int64_t permille) {
    // The product comes before the division, which truncates: 10000 boxes at 10 permille give 100.
    // The floor of one turns permille 0 into a single box, and with 1000 boxes permille 0 and 1
    // both move one.
    return std::size_t(std::max<int64_t>(1, count * permille / kPermille));
}

// Times what a row measures: wall time for the row, and the thread's
// processor time, which a loaded machine disturbs less, for the cpu_us
// counter.
class Stopwatch {
public:
    void Start() {
        wall_ = std::chrono::steady_clock::now();
        cpu_ = ThreadSeconds();
    }
    // Needs a Start just before it in the same iteration. Rows that use manual time take their
    // duration from SetIterationTime, so each pass of the loop has to reach this once.
    void Stop(benchmark::State& state) {
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_).count());
        cpuTotal_ += ThreadSeconds() - cpu_;
    }
    void Report(benchmark::State& state) const {
        // The total covers the whole loop and kAvgIterations divides it by the iteration count:
        // 0.02 s over 10 iterations is reported as 2000. Call it after the loop.
        state.counters["cpu_us"] = benchmark::Counter(cpuTotal_ * 1e6,
                                                      benchmark::Counter::kAvgIterations);
    }

private:
    static double ThreadSeconds() {
        timespec t{};
        // This clock counts the calling thread only, so work done on other threads appears in the
        // wall time but not in cpu_us.
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
    }
    std::chrono::steady_clock::time_point wall_;
    double cpu_ = 0.0;
    double cpuTotal_ = 0.0;
};

struct Box {
    double half[3];
    double rotation[9];  // row-major
    double centre[3];
    // The engine's sets and FCL's shapes are both created one per size and looked up by this
    // index, so boxes of equal size share one.
    int size;            // index of its box size
};

// The generator has a fixed seed, so two makers built with the same count and called in the same
// order give the same boxes and the same moves. That is what makes the engine's rows and FCL's
// comparable; an extra draw anywhere shifts everything after it.
class SceneMaker {
public:
    explicit SceneMaker(int count) : side_(std::cbrt(count / kBoxesPerUnitVolume)) {
        std::uniform_real_distribution<double> extent(0.3, 0.8);
        for (auto& s : sizes_)
            for (double& h : s) h = extent(rng_);
    }
    // Points into this maker. EngineScene passes it to the engine as the host set and SetBox reads
    // through it, so the maker has to outlive that scene.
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
        // A random toss, so about half the boxes stay axis-aligned rather than strictly every
        // second one. An unrotated box uses four draws and a rotated one eight, so each placement
        // depends on all the earlier ones.
        if (unit(rng_) < 0.5) return;
        double u = unit(rng_) - 0.5, v = unit(rng_) - 0.5, w = unit(rng_) - 0.5;
        const double len = std::sqrt(u * u + v * v + w * w);
        u /= len, v /= len, w /= len;
        const double a = 6.283185307179586 * unit(rng_);
        const double c = std::cos(a), s = std::sin(a), t = 1 - c;
        // Rotation by the angle a about the unit axis (u, v, w), which is why the axis is
        // normalised first. For the axis (0, 0, 1) and a quarter turn, c = 0, s = 1 and t = 1 give
        // the rows 0 -1 0, 1 0 0 and 0 0 1.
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
    // The stride is prime and shares no factor with the scene sizes used here, so every box is
    // visited before one repeats, and no batch holds a box twice. With 1000 boxes the order starts
    // 0, 919, 838. As next is a reference, the following batch carries on where this one stopped.
    // The scene must not be empty.
    for (std::size_t k = 0; k < moving; ++k, next = (next + 7919) % boxes.size()) {
        maker.Place(boxes[next]);
        // Called after Place, because the callbacks read the new placement from boxes.
        moved(next);
    }
}

// ---- this engine -----------------------------------------------------------

void SetBox(void* hostSet, double box[6]) {
    // The host set is the array of three half extents from SceneMaker::Size. The box is centred on
    // the origin, minimum corner first and then maximum: a half extent of 0.5 gives -0.5 and 0.5.
    const double* h = static_cast<const double*>(hostSet);
    for (int i = 0; i < 3; ++i) {
        box[i] = -h[i];
        box[i + 3] = h[i];
    }
}

// Widens the 3x3 rotation to a row-major 4x4 matrix, with the centre in elements 3, 7 and 11 and 0
// 0 0 1 as the last row.
void Matrix(const Box& b, double m[16]) {
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) m[4 * r + c] = b.rotation[3 * r + c];
        m[4 * r + 3] = b.centre[r];
    }
    m[12] = m[13] = m[14] = 0.0;
    m[15] = 1.0;
}

// The box number travels as a pointer value with no object behind it, so it must not be
// dereferenced. Adding one keeps box 0 from becoming a null pointer; Index takes it off again and
// is only valid for values made here.
void* Host(std::size_t k) { return reinterpret_cast<void*>(k + 1); }
std::size_t Index(void* host) { return std::size_t(reinterpret_cast<std::uintptr_t>(host)) - 1; }

struct EngineDeleter {
    void operator()(Vexil_Engine* e) const { vexilDeleteEngine(e); }
};

struct EngineScene {
    std::unique_ptr<Vexil_Engine, EngineDeleter> engine{vexilCreateEngine()};
    std::vector<Vexil_Instance*> instances;

    EngineScene(const SceneMaker& maker, const std::vector<Box>& boxes) {
        // Set before the first createSet, so that the engine can turn a host set into a box from
        // then on.
        engine->setSetBoxCallback(SetBox);
        std::vector<Vexil_Set*> sets(kBoxSizes);
        for (int k = 0; k < kBoxSizes; ++k)
            engine->createSet(const_cast<double*>(maker.Size(k)), &sets[std::size_t(k)]);
        // Sized before the loop because createInstance receives the address of each slot. Slot i
        // belongs to box i, which BM_VexilMove relies on when it moves a box.
        instances.resize(boxes.size());
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            double m[16];
            Matrix(boxes[i], m);
            engine->createInstance(Host(i), sets[std::size_t(boxes[i].size)], &instances[i], m);
        }
    }
    int Results() {
        int count = 0;
        // With no room and no arrays, only the number of pairs is asked for; ResultsWithMoved
        // sizes its arrays from it.
        engine->getCollidingInstancePairs(0, nullptr, nullptr, &count);
        return count;
    }
    int ResultsWithMoved(const std::vector<char>& moved) {
        const int total = Results();
        // The extra element keeps data() non-null when there are no pairs.
        std::vector<void*> a(std::size_t(total) + 1), b(std::size_t(total) + 1);
        int count = 0;
        engine->getCollidingInstancePairs(total, a.data(), b.data(), &count);
        int withMoved = 0;
        // The logical or yields 0 or 1, so a pair whose two boxes both moved counts once, the same
        // rule CountExact keeps for FCL.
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
    Stopwatch watch;
    for (auto _ : state) {
        // A new engine for each iteration, so that every timed computation starts without earlier
        // results. Building and destroying it both fall outside the stopwatch.
        auto scene = std::make_unique<EngineScene>(maker, boxes);
        bool colliding = false;
        watch.Start();
        scene->engine->ComputeCollision(CollisionBroadphasePairs, &colliding);
        watch.Stop(state);
        pairs = scene->Results();
    }
    state.counters["pairs"] = pairs;
    watch.Report(state);
}

void BM_VexilMove(benchmark::State& state) {
    const int count = int(state.range(0));
    const std::size_t moving = Moving(count, state.range(1));
    SceneMaker maker(count);
    std::vector<Box> boxes = maker.Scene(count);
    EngineScene scene(maker, boxes);
    bool colliding = false;
    // An untimed computation followed by clearMovedFlags, the same two calls that end each
    // iteration, so the first timed pass starts like the later ones.
    scene.engine->ComputeCollision(CollisionBroadphasePairs, &colliding);
    scene.engine->clearMovedFlags();
    std::vector<char> moved(boxes.size());
    std::size_t next = 0;
    // Negative means not counted yet; the first iteration replaces it.
    int pairs = -1;
    std::vector<std::size_t> touched;
    Stopwatch watch;
    for (auto _ : state) {
        // Undoes only the flags of the last batch: with 100000 boxes at 1 permille that is 100
        // writes instead of 100000.
        for (const std::size_t i : touched) moved[i] = 0;
        touched.clear();
        MoveSome(maker, boxes, moving, next, [&](std::size_t i) {
            double m[16];
            Matrix(boxes[i], m);
            scene.engine->SetTransform(scene.instances[i], m);
            moved[i] = 1;
            touched.push_back(i);
        });
        watch.Start();
        scene.engine->ComputeCollision(CollisionBroadphasePairs, &colliding);
        watch.Stop(state);
        // Reading every result costs more than a small move: counted once.
        if (pairs < 0) pairs = scene.ResultsWithMoved(moved);
        scene.engine->clearMovedFlags();
    }
    state.counters["pairs"] = pairs;
    watch.Report(state);
}

// Scene sizes, and moves in permille of the boxes (0: a single box).
void FullRows(benchmark::internal::Benchmark* b) {
    b->ArgName("boxes")->Arg(1000)->Arg(10000)->Arg(100000);
    // Manual time makes the library use the Stopwatch's durations instead of timing the whole loop
    // body, which also builds scenes and reads results.
    b->UseManualTime()->Unit(benchmark::kMillisecond);
}
void MoveRows(benchmark::internal::Benchmark* b) {
    // Every scene size is combined with every permille, twelve rows in all; range(0) is the box
    // count and range(1) the permille.
    b->ArgNames({"boxes", "permille"})->ArgsProduct({{1000, 10000, 100000}, {0, 1, 10, 100}});
    b->UseManualTime()->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_VexilFull)->Apply(FullRows);
BENCHMARK(BM_VexilMove)->Apply(MoveRows);

// ---- FCL's dynamic AABB tree -------------------------------------------------
#ifdef VEXIL_BENCH_FCL

using FclObject = fcl::CollisionObjectd;

struct FclScene {
    std::vector<std::shared_ptr<fcl::Boxd>> shapes;
    std::vector<std::unique_ptr<FclObject>> objects;
    std::vector<FclObject*> raw;
    // Each object's user data points at its element here, so this vector must not grow or be
    // reallocated once the objects are made.
    std::vector<std::size_t> index;  // per object, for the user data
    std::vector<char> moved;

    FclScene(const SceneMaker& maker, const std::vector<Box>& boxes) {
        for (int k = 0; k < kBoxSizes; ++k) {
            const double* h = maker.Size(k);
            // FCL's box takes full edge lengths, hence twice the half extents.
            shapes.push_back(std::make_shared<fcl::Boxd>(2 * h[0], 2 * h[1], 2 * h[2]));
        }
        index.resize(boxes.size());
        moved.assign(boxes.size(), 0);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            objects.push_back(std::make_unique<FclObject>(shapes[std::size_t(boxes[i].size)]));
            index[i] = i;
            objects.back()->setUserData(&index[i]);
            // Place works on objects[i], so the object has to be in the vector already.
            Place(i, boxes[i]);
            raw.push_back(objects.back().get());
        }
    }
    void Place(std::size_t i, const Box& b) {
        fcl::Matrix3d r;
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) r(row, col) = b.rotation[3 * row + col];
        objects[i]->setTransform(r, fcl::Vector3d(b.centre[0], b.centre[1], b.centre[2]));
        // setTransform leaves the object's world AABB as it was. Without this call the tree would
        // go on sorting the box by its old place.
        objects[i]->computeAABB();
    }
};

struct FclCount {
    const FclScene* scene = nullptr;
    std::size_t query = 0;  // the moved object being queried, or SIZE_MAX for all pairs
    int pairs = 0;
};

// Valid only for objects made by FclScene, whose constructor sets the user data.
std::size_t IndexOf(const FclObject* o) { return *static_cast<const std::size_t*>(o->getUserData()); }

// FCL calls this for each candidate pair the tree finds. Returning false asks it to go on; true
// would end the traversal after the first pair.
bool CountExact(FclObject* o1, FclObject* o2, void* data) {
    auto* count = static_cast<FclCount*>(data);
    // A moved object is itself registered in the manager, so its own query meets it too.
    if (o1 == o2) return false;
    if (count->query != SIZE_MAX) {
        // A pair of two moved boxes is counted from its lower index only.
        const std::size_t other = IndexOf(o1) == count->query ? IndexOf(o2) : IndexOf(o1);
        // With boxes 3 and 8 both moved, the query for 3 counts the pair and the query for 8 skips
        // it, as 3 is moved and lower. This needs the flags of the whole batch set before the
        // first query.
        if (count->scene->moved[other] && other < count->query) return false;
    }
    fcl::CollisionRequestd request;
    fcl::CollisionResultd result;
    // The default request asks for a yes or no rather than contact details, and a pair adds one
    // whatever number collide returns.
    if (fcl::collide(o1, o2, request, result) > 0) ++count->pairs;
    return false;
}

void BM_FclFull(benchmark::State& state) {
    const int count = int(state.range(0));
    SceneMaker maker(count);
    const std::vector<Box> boxes = maker.Scene(count);
    int pairs = 0;
    Stopwatch watch;
    for (auto _ : state) {
        FclScene scene(maker, boxes);
        // Declared after the scene, so it is destroyed first, while the objects it refers to still
        // exist.
        auto manager = std::make_unique<fcl::DynamicAABBTreeCollisionManagerd>();
        watch.Start();
        // Building the tree is part of the timed work; creating the objects and computing their
        // AABBs is done before the watch starts.
        manager->registerObjects(scene.raw);
        manager->setup();
        FclCount c{&scene, SIZE_MAX, 0};
        manager->collide(&c, CountExact);
        watch.Stop(state);
        pairs = c.pairs;
    }
    state.counters["pairs"] = pairs;
    watch.Report(state);
}

void BM_FclMove(benchmark::State& state) {
    const int count = int(state.range(0));
    const std::size_t moving = Moving(count, state.range(1));
    SceneMaker maker(count);
    std::vector<Box> boxes = maker.Scene(count);
    FclScene scene(maker, boxes);
    fcl::DynamicAABBTreeCollisionManagerd manager;
    manager.registerObjects(scene.raw);
    manager.setup();
    std::size_t next = 0;
    int pairs = 0;
    std::vector<FclObject*> updated;
    Stopwatch watch;
    for (auto _ : state) {
        for (FclObject* o : updated) scene.moved[IndexOf(o)] = 0;
        updated.clear();
        MoveSome(maker, boxes, moving, next, [&](std::size_t i) {
            scene.Place(i, boxes[i]);
            scene.moved[i] = 1;
            updated.push_back(scene.raw[i]);
        });
        watch.Start();
        // The whole batch is updated before any query, so each query sees all the moved boxes in
        // their new places. The objects' AABBs were already refreshed by Place.
        manager.update(updated);
        FclCount c{&scene, 0, 0};
        for (FclObject* o : updated) {
            c.query = IndexOf(o);
            manager.collide(o, &c, CountExact);
        }
        watch.Stop(state);
        // Overwritten in each iteration, so the counter shows the last batch, while BM_VexilMove
        // keeps the count of its first.
        pairs = c.pairs;
    }
    state.counters["pairs"] = pairs;
    watch.Report(state);
}

BENCHMARK(BM_FclFull)->Apply(FullRows);
BENCHMARK(BM_FclMove)->Apply(MoveRows);

#endif

// The console table, then ours against FCL per row: the median of each
// row's repetitions (one run without repetitions), in the row's unit.
class PeerTable : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Aggregate rows such as the library's own mean and median are left out, as they would
            // distort the median taken here; so are runs that failed.
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            const std::string& function = run.run_name.function_name;
            // rfind with position 0 can only match at the start, so this is a prefix test.
            const bool ours = function.rfind(kOurs, 0) == 0;
            if (!ours && function.rfind(kPeer, 0) != 0) continue;
            // Cutting off the prefix gives both sides the same key: BM_VexilMove and BM_FclMove
            // with equal arguments both become Move/ followed by those arguments.
            const std::string row =
                function.substr(std::string(ours ? kOurs : kPeer).size()) + "/" +
                run.run_name.args;
            Row& r = rows_[row];
            r.unit = benchmark::GetTimeUnitString(run.time_unit);
            (ours ? r.ours : r.peer).push_back(run.GetAdjustedRealTime());
            const auto cpu = run.counters.find("cpu_us");
            if (cpu != run.counters.end()) (ours ? r.oursCpu : r.peerCpu).push_back(cpu->second);
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        bool header = false;
        for (auto& [row, r] : rows_) {
            // A row needs both sides. Without FCL none qualifies, and the header is not printed
            // either.
            if (r.ours.empty() || r.peer.empty()) continue;
            if (!header) {
                std::printf("\n%-36s %12s %12s %8s %12s %12s %8s\n", "ours against FCL", "ours",
                            "FCL", "ratio", "ours cpu us", "FCL cpu us", "ratio");
                header = true;
            }
            const double ours = Median(r.ours), peer = Median(r.peer);
            const double oursCpu = Median(r.oursCpu), peerCpu = Median(r.peerCpu);
            // Ratios are ours over FCL's, so below 1 means ours took less time: 2 ms against 4 ms
            // prints 0.50x.
            std::printf("%-36s %9.3f %-2s %9.3f %-2s %7.2fx %12.1f %12.1f %7.2fx\n", row.c_str(),
                        ours, r.unit, peer, r.unit, ours / peer, oursCpu, peerCpu,
                        oursCpu / peerCpu);
        }
        std::fflush(stdout);
    }

private:
    // The benchmark functions' names have to start with these prefixes and agree in the rest, or
    // their rows drop out of the table.
    static constexpr const char* kOurs = "BM_Vexil";
    static constexpr const char* kPeer = "BM_Fcl";
    struct Row {
        const char* unit = "";
        std::vector<double> ours, peer, oursCpu, peerCpu;
    };
    // Sorts the caller's vector in place. An even count averages the middle two: 4, 1, 3, 2 gives
    // 2.5. An empty vector gives 0.
    static double Median(std::vector<double>& v) {
        if (v.empty()) return 0.0;
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
    std::map<std::string, Row> rows_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows from argv, so whatever remains is a mistyped
    // option and ends the program before anything runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    PeerTable table;
    benchmark::RunSpecifiedBenchmarks(&table);
    benchmark::Shutdown();
    return 0;
}
