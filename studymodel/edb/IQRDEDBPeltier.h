/*
 * Presents a Peltier module as four quantities, each readable as one number or as an x, y table.
 * No getter says which form applies, and none takes an operating current or temperature, so
 * selection and interpolation both fall to the caller.
 */
#pragma once
// The plain device items: printed circuit board, Peltier module, tracer.
#include "edb/IQRDEDBItem.h"
#include "foundation/qrd_shared_array.h"

class IQRDEDBPeltier : public IQRDEDBItem {
public:
    virtual int GetPumpedHeatValue(double& value) = 0;
    virtual int GetPumpedHeatTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetTemperatureDropValue(double& value) = 0;
    virtual int GetTemperatureDropTable(qrd_shared_array<double>& x,
                                        qrd_shared_array<double>& y) = 0;
    virtual int GetCurrentStrengthValue(double& value) = 0;
    virtual int GetCurrentStrengthTable(qrd_shared_array<double>& x,
                                        qrd_shared_array<double>& y) = 0;
    virtual int GetVoltageValue(double& value) = 0;
    virtual int GetVoltageTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
};
