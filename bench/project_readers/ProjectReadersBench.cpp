// The boundary-condition reader over one condition that lists n distinct
// faces, and the face registration alone: the indexed list against a walk of
// a plain list, the way the registration was first written.
//
// Then projects of n conditions that carry parameters: the load, the
// condition reader and the flow-opening face ids, each with the heap it
// holds and the most it used, against the tree's own heap; and a 186-byte
// text naming one condition at index 100,000. With QRD_BASELINE_LIBRARY
// naming another build's QRD_StudyModel library, the same projects are run
// through it as well, in the same run ("baseline/..." rows).
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <boost/make_shared.hpp>
#include <boost/pointer_cast.hpp>
#include <boost/shared_ptr.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <list>
#include <memory>
#include <new>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "features/CBoundaryCondition.h"
#include "foundation/CSolverFace.h"
#include "project/IQRDProjectProperties.h"
#include "project/RegisterSolverFace.h"
#include "studymodel/fakes/FakeGeometryDatabase.h"

namespace {

typedef std::list<boost::shared_ptr<IQRDSlvFace>> WalkedList;

// The reference: find the face by asking every proxy for its id.
void RegisterByWalk(int featureIndex, int faceId, WalkedList& faces) {
    boost::shared_ptr<CSolverFace> proxy;
    for (const boost::shared_ptr<IQRDSlvFace>& face : faces) {
        int id = 0;
        if (face && face->GetId(id) == eOK && id == faceId) {
            proxy = boost::dynamic_pointer_cast<CSolverFace>(face);
            if (!proxy) return;
            break;
        }
    }
    if (!proxy) {
        proxy.reset(new CSolverFace(faceId, true));
        faces.push_back(proxy);
    }
    proxy->AddFeatureIndex(featureIndex);
}

// n distinct face ids in a fixed shuffled order, each met twice (two features).
std::vector<int> FaceIds(int n) {
    std::vector<int> ids(static_cast<std::size_t>(n));
    std::iota(ids.begin(), ids.end(), 1000);
    std::shuffle(ids.begin(), ids.end(), std::mt19937(7));
    return ids;
}

template <class List>
std::vector<std::pair<int, std::vector<int32_t>>> View(const List& faces) {
    std::vector<std::pair<int, std::vector<int32_t>>> view;
    for (const auto& face : faces) {
        int id = 0;
        face->GetId(id);
        qrd_shared_array<int32_t> indices;
        face->GetFeatureIndices(indices);
        view.emplace_back(id, std::vector<int32_t>(indices.begin(), indices.end()));
    }
    return view;
}

void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void RegisterIndexed(const std::vector<int>& ids, qrd::detail::SolverFaceList& list) {
    const std::set<int> none;
    for (int feature = 0; feature < 2; ++feature)
        for (const int id : ids) RegisterSolverFace(feature, id, none, false, list);
}

void RegisterWalked(const std::vector<int>& ids, WalkedList& list) {
    for (int feature = 0; feature < 2; ++feature)
        for (const int id : ids) RegisterByWalk(feature, id, list);
}

// Above this size the walk is too slow to serve as the check; the expected
// list is then written down directly: every id in input order with 0 and 1.
constexpr std::size_t kLargestWalkedCheck = 10000;

void CheckSameRegistration(const std::vector<int>& ids) {
    qrd::detail::SolverFaceList indexed;
    RegisterIndexed(ids, indexed);
    std::vector<std::pair<int, std::vector<int32_t>>> expected;
    if (ids.size() <= kLargestWalkedCheck) {
        WalkedList walked;
        RegisterWalked(ids, walked);
        expected = View(walked);
    } else {
        for (const int id : ids) expected.push_back({id, {0, 1}});
    }
    if (indexed.size() != ids.size() || View(indexed) != expected)
        Fail("the indexed registration differs from the walk");
}

void BM_RegisterIndexed(benchmark::State& state) {
    const std::vector<int> ids = FaceIds(static_cast<int>(state.range(0)));
    CheckSameRegistration(ids);
    for (auto _ : state) {
        qrd::detail::SolverFaceList list;
        RegisterIndexed(ids, list);
        benchmark::DoNotOptimize(list.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}

void BM_RegisterWalk(benchmark::State& state) {
    const std::vector<int> ids = FaceIds(static_cast<int>(state.range(0)));
    CheckSameRegistration(ids);
    for (auto _ : state) {
        WalkedList list;
        RegisterWalked(ids, list);
        benchmark::DoNotOptimize(list.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}

// One "BC" item listing the faces, loaded through the project's entry.
boost::shared_ptr<IQRDProjectProperties> ProjectWithFaces(const std::vector<int>& ids) {
    std::wstring text = L"benchmark task\nversion 1\n<Features_BC index=\"0\">\n<BC index=\"0\">\n";
    text += L"<Name value=\"wall\">\n<FlowConditionsTypes value=\"301\">\n";
    text += L"<Faces_Keys size=\"" + std::to_wstring(ids.size()) + L"\">";
    for (const int id : ids) text += L" " + std::to_wstring(id);
    text += L" </Faces_Keys>\n</BC>\n</Features_BC>\n</settings>\n";
    boost::shared_ptr<IQRDProjectProperties> project = QRDLoadingFromConfig::Instance();
    if (project->LoadFromText(text.c_str()) != 0) Fail("the task text did not load");
    return project;
}

void BM_GetBoundaryConditions(benchmark::State& state) {
    const std::vector<int> ids = FaceIds(static_cast<int>(state.range(0)));
    const boost::shared_ptr<IQRDProjectProperties> project = ProjectWithFaces(ids);
    const boost::shared_ptr<IQRDGeometryDatabase> db = boost::make_shared<FakeGeometryDatabase>();
    {
        qrd_shared_array<boost::shared_ptr<IQRDBoundaryCondition>> bcs;
        qrd_shared_array<boost::shared_ptr<IQRDSlvFace>> faces;
        project->GetBoundaryConditions(db, bcs, faces);
        if (bcs.size() != 1 || faces.size() != ids.size()) Fail("the reader lost faces");
        for (std::size_t i = 0; i < ids.size(); ++i) {
            int id = 0;
            faces[i]->GetId(id);
            if (id != ids[i]) Fail("the reader changed the face order");
        }
    }
    for (auto _ : state) {
        qrd_shared_array<boost::shared_ptr<IQRDBoundaryCondition>> bcs;
        qrd_shared_array<boost::shared_ptr<IQRDSlvFace>> faces;
        project->GetBoundaryConditions(db, bcs, faces);
        benchmark::DoNotOptimize(faces.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// --- projects of many conditions --------------------------------------------

// Every allocation carries its size and whether it was counted; only the
// runs that read the heap count, so the timed runs pay for a flag only.
struct alignas(16) Header {
    std::size_t size;
    std::size_t counted;
};

std::atomic<bool> g_counting{false};
std::atomic<std::size_t> g_live{0};
std::atomic<std::size_t> g_peak{0};

void* Allocate(std::size_t n) {
    Header* header = static_cast<Header*>(std::malloc(n + sizeof(Header)));
    if (!header) throw std::bad_alloc();
    header->size = n;
    header->counted = g_counting.load(std::memory_order_relaxed);
    if (header->counted) {
        const std::size_t live = g_live.fetch_add(n, std::memory_order_relaxed) + n;
        std::size_t peak = g_peak.load(std::memory_order_relaxed);
        while (live > peak && !g_peak.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
        }
    }
    return header + 1;
}

void Release(void* p) {
    if (!p) return;
    Header* header = static_cast<Header*>(p) - 1;
    if (header->counted) g_live.fetch_sub(header->size, std::memory_order_relaxed);
    std::free(header);
}

// The heap held and the most used since the watch began, in bytes.
class HeapWatch {
public:
    HeapWatch() : m_start(g_live.load()) {
        g_peak = m_start;
        g_counting = true;
    }
    ~HeapWatch() { g_counting = false; }
    double Held() const { return static_cast<double>(g_live.load()) - static_cast<double>(m_start); }
    double Peak() const { return static_cast<double>(g_peak.load() - m_start); }

private:
    std::size_t m_start;
};

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The project's entry: this build's, or one taken from another build's library.
typedef boost::shared_ptr<IQRDProjectProperties> (*InstanceFunction)();

struct Model {
    const char* prefix;
    InstanceFunction instance;
};

// Condition k: a name, a GUID, an inlet or wall type, two faces and three
// parameters with values and sub ids, about 600 bytes of task text.
std::wstring ConditionsText(int n) {
    std::wstring text = L"benchmark task\nversion 1\n<Features_BC index=\"0\">\n";
    for (int k = 0; k < n; ++k) {
        const std::wstring key = std::to_wstring(k);
        text += L"<BC index=\"" + key + L"\">\n<Name value=\"condition " + key + L"\">\n";
        text += L"<GUID value=\"{0000" + key + L"-0000-0000-0000-000000000000}\">\n";
        text += L"<FlowConditionsTypes value=\"" + std::wstring(k % 2 ? L"301" : L"1") + L"\">\n";
        text += L"<Faces_Keys size=\"2\"> " + std::to_wstring(2 * k + 1) + L" " +
                std::to_wstring(2 * k + 2) + L" </Faces_Keys>\n";
        text += L"<ExcelParameterCollection index=\"0\">\n";
        for (int p = 0; p < 3; ++p) {
            text += L"<ExcelParameter index=\"" + std::to_wstring(p) + L"\">\n";
            text += L"<ExcelParameterType value=\"" + std::to_wstring(p * 7) + L"\">\n";
            text += L"<ExcelParameterValue value=\"" + std::to_wstring(293.2 + p) + L"\">\n";
            text += L"<ExcelParameterLinkedSubId value=\"s" + std::to_wstring(p) + L"\">\n";
            text += L"</ExcelParameter>\n";
        }
        text += L"</ExcelParameterCollection>\n</BC>\n";
    }
    return text + L"</Features_BC>\n</settings>\n";
}

// 186 bytes: one condition at index 100,000.
std::wstring SparseText() {
    std::wstring text =
        L"task\n1\n<Features_BC index=\"0\">\n<BC index=\"100000\">\n"
        L"<Name value=\"wall\">\n<FlowConditionsTypes value=\"301\">\n"
        L"<Faces_Keys size=\"1\"> 1 </Faces_Keys>\n</BC>\n</Features_BC>\n</settings>\n";
    text.insert(text.find(L"<Features_BC"), std::wstring(186 - text.size(), L' '));
    return text;
}

// A host's database as lean as one can be: every face has entries and
// opening data, no face has a body. (The tests' scripted database records
// each call as text, which would be most of what is timed here.)
class LeanDatabase : public IQRDGeometryDatabase {
public:
    int GetFaceEntries(const int&, qrd_shared_array<int32_t>& entries) override {
        entries.clear();
        entries.push_back(1);
        return eOK;
    }
    int GetOpeningFaceEntries(const int&, qrd_shared_array<int32_t>& entries) override {
        entries.clear();
        entries.push_back(1);
        return eOK;
    }
    int GetFaceById(int, boost::shared_ptr<IQRDTopolFace>&) override { return eNotFound; }
    int GetTopolFace(int, boost::shared_ptr<IQRDTopolFace>&) override { return eNotFound; }
    int GetFaceWithBody(int, boost::shared_ptr<IQRDTopolFace>&, _GUID&) override {
        return eNotFound;
    }
    int GetFaceBodyGUID(int, _GUID&) override { return eNotFound; }
    int GetBodyFaceIds(const _GUID&, qrd_shared_array<int32_t>&) override { return eNotFound; }
    int GetBody(const _GUID&, boost::shared_ptr<IQRDTopolBody>&) override { return eNotFound; }
    int GetBodyEffectiveFlag(const _GUID&, bool&) override { return eNotFound; }
    int GetBodyGUIDByKey(int, _GUID&) override { return eNotFound; }
};

boost::shared_ptr<IQRDGeometryDatabase> Database(int) { return boost::make_shared<LeanDatabase>(); }

struct Loaded {
    boost::shared_ptr<IQRDProjectProperties> project;
    double tree = 0;       // bytes the loaded project holds
    double peak = 0;       // most bytes used during the load
    double seconds = 0;    // the fastest of the loads
};

// The first load is counted, for the tree's heap and the load's peak; the
// others are timed.
Loaded Load(const Model& model, const std::wstring& text, int timedLoads) {
    Loaded loaded;
    {
        const HeapWatch watch;
        loaded.project = model.instance();
        if (loaded.project->LoadFromText(text.c_str()) != 0) Fail("the task text did not load");
        loaded.tree = watch.Held();
        loaded.peak = watch.Peak();
    }
    for (int k = 0; k < timedLoads; ++k) {
        boost::shared_ptr<IQRDProjectProperties> project = model.instance();
        const auto start = std::chrono::steady_clock::now();
        if (project->LoadFromText(text.c_str()) != 0) Fail("the task text did not load");
        const double seconds = Seconds(std::chrono::steady_clock::now() - start);
        if (k == 0 || seconds < loaded.seconds) loaded.seconds = seconds;
    }
    return loaded;
}

void BM_Load(benchmark::State& state, Model model) {
    const std::wstring text = ConditionsText(static_cast<int>(state.range(0)));
    const Loaded counted = Load(model, text, 0);
    for (auto _ : state) {
        boost::shared_ptr<IQRDProjectProperties> project = model.instance();
        if (project->LoadFromText(text.c_str()) != 0) Fail("the task text did not load");
        state.PauseTiming();
        project.reset();
        state.ResumeTiming();
    }
    state.counters["tree_MB"] = counted.tree / 1e6;
    state.counters["peak_MB"] = counted.peak / 1e6;
    state.counters["peak_vs_tree"] = counted.peak / counted.tree;
    state.counters["text_MB"] = static_cast<double>(text.size()) / 1e6;
}

// The same project read from a file: the reader's buffer is the only heap
// a load may use beyond the tree.
void BM_LoadFile(benchmark::State& state, Model model) {
    const std::wstring text = ConditionsText(static_cast<int>(state.range(0)));
    const std::string path = "/tmp/qrd-bench-conditions-" + std::to_string(state.range(0)) + ".task";
    std::ofstream(path, std::ios::binary) << std::string(text.begin(), text.end());
    const std::wstring widePath(path.begin(), path.end());
    double tree = 0;
    double peak = 0;
    {
        boost::shared_ptr<IQRDProjectProperties> project = model.instance();
        const HeapWatch watch;
        if (project->LoadFromFile(widePath.c_str()) != 0) Fail("the task file did not load");
        tree = watch.Held();
        peak = watch.Peak();
    }
    for (auto _ : state) {
        boost::shared_ptr<IQRDProjectProperties> project = model.instance();
        if (project->LoadFromFile(widePath.c_str()) != 0) Fail("the task file did not load");
        state.PauseTiming();
        project.reset();
        state.ResumeTiming();
    }
    std::remove(path.c_str());
    state.counters["tree_MB"] = tree / 1e6;
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["peak_minus_tree_MB"] = (peak - tree) / 1e6;
}

// One reader call on the loaded project, its time against the load's and
// its heap against the tree's.
// The reader's time against the load's, and its heap against the tree's:
// one counted call, then the timed ones. What the caller holds afterwards is
// freed when the caller drops it, outside the time.
template <class Call>
void TimeReader(benchmark::State& state, const Model& model, const std::wstring& text,
                const boost::shared_ptr<IQRDGeometryDatabase>& db, Call call) {
    const Loaded loaded = Load(model, text, 3);
    double held = 0;
    double peak = 0;
    {
        std::shared_ptr<void> outputs;
        const HeapWatch watch;
        call(*loaded.project, db, held, outputs);
        peak = watch.Peak();
    }
    // the fastest call against the fastest load: the machine's other work
    // delays either alike
    double fastest = 0;
    for (auto _ : state) {
        std::shared_ptr<void> outputs;
        double unused = 0;
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(call(*loaded.project, db, unused, outputs));
        const double seconds = Seconds(std::chrono::steady_clock::now() - start);
        if (fastest == 0 || seconds < fastest) fastest = seconds;
        state.PauseTiming();
        outputs.reset();
        state.ResumeTiming();
    }
    state.counters["load_ms"] = loaded.seconds * 1e3;
    state.counters["fastest_ms"] = fastest * 1e3;
    state.counters["time_vs_load"] = fastest / loaded.seconds;
    state.counters["tree_MB"] = loaded.tree / 1e6;
    state.counters["held_MB"] = held / 1e6;
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["held_vs_tree"] = held / loaded.tree;
    state.counters["peak_vs_tree"] = peak / loaded.tree;
}

// The conditions and faces, held by the caller: kept in outputs.
std::size_t Conditions(IQRDProjectProperties& project,
                       const boost::shared_ptr<IQRDGeometryDatabase>& db, double& held,
                       std::shared_ptr<void>& outputs) {
    typedef std::pair<qrd_shared_array<boost::shared_ptr<IQRDBoundaryCondition>>,
                      qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>>
        Outputs;
    const double before = static_cast<double>(g_live.load());
    auto out = std::make_shared<Outputs>();
    project.GetBoundaryConditions(db, out->first, out->second);
    held = static_cast<double>(g_live.load()) - before;
    const std::size_t got = out->first.size() + out->second.size();
    outputs = std::move(out);
    return got;
}

std::size_t OpeningFaceIds(IQRDProjectProperties& project,
                           const boost::shared_ptr<IQRDGeometryDatabase>& db, double& held,
                           std::shared_ptr<void>& outputs) {
    const double before = static_cast<double>(g_live.load());
    auto ids = std::make_shared<qrd_shared_array<int>>();
    project.GetFlowOpeningFaceIds(db, *ids);
    held = static_cast<double>(g_live.load()) - before;
    const std::size_t got = ids->size();
    outputs = std::move(ids);
    return got;
}

std::size_t ConditionFaceIds(IQRDProjectProperties& project,
                             const boost::shared_ptr<IQRDGeometryDatabase>& db, double& held,
                             std::shared_ptr<void>& outputs) {
    const double before = static_cast<double>(g_live.load());
    auto ids = std::make_shared<qrd_shared_array<int>>();
    project.GetBoundaryConditionFaceIds(db, *ids);
    held = static_cast<double>(g_live.load()) - before;
    const std::size_t got = ids->size();
    outputs = std::move(ids);
    return got;
}

void BM_Conditions(benchmark::State& state, Model model) {
    const int n = static_cast<int>(state.range(0));
    TimeReader(state, model, ConditionsText(n), Database(n), Conditions);
}

void BM_OpeningFaceIds(benchmark::State& state, Model model) {
    const int n = static_cast<int>(state.range(0));
    TimeReader(state, model, ConditionsText(n), Database(n), OpeningFaceIds);
}

void BM_ConditionFaceIds(benchmark::State& state, Model model) {
    const int n = static_cast<int>(state.range(0));
    TimeReader(state, model, ConditionsText(n), Database(n), ConditionFaceIds);
}

void BM_SparseConditions(benchmark::State& state, Model model) {
    const std::wstring text = SparseText();
    if (text.size() != 186) Fail("the sparse text is not 186 bytes");
    TimeReader(state, model, text, Database(1), Conditions);
}

void RegisterModel(const Model& model, bool slow) {
    const std::string prefix = model.prefix;
    // the slow model needs seconds per call on the largest projects
    const auto iterations = [slow](benchmark::internal::Benchmark* b, int n) {
        if (slow && n >= 10000)
            b->Iterations(1);
        else if (n >= 10000)
            b->Iterations(5);
    };
    for (const int n : {1000, 10000, 60000}) {
        iterations(benchmark::RegisterBenchmark((prefix + "Load").c_str(), BM_Load, model)
                       ->Arg(n)->Unit(benchmark::kMillisecond), n);
        iterations(benchmark::RegisterBenchmark((prefix + "LoadFile").c_str(), BM_LoadFile, model)
                       ->Arg(n)->Unit(benchmark::kMillisecond), n);
        iterations(benchmark::RegisterBenchmark((prefix + "GetBoundaryConditions").c_str(),
                                                BM_Conditions, model)
                       ->Arg(n)->Unit(benchmark::kMillisecond), n);
        iterations(benchmark::RegisterBenchmark((prefix + "GetFlowOpeningFaceIds").c_str(),
                                                BM_OpeningFaceIds, model)
                       ->Arg(n)->Unit(benchmark::kMillisecond), n);
        iterations(benchmark::RegisterBenchmark((prefix + "GetBoundaryConditionFaceIds").c_str(),
                                                BM_ConditionFaceIds, model)
                       ->Arg(n)->Unit(benchmark::kMillisecond), n);
    }
    auto* sparse = benchmark::RegisterBenchmark((prefix + "GetBoundaryConditions186Bytes").c_str(),
                                                BM_SparseConditions, model)
                       ->Unit(benchmark::kMillisecond);
    if (slow) sparse->Iterations(1);
}

}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }

BENCHMARK(BM_GetBoundaryConditions)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegisterIndexed)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
// The walk is quadratic: 10^5 faces would take minutes per run.
BENCHMARK(BM_RegisterWalk)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    RegisterModel(Model{"", &QRDLoadingFromConfig::Instance}, false);
    if (const char* path = std::getenv("QRD_BASELINE_LIBRARY")) {
        void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        if (!library) Fail(dlerror());
        // the entry export, by its mangled name
        auto instance = reinterpret_cast<InstanceFunction>(
            dlsym(library, "_ZN20QRDLoadingFromConfig8InstanceEv"));
        if (!instance) Fail("the baseline library has no entry export");
        RegisterModel(Model{"baseline/", instance}, true);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
