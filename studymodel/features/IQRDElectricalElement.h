#pragma once
// The electrical side of the model: elements placed on geometry, and the
// contacts and sources with their body coils.
#include <cstdint>

#include "CQRDString.h"
#include "QRDGuid.h"
#include "features/IQRDFeature.h"
#include "foundation/qrd_shared_array.h"

// The parameter operations come first in this interface's table.
class IQRDElectricalElement : public IQRDParamCollFeature {
public:
    // The second contact faces are read only when the first hold something
    // afterwards, counting ids the caller had put there.
    virtual int GetFacesKeys(qrd_shared_array<int32_t>& faces,
                             qrd_shared_array<int32_t>& secondFaces) const = 0;
    virtual int GetGeomUUID(_GUID& guid) const = 0;
    // 3 when missing, where the contact's getter gives 12.
    virtual int GetSolidUUID(CQRDString& uuid) const = 0;
};
