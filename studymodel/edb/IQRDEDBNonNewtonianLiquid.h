/*
 * Offers the thermal, density and viscosity data of a non-Newtonian liquid for reading.
 * GetTypeNonNewtonianLiquid gives a model code, and the coefficient getters stand beside it
 * without taking that code as input. A caller therefore reads the code, picks the coefficients
 * that go with it and does its own range checks.
 */
#pragma once
// The non-Newtonian liquid: the values of several viscosity models side by
// side; the item neither selects nor checks the coefficients of a model.
#include <cstdint>

#include "edb/IQRDEDBItem.h"
#include "edb/IQRDEDBRadiativeMedia.h"
#include "foundation/qrd_shared_array.h"

// With a virtual radiative base, an implementation sharing that base along another virtual path
// keeps one copy of it, but going from the base back to this class needs dynamic_cast or the
// query.
class IQRDEDBNonNewtonianLiquid : public IQRDEDBItem, public virtual IQRDEDBRadiativeMedia {
public:
    virtual int GetHeatConValue(double& value) = 0;
    virtual int GetHeatConTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetHeatCapValue(double& value) = 0;
    virtual int GetHeatCapTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    // The one table here with a single array: there is no y to pair with x, so code written for
    // the two-array tables does not fit.
    virtual int GetExpDataPolynomTable(qrd_shared_array<double>& x) = 0;
    // Measured-style data with a parameter: x and y run through all curves in sequence, and
    // rowsPerParameter gives each curve's length, so entries 4 and 6 put the second curve at
    // indices 4 to 9.
    virtual int GetViscosityDataSet(qrd_shared_array<double>& x, qrd_shared_array<double>& y,
                                    qrd_shared_array<double>& parameters,
                                    qrd_shared_array<int32_t>& rowsPerParameter, int& rowCount,
                                    int& parameterCount) = 0;
    virtual int GetApproximationMethod(int& value) = 0;
    // Declared before the minimum with the same signature; a swap of the two goes unnoticed by the
    // compiler.
    virtual int GetMaxShearRate(double& value) = 0;
    virtual int GetMinShearRate(double& value) = 0;
    virtual int GetCrossWLF_D1(double& value) = 0;
    virtual int GetCrossWLF_D2(double& value) = 0;
    virtual int GetCrossWLF_D3(double& value) = 0;
    virtual int GetCrossWLF_A1(double& value) = 0;
    virtual int GetCrossWLF_A2(double& value) = 0;
    // Six separate getters numbered from 1, so copying them into an array shifts the index: C1
    // goes to element 0 and C6 to element 5.
    virtual int GetPolinom_C1(double& value) = 0;
    virtual int GetPolinom_C2(double& value) = 0;
    virtual int GetPolinom_C3(double& value) = 0;
    virtual int GetPolinom_C4(double& value) = 0;
    virtual int GetPolinom_C5(double& value) = 0;
    virtual int GetPolinom_C6(double& value) = 0;
    virtual int GetCriticalShearStress(double& value) = 0;
    // These four outputs are flags and carry no limit themselves; the numbers have to be read
    // elsewhere.
    virtual int GetSetUpLowerLimit(bool& value) = 0;
    virtual int GetSetUpUpperLimit(bool& value) = 0;
    virtual int GetNewtonianCutOffMin(bool& value) = 0;
    virtual int GetNewtonianCutOffMax(bool& value) = 0;
    virtual int GetTypeNonNewtonianLiquid(int& value) = 0;
    virtual int GetPowerLowIndex(double& value) = 0;
    virtual int GetTimeConstantValue(double& value) = 0;
    virtual int GetTimeConstantTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetPlasticityLevelValue(double& value) = 0;
    virtual int GetPlasticityLevelTable(qrd_shared_array<double>& x,
                                        qrd_shared_array<double>& y) = 0;
    virtual int GetInfinityShearRateDynamicViscosityValue(double& value) = 0;
    virtual int GetInfinityShearRateDynamicViscosityTable(qrd_shared_array<double>& x,
                                                          qrd_shared_array<double>& y) = 0;
    virtual int GetZeroShearRateDynamicViscosityValue(double& value) = 0;
    virtual int GetZeroShearRateDynamicViscosityTable(qrd_shared_array<double>& x,
                                                      qrd_shared_array<double>& y) = 0;
    virtual int GetAverageDynamicViscosityValue(double& value) = 0;
    virtual int GetAverageDynamicViscosityTable(qrd_shared_array<double>& x,
                                                qrd_shared_array<double>& y) = 0;
    virtual int GetDensityValue(double& value) = 0;
    virtual int GetDensityTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
};
