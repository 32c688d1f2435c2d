/*
 * Converts between wide text and the UTF-16 and UTF-8 byte forms, and builds case folding, word
 * escaping and path cleaning on top. Each wchar_t is taken as a whole code point. Malformed input
 * to the conversions does not fail; it turns into U+FFFD, so converting damaged text there and
 * back does not restore it. EscapeWord and UnescapeWord form a pair on which stored lines depend.
 */
#include "Text.h"

#include "win32/utf16.h"

#include <cwctype>

namespace win32::detail {
namespace {
constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kMaxCodePoint = 0x10FFFF;

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Low byte first, whatever the byte order of the host.
void AppendUtf16(std::vector<BYTE>& out, char16_t unit) {
    out.push_back(static_cast<BYTE>(unit & 0xFF));
    out.push_back(static_cast<BYTE>(unit >> 8));
}
}  // namespace

std::vector<BYTE> ToUtf16Bytes(std::wstring_view text) {
    std::vector<BYTE> out;
    out.reserve(text.size() * 2);
    for (wchar_t wc : text) {
        auto c = static_cast<char32_t>(wc);
        // Replaced before the split below, which would otherwise produce units that are not valid
        // UTF-16.
        if (c > kMaxCodePoint || IsSurrogate(c)) c = kReplacement;
        if (c >= 0x10000) {
            // The 20 bits left after the subtraction are shared by two units: U+1F600 leaves
            // 0xF600, giving 0xD83D and 0xDE00.
            c -= 0x10000;
            AppendUtf16(out, static_cast<char16_t>(0xD800 + (c >> 10)));
            AppendUtf16(out, static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            AppendUtf16(out, static_cast<char16_t>(c));
        }
    }
    return out;
}

std::wstring FromUtf16Bytes(const BYTE* data, size_t size) {
    std::wstring out;
    // An odd last byte is ignored.
    const size_t units = size / 2;
    for (size_t i = 0; i < units; ++i) {
        auto unit = static_cast<char32_t>(data[2 * i] | (data[2 * i + 1] << 8));
        // A high surrogate needs another unit after it; the test on i + 1 keeps the read of the
        // low one inside data.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units) {
            auto low = static_cast<char32_t>(data[2 * i + 2] | (data[2 * i + 3] << 8));
            if (low >= 0xDC00 && low <= 0xDFFF) {
                out.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) +
                                                   (low - 0xDC00)));
                // The low surrogate has been used up; without this step it would be read again and
                // become U+FFFD.
                ++i;
                continue;
            }
        }
        // A surrogate that gets here has no partner. The unit after a lone high one is still
        // decoded by itself in the next round.
        out.push_back(static_cast<wchar_t>(IsSurrogate(unit) ? kReplacement : unit));
    }
    return out;
}

// Characters from 0x10000 up take a surrogate pair, so "a" followed by U+1F600 counts 3.
size_t Utf16Units(std::wstring_view text) {
    size_t n = 0;
    for (wchar_t wc : text) n += static_cast<char32_t>(wc) >= 0x10000 ? 2 : 1;
    return n;
}

// The lead byte tells the length and each later byte carries 6 bits: U+00E9 gives C3 A9.
std::string ToUtf8(std::wstring_view text) {
    std::string out;
    for (wchar_t wc : text) {
        auto c = static_cast<char32_t>(wc);
        if (c > kMaxCodePoint || IsSurrogate(c)) c = kReplacement;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// Strict decoding: overlong forms, surrogates and values past U+10FFFF are
// refused, and each maximal invalid subpart becomes one U+FFFD, so that a
// damaged byte never swallows the valid text after it.
std::wstring FromUtf8(std::string_view text) {
    std::wstring out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out.push_back(static_cast<wchar_t>(b));
            ++i;
            continue;
        }
        int extra = 0;
        char32_t c = 0;
        // The range of the byte after the lead; later bytes are 80..BF.
        unsigned char low = 0x80, high = 0xBF;
        // C0 and C1 are left out because they could only start overlong forms.
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
            c = b & 0x1Fu;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            c = b & 0x0Fu;
            // After E0, a byte below A0 would be an overlong form; after ED, one above 9F would
            // give a surrogate.
            if (b == 0xE0) low = 0xA0;
            if (b == 0xED) high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            c = b & 0x07u;
            // After F0, a byte below 90 would be overlong; after F4, one above 8F would pass
            // U+10FFFF.
            if (b == 0xF0) low = 0x90;
            if (b == 0xF4) high = 0x8F;
        } else {
            out.push_back(static_cast<wchar_t>(kReplacement));
            ++i;
            continue;
        }
        size_t j = i + 1;
        int taken = 0;
        for (; taken < extra && j < text.size(); ++taken, ++j) {
            const auto cont = static_cast<unsigned char>(text[j]);
            // The offending byte is not consumed, and decoding resumes at it: E2 82 41 gives
            // U+FFFD and then "A".
            if (cont < low || cont > high) break;
            c = (c << 6) | (cont & 0x3Fu);
            // The narrowed range applies to the first byte after the lead alone.
            low = 0x80;
            high = 0xBF;
        }
        out.push_back(static_cast<wchar_t>(taken == extra ? c : kReplacement));
        i = j;
    }
    return out;
}

// Maps one character to one, so the length stays the same; the result depends on the C locale in
// force.
std::wstring Upper(std::wstring_view text) {
    std::wstring out(text);
    for (auto& c : out) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return out;
}

bool EqualNoCase(std::wstring_view a, std::wstring_view b) { return Upper(a) == Upper(b); }

// The ':' keeps an empty text a visible word. "My Key" becomes ":My%20Key". Bytes from 0x80 up
// pass unchanged, so other scripts stay plain UTF-8.
std::string EscapeWord(std::wstring_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = ":";
    for (char ch : ToUtf8(text)) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == '%' || c == 0x7F) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Collects the elements as views into path and joins them at the end: "a\..\b/./c\" gives "b\c\".
std::wstring ResolveDots(std::wstring_view path) {
    std::vector<std::wstring_view> parts;
    size_t start = 0;
    // Runs one step past the end so that the last element is handled without a separator after it.
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != L'\\' && path[i] != L'/') continue;
        const std::wstring_view part = path.substr(start, i - start);
        start = i + 1;
        if (part == L"..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != L".") {
            parts.push_back(part);
        }
    }
    std::wstring out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += L'\\';
        out += parts[i];
    }
    if (!parts.empty() && !path.empty() && (path.back() == L'\\' || path.back() == L'/')) out += L'\\';
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// text is assigned at the end, so it keeps its old value when the word is refused.
bool UnescapeWord(std::string_view word, std::wstring& text) {
    if (word.empty() || word[0] != ':') return false;
    std::string raw;
    for (size_t i = 1; i < word.size(); ++i) {
        if (word[i] != '%') {
            raw += word[i];
            continue;
        }
        // Both digits must lie inside the word; one ending in "%4" is refused.
        if (i + 2 >= word.size()) return false;
        const int hi = HexDigit(word[i + 1]), lo = HexDigit(word[i + 2]);
        if (hi < 0 || lo < 0) return false;
        raw += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    // Decoded as a whole, because the bytes of one character may come from several escapes.
    text = FromUtf8(raw);
    return true;
}
}  // namespace win32::detail

namespace win32 {
std::wstring WideFromUtf16(const BYTE* data, size_t bytes) { return detail::FromUtf16Bytes(data, bytes); }
}  // namespace win32
