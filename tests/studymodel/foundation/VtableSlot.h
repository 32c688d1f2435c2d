#pragma once
// The table place of a virtual operation, counted from 1, as the Itanium ABI
// encodes it in a pointer to member (1 + the byte offset in the table).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

template <typename F>
std::size_t SlotOf(F member) {
    static_assert(sizeof(F) == 2 * sizeof(std::uintptr_t));
    std::uintptr_t words[2];
    std::memcpy(words, &member, sizeof words);
    EXPECT_EQ(words[0] & 1u, 1u) << "not virtual";
    return (words[0] - 1) / sizeof(void*) + 1;
}
