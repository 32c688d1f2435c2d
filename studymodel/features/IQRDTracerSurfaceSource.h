#pragma once
// Tracer studies and the initial conditions, wall conditions and sources that
// belong to a study ("ParentTracerStudyUUID"). A missing attribute gives 3.
#include <cstdint>

#include "features/IQRDTracerSource.h"
#include "foundation/qrd_shared_array.h"

class IQRDTracerSurfaceSource : public virtual IQRDTracerSource {
public:
    // Appends each selected face once; nothing without a geometry database.
    virtual int GetFaceIds(qrd_shared_array<int32_t>& faceIds) const = 0;
};
