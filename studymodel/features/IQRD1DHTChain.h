#pragma once
// Heat-transfer devices: one run of a one-dimensional heat-transfer chain
// coupled to the model, and heat pipes given by the bodies they occupy.
#include <cstdint>

#include "QRDGuid.h"
#include "features/IQRDFeature.h"
#include "foundation/qrd_shared_array.h"

// The parameter operations come first in this interface's table.
class IQRD1DHTChain : public IQRDParamCollFeature {
public:
    virtual int GetRunId(int& runId) const = 0;
    // Appends the selected faces; always 0.
    virtual int GetFaceIds(qrd_shared_array<int32_t>& faceIds) const = 0;
    virtual int GetHeadFaceKey(int& faceKey) const = 0;
    // "GeomUUID" only: a run has no fall-back to "GUID".
    virtual int GetGeomUUID(_GUID& guid) const = 0;
};
