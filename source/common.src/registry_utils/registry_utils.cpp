/*
 * Opens, reads and deletes registry keys on this computer or on a named one. OpenRegKeyOnComputer
 * decides which machine is meant, and the reader and the tree deletion go through it. Deletion
 * works from the leaves upward through two functions that call each other, because the platform's
 * plain key deletion refuses a key that still has sub-keys. The value deletion at the end works on
 * the current user's hive of this computer only.
 */
#include "registry_utils.h"

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "HVDefs/HVDefs.h"
#include "win32/sysinfo.h"
#include "win32/utf16.h"
#include "win32/wcrt.h"

namespace {
constexpr DWORD kNameChars = 260;
constexpr int kSaveSettingsLine = 350;

// Declared ahead because it and DeleteSubKeys call each other.
bool DeleteTree(wchar_t* computerName, HKEY hive, const std::wstring& keyPath);

// Removes the sub-trees of keyPath, first sub-key first, until one will not
// go; false when keyPath does not open.
bool DeleteSubKeys(wchar_t* computerName, HKEY hive, const std::wstring& keyPath) {
    HKEY key = OpenRegKeyOnComputer(computerName, hive, keyPath.c_str(), KEY_ALL_ACCESS);
    // Listing the sub-keys needs less than full access, so a key that refuses the first request
    // may still open here.
    if (!key) key = OpenRegKeyOnComputer(computerName, hive, keyPath.c_str(), KEY_ENUMERATE_SUB_KEYS);
    if (!key) return false;
    bool removed = true;
    while (removed) {
        wchar_t name[kNameChars], cls[kNameChars];
        DWORD nameChars = kNameChars, classChars = kNameChars;
        // Index 0 is asked for each time because removing a sub-key moves the next one to the
        // front. The loop ends when no sub-key is left or the name cannot be read.
        if (RegEnumKeyExW(key, 0, name, &nameChars, nullptr, cls, &classChars, nullptr) != ERROR_SUCCESS) break;
        std::wstring sub = keyPath;
        if (sub.empty() || sub.back() != L'\\') sub += L'\\';
        sub += name;
        // A sub-key path beyond the platform's 260 characters is not followed.
        removed = sub.size() < kNameChars && DeleteTree(computerName, hive, sub);
    }
    RegCloseKey(key);
    // True even if a sub-key stayed behind; the caller then learns of it when deleting the key
    // itself fails.
    return true;
}

// Removes keyPath with its sub-tree: its sub-keys first, then itself.
bool DeleteTree(wchar_t* computerName, HKEY hive, const std::wstring& keyPath) {
    if (!DeleteSubKeys(computerName, hive, keyPath)) return false;
    // A null path opens the hive itself, and the key is then deleted by its full path below it.
    HKEY root = OpenRegKeyOnComputer(computerName, hive, nullptr, KEY_ALL_ACCESS);
    if (!root) return false;
    const LONG rc = RegDeleteKeyW(root, keyPath.c_str());
    RegCloseKey(root);
    return rc == ERROR_SUCCESS;
}
}  // namespace

HKEY OpenRegKeyOnComputer(wchar_t* computerName, HKEY hive, const wchar_t* keyPath, REGSAM access) {
    wchar_t local[kNameChars] = {};
    DWORD size = kNameChars;
    GetComputerNameW(local, &size);
    HKEY base = hive;
    HKEY remote = nullptr;
    // A null or empty name means this computer. A given name is changed in place, so it must be
    // writable.
    if (computerName && *computerName) {
        _wcsupr(local);
        _wcsupr(computerName);
        if (std::wcscmp(local, computerName) != 0) {
            if (RegConnectRegistryW(computerName, hive, &remote) != ERROR_SUCCESS) return nullptr;
            base = remote;
        }
    }
    HKEY key = nullptr;
    const LONG rc = RegOpenKeyExW(base, keyPath ? keyPath : L"", 0, access, &key);
    // The opened key does not depend on the connection to the hive, so that handle can go now. The
    // caller closes the returned key.
    if (remote) RegCloseKey(remote);
    return rc == ERROR_SUCCESS ? key : nullptr;
}

