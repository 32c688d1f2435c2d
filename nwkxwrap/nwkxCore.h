#pragma once
// Inside the wrapper: a wrapper handle is the core's handle, and coordinates
// cross as arrays of three doubles.
#include <cstdint>

#include "kxcore.h"
#include "suDynamicArray.h"
#include "suPtrArray.h"
#include "vqMath.h"

namespace nwkx::detail {

template <class K, class W>
K* core(W* w) {
    return reinterpret_cast<K*>(w);
}

template <class K, class W>
const K* core(const W* w) {
    return reinterpret_cast<const K*>(w);
}

template <class W, class K>
W* wrap(K* k) {
    return reinterpret_cast<W*>(k);
}

// The core's success is exactly 1.
inline int exactlyOne(int result) { return result == 1 ? 1 : 0; }

inline vqPoint_c toPoint(const double p[3]) { return vqPoint_c(p[0], p[1], p[2]); }
inline vqVector_c toVector(const double v[3]) { return vqVector_c(v[0], v[1], v[2]); }
inline vqUnitVector_c toUnit(const double v[3]) { return vqUnitVector_c(v[0], v[1], v[2]); }

// Copies a point or vector into a caller's array; a null array is skipped.
template <class V>
void copyOut(const V& v, double* out) {
    if (!out) return;
    out[0] = v.x();
    out[1] = v.y();
    out[2] = v.z();
}

// Handles that pass through a 32-bit integer, as the core's integer tags do.
inline int toTag(const void* handle) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(handle));
}

template <class T>
T* fromTag(int tag) {
    return reinterpret_cast<T*>(static_cast<std::intptr_t>(tag));
}

}  // namespace nwkx::detail
