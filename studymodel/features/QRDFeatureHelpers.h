#pragma once
// Small services every feature, goal and parameter of the model shares.
#include "foundation/QRDResultCodes.h"

// Empty: only its address matters. Every log call of the model passes it, so
// the platform's log can tell which module wrote a record.
void LogModuleMarker();

// The answer of every reserved slot of the model's interfaces.
inline int ReturnNotImplemented() { return eNotImplemented; }
