// The machine behind the drives: the folders every Windows machine has.
#pragma once

#include <string>

namespace win32::detail {
// The user's name, as in C:\users\<name>.
std::wstring UserName();
// Makes C:\ with C:\ProgramData and the user's application-data folders the
// first time a root is used for anything but a query; a root whose drive C:
// exists is left as it is.
void EnsureMachine();
}  // namespace win32::detail
