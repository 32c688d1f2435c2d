// The test hooks' state as the platform layer sees it (see win32/testing.h).
#pragma once

#include "win32/testing.h"

namespace win32::detail {
// ERROR_SUCCESS, or the error injected for this call.
LONG InjectedRegistryFault(win32_test::RegistryCall call);
void NotifyRegistryWrite(const win32_test::RegistryWrite& write);
void CountSysString(int delta);
}  // namespace win32::detail
