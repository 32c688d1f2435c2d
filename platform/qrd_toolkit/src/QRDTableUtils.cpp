/*
 * Turns text into numbers and bytes: a backslash-separated table into two columns, scanf-style
 * fields into variables, and Base64 into a byte array. The table filler and the Base64 decoder
 * collect into local vectors and assign the caller's arrays only once the whole text has proved
 * valid.
 */
#include "QRDTableUtils.h"

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cwchar>
#include <string>
#include <vector>

#include "QRDBlanks.h"
#include "TextCodec.h"

namespace {

using qrd_toolkit::text::IsBlank;

// A whole field as one finite number; blanks around it are allowed, a comma
// is a decimal point. "nan" and "inf" read as numbers, but no table holds one.
bool ReadNumber(const std::wstring& text, std::size_t first, std::size_t last, double& value) {
    while (first < last && IsBlank(text[first])) ++first;
    while (last > first && IsBlank(text[last - 1])) --last;
    // from_chars takes no leading plus sign, so it is skipped here.
    if (first < last && text[first] == L'+') ++first;
    if (first == last) return false;
    std::string ascii;
    ascii.reserve(last - first);
    for (std::size_t k = first; k < last; ++k) {
        const wchar_t c = text[k];
        // Checked before narrowing, or a wide character could pass for a digit: U+0131 cut to one
        // byte is '1'.
        if (c <= 0 || c >= 0x80) return false;
        ascii += c == L',' ? '.' : static_cast<char>(c);
    }
    const char* end = ascii.data() + ascii.size();
    // The whole field must be used up: "1,5" gives 1.5, but "1,234.5" becomes "1.234.5", stops at
    // the second point and is refused.
    const auto result = std::from_chars(ascii.data(), end, value, std::chars_format::general);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

int Base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

// A backslash ends each number, the last one included: "1\2\3,5\4\" fills x with 1 and 3.5, y with
// 2 and 4, and returns 2, whereas "1\2" gives -1.
int FillTableFromString(const CQRDString& text, qrd_shared_array<double>& x,
                        qrd_shared_array<double>& y) {
    const std::wstring s = text.c_str();
    std::vector<double> column[2];
    std::size_t pos = 0;
    int field = 0;
    for (;;) {
        const std::size_t slash = s.find(L'\\', pos);
        if (slash == std::wstring::npos) break;
        double value = 0;
        if (!ReadNumber(s, pos, slash, value)) return -1;
        column[field].push_back(value);
        // Switches between column 0 (x) and column 1 (y); it is back at 0 only after a complete
        // row.
        field ^= 1;
        pos = slash + 1;
    }
    // Only blanks may follow the last row, and every row needs both values.
    for (std::size_t k = pos; k < s.size(); ++k)
        if (!IsBlank(s[k])) return -1;
    if (field != 0 || column[0].empty()) return -1;
    x.assign(column[0].data(), column[0].data() + column[0].size());
    y.assign(column[1].data(), column[1].data() + column[1].size());
    return static_cast<int>(column[0].size());
}

// Returns the number of fields assigned, or a negative value when either text is null or the input
// ends before the first conversion.
int m_swscanf(const wchar_t* text, const wchar_t* format, ...) {
    if (!text || !format) return -1;
    const std::wstring translated = qrd_toolkit::detail::TranslateScanfFormat(format);
    qrd_toolkit::detail::ScopedCLocale c_numbers;
    va_list args;
    va_start(args, format);
    const int n = std::vswscanf(text, translated.c_str(), args);
    va_end(args);
    return n;
}

bool ByteArrayFromBase64(const char* text, qrd_shared_array<char>& out) {
    if (!text) return false;
    std::vector<char> bytes;
    uint32_t bits = 0;
    int count = 0;    // sextets in the current quantum
    int padding = 0;  // '=' seen
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        const unsigned char c = *p;
        if (IsBlank(c)) continue;
        if (c == '=') {
            // Padding completes a quantum of two or three sextets.
            if (count < 2) return false;
            ++padding;
            // "TQ==" fills its quantum with 2 + 2; a third '=' would make 5.
            if (count + padding > 4) return false;
            continue;
        }
        const int v = Base64Value(c);
        // Nothing but blanks and padding may follow a '=', so joined texts such as "TQ==TQ==" are
        // refused.
        if (v < 0 || padding > 0) return false;
        bits = (bits << 6) | static_cast<uint32_t>(v);
        if (++count == 4) {
            bytes.push_back(static_cast<char>((bits >> 16) & 0xFF));
            bytes.push_back(static_cast<char>((bits >> 8) & 0xFF));
            bytes.push_back(static_cast<char>(bits & 0xFF));
            bits = 0;
            count = 0;
        }
    }
    // Padding may be left out altogether, but once begun it must fill the quantum: "TWE" decodes,
    // "TQ=" does not.
    if (padding > 0 && count + padding != 4) return false;
    // One sextet holds 6 bits, too few for a byte.
    if (count == 1) return false;
    // Two sextets hold 12 bits, one byte and 4 spare; three hold 18, two bytes and 2 spare. "TWE="
    // gives bits 79236, whose shifts by 10 and 2 yield 'M' and 'a'. The spare bits are dropped
    // unchecked.
    if (count == 2) {
        bytes.push_back(static_cast<char>((bits >> 4) & 0xFF));
    } else if (count == 3) {
        bytes.push_back(static_cast<char>((bits >> 10) & 0xFF));
        bytes.push_back(static_cast<char>((bits >> 2) & 0xFF));
    }
    out.assign(bytes.data(), bytes.data() + bytes.size());
    return true;
}
