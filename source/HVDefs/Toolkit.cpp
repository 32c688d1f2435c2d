#include "Toolkit.h"

#include "CQRDString.h"
#include "QRDLog.h"
#include "Messages.h"

extern "C" const PfnDliHook __pfnDliFailureHook2 = DelayLoadFailureHook;

namespace hvdefs::detail {
namespace {
using Marker = qrd_log::ModuleMarker;

// The type of an entry point as a plain function: a member takes its object
// first, as the platform's calling convention passes it. Deriving it from the
// library's own declaration makes a changed signature fail to compile here.
template <typename T>
struct EntryType;
template <typename R, typename... A>
struct EntryType<R (*)(A...)> {
    using type = R(A...);
};
template <typename R, typename C, typename... A>
struct EntryType<R (C::*)(A...)> {
    using type = R(C*, A...);
};
template <typename R, typename C, typename... A>
struct EntryType<R (C::*)(A..., ...)> {
    using type = R(C*, A..., ...);
};
template <typename R, typename C, typename... A>
struct EntryType<R (C::*)(A...) const> {
    using type = R(const C*, A...);
};
template <auto entry>
using Entry = typename EntryType<decltype(entry)>::type;

using WriteWide = void (*)(eQRDWrite2LogErrorCodes, const wchar_t*, Marker);
using WriteNarrow = void (*)(eQRDWrite2LogErrorCodes, const char*, Marker);
using Structor = void(CQRDString*);  // constructors and destructors have no address to take

win32::DelayLoadedLibrary& Toolkit() {
    static win32::DelayLoadedLibrary library("QRD_Toolkit.dll", &__pfnDliFailureHook2);
    return library;
}

// The string class is called through its entry points: storage of its size
// here, constructor and destructor there.
class ToolkitString {
public:
    ToolkitString() { Construct(object()); }
    ~ToolkitString() { Destroy(object()); }
    ToolkitString(const ToolkitString&) = delete;
    ToolkitString& operator=(const ToolkitString&) = delete;
    void Format(const wchar_t* format, const wchar_t* text) { FormatEntry(object(), format, text); }
    const wchar_t* c_str() { return CStr(object()); }

private:
    CQRDString* object() { return reinterpret_cast<CQRDString*>(storage_); }
    static inline win32::DelayLoadedFunction<Structor> Construct{Toolkit(), kToolkitEntryPoints[0]};
    static inline win32::DelayLoadedFunction<Structor> Destroy{Toolkit(), kToolkitEntryPoints[1]};
    static inline win32::DelayLoadedFunction<Entry<&CQRDString::Format>> FormatEntry{Toolkit(),
                                                                                      kToolkitEntryPoints[2]};
    static inline win32::DelayLoadedFunction<Entry<&CQRDString::c_str>> CStr{Toolkit(), kToolkitEntryPoints[3]};
    alignas(CQRDString) unsigned char storage_[sizeof(CQRDString)];
};

win32::DelayLoadedFunction<Entry<static_cast<WriteWide>(&qrd_log::write)>> g_logWide{Toolkit(),
                                                                                     kToolkitEntryPoints[4]};
win32::DelayLoadedFunction<Entry<static_cast<WriteNarrow>(&qrd_log::write)>> g_logNarrow{Toolkit(),
                                                                                         kToolkitEntryPoints[5]};
}  // namespace

void LogWide(int level, const wchar_t* text) {
    g_logWide(static_cast<eQRDWrite2LogErrorCodes>(level), text, &LogModuleMarker);
}

void LogNarrow(int level, const char* text) {
    g_logNarrow(static_cast<eQRDWrite2LogErrorCodes>(level), text, &LogModuleMarker);
}

void LogFormatted(int level, const wchar_t* format, const wchar_t* text) {
    ToolkitString message;
    message.Format(format, text);
    LogWide(level, message.c_str());
}
}  // namespace hvdefs::detail
