/*
 * Checks the Windows-style system calls for paths, folders, names, strings, formatting and message
 * boxes. Path tests compare Windows paths with folders below the temporary root, where C: is
 * drive_c, while Z: stands for the host's own root. Most checks run from tables of inputs and
 * expected results. Live string counts, recorded boxes, the answer hook and the active window
 * outlast a single call, so those tests take a baseline or reset them.
 */
#include <climits>
#include <cwchar>
#include <filesystem>
#include <string>

#include "TempRoot.h"
#include "win32/bstr.h"
#include "win32/errors.h"
#include "win32/file.h"
#include "win32/hostpath.h"
#include "win32/message.h"
#include "win32/path.h"
#include "win32/shell.h"
#include "win32/sysinfo.h"
#include "win32/testing.h"
#include "win32/wcrt.h"

namespace {
using win32_fixture::TempRoot;
using SystemTest = TempRoot;

TEST_F(SystemTest, DrivesMapToTheRootAndTheHost) {
    EXPECT_EQ(win32::HostPath(L"C:\\ProgramData\\x.txt"), root_ + "/drive_c/ProgramData/x.txt");
    EXPECT_EQ(win32::HostPath(L"c:\\"), root_ + "/drive_c/");
    EXPECT_EQ(win32::HostPath(L"Z:\\usr\\lib"), "/usr/lib");
    EXPECT_EQ(win32::HostPath(L"z:"), "/");
    // A network path has no host counterpart and gives an empty string.
    EXPECT_EQ(win32::HostPath(L"\\\\server\\share"), "");
    // A relative path just has its separators changed; nothing is resolved here.
    EXPECT_EQ(win32::HostPath(L"..\\rel\\f"), "../rel/f");
    EXPECT_EQ(win32::WindowsPath("/usr/lib"), L"Z:\\usr\\lib");
    EXPECT_EQ(win32::WindowsPath("/"), L"Z:\\");
    // A host path inside drive_c maps back to C:, not to its longer Z: form.
    EXPECT_EQ(win32::WindowsPath(root_ + "/drive_c/users/a b"), L"C:\\users\\a b");
}

TEST_F(SystemTest, CurrentDirectoryAndDirectoryCreation) {
    ASSERT_TRUE(CreateDirectoryW(L"C:\\work", nullptr));
    EXPECT_FALSE(CreateDirectoryW(L"C:\\work", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(CreateDirectoryW(L"C:\\missing\\child", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

    ASSERT_TRUE(SetCurrentDirectoryW(L"C:\\work"));
    wchar_t buf[MAX_PATH];
    EXPECT_EQ(GetCurrentDirectoryW(MAX_PATH, buf), 7u);
    EXPECT_STREQ(buf, L"C:\\work");
    // On success the length excludes the zero, 7 for C:\work; when the buffer is too small the
    // result includes it, 8.
    EXPECT_EQ(GetCurrentDirectoryW(3, buf), 8u);  // too small: the room needed
    char narrow[MAX_PATH];
    EXPECT_EQ(GetCurrentDirectoryA(MAX_PATH, narrow), 7u);
    EXPECT_STREQ(narrow, "C:\\work");
    EXPECT_FALSE(SetCurrentDirectoryW(L"C:\\nowhere"));
}

TEST_F(SystemTest, AFreshMachineHasItsSpecialFoldersAndAMissingOneIsCreatedWhenAsked) {
    // The user name becomes part of the profile path, so it is set before the first folder query.
    setenv("USER", "ann", 1);
    wchar_t path[MAX_PATH];
    ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_APPDATA, FALSE));
    EXPECT_STREQ(path, L"C:\\users\\ann\\AppData\\Roaming");
    ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_COMMON_APPDATA, FALSE));
    EXPECT_STREQ(path, L"C:\\ProgramData");

    // Removing the folder separates the two modes: the query without the create flag fails, and
    // the one with it brings the folder back.
    std::filesystem::remove_all(root_ + "/drive_c/users/ann/AppData/Roaming");
    EXPECT_FALSE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_APPDATA, FALSE));
    ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_APPDATA, TRUE));
    EXPECT_TRUE(std::filesystem::is_directory(root_ + "/drive_c/users/ann/AppData/Roaming"));
}

