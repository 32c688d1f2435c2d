// A fresh registry and drive for each test, helpers to seed the product key,
// and the check that every system string handed out was freed.
#pragma once

#include <filesystem>
#include <string>

#include "HVDefs/HVDefs.h"
#include "platform/win32/TempRoot.h"
#include "win32/hostpath.h"
#include "win32/registry.h"
#include "win32/testing.h"

namespace hv_fixture {

inline void SetString(HKEY hive, const std::wstring& sub, const wchar_t* name, const std::wstring& text) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(hive, sub.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

inline void SetProduct(HKEY hive, const wchar_t* name, const std::wstring& text) {
    SetString(hive, SoftName(), name, text);
}

inline std::wstring Take(BSTR s) {
    std::wstring text = s ? s : L"<null>";
    SysFreeString(s);
    return text;
}

// A Windows folder below C:, created on the host.
inline std::wstring MakeFolder(const std::wstring& path) {
    std::filesystem::create_directories(win32::HostPath(path));
    return path;
}

inline void Touch(const std::wstring& path) {
    std::filesystem::create_directories(std::filesystem::path(win32::HostPath(path)).parent_path());
    win32_fixture::WriteFile(win32::HostPath(path), "");
}

class HVDefsTest : public win32_fixture::TempRoot {
protected:
    void SetUp() override {
        TempRoot::SetUp();
        setenv("USER", "ann", 1);
        liveStrings_ = win32_test::LiveSysStrings();
        win32_test::ClearMessageBoxes();
    }
    void TearDown() override {
        EXPECT_EQ(win32_test::LiveSysStrings(), liveStrings_) << "a system string was not freed";
        win32_test::ClearMessageBoxes();
        win32_test::SetMessageBoxAnswer(nullptr);
        TempRoot::TearDown();
    }
    long liveStrings_ = 0;
};

}  // namespace hv_fixture
