/*
 * Checks the basic contract of Concurrency::parallel_for: each index of the half-open range runs
 * exactly once, and equal or reversed bounds run nothing. Counters are atomic because iterations
 * may run at the same time.
 */
#include <ppl.h>

#include <atomic>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(ParallelFor, VisitsEveryIndexOnce) {
    std::vector<std::atomic<int>> hits(10007);
    Concurrency::parallel_for(0, 10007, [&](int i) { hits[static_cast<size_t>(i)]++; });
    for (const auto& h : hits) EXPECT_EQ(h.load(), 1);
}

TEST(ParallelFor, StepAndEmptyRanges) {
    std::atomic<int> sum{0};
    Concurrency::parallel_for(3, 20, 5, [&](int i) { sum += i; });  // 3 8 13 18
    EXPECT_EQ(sum.load(), 42);
    Concurrency::parallel_for(5, 5, [&](int) { sum = -1; });
    Concurrency::parallel_for(9, 2, [&](int) { sum = -1; });
    EXPECT_EQ(sum.load(), 42);
}

}  // namespace
