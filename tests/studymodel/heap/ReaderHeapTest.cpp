// What a small text costs: a task text of at most 1 KB, whatever indices it
// names, costs every reader at most 50 MB of heap. The heap is counted by
// this executable's own global allocation functions, so it runs alone.
#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "EveryReader.h"
#include "foundation/CQRDProjectSettings.h"
#include "studymodel/fakes/FakeGeometryDatabase.h"

namespace {

std::atomic<std::size_t> g_live{0};
std::atomic<std::size_t> g_peak{0};

void* Counted(void* p) {
    if (!p) throw std::bad_alloc();
    const std::size_t live = g_live += malloc_usable_size(p);
    std::size_t peak = g_peak.load(std::memory_order_relaxed);
    while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
    }
    return p;
}

void Release(void* p) {
    if (!p) return;
    g_live -= malloc_usable_size(p);
    std::free(p);
}

// The most the heap grew above its level when the scope began.
class HeapWatch {
public:
    HeapWatch() : m_start(g_live.load()) { g_peak = m_start; }
    std::size_t Peak() const { return g_peak.load() - m_start; }

private:
    std::size_t m_start;
};

}  // namespace

void* operator new(std::size_t n) { return Counted(std::malloc(n ? n : 1)); }
void* operator new[](std::size_t n) { return Counted(std::malloc(n ? n : 1)); }
void* operator new(std::size_t n, std::align_val_t a) {
    return Counted(std::aligned_alloc(static_cast<std::size_t>(a),
                                      (n + static_cast<std::size_t>(a) - 1) &
                                          ~(static_cast<std::size_t>(a) - 1)));
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Release(p); }

namespace {

constexpr std::size_t kTextBytes = 1024;
constexpr std::size_t kReaderHeap = std::size_t(50) << 20;

// Every path of element lists, down to three levels, that the task files of
// the tests hold: where the readers look for what they build.
void CollectPaths(const CQRDProjectSettings& node, std::vector<std::wstring>& path,
                  std::vector<std::vector<std::wstring>>& paths) {
    for (const auto& [name, entries] : node.Children()) {
        path.push_back(name.c_str());
        paths.push_back(path);
        if (path.size() < 3 && !entries.empty()) CollectPaths(entries.front(), path, paths);
        path.pop_back();
    }
}

std::vector<std::vector<std::wstring>> ReaderPaths() {
    std::vector<std::vector<std::wstring>> paths;
    for (const char* file : {"sample_project.task", "flow_features.task", "device_features.task",
                             "fan_example.task"}) {
        CQRDProjectSettings root;
        const std::string path = std::string(TEST_DATA_DIR) + "/" + file;
        EXPECT_TRUE(root.LoadFromFile(path)) << path;
        std::vector<std::wstring> current;
        CollectPaths(root, current, paths);
    }
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    return paths;
}

// A text of kTextBytes: the path's outer entries at index 0, its last at
// index, skipped filler ahead of them. At index -1 the last is at the largest
// index the text pays for: four empty entries per character read up to it.
std::wstring SmallText(const std::vector<std::wstring>& path, int index) {
    const bool atBound = index < 0;
    if (atBound) index = 4 * int(kTextBytes);
    for (;;) {
        std::wstring open, close;
        for (std::size_t k = 0; k < path.size(); ++k) {
            const int at = k + 1 == path.size() ? index : 0;
            open += L"<" + path[k] + L" index=\"" + std::to_wstring(at) + L"\">\n";
            close = L"</" + path[k] + L">\n" + close;
        }
        const std::wstring head = L"h\nh\n";
        const std::size_t used = head.size() + open.size() + close.size() + 12;
        const std::wstring text = head + std::wstring(used < kTextBytes ? kTextBytes - used : 0, L' ') +
                                  open + close + L"</settings>\n";
        // the characters read once the last opening tag is read
        const int paid = 4 * int(text.size() - close.size() - 12 - 1);
        if (!atBound || paid == index) return text;
        index = paid;
    }
}

TEST(ReaderHeap, ASmallTextCostsEveryReaderLittle) {
    const std::vector<std::vector<std::wstring>> paths = ReaderPaths();
    ASSERT_GT(paths.size(), 50u);
    const std::vector<qrd_test::NamedReader> readers = qrd_test::EveryReader();
    const qrd_test::Db db = boost::make_shared<FakeGeometryDatabase>();
    std::size_t worst = 0;
    std::string worstCase;
    // the largest index the text pays for, and far beyond it
    for (const int index : {-1, 100000, 1000000}) {
        for (const auto& path : paths) {
            const std::wstring text = SmallText(path, index);
            ASSERT_LE(text.size(), kTextBytes);
            const boost::shared_ptr<IQRDProjectProperties> project =
                QRDLoadingFromConfig::Instance();
            {
                const HeapWatch load;
                ASSERT_EQ(project->LoadFromText(text.c_str()), 0);
                EXPECT_LE(load.Peak(), kReaderHeap) << "load";
            }
            for (const auto& reader : readers) {
                const HeapWatch watch;
                reader.call(*project, db);
                const std::size_t peak = watch.Peak();
                if (peak > worst) {
                    worst = peak;
                    worstCase = std::string(reader.name) + " at " + std::to_string(index);
                }
                EXPECT_LE(peak, kReaderHeap)
                    << reader.name << " at index " << index << " under "
                    << std::string(path.back().begin(), path.back().end());
            }
        }
    }
    std::printf("worst reader peak: %zu bytes (%s) over %zu paths\n", worst, worstCase.c_str(),
                paths.size());
}

}  // namespace
