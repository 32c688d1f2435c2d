#pragma once
// Media placed in the flow domain: perforated plates, porous media and
// membranes. Their quantities are parameters; each names its database item.
#include <cstdint>

#include "CQRDString.h"
#include "features/IQRDFeature.h"
#include "foundation/qrd_shared_array.h"

class IQRDMembrane : public virtual IQRDParamCollFeature {
public:
    // 3 when missing, where the other item getters give 12.
    virtual int GetMembraneSubstUUID(CQRDString& uuid) const = 0;
    // The opposite faces are read only when the faces hold some afterwards;
    // the two lists may differ in length.
    virtual int GetFaces(qrd_shared_array<int32_t>& faces,
                         qrd_shared_array<int32_t>& oppositeFaces) const = 0;
    virtual int GetBodiesIDs(qrd_shared_array<CQRDString>& bodies) const = 0;
};
