#include "Toolkit.h"

#include "CQRDString.h"
#include "Messages.h"

extern "C" const PfnDliHook __pfnDliFailureHook2 = DelayLoadFailureHook;

namespace hvdefs::detail {
namespace {
using Marker = void (*)();

win32::DelayLoadedLibrary& Toolkit() {
    static win32::DelayLoadedLibrary library("QRD_Toolkit.dll", &__pfnDliFailureHook2);
    return library;
}

// The string class is called through its entry points: storage of its size
// here, constructor and destructor there.
class ToolkitString {
public:
    ToolkitString() { Construct(storage_); }
    ~ToolkitString() { Destroy(storage_); }
    ToolkitString(const ToolkitString&) = delete;
    ToolkitString& operator=(const ToolkitString&) = delete;
    void Format(const wchar_t* format, const wchar_t* text) { FormatEntry(storage_, format, text); }
    const wchar_t* c_str() const { return CStr(storage_); }

private:
    static inline win32::DelayLoadedFunction<void(void*)> Construct{Toolkit(), "_ZN10CQRDStringC1Ev"};
    static inline win32::DelayLoadedFunction<void(void*)> Destroy{Toolkit(), "_ZN10CQRDStringD1Ev"};
    static inline win32::DelayLoadedFunction<void(void*, const wchar_t*, ...)> FormatEntry{
        Toolkit(), "_ZN10CQRDString6FormatEPKwz"};
    static inline win32::DelayLoadedFunction<const wchar_t*(const void*)> CStr{
        Toolkit(), "_ZNK10CQRDString5c_strEv"};
    alignas(CQRDString) unsigned char storage_[sizeof(CQRDString)];
};

win32::DelayLoadedFunction<void(int, const wchar_t*, Marker)> g_logWide{
    Toolkit(), "_ZN7qrd_log5writeE23eQRDWrite2LogErrorCodesPKwPFvvE"};
win32::DelayLoadedFunction<void(int, const char*, Marker)> g_logNarrow{
    Toolkit(), "_ZN7qrd_log5writeE23eQRDWrite2LogErrorCodesPKcPFvvE"};
}  // namespace

void LogWide(int level, const wchar_t* text) { g_logWide(level, text, &LogModuleMarker); }

void LogNarrow(int level, const char* text) { g_logNarrow(level, text, &LogModuleMarker); }

void LogFormatted(int level, const wchar_t* format, const wchar_t* text) {
    ToolkitString message;
    message.Format(format, text);
    LogWide(level, message.c_str());
}
}  // namespace hvdefs::detail
