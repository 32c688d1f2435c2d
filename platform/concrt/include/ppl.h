#pragma once
// The Concurrency Runtime's parallel loop, served by oneTBB. Automatic
// partitioning, as the runtime's default partitioner does.
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>

namespace Concurrency {

class auto_partitioner {};

// Calls func(i) for every i in [first, last) with the given step, on worker
// threads; returns when all calls have returned.
template <typename Index, typename Function>
void parallel_for(Index first, Index last, Index step, const Function& func,
                  const auto_partitioner& = auto_partitioner()) {
    if (step <= Index(0) || first >= last) return;
    const Index count = (last - first + step - Index(1)) / step;
    tbb::parallel_for(
        tbb::blocked_range<Index>(Index(0), count),
        [&](const tbb::blocked_range<Index>& r) {
            for (Index k = r.begin(); k != r.end(); ++k) func(first + k * step);
        },
        tbb::auto_partitioner());
}

template <typename Index, typename Function>
void parallel_for(Index first, Index last, const Function& func,
                  const auto_partitioner& part = auto_partitioner()) {
    parallel_for(first, last, Index(1), func, part);
}

}  // namespace Concurrency

namespace concurrency = Concurrency;
