/*
 * Writes and deletes the registry rows of the add-in's server, and ties this module to MFC while
 * it is loaded. DllInstall derives the server path from this module's own folder, writes the rows
 * of RegistrationRows in order and falls back on DllUnregisterServer when one cannot be written.
 * Writing and deleting both pick the hive through HiveOf, so a row is removed where it was put.
 * DllMain has to see the process attach first, because that fills in the module handle in
 * NwenrolDLL which DllInstall reads.
 */
#include <cstring>
#include <string>

#include "Registration.h"
#include "mfc/extension.h"
#include "nwenrol.h"
#include "win32/dllentry.h"
#include "win32/file.h"
#include "win32/module.h"
#include "win32/registry.h"
#include "win32/wcrt.h"

namespace {
using nwenrol::detail::RegistrationRow;

// While hModule is null, GetModuleFileNameA would return the path of the running program and not
// of this module.
AFX_EXTENSION_MODULE NwenrolDLL = {FALSE, nullptr, nullptr};

HKEY HiveOf(const RegistrationRow& row) { return row.machine ? HKEY_LOCAL_MACHINE : HKEY_CLASSES_ROOT; }

bool WriteRow(const RegistrationRow& row, const std::string& server) {
    HKEY key = nullptr;
    // An existing key is opened rather than refused, which lets several rows put different values
    // under one key.
    if (RegCreateKeyExA(HiveOf(row), row.key, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    const char* data = row.data ? row.data : server.c_str();
    // The size of a REG_SZ value includes its closing null, hence the + 1.
    const LONG rc = RegSetValueExA(key, row.value, 0, REG_SZ, reinterpret_cast<const BYTE*>(data),
                                   static_cast<DWORD>(std::strlen(data) + 1));
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

// Puts the saved current directory back when the install returns.
class CurrentDirectoryKeeper {
public:
    explicit CurrentDirectoryKeeper(const char* saved) : saved_(saved) {}
    ~CurrentDirectoryKeeper() { SetCurrentDirectoryA(saved_); }
    CurrentDirectoryKeeper(const CurrentDirectoryKeeper&) = delete;
    CurrentDirectoryKeeper& operator=(const CurrentDirectoryKeeper&) = delete;

private:
    const char* saved_;
};
}  // namespace

extern "C" {

HRESULT DllInstall(BOOL install, const wchar_t* command) {
    if (!install) return DllUnregisterServer();
    const wchar_t* cmd = command ? command : L"";

    // The module path and the server path share MAX_PATH characters: a path
    // that would not fit is refused before anything changes.
    char modulePath[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(NwenrolDLL.hModule, modulePath, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return S_FALSE;
    const char* separator = std::strrchr(modulePath, '\\');
    // The folder ends at whichever kind of separator comes last.
    if (const char* slash = std::strrchr(modulePath, '/'); slash > separator) separator = slash;
    if (!separator) return S_FALSE;
    const std::string folder(modulePath, static_cast<size_t>(separator - modulePath));
    // MAX_PATH is 260 and kServerFile has 11 characters: a folder of 248 gives 259 and leaves room
    // for the closing null, while one of 249 is refused.
    if (folder.size() + std::strlen(nwenrol::detail::kServerFile) >= MAX_PATH) return S_FALSE;
    char saved[MAX_PATH] = {};
    const DWORD savedLength = GetCurrentDirectoryA(MAX_PATH, saved);
    if (savedLength == 0 || savedLength >= MAX_PATH) return S_FALSE;

    // The keeper stores only the pointer, so saved must be declared before it and thus outlive it.
    CurrentDirectoryKeeper keeper(saved);
    SetCurrentDirectoryA(folder.c_str());
    std::string server = folder + nwenrol::detail::kServerFile;
    if (_wcsicmp(cmd, L"oem") == 0) return S_OK;
    if (_wcsicmp(cmd, L"relative") == 0) server = nwenrol::detail::kRelativeServer;

    RegDeleteKeyA(HKEY_LOCAL_MACHINE, nwenrol::detail::kLegacyKey);
    for (const RegistrationRow& row : nwenrol::detail::RegistrationRows()) {
        if (!WriteRow(row, server)) {
            DllUnregisterServer();
            return SELFREG_E_CLASS;
        }
    }
    return S_OK;
}

// Registration happens through DllInstall alone.
HRESULT DllRegisterServer() { return S_OK; }

HRESULT DllUnregisterServer() {
    const auto rows = nwenrol::detail::RegistrationRows();
    HRESULT result = S_OK;
    // RegDeleteKeyA refuses a key that still has subkeys. The table lists parents before their
    // subkeys, so walking it backwards deletes the subkeys first.
    for (size_t i = rows.size(); i-- > 0;) {
        bool sharedWithLater = false;
        for (size_t j = i + 1; j < rows.size(); ++j) {
            sharedWithLater = sharedWithLater || (rows[j].machine == rows[i].machine &&
                                                  std::strcmp(rows[j].key, rows[i].key) == 0);
        }
        // A key named by several rows is deleted once, at its last row; a second attempt would
        // fail and turn the result into S_FALSE.
        if (sharedWithLater) continue;
        if (RegDeleteKeyA(HiveOf(rows[i]), rows[i].key) != ERROR_SUCCESS) result = S_FALSE;
    }
    return result;
}

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
    if (dwReason == DLL_PROCESS_ATTACH) {
        // The framework's list of extension libraries owns the new record
        // until AfxTermExtensionModule.
        if (AfxInitExtensionModule(NwenrolDLL, hInstance)) new CDynLinkLibrary(NwenrolDLL);
    } else if (dwReason == DLL_PROCESS_DETACH) {
        AfxTermExtensionModule(NwenrolDLL);
    }
    return TRUE;
}

}  // extern "C"

WIN32_DLL_ENTRY(DllMain)
