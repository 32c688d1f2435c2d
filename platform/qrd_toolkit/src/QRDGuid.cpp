#include "QRDGuid.h"

#include <cstring>
#include <exception>
#include <random>
#include <string>

#include "QRDBlanks.h"

namespace {

// Digits per group of the task-file form XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX.
constexpr int kGroupDigits[5] = {8, 4, 4, 4, 12};

using qrd_toolkit::text::IsBlank;

int HexValue(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

// The 32 hex digits of the text, or false when it is not a GUID text: the
// grouped form or the bare 32 digits, either one optionally in braces.
bool ReadDigits(std::wstring text, unsigned char (&nibbles)[32]) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsBlank(text[first])) ++first;
    while (last > first && IsBlank(text[last - 1])) --last;
    text = text.substr(first, last - first);
    if (text.size() >= 2 && text.front() == L'{' && text.back() == L'}')
        text = text.substr(1, text.size() - 2);
    // The 32 digits alone are a GUID text too: the model writes some that way.
    const bool dashes = text.size() != 32;
    std::size_t pos = 0;
    int digit = 0;
    for (int group = 0; group < 5; ++group) {
        if (group > 0 && dashes) {
            if (pos >= text.size() || text[pos] != L'-') return false;
            ++pos;
        }
        for (int k = 0; k < kGroupDigits[group]; ++k, ++pos) {
            if (pos >= text.size()) return false;
            const int v = HexValue(text[pos]);
            if (v < 0) return false;
            nibbles[digit++] = static_cast<unsigned char>(v);
        }
    }
    return pos == text.size();
}

// The kernel's random source; the library's default one where it lacks it.
std::random_device SystemRandom() {
    try {
        return std::random_device("getrandom");
    } catch (const std::exception&) {
        return std::random_device();
    }
}

uint32_t Collect(const unsigned char* nibbles, int count) {
    uint32_t v = 0;
    for (int k = 0; k < count; ++k) v = (v << 4) | nibbles[k];
    return v;
}

}  // namespace

namespace guid_utils {

_GUID BuildGUIDFromString(const wchar_t* text) {
    _GUID guid;
    std::memset(&guid, 0, sizeof guid);
    unsigned char nibbles[32];
    if (!text || !ReadDigits(text, nibbles)) return guid;
    guid.Data1 = Collect(nibbles, 8);
    guid.Data2 = static_cast<uint16_t>(Collect(nibbles + 8, 4));
    guid.Data3 = static_cast<uint16_t>(Collect(nibbles + 12, 4));
    for (int k = 0; k < 8; ++k)
        guid.Data4[k] = static_cast<unsigned char>(Collect(nibbles + 16 + 2 * k, 2));
    return guid;
}

_GUID CreateUUID() {
    // Every bit comes from the system's random source: a generator seeded per
    // thread or process could repeat another one's sequence.
    static thread_local std::random_device source = SystemRandom();
    unsigned char bytes[16];
    for (int k = 0; k < 16; k += 4) {
        const uint32_t r = static_cast<uint32_t>(source());
        std::memcpy(bytes + k, &r, 4);
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    _GUID guid;
    guid.Data1 = (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) |
                 (uint32_t(bytes[2]) << 8) | bytes[3];
    guid.Data2 = static_cast<uint16_t>((bytes[4] << 8) | bytes[5]);
    guid.Data3 = static_cast<uint16_t>((bytes[6] << 8) | bytes[7]);
    std::memcpy(guid.Data4, bytes + 8, 8);
    return guid;
}

}  // namespace guid_utils
