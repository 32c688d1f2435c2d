/*
 * Implements the Win32 registry calls over RegistryStore, which holds one tree of keys per
 * computer. An open key stores a computer, a path and access rights, not a pointer to a node, so
 * each call finds its node again and reports ERROR_KEY_DELETED if the key has gone. Where a call
 * has a W and an A form, both convert their arguments and share one helper, and strings are stored
 * as UTF-16 bytes either way. Reading goes through RegistryStore::Read and changing through
 * Update, whose callback sets a flag when it altered the tree.
 */
#include "win32/registry.h"

#include <cstring>
#include <mutex>
#include <unordered_set>

#include "Faults.h"
#include "RegistryStore.h"
#include "Text.h"
#include "win32/errors.h"

using win32::detail::RegistryStore;
using win32::detail::RegNode;
using win32::detail::RegValue;
using win32_test::RegistryCall;

// An open key: the computer whose store holds it and its path from the hive.
struct HKEY__ {
    std::wstring computer;
    // The names from the hive down, such as HKEY_LOCAL_MACHINE, SOFTWARE, Classes.
    std::vector<std::wstring> path;
    // The rights asked for when the key was opened or created. They are recorded then and tested
    // by later calls on the handle.
    REGSAM access;
};

namespace {
std::mutex g_handlesLock;
// The live handles. A handle from a caller is followed as a pointer only after it is found here.
std::unordered_set<HKEY> g_handles;

// The predefined keys are fixed numbers, not pointers. They are not in g_handles and must never be
// dereferenced or deleted.
bool IsPredefined(HKEY key) {
    const auto v = reinterpret_cast<uintptr_t>(key);
    return v >= 0x80000000u && v <= 0x80000003u;
}

std::vector<std::wstring> PredefinedPath(HKEY key) {
    // An alias into the machine hive, so a class is the same node whether it is reached from here
    // or through SOFTWARE\Classes.
    if (key == HKEY_CLASSES_ROOT) return {L"HKEY_LOCAL_MACHINE", L"SOFTWARE", L"Classes"};
    if (key == HKEY_CURRENT_USER) return {L"HKEY_CURRENT_USER"};
    if (key == HKEY_LOCAL_MACHINE) return {L"HKEY_LOCAL_MACHINE"};
    // Any other value ends up here, so callers must first make sure that the key is a predefined
    // one.
    return {L"HKEY_USERS"};
}

// The computer, path and access of a handle; false for an invalid handle.
bool Resolve(HKEY key, HKEY__& out) {
    if (IsPredefined(key)) {
        out = HKEY__{win32::detail::LocalComputerName(), PredefinedPath(key), KEY_ALL_ACCESS};
        return true;
    }
    std::lock_guard<std::mutex> lock(g_handlesLock);
    if (!key || !g_handles.count(key)) return false;
    // Copied under the lock, so that RegCloseKey on another thread cannot free the key halfway.
    // The caller then works on its copy without the lock.
    out = *key;
    return true;
}

HKEY NewHandle(HKEY__ value) {
    auto* key = new HKEY__(std::move(value));  // owned by the caller until RegCloseKey
    std::lock_guard<std::mutex> lock(g_handlesLock);
    g_handles.insert(key);
    return key;
}

std::vector<std::wstring> Split(const wchar_t* subKey) {
    std::vector<std::wstring> parts;
    if (!subKey) return parts;
    std::wstring part;
    for (const wchar_t* p = subKey;; ++p) {
        // The terminator counts as a separator, so the last part is stored before the loop ends.
        if (*p == L'\\' || *p == 0) {
            if (!part.empty()) parts.push_back(part);
            part.clear();
            if (*p == 0) break;
        } else {
            part += *p;
        }
    }
    return parts;
}

std::wstring Wide(const char* text) { return text ? win32::detail::FromUtf8(text) : L""; }

std::wstring Joined(const std::vector<std::wstring>& path) {
    std::wstring out;
    for (const auto& p : path) out += (out.empty() ? L"" : L"\\") + p;
    return out;
}

// These types are converted between encodings; the data of other types is kept byte for byte.
bool IsStringType(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// Reports a stored value into a caller's buffer of *size bytes; wide tells
// whether strings go out as wide or as narrow (UTF-8) text.
LONG CopyOut(const RegValue& v, bool wide, LPDWORD type, LPBYTE data, LPDWORD size) {
    if (type) *type = v.type;
    std::vector<BYTE> out;
    DWORD reported = static_cast<DWORD>(v.data.size());
    if (IsStringType(v.type)) {
        const std::wstring text = win32::detail::FromUtf16Bytes(v.data.data(), v.data.size());
        if (wide) {
            out.resize(text.size() * sizeof(wchar_t));
            if (!text.empty()) std::memcpy(out.data(), text.data(), out.size());
        } else {
            const std::string narrow = win32::detail::ToUtf8(text);
            out.assign(narrow.begin(), narrow.end());
            // UTF-8 and UTF-16 lengths differ: the euro sign takes 2 bytes in the store and 3
            // here, so the size is counted again.
            reported = static_cast<DWORD>(out.size());
        }
    } else {
        out = v.data;
    }
    // Without a size pointer a caller may still ask for the type alone, but cannot receive data.
    if (!size) return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
    const DWORD capacity = *size;
    *size = reported;
    if (!data) return ERROR_SUCCESS;
    if (capacity < out.size()) return ERROR_MORE_DATA;
    if (!out.empty()) std::memcpy(data, out.data(), out.size());
    return ERROR_SUCCESS;
}

std::vector<BYTE> StoredBytes(DWORD type, const BYTE* data, DWORD size, bool wide) {
    if (!data) return {};
    if (!IsStringType(type)) return std::vector<BYTE>(data, data + size);
    if (wide) {
        // The size is in bytes, and a remainder smaller than one character is dropped. With a
        // 4-byte wchar_t, "ab" and its terminator are 12 bytes, which gives 3 characters. The
        // bytes are copied into a string because the caller's byte pointer need not be aligned for
        // wchar_t.
        std::wstring text(size / sizeof(wchar_t), L'\0');
        if (!text.empty()) std::memcpy(text.data(), data, text.size() * sizeof(wchar_t));
        return win32::detail::ToUtf16Bytes(text);
    }
    // Built with an explicit length, so the zero characters between the strings of a REG_MULTI_SZ
    // do not end it.
    const std::string narrow(reinterpret_cast<const char*>(data), size);
    return win32::detail::ToUtf16Bytes(win32::detail::FromUtf8(narrow));
}

LONG OpenKey(HKEY parent, const std::wstring* subKey, const wchar_t* rawSubKey, REGSAM access,
             PHKEY result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    // The result was set to null above, so a failed open leaves the caller without a stale handle.
    HKEY__ base;
    if (!Resolve(parent, base)) return ERROR_INVALID_HANDLE;
    // The A form passes a converted string in subKey; the W form passes null there and its own
    // pointer, which may be null, in rawSubKey.
    auto parts = subKey ? Split(subKey->c_str()) : Split(rawSubKey);
    std::vector<std::wstring> path = base.path;
    const LONG rc = RegistryStore::Read(base.computer, [&](RegNode& root) {
        RegNode* node = root.Find(base.path);
        if (!node) return ERROR_KEY_DELETED;
        for (const auto& part : parts) {
            node = node->Child(part);
            if (!node) return ERROR_FILE_NOT_FOUND;
            // The path takes the name held in the store, not the spelling the caller used.
            path.push_back(node->name);
        }
        return ERROR_SUCCESS;
    });
    if (rc != ERROR_SUCCESS) return rc;
    *result = NewHandle(HKEY__{base.computer, path, access});
    return ERROR_SUCCESS;
}

LONG CreateKey(HKEY parent, const std::wstring& subKey, REGSAM access, PHKEY result,
               LPDWORD disposition) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    HKEY__ base;
    if (!Resolve(parent, base)) return ERROR_INVALID_HANDLE;
    // The right is needed on the parent handle even if the key turns out to exist already.
    if (!(base.access & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
    // A fault injected by a test applies after the handle and access checks and before the store
    // is touched. The set and delete helpers keep to the same idea.
    if (const LONG fault = win32::detail::InjectedRegistryFault(RegistryCall::CreateKey)) {
        return fault;
    }
    const auto parts = Split(subKey.c_str());
    std::vector<std::wstring> path = base.path;
    DWORD how = REG_OPENED_EXISTING_KEY;
    const LONG rc = RegistryStore::Update(base.computer, [&](RegNode& root, bool& changed) {
        RegNode* node = root.Find(base.path);
        if (!node) return ERROR_KEY_DELETED;
        for (const auto& part : parts) {
            // One missing part is enough to report a new key. For A\B\C with only A present, B and
            // C are added and the result is REG_CREATED_NEW_KEY. If all the parts exist, changed
            // stays false.
            if (!node->Child(part)) {
                how = REG_CREATED_NEW_KEY;
                changed = true;
            }
            // Called for existing parts too, so AddChild has to return the child that is already
            // there and keep its contents.
            node = &node->AddChild(part);
            path.push_back(node->name);
        }
        return ERROR_SUCCESS;
    });
    if (rc != ERROR_SUCCESS) return rc;
    if (disposition) *disposition = how;
    *result = NewHandle(HKEY__{base.computer, path, access});
    return ERROR_SUCCESS;
}

LONG QueryValue(HKEY key, const std::wstring& name, bool wide, LPDWORD type, LPBYTE data,
                LPDWORD size) {
    HKEY__ k;
    if (!Resolve(key, k)) return ERROR_INVALID_HANDLE;
    if (!(k.access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    return RegistryStore::Read(k.computer, [&](RegNode& root) {
        RegNode* node = root.Find(k.path);
        if (!node) return ERROR_KEY_DELETED;
        RegValue* v = node->Value(name);
        // The value belongs to the tree passed to this callback, so it is copied out before the
        // callback returns.
        return v ? CopyOut(*v, wide, type, data, size) : ERROR_FILE_NOT_FOUND;
    });
}

LONG SetValue(HKEY key, const std::wstring& name, DWORD type, const BYTE* data, DWORD size,
              bool wide) {
    HKEY__ k;
    if (!Resolve(key, k)) return ERROR_INVALID_HANDLE;
    if (!(k.access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    // Null data with size 0 is allowed and stores an empty value.
    if (!data && size != 0) return ERROR_INVALID_PARAMETER;
    if (const LONG fault = win32::detail::InjectedRegistryFault(RegistryCall::SetValue)) {
        return fault;
    }
    // Converted once, before the update: the same bytes go into the store and into the
    // notification.
    std::vector<BYTE> stored = StoredBytes(type, data, size, wide);
    const LONG rc = RegistryStore::Update(k.computer, [&](RegNode& root, bool& changed) {
        RegNode* node = root.Find(k.path);
        if (!node) return ERROR_KEY_DELETED;
        RegValue* v = node->Value(name);
        if (!v) {
            node->values.push_back(RegValue{name, type, {}});
            // The pointer is taken after push_back, which may move the values. New and existing
            // values are then filled by the same lines, and an existing value keeps the spelling
            // of its name.
            v = &node->values.back();
        }
        v->type = type;
        v->data = stored;
        changed = true;
        return ERROR_SUCCESS;
    });
    // Sent only after the update has succeeded, with the bytes as stored rather than as the caller
    // passed them.
    if (rc == ERROR_SUCCESS) {
        win32::detail::NotifyRegistryWrite({k.computer, Joined(k.path), name, type, stored});
    }
    return rc;
}

LONG DeleteValue(HKEY key, const std::wstring& name) {
    HKEY__ k;
    if (!Resolve(key, k)) return ERROR_INVALID_HANDLE;
    if (!(k.access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    if (const LONG fault = win32::detail::InjectedRegistryFault(RegistryCall::DeleteValue)) {
        return fault;
    }
    return RegistryStore::Update(k.computer, [&](RegNode& root, bool& changed) {
        RegNode* node = root.Find(k.path);
        if (!node) return ERROR_KEY_DELETED;
        for (auto it = node->values.begin(); it != node->values.end(); ++it) {
            if (win32::detail::EqualNoCase(it->name, name)) {
                // Later values move down one place: after value 0 is deleted, the old value 1 is
                // index 0 for RegEnumValueW. The iterator is no longer valid, so the callback
                // returns at once.
                node->values.erase(it);
                changed = true;
                return ERROR_SUCCESS;
            }
        }
        return ERROR_FILE_NOT_FOUND;
    });
}

LONG DeleteKey(HKEY key, const std::wstring& subKey) {
    HKEY__ k;
    if (!Resolve(key, k)) return ERROR_INVALID_HANDLE;
    const auto parts = Split(subKey.c_str());
    // HKEY_LOCAL_MACHINE with an empty subkey counts 1 + 0 = 1 and is refused. This also means
    // that the full path below has at least two names, so a parent remains after the last one is
    // removed.
    if (k.path.size() + parts.size() <= 1) return ERROR_ACCESS_DENIED;  // a hive itself
    if (const LONG fault = win32::detail::InjectedRegistryFault(RegistryCall::DeleteKey)) {
        return fault;
    }
    return RegistryStore::Update(k.computer, [&](RegNode& root, bool& changed) {
        std::vector<std::wstring> path = k.path;
        path.insert(path.end(), parts.begin(), parts.end());
        const std::wstring last = path.back();
        path.pop_back();
        RegNode* parent = root.Find(path);
        // Tells a handle whose own key has gone from a subkey that was never there; the two give
        // different errors.
        if (!root.Find(k.path)) return ERROR_KEY_DELETED;
        RegNode* victim = parent ? parent->Child(last) : nullptr;
        if (!victim) return ERROR_FILE_NOT_FOUND;
        // Only a key without subkeys can be deleted, so a tree has to be removed from its leaves
        // upward. Values do not prevent it.
        if (!victim->children.empty()) return ERROR_ACCESS_DENIED;
        // The path has lost its last name by now, so size 2 means a hive and SOFTWARE. The hive
        // itself is not compared, so the rule holds under each of them. HKEY_CLASSES_ROOT depends
        // on this key in the machine hive.
        if (path.size() == 2 && win32::detail::EqualNoCase(path[1], L"SOFTWARE") &&
            win32::detail::EqualNoCase(last, L"Classes")) {
            return ERROR_ACCESS_DENIED;  // the classes root stays
        }
        // The children are keyed by upper-cased name, so the key is built the same way here. The
        // erased node must not be used afterwards.
        parent->children.erase(win32::detail::Upper(last));
        changed = true;
        return ERROR_SUCCESS;
    });
}

// The count is in characters, with the terminator on the way in and without it on the way out:
// "Run" needs 4 and reports 3. If the buffer is too small, neither it nor the count is changed.
LONG CopyName(const std::wstring& name, LPWSTR buffer, LPDWORD chars) {
    if (!buffer || !chars) return ERROR_INVALID_PARAMETER;
    if (*chars < name.size() + 1) return ERROR_MORE_DATA;
    std::memcpy(buffer, name.c_str(), (name.size() + 1) * sizeof(wchar_t));
    *chars = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}
}  // namespace

extern "C" {

LSTATUS RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult) {
    return OpenKey(hKey, nullptr, lpSubKey, samDesired, phkResult);
}

LSTATUS RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult) {
    // A null subkey becomes an empty string, which opens the key itself just as null does in the W
    // form.
    const std::wstring sub = Wide(lpSubKey);
    return OpenKey(hKey, &sub, nullptr, samDesired, phkResult);
}

LSTATUS RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, LPWSTR, DWORD, REGSAM samDesired,
                        LPSECURITY_ATTRIBUTES, PHKEY phkResult, LPDWORD lpdwDisposition) {
    // Unlike opening, creating needs a subkey pointer; an empty string is accepted and gives
    // another handle to the parent key.
    if (!lpSubKey) return ERROR_INVALID_PARAMETER;
    return CreateKey(hKey, lpSubKey, samDesired, phkResult, lpdwDisposition);
}

LSTATUS RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, LPSTR, DWORD, REGSAM samDesired,
                        LPSECURITY_ATTRIBUTES, PHKEY phkResult, LPDWORD lpdwDisposition) {
    if (!lpSubKey) return ERROR_INVALID_PARAMETER;
    return CreateKey(hKey, Wide(lpSubKey), samDesired, phkResult, lpdwDisposition);
}

LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData,
                         LPDWORD lpcbData) {
    // A null name means the value with the empty name, the key's default value. The other value
    // calls treat null the same way.
    return QueryValue(hKey, lpValueName ? lpValueName : L"", true, lpType, lpData, lpcbData);
}

LSTATUS RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData,
                         LPDWORD lpcbData) {
    return QueryValue(hKey, Wide(lpValueName), false, lpType, lpData, lpcbData);
}

LSTATUS RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData,
                       DWORD cbData) {
    return SetValue(hKey, lpValueName ? lpValueName : L"", dwType, lpData, cbData, true);
}

LSTATUS RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData,
                       DWORD cbData) {
    // Narrow names and strings are read as UTF-8, and the size counts bytes.
    return SetValue(hKey, Wide(lpValueName), dwType, lpData, cbData, false);
}

LSTATUS RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName) {
    return DeleteValue(hKey, lpValueName ? lpValueName : L"");
}

