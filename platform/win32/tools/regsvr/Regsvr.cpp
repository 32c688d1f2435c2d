/*
 * Loads one library, calls its registration entry points by name and reports each outcome in a
 * message box. Parse fills an Options record, which then decides which entry points run and
 * whether Report shows anything. The first failure stops the later calls and fixes the exit code,
 * and the library stays loaded until the last call has returned.
 */
#include "Regsvr.h"

#include <cwchar>

#include "win32/hostpath.h"
#include "win32/message.h"
#include "win32/module.h"
#include "win32/wcrt.h"

namespace win32::tools {
namespace {
using InstallEntry = HRESULT (*)(BOOL, const wchar_t*);
using ServerEntry = HRESULT (*)();

struct Options {
    bool unregister = false;
    bool silent = false;
    bool noServerEntry = false;
    bool install = false;
    std::wstring command;
    std::wstring library;
};

// Fills o as it goes, so a /s read before the failing argument still silences the usage box.
// Anything that is not a known switch counts as the library, and a second such argument is
// refused.
bool Parse(const std::vector<std::wstring>& args, Options& o) {
    for (const auto& a : args) {
        if (_wcsicmp(a.c_str(), L"/u") == 0) {
            o.unregister = true;
        } else if (_wcsicmp(a.c_str(), L"/s") == 0) {
            o.silent = true;
        } else if (_wcsicmp(a.c_str(), L"/n") == 0) {
            o.noServerEntry = true;
        } else if (_wcsnicmp(a.c_str(), L"/i", 2) == 0 && (a.size() == 2 || a[2] == L':')) {
            o.install = true;
            // /i:setup yields setup, while /i and /i: both yield an empty command.
            o.command = a.size() > 3 ? a.substr(3) : L"";
        } else if (o.library.empty()) {
            o.library = a;
        } else {
            return false;
        }
    }
    // /n without /i would leave no entry point to call, so it is refused.
    return !o.library.empty() && (!o.noServerEntry || o.install);
}

void Report(const Options& o, const std::wstring& text, UINT style) {
    if (!o.silent) MessageBoxW(nullptr, text.c_str(), L"regsvr", style);
}

std::wstring ResultText(const wchar_t* entry, const std::wstring& library, HRESULT hr) {
    wchar_t code[16];
    swprintf_s(code, 16, L"0x%08x", static_cast<unsigned>(hr));
    return std::wstring(entry) + L" in " + library +
           (FAILED(hr) ? L" failed with " + std::wstring(code) + L"." : L" succeeded.");
}
}  // namespace

RegsvrResult RunRegsvr(const std::vector<std::wstring>& args) {
    Options o;
    if (!Parse(args, o)) {
        Report(o, L"Usage: regsvr [/u] [/s] [/n] [/i[:command]] library", MB_ICONERROR);
        return {1, E_INVALIDARG};
    }
    // A slash without a colon marks a host path; C:/lib/a.dll has a drive and is passed on
    // unchanged.
    if (o.library.find(L'/') != std::wstring::npos && o.library.find(L':') == std::wstring::npos) {
        o.library = WindowsPath(HostText(o.library));
    }
    HMODULE module = LoadLibraryExW(o.library.c_str(), nullptr, 0);
    if (!module) {
        Report(o, L"The module " + o.library + L" failed to load.", MB_ICONERROR);
        return {3, E_FAIL};
    }
    RegsvrResult result{0, S_OK};
    auto call = [&](const char* name, const wchar_t* wideName, auto&& invoke) {
        // Skips this step once an earlier one failed, which keeps that step's exit code and
        // HRESULT.
        if (result.exitCode != 0) return;
        FARPROC entry = GetProcAddress(module, name);
        if (!entry) {
            Report(o, std::wstring(L"The entry point ") + wideName + L" was not found.", MB_ICONERROR);
            result = {4, E_FAIL};
            return;
        }
        result.result = invoke(entry);
        Report(o, ResultText(wideName, o.library, result.result),
               FAILED(result.result) ? MB_ICONERROR : MB_OK);
        // Success codes other than S_OK, such as S_FALSE, are kept in result but leave the exit
        // code at 0.
        if (FAILED(result.result)) result.exitCode = 5;
    };
    auto server = [](FARPROC entry) { return reinterpret_cast<ServerEntry>(entry)(); };
    auto install = [&](FARPROC entry) {
        return reinterpret_cast<InstallEntry>(entry)(o.unregister ? FALSE : TRUE, o.command.c_str());
    };
    // Unregistering runs the steps in the reverse order of registering: DllInstall comes first
    // here and last below.
    if (o.unregister) {
        if (o.install) call("DllInstall", L"DllInstall", install);
        if (!o.noServerEntry) call("DllUnregisterServer", L"DllUnregisterServer", server);
    } else {
        if (!o.noServerEntry) call("DllRegisterServer", L"DllRegisterServer", server);
        if (o.install) call("DllInstall", L"DllInstall", install);
    }
    FreeLibrary(module);
    return result;
}

}  // namespace win32::tools
