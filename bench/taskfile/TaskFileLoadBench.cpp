// Loading synthetic projects of 1, 10, 50 and 200 MB: features of several
// kinds with many scalars, long lists of face ids and numbers, and parameter
// collections nested five levels deep.
//
// Per size, in one run:
//  - BM_LoadTaskFile: CQRDProjectSettings::LoadFromFile, the tree's
//    destruction left out of the time and reported apart (free_ms), with the
//    load's peak heap above the finished tree (over_tree_MB) and the tree's
//    own heap (tree_MB);
//  - BM_BuildFloor: the same tree built from values already split and decoded
//    (one wide string per value, the nodes' maps), the data model's own limit;
//  - BM_PugixmlDom (when pugixml is found): the same content written as XML,
//    parsed into a DOM; its element count is checked against the tree's
//    entries before timing.
// BM_LoadOneLargeTag shows the heap a single 100 MB tag costs beside its tree.
// Heap figures count every operator new of the process by usable block size.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <boost/filesystem.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "foundation/CQRDProjectSettings.h"
#if __has_include("foundation/TaskTreeBuilder.h")
#include "foundation/TaskTreeBuilder.h"
#define QRD_BENCH_FLOOR 1
#endif

#ifdef QRD_BENCH_PUGIXML
#include <pugixml.hpp>
#endif

namespace fs = boost::filesystem;

// --- heap accounting ---------------------------------------------------------

namespace {

// Counted only while a measurement runs, on the benchmark's one thread, so
// the timed iterations pay nothing for it.
bool g_counting = false;
int64_t g_live = 0;
int64_t g_peak = 0;

void* Counted(std::size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (p && g_counting) {
        g_live += static_cast<int64_t>(malloc_usable_size(p));
        g_peak = std::max(g_peak, g_live);
    }
    return p;
}

void Uncounted(void* p) {
    if (!p) return;
    if (g_counting) g_live -= static_cast<int64_t>(malloc_usable_size(p));
    std::free(p);
}

// Heap grown by a call, and its peak above the start, in bytes.
struct HeapUse {
    int64_t kept = 0;
    int64_t peak = 0;
};

template <typename F>
HeapUse MeasureHeap(F&& f) {
    g_live = 0;
    g_peak = 0;
    g_counting = true;
    f();
    g_counting = false;
    return HeapUse{g_live, g_peak};
}

double Megabytes(int64_t bytes) { return double(bytes) / double(1 << 20); }

}  // namespace

