// The platform's rules for splitting a command line into arguments.
#pragma once

#include <string>
#include <vector>

namespace win32::detail {
// The first element is the program: up to the first blank, or quoted as a
// whole. Later arguments follow the C runtime's rules: blanks separate outside
// quotes; 2n backslashes before a quote give n and the quote toggles quoting;
// 2n+1 give n and a literal quote; other backslashes are literal.
std::vector<std::wstring> SplitCommandLine(const std::wstring& commandLine);
}  // namespace win32::detail
