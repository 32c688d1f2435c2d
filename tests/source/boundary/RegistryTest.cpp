/*
 * Exercises the functions that read, write and delete values and keys below the SoftName() key, in
 * both the user and the machine hive. State set up through one road is checked through another:
 * SetProduct, SetString and the raw Reg calls prepare what GetRegVar_s must see, while ReadDword
 * and KeyExists look past the writers and deleters at what they left in the hive. Failures are
 * provoked by arming a registry call before the function under test runs, and another computer is
 * made known with AddComputer before its hive is opened.
 */
#include <filesystem>
#include <string>

#include "HVDefsFixture.h"
#include "mfc/cstring.h"

namespace {
using hv_fixture::SetProduct;
using hv_fixture::Take;
using RegistryTest = hv_fixture::HVDefsTest;

// 0xFFFFFFFF stands for "nothing there": a missing key, a missing value, or one longer than four
// bytes, for which the query fails. A stored 0xFFFFFFFF looks the same, so tests must store other
// numbers. The type is not checked but handed out, and stays untouched when the key cannot be
// opened.
DWORD ReadDword(HKEY hive, const std::wstring& sub, const wchar_t* name, DWORD* type = nullptr) {
    HKEY key = nullptr;
    DWORD v = 0xFFFFFFFF, size = sizeof v, t = 0;
    if (RegOpenKeyExW(hive, sub.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return 0xFFFFFFFF;
    // No early return here, because the key opened above still has to be closed.
    if (RegQueryValueExW(key, name, nullptr, &t, reinterpret_cast<BYTE*>(&v), &size) != ERROR_SUCCESS) v = 0xFFFFFFFF;
    RegCloseKey(key);
    if (type) *type = t;
    return v;
}

// A key that exists but cannot be opened for reading counts as missing too.
bool KeyExists(HKEY hive, const std::wstring& sub) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(hive, sub.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

TEST_F(RegistryTest, GetRegVarReadsStringsAndGivesEmptyTextOtherwise) {
    for (HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        BSTR missingKey = GetRegVar_s(L"Path", L"\\Nowhere", hive);
        // COM code commonly treats a null BSTR as empty text, so the pointer is checked on its
        // own: a missing key must give a real, empty string that the caller frees.
        ASSERT_NE(missingKey, nullptr);
        EXPECT_STREQ(missingKey, L"");
        SysFreeString(missingKey);

        SetProduct(hive, L"Path", L"C:\\Prog\\App\\");
        SetProduct(hive, L"Empty", L"");
        const DWORD number = 5;
        // SetRegVar2 writes to the machine hive whichever hive the loop is on, which is why the
        // number is read back from HKEY_LOCAL_MACHINE below.
        ASSERT_EQ(SetRegVar2(L"Number", L"", &number, 4), 1);
        EXPECT_EQ(Take(GetRegVar_s(L"Path", L"", hive)), L"C:\\Prog\\App\\");
        EXPECT_EQ(Take(GetRegVar_s(L"Empty", L"", hive)), L"");
        EXPECT_EQ(Take(GetRegVar_s(L"Number", L"", HKEY_LOCAL_MACHINE)), L"");
        EXPECT_EQ(Take(GetRegVar_s(L"Missing", nullptr, hive)), L"");
    }
    // The second argument of GetRegVar_s is appended to SoftName() as it stands, so it has to
    // bring its own leading backslash.
    hv_fixture::SetString(HKEY_CURRENT_USER, std::wstring(SoftName()) + L"\\Sub", L"v", L"below");
    EXPECT_EQ(Take(GetRegVar_s(L"v", L"\\Sub", HKEY_CURRENT_USER)), L"below");
}

// The last argument tells the writer what the data pointer points to: 4 a DWORD, 1 a CString. Kind
// 3 and a null pointer are refused with 0.
TEST_F(RegistryTest, WritersStoreNumbersAndStringsAndRefuseOtherTypes) {
    const std::wstring key = std::wstring(SoftName()) + L"\\Settings";
    const DWORD number = 42;
    const CString text(L"abc");
    struct Writer {
        int (*write)(const wchar_t*, const wchar_t*, const void*, int);
        HKEY hive;
    };
    for (const Writer& w : {Writer{SetLocalUserRegistryValue, HKEY_CURRENT_USER}, Writer{SetRegVar2, HKEY_LOCAL_MACHINE}}) {
        EXPECT_EQ(w.write(L"n", L"\\Settings", &number, 4), 1);
        DWORD type = 0;
        EXPECT_EQ(ReadDword(w.hive, key, L"n", &type), 42u);
        EXPECT_EQ(type, REG_DWORD);
        // For kind 1 the pointer is to the CString object itself, not to its characters.
        EXPECT_EQ(w.write(L"s", L"\\Settings", &text, 1), 1);
        EXPECT_EQ(Take(GetRegVar_s(L"s", L"\\Settings", w.hive)), L"abc");
        HKEY k = nullptr;
        ASSERT_EQ(RegOpenKeyExW(w.hive, key.c_str(), 0, KEY_READ, &k), ERROR_SUCCESS);
        DWORD size = 0;
        // Without a buffer the query reports the stored byte count alone. Reading the text back
        // could not show whether the closing zero was stored.
        RegQueryValueExW(k, L"s", nullptr, nullptr, nullptr, &size);
        RegCloseKey(k);
        EXPECT_EQ(size, 8u);  // three characters and the zero, in UTF-16

        // Nothing is written for raw bytes, and the result says so.
        EXPECT_EQ(w.write(L"raw", L"\\Settings", &number, 3), 0);
        EXPECT_EQ(ReadDword(w.hive, key, L"raw"), 0xFFFFFFFFu);
        EXPECT_EQ(w.write(L"null", L"\\Settings", nullptr, 4), 0);
        EXPECT_EQ(ReadDword(w.hive, key, L"null"), 0xFFFFFFFFu);
    }
    // Refused data raises no message box, unlike the key failures in the next test.
    EXPECT_TRUE(win32_test::MessageBoxes().empty());
}

TEST_F(RegistryTest, AFailedUserKeyIsReported) {
    win32_test::FailRegistryCall(win32_test::RegistryCall::CreateKey, 1);
    const DWORD number = 1;
    EXPECT_EQ(SetLocalUserRegistryValue(L"n", L"", &number, 4), 0);
    win32_test::FailRegistryCall(win32_test::RegistryCall::CreateKey, 1);
    EXPECT_EQ(SetRegVar2(L"n", L"", &number, 4), 0);  // silently
    win32_test::FailRegistryCall(win32_test::RegistryCall::CreateKey, 1);
    EXPECT_EQ(DeleteLocalUserRegistryValue(L"n", L""), 0);
    win32_test::ClearRegistryFaults();
    const auto boxes = win32_test::MessageBoxes();
    // Three calls fail but two boxes appear, since SetRegVar2 stays quiet. Box 0 therefore belongs
    // to the setter and box 1 to the delete.
    ASSERT_EQ(boxes.size(), 2u);
    // Just the tail is compared, so what precedes the file name may vary. The file name and the
    // number in brackets are part of the expected text.
    EXPECT_TRUE(boxes[0].text.ends_with(L"UserSettings.cpp(883) error: cannot save user settings"));
    EXPECT_TRUE(boxes[1].text.ends_with(L"registry_utils.cpp(350) error: cannot save user settings"));
    EXPECT_EQ(boxes[0].caption, L"Halmira 2025");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(0x40000));
}

// The result is 1 when a value was removed and 0 when it was absent, but even the 0 case leaves
// the key behind.
TEST_F(RegistryTest, DeletingAValueCreatesItsKey) {
    EXPECT_EQ(DeleteLocalUserRegistryValue(L"absent", L"\\Fresh"), 0);
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, std::wstring(SoftName()) + L"\\Fresh"));
    const DWORD number = 1;
    SetLocalUserRegistryValue(L"present", L"\\Fresh", &number, 4);
    EXPECT_EQ(DeleteLocalUserRegistryValue(L"present", L"\\Fresh"), 1);
    EXPECT_EQ(ReadDword(HKEY_CURRENT_USER, std::wstring(SoftName()) + L"\\Fresh", L"present"), 0xFFFFFFFFu);
}

TEST_F(RegistryTest, SetResDirWritesTheUserLanguage) {
    SetResDir(L"german");
    EXPECT_EQ(Take(GetRegVar_s(L"LangDir", L"", HKEY_CURRENT_USER)), L"german");
    EXPECT_EQ(Take(GetRegVar_s(L"LangDir", L"", HKEY_LOCAL_MACHINE)), L"");
}

// Builds branches of different depth: PC1 with two nested leaves, PC2 without children, PC3 with
// one. RegDeleteKeyW refuses a key that has sub keys, so a deleter must work from the leaves up.
// An ASSERT failing here ends this helper, not the calling test.
void MakeNetComputers(HKEY root) {
    const std::wstring base = std::wstring(SoftName()) + L"\\NetComputers";
    for (const wchar_t* sub : {L"\\PC1\\Disks\\C", L"\\PC1\\Disks\\D", L"\\PC2", L"\\PC3\\x"}) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(root, (base + sub).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
}

TEST_F(RegistryTest, NetComputersGoWithTheirWholeSubTree) {
    wchar_t none[] = L"";
    // With nothing to delete the result is 0. An empty and a null computer name both mean the hive
    // passed in.
    EXPECT_EQ(RegDeleteKeyNetComputers(HKEY_CURRENT_USER, L"ignored", none), 0);
    MakeNetComputers(HKEY_CURRENT_USER);
    EXPECT_EQ(RegDeleteKeyNetComputers(HKEY_CURRENT_USER, L"ignored", nullptr), 1);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, std::wstring(SoftName()) + L"\\NetComputers"));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, SoftName()));

    // This computer by its lower-case name: the local hive, and the name comes back upper-cased.
    MakeNetComputers(HKEY_LOCAL_MACHINE);
    // A writable array, because the function upper-cases the name in place.
    wchar_t local[] = L"testhost";
    EXPECT_EQ(RegDeleteKeyNetComputers(HKEY_LOCAL_MACHINE, nullptr, local), 1);
    EXPECT_STREQ(local, L"TESTHOST");
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, std::wstring(SoftName()) + L"\\NetComputers"));
}

