/*
 * Supplies the Microsoft C runtime functions for wide text, checked copies and formatted output on
 * top of the standard library. The printf family formats into a string first and copies it
 * afterwards, so the full length is known before the buffer is filled. The variants differ in what
 * they leave in the buffer when the text does not fit.
 */
#include "win32/wcrt.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string>

#include "Format.h"
#include "win32/hostpath.h"

namespace {

// The checked copy behind wcscpy_s and strcpy_s: a text that does not fit
// empties dest.
template <class C>
int CopyChecked(C* dest, size_t count, const C* src) {
    using Traits = std::char_traits<C>;
    if (!dest || count == 0) return EINVAL;
    // With count 4, "abc" fits with its terminator, while "abcd" leaves dest empty and returns
    // ERANGE.
    if (!src || Traits::length(src) >= count) {
        dest[0] = 0;
        return src ? ERANGE : EINVAL;
    }
    Traits::copy(dest, src, Traits::length(src) + 1);
    return 0;
}

}  // namespace

extern "C" {

int _wtoi(const wchar_t* str) {
    if (!str) return 0;
    const long long v = std::wcstoll(str, nullptr, 10);
    // Out-of-range numbers are clamped: "3000000000" gives INT_MAX. wcstoll itself clamps what
    // exceeds long long.
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

wchar_t* _wcsupr(wchar_t* str) {
    for (wchar_t* p = str; p && *p; ++p) *p = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(*p)));
    return str;
}

wchar_t* _wcslwr(wchar_t* str) {
    for (wchar_t* p = str; p && *p; ++p) *p = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(*p)));
    return str;
}

int _wcsnicmp(const wchar_t* a, const wchar_t* b, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const auto ca = std::towlower(static_cast<wint_t>(a[i]));
        const auto cb = std::towlower(static_cast<wint_t>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
        // Both texts end here; going on would read past their terminators. _wcsicmp relies on this
        // stop, as it passes SIZE_MAX for count.
        if (ca == 0) return 0;
    }
    return 0;
}

int _wcsicmp(const wchar_t* a, const wchar_t* b) { return _wcsnicmp(a, b, SIZE_MAX); }

int _stricmp(const char* a, const char* b) { return strcasecmp(a, b); }

// The copy comes from malloc, so the caller releases it with free.
wchar_t* _wcsdup(const wchar_t* str) {
    if (!str) return nullptr;
    const size_t n = std::wcslen(str) + 1;
    auto* copy = static_cast<wchar_t*>(std::malloc(n * sizeof(wchar_t)));
    if (copy) std::wmemcpy(copy, str, n);
    return copy;
}

int _waccess(const wchar_t* path, int mode) {
    if (!path) return -1;
    const std::string host = win32::HostFilePath(path);
    int how = F_OK;
    // Bit 2 asks for write and bit 4 for read access, so 6 asks for both and 0 just for existence.
    if (mode & 2) how |= W_OK;
    if (mode & 4) how |= R_OK;
    return !host.empty() && ::access(host.c_str(), how) == 0 ? 0 : -1;
}

int vswprintf_s(wchar_t* buffer, size_t count, const wchar_t* format, va_list args) {
    if (!buffer || count == 0 || !format) return -1;
    std::wstring text;
    // A text as long as count has no room for its terminator, so the buffer is emptied.
    if (!win32::detail::FormatWide(format, args, text) || text.size() >= count) {
        buffer[0] = 0;
        return -1;
    }
    std::wmemcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<int>(text.size());
}

int swprintf_s(wchar_t* buffer, size_t count, const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = vswprintf_s(buffer, count, format, args);
    va_end(args);
    return n;
}

// The length excludes the terminator; a buffer for the text needs one character more.
int _vscwprintf(const wchar_t* format, va_list args) {
    std::wstring text;
    return format && win32::detail::FormatWide(format, args, text) ? static_cast<int>(text.size()) : -1;
}

int _vsnprintf_s(char* buffer, size_t sizeOfBuffer, size_t count, const char* format, va_list args) {
    if (!buffer || sizeOfBuffer == 0) return -1;
    buffer[0] = 0;
    std::string text;
    if (!format || !win32::detail::FormatNarrow(format, args, text)) return -1;
    const bool truncate = count == _TRUNCATE;
    // For "abcdefghij" and a buffer of 8, _TRUNCATE stores 7 characters and count 3 stores "abc",
    // both returning -1. Count 8 asks for more than the buffer can hold and leaves it empty.
    const size_t limit = truncate ? sizeOfBuffer - 1 : std::min(count, sizeOfBuffer - 1);
    if (text.size() <= limit) {
        std::memcpy(buffer, text.c_str(), text.size() + 1);
        return static_cast<int>(text.size());
    }
    if (!truncate && count >= sizeOfBuffer) return -1;
    size_t cut = limit;
    // Never split a character: step back over continuation bytes to a lead.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    std::memcpy(buffer, text.data(), cut);
    buffer[cut] = 0;
    return -1;
}

int wcscpy_s(wchar_t* dest, size_t count, const wchar_t* src) {
    return CopyChecked(dest, count, src);
}

int wcscat_s(wchar_t* dest, size_t count, const wchar_t* src) {
    if (!dest || count == 0 || !src) return EINVAL;
    const size_t have = wcsnlen(dest, count);
    // have equals count when dest has no terminator within its bounds; there is then no end to
    // append to.
    if (have == count || have + std::wcslen(src) >= count) {
        dest[0] = 0;
        return ERANGE;
    }
    std::wmemcpy(dest + have, src, std::wcslen(src) + 1);
    return 0;
}

int strcpy_s(char* dest, size_t count, const char* src) { return CopyChecked(dest, count, src); }

}  // extern "C"
