// Throughput of the task-file reader on synthetic projects: many features,
// each with a few scalar attributes and a long list of face ids and numbers.
#include <benchmark/benchmark.h>

#include <boost/filesystem.hpp>
#include <fstream>
#include <map>
#include <string>

#include "foundation/CQRDProjectSettings.h"

#ifdef QRD_BENCH_PUGIXML
#include <pugixml.hpp>
#endif

namespace fs = boost::filesystem;

namespace {

// One feature of the synthetic project, in the task-file form or as XML.
void AppendFeature(std::string& out, int index, bool xml) {
    const std::string i = std::to_string(index);
    if (xml) {
        out += "<Fan index=\"" + i + "\"><Name value=\"Fan " + i + "\"/>";
        out += "<Flow value=\"0.10000000000000001\"/><Kind value=\"3\"/><Faces size=\"64\">";
    } else {
        out += "<Fan index=\"" + i + "\">\n<Name value=\"Fan " + i + "\">\n";
        out += "<Flow value=\"0.10000000000000001\">\n<Kind value=\"3\">\n<Faces size=\"64\">";
    }
    for (int k = 0; k < 64; ++k) out += " " + std::to_string(100000 + index * 64 + k);
    out += xml ? "</Faces><Curve size=\"32\">" : " </Faces>\n<Curve size=\"32\">";
    for (int k = 0; k < 32; ++k) out += " 293.19999999999999";
    out += xml ? "</Curve></Fan>" : " </Curve>\n</Fan>\n";
}

std::string Project(std::size_t bytes, bool xml) {
    std::string out = xml ? "<settings><Features_Fan index=\"0\">"
                          : "synthetic task file\nversion 1\n<Features_Fan index=\"0\">\n";
    for (int i = 0; out.size() < bytes; ++i) AppendFeature(out, i, xml);
    out += xml ? "</Features_Fan></settings>" : "</Features_Fan>\n</settings>\n";
    return out;
}

// The synthetic files of this run, removed when the program ends.
struct ProjectFiles {
    std::map<std::size_t, fs::path> paths;
    ~ProjectFiles() {
        for (const auto& entry : paths) fs::remove(entry.second);
    }
};

// Writes each size once per process.
const fs::path& ProjectFile(std::size_t megabytes) {
    static ProjectFiles project_files;
    std::map<std::size_t, fs::path>& files = project_files.paths;
    auto it = files.find(megabytes);
    if (it == files.end()) {
        const fs::path path =
            fs::temp_directory_path() / fs::unique_path("qrd-bench-%%%%%%%%.task");
        std::ofstream(path.string(), std::ios::binary) << Project(megabytes << 20, false);
        it = files.emplace(megabytes, path).first;
    }
    return it->second;
}

void BM_LoadTaskFile(benchmark::State& state) {
    const std::size_t megabytes = static_cast<std::size_t>(state.range(0));
    const fs::path& path = ProjectFile(megabytes);
    const auto size = static_cast<int64_t>(fs::file_size(path));
    for (auto _ : state) {
        CQRDProjectSettings root;
        if (!root.LoadFromFile(path)) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_LoadTaskFile)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

#ifdef QRD_BENCH_PUGIXML
void BM_PugixmlDom(benchmark::State& state) {
    const std::string xml = Project(static_cast<std::size_t>(state.range(0)) << 20, true);
    for (auto _ : state) {
        pugi::xml_document doc;
        if (!doc.load_buffer(xml.data(), xml.size())) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(xml.size()));
}
BENCHMARK(BM_PugixmlDom)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
