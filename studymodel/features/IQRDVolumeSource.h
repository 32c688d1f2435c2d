#pragma once
// Surface and volume heat sources. Every quantity they carry is a parameter,
// but for the integer of parameter 1076, which the source caches when built.
#include "QRDGuid.h"
#include "features/IQRDSource.h"
#include "foundation/qrd_shared_array.h"

class IQRDVolumeSource : public virtual IQRDSource {
public:
    // Shares the storage; a caller's change detaches its own copy.
    virtual void GetBodies(qrd_shared_array<_GUID>& bodies) const = 0;
};
