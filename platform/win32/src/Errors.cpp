/*
 * Keeps the last error code separately for each thread.
 */
#include "win32/errors.h"

namespace {
thread_local DWORD g_lastError = 0;
}

extern "C" {
DWORD GetLastError() { return g_lastError; }
void SetLastError(DWORD error) { g_lastError = error; }
}
