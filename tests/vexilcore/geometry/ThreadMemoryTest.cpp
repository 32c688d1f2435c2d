// The per-thread pool and lent work lists: blocks come back to the thread
// that freed them, lists come back empty with their room, nested scopes
// hold their own, and nothing is shared between threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "faces/SideEvents.h"
#include "geometry/ThreadMemory.h"

namespace {

using vexil::detail::Lent;
using vexil::detail::PoolGive;
using vexil::detail::PoolTake;
using vexil::detail::ReserveMore;

// A freed block is the next one of its size class taken on that thread; a
// block of another class or beyond the pool's sizes is a fresh one.
TEST(ThreadPool, BlocksComeBackOnTheThreadThatFreedThem) {
    std::thread([] {
        void* a = PoolTake(40);
        void* b = PoolTake(40);
        EXPECT_NE(a, b);
        PoolGive(a, 40);
        // 33 ... 48 bytes share a class.
        EXPECT_EQ(PoolTake(48), a);
        PoolGive(b, 40);
        void* c = PoolTake(64);  // the next class up
        EXPECT_NE(c, b);
        EXPECT_EQ(PoolTake(33), b);
        // Last in, first out within a class.
        PoolGive(a, 48);
        PoolGive(b, 33);
        EXPECT_EQ(PoolTake(40), b);
        EXPECT_EQ(PoolTake(40), a);
        // Past the largest class the heap serves, and takes the block back.
        const size_t big = vexil::detail::pool::kGrain * vexil::detail::pool::kClasses + 1;
        auto* d = static_cast<unsigned char*>(PoolTake(big));
        std::fill(d, d + big, 0x5a);
        PoolGive(d, big);
        for (auto [p, n] : {std::pair{a, size_t(40)}, {b, size_t(40)}, {c, size_t(64)}})
            PoolGive(p, n);
        // Blocks are writable over their whole class.
        auto* w = static_cast<unsigned char*>(PoolTake(100));
        std::fill(w, w + 112, 0xab);
        EXPECT_EQ(w[111], 0xab);
        PoolGive(w, 100);
    }).join();
}

// A block freed on one thread joins that thread's lists, never another's.
TEST(ThreadPool, EachThreadKeepsItsOwnLists) {
    void* mine = PoolTake(24);
    PoolGive(mine, 24);
    void* theirs = nullptr;
    std::thread([&] {
        theirs = PoolTake(24);
        EXPECT_NE(theirs, mine);
        PoolGive(theirs, 24);
    }).join();
    EXPECT_EQ(PoolTake(24), mine);
    PoolGive(mine, 24);
    // Taken on this thread, freed on another: the other thread's block now.
    void* moved = PoolTake(24);
    std::thread([&] {
        PoolGive(moved, 24);
        EXPECT_EQ(PoolTake(24), moved);
        PoolGive(moved, 24);
    }).join();
}

// A thread freeing what another made keeps no more than its share of them;
// the rest go back to the heap.
TEST(ThreadPool, AThreadKeepsABoundedNumberOfBlocks) {
    namespace pool = vexil::detail::pool;
    const size_t n = pool::kMaxHeld + 100;
    std::vector<void*> made(n);
    std::thread([&] {
        for (void*& p : made) p = PoolTake(40);
    }).join();
    std::thread([&] {
        for (void* p : made) PoolGive(p, 40);
        EXPECT_EQ(pool::tls.held[(40 + pool::kGrain - 1) / pool::kGrain - 1], pool::kMaxHeld);
    }).join();
}

// A container given back to the shelf is the next one taken on that
// thread, empty and with its room; another thread takes its own.
TEST(ThreadShelf, ContainersComeBackEmptyWithTheirRoom) {
    using Shelf = vexil::detail::Shelved<std::vector<int>>;
    std::thread([] {
        std::vector<int>* a = Shelf::Take();
        std::vector<int>* b = Shelf::Take();
        EXPECT_NE(a, b);
        a->assign(100, 7);
        const size_t room = a->capacity();
        Shelf::Give(a);
        Shelf::Give(b);
        // Last in, first out.
        EXPECT_EQ(Shelf::Take(), b);
        std::vector<int>* again = Shelf::Take();
        EXPECT_EQ(again, a);
        EXPECT_TRUE(again->empty());
        EXPECT_EQ(again->capacity(), room);
        Shelf::Give(a);
        std::vector<int>* theirs = nullptr;
        std::thread([&] {
            theirs = Shelf::Take();
            EXPECT_NE(theirs, a);
            Shelf::Give(theirs);
        }).join();
        EXPECT_EQ(Shelf::Take(), a);
        Shelf::Give(a);
        Shelf::Give(b);
        Shelf::Give(nullptr);
    }).join();
}

// An owner's list goes back through the deleter when the owner drops it.
TEST(ThreadShelf, AnOwnersDeleterGivesItBack) {
    using Shelf = vexil::detail::Shelved<std::vector<double>>;
    std::thread([] {
        std::vector<double>* kept = nullptr;
        {
            std::unique_ptr<std::vector<double>, Shelf::Return> owner(Shelf::Take());
            owner->push_back(1.5);
            kept = owner.get();
        }
        std::unique_ptr<std::vector<double>, Shelf::Return> next(Shelf::Take());
        EXPECT_EQ(next.get(), kept);
        EXPECT_TRUE(next->empty());
    }).join();
}

// A dropped vector's room goes to the next empty one that asks on that
// thread, last kept first; owners of another kind and other threads keep
// their own, a vector that has room keeps it, and an empty one keeps none.
TEST(KeptRoom, RoomGoesToTheNextOwnerOnTheThread) {
    struct OtherOwner {};
    using Room = vexil::detail::KeptRoom<std::vector<int>>;
    using OtherRoom = vexil::detail::KeptRoom<std::vector<int>, OtherOwner>;
    std::thread([] {
        std::vector<int> small(10, 1), large(1000, 2), none;
        const int* smallData = small.data();
        const int* largeData = large.data();
        Room::Keep(small);
        Room::Keep(large);
        Room::Keep(none);  // no room: nothing kept
        EXPECT_TRUE(small.empty());
        EXPECT_EQ(small.capacity(), 0u);
        std::vector<int> theirs, other, first, second, third;
        std::thread([&] { Room::Lend(theirs); }).join();
        EXPECT_EQ(theirs.capacity(), 0u);
        OtherRoom::Lend(other);
        EXPECT_EQ(other.capacity(), 0u);
        Room::Lend(first);
        EXPECT_EQ(first.data(), largeData);
        EXPECT_TRUE(first.empty());
        EXPECT_GE(first.capacity(), 1000u);
        std::vector<int> holding(3, 3);
        const int* holdingData = holding.data();
        Room::Lend(holding);  // has room already: the kept room stays kept
        EXPECT_EQ(holding.data(), holdingData);
        EXPECT_EQ(holding, std::vector<int>(3, 3));
        Room::Lend(second);
        EXPECT_EQ(second.data(), smallData);
        Room::Lend(third);
        EXPECT_EQ(third.capacity(), 0u);
    }).join();
}

// Past its bound a thread keeps no more room: the vector frees its own.
TEST(KeptRoom, AThreadKeepsABoundedNumberOfRooms) {
    using Room = vexil::detail::KeptRoom<std::vector<double>>;
    std::thread([] {
        constexpr size_t kMany = 1000;
        std::vector<std::vector<double>> lists(kMany, std::vector<double>(4, 1.0));
        for (auto& v : lists) Room::Keep(v);
        size_t lent = 0;
        for (size_t i = 0; i < kMany; ++i) {
            std::vector<double> v;
            Room::Lend(v);
            lent += v.capacity() > 0;
        }
        EXPECT_GT(lent, 0u);
        EXPECT_LT(lent, kMany);
    }).join();
}

// An event map on the pool holds what a plain map holds, in its order,
// under the same inserts, merges and erasures.
TEST(ThreadPool, EventMapOnThePoolMatchesAPlainMap) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> T(0.0, 1.0);
    std::uniform_int_distribution<int> code(0, 11);
    for (int round = 0; round < 20; ++round) {
        EventMap pooled;
        std::map<double, int, EventKeyLess> plain;
        for (int k = 0; k < 200; ++k) {
            // Keys on a coarse lattice meet the key tolerance now and then.
            const double t = std::round(T(rng) * 1e4) / 1e4 + (k % 3) * 4e-10;
            const int c = code(rng);
            if (c == 11) {
                const auto a = pooled.find(t);
                const auto b = plain.find(t);
                ASSERT_EQ(a == pooled.end(), b == plain.end());
                if (a != pooled.end()) {
                    pooled.erase(a);
                    plain.erase(b);
                }
            } else {
                EXPECT_EQ(pooled.emplace(t, c).second, plain.emplace(t, c).second);
            }
        }
        ASSERT_EQ(pooled.size(), plain.size());
        auto b = plain.begin();
        for (const auto& [t, c] : pooled) {
            EXPECT_EQ(t, b->first);
            EXPECT_EQ(c, b->second);
            ++b;
        }
    }
}

