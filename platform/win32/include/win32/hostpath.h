// Conversion between Windows paths and host paths; only the platform layer and
// its tools use it. C: is $WIN32_ROOT/drive_c, Z: is the host's /.
#pragma once

#include <string>

#include "win32/types.h"

namespace win32 {
// $WIN32_ROOT, or $XDG_STATE_HOME/win32, or ~/.local/state/win32.
WIN32_API std::string Root();
// The host path of a Windows path; empty when it names nothing on the host
// (a network path, for instance).
WIN32_API std::string HostPath(const std::wstring& windowsPath);
// As HostPath, and <name>.dll names lib<name>.so when only that exists.
WIN32_API std::string HostFilePath(const std::wstring& windowsPath);
// The Windows path of a host path (made absolute against the current folder).
WIN32_API std::wstring WindowsPath(const std::string& hostPath);
// Host text (UTF-8) and wide text.
WIN32_API std::wstring WideText(const std::string& hostText);
WIN32_API std::string HostText(const std::wstring& wideText);
}  // namespace win32
