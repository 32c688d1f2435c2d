/*
 * Builds the product's install, binary, language and data folders from registry values and shell
 * folders. The exported getters return new system strings, and the internal helpers call those
 * same getters through TakeString, which copies and frees the result. Reading the language can
 * also write, because a missing or path-like user value is replaced through SetResDir. The data
 * folder getters create the folders they name.
 */
#include "Folders.h"

#include <cwctype>
#include <string>

#include "HVDefs.h"
#include "ProductConstants.h"
#include "Toolkit.h"
#include "common.src/registry_utils/registry_utils.h"
#include "win32/dllentry.h"
#include "win32/file.h"
#include "win32/module.h"
#include "win32/path.h"
#include "win32/shell.h"

namespace hvdefs::detail {
namespace {
constexpr const wchar_t* kApiKitKey = L"SOFTWARE\\Qelto\\Halmira 2025\\API SDK";

// Limits the developer mode message to one per process, although the folder is worked out on each
// call.
bool g_developerModeLogged = false;

// Removes a single backslash at most, so text ending in two keeps one.
std::wstring WithoutOneBackslash(std::wstring text) {
    if (!text.empty() && text.back() == L'\\') text.pop_back();
    return text;
}

std::wstring Machine(const wchar_t* value) { return TakeString(GetRegVar_s(value, L"", HKEY_LOCAL_MACHINE)); }

BSTR Result(const std::wstring& text) { return SysAllocString(text.c_str()); }

// The user's and the machine's "LangDir"; an empty user value takes the
// machine's, which is then saved for the user.
std::wstring UserLanguage() {
    std::wstring user = TakeString(GetRegVar_s(L"LangDir", L"", HKEY_CURRENT_USER));
    const std::wstring machine = Machine(L"LangDir");
    if (user.empty()) {
        user = machine;
        if (!machine.empty()) SetResDir(machine.c_str());
    }
    return user;
}

// Without a backslash rfind gives npos, and npos + 1 wraps to 0, so the whole text is returned.
std::wstring AfterLastBackslash(const std::wstring& text) { return text.substr(text.rfind(L'\\') + 1); }

std::wstring OwnFolder() {
    wchar_t path[MAX_PATH];
    // The address of a function in this module identifies the module itself; a null handle would
    // give the executable's folder instead.
    const HMODULE own = win32::detail::ModuleOfAddress(reinterpret_cast<const void*>(&GetHVBinCommonDir_s));
    const DWORD n = GetModuleFileNameW(own, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return L"";
    const std::wstring file(path, n);
    const size_t slash = file.rfind(L'\\');
    return slash == std::wstring::npos ? L"" : file.substr(0, slash);
}

BSTR UserDataFolder(const wchar_t* name) {
    wchar_t appData[MAX_PATH] = {};
    if (!SHGetSpecialFolderPathW(nullptr, appData, CSIDL_APPDATA, TRUE)) appData[0] = 0;
    const std::wstring company = TakeString(GetCompanyName_s());
    const std::wstring level1 = std::wstring(appData) + L"\\" + company + L"\\";
    const std::wstring level2 = level1 + PrjNameEx() + L"\\";
    const std::wstring level3 = level2 + name + L"\\";
    // CreateDirectoryW makes one level at a time, so parents come first. Results are ignored
    // because the folders usually exist already, and the path is returned either way.
    for (const auto& folder : {level1, level2, level3}) CreateDirectoryW(folder.c_str(), nullptr);
    return Result(level3);
}
}  // namespace

std::wstring Trimmed(const std::wstring& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && std::iswspace(static_cast<wint_t>(text[begin]))) ++begin;
    while (end > begin && std::iswspace(static_cast<wint_t>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

// Takes ownership, so the argument must not be used afterwards. Null gives an empty string.
std::wstring TakeString(wchar_t* bstr) {
    std::wstring text = bstr ? bstr : L"";
    SysFreeString(bstr);
    return text;
}

std::wstring InstallFolder() { return TakeString(GetHVDir_s()); }
std::wstring TopFolder() { return TakeString(GetTopHVDir_s()); }

// D:\Apps\Kit gives D:\Apps; text without a backslash is returned whole.
std::wstring ParentOfTopFolder() {
    const std::wstring top = TopFolder();
    const size_t slash = top.rfind(L'\\');
    return slash == std::wstring::npos ? top : top.substr(0, slash);
}

std::wstring CurrentLanguage() { return TakeString(GetCurrentLanguage_s()); }

std::wstring LanguageFolder(const std::wstring& language) {
    const std::wstring base = LanguageBaseIsTop(PrjAliasID()) ? TopFolder() : InstallFolder();
    // Base C:\Kit with german gives C:\Kit\lang\german. An empty language leaves C:\Kit\lang\,
    // whose final backslash the loop below removes.
    std::wstring folder = Trimmed(base + L"\\lang\\" + language);
    while (!folder.empty() && folder.back() == L'\\') folder.pop_back();
    return folder;
}

std::wstring CurrentLanguageFolder() { return LanguageFolder(CurrentLanguage()); }
}  // namespace hvdefs::detail

using namespace hvdefs::detail;

extern "C" {

BSTR GetHVDir_s() { return Result(WithoutOneBackslash(Trimmed(Machine(L"Path")))); }

BSTR GetTopHVDir_s() {
    std::wstring top = Machine(L"TopPath");
    if (top.empty()) top = InstallFolder();
    return Result(WithoutOneBackslash(Trimmed(top)));
}

const wchar_t* GetBinFolder() {
    // The buffer is shared by all calls, so a later call overwrites the text an earlier pointer
    // refers to.
    static wchar_t buffer[kRegStringChars];
    return ReadRegStringOnComputer(HKEY_LOCAL_MACHINE, SoftName(), L"BIN", buffer, nullptr) ? buffer : L"bin";
}

BSTR GetHVBinDir_s() {
    const std::wstring install = Trimmed(InstallFolder());
    if (install.empty()) {
        // Zeroed so that a failed read gives an empty folder. The kit's path is returned as
        // stored, with no binary folder appended.
        wchar_t kit[kRegStringChars] = {};
        ReadRegStringOnComputer(HKEY_LOCAL_MACHINE, kApiKitKey, L"Path", kit, nullptr);
        return Result(kit);
    }
    return Result(WithoutOneBackslash(install) + L"\\" + GetBinFolder());
}

BSTR GetHVBinCommonDir_s() {
    std::wstring folder = TakeString(GetHVBinDir_s());
    if (folder.empty()) folder = OwnFolder();
    // From C:\P\x\bin this leads to C:\P\64\bin\. If that folder exists it is returned with a
    // final backslash; otherwise the starting folder is returned unchanged.
    const std::wstring candidate = folder + L"\\..\\..\\64\\bin\\";
    if (!PathFileExistsW(candidate.c_str())) return Result(folder);
    wchar_t canonical[MAX_PATH] = {};
    if (!PathCanonicalizeW(canonical, candidate.c_str()) || !PathAddBackslashW(canonical)) return Result(folder);
    if (!g_developerModeLogged) {
        g_developerModeLogged = true;
        LogFormatted(0, L"Working in DEVELOPER mode. GetHVBinCommonDir() = \"%s\"", canonical);
    }
    return Result(canonical);
}

BSTR GetCurrentLanguage_s() {
    std::wstring user = UserLanguage();
    if (!user.empty() && user.back() == L'\\') user.pop_back();
    if (user.find(L'\\') != std::wstring::npos) {
        user = AfterLastBackslash(user);
        SetResDir(user.c_str());
    }
    return Result(user);
}

BSTR GetTVResDir_s() {
    const std::wstring path = Machine(L"Path");
    std::wstring user = UserLanguage();
    if (user.find(L'\\') != std::wstring::npos) {
        user = AfterLastBackslash(user);
        SetResDir(user.c_str());
    }
    return Result(WithoutOneBackslash(Trimmed(path + L"\\Torvane\\lang\\" + user)));
}

BSTR GetCompanyName_s() {
    // GetPath2ChemicalTableFolder_s repeats both names and the variant test, so a change here has
    // to be made there too.
    return Result(PrjAliasID() >= kVariantSplit ? L"Korrel" : L"Nerith Applications");
}

BSTR GetExternalChemBaseCacheDir_s() { return UserDataFolder(L"External DB Cache"); }

BSTR GetMonitorLayoutsDir_s() { return UserDataFolder(L"Monitor Layouts"); }

BSTR GetPath2ChemicalTableFolder_s() {
    wchar_t shared[MAX_PATH] = {};
    // A failed call may leave the buffer undefined, so it is emptied before use.
    if (!SHGetSpecialFolderPathW(nullptr, shared, CSIDL_COMMON_APPDATA, FALSE)) shared[0] = 0;
    const std::wstring company = std::wstring(shared) +
                                 (PrjAliasID() < kVariantSplit ? L"\\Nerith Applications\\" : L"\\Korrel\\");
    const std::wstring product = company + PrjNameEx() + L"\\";
    CreateDirectoryW(company.c_str(), nullptr);
    CreateDirectoryW(product.c_str(), nullptr);
    return Result(product);
}

}  // extern "C"
