/*
 * Checks how many bytes an archive says are left to read, over a memory buffer and over a file.
 * Each test first stores values in an inner scope, so that the writing archive is gone before a
 * second one loads them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "CQRDBasicArchive.h"

namespace {

TEST(CQRDBasicArchiveBytesLeft, BufferCountsDown) {
    std::vector<unsigned char> bytes;
    {
        CQRDBasicArchive out(bytes, true);
        // A storing archive has no end to run into, so it reports the largest value.
        EXPECT_EQ(out.GetBytesLeft(), UINT64_MAX);
        int32_t i = 7;
        double d = 1.5;
        ASSERT_TRUE(out.serialize(i) && out.serialize(d));
    }
    CQRDBasicArchive in(bytes, false);
    // Four bytes for the int32 and eight for the double.
    EXPECT_EQ(in.GetBytesLeft(), 12u);
    int32_t i = 0;
    ASSERT_TRUE(in.serialize(i));
    EXPECT_EQ(in.GetBytesLeft(), 8u);
    double d = 0;
    ASSERT_TRUE(in.serialize(d));
    EXPECT_EQ(in.GetBytesLeft(), 0u);
}

TEST(CQRDBasicArchiveBytesLeft, FileFromItsSizeAndPosition) {
    char path[] = "/tmp/qrd_archive_left_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    {
        CQRDBasicArchive out(path, true);
        uint32_t a = 1, b = 2, c = 3;
        ASSERT_TRUE(out.serialize(a) && out.serialize(b) && out.serialize(c));
    }
    {
        CQRDBasicArchive in(path, false);
        EXPECT_EQ(in.GetBytesLeft(), 12u);
        uint32_t a = 0;
        ASSERT_TRUE(in.serialize(a));
        EXPECT_EQ(in.GetBytesLeft(), 8u);
        // Asking does not move the reading position.
        ASSERT_TRUE(in.serialize(a));
        EXPECT_EQ(a, 2u);
    }
    unlink(path);
    CQRDBasicArchive missing("/nonexistent/qrd/archive", false);
    // A file that cannot be opened counts as having nothing left.
    EXPECT_EQ(missing.GetBytesLeft(), 0u);
}

}  // namespace
