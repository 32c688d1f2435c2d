#pragma once
// Memory kept by the thread that used it, so that a warm computation runs
// without reaching the heap: small blocks go back into per-size lists and
// are handed out again (intersector records, event map nodes), and work
// lists are lent out cleared and taken back with their room (the grids and
// interval lists a face pair fills). Each thread keeps its own; a block
// freed on another thread than the one that took it joins that thread's
// lists. Nothing here changes what the containers hold or their order.
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace vexil::detail {

namespace pool {
// Blocks of up to kClasses * kGrain bytes, by multiples of kGrain.
constexpr size_t kGrain = 16;
constexpr size_t kClasses = 64;
// Blocks a thread keeps per size; past that a release goes to the heap, so
// a thread that frees what others made (a host dropping faces built on the
// computation's threads) does not hoard them.
constexpr unsigned kMaxHeld = 4096;

// Trivial, so that it stays readable while the thread's destructors run.
struct Lists {
    void* head[kClasses];
    unsigned held[kClasses];
    bool drained;
};
inline thread_local Lists tls{};

// Frees the lists when the thread ends; later releases go to the heap.
struct Drain {
    ~Drain() {
        for (void*& h : tls.head)
            while (h) {
                void* next = *static_cast<void**>(h);
                ::operator delete(h);
                h = next;
            }
        tls.drained = true;
    }
};
inline void HoldDrain() {
    thread_local Drain drain;
    (void)drain;
}
}  // namespace pool

inline void* PoolTake(size_t size) {
    const size_t c = (size + pool::kGrain - 1) / pool::kGrain;
    if (c == 0 || c > pool::kClasses) return ::operator new(size);
    void*& head = pool::tls.head[c - 1];
    if (void* p = head) {
        head = *static_cast<void**>(p);
        --pool::tls.held[c - 1];
        return p;
    }
    return ::operator new(c * pool::kGrain);
}

inline void PoolGive(void* p, size_t size) noexcept {
    if (!p) return;
    const size_t c = (size + pool::kGrain - 1) / pool::kGrain;
    if (c == 0 || c > pool::kClasses || pool::tls.drained ||
        pool::tls.held[c - 1] >= pool::kMaxHeld) {
        ::operator delete(p);
        return;
    }
    // The thread that keeps a block frees it when it ends.
    pool::HoldDrain();
    void*& head = pool::tls.head[c - 1];
    *static_cast<void**>(p) = head;
    head = p;
    ++pool::tls.held[c - 1];
}

// Class-wide new and delete over the pool, for the bases of objects made
// and dropped many times per face pair (curves, edges, intersectors).
struct PooledObject {
    static void* operator new(size_t size) { return PoolTake(size); }
    static void operator delete(void* p, size_t size) noexcept { PoolGive(p, size); }
};

// An allocator over the pool for node containers (maps, lists).
template <class T>
struct PoolAllocator {
    static_assert(alignof(T) <= pool::kGrain, "pool blocks are aligned to their grain");
    using value_type = T;
    PoolAllocator() noexcept = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}
    T* allocate(size_t n) { return static_cast<T*>(PoolTake(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { PoolGive(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

// A vector over the pool, for the short lists an object made and dropped
// per face pair keeps (an intersector's result curves).
template <class T>
using PoolVector = std::vector<T, PoolAllocator<T>>;

// Room for extra more elements, growing as push_back does: a reserve of the
// exact size, called once per piece appended, would reallocate every time.
template <class V>
void ReserveMore(V& v, size_t extra) {
    const size_t needed = v.size() + extra;
    if (needed > v.capacity()) v.reserve(needed > 2 * v.capacity() ? needed : 2 * v.capacity());
}

// Containers that objects made and dropped many times own (a polyline's
// pieces): given back cleared when the owner drops them, and taken again
// with their room by the next owner on the thread. The shelf is trivial, so
// that it stays readable while the thread's destructors run; the thread
// frees what it holds when it ends, and later gives go to the heap.
template <class C>
class Shelved {
public:
    static C* Take() {
        Shelf& s = shelf;
        if (s.count) return s.held[--s.count];
        return new C();
    }
    static void Give(C* c) noexcept {
        if (!c) return;
        Shelf& s = shelf;
        if (s.drained || s.count == kHeld) {
            delete c;
            return;
        }
        HoldDrain();
        c->clear();
        s.held[s.count++] = c;
    }
    // The deleter of an owner's unique_ptr.
    struct Return {
        void operator()(C* c) const noexcept { Give(c); }
    };

private:
    static constexpr unsigned kHeld = 32;
    struct Shelf {
        C* held[kHeld];
        unsigned count;
        bool drained;
    };
    static inline thread_local Shelf shelf{};
    struct Drain {
        ~Drain() {
            while (shelf.count) delete shelf.held[--shelf.count];
            shelf.drained = true;
        }
    };
    static void HoldDrain() {
        thread_local Drain drain;
        (void)drain;
    }
};

// A container from this thread's shelf, given back when its owner drops it.
template <class C>
using ShelvedPtr = std::unique_ptr<C, typename Shelved<C>::Return>;
template <class C>
ShelvedPtr<C> TakeShelved() {
    return ShelvedPtr<C>(Shelved<C>::Take());
}

// The room of vectors that objects made and dropped many times hold in
// place (a polyline's points): kept by the thread when an owner drops its
// vector, and handed to the next owner that asks on that thread. The store
// is trivial, as a shelf is; the thread frees what it keeps when it ends.
// Owners of lists of unlike lengths keep apart, by Owner.
template <class V, class Owner = V>
class KeptRoom {
public:
    // Gives v, empty and without room, the room kept last, if any.
    static void Lend(V& v) noexcept {
        Store& s = store;
        if (s.count == 0 || v.capacity() != 0) return;
        V* held = s.Slot(--s.count);
        v.swap(*held);
        held->~V();
    }
    // Keeps v's room, leaving v empty.
    static void Keep(V& v) noexcept {
        Store& s = store;
        if (v.capacity() == 0 || s.drained || s.count == kHeld) return;
        HoldDrain();
        v.clear();
        new (s.room[s.count++]) V(std::move(v));
    }

private:
    static constexpr unsigned kHeld = 64;
    struct Store {
        alignas(V) unsigned char room[kHeld][sizeof(V)];
        unsigned count;
        bool drained;
        V* Slot(unsigned i) { return std::launder(reinterpret_cast<V*>(room[i])); }
    };
    static inline thread_local Store store{};
    struct Drain {
        ~Drain() {
            while (store.count) store.Slot(--store.count)->~V();
            store.drained = true;
        }
    };
    static void HoldDrain() {
        thread_local Drain drain;
        (void)drain;
    }
};

// A container of this thread's lent for the scope, empty, with the room it
// had when last given back. Scopes nest: each holds its own.
template <class C>
class Lent {
public:
    Lent() {
        auto& shelf = Shelf();
        if (shelf.empty()) {
            held = std::make_unique<C>();
        } else {
            held = std::move(shelf.back());
            shelf.pop_back();
        }
    }
    ~Lent() {
        held->clear();
        Shelf().push_back(std::move(held));
    }
    Lent(const Lent&) = delete;
    Lent& operator=(const Lent&) = delete;
    C& operator*() const { return *held; }
    C* operator->() const { return held.get(); }

private:
    static std::vector<std::unique_ptr<C>>& Shelf() {
        thread_local std::vector<std::unique_ptr<C>> shelf;
        return shelf;
    }
    std::unique_ptr<C> held;
};

}  // namespace vexil::detail
