// A console program's wide entry point: WIN32_WMAIN after `int wmain(int,
// wchar_t**)` defines main, which hands wmain the arguments as wide text.
#pragma once

#include <string>
#include <vector>

#include "win32/hostpath.h"

#define WIN32_WMAIN                                                          \
    int main(int argc, char** argv) {                                        \
        std::vector<std::wstring> wide;                                      \
        for (int i = 0; i < argc; ++i) wide.push_back(win32::WideText(argv[i])); \
        std::vector<wchar_t*> wargv;                                         \
        for (auto& a : wide) wargv.push_back(a.data());                      \
        wargv.push_back(nullptr);                                            \
        return wmain(argc, wargv.data());                                    \
    }
