#pragma once
// Rule tables over type codes: closed ranges [first, last], alone or carrying
// a value.
#include <cstddef>

namespace qrd::detail {

struct TypeRange {
    int first;
    int last;
};

struct ValuedRange {
    int first;
    int last;
    int value;
};

template <std::size_t N>
constexpr bool InRanges(int type, const TypeRange (&ranges)[N]) {
    for (const TypeRange& r : ranges)
        if (type >= r.first && type <= r.last) return true;
    return false;
}

// The value of the first range holding type, or fallback.
template <std::size_t N>
constexpr int LookUp(int type, const ValuedRange (&ranges)[N], int fallback) {
    for (const ValuedRange& r : ranges)
        if (type >= r.first && type <= r.last) return r.value;
    return fallback;
}

}  // namespace qrd::detail
