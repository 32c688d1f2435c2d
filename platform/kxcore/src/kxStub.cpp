/*
 * Replaces kernel entry points with a recorder and a script table. A test fills a Script for a
 * function name and, optionally, one object; the stubbed method then builds an Entry, which logs
 * the call, and uses it to look up return values and numbered output slots. The same locked State
 * tracks the blocks given out by kx_MemoryAlloc, so a test can count leaks and bad frees. Run
 * reset() between tests, since calls and scripts otherwise accumulate.
 */
#include "kxStub.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "kxMemory.h"

namespace kxcore::stub {
namespace {

struct Blocks {
    std::map<const void*, bool> live;  // block -> still live
    std::size_t freed = 0;
    std::size_t bad = 0;
};

// One non-recursive mutex guards all of it, so code holding the lock must not call another
// function here that takes it; the put functions lock only through slot().
struct State {
    std::mutex mutex;
    std::vector<Call> calls;
    std::map<std::pair<std::string, const void*>, Script> scripts;
    Blocks blocks;
};

State& state() {
    static State s;
    return s;
}

// The caller holds the lock. A script for the object hides the general one completely: if it sets
// only outputs, the return value comes from the fallback, not from the general script.
const Script* findScript(const std::string& fn, const void* self) {
    auto& scripts = state().scripts;
    if (self) {
        if (auto it = scripts.find({fn, self}); it != scripts.end()) return &it->second;
    }
    if (auto it = scripts.find({fn, nullptr}); it != scripts.end()) return &it->second;
    return nullptr;
}

// A point or vector from the slot's first three reals, when it has them.
template <class V>
void putXyz(const Out* o, V* dst) {
    if (o && dst && o->reals.size() >= 3) dst->set(o->reals[0], o->reals[1], o->reals[2]);
}

}  // namespace

Arg::Arg(const char* text) : kind(Kind::Text), p(text) {
    if (text) s = text;
}

// Copies n values at call time, so later writes to the caller's array do not alter the record;
// where is stored beside them as the address.
Arg Arg::reals(const double* values, int n, const void* where) {
    Arg a(nullptr);
    a.kind = Kind::Reals;
    a.p = where;
    if (values) a.v.assign(values, values + n);
    return a;
}

Arg Arg::reals(std::vector<double> values) {
    Arg a(nullptr);
    a.kind = Kind::Reals;
    a.v = std::move(values);
    return a;
}

Arg Arg::ints(const int* values, int n, const void* where) {
    Arg a(nullptr);
    a.p = where;
    if (values) a.iv.assign(values, values + n);
    return a;
}

Out ints(std::vector<std::int64_t> values) {
    Out o;
    o.ints = std::move(values);
    return o;
}

Out reals(std::vector<double> values) {
    Out o;
    o.reals = std::move(values);
    return o;
}

Out handles(std::vector<const void*> values) {
    Out o;
    o.handles = std::move(values);
    return o;
}

Script& Script::returns(std::int64_t value) {
    hasReturn = true;
    ret = value;
    return *this;
}

Script& Script::returnsReal(double value) {
    hasReal = true;
    real = value;
    return *this;
}

Script& Script::returnsHandle(const void* value) {
    hasHandle = true;
    handle = value;
    return *this;
}

Script& Script::out(int n, Out value) {
    outs[n] = std::move(value);
    return *this;
}

// The first call for a key creates an empty script and later calls return the same one, so
// settings add up. The reference is valid until reset().
Script& script(const std::string& fn, const void* self) {
    std::lock_guard lock(state().mutex);
    return state().scripts[{fn, self}];
}

void reset() {
    std::lock_guard lock(state().mutex);
    state().calls.clear();
    state().scripts.clear();
    state().blocks.freed = 0;
    state().blocks.bad = 0;
    // Blocks still live survive a reset, so freeing one later counts as a proper free; only
    // entries already freed are dropped. erase() returns the next iterator, so each pass advances
    // exactly once.
    for (auto it = state().blocks.live.begin(); it != state().blocks.live.end();) {
        it = it->second ? std::next(it) : state().blocks.live.erase(it);
    }
}

std::vector<Call> calls() {
    std::lock_guard lock(state().mutex);
    return state().calls;
}

std::vector<Call> callsTo(const std::string& fn) {
    std::lock_guard lock(state().mutex);
    std::vector<Call> found;
    for (const Call& c : state().calls) {
        if (c.fn == fn) found.push_back(c);
    }
    return found;
}

int count(const std::string& fn) { return static_cast<int>(callsTo(fn).size()); }

Call last(const std::string& fn) {
    std::vector<Call> found = callsTo(fn);
    // A function that was not called gives a default Call, so check count() first where the
    // difference matters.
    return found.empty() ? Call{} : found.back();
}

std::size_t liveBlocks() {
    std::lock_guard lock(state().mutex);
    std::size_t n = 0;
    for (const auto& [block, live] : state().blocks.live) n += live ? 1 : 0;
    return n;
}

std::size_t freedBlocks() {
    std::lock_guard lock(state().mutex);
    return state().blocks.freed;
}

std::size_t badFrees() {
    std::lock_guard lock(state().mutex);
    return state().blocks.bad;
}

bool isLive(const void* block) {
    std::lock_guard lock(state().mutex);
    auto it = state().blocks.live.find(block);
    return it != state().blocks.live.end() && it->second;
}

void** allocHandles(const std::vector<const void*>& values) {
    // Never a zero-byte block: an empty array is still one the caller frees.
    auto** block = static_cast<void**>(kx_MemoryAlloc((values.size() + 1) * sizeof(void*)));
    for (std::size_t i = 0; i < values.size(); ++i) block[i] = const_cast<void*>(values[i]);
    return block;
}

Entry::Entry(const char* fn, const void* self, std::initializer_list<Arg> args)
    : fn_(fn), self_(self) {
    std::lock_guard lock(state().mutex);
    // Logged before the method writes any output, so values copied into an Arg are the ones the
    // caller passed in.
    state().calls.push_back(Call{fn_, self_, std::vector<Arg>(args)});
}

// The result is used after the lock is released. Map nodes do not move when others are inserted,
// so it holds until reset() or a new out() for the same slot.
const Out* Entry::slot(int n) const {
    std::lock_guard lock(state().mutex);
    const Script* s = findScript(fn_, self_);
    if (!s) return nullptr;
    auto it = s->outs.find(n);
    return it == s->outs.end() ? nullptr : &it->second;
}

std::int64_t Entry::ret(std::int64_t fallback) const {
    std::lock_guard lock(state().mutex);
    const Script* s = findScript(fn_, self_);
    return s && s->hasReturn ? s->ret : fallback;
}

double Entry::real(double fallback) const {
    std::lock_guard lock(state().mutex);
    const Script* s = findScript(fn_, self_);
    return s && s->hasReal ? s->real : fallback;
}

const void* Entry::handle(const void* fallback) const {
    std::lock_guard lock(state().mutex);
    const Script* s = findScript(fn_, self_);
    return s && s->hasHandle ? s->handle : fallback;
}

// Shared rule of the put functions: without a slot, a destination or enough values, the caller's
// variable keeps what it held.
void Entry::put(int n, int* dst) const {
    if (const Out* o = slot(n); o && dst && !o->ints.empty()) *dst = static_cast<int>(o->ints[0]);
}

void Entry::put(int n, unsigned* dst) const {
    if (const Out* o = slot(n); o && dst && !o->ints.empty()) {
        *dst = static_cast<unsigned>(o->ints[0]);
    }
}

void Entry::put(int n, bool* dst) const {
    if (const Out* o = slot(n); o && dst && !o->ints.empty()) *dst = o->ints[0] != 0;
}

void Entry::put(int n, long* dst) const {
    if (const Out* o = slot(n); o && dst && !o->ints.empty()) *dst = o->ints[0];
}

void Entry::put(int n, double* dst) const {
    if (const Out* o = slot(n); o && dst && !o->reals.empty()) *dst = o->reals[0];
}

void Entry::put(int n, vqPoint_c* dst) const { putXyz(slot(n), dst); }

void Entry::put(int n, vqVector_c* dst) const { putXyz(slot(n), dst); }

void Entry::put(int n, vqUnitVector_c* dst) const { putXyz(slot(n), dst); }

void Entry::put(int n, vq2DPoint_c* dst) const {
    if (const Out* o = slot(n); o && dst && o->reals.size() >= 2) dst->set(o->reals[0], o->reals[1]);
}

void Entry::putReals(int n, double* dst, int max) const {
    const Out* o = slot(n);
    if (!o || !dst) return;
    // Writes the smaller of the scripted count and max: three reals with max 2 fill dst[0] and
    // dst[1].
    for (std::size_t i = 0; i < o->reals.size() && i < static_cast<std::size_t>(max); ++i) {
        dst[i] = o->reals[i];
    }
}

void Entry::putIntArray(int n, int** dst) const {
    const Out* o = slot(n);
    if (!o || !dst) return;
    // One extra element keeps the request above zero bytes for an empty slot and, as
    // kx_MemoryAlloc clears memory, leaves a trailing zero. The caller owns the block and returns
    // it through kx_MemoryFree.
    auto* block = static_cast<int*>(kx_MemoryAlloc((o->ints.size() + 1) * sizeof(int)));
    for (std::size_t i = 0; i < o->ints.size(); ++i) block[i] = static_cast<int>(o->ints[i]);
    *dst = block;
}

void Entry::putRealArray(int n, double** dst) const {
    const Out* o = slot(n);
    if (!o || !dst) return;
    auto* block = static_cast<double*>(kx_MemoryAlloc((o->reals.size() + 1) * sizeof(double)));
    for (std::size_t i = 0; i < o->reals.size(); ++i) block[i] = o->reals[i];
    *dst = block;
}

}  // namespace kxcore::stub

