// Variant rules as functions of the variant code, so that each rule can be
// checked for any code while the build fixes one.
#pragma once

#include <string>

namespace hvdefs::detail {
constexpr int kVariantSplit = 1100;  // Korrel / Olvar variants from here on
int ProductCodeOf(int variant);
const wchar_t* HostKeyTextOf(int variant, bool machineAddIns);
bool LanguageBaseIsTop(int variant);
bool ShortManualNamesAllowed(int variant);
}  // namespace hvdefs::detail
