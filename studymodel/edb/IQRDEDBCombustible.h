/*
 * Gives read access to a combustible mixture: formulas, pressure and temperature bounds, table
 * resolutions, ignition data and spray tables. The calls are independent and hand over stored
 * settings; combining them, such as pairing a range with its resolution, is left to the caller.
 */
#pragma once
// The combustible mixture. Its interface has no radiative base: the radiative
// part it carries is reached by nobody.
#include "CQRDString.h"
#include "edb/IQRDEDBItem.h"
#include "foundation/qrd_shared_array.h"

class IQRDEDBCombustible : public IQRDEDBItem {
public:
    virtual int GetFuelFormula(CQRDString& value) = 0;
    virtual int GetOxidizerFormula(CQRDString& value) = 0;
    virtual int GetAdmixFormula(CQRDString& value) = 0;
    // Max comes before Min here and for temperature. The signatures are identical, so the compiler
    // will not notice a swapped pair.
    virtual int GetPressureMax(double& value) = 0;
    virtual int GetPressureMin(double& value) = 0;
    virtual int GetTemperatureMax(double& value) = 0;
    virtual int GetTemperatureMin(double& value) = 0;
    virtual int GetConcentrationTableResolution(int& value) = 0;
    virtual int GetPressureTableResolution(int& value) = 0;
    virtual int GetTemperatureTableResolution(int& value) = 0;
    // The output is a bool, so this answers whether, not how long; no getter here returns a delay
    // time.
    virtual int GetIgnitionDelay(bool& value) = 0;
    virtual int GetIgnitionTemperature(double& value) = 0;
    virtual int GetIgnitionRate(double& value) = 0;
    virtual int GetIgnitionCurveSlope(double& value) = 0;
    virtual int GetOxidizerUUID(CQRDString& value) = 0;
    virtual int GetIsSpray(bool& value) = 0;
    // Unlike the parameterised tables of other items, the spray tables have no count output: x and
    // y are the whole result.
    virtual int GetSprayRhoLiqTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetSprayCpLiqTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetSprayPeLiqTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetSprayLLiqTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetSpraySigmaLiqTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetSprayMolarMassLiq(double& value) = 0;
    virtual int GetUseAdditionalConponent(bool& value) = 0;
    virtual int GetAdmixUUID(CQRDString& value) = 0;
};
