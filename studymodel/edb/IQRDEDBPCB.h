#pragma once
// The plain device items: printed circuit board, Peltier module, tracer.
#include "edb/IQRDEDBItem.h"

class IQRDEDBPCB : public IQRDEDBItem {
public:
    virtual int GetEffectiveDensity(double& value) = 0;
    virtual int GetEffectiveNormalConductivity(double& value) = 0;
    virtual int GetEffectiveInPlaneConductivity(double& value) = 0;
    virtual int GetEffectiveHeatCap(double& value) = 0;
};
