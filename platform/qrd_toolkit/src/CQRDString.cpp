/*
 * Holds text as a wide string and adds clamped slicing, searching, caseless comparison,
 * printf-style formatting, GUID text and archive storage. Constructors and comparisons take a null
 * pointer as empty text. Narrow text is converted from UTF-8 on the way in, and CQRDStringA
 * converts back on the way out. Format and serialize build their result aside and replace the held
 * text at the end.
 */
#include "CQRDString.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <vector>

#include "CQRDBasicArchive.h"
#include "QRDBlanks.h"
#include "TextCodec.h"

namespace {

using qrd_toolkit::detail::TranslatePrintfFormat;
using qrd_toolkit::detail::Utf8ToWide;
using qrd_toolkit::detail::WideToUtf8;

// A formatted text longer than this is given up rather than grown further.
constexpr std::size_t kMaxFormattedLength = std::size_t(1) << 26;

using qrd_toolkit::text::IsBlank;

// ASCII letters are folded by hand, so their result does not depend on the locale; from 0x80 up,
// towlower follows the current one.
wchar_t FoldCase(wchar_t c) {
    if (c >= L'A' && c <= L'Z') return static_cast<wchar_t>(c - L'A' + L'a');
    if (c < 0x80) return c;
    return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
}

// Brings a signed position or count into 0..limit, which lets Mid and Right accept any int.
std::size_t Clamp(int value, std::size_t limit) {
    if (value < 0) return 0;
    return static_cast<std::size_t>(value) > limit ? limit : static_cast<std::size_t>(value);
}

}  // namespace

CQRDString::CQRDString() = default;
CQRDString::CQRDString(const wchar_t* text) : m_text(text ? text : L"") {}
CQRDString::CQRDString(const char* text)
    : m_text(text ? Utf8ToWide(text, std::strlen(text)) : std::wstring()) {}
CQRDString::CQRDString(const std::wstring& text) : m_text(text) {}
CQRDString::CQRDString(wchar_t unit) : m_text(1, unit) {}
CQRDString::CQRDString(const CQRDString& other) = default;
CQRDString::CQRDString(CQRDString&& other) noexcept : m_text(std::move(other.m_text)) {}
CQRDString::~CQRDString() = default;

CQRDString& CQRDString::operator=(const CQRDString& other) = default;
CQRDString& CQRDString::operator=(CQRDString&& other) noexcept {
    m_text = std::move(other.m_text);
    return *this;
}
CQRDString& CQRDString::operator=(const wchar_t* text) {
    m_text = text ? text : L"";
    return *this;
}

const wchar_t* CQRDString::c_str() const { return m_text.c_str(); }
void CQRDString::clear() { m_text.clear(); }
bool CQRDString::IsEmpty() const { return m_text.empty(); }
int CQRDString::GetLength() const { return static_cast<int>(m_text.size()); }
// A negative index turns into a huge unsigned one, so it throws std::out_of_range just as an index
// at or past the length does.
wchar_t& CQRDString::at(int index) { return m_text.at(static_cast<std::size_t>(index)); }
const wchar_t& CQRDString::at(int index) const {
    return m_text.at(static_cast<std::size_t>(index));
}

// The start is clamped first, so the subtraction cannot wrap and substr cannot throw. On 8 units,
// Mid(5, 10) gives the last 3 and Mid(20, 1) gives an empty text.
CQRDString CQRDString::Mid(int start, int count) const {
    const std::size_t first = Clamp(start, m_text.size());
    return CQRDString(m_text.substr(first, Clamp(count, m_text.size() - first)));
}

CQRDString CQRDString::Right(int count) const {
    const std::size_t n = Clamp(count, m_text.size());
    return CQRDString(m_text.substr(m_text.size() - n));
}

CQRDString& CQRDString::Trim() {
    std::size_t first = 0;
    std::size_t last = m_text.size();
    while (first < last && IsBlank(m_text[first])) ++first;
    while (last > first && IsBlank(m_text[last - 1])) --last;
    m_text = m_text.substr(first, last - first);
    return *this;
}

