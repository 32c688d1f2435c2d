/*
 * Checks printf-style formatting with the Windows meaning of sizes and text widths, in a narrow
 * and a wide version. Small variadic helpers format into a fixed buffer and turn a negative result
 * into a marker text, so that a table row can compare a single string. Number rows run through
 * both versions with the same arguments; text rows are separate, because %s means a different
 * argument type in each. The last tests cover refused formats and truncation.
 */
#include <cstdarg>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "win32/wcrt.h"

namespace {

// A result that does not fit the 256 bytes also returns a negative number under _TRUNCATE, so it
// too would appear as the failure marker.
std::string Narrow(const char* format, ...) {
    char buf[256];
    va_list args;
    va_start(args, format);
    const int n = _vsnprintf_s(buf, sizeof buf, _TRUNCATE, format, args);
    va_end(args);
    return n < 0 ? std::string("<failed>") : std::string(buf);
}

std::wstring Wide(const wchar_t* format, ...) {
    wchar_t buf[256];
    va_list args;
    va_start(args, format);
    // The size is counted in characters, not bytes, so sizeof buf would be too large here.
    const int n = vswprintf_s(buf, 256, format, args);
    va_end(args);
    return n < 0 ? std::wstring(L"<failed>") : std::wstring(buf);
}

// The calls are stored as function pointers because each row has arguments of its own types.
// Lambdas without captures convert to such pointers, so the rows may use just constants.
struct NumberCase {
    const char* format;
    const char* expected;
    std::string (*narrow)();
    std::wstring (*wide)();
};

// One row, formatted once narrow and once wide with the same arguments.
#define ROW(format, expected, ...)                                                         \
    NumberCase {                                                                           \
        format, expected, [] { return Narrow(format, __VA_ARGS__); },                      \
            [] { return Wide(L"" format, __VA_ARGS__); }                                   \
    }

// LONG has 32 bits whatever the width of the host's long: read as unsigned, -5 is 2^32 - 5 =
// 4294967291.
constexpr LONG kMinusFive = -5;

TEST(FormatTest, LengthModifiersKeepThePlatformSizes) {
    // Short modifiers cut the argument first: 40000 under %hd is 40000 - 65536 = -25536, and 200
    // under %hhd is -56. A negative width given through * means left alignment, so -4 pads -5 on
    // the right to four characters. %Id and %Iu take pointer-sized values, 64 bits in these rows.
    const NumberCase cases[] = {
        ROW("%ld", "-5", kMinusFive),
        ROW("%li", "-2147483648", LONG{INT32_MIN}),
        ROW("%lu", "4294967291", static_cast<ULONG>(kMinusFive)),
        ROW("%lx", "fffffffb", kMinusFive),
        ROW("%lX", "FFFFFFFB", kMinusFive),
        ROW("%lo", "37777777777", LONG{-1}),
        ROW("%ld|%d", "-5|7", kMinusFive, 7),
        ROW("%5ld|%-5ld|%05ld|%+ld", "   -5|-5   |-0005|+5", kMinusFive, kMinusFive, kMinusFive, LONG{5}),
        ROW("%*ld|%-*ld|", "    -5|-5  |", 6, kMinusFive, -4, kMinusFive),
        ROW("%#lx", "0xff", LONG{255}),
        ROW("%d %u %x", "-5 4294967295 ffffffff", -5, UINT32_MAX, -1),
        ROW("%hd %hd", "-5 -25536", short{-5}, 40000),
        ROW("%hu %hx", "65531 2345", short{-5}, 0x12345),
        ROW("%hhd %hhu", "-56 255", 200, -1),
        ROW("%I32d %I32u", "-5 4294967291", -5, -5),
        ROW("%I64d", "-9223372036854775808", int64_t{INT64_MIN}),
        ROW("%I64u", "18446744073709551615", uint64_t{UINT64_MAX}),
        ROW("%I64x|%I64X", "ffffffffffffffff|FFFFFFFFFFFFFFFB", int64_t{-1}, int64_t{-5}),
        ROW("%lld %llu", "-9000000000 9000000000", -9000000000LL, 9000000000ULL),
        ROW("%Id %Iu", "-5 18446744073709551615", ptrdiff_t{-5}, SIZE_MAX),
        ROW("%zu %zd", "18446744073709551615 -5", SIZE_MAX, ptrdiff_t{-5}),
        ROW("%jd %td", "-9000000000 -5", intmax_t{-9000000000LL}, ptrdiff_t{-5}),
        ROW("%lf %.3e", "2.500000 -1.250e+10", 2.5, -1.25e10),
        ROW("%Lg %g", "0.1 1e+300", 0.1L, 1e300),
        ROW("%.*f%%", "3.14%", 2, 3.14159),
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.narrow(), c.expected) << c.format;
        const std::string e = c.expected;
        // The expected texts are plain ASCII, so widening them character by character is exact.
        EXPECT_EQ(c.wide(), std::wstring(e.begin(), e.end())) << c.format;
    }
}

