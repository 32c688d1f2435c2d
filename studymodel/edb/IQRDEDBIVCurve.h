#pragma once
// The fan curve and the small device items: IGBT and current-voltage
// characteristics, contact conductance, electrical resistance, membrane.
#include <cstdint>

#include "edb/IQRDEDBItem.h"
#include "foundation/qrd_shared_array.h"

class IQRDEDBIVCurve : public IQRDEDBItem {
public:
    virtual int GetIVTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y,
                           qrd_shared_array<double>& parameters,
                           qrd_shared_array<int32_t>& rowsPerParameter, int& rowCount,
                           int& parameterCount) = 0;
};
