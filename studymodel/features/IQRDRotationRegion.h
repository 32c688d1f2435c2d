#pragma once
// Parts of the flow domain: a fluid region with its own flow settings (its
// parameters also give the region's initial state), a rotating region, and
// the rotating region seen only as a carrier of parameters.
#include <cstdint>

#include "QRDGuid.h"
#include "features/IQRDFeature.h"
#include "foundation/qrd_shared_array.h"

class IQRDRotationRegion : public virtual IQRDParamCollFeature {
public:
    // 12 and the output untouched when the attribute is missing.
    virtual int GetFacesKeys(qrd_shared_array<int32_t>& keys) const = 0;
    // The seven values only from a list of exactly seven; 0 for any list.
    virtual int GetRotateRegionSettings(double (&settings)[7]) const = 0;
    // "GeomUUID", else "GUID"; a text that names no GUID gives the null GUID.
    virtual int GetGeomUUID(_GUID& uuid) const = 0;
};
