/*
 * Rewrites a platform wide format one conversion at a time, then renders it with the C library's
 * vswprintf. Plain text, %%, flags, width and precision are copied unchanged; only length prefixes
 * and the letters s, c, S and C are changed. FormatWide translates once and retries with larger
 * buffers until the text fits.
 */
#include "WideFormat.h"

#include <cwchar>
#include <cwctype>
#include <vector>

namespace win32::detail {

std::wstring HostWideFormat(const wchar_t* format) {
    std::wstring out;
    for (const wchar_t* p = format; *p;) {
        if (*p != L'%') {
            out += *p++;
            continue;
        }
        out += *p++;
        if (*p == L'%') {
            out += *p++;
            continue;
        }
        while (*p && std::wcschr(L"-+ #0", *p)) out += *p++;
        while (*p && (std::iswdigit(static_cast<wint_t>(*p)) || *p == L'*')) out += *p++;
        if (*p == L'.') {
            out += *p++;
            while (*p && (std::iswdigit(static_cast<wint_t>(*p)) || *p == L'*')) out += *p++;
        }
        enum class Width { None, Narrow, Wide } width = Width::None;
        std::wstring length;
        while (*p) {
            // I64 and I32 have to be tested before the bare I, or %I64d would become %z64d instead
            // of %lld.
            if (p[0] == L'I' && p[1] == L'6' && p[2] == L'4') {
                length = L"ll";
                p += 3;
            } else if (p[0] == L'I' && p[1] == L'3' && p[2] == L'2') {
                p += 3;
            } else if (*p == L'I') {
                length = L"z";
                ++p;
            } else if (*p == L'h') {
                width = Width::Narrow;
                length += *p++;
            } else if (*p == L'l' || *p == L'w') {
                width = Width::Wide;
                length += L'l';
                ++p;
            } else if (std::wcschr(L"Lzjtq", *p)) {
                length += *p++;
            } else {
                break;
            }
        }
        const wchar_t conv = *p;
        // A format that ends inside a conversion stops here, with its flags and digits already
        // copied and its length prefix dropped.
        if (!conv) break;
        ++p;
        if (conv == L's' || conv == L'c' || conv == L'S' || conv == L'C') {
            const bool upper = conv == L'S' || conv == L'C';
            // An explicit prefix beats the letter's case: %s and %lS become %ls, while %S and %hs
            // become %s.
            const bool wide = width == Width::Wide || (width == Width::None && !upper);
            out += wide ? L"l" : L"";
            out += static_cast<wchar_t>(std::towlower(static_cast<wint_t>(conv)));
        } else {
            out += length;
            out += conv;
        }
    }
    return out;
}

bool FormatWide(const wchar_t* format, va_list args, std::wstring& out) {
    constexpr size_t kMaxChars = size_t{1} << 24;
    const std::wstring host = HostWideFormat(format);
    std::vector<wchar_t> buf(256);
    while (buf.size() <= kMaxChars) {
        va_list copy;
        // vswprintf uses up the list it reads, so each attempt needs its own copy.
        va_copy(copy, args);
        const int n = std::vswprintf(buf.data(), buf.size(), host.c_str(), copy);
        va_end(copy);
        if (n >= 0 && static_cast<size_t>(n) < buf.size()) {
            out.assign(buf.data(), static_cast<size_t>(n));
            return true;
        }
        // A negative result may mean a short buffer or a conversion error, so both lead to growth:
        // 256, 1024 and so on up to 16777216 characters.
        buf.resize(buf.size() * 4);
    }
    return false;
}

}  // namespace win32::detail
