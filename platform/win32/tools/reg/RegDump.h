// Prints a registry sub-tree, key by key, as the system's registry tool does:
//   reg [\\COMPUTER\]HIVE[\key...]      HIVE: HKLM, HKCU, HKCR, HKU or the long names
// Each key is a line of its full name, then one line per value
// ("    name    TYPE    data", "(Default)" for the default value), then a
// blank line; sub-keys follow in enumeration order.
#pragma once

#include <string>
#include <vector>

#include "win32/types.h"

namespace win32::tools {

// The sub-tree of keyPath as text; false when the hive or key cannot be opened.
bool DumpRegistryTree(const std::wstring& keyPath, std::wstring& out);

int RunReg(const std::vector<std::wstring>& args);

}  // namespace win32::tools
