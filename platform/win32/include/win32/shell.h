// Special folders (shell32).
#pragma once

#include "win32/types.h"

constexpr int CSIDL_APPDATA = 0x001a;
constexpr int CSIDL_LOCAL_APPDATA = 0x001c;
constexpr int CSIDL_COMMON_APPDATA = 0x0023;

extern "C" {
// pszPath holds MAX_PATH characters.
WIN32_API BOOL SHGetSpecialFolderPathW(HWND hwnd, LPWSTR pszPath, int csidl, BOOL fCreate);
}
