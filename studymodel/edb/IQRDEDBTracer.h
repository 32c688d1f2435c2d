/*
 * Declares the getters for a tracer's molar mass, diffusion and saturation pressure, where
 * diffusion can be read as a Lewis number, a coefficient or a table.
 */
#pragma once
// The plain device items: printed circuit board, Peltier module, tracer.
#include "edb/IQRDEDBItem.h"
#include "foundation/qrd_shared_array.h"

class IQRDEDBTracer : public IQRDEDBItem {
public:
    virtual int GetMolarMass(double& value) = 0;
    // An int code, not a diffusion quantity; the numbers have their own getters.
    virtual int GetDiffusionDefine(int& value) = 0;
    virtual int GetLewisNumber(double& value) = 0;
    virtual int GetDiffusionCoeff(double& value) = 0;
    virtual int GetDiffusionCoeffTable(qrd_shared_array<double>& x,
                                       qrd_shared_array<double>& y) = 0;
    virtual int GetUseSaturationPressure(bool& value) = 0;
    virtual int GetSaturationPressureTable(qrd_shared_array<double>& x,
                                           qrd_shared_array<double>& y) = 0;
};
