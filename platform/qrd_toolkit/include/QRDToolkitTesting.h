#pragma once
// Hooks for tests only: capture log records, fail archive operations, pretend
// another amount of physical memory.
#include <cstdint>
#include <functional>
#include <string>

#include "QRDLog.h"
#include "QRDToolkitAPI.h"

namespace qrd_toolkit_testing {

typedef std::function<void(eQRDWrite2LogErrorCodes, const std::wstring&, qrd_log::ModuleMarker)>
    LogCapture;

// While a capture is installed, records go to it instead of the log.
QRD_TOOLKIT_API void SetLogCapture(LogCapture capture);
QRD_TOOLKIT_API void ClearLogCapture();

// After n more successful archive operations every operation fails; n < 0
// switches the fault off.
QRD_TOOLKIT_API void SetArchiveFailAfter(int n);

QRD_TOOLKIT_API void SetPhysicalMemory(uint64_t total);
QRD_TOOLKIT_API void ClearPhysicalMemory();

}  // namespace qrd_toolkit_testing
