// Directories and the current directory (kernel32). Paths are Windows paths.
#pragma once

#include "win32/types.h"

extern "C" {
WIN32_API BOOL CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);
// Characters written without the zero; when the buffer is too small, the
// characters needed with it, and nothing is written.
WIN32_API DWORD GetCurrentDirectoryW(DWORD nBufferLength, LPWSTR lpBuffer);
WIN32_API DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer);
WIN32_API BOOL SetCurrentDirectoryW(LPCWSTR lpPathName);
WIN32_API BOOL SetCurrentDirectoryA(LPCSTR lpPathName);
}
