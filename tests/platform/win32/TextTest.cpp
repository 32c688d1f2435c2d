/*
 * Checks how MultiByteToWideChar replaces malformed UTF-8. A table pairs byte strings with the
 * wide text they must give, and Decode runs each one through the conversion.
 */
#include <string>

#include <gtest/gtest.h>

#include "win32/codepage.h"

namespace {

// The first call has no buffer and returns the number of wide characters; the second fills a
// string of that size. Passing the byte count keeps a terminating zero out of the result.
std::wstring Decode(const std::string& bytes) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), n);
    return out;
}

TEST(Utf8Test, EachMaximalInvalidSubpartBecomesOneReplacement) {
    constexpr wchar_t R = 0xFFFD;
    struct Case {
        const char* name;
        std::string bytes;
        std::wstring text;
    };
    // E2 82 begins a valid three-byte form, so the pair becomes one R. In E0 80 AF the 80 may not
    // follow E0, so each byte gets its own.
    const Case cases[] = {
        {"valid forms", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", L"a\u00E9\u20AC\U0001F600"},
        {"overlong slash", "\xC0\xAF", {R, R}},
        {"overlong three bytes", "\xE0\x80\xAF", {R, R, R}},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", {R, R, R, R}},
        {"surrogate", "\xED\xA0\x80x", {R, R, R, L'x'}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"lead beyond F4", "\xF5\x80", {R, R}},
        {"lone continuation", "\x80x", {R, L'x'}},
        {"truncated three bytes", "\xE2\x82" "A", {R, L'A'}},
        {"truncated at the end", "A\xF0\x9F\x98", {L'A', R}},
        // The example of the Unicode standard for maximal subparts.
        {"mixed", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
         {L'a', R, R, R, L'b', R, L'c', R, R, L'd'}},
    };
    for (const auto& c : cases) EXPECT_EQ(Decode(c.bytes), c.text) << c.name;
}

}  // namespace
