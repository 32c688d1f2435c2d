#pragma once
// The radiation pattern of the features that emit radiation (the ambient
// parameters, a radiation source), reached through their query. Not a
// database item: absence gives 3 here, not the items' 20.
#include "CQRDString.h"
#include "foundation/IQRDUnknown.h"
#include "foundation/qrd_shared_array.h"

class IQRDEDBRadiationPattern : public IQRDUnknown {
public:
    virtual int GetRadiationPatternTable(qrd_shared_array<double>& x,
                                         qrd_shared_array<double>& y) = 0;
    virtual int GetRadiationPatternUUID(CQRDString& uuid) = 0;
};
