#pragma once
// GUIDs and their text form. Task files write a GUID as
// XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX in upper-case hex, without braces.
#include <cstdint>

#include "QRDToolkitAPI.h"

#ifndef GUID_DEFINED
#define GUID_DEFINED
struct _GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    unsigned char Data4[8];
};
typedef _GUID GUID;
#endif

namespace guid_utils {

// Reads the task-file form XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX or its 32
// digits without dashes, with or without braces, in any case, blanks around it
// ignored. Any other text names no GUID and gives the null GUID.
QRD_TOOLKIT_API _GUID BuildGUIDFromString(const wchar_t* text);

// A new random (version 4) GUID on every call.
QRD_TOOLKIT_API _GUID CreateUUID();

}  // namespace guid_utils
