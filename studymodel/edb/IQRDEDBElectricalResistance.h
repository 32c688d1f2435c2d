#pragma once
// The fan curve and the small device items: IGBT and current-voltage
// characteristics, contact conductance, electrical resistance, membrane.
#include "edb/IQRDEDBItem.h"
#include "foundation/qrd_shared_array.h"

class IQRDEDBElectricalResistance : public IQRDEDBItem {
public:
    virtual int GetElectricalResistanceValue(double& value) = 0;
    virtual int GetElectricalResistanceTable(qrd_shared_array<double>& x,
                                             qrd_shared_array<double>& y) = 0;
};
