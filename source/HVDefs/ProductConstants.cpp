/*
 * Holds the product's names, versions and registry key texts, and derives the variant-dependent
 * ones from a single variant code. The exports pass that code to rule functions that take any
 * code, so a rule can be tried without changing the build. Help file names follow in a second
 * step, from the product code that the variant maps to.
 */
#include "ProductConstants.h"

#include "HVDefs.h"
#include "win32/wcrt.h"

namespace hvdefs::detail {
namespace {
// This code selects the product code, the host's registry keys and the manual naming together. The
// name and version texts below are separate literals and do not follow it.
constexpr int kVariant = 1002;
constexpr DWORD kKeyChars = 260;

bool Between(int v, int low, int high) { return v >= low && v <= high; }
}  // namespace

int ProductCodeOf(int v) {
    if (Between(v, 1000, 1099)) return 0;
    if (Between(v, 1300, 1399)) return 4;
    if (Between(v, 1100, 1199)) return 1;
    // Takes what the ranges above leave below 2000: 1250 and 1450 give 0, while 1350 has already
    // given 4 and 1150 has given 1. It must therefore stay behind those tests.
    if (v < 2000) return 0;
    if (Between(v, 2000, 2999)) return 2;
    if (Between(v, 3000, 3999)) return 3;
    // The 4000 block is split: 4099 gives 7 and 4100 gives 11.
    if (Between(v, 4000, 4099)) return 7;
    if (Between(v, 4100, 4999)) return 11;
    if (Between(v, 5000, 5999)) return 8;
    return 0;
}

const wchar_t* HostKeyTextOf(int v, bool machineAddIns) {
    // From the split on, machineAddIns has no influence; below it, the flag selects the longer key
    // with the release name.
    if (v >= kVariantSplit) return L"Olvar\\Rennic.Base.2406";
    return machineAddIns ? L"Torvane\\Torvane 2025" : L"Torvane";
}

bool LanguageBaseIsTop(int v) { return Between(v, 2000, 2999); }

bool ShortManualNamesAllowed(int v) { return Between(v, 1000, 1099); }

// Each key-text export formats into its own buffer on every call.
const wchar_t* FormatKey(wchar_t* buffer, const wchar_t* format, bool machineAddIns) {
    // The buffer must hold kKeyChars characters, since that size is passed on whatever the real
    // one is.
    swprintf_s(buffer, kKeyChars, format, HostKeyTextOf(PrjAliasID(), machineAddIns));
    return buffer;
}
}  // namespace hvdefs::detail

extern "C" {
int PrjAliasID() { return hvdefs::detail::kVariant; }
int PrjDate365() { return 6675; }
int PrjDateYear() { return 2025; }
const wchar_t* PrjName() { return L"Halmira"; }
const wchar_t* PrjNameEx() { return L"Halmira 2025"; }
const wchar_t* PrjNameHAbout() { return L"Halmira 2025"; }
const wchar_t* PrjNameHAboutBranded() { return L"Halmira 2025"; }
const wchar_t* PrjNameSolverRegistry() { return L"Halmira 2025_2"; }
const wchar_t* PrjMAJOR() { return L"2025"; }
const wchar_t* PrjMINOR() { return L"2"; }
const wchar_t* PrjSPVer() { return L"2.0"; }
const wchar_t* PrjSEPAR() { return L" SP"; }
const wchar_t* PrjGSEPAR() { return L" "; }
const wchar_t* PrjADD() { return L".0"; }
const wchar_t* AppIDStandAloneSlv() { return L""; }
const wchar_t* PrjBrandedPrefix() { return L""; }
const wchar_t* PrjForCadSuffix() { return L""; }
const wchar_t* PrjForCadSuffixCadAware() { return L""; }
const wchar_t* StandAloneSlvServiceName() { return L"Remote Solver for Halmira 2025"; }
const wchar_t* SCMBranchName() { return L"git--rennic_2406.6675_06.01.2025"; }
const wchar_t* SoftName() { return L"SOFTWARE\\Qelto\\Nerith_Halvet 2025"; }
const wchar_t* AddInsTitle() { return L"Torvane Halmira 2025"; }
const wchar_t* AddInsDesc() { return L"Torvane Halmira 2025 - Fluid Flow Analysis for Torvane"; }
const wchar_t* AddInsGuid() { return L"{D08D09B9-5944-48DF-9269-936C312A2FEE}"; }
const wchar_t* AddIns_TITLE() { return L"Title"; }
const wchar_t* AddIns_DESC() { return L"Description"; }

const wchar_t* TV_reg_root() {
    // The buffer outlives the call, so the caller must not free the pointer. Variant 1002 gives
    // SOFTWARE\Torvane.
    static wchar_t buffer[hvdefs::detail::kKeyChars];
    return hvdefs::detail::FormatKey(buffer, L"SOFTWARE\\%s", false);
}

const wchar_t* cu_TV_addins() {
    static wchar_t buffer[hvdefs::detail::kKeyChars];
    return hvdefs::detail::FormatKey(buffer, L"SOFTWARE\\%s\\AddInsStartup", false);
}

const wchar_t* lm_TV_addins() {
    static wchar_t buffer[hvdefs::detail::kKeyChars];
    // The true flag adds the release level: variant 1002 gives SOFTWARE\Torvane\Torvane
    // 2025\AddIns.
    return hvdefs::detail::FormatKey(buffer, L"SOFTWARE\\%s\\AddIns", true);
}

int GetHVProductName() { return hvdefs::detail::ProductCodeOf(PrjAliasID()); }
}  // extern "C"

const wchar_t* GetHelpFileName(int productCode) {
    switch (productCode) {
        case 1: return L"RENNICA.chm";
        case 2: return L"RENNICB.chm";
        case 3: return L"RENNICC.chm";
        case 4: return L"Breezel.chm";
        case 7:
        case 11: return L"RENNICD.chm";
        case 8: return L"RENNICE.chm";
        case 10: return L"RENNICF.chm";
        // Product code 0 ends here, as does any code without a case of its own.
        default: return L"Halvet.chm";
    }
}

const wchar_t* GetAPIHelpFileName() { return L"CHVAPI.chm"; }