int ReadRegStringOnComputer(HKEY hive, const wchar_t* keyPath, const wchar_t* valueName, wchar_t* buffer,
                            wchar_t* computerName) {
    if (!buffer) return 0;
    // Emptied first, so each later refusal leaves an empty text behind.
    buffer[0] = 0;
    HKEY key = OpenRegKeyOnComputer(computerName, hive, keyPath, KEY_READ);
    if (!key) return 0;
    DWORD size = 0;
    // One byte cannot hold a wide character, so such a value counts as empty.
    if (RegQueryValueExW(key, valueName, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS || size <= 1) {
        RegCloseKey(key);
        return 0;
    }
    // As many wide characters as the value has bytes: always room for a zero.
    std::vector<wchar_t> room(size, L'\0');
    // In bytes, and larger than the value: 20 bytes of data get 20 wide characters of room.
    DWORD capacity = static_cast<DWORD>(room.size() * sizeof(wchar_t));
    DWORD type = REG_NONE;
    const LONG rc = RegQueryValueExW(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(room.data()),
                                     &capacity);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS) return 0;
    // These three types are taken as text unchanged: variables in REG_EXPAND_SZ are not expanded,
    // and only the first string of REG_MULTI_SZ survives the cut at the first zero.
    if (type != REG_SZ && type != REG_EXPAND_SZ && type != REG_MULTI_SZ) {
        // Other data comes back as its bytes; read as text, they are UTF-16
        // units, as the registry stores strings.
        const std::wstring text =
            win32::WideFromUtf16(reinterpret_cast<const BYTE*>(room.data()), std::min<size_t>(capacity, size));
        room.assign(text.begin(), text.end());
        room.push_back(L'\0');
    }
    const size_t length = wcsnlen(room.data(), room.size());
    // 259 characters is the longest text that fits with its zero; 260 is refused, not cut.
    if (length >= kRegStringChars) return 0;
    std::wmemcpy(buffer, room.data(), length);
    buffer[length] = 0;
    return length > 0 ? 1 : 0;
}

extern "C" {

int DeleteLocalUserRegistryValue(const wchar_t* valueName, const wchar_t* keySuffix) {
    const std::wstring path = std::wstring(SoftName()) + (keySuffix ? keySuffix : L"");
    HKEY key = nullptr;
    // Creating instead of opening means that a missing key is made here; deleting the value then
    // fails and 0 is returned.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS) {
        wmsg_printf(L"%S(%d) error: cannot save user settings", __FILE__, kSaveSettingsLine);
        return 0;
    }
    const LONG rc = RegDeleteValueW(key, valueName);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS ? 1 : 0;
}

// Success is exactly 1. A key that does not open gives 0 and later failures give the platform's
// error code, so callers must compare with 1 and not test for non-zero. The second parameter is
// ignored.
int RegDeleteKeyNetComputers(HKEY hive, const wchar_t*, wchar_t* computerName) {
    const std::wstring path = std::wstring(SoftName()) + L"\\" + L"NetComputers";
    // The sub-keys have to go first, or deleting the key below would fail.
    if (!DeleteSubKeys(computerName, hive, path)) return 0;
    HKEY root = OpenRegKeyOnComputer(computerName, hive, nullptr, KEY_ALL_ACCESS);
    if (!root) return static_cast<int>(ERROR_BAD_NETPATH);
    const LONG rc = RegDeleteKeyW(root, path.c_str());
    if (rc != ERROR_SUCCESS) {
        RegCloseKey(root);
        return static_cast<int>(rc);
    }
    const LONG closed = RegCloseKey(root);
    return closed != ERROR_SUCCESS ? static_cast<int>(closed) : 1;
}

}  // extern "C"
