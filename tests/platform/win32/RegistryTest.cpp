/*
 * Exercises the registry calls against a store kept under a temporary root: name matching, value
 * sizes and types, access rights, deletion, enumeration and remote computers. Small helpers create
 * keys and write or read values, and most tests write through one handle and read through another,
 * so results come from the store and not from the handle. Later tests fork children that share the
 * store, to check locking and recovery after a crash. The last one uses injected faults and a
 * write observer, both of which it must switch off again.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <cwchar>
#include <filesystem>
#include <string>
#include <vector>

#include "RegDump.h"
#include "TempRoot.h"
#include "win32/hostpath.h"
#include "win32/registry.h"
#include "win32/testing.h"

namespace {
using win32_fixture::TempRoot;

// hive may be a predefined hive or an open key. Missing parent keys are created on the way. A
// failure is recorded but the test goes on, and the caller closes the returned handle.
HKEY Create(HKEY hive, const wchar_t* path) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(hive, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    return key;
}

// The size is in bytes and includes the closing zero: with a four-byte wchar_t, "abc" is passed as
// 16 bytes.
LONG SetString(HKEY key, const wchar_t* name, const std::wstring& text) {
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

LONG SetDword(HKEY key, const wchar_t* name, DWORD v) {
    return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
}

// Opens the key afresh for each read. A missing key and a missing value both give 0xFFFFFFFF, so a
// stored value of that number could not be told apart from a failure.
DWORD QueryDword(HKEY hive, const wchar_t* path, const wchar_t* name) {
    HKEY key = nullptr;
    DWORD v = 0, size = sizeof v, type = 0;
    if (RegOpenKeyExW(hive, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return 0xFFFFFFFF;
    const LONG rc = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&v), &size);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS ? v : 0xFFFFFFFF;
}

// The text has to fit in 256 characters with its zero; a longer one gives the same marker as an
// absent value. The type is not checked.
std::wstring QueryString(HKEY key, const wchar_t* name) {
    wchar_t buf[256] = {};
    DWORD size = sizeof buf, type = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size) != ERROR_SUCCESS)
        return L"<missing>";
    return buf;
}

using RegistryTest = TempRoot;

TEST_F(RegistryTest, KeyAndValueNamesIgnoreCaseAndKeepTheirFirstSpelling) {
    HKEY key = Create(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Qelto\\MixedCase");
    ASSERT_EQ(SetString(key, L"LangDir", L"english"), ERROR_SUCCESS);
    RegCloseKey(key);

    HKEY again = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"software\\QELTO\\mixedcase", 0, KEY_ALL_ACCESS, &again),
              ERROR_SUCCESS);
    EXPECT_EQ(QueryString(again, L"LANGDIR"), L"english");
    ASSERT_EQ(SetString(again, L"langdir", L"german"), ERROR_SUCCESS);  // same value, overwritten
    wchar_t name[64];
    DWORD chars = 64;
    // Enumeration shows the stored spelling: the write through "langdir" changed the data but kept
    // the name first given.
    ASSERT_EQ(RegEnumValueW(again, 0, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_STREQ(name, L"LangDir");
    chars = 64;
    // No second value exists, so both spellings led to the same one.
    EXPECT_EQ(RegEnumValueW(again, 1, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(QueryString(again, L"LangDir"), L"german");
    RegCloseKey(again);

    HKEY parent = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\qelto", 0, KEY_READ, &parent), ERROR_SUCCESS);
    chars = 64;
    ASSERT_EQ(RegEnumKeyExW(parent, 0, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_STREQ(name, L"MixedCase");
    // The length comes back without the closing zero: MixedCase has nine characters.
    EXPECT_EQ(chars, 9u);
    RegCloseKey(parent);
}

struct SizeCase {
    const char* label;
    std::wstring text;
    DWORD windowsSize;  // UTF-16 units x 2 with the zero
};

TEST_F(RegistryTest, StringSizesAreReportedInUtf16BytesForWideAndNarrowWrites) {
    // Sizes count UTF-16 units and not wide characters. In the last case, a takes one unit, the
    // character beyond the basic plane two and the zero one: four units, 8 bytes.
    const SizeCase cases[] = {
        {"empty", L"", 2},
        {"ascii", L"abc", 8},
        {"latin", L"\u00e9t\u00e9", 8},
        {"beyond the basic plane", L"a\U0001F600", 8},
    };
    HKEY key = Create(HKEY_CURRENT_USER, L"SOFTWARE\\Sizes");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_EQ(SetString(key, L"w", c.text), ERROR_SUCCESS);
        DWORD type = 0, size = 0;
        // A null buffer asks for the type and size alone.
        ASSERT_EQ(RegQueryValueExW(key, L"w", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
        EXPECT_EQ(type, REG_SZ);
        EXPECT_EQ(size, c.windowsSize);
        EXPECT_EQ(QueryString(key, L"w"), c.text);

        // A narrow write of the same text is stored as the same UTF-16 bytes.
        const std::string narrow = win32::HostText(c.text);  // the ANSI code page is UTF-8
        ASSERT_EQ(RegSetValueExA(key, "n", 0, REG_SZ, reinterpret_cast<const BYTE*>(narrow.c_str()),
                                 static_cast<DWORD>(narrow.size() + 1)),
                  ERROR_SUCCESS);
        size = 0;
        ASSERT_EQ(RegQueryValueExW(key, L"n", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
        EXPECT_EQ(size, c.windowsSize);
        // For the latin case this is 6 bytes: two for each accented letter in UTF-8, one for the t
        // and one for the zero. The wide reader above sees 8.
        ASSERT_EQ(RegQueryValueExA(key, "n", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
        EXPECT_EQ(size, narrow.size() + 1);  // a narrow reader sees narrow bytes
    }
    RegCloseKey(key);
}

TEST_F(RegistryTest, NumbersAndBytesKeepTheirTypeAndSize) {
    HKEY key = Create(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Types");
    ASSERT_EQ(SetDword(key, L"count", 0x12345678), ERROR_SUCCESS);
    // The zeros at both ends and in the size would be lost if the bytes were handled as text.
    const BYTE raw[] = {0, 1, 2, 0xFF, 0};
    ASSERT_EQ(RegSetValueExW(key, L"raw", 0, REG_BINARY, raw, sizeof raw), ERROR_SUCCESS);

    DWORD type = 0, size = 0;
    ASSERT_EQ(RegQueryValueExW(key, L"count", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(size, 4u);
    BYTE back[8] = {};
    size = 2;  // too small: the size needed comes back, nothing is copied
    EXPECT_EQ(RegQueryValueExW(key, L"raw", nullptr, &type, back, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, sizeof raw);
    // The second raw byte is 1, so a zero here shows that no partial copy was made. The first byte
    // could not show it, being 0 in both buffers.
    EXPECT_EQ(back[1], 0);
    // size is both input and output and now holds 5, so it is set again to the room available.
    size = sizeof back;
    ASSERT_EQ(RegQueryValueExW(key, L"raw", nullptr, &type, back, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(std::memcmp(back, raw, sizeof raw), 0);
    EXPECT_EQ(RegQueryValueExW(key, L"absent", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);

    EXPECT_EQ(RegDeleteValueW(key, L"COUNT"), ERROR_SUCCESS);
    // The second delete fails because both spellings name the same value.
    EXPECT_EQ(RegDeleteValueW(key, L"count"), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST_F(RegistryTest, AccessIsCheckedAgainstTheRightsAskedFor) {
    RegCloseKey(Create(HKEY_LOCAL_MACHINE, L"SOFTWARE\\ReadOnly"));
    HKEY key = nullptr;
    // Rights belong to the handle, not the key, so the key is created with full access, closed and
    // opened again for reading.
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\ReadOnly", 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(SetDword(key, L"x", 1), ERROR_ACCESS_DENIED);
    HKEY sub = nullptr;
    EXPECT_EQ(RegCreateKeyExW(key, L"sub", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
              ERROR_ACCESS_DENIED);
    RegCloseKey(key);
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Missing", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    // key still held the value of the closed handle, so this shows that a failed open clears its
    // output.
    EXPECT_EQ(key, nullptr);
}

TEST_F(RegistryTest, DeletingAKeyWithSubKeysFailsAndLeavesItWhole) {
    // Creating the leaf also creates Tree above it.
    RegCloseKey(Create(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Tree\\Leaf"));
    EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Tree"), ERROR_ACCESS_DENIED);
    HKEY leaf = nullptr;
    // The leaf is opened before it is deleted so that a handle outlives its key. The open handle
    // does not prevent the deletion.
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Tree\\Leaf", 0, KEY_ALL_ACCESS, &leaf),
              ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"software\\tree\\leaf"), ERROR_SUCCESS);
    EXPECT_EQ(SetDword(leaf, L"x", 1), ERROR_KEY_DELETED);  // an open handle of a deleted key
    RegCloseKey(leaf);
    // With the leaf gone the same call succeeds; the earlier refusal was due to the subkey.
    EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Tree"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Tree"), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, SubKeysEnumerateInNameOrderValuesInCreationOrder) {
    HKEY key = Create(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Order");
    // The names are created out of order, so the sorted list below cannot be mere creation order.
    for (const wchar_t* name : {L"b", L"A", L"c", L"Ab"}) RegCloseKey(Create(key, name));
    for (const wchar_t* name : {L"z", L"y", L""}) ASSERT_EQ(SetDword(key, name, 1), ERROR_SUCCESS);

    std::vector<std::wstring> keys, values;
    wchar_t name[32];
    for (DWORD i = 0;; ++i) {
        // chars goes in as the room and comes out as the length, so it must be reset in each round
        // or a short name would shrink the room for the next.
        DWORD chars = 32;
        if (RegEnumKeyExW(key, i, name, &chars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        keys.push_back(name);
    }
    for (DWORD i = 0;; ++i) {
        DWORD chars = 32;
        if (RegEnumValueW(key, i, name, &chars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        values.push_back(name);
    }
    EXPECT_EQ(keys, (std::vector<std::wstring>{L"A", L"Ab", L"b", L"c"}));
    // The empty name is the key's default value, listed in its place like the others.
    EXPECT_EQ(values, (std::vector<std::wstring>{L"z", L"y", L""}));
    // Index 1 is Ab, which needs three characters with its zero.
    DWORD small = 1;
    EXPECT_EQ(RegEnumKeyExW(key, 1, name, &small, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    RegCloseKey(key);
}

TEST_F(RegistryTest, ClassesRootIsTheMachineClassesKey) {
    HKEY key = Create(HKEY_CLASSES_ROOT, L"Sample.Class");
    // A null name means the default value, which the read below asks for with an empty name.
    ASSERT_EQ(SetDword(key, nullptr, 7), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(QueryDword(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\Sample.Class", L""), 7u);
    // Classes now holds Sample.Class, so it cannot be deleted.
    EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes"), ERROR_ACCESS_DENIED);
}

TEST_F(RegistryTest, RemoteComputersAreReachedByNameAndUnknownOnesFail) {
    // The computer has to be registered before the connection, because unknown names are refused.
    win32_test::AddComputer(L"Other");
    HKEY remote = nullptr;
    ASSERT_EQ(RegConnectRegistryW(L"\\\\OTHER", HKEY_LOCAL_MACHINE, &remote), ERROR_SUCCESS);
    HKEY key = Create(remote, L"SOFTWARE\\Remote");
    ASSERT_EQ(SetDword(key, L"v", 2), ERROR_SUCCESS);
    RegCloseKey(key);
    RegCloseKey(remote);
    // The key written on the other computer must not appear in the local store.
    EXPECT_EQ(QueryDword(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Remote", L"v"), 0xFFFFFFFFu);

    HKEY again = nullptr;
    // The leading backslashes are optional and case does not matter. The value is still there
    // after the first connection was closed.
    ASSERT_EQ(RegConnectRegistryW(L"other", HKEY_LOCAL_MACHINE, &again), ERROR_SUCCESS);
    EXPECT_EQ(QueryDword(again, L"SOFTWARE\\Remote", L"v"), 2u);
    RegCloseKey(again);

    // This computer's own name, in any case, is the local store.
    HKEY local = nullptr;
    ASSERT_EQ(RegConnectRegistryW(L"TestHost", HKEY_LOCAL_MACHINE, &local), ERROR_SUCCESS);
    RegCloseKey(Create(local, L"SOFTWARE\\ViaName"));
    RegCloseKey(local);
    HKEY viaName = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\ViaName", 0, KEY_READ, &viaName), ERROR_SUCCESS);
    RegCloseKey(viaName);

    // A non-null start value makes it visible that a failed connection sets the output to null.
    HKEY none = reinterpret_cast<HKEY>(1);
    EXPECT_EQ(RegConnectRegistryW(L"\\\\NOWHERE", HKEY_LOCAL_MACHINE, &none), ERROR_BAD_NETPATH);
    EXPECT_EQ(none, nullptr);
}

TEST_F(RegistryTest, OnlyComputerNamesReachTheStore) {
    // Folders that a name read as a path would reach.
    for (const char* folder : {"registry/a/b", "registry/.hidden", "registry/x y"}) {
        std::filesystem::create_directories(root_ + "/" + folder);
    }
    // The names hold separators, a leading dot, a blank, a letter outside ASCII, or 64 characters,
    // one more than the longest accepted below.
    const std::wstring bad[] = {L"..", L"\\..", L"../..", L"a/b", L"a\\b", L".hidden", L"x y",
                                std::wstring(64, L'A'), L"na\u00EFve"};
    for (const auto& name : bad) {
        HKEY remote = reinterpret_cast<HKEY>(1);
        EXPECT_EQ(RegConnectRegistryW(name.c_str(), HKEY_LOCAL_MACHINE, &remote), ERROR_BAD_NETPATH)
            << win32::HostText(name);
        EXPECT_EQ(remote, nullptr);
    }
    // Under registry, the name .. would lead to the root itself, so a store opened through it
    // would leave its hives there.
    EXPECT_FALSE(std::filesystem::exists(root_ + "/hives"));
    EXPECT_FALSE(std::filesystem::exists(root_ + "/registry/a/b/hives"));

    const std::wstring longest(63, L'q');
    // Hyphen, dot and underscore are accepted inside a name, as long as the dot does not come
    // first.
    win32_test::AddComputer(L"Peer-1.LAN_x");
    win32_test::AddComputer(longest);
    for (const std::wstring& name : {std::wstring(L"peer-1.lan_X"), longest}) {
        HKEY remote = nullptr;
        EXPECT_EQ(RegConnectRegistryW(name.c_str(), HKEY_LOCAL_MACHINE, &remote), ERROR_SUCCESS)
            << win32::HostText(name);
        RegCloseKey(remote);
    }
}

TEST_F(RegistryTest, AnotherProcessReadsWhatOneWrote) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child makes no test assertions, as their results would stay in its own copy of the
    // process. It reports through its exit status, and _exit keeps it from running the exit
    // handlers and flushing the buffers inherited from the parent.
    if (child == 0) {
        HKEY key = nullptr;
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Shared", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr);
        const DWORD v = 41;
        const LONG rc = RegSetValueExW(key, L"v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4);
        RegCloseKey(key);
        _exit(rc == ERROR_SUCCESS ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(QueryDword(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Shared", L"v"), 41u);

    // And the registry tool, a program of its own, shows it.
    const auto shown = win32_fixture::Run({REG_TOOL, "HKLM\\SOFTWARE\\Shared"}, root_);
    EXPECT_EQ(shown.exitCode, 0);
    // 41 is 0x29, the form in which the tool prints it.
    EXPECT_EQ(shown.out, "HKEY_LOCAL_MACHINE\\SOFTWARE\\Shared\n    v    REG_DWORD    0x29\n\n");
}

TEST_F(RegistryTest, ConcurrentWritersLoseNothing) {
    constexpr int kWriters = 4, kValues = 15;
    // The key is created before the forks, so the writers merely open it and compete over values.
    RegCloseKey(Create(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Busy"));
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            HKEY key = nullptr;
            RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Busy", 0, KEY_ALL_ACCESS, &key);
            for (int i = 0; i < kValues; ++i) {
                // The writer's number is part of the name, so no two writers touch the same value.
                // A loss can then come only from one writer saving over another's change, and 4
                // writers with 15 values must leave 60.
                const std::wstring name = L"w" + std::to_wstring(w) + L"_" + std::to_wstring(i);
                const DWORD v = static_cast<DWORD>(i);
                RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4);
            }
            RegCloseKey(key);
            _exit(0);
        }
        children.push_back(child);
    }
    // All writers must have ended before the values are counted on below.
    for (pid_t child : children) waitpid(child, nullptr, 0);
    for (int w = 0; w < kWriters; ++w) {
        for (int i = 0; i < kValues; ++i) {
            const std::wstring name = L"w" + std::to_wstring(w) + L"_" + std::to_wstring(i);
            EXPECT_EQ(QueryDword(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Busy", name.c_str()), static_cast<DWORD>(i));
        }
    }
}

TEST_F(RegistryTest, AWriterKilledMidWriteLeavesThePreviousState) {
    HKEY key = Create(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Crash");
    ASSERT_EQ(SetDword(key, L"v", 1), ERROR_SUCCESS);
    RegCloseKey(key);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        HKEY k = nullptr;
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Crash", 0, KEY_ALL_ACCESS, &k);
        // Armed in the child alone, so the parent's own writes are unaffected.
        win32_test::CrashInNextStoreWrite();
        SetDword(k, L"v", 2);
        _exit(0);  // not reached
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // Status 3 marks the injected crash; a write that returned would have ended in status 0.
    EXPECT_EQ(WEXITSTATUS(status), 3);
    // The old value must survive whole: neither the new 2 nor an unreadable store.
    EXPECT_EQ(QueryDword(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Crash", L"v"), 1u);
    // The lock died with the writer: the next writer goes ahead.
    key = Create(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Crash");
    EXPECT_EQ(SetDword(key, L"v", 3), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(QueryDword(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Crash", L"v"), 3u);
}

TEST_F(RegistryTest, InjectedFaultsAndTheWriteObserver) {
    std::vector<win32_test::RegistryWrite> writes;
    // The observer holds a reference to the local vector, so it has to be removed before the test
    // returns.
    win32_test::SetRegistryWriteObserver([&](const win32_test::RegistryWrite& w) { writes.push_back(w); });
    HKEY key = Create(HKEY_CLASSES_ROOT, L"Observed");
    // The fault counts calls from here and strikes once: the first set passes, the second fails
    // and the third passes again.
    win32_test::FailRegistryCall(win32_test::RegistryCall::SetValue, 2, ERROR_WRITE_FAULT);
    EXPECT_EQ(SetString(key, nullptr, L"one"), ERROR_SUCCESS);
    EXPECT_EQ(SetString(key, L"two", L"2"), ERROR_WRITE_FAULT);
    EXPECT_EQ(SetString(key, L"three", L"3"), ERROR_SUCCESS);
    // With no error code given, the fault reports access denied.
    win32_test::FailRegistryCall(win32_test::RegistryCall::CreateKey, 1);
    HKEY sub = nullptr;
    EXPECT_EQ(RegCreateKeyExW(key, L"sub", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
              ERROR_ACCESS_DENIED);
    RegCloseKey(key);
    win32_test::SetRegistryWriteObserver(nullptr);
    win32_test::ClearRegistryFaults();

    // Three sets with one failed leave two records. The failed write is not observed, and neither
    // is the creation of the key.
    ASSERT_EQ(writes.size(), 2u);
    // The observer gets the resolved path, with HKEY_CLASSES_ROOT replaced by the machine key it
    // stands for.
    EXPECT_EQ(writes[0].key, L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\Observed");
    EXPECT_EQ(writes[0].value, L"");
    // The data is seen as stored: three letters and the zero in little-endian UTF-16, 8 bytes.
    EXPECT_EQ(writes[0].data, (std::vector<BYTE>{'o', 0, 'n', 0, 'e', 0, 0, 0}));
    EXPECT_EQ(writes[1].value, L"three");
    EXPECT_EQ(writes[0].computer, L"TESTHOST");
}

}  // namespace
