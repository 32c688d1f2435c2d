/*
 * Renders printf-style formats into strings using the platform's argument sizes. Render walks the
 * format once, copies plain text, parses each directive into a Directive and fetches its argument.
 * Numbers go to snprintf through a rebuilt format; characters and strings are widened and padded
 * here. The narrow entry point widens its format, shares Render and turns the result back into
 * UTF-8. Arguments must be fetched in the format's order and with their promoted types, or the
 * later ones are misread.
 */
#include "Format.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string_view>

#include "Text.h"

namespace win32::detail {
namespace {
// 2^24, or 16777216, bounds the width, the precision and the whole text. It fits an int, which the
// casts in Render rely on.
constexpr size_t kMaxChars = size_t{1} << 24;

// For integers None, Long and Wide all read 32 bits; the difference matters for text, where Long
// and Wide force a wide argument.
enum class Length { None, Char, Short, Long, LongLong, Size, IntMax, PtrDiff, LongDouble, Wide };

struct Directive {
    std::string flags;
    // -1 means not given. Zero cannot serve for that, as a precision of 0 has a meaning: %.0f
    // prints no decimals.
    int width = -1;
    int precision = -1;
    Length length = Length::None;
    wchar_t conversion = 0;
};

bool IsFlag(wchar_t c) { return c == L'-' || c == L'+' || c == L' ' || c == L'#' || c == L'0'; }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// A number of the format text, or '*' taken from the arguments.
int ReadCount(const wchar_t*& p, va_list& args, bool& fromArgs) {
    fromArgs = false;
    if (*p == L'*') {
        ++p;
        fromArgs = true;
        return va_arg(args, int);
    }
    // Without digits the result is 0, so "%.f" has precision 0, as in C.
    int n = 0;
    while (IsDigit(*p)) {
        // Digits past this point are skipped but not added. The largest result is 999999999, which
        // fits an int and is still above kMaxChars, so Render refuses it.
        if (n < 100000000) n = n * 10 + (*p - L'0');
        ++p;
    }
    return n;
}

const wchar_t* ReadLength(const wchar_t* p, Length& length) {
    // I64 and I32 must be tested before the bare I, which would leave their digits to be read as
    // the conversion. The tests stop at the first mismatch and so do not read past the terminating
    // zero.
    if (p[0] == L'I' && p[1] == L'6' && p[2] == L'4') {
        length = Length::LongLong;
        return p + 3;
    }
    // length stays None, which already reads 32 bits.
    if (p[0] == L'I' && p[1] == L'3' && p[2] == L'2') return p + 3;
    // h/hh and l/ll: the doubled letter is the other size.
    const auto pair = [&](Length single, Length doubled) {
        const bool twice = p[1] == p[0];
        length = twice ? doubled : single;
        return p + (twice ? 2 : 1);
    };
    switch (*p) {
        case L'h': return pair(Length::Short, Length::Char);
        case L'l': return pair(Length::Long, Length::LongLong);
        case L'w': length = Length::Wide; return p + 1;
        case L'I':
        case L'z': length = Length::Size; return p + 1;
        case L'j': length = Length::IntMax; return p + 1;
        case L't': length = Length::PtrDiff; return p + 1;
        case L'L': length = Length::LongDouble; return p + 1;
        default: return p;
    }
}

// The C library's text of one number, with our flags, width and precision.
template <typename T>
std::wstring Number(const Directive& field, const char* length, char conversion, T value) {
    // Rebuilds the directive for the host: %-5d becomes %-5lld, and 42 gives "42" and three
    // blanks. The length and conversion passed in must match T, as snprintf cannot check them.
    std::string format = "%" + field.flags;
    if (field.width >= 0) format += std::to_string(field.width);
    if (field.precision >= 0) format += "." + std::to_string(field.precision);
    format += length;
    format += conversion;
    // The first call only measures; the second writes, with one more place for the zero that
    // resize then drops.
    const int n = std::snprintf(nullptr, 0, format.c_str(), value);
    if (n < 0) return L"";
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), format.c_str(), value);
    text.resize(static_cast<size_t>(n));
    return FromUtf8(text);
}

// Types narrower than int arrive promoted, so they are read as int and then cut: 300 with %hhd
// gives 44.
long long SignedArgument(Length length, va_list& args) {
    switch (length) {
        case Length::Char: return static_cast<signed char>(va_arg(args, int));
        case Length::Short: return static_cast<short>(va_arg(args, int));
        case Length::LongLong: return va_arg(args, long long);
        case Length::Size:
        case Length::PtrDiff: return va_arg(args, ptrdiff_t);
        case Length::IntMax: return va_arg(args, intmax_t);
        default: return va_arg(args, int);  // the platform's long is 32 bits
    }
}

// The argument is read as 32-bit unsigned before it is widened, so -1 with %x gives ffffffff and
// not sixteen digits.
unsigned long long UnsignedArgument(Length length, va_list& args) {
    switch (length) {
        case Length::Char: return static_cast<unsigned char>(va_arg(args, unsigned));
        case Length::Short: return static_cast<unsigned short>(va_arg(args, unsigned));
        case Length::LongLong: return va_arg(args, unsigned long long);
        case Length::Size:
        case Length::PtrDiff: return va_arg(args, size_t);
        case Length::IntMax: return va_arg(args, uintmax_t);
        default: return va_arg(args, unsigned);
    }
}

// Whether a text or character argument is wide: h and l/w say so, otherwise
// the lower-case conversion has the format's own width.
bool WideArgument(const Directive& field, bool wideFormat) {
    if (field.length == Length::Short) return false;
    if (field.length == Length::Long || field.length == Length::Wide) return true;
    const bool upper = field.conversion == L'S' || field.conversion == L'C';
    // In a wide format %s is wide and %S narrow; in a narrow format the inequality swaps them.
    return wideFormat != upper;
}

