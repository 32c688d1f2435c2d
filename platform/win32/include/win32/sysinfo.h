// Computer name (kernel32). The local name is WIN32_COMPUTERNAME when set, else
// the host name, in upper case as Windows reports it.
#pragma once

#include "win32/types.h"

constexpr DWORD MAX_COMPUTERNAME_LENGTH = 15;

extern "C" {
// *nSize: characters of the buffer on input; characters written (without the
// zero) on success, or the characters needed on ERROR_BUFFER_OVERFLOW.
WIN32_API BOOL GetComputerNameW(LPWSTR lpBuffer, LPDWORD nSize);
}

constexpr LONG ERROR_BUFFER_OVERFLOW = 111;
