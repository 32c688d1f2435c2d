// The folder values the folder and help getters share, computed afresh on
// every use.
#pragma once

#include <string>

namespace hvdefs::detail {
std::wstring Trimmed(const std::wstring& text);
std::wstring TakeString(wchar_t* bstr);  // copies a system string and frees it
std::wstring InstallFolder();
std::wstring TopFolder();
std::wstring ParentOfTopFolder();
std::wstring CurrentLanguage();
std::wstring LanguageFolder(const std::wstring& language);
std::wstring CurrentLanguageFolder();
}  // namespace hvdefs::detail
