#pragma once
// The radiative surface and the radiation spectrum.
#include "edb/IQRDEDBItem.h"
#include "foundation/qrd_shared_array.h"

class IQRDEDBRadiationSpectrum : public IQRDEDBItem {
public:
    virtual int GetRadiationSpectrumTable(qrd_shared_array<double>& x,
                                          qrd_shared_array<double>& y) = 0;
};
