/*
 * Converts between UTF-8 and wide text, and rewrites wide printf and scanf formats from the
 * platform's meanings into the C library's. Both format functions run the same scanner, which
 * copies literal text, collects the flags, width and length of a conversion into a fresh Spec, and
 * writes the conversion out again with the modifiers the C library expects. The private locale is
 * built once and shared by the whole process; the other functions keep no state between calls.
 */
#include "TextCodec.h"

#include "QRDUtf8.h"

#include <cwchar>

namespace qrd_toolkit::detail {

namespace {

// Length modifiers as the platform writes them, reduced to one code.
enum class Length { None, Short, Char, Long, LongLong, Size, Wide, LongDouble, Other };

struct Spec {
    std::wstring prefix;  // flags, width, precision (printf) or '*' and width (scanf)
    Length length = Length::None;
    std::wstring other;  // modifiers passed through unchanged (j, t)
};

// Consumes modifiers until another character appears, so repeats build up: in "lld" the first l
// gives Long and the second LongLong. I64 and I32 must be tested before the lone I, which would
// otherwise take their first letter and leave the digits as the conversion.
const wchar_t* ReadLength(const wchar_t* p, Spec& spec) {
    for (;;) {
        if (*p == L'h') {
            spec.length = spec.length == Length::Short ? Length::Char : Length::Short;
            ++p;
        } else if (*p == L'l') {
            spec.length = spec.length == Length::Long ? Length::LongLong : Length::Long;
            ++p;
        } else if (*p == L'w') {
            spec.length = Length::Wide;
            ++p;
        } else if (*p == L'L') {
            spec.length = Length::LongDouble;
            ++p;
        } else if (*p == L'I' && p[1] == L'6' && p[2] == L'4') {
            spec.length = Length::LongLong;
            p += 3;
        } else if (*p == L'I' && p[1] == L'3' && p[2] == L'2') {
            spec.length = Length::None;
            p += 3;
        } else if (*p == L'I' || *p == L'z') {
            spec.length = Length::Size;
            ++p;
        } else if (*p == L'j' || *p == L't') {
            spec.length = Length::Other;
            spec.other.assign(1, *p);
            ++p;
        } else {
            return p;
        }
    }
}

// Long falls into the default, so "%ld" becomes "%d", while "%I64d" becomes "%lld".
std::wstring IntegerLength(const Spec& spec) {
    switch (spec.length) {
        case Length::Short: return L"h";
        case Length::Char: return L"hh";
        case Length::LongLong: return L"ll";
        case Length::Size: return L"z";
        case Length::Other: return spec.other;
        default: return L"";  // the platform's long is 32 bits
    }
}

bool IsIntegerConversion(wchar_t c) {
    return c == L'd' || c == L'i' || c == L'u' || c == L'o' || c == L'x' || c == L'X' ||
           c == L'n';
}

bool IsFloatConversion(wchar_t c) {
    return c == L'e' || c == L'E' || c == L'f' || c == L'F' || c == L'g' || c == L'G' ||
           c == L'a' || c == L'A';
}

// An explicit modifier beats the letter's case: "%s" is wide and "%S" narrow, but "%hs" is narrow
// and "%lS" wide.
bool NarrowText(const Spec& spec, wchar_t conversion) {
    // Upper case is the other width than the format's own, unless a modifier says.
    const bool upper = conversion == L'S' || conversion == L'C';
    if (spec.length == Length::Short) return true;
    if (spec.length == Length::Long || spec.length == Length::Wide) return false;
    return upper;
}

// A null format gives an empty string. A format that ends inside a conversion keeps its % but
// loses the flags and width read after it.
template <typename Emit>
std::wstring Translate(const wchar_t* format, bool scanf, Emit emit_set) {
    std::wstring out;
    if (!format) return out;
    for (const wchar_t* p = format; *p;) {
        if (*p != L'%') {
            out += *p++;
            continue;
        }
        out += *p++;
        // Both signs are copied here, so the second cannot start a conversion of its own.
        if (*p == L'%') {
            out += *p++;
            continue;
        }
        Spec spec;
        if (scanf) {
            if (*p == L'*') spec.prefix += *p++;
            while (*p >= L'0' && *p <= L'9') spec.prefix += *p++;
        } else {
            while (*p && std::wcschr(L"-+ #0", *p)) spec.prefix += *p++;
            while ((*p >= L'0' && *p <= L'9') || *p == L'*') spec.prefix += *p++;
            if (*p == L'.') {
                spec.prefix += *p++;
                while ((*p >= L'0' && *p <= L'9') || *p == L'*') spec.prefix += *p++;
            }
        }
        p = ReadLength(p, spec);
        const wchar_t c = *p;
        if (!c) break;
        ++p;
        out += spec.prefix;
        if (c == L's' || c == L'S') {
            out += NarrowText(spec, c) ? L"s" : L"ls";
        } else if (c == L'c' || c == L'C') {
            out += NarrowText(spec, c) ? L"c" : L"lc";
        } else if (IsIntegerConversion(c)) {
            out += IntegerLength(spec);
            out += c;
        } else if (IsFloatConversion(c)) {
            // printf takes double either way; scanf needs "l" for a double.
            if (scanf && (spec.length == Length::Long || spec.length == Length::LongDouble))
                out += L'l';
            // For printf the length is dropped, so "%Lf" becomes "%f" and takes a double.
            out += c;
        } else if (scanf && c == L'[') {
            // "%[a-z]" becomes "%l[a-z]". Scanning resumes after the closing bracket, so a %
            // inside the set stays a plain member.
            out += spec.length == Length::Short ? L"[" : L"l[";
            p = emit_set(p, out);
        } else {
            out += c;
        }
    }
    return out;
}

// Copies a scanset body up to and including its closing bracket.
const wchar_t* CopyScanSet(const wchar_t* p, std::wstring& out) {
    if (*p == L'^') out += *p++;
    // A bracket in first place, or right after ^, is a member of the set and does not close it, as
    // in "[]x]".
    if (*p == L']') out += *p++;
    while (*p && *p != L']') out += *p++;
    if (*p == L']') out += *p++;
    return p;
}

}  // namespace

std::wstring Utf8ToWide(const char* text, std::size_t length) {
    return utf8::Decode(text, text + length);
}

std::string WideToUtf8(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t w : text) {
        char32_t c = static_cast<char32_t>(w);
        // Each wchar_t is taken as a whole code point, so surrogates are replaced, not paired. A
        // negative value turns into a huge one in the cast and is replaced as well.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // U+20AC gives E2 82 AC: the top 4 bits, then 6 and 6.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

locale_t PrivateCLocale() {
    static const locale_t locale = [] {
        locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        // On success newlocale takes over c, so only the result may be used; on failure c is
        // untouched and serves as the fallback.
        locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", c);
        return utf8 ? utf8 : c;
    }();
    return locale;
}

std::wstring TranslatePrintfFormat(const wchar_t* format) {
    // The scanset branch needs scanf to be true, so CopyScanSet only fills the template's
    // parameter here.
    return Translate(format, false, CopyScanSet);
}

std::wstring TranslateScanfFormat(const wchar_t* format) {
    return Translate(format, true, CopyScanSet);
}

}  // namespace qrd_toolkit::detail