// A lent list starts empty, goes back with its room, and a scope inside
// another holds a list of its own.
TEST(LentList, EmptyWithItsRoomAndOnePerScope) {
    std::thread([] {
        const std::vector<int>* first = nullptr;
        size_t room = 0;
        {
            const Lent<std::vector<int>> a;
            EXPECT_TRUE(a->empty());
            for (int k = 0; k < 1000; ++k) a->push_back(k);
            first = &*a;
            room = a->capacity();
            const Lent<std::vector<int>> b;
            EXPECT_NE(&*b, &*a);
            EXPECT_TRUE(b->empty());
            b->push_back(7);
            EXPECT_EQ(a->size(), 1000u);
        }
        // The last given back is lent first: a's list, then b's.
        const Lent<std::vector<int>> c;
        const Lent<std::vector<int>> d;
        EXPECT_EQ(&*c, first);
        EXPECT_NE(&*d, first);
        EXPECT_TRUE(c->empty());
        EXPECT_TRUE(d->empty());
        EXPECT_GE(c->capacity(), room);
    }).join();
}

// Threads filling lent lists and pooled maps at once each see only their
// own values (the race detector's case).
TEST(LentList, ThreadsNeverShare) {
    constexpr int kThreads = 8;
    std::vector<int> bad(kThreads, 0);
    std::vector<std::thread> threads;
    for (int id = 0; id < kThreads; ++id)
        threads.emplace_back([id, &bad] {
            for (int round = 0; round < 200; ++round) {
                const Lent<std::vector<int>> outer;
                EventMap events;
                for (int k = 0; k < 50; ++k) {
                    outer->push_back(id);
                    events.emplace(k * 1e-3, id);
                    const Lent<std::vector<int>> inner;
                    inner->assign(size_t(k % 7), -id);
                    for (int v : *inner) bad[size_t(id)] += v != -id;
                }
                for (int v : *outer) bad[size_t(id)] += v != id;
                for (const auto& e : events) bad[size_t(id)] += e.second != id;
            }
        });
    for (auto& t : threads) t.join();
    for (int id = 0; id < kThreads; ++id) EXPECT_EQ(bad[size_t(id)], 0) << "thread " << id;
}

// Room asked for a few more elements at a time grows as push_back would:
// a handful of reallocations for a thousand appends, never one per call.
TEST(ReserveMore, GrowsGeometrically) {
    std::vector<int> v;
    std::set<size_t> capacities;
    for (int k = 0; k < 1000; ++k) {
        ReserveMore(v, 3);
        EXPECT_GE(v.capacity(), v.size() + 3);
        v.insert(v.end(), {k, k, k});
        capacities.insert(v.capacity());
    }
    EXPECT_LE(capacities.size(), 14u);
    // A large request is met at once.
    std::vector<int> w(5);
    ReserveMore(w, 1000);
    EXPECT_GE(w.capacity(), 1005u);
}

}  // namespace
