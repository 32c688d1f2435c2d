#pragma once
// Heat-transfer devices: one run of a one-dimensional heat-transfer chain
// coupled to the model, and heat pipes given by the bodies they occupy.
#include "CQRDString.h"
#include "features/IQRDFeature.h"
#include "foundation/qrd_shared_array.h"

class IQRDHeatPipe : public virtual IQRDParamCollFeature {
public:
    // The texts as written; the array is emptied when there are none.
    virtual int GetBodiesIDs(qrd_shared_array<CQRDString>& bodies) const = 0;
};
