#pragma once
// Thermal conditions on faces: contact resistances and film conditions.
#include <cstdint>

#include "features/IQRDFeature.h"
#include "foundation/qrd_shared_array.h"

class IQRDFilmCondition : public virtual IQRDParamCollFeature {
public:
    // Appends the selected faces; always 0.
    virtual int GetFaceIds(qrd_shared_array<int32_t>& faceIds) const = 0;
};
