/*
 * Drives DelayLoadFailureHook with hand-made DelayLoadInfo records and checks the rules that
 * depend on the variant code. The fixture adds a log file inside the temporary root and an empty
 * list of message boxes. Tests seed the registry and the drive, call the hook, then look at the
 * returned module, the log and the boxes. The test for a missing utility library has to run before
 * anything loads that library, and skips itself otherwise.
 */
#include <filesystem>
#include <string>

#include "HVDefs/HVDefs.h"
#include "HVDefs/ProductConstants.h"
#include "HVDefs/Toolkit.h"
#include "platform/win32/TempRoot.h"
#include "win32/hostpath.h"
#include "win32/message.h"
#include "win32/module.h"
#include "win32/testing.h"

namespace {
using win32_fixture::ReadFile;

TEST(VariantRulesTest, ProductCodesCompanyAndHostKeysFollowTheVariantCode) {
    struct Case {
        int variant;
        int product;
    };
    // The values sit on the edges of the ranges: 1099 gives 0 but 1100 gives 1, and 4099 gives 7
    // but 4100 gives 11. A code in a gap, such as 1250, or past the last range, such as 6000,
    // gives 0.
    const Case cases[] = {{1002, 0}, {999, 0},   {1099, 0},  {1100, 1},  {1199, 1}, {1250, 0}, {1300, 4},
                          {1399, 4}, {2000, 2},  {2999, 2},  {3500, 3},  {4000, 7}, {4099, 7}, {4100, 11},
                          {4999, 11}, {5000, 8}, {5999, 8},  {6000, 0},  {9000, 0}};
    for (const auto& c : cases) EXPECT_EQ(hvdefs::detail::ProductCodeOf(c.variant), c.product) << c.variant;
    EXPECT_STREQ(hvdefs::detail::HostKeyTextOf(1099, true), L"Torvane\\Torvane 2025");
    EXPECT_STREQ(hvdefs::detail::HostKeyTextOf(1099, false), L"Torvane");
    EXPECT_STREQ(hvdefs::detail::HostKeyTextOf(1100, true), L"Olvar\\Rennic.Base.2406");
    EXPECT_TRUE(hvdefs::detail::LanguageBaseIsTop(2000));
    EXPECT_FALSE(hvdefs::detail::LanguageBaseIsTop(1002));
    EXPECT_TRUE(hvdefs::detail::ShortManualNamesAllowed(1002));
    EXPECT_FALSE(hvdefs::detail::ShortManualNamesAllowed(1100));
}

class RecoveryTest : public win32_fixture::TempRoot {
protected:
    void SetUp() override {
        TempRoot::SetUp();
        // root_ is filled in by the base SetUp, so the log path can only be built after it. The
        // log lies in the root and is removed with it.
        setenv("QRD_LOG", (root_ + "/log").c_str(), 1);
        win32_test::ClearMessageBoxes();
    }
    void TearDown() override {
        unsetenv("QRD_LOG");
        win32_test::ClearMessageBoxes();
        TempRoot::TearDown();
    }
    // Writes a text value to the machine's product key. The size is in bytes and counts the
    // terminating zero, so "bin" takes (3 + 1) * sizeof(wchar_t). A failed ASSERT_EQ returns from
    // this helper only; the calling test runs on.
    void SetMachine(const wchar_t* name, const std::wstring& text) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, SoftName(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
    }
    // The install folder's bin folder is where the utility library lives.
    void ToolkitInBinFolder() {
        // Splits the folder so that Path and BIN joined give it back: /a/b/bin becomes the Windows
        // form of /a/b and "bin". TOOLKIT_DIR must not end in a slash, or filename() would be
        // empty.
        const std::filesystem::path dir = TOOLKIT_DIR;
        SetMachine(L"Path", win32::WindowsPath(dir.parent_path().string()));
        SetMachine(L"BIN", win32::WideText(dir.filename().string()));
    }
    // Plays the delay loader's part after a failed load with error 126, module not found. For
    // dliFailLoadLib the hook's result is really a module handle, which is why callers cast the
    // FARPROC.
    static FARPROC FailLoad(const char* dll) {
        DelayLoadInfo info{sizeof(DelayLoadInfo), nullptr, nullptr, dll, {TRUE, {nullptr}}, nullptr, nullptr, 126};
        return DelayLoadFailureHook(dliFailLoadLib, &info);
    }
    std::string Log() { return ReadFile(root_ + "/log"); }
};

// First in this file: the utility library must not be loaded yet.
TEST_F(RecoveryTest, AToolkitFoundNowhereThrowsNineWithoutBoxOrLog) {
    if (GetModuleHandleW(L"QRD_Toolkit.dll")) GTEST_SKIP() << "the utility library is loaded already";
    try {
        FailLoad("QRD_Toolkit.dll");
        ADD_FAILURE() << "no exception";
    } catch (LONG code) {
        // A catch clause does no integer conversion, so this also fixes the thrown type as LONG.
        EXPECT_EQ(code, 9);
    }
    // A call that needs the library lets the same exception out.
    SetMachine(L"Path", L"C:\\tree\\out\\x");
    // With both bin folders present the path counts as a developer tree, which GetHVBinCommonDir_s
    // reports through the log. Neither folder holds the utility library, so loading it fails
    // again.
    std::filesystem::create_directories(root_ + "/drive_c/tree/out/x/bin");
    std::filesystem::create_directories(root_ + "/drive_c/tree/out/64/bin");
    EXPECT_THROW(SysFreeString(GetHVBinCommonDir_s()), LONG);
    EXPECT_TRUE(win32_test::MessageBoxes().empty());
    EXPECT_EQ(Log(), "");
}

TEST_F(RecoveryTest, TheToolkitIsLoadedFromTheBinFolderWithoutLogging) {
    ToolkitInBinFolder();
    const HMODULE module = reinterpret_cast<HMODULE>(FailLoad("QRD_Toolkit.dll"));
    ASSERT_NE(module, nullptr);
    wchar_t path[1024];
    GetModuleFileNameW(module, path, 1024);
    // The module reports its Windows name, although the host file is libQRD_Toolkit.so.
    EXPECT_TRUE(std::wstring(path).ends_with(L"\\QRD_Toolkit.dll"));
    EXPECT_EQ(Log(), "");
    EXPECT_TRUE(win32_test::MessageBoxes().empty());
}

TEST_F(RecoveryTest, ALibraryTwoLevelsAboveALoadedModuleIsFoundInOrder) {
    ToolkitInBinFolder();
    const std::string c = root_ + "/drive_c";
    std::filesystem::create_directories(c + "/p/q");
    std::filesystem::create_directories(c + "/64/bin");
    std::filesystem::create_directories(c + "/1002/bin");
    // On the host, libanchor.so stands for anchor.dll. Loading it makes C:\p\q a starting point of
    // the search, and two levels up from there is C:\, where 64\bin and 1002\bin lie.
    std::filesystem::copy_file(MFC_LIBRARY, c + "/p/q/libanchor.so");
    std::filesystem::copy_file(MFC_LIBRARY, c + "/64/bin/libfound.so");
    const HMODULE anchor = LoadLibraryExW(L"C:\\p\\q\\anchor.dll", nullptr, 0);
    ASSERT_NE(anchor, nullptr);

    const HMODULE found = reinterpret_cast<HMODULE>(FailLoad("found.dll"));
    ASSERT_NE(found, nullptr);
    // The path is logged as it was put together, with its "..\.." left in. The line starts with 0
    // and a tab, where failures start with 2.
    EXPECT_NE(Log().find("0\tDelay loading: \"C:\\p\\q\\..\\..\\64\\bin\\found.dll\""), std::string::npos)
        << Log();

    // The variant's own bin folder comes before the 64-bit one (found's own
    // folder, searched first while it is loaded, is out of the way).
    FreeLibrary(found);
    std::filesystem::copy_file(MFC_LIBRARY, c + "/1002/bin/libsecond.so");
    std::filesystem::copy_file(MFC_LIBRARY, c + "/64/bin/libsecond.so");
    const HMODULE second = reinterpret_cast<HMODULE>(FailLoad("second.dll"));
    ASSERT_NE(second, nullptr);
    wchar_t path[1024];
    GetModuleFileNameW(second, path, 1024);
    EXPECT_TRUE(std::wstring(path).find(L"\\1002\\bin\\second.dll") != std::wstring::npos) << win32::HostText(path);
    EXPECT_TRUE(win32_test::MessageBoxes().empty());
    // A module left loaded would remain a starting point for searches in later tests of the same
    // process.
    FreeLibrary(second);
    FreeLibrary(anchor);
}

TEST_F(RecoveryTest, AnotherLibraryOrAFunctionMissingIsLoggedAndShown) {
    ToolkitInBinFolder();
    EXPECT_EQ(FailLoad("nothere.dll"), nullptr);
    // TRUE marks an import by name, so the hook reads "Fn" and not an ordinal.
    DelayLoadInfo info{sizeof(DelayLoadInfo), nullptr, nullptr, "X.dll", {TRUE, {"Fn"}}, nullptr, nullptr, 127};
    EXPECT_EQ(DelayLoadFailureHook(dliFailGetProc, &info), nullptr);
    // This is a notification and not a failure: it returns null and adds no box, so the count
    // below stays at two.
    EXPECT_EQ(DelayLoadFailureHook(dliNoteEndProcessing, &info), nullptr);

    const auto boxes = win32_test::MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, L"Can't load dll 'nothere.dll': error = 126");
    EXPECT_EQ(boxes[0].type, MB_OK);
    EXPECT_EQ(boxes[1].text, L"Can't load function 'X.dll::Fn'");
    const std::string log = Log();
    EXPECT_NE(log.find("2\tCan't load dll 'nothere.dll': error = 126"), std::string::npos) << log;
    EXPECT_NE(log.find("2\tCan't load function 'X.dll::Fn'"), std::string::npos) << log;
}

}  // namespace
