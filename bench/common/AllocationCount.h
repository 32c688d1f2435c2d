#pragma once
// The heap allocations of a benchmark program: linking AllocationCount.cpp
// replaces every form of operator new with one that counts, on every thread.
#include <atomic>

namespace benchcommon {
extern std::atomic<long long> gAllocations;
}  // namespace benchcommon
