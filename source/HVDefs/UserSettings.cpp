/*
 * Reads and writes the product's settings in the registry, below the key that SoftName gives.
 * Writers for the user and machine hives share one helper and return 1 or 0, while the reader
 * turns a failed lookup into an empty string. The language folder setting has its own writer,
 * which returns nothing and reports only a failed write of the value.
 */
#include <cwchar>
#include <string>
#include <vector>

#include "HVDefs.h"
#include "common.src/registry_utils/registry_utils.h"
#include "mfc/app.h"
#include "mfc/cstring.h"

namespace {
constexpr int kSaveSettingsLine = 883;
constexpr int kSetResDirLine = 1076;
constexpr int kTypeString = 1;
constexpr int kTypeNumber = 4;

// The suffix is appended as it stands, so a sub-key needs its own leading backslash. Null means
// the product key itself.
std::wstring KeyPath(const wchar_t* suffix) { return std::wstring(SoftName()) + (suffix ? suffix : L""); }

// Writes a number (type 4) or the text of a CString (type 1). Any other type
// writes nothing, and says so with 0.
int WriteValue(HKEY hive, const wchar_t* valueName, const wchar_t* keySuffix, const void* data, int type,
               bool reportFailure) {
    if (!data) return 0;
    HKEY key = nullptr;
    if (RegCreateKeyExW(hive, KeyPath(keySuffix).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS) {
        if (reportFailure) wmsg_printf(L"%S(%d) error: cannot save user settings", __FILE__, kSaveSettingsLine);
        return 0;
    }
    // Stays in place for an unknown type, so the call returns 0; the key has been created by then.
    LONG rc = ERROR_INVALID_PARAMETER;
    if (type == kTypeNumber) {
        // data must point to at least four readable bytes.
        rc = RegSetValueExW(key, valueName, 0, REG_DWORD, static_cast<const BYTE*>(data), sizeof(DWORD));
    } else if (type == kTypeString) {
        const auto* text = static_cast<const CString*>(data);
        // The size is in bytes and includes the closing zero: with two-byte characters, abc takes
        // (3 + 1) * 2 = 8.
        rc = RegSetValueExW(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text->GetString()),
                            static_cast<DWORD>((static_cast<size_t>(text->GetLength()) + 1) * sizeof(wchar_t)));
    }
    RegCloseKey(key);
    return rc == ERROR_SUCCESS ? 1 : 0;
}
}  // namespace

extern "C" {

BSTR GetRegVar_s(const wchar_t* valueName, const wchar_t* keySuffix, HKEY hive) {
    std::wstring text;
    HKEY key = nullptr;
    if (RegOpenKeyExW(hive, KeyPath(keySuffix).c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
        DWORD type = 0, size = 0;
        // The first query only asks for type and size; anything but a plain string leaves the text
        // empty.
        if (RegQueryValueExW(key, valueName, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ &&
            size > 1) {
            // One character more than the value needs: 10 bytes give room for 6.
            std::vector<wchar_t> room(size / 2 + 1, L'\0');
            DWORD capacity = static_cast<DWORD>(room.size() * sizeof(wchar_t));
            if (RegQueryValueExW(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(room.data()), &capacity) ==
                ERROR_SUCCESS) {
                // Stored strings need not end in a zero, so the length is bounded by the buffer.
                text.assign(room.data(), wcsnlen(room.data(), room.size()));
            }
        }
        RegCloseKey(key);
    }
    BSTR result = SysAllocString(text.c_str());
    // A null result therefore never reaches the caller, who owns the returned string.
    if (!result) AfxThrowMemoryException();
    return result;
}

int SetLocalUserRegistryValue(const wchar_t* valueName, const wchar_t* keySuffix, const void* data, int type) {
    return WriteValue(HKEY_CURRENT_USER, valueName, keySuffix, data, type, true);
}

int SetRegVar2(const wchar_t* valueName, const wchar_t* keySuffix, const void* data, int type) {
    // Unlike the user hive's writer, this one shows no message when the key cannot be opened; the
    // caller has only the 0 to go by.
    return WriteValue(HKEY_LOCAL_MACHINE, valueName, keySuffix, data, type, false);
}

void SetResDir(const wchar_t* language) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, SoftName(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return;
    }
    // A null language is stored as an empty string; the value is not removed.
    const std::wstring text = language ? language : L"";
    if (RegSetValueExW(key, L"LangDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) != ERROR_SUCCESS) {
        msg_printf("%s(%d) error: cannot set hvresdir", __FILE__, kSetResDirLine);
    }
    RegCloseKey(key);
}

}  // extern "C"
