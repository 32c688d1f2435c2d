#pragma once
#include <cstdint>

#include "QRDToolkitAPI.h"

class QRD_TOOLKIT_API CQRD_Utils {
public:
    // Physical memory of the machine and the part of it now free, in bytes.
    static bool GetPhysicalMemoryInfo(uint64_t& total, uint64_t& available);
};
