// The in-place callable: captures live inside the holder, state changed by
// a call through a const holder stays, moves carry the callable and leave
// the source empty, and every callable made is destroyed exactly once.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <utility>

#include "geometry/InlineFunction.h"

namespace {

using vexil::detail::InlineFunction;
using Counter = InlineFunction<int(int), 256>;

// Made and destroyed copies of a capture, counted.
struct Tally {
    int made = 0, destroyed = 0;
};
struct Tracked {
    Tally* tally;
    explicit Tracked(Tally* t) : tally(t) { ++tally->made; }
    Tracked(Tracked&& o) noexcept : tally(o.tally) { ++tally->made; }
    Tracked(const Tracked& o) : tally(o.tally) { ++tally->made; }
    ~Tracked() { ++tally->destroyed; }
};

bool Inside(const void* p, const void* holder, size_t size) {
    const auto a = reinterpret_cast<uintptr_t>(p), h = reinterpret_cast<uintptr_t>(holder);
    return a >= h && a < h + size;
}

// A capture of 200 bytes lies within the holder itself, not on the heap.
TEST(InlineFunction, LargeCapturesStayInsideTheHolder) {
    std::array<double, 25> big{};
    for (size_t i = 0; i < big.size(); ++i) big[i] = double(i);
    const void* seen = nullptr;
    const InlineFunction<double(int), 256> f = [big, &seen](int i) {
        seen = &big;
        return big[size_t(i)];
    };
    ASSERT_TRUE(f);
    EXPECT_EQ(f(24), 24.0);
    EXPECT_TRUE(Inside(seen, &f, sizeof f));
}

// A mutable callable called through a const holder keeps its count between
// calls, and a move carries that count on.
TEST(InlineFunction, StateOfMutableCallablesPersistsAndMoves) {
    Counter a = [n = 0](int step) mutable { return n += step; };
    const Counter& view = a;
    EXPECT_EQ(view(1), 1);
    EXPECT_EQ(view(2), 3);
    Counter b = std::move(a);
    EXPECT_FALSE(a);
    ASSERT_TRUE(b);
    EXPECT_EQ(b(4), 7);
    Counter c;
    EXPECT_FALSE(c);
    c = std::move(b);
    EXPECT_FALSE(b);
    EXPECT_EQ(c(0), 7);
}

// Each capture made is destroyed once: on reassignment, on a move's source,
// on the holder's end, and none twice.
TEST(InlineFunction, EveryCallableIsDestroyedOnce) {
    Tally first, second;
    {
        Counter f = [t = Tracked(&first)](int x) { return x + t.tally->made * 0; };
        EXPECT_EQ(f(5), 5);
        Counter g = std::move(f);
        EXPECT_EQ(first.made - first.destroyed, 1);
        g = [t = Tracked(&second)](int x) { return 2 * x + t.tally->made * 0; };
        EXPECT_EQ(first.made, first.destroyed);
        EXPECT_EQ(g(5), 10);
        EXPECT_EQ(second.made - second.destroyed, 1);
    }
    EXPECT_EQ(first.made, first.destroyed);
    EXPECT_EQ(second.made, second.destroyed);
}

}  // namespace
