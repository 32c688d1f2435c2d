#pragma once
// Parts of the flow domain: a fluid region with its own flow settings (its
// parameters also give the region's initial state), a rotating region, and
// the rotating region seen only as a carrier of parameters.
#include <cstdint>

#include "CQRDString.h"
#include "features/IQRDInitialCondition.h"
#include "foundation/qrd_shared_array.h"

class IQRDRegion : public IQRDInitialCondition {
public:
    // The scalar getters always succeed: a missing value is logged and
    // replaced. The two list getters clear their output, and give 3 when it
    // stays empty.
    virtual int GetFlowType(int& flowType) const = 0;
    virtual int GetFluidSubstancesUUID(int unused, qrd_shared_array<CQRDString>& uuids) const = 0;
    virtual int GetCavitationEnabled(bool& enabled) const = 0;
    virtual int GetHumidityEnabled(int unused, bool& enabled) const = 0;
    virtual int GetFacesKeys(qrd_shared_array<int32_t>& keys) const = 0;
    virtual int GetUserParamsIndataPriority(bool& priority) const = 0;
    // Silent: false when the attribute is missing.
    virtual bool IsDisconnectedFromTopology() const = 0;
    virtual int GetUseParticles(bool& use) const = 0;
};
