/*
 * Covers the log, the binary archive and the memory query of the toolkit. Log records are observed
 * either through a capture callback or in the file named by an environment variable. Archive tests
 * store values, destroy the storing archive and load from the same buffer or file, so the order of
 * the serialize calls is the format. Several tests change process-wide hooks or variables and put
 * them back before their checks, because a failing ASSERT would otherwise leave them set.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "CQRDBasicArchive.h"
#include "CQRDString.h"
#include "CQRD_Utils.h"
#include "QRDLog.h"
#include "QRDToolkitTesting.h"

namespace {

// The body is empty because only the address counts: it is handed to each log call and compared in
// the captured record.
void ModuleMarkerOfTheTest() {}

// Holds a copy of the text, since the callback receives it by reference and the records are read
// after the calls have returned.
struct Record {
    eQRDWrite2LogErrorCodes level;
    std::wstring text;
    qrd_log::ModuleMarker module;
};

TEST(QrdLog, CaptureReceivesEveryRecord) {
    std::vector<Record> records;
    qrd_toolkit_testing::SetLogCapture(
        [&](eQRDWrite2LogErrorCodes level, const std::wstring& text, qrd_log::ModuleMarker m) {
            records.push_back({level, text, m});
        });
    qrd_log::write(eQRDLogError, L"Attribute Gravitation was not found in task file",
                   &ModuleMarkerOfTheTest);
    // Narrow text is read as UTF-8, so the bytes C3 A9 arrive as the single character U+00E9.
    qrd_log::write(eQRDLogWarning, "narrow \xC3\xA9", &ModuleMarkerOfTheTest);
    qrd_log::write(eQRDLogMessage, L"two\nlines", &ModuleMarkerOfTheTest);
    // The callback refers to the local vector, so it has to be removed before this function can
    // return, including through the ASSERT below.
    qrd_toolkit_testing::ClearLogCapture();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].level, eQRDLogError);
    EXPECT_EQ(records[0].text, L"Attribute Gravitation was not found in task file");
    EXPECT_EQ(records[0].module, &ModuleMarkerOfTheTest);
    EXPECT_EQ(records[1].level, eQRDLogWarning);
    EXPECT_EQ(records[1].text, L"narrow \u00E9");
    EXPECT_EQ(records[2].text, L"two lines");  // one record, one line
}

TEST(QrdLog, AppendsLinesToTheFileNamedByQrdLog) {
    char path[] = "/tmp/qrd_log_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    const char* old = std::getenv("QRD_LOG");
    // The value is copied because setenv may invalidate the pointer from getenv. The pointer
    // itself is kept to tell an unset variable from an empty one.
    const std::string saved = old ? old : "";
    setenv("QRD_LOG", path, 1);
    qrd_log::write(eQRDLogError, L"first", &ModuleMarkerOfTheTest);
    qrd_log::write(eQRDLogMessage, "second", &ModuleMarkerOfTheTest);
    if (old) {
        setenv("QRD_LOG", saved.c_str(), 1);
    } else {
        unsetenv("QRD_LOG");
    }
    std::ifstream in(path);
    std::stringstream content;
    content << in.rdbuf();
    unlink(path);
    // Each line is the level's number, a tab, the text and a newline; here error is 2 and message
    // is 0. The second write adds to the file instead of replacing it.
    EXPECT_EQ(content.str(), "2\tfirst\n0\tsecond\n");
}

// One Serialize serves both directions, as the archive decides whether a field is written or
// filled. The chain of && stops at the first failure, leaving the later fields as they were.
struct AllTypes {
    int32_t i = 0;
    uint32_t u = 0;
    bool b = false;
    char c = 0;
    double d = 0;
    uint64_t q = 0;
    CQRDString s;

    bool Serialize(CQRDBasicArchive& ar) {
        return ar.serialize(i) && ar.serialize(u) && ar.serialize(b) && ar.serialize(c) &&
               ar.serialize(d) && ar.serialize(q, true) && s.serialize(ar);
    }
};

// The values expose sign, width and byte order mistakes: u is above INT32_MAX, c is negative, q
// has eight different bytes, and s holds a character that takes two UTF-16 units.
AllTypes Sample() {
    AllTypes v;
    v.i = -123456789;
    v.u = 4000000000u;
    v.b = true;
    v.c = static_cast<char>(-5);
    v.d = -0.1;
    v.q = 0x0123456789ABCDEFull;
    v.s = L"w\u00E9rt \U0001F600 end";
    return v;
}

void ExpectSame(const AllTypes& a, const AllTypes& b) {
    EXPECT_EQ(a.i, b.i);
    EXPECT_EQ(a.u, b.u);
    EXPECT_EQ(a.b, b.b);
    EXPECT_EQ(a.c, b.c);
    EXPECT_EQ(a.d, b.d);
    EXPECT_EQ(a.q, b.q);
    EXPECT_TRUE(a.s == b.s);
}

TEST(CQRDBasicArchive, BufferRoundTripIsLittleEndian) {
    std::vector<unsigned char> buffer;
    AllTypes out = Sample();
    {
        CQRDBasicArchive ar(buffer, true);
        EXPECT_TRUE(ar.IsStoring());
        EXPECT_FALSE(ar.IsLoading());
        ASSERT_TRUE(out.Serialize(ar));
    }
    // int32 -123456789 = 0xF8A432EB
    ASSERT_GE(buffer.size(), 4u);
    EXPECT_EQ(buffer[0], 0xEB);
    EXPECT_EQ(buffer[3], 0xF8);
    // 4+4+1+1+8+8 bytes of numbers, then 4 + 2 per UTF-16 unit (11, one pair)
    EXPECT_EQ(buffer.size(), 26u + 4u + 2u * 11u);
    AllTypes in;
    CQRDBasicArchive ar(buffer, false);
    EXPECT_TRUE(ar.IsLoading());
    ASSERT_TRUE(in.Serialize(ar));
    ExpectSame(out, in);
    int32_t past_end = 5;
    // All 52 bytes are used up, so a further read fails and must leave its target at 5.
    EXPECT_FALSE(ar.serialize(past_end));
    EXPECT_EQ(past_end, 5);
}

TEST(CQRDBasicArchive, SpecialDoublesSurvive) {
    std::vector<unsigned char> buffer;
    double values[] = {std::numeric_limits<double>::infinity(), -0.0,
                       std::numeric_limits<double>::quiet_NaN(), 5e-324};
    {
        CQRDBasicArchive ar(buffer, true);
        for (double& v : values) ASSERT_TRUE(ar.serialize(v));
    }
    CQRDBasicArchive ar(buffer, false);
    double back[4];
    for (double& v : back) ASSERT_TRUE(ar.serialize(v));
    EXPECT_EQ(back[0], values[0]);
    // -0.0 compares equal to 0.0 and a NaN is unequal even to itself, so these two need signbit
    // and isnan in place of a comparison.
    EXPECT_TRUE(std::signbit(back[1]));
    EXPECT_TRUE(std::isnan(back[2]));
    EXPECT_EQ(back[3], values[3]);
}

TEST(CQRDBasicArchive, FileRoundTrip) {
    char path[] = "/tmp/qrd_archive_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    AllTypes out = Sample();
    {
        CQRDBasicArchive ar(path, true);
        ASSERT_TRUE(out.Serialize(ar));
    }
    AllTypes in;
    {
        CQRDBasicArchive ar(path, false);
        ASSERT_TRUE(in.Serialize(ar));
        char extra = 0;
        // Even one more byte cannot be read, so the file holds exactly what was stored.
        EXPECT_FALSE(ar.serialize(extra));
    }
    unlink(path);
    ExpectSame(out, in);
    CQRDBasicArchive missing("/nonexistent/dir/file", false);
    int32_t v = 3;
    // The constructor has no result to report a failed open, so the failure appears at the first
    // operation.
    EXPECT_FALSE(missing.serialize(v));
    EXPECT_EQ(v, 3);
}

TEST(CQRDBasicArchive, TruncatedStringFails) {
    std::vector<unsigned char> buffer;
    {
        CQRDBasicArchive ar(buffer, true);
        CQRDString s(L"abcdef");
        ASSERT_TRUE(s.serialize(ar));
    }
    // The string took 4 + 2 * 6 = 16 bytes. With 15 left the count still promises six units, so
    // loading fails, and the old text must survive because it is replaced only on success.
    buffer.resize(buffer.size() - 1);
    CQRDBasicArchive ar(buffer, false);
    CQRDString s(L"keep");
    EXPECT_FALSE(s.serialize(ar));
    EXPECT_TRUE(s == L"keep");
    // a count far beyond the data
    std::vector<unsigned char> huge = {0xFF, 0xFF, 0xFF, 0x7F, 'a', 0};
    CQRDBasicArchive ar2(huge, false);
    // The count reads as 0x7FFFFFFF units with two bytes behind it, so the load has to fail
    // instead of trusting the count.
    EXPECT_FALSE(s.serialize(ar2));
}

TEST(CQRDBasicArchive, InjectedFailureAfterNOperations) {
    for (int n = 0; n < 6; ++n) {
        std::vector<unsigned char> buffer;
        CQRDBasicArchive ar(buffer, true);
        AllTypes v = Sample();
        // Allows n operations and fails the next one. The chain has six, so n from 0 to 5 makes
        // each of them the failing one in turn, and succeeded ends equal to n.
        qrd_toolkit_testing::SetArchiveFailAfter(n);
        int succeeded = 0;
        bool ok = ar.serialize(v.i) && ++succeeded && ar.serialize(v.u) && ++succeeded &&
                  ar.serialize(v.b) && ++succeeded && ar.serialize(v.c) && ++succeeded &&
                  ar.serialize(v.d) && ++succeeded && ar.serialize(v.q, true) && ++succeeded;
        // A negative number switches the injection off again; the fresh archive after the loop
        // confirms it.
        qrd_toolkit_testing::SetArchiveFailAfter(-1);
        EXPECT_FALSE(ok);
        EXPECT_EQ(succeeded, n);
    }
    std::vector<unsigned char> buffer;
    CQRDBasicArchive ar(buffer, true);
    int32_t v = 1;
    EXPECT_TRUE(ar.serialize(v));
}

TEST(CQRD_Utils, PhysicalMemory) {
    uint64_t total = 0, available = 0;
    EXPECT_TRUE(CQRD_Utils::GetPhysicalMemoryInfo(total, available));
    EXPECT_GT(total, 0u);
    // Overrides the total that the query reports, here 150 MiB, until it is cleared.
    qrd_toolkit_testing::SetPhysicalMemory(150ull << 20);
    EXPECT_TRUE(CQRD_Utils::GetPhysicalMemoryInfo(total, available));
    qrd_toolkit_testing::ClearPhysicalMemory();
    EXPECT_EQ(total, 150ull << 20);
}

}  // namespace
