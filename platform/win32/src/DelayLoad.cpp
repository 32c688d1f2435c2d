/*
 * Loads a library on first use and looks up its functions. When either step fails, the hook may
 * supply the module or address; without one an exception is thrown.
 */
#include "win32/delayimp.h"

#include "Text.h"
#include "win32/errors.h"
#include "win32/module.h"

namespace win32 {

HMODULE DelayLoadedLibrary::Load() {
    // Held during the load and the hook, so threads do not load twice. The mutex is not recursive:
    // the hook must not call Load or Resolve on this object.
    std::lock_guard<std::mutex> lock(lock_);
    if (module_) return module_;
    const std::wstring name = detail::FromUtf8(dll_);
    HMODULE module = LoadLibraryExW(name.c_str(), nullptr, 0);
    if (!module && hook_ && *hook_) {
        DelayLoadInfo info{sizeof(DelayLoadInfo), nullptr, nullptr, dll_, {TRUE, {nullptr}}, nullptr,
                           nullptr, GetLastError()};
        module = reinterpret_cast<HMODULE>((*hook_)(dliFailLoadLib, &info));
    }
    // module_ stays null here, so the next call tries again.
    if (!module) throw DelayLoadError{ERROR_MOD_NOT_FOUND, dll_, ""};
    module_ = module;
    return module_;
}

FARPROC DelayLoadedLibrary::Resolve(const char* proc) {
    HMODULE module = Load();
    FARPROC address = GetProcAddress(module, proc);
    if (!address && hook_ && *hook_) {
        DelayLoadInfo info{sizeof(DelayLoadInfo), nullptr, nullptr, dll_, {TRUE, {proc}}, module,
                           nullptr, GetLastError()};
        address = (*hook_)(dliFailGetProc, &info);
    }
    if (!address) throw DelayLoadError{ERROR_PROC_NOT_FOUND, dll_, proc};
    return address;
}

}  // namespace win32
