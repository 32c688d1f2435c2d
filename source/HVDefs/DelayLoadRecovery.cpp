// Recovery from a failed delayed load: the module's libraries are searched in
// the folders where the fluid-flow module keeps them.
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "HVDefs.h"
#include "Toolkit.h"
#include "mfc/app.h"
#include "win32/errors.h"
#include "win32/file.h"
#include "win32/hostpath.h"
#include "win32/message.h"
#include "win32/module.h"
#include "win32/wcrt.h"

namespace {
constexpr DWORD kModuleTable = 8192;
constexpr const char* kToolkitDll = "QRD_Toolkit.dll";
// Thrown by value as a LONG, so a handler has to catch exactly that type.
constexpr LONG kToolkitMissing = 9;

std::wstring FolderOf(const std::wstring& path) {  // up to and including the last backslash
    const size_t slash = path.rfind(L'\\');
    return slash == std::wstring::npos ? L"" : path.substr(0, slash + 1);
}

bool Exists(const std::wstring& path) { return _waccess(path.c_str(), 0) == 0; }

std::wstring ModulePath(HMODULE module) {
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(module, path, MAX_PATH);
    // A result of MAX_PATH or more means the path was cut off, so it counts as a failure and gives
    // an empty string.
    return n == 0 || n >= MAX_PATH ? L"" : std::wstring(path, n);
}

// The module folders from the last loaded to the first, three places each.
std::wstring SearchModules(const std::wstring& dll, std::wstring candidate) {
    std::vector<HMODULE> modules(kModuleTable);
    DWORD needed = 0;
    constexpr auto kTableBytes = static_cast<DWORD>(kModuleTable * sizeof(HMODULE));
    if (!EnumProcessModules(GetCurrentProcess(), modules.data(), kTableBytes, &needed)) {
        return candidate;
    }
    // needed describes all loaded modules and can exceed the table, so the count is limited to the
    // entries really stored.
    const DWORD stored = std::min<DWORD>(needed / static_cast<DWORD>(sizeof(HMODULE)), kModuleTable);
    const std::wstring variant = std::to_wstring(PrjAliasID());
    // The test comes before the decrement, which suits an unsigned index: three modules are
    // visited as 2, 1, 0, and an empty table not at all.
    for (DWORD i = stored; i-- > 0;) {
        const std::wstring folder = FolderOf(ModulePath(modules[i]));
        if (folder.empty()) continue;
        for (const std::wstring& place : {folder + dll, folder + L"..\\..\\" + variant + L"\\bin\\" + dll,
                                          folder + L"..\\..\\64\\bin\\" + dll}) {
            candidate = place;
            if (Exists(candidate)) return candidate;
        }
    }
    // When nothing was found this is the last place tried, so the caller has to test for existence
    // again.
    return candidate;
}

// Makes the candidate's folder current while loading and then restores the old one, since the
// current directory belongs to the whole process. Without a saved directory to return to, no load
// is attempted.
HMODULE LoadFrom(const std::wstring& candidate) {
    wchar_t saved[MAX_PATH];
    const DWORD n = GetCurrentDirectoryW(MAX_PATH, saved);
    if (n == 0 || n >= MAX_PATH) return nullptr;
    const size_t slash = candidate.rfind(L'\\');
    if (slash != std::wstring::npos) SetCurrentDirectoryW(candidate.substr(0, slash).c_str());
    HMODULE module = LoadLibraryExW(candidate.c_str(), nullptr,
                                    LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    const DWORD error = GetLastError();
    SetCurrentDirectoryW(saved);
    // Restoring the directory may change the last error, and FailedLibrary reports the one from
    // the load.
    SetLastError(error);
    return module;
}

std::string Narrow(const char* format, const char* a, const char* b) {
    char text[1024];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// Tries the importing module's folder first, then the loaded modules' folders if hmodCur is null,
// then the installed binary folder for libraries other than hvdefs.dll. A returned module handle
// makes the delay-load helper carry on with it; null leaves the failure standing.
FARPROC FailedLibrary(DelayLoadInfo* info) {
    const std::string dllName = info->szDll ? info->szDll : "";
    const std::wstring dll = win32::WideText(dllName);
    const std::wstring own = ModulePath(info->hmodCur);
    if (own.empty()) return nullptr;
    std::wstring candidate = FolderOf(own) + dll;
    if (!Exists(candidate) && !info->hmodCur) candidate = SearchModules(dll, candidate);
    if (!Exists(candidate) && _wcsicmp(dll.c_str(), L"hvdefs.dll") != 0) {
        BSTR bin = GetHVBinDir_s();
        candidate = std::wstring(bin ? bin : L"") + L"\\" + dll;
        SysFreeString(bin);
    }
    const bool toolkit = dllName == kToolkitDll;
    if (!toolkit) hvdefs::detail::LogFormatted(0, L"Delay loading: \"%s\"", candidate.c_str());
    if (HMODULE module = LoadFrom(candidate)) return reinterpret_cast<FARPROC>(module);
    // The toolkit's absence is signalled by an exception instead of a log entry and a box, so
    // callers can handle it.
    if (toolkit) throw kToolkitMissing;
    char text[1024];
    std::snprintf(text, sizeof text, "Can't load dll '%s': error = %i", dllName.c_str(),
                  static_cast<int>(GetLastError()));
    hvdefs::detail::LogNarrow(2, text);
    AfxMessageBox(text, MB_OK);
    return nullptr;
}

FARPROC FailedFunction(DelayLoadInfo* info) {
    // An import by ordinal has no name, so fImportByName is tested before szProcName is read; the
    // text then ends after the two colons.
    const std::string text = Narrow("Can't load function '%s::%s'", info->szDll ? info->szDll : "",
                                    info->dlp.fImportByName && info->dlp.szProcName ? info->dlp.szProcName : "");
    hvdefs::detail::LogNarrow(2, text.c_str());
    AfxMessageBox(text.c_str(), MB_OK);
    return nullptr;
}
}  // namespace

// Other notifications get null, which leaves the helper's default behaviour in place.
FARPROC DelayLoadFailureHook(unsigned notification, DelayLoadInfo* info) {
    if (!info) return nullptr;
    if (notification == dliFailLoadLib) return FailedLibrary(info);
    if (notification == dliFailGetProc) return FailedFunction(info);
    return nullptr;
}
