// Runs a library's DllMain at load (process attach) and unload (process
// detach), as the platform's loader does. Use once in the library's source:
//   WIN32_DLL_ENTRY(DllMain)
// The module is found from the address of the library's own hook, which no
// other copy of the library can interpose; link the library -Bsymbolic so
// that its calls of its own exports stay inside it, as a DLL's do.
#pragma once

#include <dlfcn.h>

#include "win32/module.h"

namespace win32::detail {
inline HMODULE ModuleOfAddress(const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0) return nullptr;
    return static_cast<HMODULE>(info.dli_fbase);
}
}  // namespace win32::detail

#define WIN32_DLL_ENTRY(entry)                                                              \
    namespace {                                                                            \
    __attribute__((constructor)) void win32_dll_attach() {                                 \
        entry(win32::detail::ModuleOfAddress(reinterpret_cast<const void*>(&win32_dll_attach)), \
              DLL_PROCESS_ATTACH, nullptr);                                                \
    }                                                                                      \
    __attribute__((destructor)) void win32_dll_detach() {                                  \
        entry(win32::detail::ModuleOfAddress(reinterpret_cast<const void*>(&win32_dll_detach)), \
              DLL_PROCESS_DETACH, nullptr);                                                \
    }                                                                                      \
    }
