/*
 * Reports the local computer name, with nSize carrying the capacity in and the length out.
 */
#include "win32/sysinfo.h"

#include <cwchar>

#include "RegistryStore.h"
#include "win32/errors.h"

extern "C" {
BOOL GetComputerNameW(LPWSTR lpBuffer, LPDWORD nSize) {
    if (!nSize) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::wstring name = win32::detail::LocalComputerName();
    // "BUILD7" needs 7 characters: with 6 the call fails and sets nSize to 7; with 7 it succeeds
    // and sets 6.
    if (!lpBuffer || *nSize < name.size() + 1) {
        *nSize = static_cast<DWORD>(name.size() + 1);
        SetLastError(ERROR_BUFFER_OVERFLOW);
        return FALSE;
    }
    std::wmemcpy(lpBuffer, name.c_str(), name.size() + 1);
    *nSize = static_cast<DWORD>(name.size());
    return TRUE;
}
}
