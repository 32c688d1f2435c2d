#pragma once
// Core entities live in a low arena: the core identifies entities by integer
// tags, and its callers rely on a handle's numeric value fitting in a signed
// 32-bit integer. Entities are never freed; destroy() only marks them.
#include <cstddef>
#include <new>
#include <utility>

namespace kxcore::stub {

// Zeroed storage below 2^31, aligned for any entity.
void* arenaAlloc(std::size_t bytes);

// A new entity of the stand-in, as the core would create it.
template <class T, class... A>
T* make(A&&... args) {
    return new (arenaAlloc(sizeof(T))) T(std::forward<A>(args)...);
}

}  // namespace kxcore::stub