// Width counts wide characters, not UTF-8 bytes. It only fills with blanks and does not cut: "abc"
// in a width of 5 gets two, and a longer text stays whole.
void Pad(const Directive& field, std::wstring text, std::wstring& out) {
    const size_t width = field.width > 0 ? static_cast<size_t>(field.width) : 0;
    const size_t fill = text.size() < width ? width - text.size() : 0;
    if (field.flags.find('-') != std::string::npos) {
        out += text;
        out.append(fill, L' ');
    } else {
        out.append(fill, L' ');
        out += text;
    }
}

std::wstring TextArgument(const Directive& field, bool wide, va_list& args) {
    // The bounded length calls stop at the precision, so a text given with one needs no
    // terminating zero. For narrow text the limit counts bytes before conversion.
    const size_t limit = field.precision >= 0 ? static_cast<size_t>(field.precision) : SIZE_MAX;
    if (wide) {
        const wchar_t* s = va_arg(args, const wchar_t*);
        if (!s) s = L"(null)";
        return std::wstring(s, wcsnlen(s, limit));
    }
    const char* s = va_arg(args, const char*);
    if (!s) s = "(null)";
    return FromUtf8(std::string_view(s, strnlen(s, limit)));
}

// On false, out may hold the part rendered so far and must not be used as a result.
bool Render(const wchar_t* format, bool wideFormat, va_list input, std::wstring& out) {
    out.clear();
    if (!format) return false;
    va_list args;
    // Working on a copy leaves the caller's list where it was, so the same arguments can be
    // formatted again, for instance once to measure and once to write.
    va_copy(args, input);
    bool ok = true;
    for (const wchar_t* p = format; *p && ok;) {
        if (out.size() > kMaxChars) {
            ok = false;
            break;
        }
        if (*p != L'%') {
            out += *p++;
            continue;
        }
        ++p;
        if (*p == L'%') {
            out += *p++;
            continue;
        }
        Directive field;
        while (IsFlag(*p)) field.flags += static_cast<char>(*p++);
        bool fromArgs = false;
        field.width = ReadCount(p, args, fromArgs);
        // Leading zeros were already taken as flags, so 0 here means that no width was written.
        if (!fromArgs && field.width == 0) field.width = -1;
        if (fromArgs && field.width < 0) {
            field.flags += '-';  // a negative width from the arguments left-justifies
            // Negating INT32_MIN would overflow; INT32_MAX takes its place and the limit below
            // refuses it.
            field.width = field.width == INT32_MIN ? INT32_MAX : -field.width;
        }
        if (*p == L'.') {
            ++p;
            field.precision = ReadCount(p, args, fromArgs);
            // A negative precision from the arguments counts as not given, as in C.
            if (field.precision < 0) field.precision = -1;
        }
        if (field.width > static_cast<int>(kMaxChars) || field.precision > static_cast<int>(kMaxChars)) {
            ok = false;
            break;
        }
        p = ReadLength(p, field.length);
        field.conversion = *p;
        // The format ended inside a directive, as in "50%"; stopping here keeps p from moving past
        // the zero.
        if (!field.conversion) {
            ok = false;
            break;
        }
        ++p;
        switch (field.conversion) {
            case L'd':
            case L'i':
                // The value is already widened to long long, so the host format has ll whatever
                // length the directive named.
                out += Number(field, "ll", 'd', SignedArgument(field.length, args));
                break;
            case L'u':
            case L'o':
            case L'x':
            case L'X':
                out += Number(field, "ll", static_cast<char>(field.conversion),
                              UnsignedArgument(field.length, args));
                break;
            case L'e':
            case L'E':
            case L'f':
            case L'F':
            case L'g':
            case L'G':
            case L'a':
            case L'A':
                if (field.length == Length::LongDouble) {
                    out += Number(field, "L", static_cast<char>(field.conversion),
                                  va_arg(args, long double));
                } else {
                    // A float is promoted to double when passed, so one read serves both.
                    out += Number(field, "", static_cast<char>(field.conversion),
                                  va_arg(args, double));
                }
                break;
            case L'p': {
                Directive pointer = field;
                // C defines no precision for %p, so it is dropped.
                pointer.precision = -1;
                out += Number(pointer, "", 'p', va_arg(args, void*));
                break;
            }
            case L'c':
            case L'C': {
                const bool wide = WideArgument(field, wideFormat);
                if (wide) {
                    Pad(field, std::wstring(1, static_cast<wchar_t>(va_arg(args, wint_t))), out);
                } else {
                    const char c = static_cast<char>(va_arg(args, int));
                    Pad(field, FromUtf8(std::string_view(&c, 1)), out);
                }
                break;
            }
            case L's':
            case L'S':
                Pad(field, TextArgument(field, WideArgument(field, wideFormat), args), out);
                break;
            default:
                ok = false;  // %n and unknown conversions
                break;
        }
    }
    va_end(args);
    // The check at the top of the loop does not see what the last directive added, so the limit is
    // tested again.
    return ok && out.size() <= kMaxChars;
}
}  // namespace

bool FormatWide(const wchar_t* format, va_list args, std::wstring& out) {
    return Render(format, true, args, out);
}

bool FormatNarrow(const char* format, va_list args, std::string& out) {
    out.clear();
    if (!format) return false;
    const std::wstring wideFormat = FromUtf8(format);
    std::wstring text;
    // Rendering into a separate string keeps out empty on failure.
    if (!Render(wideFormat.c_str(), false, args, text)) return false;
    out = ToUtf8(text);
    return true;
}

}  // namespace win32::detail
