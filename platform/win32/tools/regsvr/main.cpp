/*
 * Passes the arguments after argv[0] to RunRegsvr and returns its exitCode.
 */
#include <string>
#include <vector>

#include "Regsvr.h"
#include "win32/wmain.h"

int wmain(int argc, wchar_t** argv) {
    return win32::tools::RunRegsvr(std::vector<std::wstring>(argv + 1, argv + argc)).exitCode;
}

WIN32_WMAIN
