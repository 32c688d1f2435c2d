/*
 * Reports physical memory from the system's page counts, unless a non-zero test value is set,
 * which then stands for both total and available.
 */
#include "CQRD_Utils.h"

#include <unistd.h>

#include <atomic>

#include "QRDToolkitTesting.h"

namespace {
// 0: no test value; the machine's own figures are reported.
std::atomic<uint64_t> g_pretendedTotal{0};
}  // namespace

bool CQRD_Utils::GetPhysicalMemoryInfo(uint64_t& total, uint64_t& available) {
    const uint64_t pretended = g_pretendedTotal.load();
    if (pretended != 0) {
        total = pretended;
        available = pretended;
        return true;
    }
    const long page = sysconf(_SC_PAGESIZE);
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long free_pages = sysconf(_SC_AVPHYS_PAGES);
    // An unknown page size or total is a failure and leaves both outputs untouched; an unknown
    // free count is merely reported as 0 available.
    if (page <= 0 || pages <= 0) return false;
    total = static_cast<uint64_t>(page) * static_cast<uint64_t>(pages);
    available = free_pages > 0 ? static_cast<uint64_t>(page) * static_cast<uint64_t>(free_pages) : 0;
    return true;
}

namespace qrd_toolkit_testing {
void SetPhysicalMemory(uint64_t total) { g_pretendedTotal.store(total); }
void ClearPhysicalMemory() { g_pretendedTotal.store(0); }
}  // namespace qrd_toolkit_testing
