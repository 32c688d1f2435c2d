// Modules and library loading (kernel32, psapi). A module handle is the load
// address of a loaded object; lib<name>.so is known as <name>.dll in its folder.
#pragma once

#include "win32/types.h"

constexpr DWORD DLL_PROCESS_DETACH = 0;
constexpr DWORD DLL_PROCESS_ATTACH = 1;
constexpr DWORD DLL_THREAD_ATTACH = 2;
constexpr DWORD DLL_THREAD_DETACH = 3;

constexpr DWORD LOAD_WITH_ALTERED_SEARCH_PATH = 0x00000008;
constexpr DWORD LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR = 0x00000100;
constexpr DWORD LOAD_LIBRARY_SEARCH_APPLICATION_DIR = 0x00000200;
constexpr DWORD LOAD_LIBRARY_SEARCH_USER_DIRS = 0x00000400;
constexpr DWORD LOAD_LIBRARY_SEARCH_SYSTEM32 = 0x00000800;
constexpr DWORD LOAD_LIBRARY_SEARCH_DEFAULT_DIRS = 0x00001000;

extern "C" {
// Characters copied without the zero; a path that does not fit is truncated,
// the result is nSize and the last error ERROR_INSUFFICIENT_BUFFER. A null
// module is the executable.
WIN32_API DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize);
WIN32_API DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);
WIN32_API HMODULE GetModuleHandleW(LPCWSTR lpModuleName);
WIN32_API HMODULE LoadLibraryExW(LPCWSTR lpLibFileName, HANDLE hFile, DWORD dwFlags);
WIN32_API HMODULE LoadLibraryW(LPCWSTR lpLibFileName);
WIN32_API BOOL FreeLibrary(HMODULE hLibModule);
WIN32_API FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
WIN32_API HANDLE GetCurrentProcess();
// Fills at most cb / sizeof(HMODULE) handles; *lpcbNeeded is the room for all.
WIN32_API BOOL EnumProcessModules(HANDLE hProcess, HMODULE* lphModule, DWORD cb,
                                  LPDWORD lpcbNeeded);
}
