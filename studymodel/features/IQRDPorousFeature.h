#pragma once
// Media placed in the flow domain: perforated plates, porous media and
// membranes. Their quantities are parameters; each names its database item.
#include "CQRDString.h"
#include "features/IQRDFeature.h"
#include "foundation/qrd_shared_array.h"

class IQRDPorousFeature : public virtual IQRDParamCollFeature {
public:
    // Emptied, then the names in order; always 0.
    virtual int GetCurvesNames(qrd_shared_array<CQRDString>& names) const = 0;
    // The key is spelled "PorousMediaUuid" in task files.
    virtual int GetPorousMediaUuid(CQRDString& uuid) const = 0;
    virtual int GetMainAxisDirType(int& dirType) const = 0;
};
