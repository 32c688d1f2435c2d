#pragma once
// The finite-element side of the analysis: boundary conditions and contacts.
#include <cstdint>

#include "CQRDString.h"
#include "QRDGuid.h"
#include "features/IQRDFeature.h"
#include "foundation/qrd_shared_array.h"

class IQRDFEMBC : public IQRDParamCollFeature {
public:
    // The id lists answer 0 whatever the node holds; a list that is missing
    // or does not convert leaves the array alone.
    virtual int GetFacesKeys(qrd_shared_array<int32_t>& keys) const = 0;
    virtual int GetEdgesKeys(qrd_shared_array<int32_t>& keys) const = 0;
    virtual int GetPoints(qrd_shared_array<int32_t>& points) const = 0;
    virtual int GetRefCurves(qrd_shared_array<CQRDString>& curves) const = 0;
    virtual bool GetRotateAxisVectors(double (&first)[3], double (&second)[3]) const = 0;
    virtual bool GetNormal(double (&normal)[3]) const = 0;
    virtual bool GetUseAllFaces() const = 0;
    // Appends; stops with false at a text that names no GUID.
    virtual bool GetBodiesIDs(qrd_shared_array<_GUID>& bodies) const = 0;
    virtual bool GetUseAllComponents() const = 0;
    virtual bool GetPoint(double (&point)[3]) const = 0;
};
