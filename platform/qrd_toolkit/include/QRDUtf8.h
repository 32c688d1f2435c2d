#pragma once
// The one strict UTF-8 decoder of the toolkit and the model. Only well-formed
// sequences decode (no overlong forms, no surrogates, nothing above U+10FFFF);
// every maximal invalid subpart becomes one U+FFFD, and decoding goes on at
// the next byte that can begin a sequence. Header-only, so the task-file
// reader's hot loop can inline it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace qrd_toolkit::utf8 {

constexpr wchar_t kReplacement = 0xFFFD;

namespace detail {

inline bool InRange(unsigned char c, unsigned char low, unsigned char high) {
    return c >= low && c <= high;
}

// Length of the sequence that lead begins and the range its second byte must
// lie in; 0 when lead begins no sequence.
inline int SequenceLength(unsigned char lead, unsigned char& low, unsigned char& high) {
    low = 0x80;
    high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;  // no surrogates
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
        return 4;
    }
    return 0;
}

}  // namespace detail

// Decodes [first, last) into out, which has room for last - first units (never
// more are written); returns the number of units written.
inline std::size_t DecodeInto(const char* first, const char* last, wchar_t* out) {
    const auto* p = reinterpret_cast<const unsigned char*>(first);
    const auto* end = reinterpret_cast<const unsigned char*>(last);
    wchar_t* to = out;
    while (p != end) {
        // Eight ASCII bytes at a time: the common case of a task file.
        while (end - p >= 8) {
            // A local copy: stores to out cannot change it, so the widening
            // needs no reloads.
            unsigned char block[8];
            std::memcpy(block, p, 8);
            uint64_t word;
            std::memcpy(&word, block, 8);
            if (word & 0x8080808080808080ull) break;
            for (int k = 0; k < 8; ++k) to[k] = static_cast<wchar_t>(block[k]);
            p += 8;
            to += 8;
        }
        if (p == end) break;
        const unsigned char lead = *p;
        if (lead < 0x80) {
            *to++ = static_cast<wchar_t>(lead);
            ++p;
            continue;
        }
        unsigned char low;
        unsigned char high;
        const int length = detail::SequenceLength(lead, low, high);
        if (length == 0 || end - p < 2 || !detail::InRange(p[1], low, high)) {
            *to++ = kReplacement;
            ++p;
            continue;
        }
        char32_t code = lead & (0xFFu >> (length + 1));
        code = (code << 6) | (p[1] & 0x3Fu);
        int taken = 2;
        while (taken < length && p + taken != end && detail::InRange(p[taken], 0x80, 0xBF)) {
            code = (code << 6) | (p[taken] & 0x3Fu);
            ++taken;
        }
        p += taken;
        *to++ = taken == length ? static_cast<wchar_t>(code) : kReplacement;
    }
    return static_cast<std::size_t>(to - out);
}

// Appends the decoded units of [first, last) to out.
inline void AppendDecoded(std::wstring& out, const char* first, const char* last) {
    const std::size_t old_size = out.size();
    out.resize(old_size + static_cast<std::size_t>(last - first));
    out.resize(old_size + DecodeInto(first, last, out.data() + old_size));
}

inline std::wstring Decode(const char* first, const char* last) {
    std::wstring out;
    AppendDecoded(out, first, last);
    return out;
}

}  // namespace qrd_toolkit::utf8
