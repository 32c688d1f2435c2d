// The calling thread's last error (kernel32).
#pragma once

#include "win32/types.h"

extern "C" {
WIN32_API DWORD GetLastError();
WIN32_API void SetLastError(DWORD error);
}
