// Every allocation through operator new is counted, on every thread; kept
// in a file of its own so that no caller sees the replacements inlined.
#include <atomic>
#include <cstdlib>
#include <new>

#include "ExactFixture.h"

namespace exactbench {
std::atomic<long long> gAllocations{0};
}  // namespace exactbench

void* operator new(std::size_t size) {
    exactbench::gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
