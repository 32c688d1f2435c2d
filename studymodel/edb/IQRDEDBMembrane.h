#pragma once
// The fan curve and the small device items: IGBT and current-voltage
// characteristics, contact conductance, electrical resistance, membrane.
#include "edb/IQRDEDBItem.h"
#include "foundation/qrd_shared_array.h"

class IQRDEDBMembrane : public IQRDEDBItem {
public:
    virtual int GetGasPermeability(double& value) = 0;
    virtual int GetVaporDiffusionCoefficient(double& value) = 0;
    virtual int GetThickness(double& value) = 0;
    virtual int GetVaporDiffusionCoefficientTable(qrd_shared_array<double>& x,
                                                  qrd_shared_array<double>& y) = 0;
};
