// Registry helpers that reach this computer or another one by name.
#pragma once

#include "win32/registry.h"

// The key, or null. A non-empty computerName other than this computer's
// (compared in upper case; the caller's text is upper-cased in place)
// reaches that computer's hive.
HKEY OpenRegKeyOnComputer(wchar_t* computerName, HKEY hive, const wchar_t* keyPath, REGSAM access);

constexpr DWORD kRegStringChars = 260;
// 1 when a non-empty text was copied into buffer (kRegStringChars wide
// characters), else 0. A text that would not fit is refused.
int ReadRegStringOnComputer(HKEY hive, const wchar_t* keyPath, const wchar_t* valueName, wchar_t* buffer,
                            wchar_t* computerName);
