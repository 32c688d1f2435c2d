#pragma once
// A shared array seen as a vector, and one made from a vector.
#include <vector>

#include "foundation/qrd_shared_array.h"

template <typename T>
std::vector<T> Values(const qrd_shared_array<T>& a) {
    return std::vector<T>(a.begin(), a.end());
}

template <typename T>
qrd_shared_array<T> Array(const std::vector<T>& v) {
    qrd_shared_array<T> a;
    a.assign(v.begin(), v.end());
    return a;
}
