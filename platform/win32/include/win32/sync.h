// Critical sections and interlocked counters (kernel32).
#pragma once

#include "win32/types.h"

// Holds one opaque pointer, so InitializeCriticalSection must come before the first enter and
// DeleteCriticalSection after the last leave.
struct CRITICAL_SECTION {
    void* impl;
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;

extern "C" {
WIN32_API void InitializeCriticalSection(LPCRITICAL_SECTION cs);
WIN32_API void EnterCriticalSection(LPCRITICAL_SECTION cs);
WIN32_API void LeaveCriticalSection(LPCRITICAL_SECTION cs);
WIN32_API void DeleteCriticalSection(LPCRITICAL_SECTION cs);
}

inline LONG InterlockedIncrement(LONG volatile* value) {
    return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST);
}
// Returns the new value, so of several threads dropping references only the one that gets 0 held
// the last.
inline LONG InterlockedDecrement(LONG volatile* value) {
    return __atomic_sub_fetch(value, 1, __ATOMIC_SEQ_CST);
}
