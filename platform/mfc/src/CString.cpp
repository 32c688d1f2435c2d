/*
 * Formats in two passes, first measuring the result and then printing into a buffer of exactly
 * that size.
 */
#include "mfc/cstring.h"

#include <vector>

#include "win32/wcrt.h"

void CString::FormatV(const wchar_t* format, va_list args) {
    // Measuring consumes an argument list, so it works on a copy and leaves args intact for the
    // printing pass.
    va_list count;
    va_copy(count, args);
    const int n = _vscwprintf(format, count);
    va_end(count);
    // A format that cannot be measured leaves the string empty.
    if (n < 0) {
        m_text.clear();
        return;
    }
    std::vector<wchar_t> buf(static_cast<size_t>(n) + 1);
    vswprintf_s(buf.data(), buf.size(), format, args);
    m_text.assign(buf.data(), static_cast<size_t>(n));
}

void CString::Format(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}