using kxcore::stub::state;

void* kx_MemoryAlloc(std::size_t bytes) {
    void* block = std::malloc(bytes == 0 ? 1 : bytes);
    if (!block) return nullptr;
    std::memset(block, 0, bytes);
    std::lock_guard lock(state().mutex);
    // malloc may hand back an address freed earlier; this turns its stale false entry live again.
    state().blocks.live[block] = true;
    return block;
}

void kx_MemoryFree(void* block) {
    if (!block) return;
    {
        std::lock_guard lock(state().mutex);
        auto it = state().blocks.live.find(block);
        if (it == state().blocks.live.end() || !it->second) {
            // Freed twice, or not ours: counted, never passed to free().
            ++state().blocks.bad;
            return;
        }
        // Marked dead under the lock before free(): once the memory is released, another thread's
        // kx_MemoryAlloc could get the same address, and a late write here would mark its new
        // block dead.
        it->second = false;
        ++state().blocks.freed;
    }
    std::free(block);
}

void kx_SetEnableOrDisableGenBodies(int enable) {
    kxcore::stub::Entry("kx_SetEnableOrDisableGenBodies", nullptr, {enable});
}

bool kx_IsKernelBrakern() {
    kxcore::stub::Entry e("kx_IsKernelBrakern", nullptr, {});
    return e.ret(0) != 0;
}
