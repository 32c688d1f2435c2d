/*
 * Checks the wide string class, its printf-style formatting and the conversion between GUIDs and
 * text. Strings are compared with wide literals after each operation, and narrow input and output
 * is UTF-8. The GUID tests go from text to the structure and back, and then draw new GUIDs on one
 * and on two threads to see that they differ.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "CQRDString.h"
#include "QRDGuid.h"

namespace {

TEST(CQRDString, BasicOperations) {
    CQRDString s(L"  Hello, World \t");
    // Two leading blanks, twelve characters of text, then a blank and a tab. Trim takes off the
    // four at the ends but keeps the blank inside.
    EXPECT_EQ(s.GetLength(), 16);
    s.Trim();
    EXPECT_TRUE(s == L"Hello, World");
    EXPECT_EQ(s.Find(L','), 5);
    // The second argument is where the search starts, and the result still counts from the
    // beginning: the o at 4 is passed over and the one at 8 found. A start beyond the end gives
    // -1.
    EXPECT_EQ(s.Find(L'o', 5), 8);
    EXPECT_EQ(s.Find(L"World"), 7);
    EXPECT_EQ(s.Find(L"World", 8), -1);
    EXPECT_EQ(s.Find(L'x'), -1);
    EXPECT_EQ(s.Find(L'H', 100), -1);
    EXPECT_TRUE(s.Mid(7, 5) == L"World");
    // Lengths and positions beyond the text are cut to what is there and are no error.
    EXPECT_TRUE(s.Mid(7, 100) == L"World");
    EXPECT_TRUE(s.Mid(100, 1).IsEmpty());
    EXPECT_TRUE(s.Right(5) == L"World");
    EXPECT_TRUE(s.Right(100) == L"Hello, World");
    s.at(0) = L'J';
    EXPECT_TRUE(s == L"Jello, World");
    EXPECT_EQ(s.CompareNoCase(L"jELLO, world"), 0);
    EXPECT_NE(s.CompareNoCase(L"jELLO"), 0);
    // A literal may stand on either side of the plus, as long as the other operand is a
    // CQRDString.
    CQRDString t = L"a" + CQRDString(L"b") + L"c";
    t += L'd';
    t += CQRDString(L"e");
    EXPECT_TRUE(t == L"abcde");
    t.clear();
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_TRUE(CQRDString(L'x') == L"x");
}

TEST(CQRDString, NarrowTextIsUtf8) {
    EXPECT_TRUE(CQRDString("abc") == L"abc");
    EXPECT_TRUE(CQRDString("\xC3\xA9t\xC3\xA9") == L"\u00E9t\u00E9");
    // A byte that cannot be decoded becomes U+FFFD, so the text keeps a visible mark instead of
    // losing the byte or failing.
    EXPECT_TRUE(CQRDString("a\xFF") == L"a\uFFFD");  // not UTF-8
    EXPECT_STREQ(CQRDStringA(L"\u00E9").c_str(), "\xC3\xA9");
    EXPECT_STREQ(CQRDStringA(L"QUJD+/=").c_str(), "QUJD+/=");
}

TEST(CQRDString, OrderIsStrictAndCaseSensitive) {
    EXPECT_TRUE(CQRDString(L"A") < CQRDString(L"a"));
    EXPECT_FALSE(CQRDString(L"a") < CQRDString(L"a"));
    // The first differing character decides before length does, so ab sorts before b; a text that
    // is a prefix of another sorts before it.
    EXPECT_TRUE(CQRDString(L"ab") < L"b");
    EXPECT_TRUE(L"a" < CQRDString(L"ab"));
    EXPECT_FALSE(L"ab" < CQRDString(L"ab"));
}

TEST(CQRDString, FormatHasThePlatformMeaning) {
    // Each row carries its own call, since the number and types of variadic arguments differ. In
    // these wide formats %s takes wide text and %S narrow text, and %ld takes a 32-bit value,
    // which is why a plain int can be passed for it.
    const struct {
        const wchar_t* expected;
        void (*format)(CQRDString&);
    } cases[] = {
        {L"Attribute Gravity was not found",
         [](CQRDString& s) { s.Format(L"Attribute %s was not found", L"Gravity"); }},
        {L"type 12 uuid x",
         [](CQRDString& s) { s.Format(L"type %d uuid %s", 12, L"x"); }},
        {L"narrow abc", [](CQRDString& s) { s.Format(L"narrow %S", "abc"); }},
        {L"[  -7|00042]", [](CQRDString& s) { s.Format(L"[%4d|%05ld]", -7, 42); }},
        {L"100% 2.5", [](CQRDString& s) { s.Format(L"100%% %g", 2.5); }},
        {L"c=Z", [](CQRDString& s) { s.Format(L"c=%c", L'Z'); }},
        {L"big 12345678901", [](CQRDString& s) { s.Format(L"big %I64d", 12345678901LL); }},
    };
    for (const auto& c : cases) {
        CQRDString s(L"old");
        c.format(s);
        EXPECT_STREQ(s.c_str(), c.expected);
    }
    CQRDString long_text;
    // The result has no fixed limit that this length would reach, so nothing is cut off.
    long_text.Format(L"%s", std::wstring(5000, L'q').c_str());
    EXPECT_EQ(long_text.GetLength(), 5000);
}

TEST(CQRDString, FormatIgnoresTheHostNumericLocale) {
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale";
    CQRDString s;
    s.Format(L"%g", 1.5);
    // Put back before the check so that the rest of the process does not keep the decimal comma.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_STREQ(s.c_str(), L"1.5");
}

TEST(Guid, RoundTripAndAcceptedForms) {
    const wchar_t* text = L"0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9";
    const _GUID g = guid_utils::BuildGUIDFromString(text);
    EXPECT_EQ(g.Data1, 0x0A1B2C3Du);
    EXPECT_EQ(g.Data2, 0x4E5F);
    EXPECT_EQ(g.Data3, 0x6071);
    // The first three groups are read as numbers, but the last two are stored byte by byte in the
    // order of the text, beginning with 82 93.
    const unsigned char d4[8] = {0x82, 0x93, 0xA4, 0xB5, 0xC6, 0xD7, 0xE8, 0xF9};
    EXPECT_EQ(std::memcmp(g.Data4, d4, 8), 0);
    EXPECT_STREQ(CQRDString::BuildFromGUID(g).c_str(), text);
    // Braces, surrounding blanks and either letter case are accepted on reading; writing gives
    // upper case without braces.
    for (const wchar_t* form : {L"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}",
                                L"  0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9\t",
                                L" {0a1B2c3D-4E5F-6071-8293-A4B5C6D7E8F9} "}) {
        const _GUID h = guid_utils::BuildGUIDFromString(form);
        EXPECT_EQ(std::memcmp(&g, &h, sizeof g), 0) << form;
    }
}

// Failure has no signal other than the all-zero GUID. The rows include a digit too few or too
// many, a misplaced hyphen, an unclosed or doubled brace, a letter that is no hex digit and text
// after the end.
TEST(Guid, JunkGivesTheNullGuid) {
    const _GUID null_guid{};
    for (const wchar_t* junk :
         {L"", L"   ", L"0A1B2C3D4E5F607182 93A4B5C6D7E8F9", L"0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F",
          L"0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9A", L"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9",
          L"0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8FG", L"0A1B2C3D-4E5F-6071-8293A-4B5C6D7E8F9",
          L"{{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}}", L"0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9 x"}) {
        const _GUID g = guid_utils::BuildGUIDFromString(junk);
        EXPECT_EQ(std::memcmp(&g, &null_guid, sizeof g), 0) << junk;
    }
    const _GUID g = guid_utils::BuildGUIDFromString(nullptr);
    EXPECT_EQ(std::memcmp(&g, &null_guid, sizeof g), 0);
}

TEST(Guid, CreateUUIDIsFreshAndReadsBack) {
    const _GUID a = guid_utils::CreateUUID();
    const _GUID b = guid_utils::CreateUUID();
    EXPECT_NE(std::memcmp(&a, &b, sizeof a), 0);
    EXPECT_EQ(a.Data3 >> 12, 4);  // version 4
    const _GUID back = guid_utils::BuildGUIDFromString(CQRDString::BuildFromGUID(a).c_str());
    EXPECT_EQ(std::memcmp(&a, &back, sizeof a), 0);
}

TEST(Guid, ThreadsDrawDistinctGuids) {
    constexpr int kDraws = 20000;
    // Each thread fills its own vector, so CreateUUID is the one thing they share. The vectors are
    // read after both joins.
    std::vector<_GUID> drawn[2];
    std::thread workers[2];
    for (int t = 0; t < 2; ++t)
        workers[t] = std::thread([&drawn, t] {
            for (int k = 0; k < kDraws; ++k) drawn[t].push_back(guid_utils::CreateUUID());
        });
    for (std::thread& w : workers) w.join();
    std::set<std::wstring> texts;
    for (const auto& list : drawn)
        for (const _GUID& g : list) {
            EXPECT_EQ(g.Data3 >> 12, 4);
            // The top two bits are binary 10, which gives 2 after the shift.
            EXPECT_EQ(g.Data4[0] >> 6, 2);  // RFC 4122 variant
            texts.insert(CQRDString::BuildFromGUID(g).c_str());
        }
    // A set drops duplicates, so a size of 40000 means no GUID was drawn twice, within a thread or
    // across the two.
    EXPECT_EQ(texts.size(), std::size_t(2 * kDraws));
}

}  // namespace
