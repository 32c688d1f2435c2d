// The registration tool: loads a library and calls its self-registration
// entry points, as the system's tool does.
//   regsvr [/u] [/s] [/n] [/i[:command]] library
// /u unregisters, /s shows no boxes, /i calls DllInstall with the command,
// /n (with /i) skips DllRegisterServer / DllUnregisterServer. The library is
// a Windows path, or a host path (it contains '/').
#pragma once

#include <string>
#include <vector>

#include "win32/types.h"

namespace win32::tools {

struct RegsvrResult {
    int exitCode;  // 0 done, 1 bad arguments, 3 not loaded, 4 no entry point, 5 entry failed
    HRESULT result;  // what the last entry point called returned
};

RegsvrResult RunRegsvr(const std::vector<std::wstring>& args);

}  // namespace win32::tools
