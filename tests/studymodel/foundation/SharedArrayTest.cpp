/*
 * Checks an array whose copies share one block until one of them is changed. Besides the values,
 * two things are watched: the address and capacity of the block, which show whether an operation
 * detached, reallocated or worked in place, and the number of living elements, kept by Counted.
 * The fixture resets those counters before a test and expects no element left alive after it. The
 * later tests cover an element copy that throws and sizes whose byte count does not fit in 64
 * bits.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/qrd_shared_array.h"

namespace {

// Counts every construction and destruction, and checks that no element is
// destroyed twice or used after its destruction.
struct Counted {
    static int constructed;
    static int destroyed;
    static int throw_on_copy;  // copies left before one throws; < 0 never

    int value;
    bool alive;

    Counted() : value(0), alive(true) { ++constructed; }
    explicit Counted(int v) : value(v), alive(true) { ++constructed; }
    // The throw comes before the count, since no destructor runs for an object whose constructor
    // threw. There is no move constructor, so moving an element copies it and passes through here
    // as well.
    Counted(const Counted& o) : value(o.value), alive(true) {
        EXPECT_TRUE(o.alive);
        if (throw_on_copy == 0) throw std::runtime_error("copy");
        if (throw_on_copy > 0) --throw_on_copy;
        ++constructed;
    }
    // Changes neither counter: the target has to be a built element already.
    Counted& operator=(const Counted& o) {
        EXPECT_TRUE(alive);
        EXPECT_TRUE(o.alive);
        value = o.value;
        return *this;
    }
    ~Counted() {
        EXPECT_TRUE(alive);
        alive = false;
        ++destroyed;
    }
    static int Live() { return constructed - destroyed; }
};
int Counted::constructed = 0;
int Counted::destroyed = 0;
int Counted::throw_on_copy = -1;

// The counters are static and outlive a test, so they start again at zero for each. TearDown runs
// after the locals of the test are gone, so any other balance than zero means an element was
// leaked or destroyed too often.
class SharedArrayTest : public ::testing::Test {
protected:
    void SetUp() override {
        Counted::constructed = 0;
        Counted::destroyed = 0;
        Counted::throw_on_copy = -1;
    }
    void TearDown() override { EXPECT_EQ(Counted::Live(), 0); }
};

template <typename T>
std::vector<int> Values(const qrd_shared_array<T>& a) {
    std::vector<int> out;
    for (const T& v : a) out.push_back(static_cast<int>(v));
    return out;
}

// Needed beside the template because Counted has no conversion to int; a plain function wins over
// the template.
std::vector<int> Values(const qrd_shared_array<Counted>& a) {
    std::vector<int> out;
    for (const Counted& v : a) out.push_back(v.value);
    return out;
}

// Grows by push_back, so the capacity can exceed n: 3 elements leave room for 4, and 5 for 7.
qrd_shared_array<double> Filled(int n) {
    qrd_shared_array<double> a;
    for (int i = 0; i < n; ++i) a.push_back(i);
    return a;
}

// A full array of capacity c grows to c + c / 2 + 1: 4 gives 4 + 2 + 1 = 7, and 7 gives 7 + 3 + 1
// = 11. The table lists the counts at which that happens, and a single array runs through all
// steps because pushed carries on.
TEST_F(SharedArrayTest, PushBackGrowsByHalfPlusOne) {
    // capacity after the n-th element, from an empty array
    const struct {
        int count;
        uint64_t capacity;
    } steps[] = {{1, 1}, {2, 2}, {3, 4}, {5, 7}, {8, 11}, {12, 17}, {18, 26}, {27, 40}};
    qrd_shared_array<int> a;
    int pushed = 0;
    for (const auto& step : steps) {
        while (pushed < step.count) a.push_back(pushed++);
        EXPECT_EQ(a.capacity(), step.capacity) << "after " << step.count;
        EXPECT_EQ(a.size(), uint64_t(step.count));
    }
    for (int i = 0; i < pushed; ++i) EXPECT_EQ(a[uint64_t(i)], i);
}

TEST_F(SharedArrayTest, CopiesShareUntilWritten) {
    qrd_shared_array<double> a = Filled(5);
    qrd_shared_array<double> b(a);
    // data() must not detach, although a is not const, or the addresses would differ at once.
    EXPECT_EQ(a.data(), b.data());
    EXPECT_TRUE(a.is_shared());
    b[2] = 42.0;  // writable access detaches the copy
    EXPECT_NE(a.data(), b.data());
    EXPECT_EQ(a.get(2), 2.0);
    EXPECT_EQ(b.get(2), 42.0);
    EXPECT_EQ(b.capacity(), 5u);  // exactly its size
    EXPECT_FALSE(a.is_shared());
    EXPECT_FALSE(b.is_shared());
}

TEST_F(SharedArrayTest, EveryMutatorDetachesASharedArray) {
    const std::list<double> two = {7, 8};
    // Each change runs on a copy that shares its block with source, so source must keep 0, 1, 2
    // and end as the block's sole owner. Insert gets its position as a pointer into the shared
    // block and has to carry it over to the new one.
    const struct {
        const char* name;
        void (*change)(qrd_shared_array<double>&, const std::list<double>&);
        std::vector<int> expected;
    } cases[] = {
        {"push_back", [](qrd_shared_array<double>& a, const std::list<double>&) { a.push_back(9); },
         {0, 1, 2, 9}},
        {"resize down", [](qrd_shared_array<double>& a, const std::list<double>&) { a.resize(2); },
         {0, 1}},
        {"resize up", [](qrd_shared_array<double>& a, const std::list<double>&) { a.resize(4); },
         {0, 1, 2, 0}},
        {"resize same", [](qrd_shared_array<double>& a, const std::list<double>&) { a.resize(3); },
         {0, 1, 2}},
        {"assign", [](qrd_shared_array<double>& a,
                      const std::list<double>& l) { a.assign(l.begin(), l.end()); },
         {7, 8}},
        {"assign same length",
         [](qrd_shared_array<double>& a, const std::list<double>&) {
             const double v[] = {5, 6, 7};
             a.assign(v, v + 3);
         },
         {5, 6, 7}},
        {"insert", [](qrd_shared_array<double>& a,
                      const std::list<double>& l) { a.insert(a.data() + 1, l.begin(), l.end()); },
         {0, 7, 8, 1, 2}},
        {"detach", [](qrd_shared_array<double>& a, const std::list<double>&) { a.detach(); },
         {0, 1, 2}},
        {"clear", [](qrd_shared_array<double>& a, const std::list<double>&) { a.clear(); }, {}},
    };
    for (const auto& c : cases) {
        qrd_shared_array<double> source = Filled(3);
        qrd_shared_array<double> copy(source);
        c.change(copy, two);
        EXPECT_EQ(Values(source), (std::vector<int>{0, 1, 2})) << c.name;
        EXPECT_EQ(Values(copy), c.expected) << c.name;
        EXPECT_FALSE(source.is_shared()) << c.name;
        // A shared copy that was cleared has no block, so there is no address to compare.
        if (copy.data()) { EXPECT_NE(copy.data(), source.data()) << c.name; }
    }
}

TEST_F(SharedArrayTest, ClearKeepsAnUnsharedBlockAndDropsASharedOne) {
    qrd_shared_array<double> a = Filled(4);
    const double* block = a.data();
    const uint64_t capacity = a.capacity();
    a.clear();
    EXPECT_EQ(a.size(), 0u);
    EXPECT_EQ(a.capacity(), capacity);
    EXPECT_EQ(a.data(), block);

    qrd_shared_array<double> b = Filled(4);
    qrd_shared_array<double> c(b);
    c.clear();
    EXPECT_EQ(c.size(), 0u);
    EXPECT_EQ(c.capacity(), 0u);
    EXPECT_EQ(c.data(), nullptr);
    EXPECT_EQ(Values(b), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(SharedArrayTest, ReserveChangesNothingWhenLargeEnough) {
    qrd_shared_array<double> a = Filled(4);  // capacity 4
    qrd_shared_array<double> b(a);
    // A request within the capacity changes nothing even while shared, so reserve alone does not
    // guarantee a private block. A larger one detaches and takes exactly the 10 asked for, without
    // the extra half of push_back.
    b.reserve(0);
    b.reserve(4);
    b.reserve(3);
    EXPECT_EQ(a.data(), b.data());
    EXPECT_TRUE(b.is_shared());
    b.reserve(10);
    EXPECT_EQ(b.capacity(), 10u);
    EXPECT_NE(a.data(), b.data());
    EXPECT_EQ(Values(b), Values(a));
}

TEST_F(SharedArrayTest, ResizeToSameSize) {
    qrd_shared_array<double> a = Filled(3);
    const double* block = a.data();
    a.resize(3);
    EXPECT_EQ(a.data(), block);  // unshared: nothing happens
    qrd_shared_array<double> b(a);
    b.resize(3);  // shared: a private block
    EXPECT_NE(b.data(), a.data());
    EXPECT_EQ(Values(b), Values(a));
}

TEST_F(SharedArrayTest, ResizeValueInitialisesNewElements) {
    qrd_shared_array<double> a;
    // Leaves room whose content is not set, so the resize below has to write the zeros itself.
    a.reserve(8);
    a.push_back(1);
    a.resize(6);
    for (uint64_t i = 1; i < 6; ++i) EXPECT_EQ(a.get(i), 0.0);
    qrd_shared_array<double> b = Filled(3);
    b.resize(1);
    b.resize(3);  // within capacity: the old values must not come back
    EXPECT_EQ(Values(b), (std::vector<int>{0, 0, 0}));
    // A plain struct without a constructor: value initialisation has to clear all of it, down to
    // the last byte of d4.
    struct Guid {
        uint32_t d1;
        unsigned char d4[8];
    };
    qrd_shared_array<Guid> g;
    g.resize(2);
    EXPECT_EQ(g.get(1).d1, 0u);
    EXPECT_EQ(g.get(1).d4[7], 0);
}

TEST_F(SharedArrayTest, SelfAssignmentAndAssignmentOfSameBlock) {
    qrd_shared_array<double> a = Filled(3);
    qrd_shared_array<double>& alias = a;
    // Giving up the old block before taking the new one would free the very elements being
    // assigned.
    a = alias;
    EXPECT_EQ(Values(a), (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(a.is_shared());

    qrd_shared_array<double> b(a);
    b.resize(3);  // private now
    qrd_shared_array<double> c(a);
    c = a;  // same block: size and capacity only
    EXPECT_EQ(c.data(), a.data());
    EXPECT_EQ(c.size(), 3u);
}

TEST_F(SharedArrayTest, AssignFromListAndPointers) {
    qrd_shared_array<int32_t> a;
    const std::list<int32_t> l = {4, 5, 6};
    a.assign(l.begin(), l.end());
    EXPECT_EQ(Values(a), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(a.capacity(), 3u);
    const int32_t* block = a.data();
    const int32_t v[] = {7, 8, 9};
    a.assign(v, v + 3);  // same length, unshared: in place
    EXPECT_EQ(a.data(), block);
    EXPECT_EQ(Values(a), (std::vector<int>{7, 8, 9}));
    a.reserve(10);
    a.assign(v, v + 2);  // larger unshared block is kept
    EXPECT_EQ(a.capacity(), 10u);
    EXPECT_EQ(Values(a), (std::vector<int>{7, 8}));
}

// Growth adds the larger of half the size and the inserted count. To 10 elements, 2 more give 10 +
// 5 = 15 and 8 more give 10 + 8 = 18.
TEST_F(SharedArrayTest, InsertReservesHalfTheSizeOrTheCount) {
    const struct {
        int count;
        uint64_t capacity;
    } cases[] = {{2, 15}, {8, 18}};
    for (const auto& c : cases) {
        qrd_shared_array<double> a;
        a.reserve(10);
        for (int i = 0; i < 10; ++i) a.push_back(i);
        ASSERT_EQ(a.capacity(), 10u);
        std::vector<double> extra(size_t(c.count), -1.0);
        a.insert(a.data() + 10, extra.data(), extra.data() + extra.size());
        EXPECT_EQ(a.capacity(), c.capacity) << c.count;
        EXPECT_EQ(a.size(), uint64_t(10 + c.count));
        EXPECT_EQ(a.get(9), 9.0);
        EXPECT_EQ(a.get(10), -1.0);
    }
    qrd_shared_array<double> empty;
    const std::list<double> l = {1, 2};
    empty.insert(empty.data(), l.begin(), l.end());
    EXPECT_EQ(Values(empty), (std::vector<int>{1, 2}));
}

TEST_F(SharedArrayTest, PushBackOfOwnElementWhileGrowing) {
    qrd_shared_array<Counted> a;
    a.push_back(Counted(1));
    a.push_back(Counted(2));  // capacity 2, full
    ASSERT_EQ(a.size(), a.capacity());
    // The argument can lie in the block that growth replaces, so it has to be copied before the
    // old elements are destroyed. This push grows the full block of 2 to 4, and the next one fits.
    a.push_back(a.get(0));
    a.push_back(a.get(2));
    EXPECT_EQ(Values(a), (std::vector<int>{1, 2, 1, 1}));
    qrd_shared_array<std::string> s;
    s.push_back(std::string(100, 'x'));
    // Growth comes at sizes 1, 2, 4 and 7. A string this long keeps its characters in memory of
    // its own, so copying it too late would read freed memory.
    for (int i = 0; i < 10; ++i) s.push_back(s.get(s.size() - 1));
    EXPECT_EQ(s.get(10), std::string(100, 'x'));
}

// Elements are copied when a block is detached, not when an array is copied. The first write to b
// therefore brings 6 + 6 = 12, and c, still on the block of a, copies just the two it keeps,
// giving 14.
TEST_F(SharedArrayTest, ElementsDestroyedOncePerElement) {
    {
        qrd_shared_array<Counted> a;
        for (int i = 0; i < 6; ++i) a.push_back(Counted(i));
        EXPECT_EQ(Counted::Live(), 6);
        {
            qrd_shared_array<Counted> b(a);
            qrd_shared_array<Counted> c;
            c = b;
            EXPECT_EQ(Counted::Live(), 6);  // copies never copy elements
            b[0].value = 100;               // b detaches: its own six
            EXPECT_EQ(Counted::Live(), 12);
            c.resize(2);  // c detaches (shared) into a block of two
            EXPECT_EQ(Counted::Live(), 14);
        }
        EXPECT_EQ(Counted::Live(), 6);
        a.resize(3);  // unshared shrink destroys the tail
        EXPECT_EQ(Counted::Live(), 3);
        a.resize(5);
        EXPECT_EQ(Counted::Live(), 5);
        a.clear();
        EXPECT_EQ(Counted::Live(), 0);
        a.push_back(Counted(7));
        qrd_shared_array<Counted> d(a);
        a.clear();  // shared: d keeps the element
        EXPECT_EQ(Counted::Live(), 1);
        EXPECT_EQ(Values(d), (std::vector<int>{7}));
    }
    EXPECT_EQ(Counted::Live(), 0);
}

TEST_F(SharedArrayTest, InsertAndAssignOfClassElements) {
    qrd_shared_array<Counted> a;
    for (int i = 0; i < 4; ++i) a.push_back(Counted(i));
    qrd_shared_array<Counted> keep(a);
    std::list<Counted> l;
    l.emplace_back(10);
    l.emplace_back(11);
    a.insert(a.data() + 2, l.begin(), l.end());
    EXPECT_EQ(Values(a), (std::vector<int>{0, 1, 10, 11, 2, 3}));
    EXPECT_EQ(Values(keep), (std::vector<int>{0, 1, 2, 3}));
    a.assign(l.begin(), l.end());
    EXPECT_EQ(Values(a), (std::vector<int>{10, 11}));
}

TEST_F(SharedArrayTest, ThrowingCopyKeepsTheArray) {
    qrd_shared_array<Counted> a;
    a.reserve(3);
    for (int i = 0; i < 3; ++i) a.push_back(Counted(i));
    const Counted* block = a.data();
    // The array is full at 3, so the push has to build a new block. One copy succeeds and the next
    // throws: the finished copy must be destroyed again and the old block left untouched, which
    // the address and the count of 3 show.
    Counted::throw_on_copy = 1;  // the second copy throws while growing
    EXPECT_THROW(a.push_back(Counted(9)), std::runtime_error);
    Counted::throw_on_copy = -1;
    EXPECT_EQ(a.data(), block);
    EXPECT_EQ(Values(a), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(a.capacity(), 3u);
    EXPECT_EQ(Counted::Live(), 3);
    // Two of the three copies succeed this time, so both have to be undone.
    Counted::throw_on_copy = 2;
    EXPECT_THROW(a.reserve(10), std::runtime_error);
    Counted::throw_on_copy = -1;
    EXPECT_EQ(a.capacity(), 3u);
    EXPECT_EQ(Counted::Live(), 3);
}

TEST_F(SharedArrayTest, SharedPointerElements) {
    qrd_shared_array<boost::shared_ptr<int>> a;
    boost::shared_ptr<int> p(new int(5));
    a.push_back(p);
    a.push_back(p);
    // These are p itself and two elements. Sharing the block adds no owner, while the resize below
    // detaches and copies both elements, which gives 5; the two it adds are empty.
    EXPECT_EQ(p.use_count(), 3);
    qrd_shared_array<boost::shared_ptr<int>> b(a);
    EXPECT_EQ(p.use_count(), 3);
    a.resize(4);
    EXPECT_EQ(p.use_count(), 5);
    EXPECT_FALSE(a.get(3));
    a.clear();
    b.clear();
    EXPECT_EQ(p.use_count(), 1);
}

TEST_F(SharedArrayTest, SizesWhoseBytesOverflowAreRefused) {
    // n * sizeof(T) wraps to a small block: refused before anything is built
    const uint64_t wraps = UINT64_MAX / sizeof(double) + 2;
    // With 8-byte elements wraps is 2^61 + 1, and times 8 that is 2^64 + 8, of which 64 bits keep
    // only 8.
    qrd_shared_array<double> a = Filled(3);
    EXPECT_THROW(a.reserve(wraps), std::bad_alloc);
    EXPECT_THROW(a.resize(wraps), std::bad_alloc);
    EXPECT_EQ(Values(a), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(a.capacity(), 4u);
    qrd_shared_array<Counted> c;
    c.push_back(Counted(7));
    // The quotient is the largest count whose bytes still fit, so one more is the smallest that
    // has to be refused.
    EXPECT_THROW(c.resize(UINT64_MAX / sizeof(Counted) + 1), std::bad_alloc);
    EXPECT_EQ(Values(c), std::vector<int>{7});
}

}  // namespace