TEST(FormatTest, TextWidthFollowsTheFormatsWidth) {
    struct NarrowCase {
        const char* expected;
        std::string (*format)();
    };
    // %s and %c take the width of the format and %S and %C the other one, while h forces narrow
    // and l or w forces wide. In %5.2s the precision first cuts abc to ab, then the width pads it
    // to five. Wide text put into narrow output becomes UTF-8, so U+20AC takes three bytes.
    const NarrowCase narrow[] = {
        {"abc", [] { return Narrow("%s", "abc"); }},
        {"wide", [] { return Narrow("%S", L"wide"); }},
        {"n w v", [] { return Narrow("%hs %ls %ws", "n", L"w", L"v"); }},
        {"x Y z", [] { return Narrow("%c %C %lc", 'x', L'Y', L'z'); }},
        {"   ab|cd  |", [] { return Narrow("%5.2s|%-4s|", "abc", "cd"); }},
        {"(null)", [] { return Narrow("%s", static_cast<const char*>(nullptr)); }},
        {"\xC3\xA9\xE2\x82\xAC", [] { return Narrow("%s%S", "\xC3\xA9", L"\u20AC"); }},
    };
    for (const auto& c : narrow) EXPECT_EQ(c.format(), c.expected);

    struct WideCase {
        const wchar_t* expected;
        std::wstring (*format)();
    };
    // The mirror image of the narrow table: %S and %C now take narrow arguments, and narrow text
    // is decoded from UTF-8.
    const WideCase wide[] = {
        {L"abc", [] { return Wide(L"%s", L"abc"); }},
        {L"narrow", [] { return Wide(L"%S", "narrow"); }},
        {L"n w v", [] { return Wide(L"%hs %ls %ws", "n", L"w", L"v"); }},
        {L"x Y z", [] { return Wide(L"%c %C %hc", L'x', 'Y', 'z'); }},
        {L"   ab|cd  |", [] { return Wide(L"%5.2s|%-4s|", L"abc", L"cd"); }},
        {L"(null)", [] { return Wide(L"%S", static_cast<const char*>(nullptr)); }},
        {L"\u00E9\u20AC", [] { return Wide(L"%S%s", "\xC3\xA9", L"\u20AC"); }},
    };
    for (const auto& c : wide) EXPECT_EQ(c.format(), c.expected);
}

TEST(FormatTest, UnsafeOrUnknownConversionsAreRefused) {
    int written = 0;
    // Besides %n, which would store through its argument, these are an unknown letter, a lone
    // percent sign at the end and a width without a conversion. The whole call fails instead of
    // copying the odd part through.
    const char* narrow[] = {"%n", "%k", "abc%", "%5"};
    for (const char* f : narrow) EXPECT_EQ(Narrow(f, &written), "<failed>") << f;
    EXPECT_EQ(Wide(L"%n", &written), L"<failed>");
    // Stays 0 because the refused %n did not write to the address it was given.
    EXPECT_EQ(written, 0);
}

// Returns the result and the buffer in one string, such as 3:abc. The size passed on may be
// smaller than the buffer but must not exceed its 16 bytes.
std::string Cut(size_t size, const char* format, ...) {
    char buf[16] = "unchanged";
    va_list args;
    va_start(args, format);
    const int n = _vsnprintf_s(buf, size, _TRUNCATE, format, args);
    va_end(args);
    return std::to_string(n) + ":" + buf;
}

TEST(FormatTest, TruncationCutsAtACharacterBoundary) {
    EXPECT_EQ(Cut(8, "%s", "abc"), "3:abc");
    // The size includes the terminator, so 4 just holds abc; one character more is cut and
    // reported as -1.
    EXPECT_EQ(Cut(4, "%s", "abc"), "3:abc");
    EXPECT_EQ(Cut(4, "%s", "abcd"), "-1:abc");
    // Five bytes leave room for four besides the terminator, which would split the two-byte
    // character, so the cut moves back to abc. With six it fits whole.
    EXPECT_EQ(Cut(5, "abc%s", "\xC3\xA9"), "-1:abc");  // the two bytes of U+00E9 go together
    EXPECT_EQ(Cut(6, "abc%s", "\xC3\xA9"), "5:abc\xC3\xA9");
}

}  // namespace
