/*
 * Checks the exports that return folders: how registry values become paths, and which folders get
 * created on the way. A test seeds the product key for the machine or the user, calls an export
 * and frees the result through Take. Seeded values stay until the test ends, so later steps build
 * on earlier ones and their order matters. The last test calls the exports on an unseeded machine
 * and compares the host before and after.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "HVDefsFixture.h"
#include "QRDToolkitTesting.h"

namespace {
using hv_fixture::SetProduct;
using hv_fixture::Take;
using FoldersTest = hv_fixture::HVDefsTest;

// Reads the user's hive, so it shows whether a call has saved the language there.
std::wstring UserLangDir() { return Take(GetRegVar_s(L"LangDir", L"", HKEY_CURRENT_USER)); }

TEST_F(FoldersTest, InstallBinAndTopFolders) {
    EXPECT_EQ(Take(GetHVDir_s()), L"");
    EXPECT_EQ(Take(GetHVBinDir_s()), L"");
    // While the product key has no Path, the bin folder comes from this key as it is stored, final
    // backslash included. Once Path is set below, that one wins.
    hv_fixture::SetString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Qelto\\Halmira 2025\\API SDK", L"Path", L"C:\\Kit\\");
    EXPECT_EQ(Take(GetHVBinDir_s()), L"C:\\Kit\\");  // unchanged
    // Outer blanks and the final backslash are dropped before "\bin" is added.
    SetProduct(HKEY_LOCAL_MACHINE, L"Path", L"  C:\\Prog\\App\\ ");
    EXPECT_EQ(Take(GetHVDir_s()), L"C:\\Prog\\App");
    EXPECT_EQ(Take(GetHVBinDir_s()), L"C:\\Prog\\App\\bin");
    EXPECT_STREQ(GetBinFolder(), L"bin");
    SetProduct(HKEY_LOCAL_MACHINE, L"BIN", L"bin64");
    EXPECT_EQ(Take(GetHVBinDir_s()), L"C:\\Prog\\App\\bin64");
    // Without TopPath the top folder is the install folder itself.
    EXPECT_EQ(Take(GetTopHVDir_s()), L"C:\\Prog\\App");
    SetProduct(HKEY_LOCAL_MACHINE, L"TopPath", L"C:\\Prog\\");
    EXPECT_EQ(Take(GetTopHVDir_s()), L"C:\\Prog");
    // A bin name beyond its 260-character buffer is refused, not cut.
    SetProduct(HKEY_LOCAL_MACHINE, L"BIN", std::wstring(300, L'b'));
    // The answer is the default name, not the bin64 read earlier.
    EXPECT_STREQ(GetBinFolder(), L"bin");
}

TEST_F(FoldersTest, ABinNameStoredAsOtherDataIsReadByUtf16Units) {
    struct Case {
        const char* name;
        DWORD type;
        std::vector<BYTE> bytes;
        const wchar_t* bin;
    };
    // Bytes are paired low byte first: 3D D8 00 DE gives the units D83D DE00, which make U+1F600.
    // Reading stops at a zero unit, so "b64" loses its z, and a last byte without a partner is
    // dropped. The number's bytes 37 00 00 00 are the unit for '7' and then a zero.
    const Case cases[] = {
        {"binary text", REG_BINARY, {'x', 0, 'y', 0}, L"xy"},
        {"binary text with its zero", REG_BINARY, {'b', 0, '6', 0, '4', 0, 0, 0, 'z', 0}, L"b64"},
        {"a surrogate pair", REG_NONE, {0x3D, 0xD8, 0x00, 0xDE}, L"\U0001F600"},
        {"an odd last byte", REG_BINARY, {'a', 0, 'b'}, L"a"},
        {"a number", REG_DWORD, {'7', 0, 0, 0}, L"7"},
    };
    for (const auto& c : cases) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, SoftName(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        // Written directly because SetProduct can only store REG_SZ. Each case overwrites the
        // value of the one before.
        RegSetValueExW(key, L"BIN", 0, c.type, c.bytes.data(), static_cast<DWORD>(c.bytes.size()));
        RegCloseKey(key);
        EXPECT_STREQ(GetBinFolder(), c.bin) << c.name;
    }
}

TEST_F(FoldersTest, LanguageFromTheMachineIsSavedForTheUser) {
    // The last part of the path becomes the language, and reading it stores "english" for the
    // user.
    SetProduct(HKEY_LOCAL_MACHINE, L"LangDir", L"C:\\Prog\\lang\\english\\");
    EXPECT_EQ(Take(GetCurrentLanguage_s()), L"english");
    EXPECT_EQ(UserLangDir(), L"english");

    SetProduct(HKEY_CURRENT_USER, L"LangDir", L"");
    SetProduct(HKEY_LOCAL_MACHINE, L"Path", L"C:\\Prog\\App");
    // The machine's LangDir still names english, yet GetTVResDir_s adds no language and saves
    // none: it goes by the user's value alone.
    EXPECT_EQ(Take(GetTVResDir_s()), L"C:\\Prog\\App\\Torvane\\lang");
    EXPECT_EQ(UserLangDir(), L"");

    SetProduct(HKEY_CURRENT_USER, L"LangDir", L"german");
    // The user's german now wins over the machine's english.
    EXPECT_EQ(Take(GetCurrentLanguage_s()), L"german");
    EXPECT_EQ(Take(GetTVResDir_s()), L"C:\\Prog\\App\\Torvane\\lang\\german");
    EXPECT_EQ(UserLangDir(), L"german");
    EXPECT_EQ(Take(GetTVHelpPath_s()), L"C:\\Prog\\App\\Torvane\\lang\\german\\torvapp.chm");
}

TEST_F(FoldersTest, DataFoldersAreCreatedLevelByLevel) {
    EXPECT_EQ(Take(GetCompanyName_s()), L"Nerith Applications");
    const std::wstring layouts = Take(GetMonitorLayoutsDir_s());
    EXPECT_EQ(layouts, L"C:\\users\\ann\\AppData\\Roaming\\Nerith Applications\\Halmira 2025\\Monitor Layouts\\");
    EXPECT_TRUE(std::filesystem::is_directory(win32::HostPath(layouts)));
    EXPECT_EQ(Take(GetExternalChemBaseCacheDir_s()),
              L"C:\\users\\ann\\AppData\\Roaming\\Nerith Applications\\Halmira 2025\\External DB Cache\\");
    // Here ProgramData exists beforehand; the fresh machine test below covers the case where it
    // does not.
    std::filesystem::create_directories(root_ + "/drive_c/ProgramData");
    const std::wstring shared = Take(GetPath2ChemicalTableFolder_s());
    EXPECT_EQ(shared, L"C:\\ProgramData\\Nerith Applications\\Halmira 2025\\");
    EXPECT_TRUE(std::filesystem::is_directory(win32::HostPath(shared)));
}

TEST_F(FoldersTest, CommonBinFolderOfADeveloperTreeLogsOnce) {
    std::vector<std::wstring> log;
    qrd_toolkit_testing::SetLogCapture(
        [&](eQRDWrite2LogErrorCodes, const std::wstring& text, qrd_log::ModuleMarker) { log.push_back(text); });
    SetProduct(HKEY_LOCAL_MACHINE, L"Path", L"C:\\tree\\out\\x");
    EXPECT_EQ(Take(GetHVBinCommonDir_s()), L"C:\\tree\\out\\x\\bin");  // no developer tree
    hv_fixture::MakeFolder(L"C:\\tree\\out\\x\\bin");
    hv_fixture::MakeFolder(L"C:\\tree\\out\\64\\bin");
    EXPECT_EQ(Take(GetHVBinCommonDir_s()), L"C:\\tree\\out\\64\\bin\\");
    // The second call gives the same folder but must not log again, so the count below stays at
    // one.
    EXPECT_EQ(Take(GetHVBinCommonDir_s()), L"C:\\tree\\out\\64\\bin\\");
    // The capture refers to the local log vector, so it has to be removed before the test returns,
    // and a failed assertion below would return early.
    qrd_toolkit_testing::ClearLogCapture();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], L"Working in DEVELOPER mode. GetHVBinCommonDir() = \"C:\\tree\\out\\64\\bin\\\"");
}

TEST_F(FoldersTest, AFreshMachineRunsEveryFolderExportWithinItsRoot) {
    // Working in a host folder makes Z: the current drive, where a
    // root-relative path would land.
    char pattern[] = "/tmp/hv-work-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string work = pattern;
    std::filesystem::current_path(work);
    // Lists only the names directly below /, so a stray /ProgramData would show, while changes
    // inside /tmp do not disturb the comparison.
    const auto hostBefore = win32_fixture::Entries("/");

    using Export = BSTR (*)();
    const Export exports[] = {GetHVDir_s, GetTopHVDir_s, GetHVBinDir_s, GetHVBinCommonDir_s, GetCurrentLanguage_s,
                              GetTVResDir_s, GetCompanyName_s, GetExternalChemBaseCacheDir_s, GetMonitorLayoutsDir_s,
                              GetPath2ChemicalTableFolder_s, GetHVHelpPath_s, GetTVHelpPath_s, GetOLVAPIHelpPath_s};
    // The paths themselves are not compared here; Take is called to free them for the fixture's
    // count.
    for (Export e : exports) Take(e());
    for (auto e : {GetPath2Image_s, GetPath2PlatformDependentModule_s, GetPath2PlatformIndependentModule_s,
                   GetPath2Manual_s}) {
        Take(e(L"x"));
    }
    // Returns a plain pointer and not a system string, so it must not go to Take.
    GetBinFolder();

    EXPECT_EQ(win32_fixture::Entries("/"), hostBefore);
    EXPECT_TRUE(win32_fixture::Entries(work, true).empty());
    EXPECT_TRUE(std::filesystem::is_directory(root_ + "/drive_c/ProgramData/Nerith Applications/Halmira 2025"));
    EXPECT_TRUE(std::filesystem::is_directory(
        root_ + "/drive_c/users/ann/AppData/Roaming/Nerith Applications/Halmira 2025/Monitor Layouts"));
    // Steps out of the work folder before deleting it. The checks above that could fail are
    // EXPECTs, so this cleanup still runs after a failure.
    std::filesystem::current_path(oldCwd_);
    std::filesystem::remove_all(work);
}

}  // namespace
