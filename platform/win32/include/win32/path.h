// Path helpers (shlwapi). Buffers are MAX_PATH characters, as on Windows.
#pragma once

#include "win32/types.h"

extern "C" {
WIN32_API BOOL PathFileExistsW(LPCWSTR pszPath);
WIN32_API BOOL PathCanonicalizeW(LPWSTR pszBuf, LPCWSTR pszPath);
WIN32_API LPWSTR PathAddBackslashW(LPWSTR pszPath);
}
