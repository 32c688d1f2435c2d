#pragma once
// The Concurrency Runtime's parallel loop, served by oneTBB. Automatic
// partitioning, as the runtime's default partitioner does.
//
// Under ThreadSanitizer the loop runs on a std::thread pool instead: the
// system's oneTBB is not instrumented, so the sanitizer would not see its
// synchronisation and its reports would say nothing about ours.
#if defined(__SANITIZE_THREAD__)
#define CONCRT_STD_THREAD_LOOP 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define CONCRT_STD_THREAD_LOOP 1
#endif
#endif

#ifdef CONCRT_STD_THREAD_LOOP
#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>
#else
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>
#endif

namespace Concurrency {

class auto_partitioner {};

namespace detail {
#ifdef CONCRT_STD_THREAD_LOOP
// Workers take the next index from a shared counter until none is left; the
// first exception is rethrown on the calling thread after the join.
template <typename Index, typename Body>
void RunLoop(Index count, const Body& body) {
    const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
    const size_t workers = std::min<size_t>(hw, static_cast<size_t>(count));
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    auto work = [&]() {
        for (size_t k = next++; k < static_cast<size_t>(count); k = next++) {
            try {
                body(static_cast<Index>(k));
            } catch (...) {
                std::lock_guard<std::mutex> lock(failureLock);
                if (!failure) failure = std::current_exception();
            }
        }
    };
    std::vector<std::thread> pool;
    for (size_t w = 1; w < workers; ++w) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    if (failure) std::rethrow_exception(failure);
}
#else
template <typename Index, typename Body>
void RunLoop(Index count, const Body& body) {
    tbb::parallel_for(
        tbb::blocked_range<Index>(Index(0), count),
        [&](const tbb::blocked_range<Index>& r) {
            for (Index k = r.begin(); k != r.end(); ++k) body(k);
        },
        tbb::auto_partitioner());
}
#endif
}  // namespace detail

// Calls func(i) for every i in [first, last) with the given step, on worker
// threads; returns when all calls have returned.
template <typename Index, typename Function>
void parallel_for(Index first, Index last, Index step, const Function& func,
                  const auto_partitioner& = auto_partitioner()) {
    if (step <= Index(0) || first >= last) return;
    const Index count = (last - first + step - Index(1)) / step;
    detail::RunLoop(count, [&](Index k) { func(first + k * step); });
}

template <typename Index, typename Function>
void parallel_for(Index first, Index last, const Function& func,
                  const auto_partitioner& part = auto_partitioner()) {
    parallel_for(first, last, Index(1), func, part);
}

}  // namespace Concurrency

namespace concurrency = Concurrency;
