// The add-in registration run the way its users run it: the registration
// tool loads the library and calls DllInstall with a command.
#include <filesystem>
#include <string>
#include <vector>

#include "Regsvr.h"
#include "RegDump.h"
#include "platform/win32/TempRoot.h"
#include "win32/file.h"
#include "win32/hostpath.h"
#include "win32/registry.h"
#include "win32/testing.h"

namespace {
using win32_test::RegistryCall;

// This is the standard SELFREG_E_CLASS result. The cast is needed because HRESULT is signed and
// the literal does not fit its positive range.
constexpr HRESULT kSelfRegClassError = static_cast<HRESULT>(0x80040201u);
// Keys are spelled with the full hive name because that is how the write observer reports them.
// The hive and its backslash take 19 characters, which is where the substr(19) calls below come
// from.
const std::wstring kMachine = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Torvane\\Torvane 2025\\Applications";
const std::wstring kClasses = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\";
const std::wstring kClassKey = kClasses + L"CLSID\\{081FC34C-496D-42E2-8A3D-E885172C6BCB}";

struct Row {
    std::wstring key;
    std::wstring value;
    std::wstring data;  // empty: the server path
};

// The rows stand in the order in which they must be written, not sorted by key. ProgID and
// VerionIndependentProgID appear twice under the class key, and the later Torvapp pair overwrites
// the first, so 18 writes leave 16 values.
std::vector<Row> ExpectedRows() {
    const std::wstring title = L"Torvane Simulation", clsid = L"{081FC34C-496D-42E2-8A3D-E885172C6BCB}";
    return {
        {kMachine, L"", title},
        {kMachine + L"\\Torvane Simulation", L"CLSID", clsid},
        {kClasses + L"Nerithcad.Nerithcad", L"", title},
        {kClasses + L"Nerithcad.Nerithcad\\CLSID", L"", clsid},
        {kClasses + L"Nerithcad.Nerithcad.18", L"", title},
        {kClasses + L"Nerithcad.Nerithcad.18\\CLSID", L"", clsid},
        {kClasses + L"Torvapp.Simulation", L"", title},
        {kClasses + L"Torvapp.Simulation\\CLSID", L"", clsid},
        {kClasses + L"Torvapp.Simulation.18", L"", title},
        {kClasses + L"Torvapp.Simulation.18\\CLSID", L"", clsid},
        {kClassKey, L"", title},
        {kClassKey, L"ProgID", L"Nerithcad.Nerithcad.18"},
        {kClassKey, L"VerionIndependentProgID", L"Nerithcad.Nerithcad"},
        {kClassKey, L"ProgID", L"Torvapp.Simulation.18"},
        {kClassKey, L"VerionIndependentProgID", L"Torvapp.Simulation"},
        {kClassKey + L"\\InprocServer32", L"", L""},
        {kClassKey + L"\\InprocServer32", L"ThreadingModel", L"Apartment"},
        {kClassKey + L"\\TypeLib", L"", L"4B6A9EBF-8638-4C95-98C9-81AE0A7E3B24"},
    };
}

// Builds the bytes of a REG_SZ value: low byte first, then a two-byte terminator, so "T" becomes
// 54 00 00 00. Working byte by byte keeps the result the same where wchar_t is four bytes wide;
// characters must fit in 16 bits.
std::vector<BYTE> Utf16z(const std::wstring& text) {
    std::vector<BYTE> out;
    for (wchar_t c : text) {
        out.push_back(static_cast<BYTE>(c & 0xFF));
        out.push_back(static_cast<BYTE>((c >> 8) & 0xFF));
    }
    out.push_back(0);
    out.push_back(0);
    return out;
}

std::wstring Dump(const std::wstring& key) {
    std::wstring text;
    // The marker cannot be mistaken for a real dump, so a missing key is told apart from an
    // existing key without values.
    return win32::tools::DumpRegistryTree(key, text) ? text : L"<missing>";
}

bool KeyExists(const std::wstring& fullKey) {
    // The prefix is cut off by length without being checked, so callers must pass a key under
    // HKEY_LOCAL_MACHINE. Any failure to open counts as absent.
    const std::wstring sub = fullKey.substr(std::wstring(L"HKEY_LOCAL_MACHINE\\").size());
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, sub.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

std::wstring CurrentDirectory() {
    wchar_t buf[1024];
    // On success the call returns the length without the terminator, which is below 1024; for a
    // longer path it returns the size needed instead, and an empty text is given back.
    return GetCurrentDirectoryW(1024, buf) < 1024 ? buf : L"";
}

// Gives each test a fresh root, a working directory of its own and a record of every observed
// registry write. Install and Unregister run the registration tool and also check that the
// caller's directory is unchanged afterwards.
class NwenrolTest : public win32_fixture::TempRoot {
protected:
    void SetUp() override {
        TempRoot::SetUp();
        library_ = win32::WindowsPath(NWENROL_LIBRARY);
        // The built library's file name is replaced by its Windows name. The server path expected
        // in the registry is then formed in the same directory, so both must change together.
        library_ = library_.substr(0, library_.rfind(L'\\')) + L"\\nwenrol.dll";
        server_ = library_.substr(0, library_.rfind(L'\\')) + L"\\nercad.dll";
        ASSERT_TRUE(CreateDirectoryW(L"C:\\caller", nullptr));
        ASSERT_TRUE(SetCurrentDirectoryW(L"C:\\caller"));
        win32_test::SetRegistryWriteObserver([this](const win32_test::RegistryWrite& w) { writes_.push_back(w); });
    }
    void TearDown() override {
        // The observer holds a pointer to this fixture, so it is removed before the fixture goes
        // away. Faults are cleared here too, because a test that stops early could leave one set
        // for the next.
        win32_test::SetRegistryWriteObserver(nullptr);
        win32_test::ClearRegistryFaults();
        TempRoot::TearDown();
    }
    win32::tools::RegsvrResult Install(const std::wstring& command) {
        // /n suppresses DllRegisterServer and /i: hands the command to DllInstall, so only the
        // install path is exercised. /s keeps message boxes away.
        auto r = win32::tools::RunRegsvr({L"/s", L"/n", L"/i:" + command, library_});
        EXPECT_EQ(CurrentDirectory(), L"C:\\caller");
        return r;
    }
    win32::tools::RegsvrResult Unregister() {
        auto r = win32::tools::RunRegsvr({L"/s", L"/u", library_});
        EXPECT_EQ(CurrentDirectory(), L"C:\\caller");
        return r;
    }
    void ExpectNoTableKey() {
        for (const auto& row : ExpectedRows()) EXPECT_FALSE(KeyExists(row.key)) << win32::HostText(row.key);
    }
    std::wstring library_, server_;
    std::vector<win32_test::RegistryWrite> writes_;
};

TEST_F(NwenrolTest, RegistrationWritesTheEighteenRowsInOrder) {
    const auto r = Install(L"");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.result, S_OK);
    const auto rows = ExpectedRows();
    // This has to be an assertion that stops the test, as the loop below indexes both lists with
    // the same i.
    ASSERT_EQ(writes_.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(writes_[i].key, rows[i].key);
        EXPECT_EQ(writes_[i].value, rows[i].value);
        EXPECT_EQ(writes_[i].type, REG_SZ);
        // Empty data in the table stands for the server path, which is known only at run time;
        // this applies to row 15, the default value of InprocServer32.
        EXPECT_EQ(writes_[i].data, Utf16z(rows[i].data.empty() ? server_ : rows[i].data));
    }
}

TEST_F(NwenrolTest, TheFinalTreeHoldsSixteenValues) {
    ASSERT_EQ(Install(L"debug").result, S_OK);  // "debug" acts as no command
    EXPECT_EQ(Dump(L"HKLM\\SOFTWARE\\Torvane"),
              L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Torvane\n\n"
              L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Torvane\\Torvane 2025\n\n"
              L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Torvane\\Torvane 2025\\Applications\n"
              L"    (Default)    REG_SZ    Torvane Simulation\n\n"
              L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Torvane\\Torvane 2025\\Applications\\Torvane Simulation\n"
              L"    CLSID    REG_SZ    {081FC34C-496D-42E2-8A3D-E885172C6BCB}\n\n");
    const std::wstring clsid = L"{081FC34C-496D-42E2-8A3D-E885172C6BCB}";
    const std::wstring cls = L"HKEY_CLASSES_ROOT\\CLSID\\" + clsid;
    auto progId = [&](const std::wstring& name) {
        return L"HKEY_CLASSES_ROOT\\" + name + L"\n    (Default)    REG_SZ    Torvane Simulation\n\n" +
               L"HKEY_CLASSES_ROOT\\" + name + L"\\CLSID\n    (Default)    REG_SZ    " + clsid + L"\n\n";
    };
    // The values were written under HKLM\SOFTWARE\Classes but are read through HKCR, so this also
    // checks that the two views agree. Only the Torvapp pair of ProgID values is left.
    EXPECT_EQ(Dump(L"HKCR"),
              L"HKEY_CLASSES_ROOT\n\nHKEY_CLASSES_ROOT\\CLSID\n\n" + cls +
                  L"\n    (Default)    REG_SZ    Torvane Simulation\n"
                  L"    ProgID    REG_SZ    Torvapp.Simulation.18\n"
                  L"    VerionIndependentProgID    REG_SZ    Torvapp.Simulation\n\n" +
                  cls + L"\\InprocServer32\n    (Default)    REG_SZ    " + server_ +
                  L"\n    ThreadingModel    REG_SZ    Apartment\n\n" + cls +
                  L"\\TypeLib\n    (Default)    REG_SZ    4B6A9EBF-8638-4C95-98C9-81AE0A7E3B24\n\n" +
                  progId(L"Nerithcad.Nerithcad") + progId(L"Nerithcad.Nerithcad.18") +
                  progId(L"Torvapp.Simulation") + progId(L"Torvapp.Simulation.18"));
}

TEST_F(NwenrolTest, OemWritesNothingInAnyCase) {
    HKEY legacy = nullptr;
    // The legacy key is created before the loop to show that the oem command leaves it alone.
    // Creating a key does not add to writes_, which records values only.
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, (kMachine.substr(19) + L"\\Nerithcad 2009").c_str(), 0, nullptr,
                              0, KEY_ALL_ACCESS, nullptr, &legacy, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(legacy);
    for (const wchar_t* command : {L"oem", L"OEM"}) {
        const auto r = Install(command);
        EXPECT_EQ(r.result, S_OK);
        EXPECT_TRUE(writes_.empty());
        EXPECT_EQ(Dump(L"HKCR"), L"HKEY_CLASSES_ROOT\n\n");
    }
    EXPECT_TRUE(KeyExists(kMachine + L"\\Nerithcad 2009"));
    ASSERT_EQ(Install(L"").result, S_OK);  // a registration removes the legacy key
    EXPECT_FALSE(KeyExists(kMachine + L"\\Nerithcad 2009"));
}

TEST_F(NwenrolTest, RelativeRegistersTheRelativeServer) {
    ASSERT_EQ(Install(L"Relative").result, S_OK);
    ASSERT_EQ(writes_.size(), 18u);
    // Row 15 of the table is the server path, the one entry that this command is expected to
    // change to a relative one.
    EXPECT_EQ(writes_[15].data, Utf16z(L".\\nerithcad\\nercad.dll"));
}

TEST_F(NwenrolTest, AFaultAtAnyRowLeavesNoPartialRegistration) {
    for (RegistryCall call : {RegistryCall::SetValue, RegistryCall::CreateKey}) {
        for (int row = 1; row <= 18; ++row) {
            SCOPED_TRACE(row);
            // Makes the given call fail at its row-th use, so the 36 runs stop registration at
            // each of the 18 rows, once while setting a value and once while creating a key. After
            // each run no key of the table may remain, which also gives the next run a clean
            // start.
            win32_test::FailRegistryCall(call, row);
            const auto r = Install(L"");
            EXPECT_EQ(r.result, kSelfRegClassError);
            EXPECT_EQ(r.exitCode, 5);
            ExpectNoTableKey();
            win32_test::ClearRegistryFaults();
        }
    }
}

TEST_F(NwenrolTest, UnregisterWithAndWithoutAnotherAddIn) {
    ASSERT_EQ(Install(L"").result, S_OK);
    EXPECT_EQ(Unregister().result, S_OK);
    ExpectNoTableKey();
    // The Applications key belongs to the table and must be gone, but its parent has to survive
    // the removal.
    EXPECT_TRUE(KeyExists(L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Torvane\\Torvane 2025"));
    EXPECT_EQ(Unregister().result, S_FALSE);  // nothing left to delete

    ASSERT_EQ(Install(L"").result, S_OK);
    HKEY other = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, (kMachine.substr(19) + L"\\Other").c_str(), 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &other, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(other);
    // DllInstall(FALSE, ...) unregisters too.
    const auto r = win32::tools::RunRegsvr({L"/s", L"/u", L"/n", L"/i:anything", library_});
    // The foreign subkey keeps the Applications key in place, so the result is S_FALSE and not
    // S_OK, although the add-in's own keys are removed as before.
    EXPECT_EQ(r.result, S_FALSE);
    EXPECT_TRUE(KeyExists(kMachine + L"\\Other"));
    EXPECT_FALSE(KeyExists(kMachine + L"\\Torvane Simulation"));
    EXPECT_FALSE(KeyExists(kClassKey));
}

TEST_F(NwenrolTest, RegisterServerAloneWritesNothing) {
    // Without /i the tool calls only DllRegisterServer, which succeeds but registers nothing; the
    // rows are written through DllInstall.
    const auto r = win32::tools::RunRegsvr({L"/s", library_});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.result, S_OK);
    EXPECT_TRUE(writes_.empty());
}

TEST_F(NwenrolTest, AModulePathBeyondTheBufferIsRefused) {
    std::string deep = root_ + "/drive_c";
    while (deep.size() < 300) deep += "/" + std::string(40, 'd');
    std::filesystem::create_directories(deep);
    // The copy keeps the host's file name while the tool is given the Windows name, the same
    // pairing that SetUp relies on.
    std::filesystem::copy_file(NWENROL_LIBRARY, deep + "/libnwenrol.so");
    const std::wstring copy = win32::WindowsPath(deep) + L"\\nwenrol.dll";
    const auto r = win32::tools::RunRegsvr({L"/s", L"/n", L"/i", copy});
    EXPECT_EQ(r.exitCode, 0);
    // S_FALSE is a success code in COM terms, so the tool still exits with 0; the refusal shows
    // only in the result and in the absence of writes.
    EXPECT_EQ(r.result, S_FALSE);
    EXPECT_TRUE(writes_.empty());
    EXPECT_EQ(CurrentDirectory(), L"C:\\caller");
}

using ProcessExitTest = win32_fixture::TempRoot;

TEST_F(ProcessExitTest, ALibraryNotFreedBeforeExitDetachesCleanly) {
    // A separate process is needed because the behaviour at exit cannot be observed from within
    // the test's own process. A crash would change the exit code, and a complaint would appear in
    // the error output.
    const auto r = win32_fixture::Run({LOAD_AND_EXIT, NWENROL_LIBRARY}, root_);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
}

}  // namespace
