/*
 * Checks that CString::Format reads its specifiers the Windows way: %s takes wide text, %S narrow
 * text, and %ld a 32-bit LONG.
 */
#include <gtest/gtest.h>

#include "mfc/cstring.h"

namespace {

TEST(CStringTest, FormatKeepsThePlatformsMeaning) {
    CString text;
    const LONG minusFive = -5;
    text.Format(L"%ld|%lx|%I64d|%s|%S", minusFive, minusFive, int64_t{-9000000000}, L"wide", "narrow");
    EXPECT_STREQ(text, L"-5|fffffffb|-9000000000|wide|narrow");
    text.Format(L"%n", nullptr);  // refused: the text is left empty
    EXPECT_TRUE(text.IsEmpty());
}

}  // namespace
