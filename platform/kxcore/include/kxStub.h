#pragma once
// The recording side of the stand-in core. Every core entry point records one
// Call (its name, the entity it was called on and its arguments in order) and
// answers from a Script that a test set up: a return value and values for its
// output slots, numbered from 0 in the order of the entry point's outputs. An
// output whose slot is not scripted is left as the caller passed it.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "vqMath.h"

namespace kxcore::stub {

struct Arg {
    enum class Kind { Int, Real, Ptr, Text, Reals };
    Kind kind = Kind::Int;
    std::int64_t i = 0;
    double d = 0.0;
    const void* p = nullptr;
    std::string s;
    std::vector<double> v;
    std::vector<std::int64_t> iv;

    Arg(int x) : i(x) {}
    Arg(unsigned x) : i(x) {}
    Arg(long x) : i(x) {}
    Arg(unsigned long x) : i(static_cast<std::int64_t>(x)) {}
    Arg(bool x) : i(x ? 1 : 0) {}
    Arg(double x) : kind(Kind::Real), d(x) {}
    Arg(std::nullptr_t) : kind(Kind::Ptr) {}
    Arg(const char* text);
    Arg(char* text) : Arg(static_cast<const char*>(text)) {}
    template <class T>
    Arg(T* ptr) : kind(Kind::Ptr), p(static_cast<const void*>(ptr)) {}
    Arg(const vqPoint_c& q) : kind(Kind::Reals), v{q.x(), q.y(), q.z()} {}
    Arg(const vqVector_c& q) : kind(Kind::Reals), v{q.x(), q.y(), q.z()} {}
    Arg(const vqUnitVector_c& q) : kind(Kind::Reals), v{q.x(), q.y(), q.z()} {}
    Arg(const vq2DPoint_c& q) : kind(Kind::Reals), v{q.u(), q.v()} {}
    // A block of values read from the caller (a matrix, a parameter range).
    static Arg reals(const double* values, int n, const void* where);
    static Arg reals(std::vector<double> values);
    static Arg ints(const int* values, int n, const void* where);
};

struct Call {
    std::string fn;
    const void* self = nullptr;
    std::vector<Arg> args;
};

// One scripted output value: an integer or real scalar, a list of reals (a
// point, a box, a real list) or a list of handles (an entity array).
struct Out {
    std::vector<std::int64_t> ints;
    std::vector<double> reals;
    std::vector<const void*> handles;
};
Out ints(std::vector<std::int64_t> values);
Out reals(std::vector<double> values);
Out handles(std::vector<const void*> values);

class Script {
public:
    Script& returns(std::int64_t value);
    Script& returnsReal(double value);
    Script& returnsHandle(const void* handle);
    Script& out(int slot, Out value);

    bool hasReturn = false;
    std::int64_t ret = 0;
    bool hasReal = false;
    double real = 0.0;
    bool hasHandle = false;
    const void* handle = nullptr;
    std::map<int, Out> outs;
};

// Scripts stay until reset(). A script for one entity (self) wins over the
// script for every entity (self null).
Script& script(const std::string& fn, const void* self = nullptr);

// Forgets every call, script and allocator count. Entities stay alive.
void reset();

std::vector<Call> calls();
std::vector<Call> callsTo(const std::string& fn);
int count(const std::string& fn);
// The last call of fn; an empty Call (fn "") when there was none.
Call last(const std::string& fn);

// The core's allocator for the arrays it hands out.
std::size_t liveBlocks();       // allocated and not yet freed
std::size_t freedBlocks();      // freed once through kx_MemoryFree
std::size_t badFrees();         // frees of a block not live (twice, or never ours)
bool isLive(const void* block);
// An array of n handles from the core's allocator, as the core hands them out.
void** allocHandles(const std::vector<const void*>& values);

// The answer side, used by the entry points themselves.
class Entry {
public:
    Entry(const char* fn, const void* self, std::initializer_list<Arg> args);

    const Out* slot(int n) const;
    std::int64_t ret(std::int64_t fallback = 0) const;
    int iret(int fallback = 0) const { return static_cast<int>(ret(fallback)); }
    double real(double fallback = 0.0) const;
    const void* handle(const void* fallback = nullptr) const;
    template <class T>
    T* handleAs(T* fallback = nullptr) const {
        return static_cast<T*>(const_cast<void*>(handle(fallback)));
    }

    void put(int n, int* dst) const;
    void put(int n, unsigned* dst) const;
    void put(int n, bool* dst) const;
    void put(int n, long* dst) const;
    void put(int n, double* dst) const;
    void put(int n, vqPoint_c* dst) const;
    void put(int n, vqVector_c* dst) const;
    void put(int n, vqUnitVector_c* dst) const;
    void put(int n, vq2DPoint_c* dst) const;
    // put() into consecutive slots from first on, one output each.
    template <class... D>
    void putEach(int first, D*... dst) const {
        (put(first++, dst), ...);
    }
    // Writes n reals from the slot into dst (up to the slot's size or max).
    void putReals(int n, double* dst, int max) const;
    template <class H>
    void putHandle(int n, H** dst) const {
        if (const Out* o = slot(n); o && dst && !o->handles.empty()) {
            *dst = static_cast<H*>(const_cast<void*>(o->handles.front()));
        }
    }
    // A count and core array: the slot's handles in a block of the core's
    // allocator; returns the number written, or -1 when the slot is not scripted.
    template <class H>
    int putArray(int n, H*** dst) const {
        const Out* o = slot(n);
        if (!o || !dst) return -1;
        *dst = reinterpret_cast<H**>(allocHandles(o->handles));
        return static_cast<int>(o->handles.size());
    }
    template <class H>
    void putArray(int n, int* count, H*** dst) const {
        const int written = putArray(n, dst);
        if (written >= 0 && count) *count = written;
    }
    // A core array of ints or doubles from the slot.
    void putIntArray(int n, int** dst) const;
    void putRealArray(int n, double** dst) const;

private:
    std::string fn_;
    const void* self_;
};

}  // namespace kxcore::stub
