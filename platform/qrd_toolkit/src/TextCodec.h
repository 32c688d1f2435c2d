#pragma once
// UTF-8 <-> wide text, a private "C" locale for numbers, and the translation
// of the platform's format meanings into the C library's.
#include <locale.h>

#include <string>

namespace qrd_toolkit::detail {

// Strict: one U+FFFD per maximal invalid subpart (QRDUtf8.h).
std::wstring Utf8ToWide(const char* text, std::size_t length);
std::string WideToUtf8(const std::wstring& text);

// "C" numbers with UTF-8 characters; made once, never freed.
locale_t PrivateCLocale();

// Switches the calling thread to the private locale for its lifetime.
class ScopedCLocale {
public:
    ScopedCLocale() : m_previous(uselocale(PrivateCLocale())) {}
    ~ScopedCLocale() { uselocale(m_previous); }
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

private:
    locale_t m_previous;
};

// Platform printf/scanf formats use "%s" for wide and "%S" for narrow text,
// and "l" for 32-bit integers; the C library's wide functions differ.
std::wstring TranslatePrintfFormat(const wchar_t* format);
std::wstring TranslateScanfFormat(const wchar_t* format);

}  // namespace qrd_toolkit::detail
