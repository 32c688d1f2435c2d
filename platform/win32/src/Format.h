// printf-style formatting with the platform's meaning, for the narrow and the
// wide C-runtime functions and the framework's string class alike.
#pragma once

#include <cstdarg>
#include <string>

namespace win32::detail {
// The platform's meaning: in a wide format %s/%c take wide arguments and
// %S/%C narrow ones, in a narrow format the other way round; h and l/w name
// the width explicitly. l on an integer is 32 bits (LONG), I64 and ll are 64,
// I is pointer-sized. %n is refused. False when the format cannot be
// rendered (unknown conversion, %n, a text beyond 16M characters).
bool FormatWide(const wchar_t* format, va_list args, std::wstring& out);
// The same for a narrow format: narrow arguments and the result are UTF-8.
bool FormatNarrow(const char* format, va_list args, std::string& out);
}  // namespace win32::detail
