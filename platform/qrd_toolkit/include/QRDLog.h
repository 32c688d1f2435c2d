#pragma once
// The platform's log. One record per call, "level<TAB>text", appended to the
// file named by QRD_LOG, or written to standard error when it is unset.
#include "QRDToolkitAPI.h"

enum eQRDWrite2LogErrorCodes {
    eQRDLogMessage = 0,
    eQRDLogWarning = 1,
    eQRDLogError = 2,
};

namespace qrd_log {

// Every caller passes the address of an empty function of its own module.
typedef void (*ModuleMarker)();

QRD_TOOLKIT_API void write(eQRDWrite2LogErrorCodes level, const wchar_t* text,
                           ModuleMarker module);
QRD_TOOLKIT_API void write(eQRDWrite2LogErrorCodes level, const char* text, ModuleMarker module);

}  // namespace qrd_log
