/*
 * Describes a contact between two regions, each selected by face keys and body GUIDs, plus three
 * scalar settings read from parameters.
 */
#pragma once
// The finite-element side of the analysis: boundary conditions and contacts.
#include <cstdint>

#include "QRDGuid.h"
#include "features/IQRDFeature.h"
#include "foundation/qrd_shared_array.h"

class IQRDFEMContact : public IQRDParamCollFeature {
public:
    // The lists are returned by value, with no separate result code as in IQRDFEMBC.
    virtual qrd_shared_array<int32_t> GetFirstRegionFacesKeys() const = 0;
    virtual qrd_shared_array<_GUID> GetFirstRegionBodiesIds() const = 0;
    virtual qrd_shared_array<int32_t> GetSecondRegionFacesKeys() const = 0;
    virtual qrd_shared_array<_GUID> GetSecondRegionBodiesIds() const = 0;
    // The return is the value itself, not a result code.
    virtual int GetExcelParam1489Value() const = 0;
    virtual double GetExcelParam1494Value() const = 0;
    virtual double GetExcelParam1495Value() const = 0;
};
