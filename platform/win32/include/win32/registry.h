// The registry (advapi32), remote registry included.
//
// Sizes: a caller's buffer size (*lpcbData on input, cbData) is the size of its
// memory in bytes, so sizeof(buffer) is always safe. Sizes reported back for
// string values are what Windows reports: UTF-16 code units x 2, terminating
// zero included when stored.
#pragma once

#include "win32/types.h"

// These are macros because a constant expression cannot contain reinterpret_cast. The unsigned
// literal is zero-extended, so with 64-bit pointers the upper half of the handle is zero; compare
// against these names, not against a sign-extended value.
#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000002u)))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000003u)))

// The type says how a value's bytes are to be read, so check it before casting the data: REG_DWORD
// is 4 bytes, REG_QWORD 8, and REG_MULTI_SZ a run of zero-terminated strings closed by an extra
// zero.
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;
constexpr DWORD REG_QWORD = 11;

// The options go in through dwOptions, while the two results below come back through
// lpdwDisposition. Both groups use the value 1, so the compiler will not notice a mix-up.
constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_OPTION_VOLATILE = 1;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_CREATE_LINK = 0x0020;
// These two bits choose a registry view and grant no right. None of the combined masks below
// contains them, so they have to be ORed in.
constexpr REGSAM KEY_WOW64_64KEY = 0x0100;
constexpr REGSAM KEY_WOW64_32KEY = 0x0200;
constexpr REGSAM DELETE = 0x00010000;
constexpr REGSAM READ_CONTROL = 0x00020000;
// READ_CONTROL with query, enumerate and notify: 0x20000 + 0x1 + 0x8 + 0x10. KEY_WRITE adds set
// and create to READ_CONTROL and has no query right, so reading and writing through one handle
// takes KEY_READ | KEY_WRITE, 0x2001F.
constexpr REGSAM KEY_READ = 0x00020019;
constexpr REGSAM KEY_WRITE = 0x00020006;
constexpr REGSAM KEY_ALL_ACCESS = 0x000F003F;

extern "C" {
WIN32_API LSTATUS RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD ulOptions, REGSAM samDesired,
                                PHKEY phkResult);
WIN32_API LSTATUS RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired,
                                PHKEY phkResult);
WIN32_API LSTATUS RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD Reserved, LPWSTR lpClass,
                                  DWORD dwOptions, REGSAM samDesired,
                                  LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult,
                                  LPDWORD lpdwDisposition);
WIN32_API LSTATUS RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass,
                                  DWORD dwOptions, REGSAM samDesired,
                                  LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult,
                                  LPDWORD lpdwDisposition);
// lpcbData is both input and output, so set it again before reusing it for another call. With a
// four-byte wchar_t, "abc" and its zero fill 16 bytes of memory but are reported as 8; divide the
// reported size by 2 for characters, and do not allocate by it.
WIN32_API LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved,
                                   LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData);
WIN32_API LSTATUS RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved,
                                   LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData);
// Here cbData is the memory size, so a size reported by a query must not be passed back unchanged
// for a wide string.
WIN32_API LSTATUS RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD Reserved, DWORD dwType,
                                 const BYTE* lpData, DWORD cbData);
WIN32_API LSTATUS RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType,
                                 const BYTE* lpData, DWORD cbData);
WIN32_API LSTATUS RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName);
WIN32_API LSTATUS RegDeleteValueA(HKEY hKey, LPCSTR lpValueName);
WIN32_API LSTATUS RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey);
WIN32_API LSTATUS RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey);
// lpcchName and lpcchClass count characters, terminating zero included on input.
WIN32_API LSTATUS RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName,
                                LPDWORD lpReserved, LPWSTR lpClass, LPDWORD lpcchClass,
                                PFILETIME lpftLastWriteTime);
// The name is measured in characters but the data in bytes, and both sizes are overwritten, so
// reset both for each index.
WIN32_API LSTATUS RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName,
                                LPDWORD lpcchValueName, LPDWORD lpReserved, LPDWORD lpType,
                                LPBYTE lpData, LPDWORD lpcbData);
WIN32_API LSTATUS RegCloseKey(HKEY hKey);
// lpMachineName: null or empty for this computer, else a name with or without
// the leading "\\".
WIN32_API LSTATUS RegConnectRegistryW(LPCWSTR lpMachineName, HKEY hKey, PHKEY phkResult);
}