TEST_F(SystemTest, DotsStopAtTheDriveRootAndQueriesCreateNothing) {
    struct Case {
        const wchar_t* windows;
        const char* host;  // below the root
    };
    // In the second case a is entered and left again, the two further steps up stay at the root,
    // and b and c follow, with the trailing separator kept. In the last one drive_c is an ordinary
    // folder inside drive_d, because the step up cannot reach the neighbouring drive.
    const Case cases[] = {
        {L"C:\\..\\..\\x", "/drive_c/x"},
        {L"C:\\a\\..\\..\\..\\b\\.\\c\\", "/drive_c/b/c/"},
        {L"c:/a/../../etc", "/drive_c/etc"},
        {L"C:..\\x", "/drive_c/x"},
        {L"D:\\..\\drive_c\\x", "/drive_d/drive_c/x"},
    };
    for (const auto& c : cases) EXPECT_EQ(win32::HostPath(c.windows), root_ + c.host) << c.host;
    EXPECT_EQ(win32::HostPath(L"Z:\\tmp\\..\\..\\usr"), "/usr");

    EXPECT_FALSE(PathFileExistsW(L"Q:\\x"));
    EXPECT_EQ(_waccess(L"C:\\ProgramData", 0), -1);  // a query does not set the machine up
    // This has to run before the directory calls below, which do fill the root.
    EXPECT_TRUE(std::filesystem::is_empty(root_));

    // A process working below C: resolves relative paths on its drive.
    ASSERT_TRUE(CreateDirectoryW(L"C:\\work", nullptr));
    ASSERT_TRUE(SetCurrentDirectoryW(L"C:\\work"));
    // From C:\work the first step up reaches the drive's root and the other two stay there.
    EXPECT_EQ(win32::HostPath(L"..\\..\\..\\y"), root_ + "/drive_c/y");
    EXPECT_EQ(win32::HostPath(L"\\top"), root_ + "/drive_c/top");  // the current drive's root
}

TEST_F(SystemTest, PathHelpers) {
    struct Case {
        const wchar_t* in;
        const wchar_t* out;
    };
    // Steps above the start of a relative path are dropped, so a\..\..\b becomes b. HostPath, by
    // contrast, keeps a leading "..".
    const Case cases[] = {
        {L"C:\\a\\b\\..\\..\\64\\bin\\", L"C:\\64\\bin\\"},
        {L"C:\\a\\.\\b", L"C:\\a\\b"},
        {L"C:\\..\\x", L"C:\\x"},
        {L"a\\..\\..\\b", L"b"},
    };
    for (const auto& c : cases) {
        wchar_t buf[MAX_PATH];
        ASSERT_TRUE(PathCanonicalizeW(buf, c.in));
        EXPECT_STREQ(buf, c.out) << c.in;
    }
    wchar_t p[MAX_PATH] = L"C:\\x";
    PathAddBackslashW(p);
    // The second call must add nothing, since the path already ends in a backslash.
    PathAddBackslashW(p);
    EXPECT_STREQ(p, L"C:\\x\\");

    std::filesystem::create_directories(root_ + "/drive_c/bin");
    win32_fixture::WriteFile(root_ + "/drive_c/bin/libtool.so", "");
    EXPECT_TRUE(PathFileExistsW(L"C:\\bin\\tool.dll"));  // a library is seen by its Windows name
    EXPECT_EQ(_waccess(L"C:\\bin\\tool.DLL", 0), 0);
    EXPECT_EQ(_waccess(L"C:\\bin\\other.dll", 0), -1);
    // The lib prefix belongs to the host file name alone, so it must not be part of the Windows
    // name.
    EXPECT_FALSE(PathFileExistsW(L"C:\\bin\\libtool.dll"));
}

TEST_F(SystemTest, ComputerNameIsUpperCase) {
    wchar_t name[MAX_PATH];
    DWORD size = MAX_PATH;
    ASSERT_TRUE(GetComputerNameW(name, &size));
    EXPECT_STREQ(name, L"TESTHOST");
    EXPECT_EQ(size, 8u);
    size = 4;
    EXPECT_FALSE(GetComputerNameW(name, &size));
    // When the room is too small the size returned includes the zero, 9; on success it was 8
    // without it.
    EXPECT_EQ(size, 9u);
}

TEST(SysStringTest, LengthsAndTheLiveCount) {
    // Strings left alive elsewhere would upset an absolute count, so the checks are relative to
    // this one.
    const long before = win32_test::LiveSysStrings();
    BSTR a = SysAllocString(L"a\U0001F600b");
    BSTR b = SysAllocStringLen(nullptr, 3);
    EXPECT_EQ(win32_test::LiveSysStrings(), before + 2);
    // The length counts three wide characters, but the byte length counts UTF-16 units, of which
    // the middle character takes two.
    EXPECT_EQ(SysStringLen(a), 3u);
    EXPECT_EQ(SysStringByteLen(a), 8u);  // four UTF-16 units
    EXPECT_EQ(SysStringLen(b), 3u);
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    SysFreeString(a);
    SysFreeString(b);
    SysFreeString(nullptr);
    // Neither the null allocation nor the null free may change the count.
    EXPECT_EQ(win32_test::LiveSysStrings(), before);
}

