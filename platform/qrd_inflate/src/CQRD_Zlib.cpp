/*
 * Checks the pointers, hands the data to zlib and translates its success code to the platform's.
 */
#include "CQRD_Zlib.h"

#include <zlib.h>

int CQRD_Zlib::QRD_uncompress(unsigned char* dest, uint32_t* destLength,
                              const unsigned char* source, uint32_t sourceLength) {
    if (!destLength || (!dest && *destLength > 0) || (!source && sourceLength > 0))
        return Z_STREAM_ERROR;
    // zlib's length type can be wider than uint32_t, so a local takes the result; on failure
    // *destLength keeps its old value.
    uLongf written = *destLength;
    const int rc = ::uncompress(dest, &written, source, sourceLength);
    if (rc != Z_OK) return rc;
    *destLength = static_cast<uint32_t>(written);
    return kQRDZlibOk;
}
