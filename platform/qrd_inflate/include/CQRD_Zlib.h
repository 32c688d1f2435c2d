#pragma once
// The fluid-flow platform's zlib build: one uncompress operation.
#include <cstdint>

#define QRD_INFLATE_API __attribute__((visibility("default")))

class QRD_INFLATE_API CQRD_Zlib {
public:
    // The platform's success code; every other result is a failure.
    static constexpr int kQRDZlibOk = 7;

    // Inflates source (a zlib stream of sourceLength bytes) into dest, whose
    // capacity *destLength gives; *destLength becomes the bytes written. Returns
    // kQRDZlibOk, or zlib's own (negative) error code.
    static int QRD_uncompress(unsigned char* dest, uint32_t* destLength,
                              const unsigned char* source, uint32_t sourceLength);
};
