#pragma once
// The project's ambient settings: one "AmbientParameter" element, which also
// carries the project's default radiation pattern.
#include "CQRDString.h"
#include "features/IQRDFeature.h"

class IQRDAmbientParameters : public IQRDConcCollFeature {
public:
    // Apart from the wall conditions, a missing value is logged and replaced.
    virtual int GetCavitationEnabled(bool& enabled) const = 0;
    virtual int GetHumidityEnabled(bool& enabled) const = 0;
    virtual int GetExcelParam1039Flag(bool& flag) const = 0;
    virtual int GetWallConditions(int& conditions) const = 0;
    virtual int GetExternalWallConditions(int& conditions) const = 0;
    virtual int GetSolidSubUUID(CQRDString& uuid) const = 0;
    virtual int GetDefaultOuterRadiationSurfaceUUID(CQRDString& uuid) const = 0;
    virtual int GetDefaultRadiationMediaUUID(CQRDString& uuid) const = 0;
    virtual int GetFlowType(int& flowType) const = 0;
    virtual int GetExcelParam1429Flag(bool& flag) const = 0;
    virtual int GetUseParticles(bool& use) const = 0;
};