LSTATUS RegDeleteValueA(HKEY hKey, LPCSTR lpValueName) {
    return DeleteValue(hKey, Wide(lpValueName));
}

LSTATUS RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey) {
    if (!lpSubKey) return ERROR_INVALID_PARAMETER;
    return DeleteKey(hKey, lpSubKey);
}

LSTATUS RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey) {
    if (!lpSubKey) return ERROR_INVALID_PARAMETER;
    return DeleteKey(hKey, Wide(lpSubKey));
}

LSTATUS RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD,
                      LPWSTR lpClass, LPDWORD lpcchClass, PFILETIME lpftLastWriteTime) {
    HKEY__ k;
    if (!Resolve(hKey, k)) return ERROR_INVALID_HANDLE;
    if (!(k.access & KEY_ENUMERATE_SUB_KEYS)) return ERROR_ACCESS_DENIED;
    return RegistryStore::Read(k.computer, [&](RegNode& root) {
        RegNode* node = root.Find(k.path);
        if (!node) return ERROR_KEY_DELETED;
        if (dwIndex >= node->children.size()) return ERROR_NO_MORE_ITEMS;
        auto it = node->children.begin();
        // The children have no direct access by index, so the iterator walks there from the start.
        // An index holds only while no key is added or removed.
        std::advance(it, dwIndex);
        const LONG rc = CopyName(it->second->name, lpName, lpcchName);
        if (rc != ERROR_SUCCESS) return rc;
        // No class is kept for a key, so an empty one is reported.
        if (lpClass && lpcchClass && *lpcchClass > 0) {
            lpClass[0] = 0;
            *lpcchClass = 0;
        }
        // No write time is kept either; the caller gets zero.
        if (lpftLastWriteTime) *lpftLastWriteTime = FILETIME{0, 0};
        return ERROR_SUCCESS;
    });
}