// A start equal to the length is valid but finds nothing; one beyond it, or a negative one, gives
// -1.
int CQRDString::Find(wchar_t unit, int start) const {
    if (start < 0 || static_cast<std::size_t>(start) > m_text.size()) return -1;
    const std::size_t at = m_text.find(unit, static_cast<std::size_t>(start));
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

// An empty search text is found at start itself, even when start is the length.
int CQRDString::Find(const wchar_t* text, int start) const {
    if (!text || start < 0 || static_cast<std::size_t>(start) > m_text.size()) return -1;
    const std::size_t at = m_text.find(text, static_cast<std::size_t>(start));
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

// Both texts are walked to their terminating zero. When one is the beginning of the other, its
// zero meets a further unit and decides: "ab" sorts before "ABC". A zero inside the held text ends
// the comparison early.
int CQRDString::CompareNoCase(const wchar_t* text) const {
    const wchar_t* a = m_text.c_str();
    const wchar_t* b = text ? text : L"";
    for (;; ++a, ++b) {
        const wchar_t ca = FoldCase(*a);
        const wchar_t cb = FoldCase(*b);
        if (ca != cb) return ca < cb ? -1 : 1;
        if (!ca) return 0;
    }
}

// The held text is replaced only after formatting is done, so an argument may point into this very
// string. When no attempt succeeds the text ends up empty.
void CQRDString::Format(const wchar_t* format, ...) {
    const std::wstring translated = TranslatePrintfFormat(format);
    qrd_toolkit::detail::ScopedCLocale c_numbers;
    std::vector<wchar_t> buffer(256);
    for (;;) {
        // The arguments are started afresh in each round, because vswprintf uses up the va_list.
        va_list args;
        va_start(args, format);
        const int n = std::vswprintf(buffer.data(), buffer.size(), translated.c_str(), args);
        va_end(args);
        if (n >= 0) {
            m_text.assign(buffer.data(), static_cast<std::size_t>(n));
            return;
        }
        // Too small, or a narrow argument that is not UTF-8: grow up to a limit.
        if (buffer.size() >= kMaxFormattedLength) {
            m_text.clear();
            return;
        }
        // vswprintf reports a short buffer only as a negative result, without the size needed, so
        // the size is guessed upwards: 256, 1024, 4096 and so on. The last attempt has exactly
        // 2^26 units, terminator included.
        buffer.resize(buffer.size() * 4);
    }
}

CQRDString& CQRDString::operator+=(const CQRDString& other) {
    m_text += other.m_text;
    return *this;
}
CQRDString& CQRDString::operator+=(const wchar_t* text) {
    if (text) m_text += text;
    return *this;
}
CQRDString& CQRDString::operator+=(wchar_t unit) {
    m_text += unit;
    return *this;
}

bool CQRDString::operator==(const CQRDString& other) const { return m_text == other.m_text; }
bool CQRDString::operator==(const wchar_t* text) const { return m_text == (text ? text : L""); }
bool CQRDString::operator!=(const CQRDString& other) const { return !(*this == other); }
bool CQRDString::operator!=(const wchar_t* text) const { return !(*this == text); }
bool CQRDString::operator<(const CQRDString& other) const { return m_text < other.m_text; }
bool CQRDString::operator<(const wchar_t* text) const {
    return m_text.compare(text ? text : L"") < 0;
}
// The operands are swapped, so text < s is asked as s > text.
bool operator<(const wchar_t* text, const CQRDString& s) {
    return s.m_text.compare(text ? text : L"") > 0;
}

CQRDString operator+(const CQRDString& a, const CQRDString& b) {
    CQRDString r(a);
    r += b;
    return r;
}
CQRDString operator+(const CQRDString& a, const wchar_t* b) {
    CQRDString r(a);
    r += b;
    return r;
}
CQRDString operator+(const wchar_t* a, const CQRDString& b) {
    CQRDString r(a);
    r += b;
    return r;
}

// The 32 digits, 4 dashes and the terminator take 37 of the 40 units. The fourth group is the
// first two bytes of Data4. BuildGUIDFromString reads this form back.
CQRDString CQRDString::BuildFromGUID(const _GUID& guid) {
    wchar_t text[40];
    std::swprintf(text, 40, L"%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", guid.Data1,
                  static_cast<unsigned>(guid.Data2), static_cast<unsigned>(guid.Data3),
                  static_cast<unsigned>(guid.Data4[0]), static_cast<unsigned>(guid.Data4[1]),
                  static_cast<unsigned>(guid.Data4[2]), static_cast<unsigned>(guid.Data4[3]),
                  static_cast<unsigned>(guid.Data4[4]), static_cast<unsigned>(guid.Data4[5]),
                  static_cast<unsigned>(guid.Data4[6]), static_cast<unsigned>(guid.Data4[7]));
    return CQRDString(text);
}

// Stored as a count of UTF-16 units followed by the units, so the layout is
// the platform's whatever the width of wchar_t.
bool CQRDString::serialize(CQRDBasicArchive& archive) {
    if (archive.IsStoring()) {
        std::vector<unsigned char> bytes;
        uint32_t units = 0;
        // Appends one UTF-16 unit, low byte first, and counts it; a character above U+FFFF counts
        // as two.
        auto put = [&](uint32_t unit) {
            bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
            bytes.push_back(static_cast<unsigned char>(unit >> 8));
            ++units;
        };
        for (wchar_t w : m_text) {
            uint32_t c = static_cast<uint32_t>(w);
            // The unsigned value also catches negative wchar_t values, so anything outside Unicode
            // is stored as U+FFFD.
            if (c > 0x10FFFF) c = 0xFFFD;
            if (c >= 0x10000) {
                // Splits into a surrogate pair: U+1F600 less 0x10000 is 0xF600, which gives 0xD83D
                // and 0xDE00.
                c -= 0x10000;
                put(0xD800 + (c >> 10));
                put(0xDC00 + (c & 0x3FF));
            } else {
                put(c);
            }
        }
        // The count goes first but is known only after the loop, which is why the units are
        // collected in bytes beforehand.
        return archive.serialize(units) && archive.Transfer(bytes.data(), bytes.size());
    }
    uint32_t units = 0;
    if (!archive.serialize(units)) return false;
    std::wstring text;
    // A high surrogate waiting for its low half, or 0 for none. It lives outside the chunk loop so
    // that a pair split between two chunks still joins.
    uint32_t pending_high = 0;
    // Read in chunks, so a corrupt count cannot reserve more than the data holds.
    constexpr uint32_t kChunkUnits = 4096;
    std::vector<unsigned char> chunk;
    for (uint32_t done = 0; done < units;) {
        const uint32_t n = std::min(kChunkUnits, units - done);
        chunk.resize(std::size_t(n) * 2);
        if (!archive.Transfer(chunk.data(), chunk.size())) return false;
        done += n;
        for (uint32_t k = 0; k < n; ++k) {
            const uint32_t unit = static_cast<uint32_t>(chunk[2 * k]) |
                                  (static_cast<uint32_t>(chunk[2 * k + 1]) << 8);
            if (unit >= 0xD800 && unit < 0xDC00) {
                // Two high halves in a row: the earlier one has no partner and becomes U+FFFD,
                // while the new one waits.
                if (pending_high) text += static_cast<wchar_t>(0xFFFD);
                pending_high = unit;
            } else if (unit >= 0xDC00 && unit < 0xE000 && pending_high) {
                // Undoes the split: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
                text += static_cast<wchar_t>(0x10000 + ((pending_high - 0xD800) << 10) +
                                             (unit - 0xDC00));
                pending_high = 0;
            } else {
                if (pending_high) text += static_cast<wchar_t>(0xFFFD);
                pending_high = 0;
                text += static_cast<wchar_t>(unit);
            }
        }
    }
    // The data ended on a high half, which can no longer be completed.
    if (pending_high) text += static_cast<wchar_t>(0xFFFD);
    // Swapped in only after the whole text was read, so a failed load keeps the old text. The
    // archive's read position is not taken back.
    m_text.swap(text);
    return true;
}

// Owns its converted bytes, so the pointer from c_str holds only as long as this object lives.
CQRDStringA::CQRDStringA(const wchar_t* text) : m_text(WideToUtf8(text ? text : L"")) {}
const char* CQRDStringA::c_str() const { return m_text.c_str(); }