TEST_F(RegistryTest, NetComputersOfAnotherComputer) {
    win32_test::AddComputer(L"OTHER");
    HKEY remote = nullptr;
    ASSERT_EQ(RegConnectRegistryW(L"OTHER", HKEY_LOCAL_MACHINE, &remote), ERROR_SUCCESS);
    MakeNetComputers(remote);
    MakeNetComputers(HKEY_LOCAL_MACHINE);
    wchar_t other[] = L"other";
    // The name selects the computer and the first argument the hive on it, so the local tree of
    // the same name must survive.
    EXPECT_EQ(RegDeleteKeyNetComputers(HKEY_LOCAL_MACHINE, nullptr, other), 1);
    EXPECT_STREQ(other, L"OTHER");
    EXPECT_FALSE(KeyExists(remote, std::wstring(SoftName()) + L"\\NetComputers"));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, std::wstring(SoftName()) + L"\\NetComputers\\PC1\\Disks\\C"));
    RegCloseKey(remote);
    wchar_t nowhere[] = L"NOWHERE";
    EXPECT_EQ(RegDeleteKeyNetComputers(HKEY_LOCAL_MACHINE, nullptr, nowhere), 0);
}

TEST_F(RegistryTest, NamesThatAreNoComputerNamesReachNoStore) {
    // Each would name this computer's store if read as a path.
    std::filesystem::create_directories(root_ + "/registry/X");
    MakeNetComputers(HKEY_LOCAL_MACHINE);
    // The folder X gives "x/../TESTHOST" a real folder to climb out of once the name is
    // upper-cased.
    for (const wchar_t* name : {L"x/../TESTHOST", L"..", L"\\\\..", L".TESTHOST"}) {
        // The function takes a writable buffer, so the literal is copied first.
        std::wstring text = name;
        EXPECT_EQ(RegDeleteKeyNetComputers(HKEY_LOCAL_MACHINE, nullptr, text.data()), 0) << win32::HostText(name);
        EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, std::wstring(SoftName()) + L"\\NetComputers\\PC1\\Disks\\C"));
    }
    EXPECT_FALSE(std::filesystem::exists(root_ + "/lock"));
}

}  // namespace
