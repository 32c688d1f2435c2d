/*
 * Hands out memory below 2^31 from one fixed mapping, so that an address also fits a signed 32-bit
 * int. arenaAlloc maps the block on first use and then only moves an offset forward under a lock.
 * Nothing is ever given back, so a pointer stays good for the life of the process.
 */
#include "kxArena.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace kxcore::stub {
namespace {

constexpr std::size_t kArenaBytes = std::size_t{64} << 20;
constexpr std::size_t kAlign = 16;
constexpr std::uintptr_t kHandleLimit = std::uintptr_t{1} << 31;

struct Arena {
    std::mutex mutex;
    char* base = nullptr;
    std::size_t used = 0;
};

char* mapLow() {
    void* p = mmap(nullptr, kArenaBytes, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_32BIT, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    // MAP_32BIT asks for a low address; this check holds the whole block, not just its start,
    // under the limit. A block that fails is unmapped, and the null result makes arenaAlloc abort.
    if (reinterpret_cast<std::uintptr_t>(p) + kArenaBytes > kHandleLimit) {
        munmap(p, kArenaBytes);
        return nullptr;
    }
    return static_cast<char*>(p);
}

}  // namespace

void* arenaAlloc(std::size_t bytes) {
    static Arena arena;
    std::lock_guard lock(arena.mutex);
    if (!arena.base) arena.base = mapLow();
    // Rounds up to a multiple of 16, which keeps each returned address aligned: 1 becomes 16, 16
    // stays 16 and 17 becomes 32.
    const std::size_t size = (bytes + kAlign - 1) / kAlign * kAlign;
    if (!arena.base || arena.used + size > kArenaBytes) std::abort();
    void* p = arena.base + arena.used;
    arena.used += size;
    return p;
}

}  // namespace kxcore::stub
