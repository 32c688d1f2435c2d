#pragma once
#include <cstddef>

// The core's allocator: every array the core hands out comes from it and goes
// back through kx_MemoryFree.
void* kx_MemoryAlloc(std::size_t bytes);
void kx_MemoryFree(void* block);

// Whether booleans keep generated bodies.
void kx_SetEnableOrDisableGenBodies(int enable);
// Whether the core runs on its alternative kernel (changes B-curve layouts).
bool kx_IsKernelBrakern();
