/*
 * Checks that a loaded library shows up under its Windows file name and drive path. A helper
 * searches the process's module list for the handle, and the tests compare what the name, load and
 * entry lookups return with that handle.
 */
#include <cwchar>
#include <string>
#include <vector>

#include "TempRoot.h"
#include "win32/errors.h"
#include "win32/hostpath.h"
#include "win32/module.h"

namespace {

HMODULE Win32Module() {
    HMODULE found = nullptr;
    std::vector<HMODULE> modules(512);
    DWORD needed = 0;
    EnumProcessModules(GetCurrentProcess(), modules.data(), static_cast<DWORD>(modules.size() * sizeof(HMODULE)),
                       &needed);
    // needed is the byte size of the full list, which can exceed the 512 slots, so the loop is
    // bounded by both.
    for (DWORD i = 0; i < needed / sizeof(HMODULE) && i < modules.size(); ++i) {
        wchar_t path[1024];
        if (GetModuleFileNameW(modules[i], path, 1024) > 0 &&
            std::wstring(path).ends_with(L"\\win32.dll")) {
            found = modules[i];
        }
    }
    return found;
}

TEST(ModuleTest, LoadedLibrariesAreListedByTheirWindowsNames) {
    const HMODULE module = Win32Module();
    ASSERT_NE(module, nullptr);
    wchar_t path[1024];
    const DWORD n = GetModuleFileNameW(module, path, 1024);
    std::wstring expected = win32::WindowsPath(WIN32_LIBRARY);
    // Just the folder of the built library is kept: /x/y outside the drive folders gives
    // Z:\x\win32.dll.
    expected = expected.substr(0, expected.rfind(L'\\')) + L"\\win32.dll";
    EXPECT_EQ(std::wstring(path, n), expected);
    EXPECT_EQ(std::wstring(path).substr(0, 3), L"Z:\\");

    wchar_t small[8];
    EXPECT_EQ(GetModuleFileNameW(module, small, 8), 8u);  // truncated and terminated
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(std::wcslen(small), 7u);

    wchar_t exe[1024];
    ASSERT_GT(GetModuleFileNameW(nullptr, exe, 1024), 0u);
    EXPECT_TRUE(std::wstring(exe).ends_with(L"\\test_platform_win32"));
    // The handle lookup ignores case and needs no folder.
    EXPECT_EQ(GetModuleHandleW(L"WIN32.DLL"), module);
}

TEST(ModuleTest, LoadLibraryByWindowsPathAndResolveEntries) {
    std::wstring path = win32::WindowsPath(WIN32_LIBRARY);
    path = path.substr(0, path.rfind(L'\\')) + L"\\win32.dll";
    const HMODULE loaded = LoadLibraryExW(path.c_str(), nullptr, 0x1100);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded, Win32Module());
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(loaded, "GetLastError")),
              reinterpret_cast<void*>(&GetLastError));
    // A failed lookup returns null and leaves its reason in GetLastError.
    EXPECT_EQ(GetProcAddress(loaded, "NoSuchEntry"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    // The release pairs with the one load above, so the second has nothing to give back and fails.
    EXPECT_TRUE(FreeLibrary(loaded));
    EXPECT_FALSE(FreeLibrary(loaded));

    EXPECT_EQ(LoadLibraryExW(L"Z:\\nowhere\\missing.dll", nullptr, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

}  // namespace
