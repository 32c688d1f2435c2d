// The platform's utility library, delay-loaded: opened on the first call that
// needs it, and recovered through DelayLoadFailureHook when it is missing.
#pragma once

#include "win32/delayimp.h"

// The module's delayed-loading failure hook: searches the module's folders.
FARPROC DelayLoadFailureHook(unsigned notification, DelayLoadInfo* info);

namespace hvdefs::detail {
// The utility library's entry points that the module binds, by their linker
// names: the string class's constructor, destructor, Format and c_str, then
// the wide and the narrow log function.
inline constexpr const char* kToolkitEntryPoints[] = {
    "_ZN10CQRDStringC1Ev",
    "_ZN10CQRDStringD1Ev",
    "_ZN10CQRDString6FormatEPKwz",
    "_ZNK10CQRDString5c_strEv",
    "_ZN7qrd_log5writeE23eQRDWrite2LogErrorCodesPKwPFvvE",
    "_ZN7qrd_log5writeE23eQRDWrite2LogErrorCodesPKcPFvvE",
};

// Logs through the utility library; level as its log levels (0 message, 2 error).
void LogWide(int level, const wchar_t* text);
void LogNarrow(int level, const char* text);
// format's single %s filled with text by the utility library's string class.
void LogFormatted(int level, const wchar_t* format, const wchar_t* text);
}  // namespace hvdefs::detail
