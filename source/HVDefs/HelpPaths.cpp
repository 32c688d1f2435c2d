/*
 * Works out where help files, images, modules and manuals lie for the current language and hands
 * the paths back as BSTRs. Most lookups try the language folder first and otherwise return a path
 * in the source tree without testing it, so a result may name no file; the manual search tests its
 * candidates and gives null when none exists. The last two functions switch the host application's
 * help file to this product's and back. They share the saved host path, so the switch has to run
 * before the way back has any effect.
 */
#include <cstdlib>
#include <cwctype>
#include <string>

#include "Folders.h"
#include "HVDefs.h"
#include "ProductConstants.h"
#include "mfc/app.h"
#include "win32/wcrt.h"

namespace {
using namespace hvdefs::detail;

// The online documentation service; the manual's version and language follow.
constexpr const wchar_t* kOnlineHelpBase = L"https://help.qelto.example/halmira/";
constexpr const wchar_t* kDeveloperTree = L"\\HALVET\\";
constexpr const wchar_t* kDeveloperManuals = L"R.VRAK";

struct ShortManualName {
    const wchar_t* longPrefix;
    const wchar_t* shortForm;
};
// Rows are tried from the top and the first matching prefix wins, so a prefix that begins another
// one would have to stand below it.
constexpr ShortManualName kShortManualNames[] = {
    {L"TechnicalReference_HTML", L"TR_HTML"},
    {L"Tutorial_HTML", L"T_HTML"},
    {L"UserGuide_HTML", L"UG_HTML"},
    {L"Validations_HTML", L"V_HTML"},
};

// Empty means that nothing has been saved yet; both switching functions test for that.
std::wstring g_savedHelpPath;  // the host's own help file, kept from the first switch

// Mode 0 asks only whether the path exists, so a folder passes as well as a file.
bool Exists(const std::wstring& path) { return _waccess(path.c_str(), 0) == 0; }

// The BSTR is a fresh allocation that the receiver has to release.
BSTR Result(const std::wstring& text) { return SysAllocString(text.c_str()); }

std::wstring SourceTree() { return ParentOfTopFolder() + L"\\source\\L_A_N_G\\"; }

// A null or empty name gives null. Otherwise the fallback path is returned even if nothing lies
// there.
BSTR InLanguageFolder(const wchar_t* name, const std::wstring& fallbackFolder) {
    if (!name || !*name) return nullptr;
    const std::wstring candidate = CurrentLanguageFolder() + L"\\" + name;
    if (Exists(candidate)) return Result(candidate);
    return Result(fallbackFolder + L"\\" + name);
}

std::wstring ReplaceAll(std::wstring text, const std::wstring& from, const std::wstring& to) {
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not replaced again. An empty search text would match everywhere and keep the loop
    // running.
    for (size_t at = text.find(from); at != std::wstring::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The short form of a manual name, or empty when no row's prefix matches.
std::wstring ShortForm(const std::wstring& name) {
    for (const auto& row : kShortManualNames) {
        if (name.compare(0, std::wcslen(row.longPrefix), row.longPrefix) == 0) {
            // For example, UserGuide_HTML\a.htm becomes UG_HTML\a.htm. A later repeat of the long
            // prefix in the name is shortened too.
            return ReplaceAll(name, row.longPrefix, row.shortForm);
        }
    }
    return L"";
}

std::wstring Lower(std::wstring text) {
    for (auto& c : text) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return text;
}

void ReplaceHelpPath(CWinApp& app, const wchar_t* path) {
    // The old path is freed before the new one is copied, so path must not point into the
    // application's own string. The copy comes from the malloc family, which matches the free here
    // on the next switch.
    std::free(const_cast<wchar_t*>(app.m_pszHelpFilePath));
    app.m_pszHelpFilePath = _wcsdup(path);
}
}  // namespace

extern "C" {

BSTR GetHVHelpPathCadAware_s(int productCode) {
    const std::wstring file = GetHelpFileName(productCode);
    const std::wstring candidate = CurrentLanguageFolder() + L"\\" + file;
    if (Exists(candidate)) return Result(candidate);
    return Result(SourceTree() + CurrentLanguage() + L"\\Docs\\" + file);
}

BSTR GetHVHelpPath_s() { return GetHVHelpPathCadAware_s(GetHVProductName()); }

BSTR GetTVHelpPath_s() { return Result(TakeString(GetTVResDir_s()) + L"\\torvapp.chm"); }

BSTR GetOLVAPIHelpPath_s() {
    // Codes from 1100 up get the English HTML index whatever the language is. Lower ones, such as
    // 1002, get the help file of the current language.
    if (PrjAliasID() >= kVariantSplit) {
        const std::wstring candidate = LanguageFolder(L"english\\apihelp\\html\\index.html");
        if (Exists(candidate)) return Result(candidate);
        return Result(SourceTree() + L"english\\Docs\\apihelp\\html\\index.html");
    }
    const std::wstring candidate = CurrentLanguageFolder() + L"\\" + GetAPIHelpFileName();
    if (Exists(candidate)) return Result(candidate);
    return Result(SourceTree() + CurrentLanguage() + L"\\Docs\\" + GetAPIHelpFileName());
}

BSTR GetPath2Image_s(const wchar_t* name) { return InLanguageFolder(name, SourceTree() + L"pics"); }

BSTR GetPath2PlatformDependentModule_s(const wchar_t* name) {
    return InLanguageFolder(name, ParentOfTopFolder() + L"\\64\\lang\\" + CurrentLanguage());
}

BSTR GetPath2PlatformIndependentModule_s(const wchar_t* name) {
    return InLanguageFolder(name, SourceTree() + CurrentLanguage());
}

BSTR GetPath2Manual_s(const wchar_t* name) {
    if (!name || !*name) return nullptr;
    const std::wstring wanted = name;
    const std::wstring lang = CurrentLanguage();
    const std::wstring userFolder = LanguageFolder(lang);
    const std::wstring englishFolder = LanguageFolder(L"English");
    const bool shortVariant = ShortManualNamesAllowed(PrjAliasID());
    // Short names are tried only if the variant permits them and the name contains _HTML.
    const bool shortAllowed = shortVariant && wanted.find(L"_HTML") != std::wstring::npos;
    // The current language comes before English, and within each language the full name comes
    // before the short one. The first existing candidate ends the search.
    for (int pass = 0; pass < 2; ++pass) {
        for (int form = 0; form < (shortAllowed ? 2 : 1); ++form) {
            std::wstring t = form == 0 ? wanted : ShortForm(wanted);
            // A name can contain _HTML and still match no row; its short form is then empty and is
            // skipped.
            if (t.empty()) continue;
            std::wstring folder;
            const size_t tree = userFolder.find(kDeveloperTree);
            // The user folder decides the layout for both passes. With D:\HALVET\lang the marker
            // is found at 2, so the base becomes D:\R.VRAK and the manuals are sought in
            // D:\R.VRAK\Manuals plus the language.
            if (tree != std::wstring::npos) {
                const std::wstring base = userFolder.substr(0, tree) + L"\\" + kDeveloperManuals;
                folder = base + L"\\Manuals\\" + (pass == 0 ? lang : L"English");
            } else {
                folder = pass == 0 ? userFolder : englishFolder;
                // The name is rebuilt on every round, so the Docs prefix is added only once.
                if (shortVariant) t = L"Docs\\" + t;
            }
            const std::wstring candidate = folder + L"\\" + t;
            if (Exists(candidate)) return Result(candidate);
        }
    }
    return nullptr;
}

BSTR GetPath2OnlineManual_s(const wchar_t* name) {
    const std::wstring page = name ? name : L"";
    std::wstring lang = Lower(CurrentLanguage());
    // 14 is the length of UserGuide_HTML. Only pages with that beginning keep any language; the
    // others keep English, Japanese or Korean and turn to English otherwise. A null name gives the
    // folder address alone.
    if (page.compare(0, 14, L"UserGuide_HTML") != 0 && lang != L"english" && lang != L"japanese" &&
        lang != L"korean") {
        lang = L"english";
    }
    return Result(std::wstring(kOnlineHelpBase) + PrjMAJOR() + L"/" + lang + L"/" + page);
}

void SetHalvetHelpPath() {
    CWinApp* app = AfxGetApp();
    if (!app) return;
    // Saved only while nothing is kept, so that a second call does not store this product's own
    // path as the host's.
    if (g_savedHelpPath.empty() && app->m_pszHelpFilePath) g_savedHelpPath = app->m_pszHelpFilePath;
    const std::wstring path = TakeString(GetHVHelpPath_s());
    ReplaceHelpPath(*app, path.c_str());
}

void SetDefaultTorvaneHelpPath() {
    CWinApp* app = AfxGetApp();
    // Without an earlier save there is nothing to restore. The saved text is kept, so switching
    // back and forth can be repeated.
    if (g_savedHelpPath.empty() || !app) return;
    ReplaceHelpPath(*app, g_savedHelpPath.c_str());
}

}  // extern "C"
