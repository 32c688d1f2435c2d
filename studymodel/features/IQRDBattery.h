#pragma once
// Batteries and IGBTs placed on the geometry; each names its item of the
// engineering database ("DB_Batteries", "DB_IGBTs").
#include <cstdint>

#include "CQRDString.h"
#include "QRDGuid.h"
#include "features/IQRDFeature.h"
#include "foundation/qrd_shared_array.h"

class IQRDBattery : public virtual IQRDParamCollFeature {
public:
    // The negative-contact faces are read only when the contact faces hold
    // something afterwards, counting ids the caller had put there.
    virtual int GetFacesKeys(qrd_shared_array<int32_t>& faces,
                             qrd_shared_array<int32_t>& negativeFaces) const = 0;
    virtual int GetGeomUUID(_GUID& guid) const = 0;
    virtual int GetBatterySubstUUID(CQRDString& uuid) const = 0;
};
