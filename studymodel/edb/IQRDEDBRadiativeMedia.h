#pragma once
// The radiative properties that fluids and solids share. The interface has no
// IQRDUnknown base: a caller reaches it by converting an item interface to this
// virtual base, never through a query.
#include "foundation/qrd_shared_array.h"

class IQRDEDBRadiativeMedia {
public:
    virtual ~IQRDEDBRadiativeMedia() = default;
    virtual int GetRadiationProperties(bool& value) = 0;
    virtual int GetAbsorptionCoeff(double& value) = 0;
    virtual int GetAbsorptionCoeffTable(qrd_shared_array<double>& x,
                                        qrd_shared_array<double>& y) = 0;
    virtual int GetRefractionIndex(double& value) = 0;
    virtual int GetRefractionIndexTable(qrd_shared_array<double>& x,
                                        qrd_shared_array<double>& y) = 0;
    // A list attribute; the array is touched only when every element converts.
    virtual int GetRefractionCoeff(qrd_shared_array<double>& values) = 0;
    virtual int GetRefractionType(int& value) = 0;
    virtual int GetScatteringCoeff_TAG(double& value) = 0;
    virtual int GetScatteringAnisotropyCoeff_TAG(double& value) = 0;
    // -1.0 unless "UseOpaqueAbove" is set and "OpaqueAboveValue" is a number.
    virtual int GetOpaqueAboveValue(double& value) = 0;
};
