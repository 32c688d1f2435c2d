/*
 * Declares the getters for a solid's thermal, electrical, sorption, elastic and plastic
 * properties. Many quantities have two forms, a single double and a table of x and y arrays, and
 * separate int or bool getters deliver the codes and switches that go with them. Quantities with
 * three components appear either as numbered getters or as one call with three sets of outputs. An
 * implementation also has to supply the radiative getters of its second base.
 */
#pragma once
// The solid material. Its media kind is the one for which the electromagnetic
// mixin reads its own attributes.
#include <cstdint>

#include "edb/IQRDEDBItem.h"
#include "edb/IQRDEDBRadiativeMedia.h"
#include "foundation/qrd_shared_array.h"

// Because the radiative base is virtual, the conversion to it works from a pointer or reference to
// this interface, but a static_cast in the other direction is rejected by the compiler.
class IQRDEDBSolid : public IQRDEDBItem, public virtual IQRDEDBRadiativeMedia {
public:
    virtual int GetTempMax(double& value) = 0;
    virtual int GetDensityValue(double& value) = 0;
    virtual int GetHeatConValue(double& value) = 0;
    virtual int GetHeatConTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    // The plain, 2 and 3 names form three sets of a value and a table with identical signatures.
    // The compiler cannot notice a mix-up, so an implementation or a caller copied from one set
    // needs its suffix checked.
    virtual int GetHeatConValue2(double& value) = 0;
    virtual int GetHeatConTable2(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetHeatConValue3(double& value) = 0;
    virtual int GetHeatConTable3(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetConductivityType(int& value) = 0;
    virtual int GetHeatCapValue(double& value) = 0;
    virtual int GetHeatCapTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    // These three give an int, not a measured quantity; the numbers are read as doubles through
    // the resistivity getters that follow.
    virtual int GetElectricalConductivity(int& value) = 0;
    virtual int GetElectricalConductivity2(int& value) = 0;
    virtual int GetElectricalConductivity3(int& value) = 0;
    virtual int GetResistivityValue(double& value) = 0;
    virtual int GetResistivityTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetResistivityValue2(double& value) = 0;
    virtual int GetResistivityTable2(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetResistivityValue3(double& value) = 0;
    virtual int GetResistivityTable3(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetMeltingProperties(bool& value) = 0;
    virtual int GetUseSorptionProperties(bool& value) = 0;
    virtual int GetDiffusionCoeffValue(double& value) = 0;
    virtual int GetActivationEnergyValue(double& value) = 0;
    // The air and the liquid coefficients have matching pairs of getters, so the two kinds differ
    // by name alone.
    virtual int GetConcentrationCoeffAirValue(double& value) = 0;
    virtual int GetConcentrationCoeffAirTable(qrd_shared_array<double>& x,
                                              qrd_shared_array<double>& y) = 0;
    virtual int GetConcentrationCoeffLiquidValue(double& value) = 0;
    virtual int GetConcentrationCoeffLiquidTable(qrd_shared_array<double>& x,
                                                 qrd_shared_array<double>& y) = 0;
    virtual int GetSolubilityCoeffValue(double& value) = 0;
    virtual int GetSolubilityActivationEnergyValue(double& value) = 0;
    virtual int GetSolubilityCoeffTable(qrd_shared_array<double>& x,
                                        qrd_shared_array<double>& y) = 0;
    virtual int GetSolubilityActivationEnergyTable(qrd_shared_array<double>& x,
                                                   qrd_shared_array<double>& y) = 0;
    // An int code, as are the liquid counterpart below and the later diffusion getter with the
    // same ending; the coefficients themselves come from the value and table getters.
    virtual int GetEquilibriumStateInHimidAirDefAs_TAG(int& value) = 0;
    virtual int GetEquilibriumStateInLiquidDefAs_TAG(int& value) = 0;
    virtual int GetS0_CoeffValue(double& value) = 0;
    // Separate from the plain diffusion coefficient above, which has no table form; this one can
    // be read as a number or as a table.
    virtual int GetDiffusionCoeff_DepT_Value(double& value) = 0;
    virtual int GetDiffusionCoeff_DepT_Table(qrd_shared_array<double>& x,
                                             qrd_shared_array<double>& y) = 0;
    virtual int GetDiffusionCoeffDefAs_TAG(int& value) = 0;
    virtual int GetUseElasticProp(bool& value) = 0;
    virtual int GetElasticModulusValue(double& value) = 0;
    virtual int GetElasticModulusTable(qrd_shared_array<double>& x,
                                       qrd_shared_array<double>& y) = 0;
    virtual int GetPoissonsRatioValue(double& value) = 0;
    virtual int GetPoissonsRatioTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetThermalExpansionCoefValue(double& value) = 0;
    virtual int GetThermalExpansionCoefTable(qrd_shared_array<double>& x,
                                             qrd_shared_array<double>& y) = 0;
    // The plural getters return three numbers under one result, while the singular ones above
    // return one. The outputs are three doubles passed by reference, so arguments given in the
    // wrong order still compile.
    virtual int GetElasticModulusValues(double& first, double& second, double& third) = 0;
    virtual int GetPoissonsRatioValues(double& first, double& second, double& third) = 0;
    virtual int GetThermalExpansionCoefValues(double& first, double& second, double& third) = 0;
    virtual int GetShearModuleValues(double& first, double& second, double& third) = 0;
    // The outputs run as x and y pairs, x1, y1, x2, y2, x3, y3, not as three x arrays followed by
    // three y arrays. Since all six have one type, that order is the only thing that keeps a
    // curve's two halves together.
    virtual int GetElasticModulusTables(qrd_shared_array<double>& x1, qrd_shared_array<double>& y1,
                                        qrd_shared_array<double>& x2, qrd_shared_array<double>& y2,
                                        qrd_shared_array<double>& x3,
                                        qrd_shared_array<double>& y3) = 0;
    virtual int GetPoissonsRatioTables(qrd_shared_array<double>& x1, qrd_shared_array<double>& y1,
                                       qrd_shared_array<double>& x2, qrd_shared_array<double>& y2,
                                       qrd_shared_array<double>& x3,
                                       qrd_shared_array<double>& y3) = 0;
    virtual int GetThermalExpansionCoefTables(qrd_shared_array<double>& x1,
                                              qrd_shared_array<double>& y1,
                                              qrd_shared_array<double>& x2,
                                              qrd_shared_array<double>& y2,
                                              qrd_shared_array<double>& x3,
                                              qrd_shared_array<double>& y3) = 0;
    // The shear module has no singular getter; it is read as three values or as three tables.
    virtual int GetShearModuleTables(qrd_shared_array<double>& x1, qrd_shared_array<double>& y1,
                                     qrd_shared_array<double>& x2, qrd_shared_array<double>& y2,
                                     qrd_shared_array<double>& x3,
                                     qrd_shared_array<double>& y3) = 0;
    virtual int GetElastoplasticity(bool& value) = 0;
    // All six outputs belong to one read, so the points, the parameters and the counts come back
    // under one result. The row counts are an int32_t array, unlike the double arrays before it,
    // and the two totals are plain ints.
    virtual int GetEngineeringStressStrainTable(qrd_shared_array<double>& x,
                                                qrd_shared_array<double>& y,
                                                qrd_shared_array<double>& parameters,
                                                qrd_shared_array<int32_t>& rowsPerParameter,
                                                int& rowCount, int& parameterCount) = 0;
};
