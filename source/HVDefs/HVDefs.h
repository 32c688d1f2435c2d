// The fluid-flow module's definitions: product constants, registry helpers,
// folders, help paths and message boxes. Names ending in _s return a new
// system string that the caller frees with SysFreeString.
#pragma once

#include "win32/bstr.h"
#include "win32/registry.h"
#include "win32/types.h"

// Keeps the functions exported when the build hides symbols by default; extern "C" leaves their
// names undecorated for lookup by name.
#define HVDEFS_API __attribute__((visibility("default")))

extern "C" {
// Product constants and variant rules.
HVDEFS_API int PrjAliasID();
HVDEFS_API int PrjDate365();
HVDEFS_API int PrjDateYear();
HVDEFS_API const wchar_t* PrjName();
// Also a folder level in the data paths, so changing the text moves the cache, layout and chemical
// table folders.
HVDEFS_API const wchar_t* PrjNameEx();
HVDEFS_API const wchar_t* PrjNameHAbout();
HVDEFS_API const wchar_t* PrjNameHAboutBranded();
HVDEFS_API const wchar_t* PrjNameSolverRegistry();
HVDEFS_API const wchar_t* PrjMAJOR();
HVDEFS_API const wchar_t* PrjMINOR();
HVDEFS_API const wchar_t* PrjSPVer();
HVDEFS_API const wchar_t* PrjSEPAR();
HVDEFS_API const wchar_t* PrjGSEPAR();
HVDEFS_API const wchar_t* PrjADD();
HVDEFS_API const wchar_t* AppIDStandAloneSlv();
HVDEFS_API const wchar_t* PrjBrandedPrefix();
HVDEFS_API const wchar_t* PrjForCadSuffix();
HVDEFS_API const wchar_t* PrjForCadSuffixCadAware();
HVDEFS_API const wchar_t* StandAloneSlvServiceName();
HVDEFS_API const wchar_t* SCMBranchName();
// GetBinFolder reads its BIN value from this key, so changing it affects the binary folder as
// well.
HVDEFS_API const wchar_t* SoftName();
HVDEFS_API const wchar_t* AddInsTitle();
HVDEFS_API const wchar_t* AddInsDesc();
HVDEFS_API const wchar_t* AddInsGuid();
HVDEFS_API const wchar_t* AddIns_TITLE();
HVDEFS_API const wchar_t* AddIns_DESC();
HVDEFS_API const wchar_t* TV_reg_root();
HVDEFS_API const wchar_t* cu_TV_addins();
HVDEFS_API const wchar_t* lm_TV_addins();
HVDEFS_API int GetHVProductName();

// Registry operations below SoftName().
HVDEFS_API BSTR GetRegVar_s(const wchar_t* valueName, const wchar_t* keySuffix, HKEY hive);
// No length is passed, so type and data together have to determine how much is stored.
HVDEFS_API int SetLocalUserRegistryValue(const wchar_t* valueName, const wchar_t* keySuffix,
                                         const void* data, int type);
HVDEFS_API int SetRegVar2(const wchar_t* valueName, const wchar_t* keySuffix, const void* data,
                          int type);
HVDEFS_API int DeleteLocalUserRegistryValue(const wchar_t* valueName, const wchar_t* keySuffix);
// The language getters call this themselves when they fall back to the machine's value or shorten
// a stored path.
HVDEFS_API void SetResDir(const wchar_t* language);
HVDEFS_API int RegDeleteKeyNetComputers(HKEY hive, const wchar_t* subKeyText, wchar_t* computerName);

// Install, language and data folders.
HVDEFS_API BSTR GetHVDir_s();
// Gives the install folder when no separate top folder is registered.
HVDEFS_API BSTR GetTopHVDir_s();
// Not a system string: it must not be freed, and it should be copied if it is needed beyond the
// next call.
HVDEFS_API const wchar_t* GetBinFolder();
// Without a registered install folder this is the API kit's path, which may be empty.
HVDEFS_API BSTR GetHVBinDir_s();
// May or may not end in a backslash, so check before appending a file name.
HVDEFS_API BSTR GetHVBinCommonDir_s();
// Returns a bare name such as german, even when the registry holds a full path.
HVDEFS_API BSTR GetCurrentLanguage_s();
HVDEFS_API BSTR GetTVResDir_s();
HVDEFS_API BSTR GetCompanyName_s();
// This folder and the next lie in the user's application data, are created on request and end in a
// backslash.
HVDEFS_API BSTR GetExternalChemBaseCacheDir_s();
HVDEFS_API BSTR GetMonitorLayoutsDir_s();
// Lies in the application data shared by all users and also ends in a backslash.
HVDEFS_API BSTR GetPath2ChemicalTableFolder_s();

// Help, manual and resource paths.
HVDEFS_API BSTR GetHVHelpPathCadAware_s(int productCode);
HVDEFS_API BSTR GetHVHelpPath_s();
HVDEFS_API BSTR GetTVHelpPath_s();
HVDEFS_API BSTR GetOLVAPIHelpPath_s();
HVDEFS_API BSTR GetPath2Image_s(const wchar_t* name);
HVDEFS_API BSTR GetPath2PlatformDependentModule_s(const wchar_t* name);
HVDEFS_API BSTR GetPath2PlatformIndependentModule_s(const wchar_t* name);
HVDEFS_API BSTR GetPath2Manual_s(const wchar_t* name);
HVDEFS_API BSTR GetPath2OnlineManual_s(const wchar_t* name);
HVDEFS_API void SetHalvetHelpPath();
HVDEFS_API void SetDefaultTorvaneHelpPath();

// Message boxes.
HVDEFS_API void msg_printf(const char* format, ...);
HVDEFS_API int msg_printf_ok_cancel(const char* format, ...);
HVDEFS_API void wmsg_printf(const wchar_t* format, ...);
// Unlike the other three it takes no variable arguments, so values have to be put into the text
// beforehand.
HVDEFS_API void err_msg_printf(const wchar_t* text);
}

// Internal: the help files of the product codes.
const wchar_t* GetHelpFileName(int productCode);
// Has C++ linkage and no export mark, unlike the functions above, so it is meant for use inside
// the module.
const wchar_t* GetAPIHelpFileName();
