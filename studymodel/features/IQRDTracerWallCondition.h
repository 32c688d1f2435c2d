#pragma once
// Tracer studies and the initial conditions, wall conditions and sources that
// belong to a study ("ParentTracerStudyUUID"). A missing attribute gives 3.
#include <cstdint>

#include "CQRDString.h"
#include "features/IQRDFeature.h"
#include "foundation/qrd_shared_array.h"

class IQRDTracerWallCondition : public virtual IQRDParamCollFeature {
public:
    virtual int GetParentTracerStudyUUID(CQRDString& uuid) const = 0;
    // The listed ids as written, duplicates kept; always 0.
    virtual int GetFacesKeys(qrd_shared_array<int32_t>& faces) const = 0;
};