LSTATUS RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName,
                      LPDWORD, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
    HKEY__ k;
    if (!Resolve(hKey, k)) return ERROR_INVALID_HANDLE;
    if (!(k.access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    return RegistryStore::Read(k.computer, [&](RegNode& root) {
        RegNode* node = root.Find(k.path);
        if (!node) return ERROR_KEY_DELETED;
        if (dwIndex >= node->values.size()) return ERROR_NO_MORE_ITEMS;
        const RegValue& v = node->values[dwIndex];
        const LONG rc = CopyName(v.name, lpValueName, lpcchValueName);
        // The name comes first: if it does not fit, the type and data outputs are left untouched.
        return rc != ERROR_SUCCESS ? rc : CopyOut(v, true, lpType, lpData, lpcbData);
    });
}

LSTATUS RegCloseKey(HKEY hKey) {
    if (IsPredefined(hKey)) return ERROR_SUCCESS;
    std::lock_guard<std::mutex> lock(g_handlesLock);
    // Erasing is also the validity test. A second close of the same handle finds nothing and
    // returns an error instead of deleting twice.
    if (!hKey || g_handles.erase(hKey) == 0) return ERROR_INVALID_HANDLE;
    // Still under the lock, so Resolve is never in the middle of copying this key.
    delete hKey;
    return ERROR_SUCCESS;
}

LSTATUS RegConnectRegistryW(LPCWSTR lpMachineName, HKEY hKey, PHKEY phkResult) {
    if (!phkResult) return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    // Only the four hives can be opened on a computer; an ordinary open key is refused. The test
    // also keeps PredefinedPath from taking an unknown key for HKEY_USERS.
    if (hKey != HKEY_LOCAL_MACHINE && hKey != HKEY_USERS && hKey != HKEY_CURRENT_USER &&
        hKey != HKEY_CLASSES_ROOT) {
        return ERROR_INVALID_HANDLE;
    }
    std::wstring name = lpMachineName ? lpMachineName : L"";
    while (!name.empty() && name[0] == L'\\') name.erase(0, 1);
    // A null or empty name, or one made only of backslashes, means this computer.
    if (name.empty()) name = win32::detail::LocalComputerName();
    // A computer the store does not know is reported as an unreachable network path. For a known
    // one the caller gets a new handle with full access, to be closed with RegCloseKey like any
    // other.
    if (!RegistryStore::Known(name)) return ERROR_BAD_NETPATH;
    *phkResult = NewHandle(HKEY__{win32::detail::Upper(name), PredefinedPath(hKey), KEY_ALL_ACCESS});
    return ERROR_SUCCESS;
}

}  // extern "C"
