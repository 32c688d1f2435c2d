/*
 * Puts int sizes and indices over a std::vector that holds copies of the values in one contiguous
 * block.
 */
#pragma once
#include <cstddef>
#include <vector>

// The host's growable value array (points, doubles, ...).
template <class T>
class suDynamicArray {
public:
    int GetSize() const { return static_cast<int>(items_.size()); }
    void Add(const T& item) { items_.push_back(item); }
    void RemoveAll() { items_.clear(); }
    // Unchecked: i must lie in 0 to GetSize() - 1.
    T& operator[](int i) { return items_[static_cast<std::size_t>(i)]; }
    const T& operator[](int i) const { return items_[static_cast<std::size_t>(i)]; }
    // An Add that reallocates invalidates this pointer, so fetch it again after growing the array.
    T* GetData() { return items_.data(); }

private:
    std::vector<T> items_;
};
