// Data kept in the platform's UTF-16 layout (registry values, for instance)
// read back as wide text; wide text is UTF-32 here.
#pragma once

#include <string>

#include "win32/types.h"

namespace win32 {
// UTF-16LE units, pairs joined; a lone surrogate becomes U+FFFD and an odd
// last byte is dropped.
WIN32_API std::wstring WideFromUtf16(const BYTE* data, size_t bytes);
}  // namespace win32
