// Wide formats with the platform's meaning, turned into the C library's.
#pragma once

#include <cstdarg>
#include <string>

namespace win32::detail {
// In a wide format of the platform, %s/%c take wide arguments and %S/%C narrow
// ones; the C library reads %s/%c as narrow and %ls/%lc as wide.
std::wstring HostWideFormat(const wchar_t* format);
// The whole formatted text; false when the format cannot be rendered.
bool FormatWide(const wchar_t* format, va_list args, std::wstring& out);
}  // namespace win32::detail
