// The platform's utility library, delay-loaded: opened on the first call that
// needs it, and recovered through DelayLoadFailureHook when it is missing.
#pragma once

#include "win32/delayimp.h"

// The module's delayed-loading failure hook: searches the module's folders.
FARPROC DelayLoadFailureHook(unsigned notification, DelayLoadInfo* info);

namespace hvdefs::detail {
// Logs through the utility library; level as its log levels (0 message, 2 error).
void LogWide(int level, const wchar_t* text);
void LogNarrow(int level, const char* text);
// format's single %s filled with text by the utility library's string class.
void LogFormatted(int level, const wchar_t* format, const wchar_t* text);
}  // namespace hvdefs::detail