TEST(WideFormatTest, FormatsKeepThePlatformMeaning) {
    struct Case {
        const wchar_t* expected;
        // The arguments differ in type from case to case, so each is wrapped in a lambda without
        // captures, which converts to this plain function pointer.
        int (*format)(wchar_t*, size_t);
    };
    const Case cases[] = {
        {L"SOFTWARE\\Torvane", [](wchar_t* b, size_t n) { return swprintf_s(b, n, L"SOFTWARE\\%s", L"Torvane"); }},
        {L"file.cpp(883)", [](wchar_t* b, size_t n) { return swprintf_s(b, n, L"%S(%d)", "file.cpp", 883); }},
        {L"[  ab]", [](wchar_t* b, size_t n) { return swprintf_s(b, n, L"[%4s]", L"ab"); }},
        {L"w n", [](wchar_t* b, size_t n) { return swprintf_s(b, n, L"%ls %hs", L"w", "n"); }},
        {L"x Y", [](wchar_t* b, size_t n) { return swprintf_s(b, n, L"%c %C", L'x', 'Y'); }},
        {L"-9000000000 100%", [](wchar_t* b, size_t n) {
             return swprintf_s(b, n, L"%I64d %d%%", static_cast<long long>(-9000000000), 100);
         }},
        {L"3.14", [](wchar_t* b, size_t n) { return swprintf_s(b, n, L"%.2f", 3.14159); }},
    };
    for (const auto& c : cases) {
        wchar_t buf[64];
        EXPECT_EQ(c.format(buf, 64), static_cast<int>(std::wcslen(c.expected)));
        EXPECT_STREQ(buf, c.expected);
    }
    // The old content shows that a failed call empties the buffer; the text is not cut to fit.
    wchar_t small[4] = L"zzz";
    EXPECT_EQ(swprintf_s(small, 4, L"%s", L"toolong"), -1);
    EXPECT_STREQ(small, L"");
}

TEST(WideRuntimeTest, ConversionsAndComparisons) {
    struct Case {
        const wchar_t* text;
        int value;
    };
    // Leading blanks are skipped, reading stops at the first character that is no digit, text
    // without a number gives 0, and a value too large is held at INT_MAX.
    const Case cases[] = {{L"5", 5}, {L"-3", -3}, {L"abc", 0}, {L" 12x", 12}, {L"", 0},
                          {L"99999999999", INT_MAX}};
    for (const auto& c : cases) EXPECT_EQ(_wtoi(c.text), c.value) << c.text;
    // _wcsupr changes the text in place and returns the same pointer, so it needs a writable
    // array.
    wchar_t name[] = L"testhost-1";
    EXPECT_EQ(_wcsupr(name), name);
    EXPECT_STREQ(name, L"TESTHOST-1");
    EXPECT_EQ(_wcsicmp(L"OEM", L"oem"), 0);
    EXPECT_LT(_wcsicmp(L"abc", L"ABD"), 0);
    wchar_t* copy = _wcsdup(L"dup");
    EXPECT_STREQ(copy, L"dup");
    // The copy belongs to the caller and is released with free.
    free(copy);
}

TEST(MessageBoxTest, BoxesAreRecordedPrintedAndAnsweredByTheirDefaultButton) {
    win32_test::ClearMessageBoxes();
    struct Case {
        UINT type;
        int answer;
    };
    // The answer is the button that the type marks as default, the first if none is named. The
    // second of OK and Cancel is Cancel, as is the third of Yes, No and Cancel.
    const Case cases[] = {{MB_OK, IDOK},
                          {MB_OKCANCEL, IDOK},
                          {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
                          {MB_YESNO | MB_ICONQUESTION, IDYES},
                          {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL}};
    for (const auto& c : cases) EXPECT_EQ(MessageBoxW(nullptr, L"t", L"c", c.type), c.answer);

    // Capture starts after the loop, so the expected output holds the last box alone.
    testing::internal::CaptureStderr();
    const HWND owner = reinterpret_cast<HWND>(0x10);
    // The hook overrides the default button, which would have answered IDOK for this type.
    win32_test::SetMessageBoxAnswer([](const win32_test::MessageBoxRecord&) { return IDCANCEL; });
    EXPECT_EQ(MessageBoxA(owner, "Usage: tool", "tool", MB_OKCANCEL), IDCANCEL);
    win32_test::SetMessageBoxAnswer(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "tool: Usage: tool\n");

    const auto boxes = win32_test::MessageBoxes();
    // Five boxes from the table and one from the narrow call.
    ASSERT_EQ(boxes.size(), 6u);
    EXPECT_EQ(boxes.back().owner, owner);
    EXPECT_EQ(boxes.back().text, L"Usage: tool");
    EXPECT_EQ(boxes.back().caption, L"tool");
    EXPECT_EQ(boxes.back().type, MB_OKCANCEL);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    win32_test::SetActiveWindow(owner);
    EXPECT_EQ(GetActiveWindow(), owner);
    // The active window and the records are shared by the whole process, so both are reset for
    // later tests.
    win32_test::SetActiveWindow(nullptr);
    win32_test::ClearMessageBoxes();
}

}  // namespace
