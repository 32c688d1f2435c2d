/*
 * Checks three text readers: a table of number pairs, a scanf replacement and a Base64 decoder.
 * The table reader and the decoder take a text as a whole or refuse it, leaving the caller's
 * arrays as they were. The scanner instead stops where the input no longer fits and returns how
 * many values it converted.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "QRDTableUtils.h"

namespace {

// Copies into a vector so that results can be compared and printed.
std::vector<double> Values(const qrd_shared_array<double>& a) {
    return std::vector<double>(a.begin(), a.end());
}

TEST(FillTableFromString, ReadsRows) {
    const struct {
        const wchar_t* text;
        int rows;
        std::vector<double> x, y;
    } cases[] = {
        {L"0\\1.5\\0.5\\1.7\\", 2, {0, 0.5}, {1.5, 1.7}},
        {L"0,5\\1,25\\", 1, {0.5}, {1.25}},
        {L" 1 \\ -2e3 \\ \n", 1, {1}, {-2000}},
        {L"+3\\4\\5\\6\\7\\8\\", 3, {3, 5, 7}, {4, 6, 8}},
    };
    for (const auto& c : cases) {
        qrd_shared_array<double> x, y;
        EXPECT_EQ(FillTableFromString(c.text, x, y), c.rows) << c.text;
        EXPECT_EQ(Values(x), c.x) << c.text;
        EXPECT_EQ(Values(y), c.y) << c.text;
    }
}

TEST(FillTableFromString, RejectsWhatIsNoTable) {
    for (const wchar_t* junk :
         {L"", L"  ", L"1\\", L"1\\2", L"1\\2\\3\\", L"a\\1\\", L"1\\\\", L"\\1\\2\\",
          L"1 2\\3\\", L"1\\2\\x", L"0x10\\1\\", L"1\\2\\\u00E9", L"20!0\\1.5\\"}) {
        qrd_shared_array<double> x, y;
        // The 99 must survive, so a text that goes wrong after some good numbers, such as 1\2\3\,
        // may not have touched the arrays.
        x.push_back(99);
        EXPECT_EQ(FillTableFromString(junk, x, y), -1) << junk;
        EXPECT_EQ(Values(x), std::vector<double>{99}) << junk;
        EXPECT_EQ(y.size(), 0u);
    }
}

TEST(MSwscanf, ScansLikeScanfUnderTheCLocale) {
    double v = -1;
    EXPECT_EQ(m_swscanf(L"  2.5abc", L"%lg", &v), 1);
    EXPECT_EQ(v, 2.5);
    v = 7;
    EXPECT_EQ(m_swscanf(L"abc", L"%lg", &v), 0);
    EXPECT_EQ(v, 7);  // nothing converted: the value stays
    // Input that ends before the first conversion gives -1, while input that does not match gives
    // 0.
    EXPECT_EQ(m_swscanf(L"", L"%lg", &v), -1);
    int32_t n = 0;
    // The target has four bytes, so a scanner using a 64-bit long here would write past it.
    EXPECT_EQ(m_swscanf(L"42", L"%ld", &n), 1);  // 32-bit long
    EXPECT_EQ(n, 42);
    wchar_t word[8] = {};
    EXPECT_EQ(m_swscanf(L"hello", L"%7s", word), 1);
    EXPECT_STREQ(word, L"hello");

    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale";
    v = 0;
    m_swscanf(L"1.25", L"%lg", &v);
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(v, 1.25);
}

TEST(ByteArrayFromBase64, Rfc4648Vectors) {
    const struct {
        const char* text;
        std::string bytes;
    } cases[] = {
        {"", ""},           {"Zg==", "f"},         {"Zm8=", "fo"},
        {"Zm9v", "foo"},    {"Zm9vYg==", "foob"},  {"Zm9vYmE=", "fooba"},
        {"Zm9vYmFy", "foobar"}, {"Zm9v\nYmFy\r\n", "foobar"}, {"Zm9vYg", "foob"},
        {"+/8=", std::string("\xFB\xFF", 2)}, {"AAE=", std::string("\x00\x01", 2)},
    };
    for (const auto& c : cases) {
        qrd_shared_array<char> out;
        // On success the x is replaced, not appended to. Line breaks are skipped and the closing =
        // signs may be missing altogether.
        out.push_back('x');
        EXPECT_TRUE(ByteArrayFromBase64(c.text, out)) << c.text;
        EXPECT_EQ(std::string(out.begin(), out.end()), c.bytes) << c.text;
    }
}

TEST(ByteArrayFromBase64, RejectsJunkAndKeepsTheArray) {
    // One leftover character carries 6 bits, too few for a byte. Padding that is present must be
    // complete and last, and the URL alphabet with - and _ is refused.
    for (const char* junk : {"Z", "Zm9vY", "Zg=", "Z===", "Zg==Zg==", "Zm9v!", "=Zg=", "Zm-_"}) {
        qrd_shared_array<char> out;
        out.push_back('x');
        EXPECT_FALSE(ByteArrayFromBase64(junk, out)) << junk;
        EXPECT_EQ(std::string(out.begin(), out.end()), "x") << junk;
    }
    qrd_shared_array<char> out;
    EXPECT_FALSE(ByteArrayFromBase64(nullptr, out));
}

}  // namespace
