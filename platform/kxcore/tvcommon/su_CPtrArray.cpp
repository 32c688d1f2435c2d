/*
 * Keeps untyped addresses in a vector and never deletes what they point to, so RemoveAll and
 * destruction leave the pointees alone.
 */
#include "su_CPtrArray.h"

#include <cstddef>

su_CPtrArray::su_CPtrArray() = default;
su_CPtrArray::~su_CPtrArray() = default;

int su_CPtrArray::GetSize() const { return static_cast<int>(items_.size()); }

// The checked at() throws std::out_of_range, also for a negative i, which converts to a huge
// index.
void* su_CPtrArray::GetAt(int i) const { return items_.at(static_cast<std::size_t>(i)); }

int su_CPtrArray::Add(void* item) {
    items_.push_back(item);
    return GetSize() - 1;
}

void su_CPtrArray::RemoveAll() { items_.clear(); }