void* operator new(std::size_t n) {
    if (void* p = Counted(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Counted(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Counted(n); }
void operator delete(void* p) noexcept { Uncounted(p); }
void operator delete[](void* p) noexcept { Uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { Uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { Uncounted(p); }

namespace {

// --- the synthetic project ---------------------------------------------------

// Receives the project's elements in file order, and counts the bytes of the
// task-file form, so every writer stops the project at the same element.
class Sink {
public:
    virtual ~Sink() = default;
    void Open(const std::string& name, int index) {
        const std::string i = std::to_string(index);
        m_bytes += name.size() + i.size() + 12;  // <name index="i">LF
        DoOpen(name, index);
    }
    void Close(const std::string& name) {
        m_bytes += name.size() + 4;  // </name>LF
        DoClose(name);
    }
    void Scalar(const std::string& name, const std::string& value) {
        m_bytes += name.size() + value.size() + 12;  // <name value="v">LF
        DoScalar(name, value);
    }
    void List(const std::string& name, const std::vector<std::string>& values) {
        // <name size="n"> v1 ... vn </name>LF
        m_bytes += 2 * name.size() + std::to_string(values.size()).size() + 15;
        for (const std::string& v : values) m_bytes += v.size() + 1;
        DoList(name, values);
    }
    std::size_t Bytes() const { return m_bytes; }

protected:
    virtual void DoOpen(const std::string& name, int index) = 0;
    virtual void DoClose(const std::string& name) = 0;
    virtual void DoScalar(const std::string& name, const std::string& value) = 0;
    virtual void DoList(const std::string& name, const std::vector<std::string>& values) = 0;

private:
    std::size_t m_bytes = kHeader.size();

public:
    static inline const std::string kHeader = "synthetic task file\nversion 1\n";
};

// A small deterministic generator, so every writer sees the same project.
class Lcg {
public:
    uint32_t Next() {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(m_state >> 33);
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
    std::string Double() {
        char text[32];
        std::snprintf(text, sizeof text, "%.17g", double(Next()) / 4294967296.0 * 1000.0);
        return text;
    }

private:
    uint64_t m_state = 42;
};

const char* const kKinds[] = {"Fan", "BoundaryCondition", "HeatSource", "Goal",
                              "PorousMedium", "LocalMesh", "Radiation", "Led"};

void Parameter(Sink& out, Lcg& rng, int index) {
    out.Open("ExcelParameter", index);
    out.Scalar("Type", std::to_string(rng.Below(400)));
    out.Scalar("SubId", std::to_string(rng.Below(4)));
    out.Scalar("Value", rng.Double());
    out.Scalar("Dependency", std::to_string(rng.Below(3)));
    out.Open("Units", 0);
    out.Open("Unit", 0);
    out.Scalar("Name", rng.Below(2) ? "W/(m\xC2\xB2\xC2\xB7K)" : "\xC2\xB0" "C");
    out.Scalar("Factor", rng.Double());
    out.Close("Unit");
    out.Close("Units");
    if (rng.Below(3) == 0) {
        std::vector<std::string> table;
        const int rows = 8 + rng.Below(56);
        for (int k = 0; k < 2 * rows; ++k) table.push_back(rng.Double());
        out.List("Table", table);
    }
    out.Close("ExcelParameter");
}

void Feature(Sink& out, Lcg& rng, const std::string& kind, int index, int& faceId) {
    out.Open(kind, index);
    out.Scalar("Name", kind + " " + std::to_string(index) + " W\xC3\xA4rme");
    char guid[40];
    std::snprintf(guid, sizeof guid, "%08X-%04X-4%03X-8%03X-%08X%04X", rng.Next(),
                  rng.Next() & 0xFFFF, rng.Next() & 0xFFF, rng.Next() & 0xFFF, rng.Next(),
                  rng.Next() & 0xFFFF);
    out.Scalar("GUID", guid);
    out.Scalar("Enabled", "1");
    out.Scalar("Suppressed", "0");
    for (int k = 0; k < 10; ++k) out.Scalar("Setting" + std::to_string(k), rng.Double());
    std::vector<std::string> faces;
    const int count = 16 + rng.Below(240);
    for (int k = 0; k < count; ++k) faces.push_back(std::to_string(faceId++));
    out.List("Faces_Keys", faces);
    std::vector<std::string> curve;
    for (int k = 0; k < 2 * (4 + rng.Below(28)); ++k) curve.push_back(rng.Double());
    out.List("Curve", curve);
    out.Open("ExcelParameterCollection", 0);
    const int parameters = 2 + rng.Below(5);
    for (int k = 0; k < parameters; ++k) Parameter(out, rng, k);
    out.Close("ExcelParameterCollection");
    out.Close(kind);
}

// The whole project, about bytes long in the task-file form.
void Project(Sink& out, std::size_t bytes) {
    Lcg rng;
    out.Scalar("Gravitation", "1");
    out.Scalar("FlowType", "2");
    out.Scalar("ReferencePressure", "101325");
    int faceId = 100000;
    for (int group = 0; out.Bytes() < bytes; ++group) {
        const std::string kind = kKinds[group % 8];
        out.Open("Features_" + kind, group / 8);
        // groups of about 1 % of the project each
        const std::size_t group_end = out.Bytes() + bytes / 100 + 1;
        for (int i = 0; out.Bytes() < group_end && out.Bytes() < bytes; ++i)
            Feature(out, rng, kind, i, faceId);
        out.Close("Features_" + kind);
    }
}

class TaskWriter : public Sink {
public:
    std::string text = kHeader;

protected:
    void DoOpen(const std::string& name, int index) override {
        text += "<" + name + " index=\"" + std::to_string(index) + "\">\n";
    }
    void DoClose(const std::string& name) override { text += "</" + name + ">\n"; }
    void DoScalar(const std::string& name, const std::string& value) override {
        text += "<" + name + " value=\"" + value + "\">\n";
    }
    void DoList(const std::string& name, const std::vector<std::string>& values) override {
        text += "<" + name + " size=\"" + std::to_string(values.size()) + "\">";
        for (const std::string& v : values) text += " " + v;
        text += " </" + name + ">\n";
    }
};

#ifdef QRD_BENCH_PUGIXML
class XmlWriter : public Sink {
public:
    std::string text = "<settings>";
    std::size_t elements = 1;

protected:
    void DoOpen(const std::string& name, int index) override {
        text += "<" + name + " index=\"" + std::to_string(index) + "\">";
        ++elements;
    }
    void DoClose(const std::string& name) override { text += "</" + name + ">"; }
    void DoScalar(const std::string& name, const std::string& value) override {
        text += "<" + name + " value=\"" + value + "\"/>";
        ++elements;
    }
    void DoList(const std::string& name, const std::vector<std::string>& values) override {
        text += "<" + name + " size=\"" + std::to_string(values.size()) + "\">";
        for (std::size_t k = 0; k < values.size(); ++k) {
            if (k) text += ' ';
            text += values[k];
        }
        text += "</" + name + ">";
        ++elements;
    }
};
#endif

// The project split and decoded ahead: the floor's input. Values live in one
// wide buffer; names are numbered.
class EventStore : public Sink {
public:
    enum Kind : uint8_t { kOpen, kClose, kScalar, kList };
    struct Event {
        Kind kind;
        uint32_t name;
        uint32_t count;   // index of an opened entry, or values of a list
        uint64_t offset;  // first value in spans
    };
    std::vector<Event> events;
    std::vector<std::pair<uint64_t, uint32_t>> spans;  // offset, length in text
    std::wstring text;
    std::vector<std::wstring> names;

    std::wstring_view Value(uint64_t k) const {
        return std::wstring_view(text).substr(spans[k].first, spans[k].second);
    }

protected:
    void DoOpen(const std::string& name, int index) override {
        events.push_back({kOpen, Name(name), static_cast<uint32_t>(index), 0});
    }
    void DoClose(const std::string& name) override { events.push_back({kClose, Name(name), 0, 0}); }
    void DoScalar(const std::string& name, const std::string& value) override {
        events.push_back({kScalar, Name(name), 1, spans.size()});
        Add(value);
    }
    void DoList(const std::string& name, const std::vector<std::string>& values) override {
        events.push_back({kList, Name(name), static_cast<uint32_t>(values.size()), spans.size()});
        for (const std::string& v : values) Add(v);
    }

private:
    uint32_t Name(const std::string& name) {
        const std::wstring wide = Widen(name);
        const auto it = m_ids.find(wide);
        if (it != m_ids.end()) return it->second;
        names.push_back(wide);
        return m_ids[wide] = static_cast<uint32_t>(names.size() - 1);
    }
    void Add(const std::string& value) {
        const std::wstring wide = Widen(value);
        spans.emplace_back(text.size(), static_cast<uint32_t>(wide.size()));
        text += wide;
    }
    static std::wstring Widen(const std::string& utf8) {
        // the generator's only non-ASCII text is Latin-1 in two bytes
        std::wstring out;
        for (std::size_t k = 0; k < utf8.size(); ++k) {
            const auto c = static_cast<unsigned char>(utf8[k]);
            if (c >= 0xC0 && k + 1 < utf8.size())
                out += static_cast<wchar_t>(((c & 0x1F) << 6) |
                                            (static_cast<unsigned char>(utf8[++k]) & 0x3F));
            else
                out += static_cast<wchar_t>(c);
        }
        return out;
    }
    std::map<std::wstring, uint32_t> m_ids;
};

// Entries of a tree as XML elements: the root, each child node, each scalar
// and each list.
std::size_t CountEntries(const CQRDProjectSettings& node) {
    std::size_t n = 1 + node.Attributes().size() + node.ArrayAttributes().size();
    for (const auto& entry : node.Children())
        for (const CQRDProjectSettings& child : entry.second) n += CountEntries(child);
    return n;
}

// --- the programs' inputs, made once per size ---------------------------------

struct ProjectFiles {
    std::map<std::size_t, fs::path> paths;
    ~ProjectFiles() {
        for (const auto& entry : paths) fs::remove(entry.second);
    }
};

const fs::path& ProjectFile(std::size_t megabytes) {
    static ProjectFiles project_files;
    auto it = project_files.paths.find(megabytes);
    if (it == project_files.paths.end()) {
        const fs::path path =
            fs::temp_directory_path() / fs::unique_path("qrd-bench-%%%%%%%%.task");
        {
            TaskWriter writer;
            Project(writer, megabytes << 20);
            writer.text += "</settings>\n";
            if (writer.text.size() != writer.Bytes() + 12) {
                std::fprintf(stderr, "the generator's byte count is off\n");
                std::abort();
            }
            std::ofstream(path.string(), std::ios::binary) << writer.text;
        }
        it = project_files.paths.emplace(megabytes, path).first;
    }
    return it->second;
}

// The entry count of each size's tree, for the peers' checks.
std::map<std::size_t, std::size_t>& EntryCounts() {
    static std::map<std::size_t, std::size_t> counts;
    return counts;
}

// The allocator defers part of a free (merging small freed blocks) to its
// next large request, which would land in the next timed load: a large
// request here does it with the destruction it belongs to, and keeps the
// memory in the process.
void ReleaseFreed() {
    // Called through a pointer, so that the compiler cannot drop the request.
    static void* (*volatile const allocate)(std::size_t) = std::malloc;
    std::free(allocate(1 << 16));
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Times load on a fresh tree per iteration; the tree's destruction is timed
// apart and reported as free_ms.
template <typename Tree, typename Load>
void TimeLoads(benchmark::State& state, int64_t bytes, Load load) {
    double free_seconds = 0;
    for (auto _ : state) {
        auto tree = std::make_unique<Tree>();
        if (!load(*tree)) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(tree.get());
        state.PauseTiming();
        const auto start = std::chrono::steady_clock::now();
        tree.reset();
        ReleaseFreed();
        free_seconds += Seconds(std::chrono::steady_clock::now() - start);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["free_ms"] = 1000 * free_seconds / double(state.iterations());
}

void BM_LoadTaskFile(benchmark::State& state) {
    const std::size_t megabytes = static_cast<std::size_t>(state.range(0));
    const fs::path& path = ProjectFile(megabytes);
    const auto size = static_cast<int64_t>(fs::file_size(path));
    {
        // one load measured, outside the timing
        CQRDProjectSettings root;
        const HeapUse use = MeasureHeap([&] { root.LoadFromFile(path); });
        state.counters["tree_MB"] = Megabytes(use.kept);
        state.counters["over_tree_MB"] = Megabytes(use.peak - use.kept);
        EntryCounts()[megabytes] = CountEntries(root);
        state.counters["entries"] = double(EntryCounts()[megabytes]);
    }
    TimeLoads<CQRDProjectSettings>(state, size, [&](CQRDProjectSettings& root) {
        return root.LoadFromFile(path);
    });
}

// One scalar whose tag is the whole file: the tag text is gathered before it
// is read, so the load holds it beside the tree once.
void BM_LoadOneLargeTag(benchmark::State& state) {
    const std::size_t megabytes = static_cast<std::size_t>(state.range(0));
    static ProjectFiles files;
    fs::path& path = files.paths[megabytes];
    if (path.empty()) {
        path = fs::temp_directory_path() / fs::unique_path("qrd-bench-tag-%%%%%%%%.task");
        std::string text = Sink::kHeader + "<Big value=\"";
        text.append(megabytes << 20, 'x');
        text += "\">\n</settings>\n";
        std::ofstream(path.string(), std::ios::binary) << text;
    }
    {
        CQRDProjectSettings root;
        const HeapUse use = MeasureHeap([&] { root.LoadFromFile(path); });
        state.counters["tree_MB"] = Megabytes(use.kept);
        state.counters["over_tree_MB"] = Megabytes(use.peak - use.kept);
    }
    TimeLoads<CQRDProjectSettings>(state, static_cast<int64_t>(fs::file_size(path)),
                                   [&](CQRDProjectSettings& root) { return root.LoadFromFile(path); });
}
BENCHMARK(BM_LoadOneLargeTag)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef QRD_BENCH_FLOOR
void BM_BuildFloor(benchmark::State& state) {
    const std::size_t megabytes = static_cast<std::size_t>(state.range(0));
    const auto size = static_cast<int64_t>(fs::file_size(ProjectFile(megabytes)));
    EventStore store;
    Project(store, megabytes << 20);
    const std::wstring no_directory;
    std::size_t entries = 0;
    for (auto _ : state) {
        auto root = std::make_unique<CQRDProjectSettings>();
        {
            qrd::detail::TaskTreeBuilder builder(*root, L"/settings", no_directory);
            for (const EventStore::Event& e : store.events) {
                const std::wstring& name = store.names[e.name];
                switch (e.kind) {
                    case EventStore::kOpen:
                        builder.OpenChild(name, static_cast<int>(e.count));
                        break;
                    case EventStore::kClose: builder.Close(); break;
                    case EventStore::kScalar: builder.Scalar(name)->assign(store.Value(e.offset)); break;
                    case EventStore::kList: {
                        std::vector<std::wstring>& list = *builder.List(name);
                        list.reserve(list.size() + e.count);
                        for (uint32_t k = 0; k < e.count; ++k) list.emplace_back(store.Value(e.offset + k));
                        break;
                    }
                }
            }
        }
        benchmark::DoNotOptimize(root.get());
        state.PauseTiming();
        if (entries == 0) {
            entries = CountEntries(*root);
            const auto it = EntryCounts().find(megabytes);
            if (it != EntryCounts().end() && it->second != entries)
                state.SkipWithError("the floor's tree differs from the loaded one");
        }
        root.reset();
        ReleaseFreed();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["entries"] = double(entries);
}
#endif

#ifdef QRD_BENCH_PUGIXML
void* PugiAllocate(std::size_t n) { return Counted(n); }
void PugiFree(void* p) { Uncounted(p); }

std::size_t CountElements(const pugi::xml_node& node) {
    std::size_t n = node.type() == pugi::node_element ? 1 : 0;
    for (const pugi::xml_node& child : node.children()) n += CountElements(child);
    return n;
}

void BM_PugixmlDom(benchmark::State& state) {
    pugi::set_memory_management_functions(PugiAllocate, PugiFree);
    const std::size_t megabytes = static_cast<std::size_t>(state.range(0));
    XmlWriter writer;
    Project(writer, megabytes << 20);
    writer.text += "</settings>";
    const std::string& xml = writer.text;
    {
        pugi::xml_document doc;
        if (!doc.load_buffer(xml.data(), xml.size())) {
            state.SkipWithError("parse failed");
            return;
        }
        const std::size_t elements = CountElements(doc);
        const auto it = EntryCounts().find(megabytes);
        if (elements != writer.elements || (it != EntryCounts().end() && it->second != elements)) {
            state.SkipWithError("the DOM's element count differs from the tree's entries");
            return;
        }
        state.counters["entries"] = double(elements);
    }
    {
        pugi::xml_document doc;
        const HeapUse use = MeasureHeap([&] { doc.load_buffer(xml.data(), xml.size()); });
        state.counters["dom_MB"] = Megabytes(use.kept);
    }
    TimeLoads<pugi::xml_document>(state, static_cast<int64_t>(xml.size()),
                                  [&](pugi::xml_document& doc) {
                                      return bool(doc.load_buffer(xml.data(), xml.size()));
                                  });
}
#endif

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();
}

// Each size's load runs before its peers, which check against its count.
BENCHMARK(BM_LoadTaskFile)->Apply(Sizes);
#ifdef QRD_BENCH_FLOOR
BENCHMARK(BM_BuildFloor)->Apply(Sizes);
#endif
#ifdef QRD_BENCH_PUGIXML
BENCHMARK(BM_PugixmlDom)->Apply(Sizes);
#endif

}  // namespace

BENCHMARK_MAIN();
