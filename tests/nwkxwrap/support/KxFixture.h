#pragma once
// Shared by the wrapper tests: a fresh recorder per test, handles of real
// stand-in entities, and the check that every core array went back once.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kxArena.h"
#include "kxStub.h"
#include "kxcore.h"

namespace nwkxtest {

namespace stub = kxcore::stub;

class KxTest : public ::testing::Test {
protected:
    void SetUp() override { stub::reset(); }
    void TearDown() override {
        EXPECT_EQ(stub::liveBlocks(), 0u) << "a core array was not freed";
        EXPECT_EQ(stub::badFrees(), 0u) << "a core array was freed twice or was not the core's";
    }

    // A wrapper handle W over a new core entity K.
    template <class W, class K>
    static W* entity() {
        return reinterpret_cast<W*>(stub::make<K>());
    }

    // The single recorded call of fn; fails the test when there is not exactly one.
    static stub::Call only(const std::string& fn) {
        EXPECT_EQ(stub::count(fn), 1) << fn;
        return stub::last(fn);
    }

    // A getter of wrapper W that hands back the handle the core answers.
    template <class W>
    struct HandleGetter {
        const char* fn;
        void* (*call)(W*);
    };

    // Each getter, on a fresh recorder, returns the core's answer (a new K)
    // and asks the core about w itself.
    template <class K, class W, std::size_t N>
    static void expectHandleGetters(W* w, const HandleGetter<W> (&rows)[N]) {
        for (const HandleGetter<W>& row : rows) {
            stub::reset();
            auto* answer = stub::make<K>();
            stub::script(row.fn).returnsHandle(answer);
            EXPECT_EQ(row.call(w), static_cast<void*>(answer)) << row.fn;
            EXPECT_EQ(only(row.fn).self, static_cast<const void*>(w)) << row.fn;
        }
    }
};

// A handle value that is never dereferenced.
template <class T>
T* fake(std::uintptr_t value) {
    return reinterpret_cast<T*>(value);
}

inline std::vector<double> xyz(const double* p) { return {p[0], p[1], p[2]}; }

}  // namespace nwkxtest
