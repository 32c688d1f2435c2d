// Delayed loading: a library is opened on the first call of one of its
// functions. When it or a function cannot be found, the module's failure hook
// (__pfnDliFailureHook2) may supply them; otherwise win32::DelayLoadError is
// thrown from the call, as the platform raises its delay-load exception.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <utility>

#include "win32/types.h"

struct DelayLoadProc {
    BOOL fImportByName;
    union {
        LPCSTR szProcName;
        DWORD dwOrdinal;
    };
};

struct DelayLoadInfo {
    DWORD cb;
    const void* pidd;
    FARPROC* ppfn;
    LPCSTR szDll;
    DelayLoadProc dlp;
    HMODULE hmodCur;
    FARPROC pfnCur;
    DWORD dwLastError;
};

enum {
    dliStartProcessing = 0,
    dliNoteStartProcessing = dliStartProcessing,
    dliNotePreLoadLibrary = 1,
    dliNotePreGetProcAddress = 2,
    dliFailLoadLib = 3,
    dliFailGetProc = 4,
    dliNoteEndProcessing = 5,
};

using PfnDliHook = FARPROC (*)(unsigned dliNotify, DelayLoadInfo* pdli);

namespace win32 {

struct WIN32_API DelayLoadError {
    LONG code;  // ERROR_MOD_NOT_FOUND or ERROR_PROC_NOT_FOUND
    std::string dll;
    std::string proc;
};

// One delay-loaded library of a module; hook is the module's failure hook.
class WIN32_API DelayLoadedLibrary {
public:
    DelayLoadedLibrary(const char* dll, const PfnDliHook* hook) : dll_(dll), hook_(hook) {}
    // The address of proc, loading the library first when needed.
    FARPROC Resolve(const char* proc);

private:
    HMODULE Load();
    const char* dll_;
    const PfnDliHook* hook_;
    std::mutex lock_;
    HMODULE module_ = nullptr;
};

// One delay-loaded function: resolved on its first call, then called directly.
// Variadic functions are called through the same template with their
// arguments, so the resolved pointer receives them as a direct call would.
template <typename Signature>
class DelayLoadedFunction;

template <typename R, typename... Args>
class DelayLoadedFunction<R(Args...)> {
public:
    DelayLoadedFunction(DelayLoadedLibrary& library, const char* symbol)
        : library_(library), symbol_(symbol) {}
    template <typename... Actual>
    R operator()(Actual&&... args) {
        return Pointer()(std::forward<Actual>(args)...);
    }

protected:
    using Pointer_t = R (*)(Args...);
    Pointer_t Pointer() {
        Pointer_t p = pointer_.load();
        if (!p) {
            p = reinterpret_cast<Pointer_t>(library_.Resolve(symbol_));
            pointer_.store(p);
        }
        return p;
    }
    DelayLoadedLibrary& library_;
    const char* symbol_;
    std::atomic<Pointer_t> pointer_{nullptr};
};

template <typename R, typename... Args>
class DelayLoadedFunction<R(Args..., ...)> {
public:
    DelayLoadedFunction(DelayLoadedLibrary& library, const char* symbol)
        : library_(library), symbol_(symbol) {}
    template <typename... Actual>
    R operator()(Actual&&... args) {
        using Pointer_t = R (*)(Args..., ...);
        auto p = reinterpret_cast<Pointer_t>(library_.Resolve(symbol_));
        return p(std::forward<Actual>(args)...);
    }

private:
    DelayLoadedLibrary& library_;
    const char* symbol_;
};

}  // namespace win32
