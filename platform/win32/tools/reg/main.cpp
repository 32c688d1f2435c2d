/*
 * Passes the arguments after argv[0] to RunReg and returns its code.
 */
#include <string>
#include <vector>

#include "RegDump.h"
#include "win32/wmain.h"

int wmain(int argc, wchar_t** argv) {
    return win32::tools::RunReg(std::vector<std::wstring>(argv + 1, argv + argc));
}

WIN32_WMAIN
