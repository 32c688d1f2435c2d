#pragma once
// Media placed in the flow domain: perforated plates, porous media and
// membranes. Their quantities are parameters; each names its database item.
#include "CQRDString.h"
#include "features/IQRDFeature.h"

class IQRDPerforatedPlateFeature : public virtual IQRDParamCollFeature {
public:
    virtual int GetPerforatedPlateUUID(CQRDString& uuid) const = 0;
};
