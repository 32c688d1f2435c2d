// The property getters of every item interface, one table each, in the
// interface's order.
#include <gtest/gtest.h>

#include <vector>

#include "GetterTable.h"
#include "edb/EDBCollections.h"

using namespace edb_test;

namespace {

// The seven operations of IQRDEDBItem come first.
const std::size_t kFirstItemGetter = 9;
// The destructor alone precedes the radiative getters.
const std::size_t kFirstRadiativeGetter = 3;

const std::vector<GetterRow<IQRDEDBGas>> kGasGetters = {
    {&IQRDEDBGas::GetHeatConValue, L"HeatConValue", Conv::Number, 9},
    {&IQRDEDBGas::GetHeatConTable, L"HeatConTable", Conv::Table, 10},
    {&IQRDEDBGas::GetDynViscValue, L"DynViscValue", Conv::Number, 11},
    {&IQRDEDBGas::GetDynViscTable, L"DynViscTable", Conv::Table, 12},
    {&IQRDEDBGas::GetHeatCapValue, L"HeatCapValue", Conv::Number, 13},
    {&IQRDEDBGas::GetHeatCapTable, L"HeatCapTable", Conv::Table, 14},
    {&IQRDEDBGas::GetIsentrIndex, L"IsentrIndex", Conv::Number, 15},
    {&IQRDEDBGas::GetMolarMass, L"MolarMass", Conv::Number, 16},
    {&IQRDEDBGas::GetFileNameHypersonicTable, L"FileNameHypersonicTable", Conv::Text, 17},
};

const std::vector<GetterRow<IQRDEDBLiquid>> kLiquidGetters = {
    {&IQRDEDBLiquid::GetHeatConValue, L"HeatConValue", Conv::Number, 9},
    {&IQRDEDBLiquid::GetHeatConTable, L"HeatConTable", Conv::Table, 10},
    {&IQRDEDBLiquid::GetDynViscValue, L"DynViscValue", Conv::Number, 11},
    {&IQRDEDBLiquid::GetDynViscTable, L"DynViscTable", Conv::Table, 12},
    {&IQRDEDBLiquid::GetHeatCapValue, L"HeatCapValue", Conv::Number, 13},
    {&IQRDEDBLiquid::GetHeatCapTable, L"HeatCapTable", Conv::Table, 14},
    {&IQRDEDBLiquid::GetDensityValue, L"DensityValue", Conv::Number, 15},
    {&IQRDEDBLiquid::GetDensityTable, L"DensityTable", Conv::Table, 16},
    {&IQRDEDBLiquid::GetCavitation, L"Cavitation", Conv::Flag, 17},
    {&IQRDEDBLiquid::GetMolarMassLiquid, L"MolarMassLiquid", Conv::Number, 18},
    {&IQRDEDBLiquid::GetCavitationTemperature, L"CavitationTemperature", Conv::Number, 19},
    {&IQRDEDBLiquid::GetSaturationPressure, L"SaturationPressure", Conv::Number, 20},
};

const std::vector<GetterRow<IQRDEDBCompressibleLiquid>> kCompLiquidGetters = {
    {&IQRDEDBCompressibleLiquid::GetHeatConValue, L"HeatConValue", Conv::Number, 9},
    {&IQRDEDBCompressibleLiquid::GetHeatConTable, L"HeatConTable", Conv::Table, 10},
    {&IQRDEDBCompressibleLiquid::GetHeatCapValue, L"HeatCapValue", Conv::Number, 11},
    {&IQRDEDBCompressibleLiquid::GetHeatCapTable, L"HeatCapTable", Conv::Table, 12},
    {&IQRDEDBCompressibleLiquid::GetDensityValue, L"DensityValue", Conv::Number, 13},
    {&IQRDEDBCompressibleLiquid::GetDensityTable, L"DensityTable", Conv::Table, 14},
    {&IQRDEDBCompressibleLiquid::GetDynViscValue, L"DynViscValue", Conv::Number, 15},
    {&IQRDEDBCompressibleLiquid::GetDynViscTable, L"DynViscTable", Conv::Table, 16},
    {&IQRDEDBCompressibleLiquid::GetTypeEquation, L"TypeEquation", Conv::Integer, 17},
    {&IQRDEDBCompressibleLiquid::GetReferencePressure, L"ReferencePressure", Conv::Number, 18},
    {&IQRDEDBCompressibleLiquid::GetConstT_B_Value, L"ConstT_B_Value", Conv::Number, 19},
    {&IQRDEDBCompressibleLiquid::GetConstT_B_Table, L"ConstT_B_Table", Conv::Table, 20},
    {&IQRDEDBCompressibleLiquid::GetConstT_C_Value, L"ConstT_C_Value", Conv::Number, 21},
    {&IQRDEDBCompressibleLiquid::GetConstT_C_Table, L"ConstT_C_Table", Conv::Table, 22},
    {&IQRDEDBCompressibleLiquid::GetConstT_n_Value, L"ConstT_n_Value", Conv::Number, 23},
    {&IQRDEDBCompressibleLiquid::GetConstT_n_Table, L"ConstT_n_Table", Conv::Table, 24},
    {&IQRDEDBCompressibleLiquid::GetPressureDepViscCoeff_Value, L"PressureDepViscCoeff_Value",
     Conv::Number, 25},
    {&IQRDEDBCompressibleLiquid::GetPressureDepViscCoeff_Table, L"PressureDepViscCoeff_Table",
     Conv::Table, 26},
    {&IQRDEDBCompressibleLiquid::GetCavitationTemperature, L"CavitationTemperature", Conv::Number,
     27},
    {&IQRDEDBCompressibleLiquid::GetSaturationPressure, L"SaturationPressure", Conv::Number, 28},
    {&IQRDEDBCompressibleLiquid::GetMolarMass, L"MolarMass", Conv::Number, 29},
};

const std::vector<GetterRow<IQRDEDBNonNewtonianLiquid>> kNNLiquidGetters = {
    {&IQRDEDBNonNewtonianLiquid::GetHeatConValue, L"HeatConValue", Conv::Number, 9},
    {&IQRDEDBNonNewtonianLiquid::GetHeatConTable, L"HeatConTable", Conv::Table, 10},
    {&IQRDEDBNonNewtonianLiquid::GetHeatCapValue, L"HeatCapValue", Conv::Number, 11},
    {&IQRDEDBNonNewtonianLiquid::GetHeatCapTable, L"HeatCapTable", Conv::Table, 12},
    {&IQRDEDBNonNewtonianLiquid::GetExpDataPolynomTable, L"ExpDataPolynomTable", Conv::Special, 13},
    {&IQRDEDBNonNewtonianLiquid::GetViscosityDataSet, L"ViscosityDataSet", Conv::ValueTable, 14},
    {&IQRDEDBNonNewtonianLiquid::GetApproximationMethod, L"ApproximationMethod", Conv::Integer, 15},
    {&IQRDEDBNonNewtonianLiquid::GetMaxShearRate, L"MaxShearRate", Conv::Number, 16},
    {&IQRDEDBNonNewtonianLiquid::GetMinShearRate, L"MinShearRate", Conv::Number, 17},
    {&IQRDEDBNonNewtonianLiquid::GetCrossWLF_D1, L"CrossWLF_D1", Conv::Number, 18},
    {&IQRDEDBNonNewtonianLiquid::GetCrossWLF_D2, L"CrossWLF_D2", Conv::Number, 19},
    {&IQRDEDBNonNewtonianLiquid::GetCrossWLF_D3, L"CrossWLF_D3", Conv::Number, 20},
    {&IQRDEDBNonNewtonianLiquid::GetCrossWLF_A1, L"CrossWLF_A1", Conv::Number, 21},
    {&IQRDEDBNonNewtonianLiquid::GetCrossWLF_A2, L"CrossWLF_A2", Conv::Number, 22},
    {&IQRDEDBNonNewtonianLiquid::GetPolinom_C1, L"Polinom_C1", Conv::Number, 23},
    {&IQRDEDBNonNewtonianLiquid::GetPolinom_C2, L"Polinom_C2", Conv::Number, 24},
    {&IQRDEDBNonNewtonianLiquid::GetPolinom_C3, L"Polinom_C3", Conv::Number, 25},
    {&IQRDEDBNonNewtonianLiquid::GetPolinom_C4, L"Polinom_C4", Conv::Number, 26},
    {&IQRDEDBNonNewtonianLiquid::GetPolinom_C5, L"Polinom_C5", Conv::Number, 27},
    {&IQRDEDBNonNewtonianLiquid::GetPolinom_C6, L"Polinom_C6", Conv::Number, 28},
    {&IQRDEDBNonNewtonianLiquid::GetCriticalShearStress, L"CriticalShearStress", Conv::Number, 29},
    {&IQRDEDBNonNewtonianLiquid::GetSetUpLowerLimit, L"SetUpLowerLimit", Conv::Flag, 30},
    {&IQRDEDBNonNewtonianLiquid::GetSetUpUpperLimit, L"SetUpUpperLimit", Conv::Flag, 31},
    {&IQRDEDBNonNewtonianLiquid::GetNewtonianCutOffMin, L"NewtonianCutOffMin", Conv::Flag, 32},
    {&IQRDEDBNonNewtonianLiquid::GetNewtonianCutOffMax, L"NewtonianCutOffMax", Conv::Flag, 33},
    {&IQRDEDBNonNewtonianLiquid::GetTypeNonNewtonianLiquid, L"TypeNonNewtonianLiquid",
     Conv::Integer, 34},
    {&IQRDEDBNonNewtonianLiquid::GetPowerLowIndex, L"PowerLowIndex", Conv::Number, 35},
    {&IQRDEDBNonNewtonianLiquid::GetTimeConstantValue, L"TimeConstantValue", Conv::Number, 36},
    {&IQRDEDBNonNewtonianLiquid::GetTimeConstantTable, L"TimeConstantTable", Conv::Table, 37},
    {&IQRDEDBNonNewtonianLiquid::GetPlasticityLevelValue, L"PlasticityLevelValue", Conv::Number,
     38},
    {&IQRDEDBNonNewtonianLiquid::GetPlasticityLevelTable, L"PlasticityLevelTable", Conv::Table, 39},
    {&IQRDEDBNonNewtonianLiquid::GetInfinityShearRateDynamicViscosityValue,
     L"InfinityShearRateDynamicViscosityValue", Conv::Number, 40},
    {&IQRDEDBNonNewtonianLiquid::GetInfinityShearRateDynamicViscosityTable,
     L"InfinityShearRateDynamicViscosityTable", Conv::Table, 41},
    {&IQRDEDBNonNewtonianLiquid::GetZeroShearRateDynamicViscosityValue,
     L"ZeroShearRateDynamicViscosityValue", Conv::Number, 42},
    {&IQRDEDBNonNewtonianLiquid::GetZeroShearRateDynamicViscosityTable,
     L"ZeroShearRateDynamicViscosityTable", Conv::Table, 43},
    {&IQRDEDBNonNewtonianLiquid::GetAverageDynamicViscosityValue, L"AverageDynamicViscosityValue",
     Conv::Number, 44},
    {&IQRDEDBNonNewtonianLiquid::GetAverageDynamicViscosityTable, L"AverageDynamicViscosityTable",
     Conv::Table, 45},
    {&IQRDEDBNonNewtonianLiquid::GetDensityValue, L"DensityValue", Conv::Number, 46},
    {&IQRDEDBNonNewtonianLiquid::GetDensityTable, L"DensityTable", Conv::Table, 47},
};

const std::vector<GetterRow<IQRDEDBCombustible>> kCombustibleGetters = {
    {&IQRDEDBCombustible::GetFuelFormula, L"FuelFormula", Conv::Text, 9},
    {&IQRDEDBCombustible::GetOxidizerFormula, L"OxidizerFormula", Conv::Text, 10},
    {&IQRDEDBCombustible::GetAdmixFormula, L"AdmixFormula", Conv::Text, 11},
    {&IQRDEDBCombustible::GetPressureMax, L"PressureMax", Conv::Number, 12},
    {&IQRDEDBCombustible::GetPressureMin, L"PressureMin", Conv::Number, 13},
    {&IQRDEDBCombustible::GetTemperatureMax, L"TemperatureMax", Conv::Number, 14},
    {&IQRDEDBCombustible::GetTemperatureMin, L"TemperatureMin", Conv::Number, 15},
    {&IQRDEDBCombustible::GetConcentrationTableResolution, L"ConcentrationTableResolution",
     Conv::Integer, 16},
    {&IQRDEDBCombustible::GetPressureTableResolution, L"PressureTableResolution", Conv::Integer,
     17},
    {&IQRDEDBCombustible::GetTemperatureTableResolution, L"TemperatureTableResolution",
     Conv::Integer, 18},
    {&IQRDEDBCombustible::GetIgnitionDelay, L"IgnitionDelay", Conv::Flag, 19},
    {&IQRDEDBCombustible::GetIgnitionTemperature, L"IgnitionTemperature", Conv::Number, 20},
    {&IQRDEDBCombustible::GetIgnitionRate, L"IgnitionRate", Conv::Number, 21},
    {&IQRDEDBCombustible::GetIgnitionCurveSlope, L"IgnitionCurveSlope", Conv::Number, 22},
    {&IQRDEDBCombustible::GetOxidizerUUID, L"OxidizerUUID", Conv::Text, 23},
    {&IQRDEDBCombustible::GetIsSpray, L"IsSpray", Conv::Flag, 24},
    {&IQRDEDBCombustible::GetSprayRhoLiqTable, L"SprayRhoLiqTable", Conv::Table, 25},
    {&IQRDEDBCombustible::GetSprayCpLiqTable, L"SprayCpLiqTable", Conv::Table, 26},
    {&IQRDEDBCombustible::GetSprayPeLiqTable, L"SprayPeLiqTable", Conv::Table, 27},
    {&IQRDEDBCombustible::GetSprayLLiqTable, L"SprayLLiqTable", Conv::Table, 28},
    {&IQRDEDBCombustible::GetSpraySigmaLiqTable, L"SpraySigmaLiqTable", Conv::Table, 29},
    {&IQRDEDBCombustible::GetSprayMolarMassLiq, L"SprayMolarMassLiq", Conv::Number, 30},
    {&IQRDEDBCombustible::GetUseAdditionalConponent, L"UseAdditionalConponent", Conv::Flag, 31},
    {&IQRDEDBCombustible::GetAdmixUUID, L"AdmixUUID", Conv::Text, 32},
};

const std::vector<GetterRow<IQRDEDBSolid>> kSolidGetters = {
    {&IQRDEDBSolid::GetTempMax, L"TempMax", Conv::Number, 9},
    {&IQRDEDBSolid::GetDensityValue, L"DensityValue", Conv::Number, 10},
    {&IQRDEDBSolid::GetHeatConValue, L"HeatConValue", Conv::Number, 11},
    {&IQRDEDBSolid::GetHeatConTable, L"HeatConTable", Conv::Table, 12},
    {&IQRDEDBSolid::GetHeatConValue2, L"HeatConValue2", Conv::Number, 13},
    {&IQRDEDBSolid::GetHeatConTable2, L"HeatConTable2", Conv::Table, 14},
    {&IQRDEDBSolid::GetHeatConValue3, L"HeatConValue3", Conv::Number, 15},
    {&IQRDEDBSolid::GetHeatConTable3, L"HeatConTable3", Conv::Table, 16},
    {&IQRDEDBSolid::GetConductivityType, L"ConductivityType", Conv::Special, 17},
    {&IQRDEDBSolid::GetHeatCapValue, L"HeatCapValue", Conv::Number, 18},
    {&IQRDEDBSolid::GetHeatCapTable, L"HeatCapTable", Conv::Table, 19},
    {&IQRDEDBSolid::GetElectricalConductivity, L"ElectricalConductivity", Conv::Integer, 20},
    {&IQRDEDBSolid::GetElectricalConductivity2, L"ElectricalConductivity2", Conv::Integer, 21},
    {&IQRDEDBSolid::GetElectricalConductivity3, L"ElectricalConductivity3", Conv::Integer, 22},
    {&IQRDEDBSolid::GetResistivityValue, L"ResistivityValue", Conv::Number, 23},
    {&IQRDEDBSolid::GetResistivityTable, L"ResistivityTable", Conv::Table, 24},
    {&IQRDEDBSolid::GetResistivityValue2, L"ResistivityValue2", Conv::Number, 25},
    {&IQRDEDBSolid::GetResistivityTable2, L"ResistivityTable2", Conv::Table, 26},
    {&IQRDEDBSolid::GetResistivityValue3, L"ResistivityValue3", Conv::Number, 27},
    {&IQRDEDBSolid::GetResistivityTable3, L"ResistivityTable3", Conv::Table, 28},
    {&IQRDEDBSolid::GetMeltingProperties, L"MeltingProperties", Conv::Flag, 29},
    {&IQRDEDBSolid::GetUseSorptionProperties, L"UseSorptionProperties", Conv::Flag, 30},
    {&IQRDEDBSolid::GetDiffusionCoeffValue, L"DiffusionCoeffValue", Conv::Number, 31},
    {&IQRDEDBSolid::GetActivationEnergyValue, L"ActivationEnergyValue", Conv::Number, 32},
    {&IQRDEDBSolid::GetConcentrationCoeffAirValue, L"ConcentrationCoeffAirValue", Conv::Number, 33},
    {&IQRDEDBSolid::GetConcentrationCoeffAirTable, L"ConcentrationCoeffAirTable", Conv::Table, 34},
    {&IQRDEDBSolid::GetConcentrationCoeffLiquidValue, L"ConcentrationCoeffLiquidValue",
     Conv::Number, 35},
    {&IQRDEDBSolid::GetConcentrationCoeffLiquidTable, L"ConcentrationCoeffLiquidTable", Conv::Table,
     36},
    {&IQRDEDBSolid::GetSolubilityCoeffValue, L"SolubilityCoeffValue", Conv::Number, 37},
    {&IQRDEDBSolid::GetSolubilityActivationEnergyValue, L"SolubilityActivationEnergyValue",
     Conv::Number, 38},
    {&IQRDEDBSolid::GetSolubilityCoeffTable, L"SolubilityCoeffTable", Conv::Table, 39},
    {&IQRDEDBSolid::GetSolubilityActivationEnergyTable, L"SolubilityActivationEnergyTable",
     Conv::Table, 40},
    {&IQRDEDBSolid::GetEquilibriumStateInHimidAirDefAs_TAG, L"EquilibriumStateInHimidAirDefAs_TAG",
     Conv::Integer, 41},
    {&IQRDEDBSolid::GetEquilibriumStateInLiquidDefAs_TAG, L"EquilibriumStateInLiquidDefAs_TAG",
     Conv::Integer, 42},
    {&IQRDEDBSolid::GetS0_CoeffValue, L"S0_CoeffValue", Conv::Number, 43},
    {&IQRDEDBSolid::GetDiffusionCoeff_DepT_Value, L"DiffusionCoeff_DepT_Value", Conv::Number, 44},
    {&IQRDEDBSolid::GetDiffusionCoeff_DepT_Table, L"DiffusionCoeff_DepT_Table", Conv::Table, 45},
    {&IQRDEDBSolid::GetDiffusionCoeffDefAs_TAG, L"DiffusionCoeffDefAs_TAG", Conv::Integer, 46},
    {&IQRDEDBSolid::GetUseElasticProp, L"UseElasticProp", Conv::Flag, 47},
    {&IQRDEDBSolid::GetElasticModulusValue, L"ElasticModulusValue", Conv::Number, 48},
    {&IQRDEDBSolid::GetElasticModulusTable, L"ElasticModulusTable", Conv::ClearedTable, 49},
    {&IQRDEDBSolid::GetPoissonsRatioValue, L"PoissonsRatioValue", Conv::Number, 50},
    {&IQRDEDBSolid::GetPoissonsRatioTable, L"PoissonsRatioTable", Conv::ClearedTable, 51},
    {&IQRDEDBSolid::GetThermalExpansionCoefValue, L"ThermalExpansionCoefValue", Conv::Number, 52},
    {&IQRDEDBSolid::GetThermalExpansionCoefTable, L"ThermalExpansionCoefTable", Conv::ClearedTable,
     53},
    {&IQRDEDBSolid::GetElasticModulusValues, L"ElasticModulusValueXX", Conv::Special, 54},
    {&IQRDEDBSolid::GetPoissonsRatioValues, L"PoissonsRatioValueXY", Conv::Special, 55},
    {&IQRDEDBSolid::GetThermalExpansionCoefValues, L"ThermalExpansionCoefValueXX", Conv::Special,
     56},
    {&IQRDEDBSolid::GetShearModuleValues, L"ShearModuleValueXY", Conv::Special, 57},
    {&IQRDEDBSolid::GetElasticModulusTables, L"ElasticModulusTableXX", Conv::Special, 58},
    {&IQRDEDBSolid::GetPoissonsRatioTables, L"PoissonsRatioTableXY", Conv::Special, 59},
    {&IQRDEDBSolid::GetThermalExpansionCoefTables, L"ThermalExpansionCoefTableXX", Conv::Special,
     60},
    {&IQRDEDBSolid::GetShearModuleTables, L"ShearModuleTableXY", Conv::Special, 61},
    {&IQRDEDBSolid::GetElastoplasticity, L"Elastoplasticity", Conv::Flag, 62},
    {&IQRDEDBSolid::GetEngineeringStressStrainTable, L"EngineeringStressStrainTable",
     Conv::ClearedValueTable, 63},
};

const std::vector<GetterRow<IQRDEDBRadiativeSurface>> kRadiativeSurfaceGetters = {
    {&IQRDEDBRadiativeSurface::GetEmissivityCoeffValue, L"EmissivityCoeffValue", Conv::Number, 9},
    {&IQRDEDBRadiativeSurface::GetEmissivityCoeffTable, L"EmissivityCoeffTable", Conv::Table, 10},
    {&IQRDEDBRadiativeSurface::GetSolarAbsorptanceValue, L"SolarAbsorptanceValue", Conv::Number,
     11},
    {&IQRDEDBRadiativeSurface::GetSolarAbsorptanceTable, L"SolarAbsorptanceTable", Conv::Table, 12},
    {&IQRDEDBRadiativeSurface::GetRadiationBoundaryType, L"RadiationBoundaryType", Conv::Integer,
     13},
    {&IQRDEDBRadiativeSurface::GetSpecularityValue, L"SpecularityValue", Conv::Number, 14},
    {&IQRDEDBRadiativeSurface::GetSpecularityTable, L"SpecularityTable", Conv::Table, 15},
    {&IQRDEDBRadiativeSurface::GetGaussianFractionAndSigma, L"GaussianFraction", Conv::Special, 16},
    {&IQRDEDBRadiativeSurface::GetRadWallPropertiesDefinition, L"RadWallPropertiesDefinition",
     Conv::Integer, 17},
};

const std::vector<GetterRow<IQRDEDBRadiationSpectrum>> kRadiationSpectrumGetters = {
    {&IQRDEDBRadiationSpectrum::GetRadiationSpectrumTable, L"RadiationSpectrumTable", Conv::Table,
     9},
};

const std::vector<GetterRow<IQRDEDBPCB>> kPCBGetters = {
    {&IQRDEDBPCB::GetEffectiveDensity, L"EffectiveDensity", Conv::Number, 9},
    {&IQRDEDBPCB::GetEffectiveNormalConductivity, L"EffectiveNormalConductivity", Conv::Number, 10},
    {&IQRDEDBPCB::GetEffectiveInPlaneConductivity, L"EffectiveInPlaneConductivity", Conv::Number,
     11},
    {&IQRDEDBPCB::GetEffectiveHeatCap, L"EffectiveHeatCap", Conv::Number, 12},
};

const std::vector<GetterRow<IQRDEDBPeltier>> kPeltierGetters = {
    {&IQRDEDBPeltier::GetPumpedHeatValue, L"PumpedHeatValue", Conv::Number, 9},
    {&IQRDEDBPeltier::GetPumpedHeatTable, L"PumpedHeatTable", Conv::Table, 10},
    {&IQRDEDBPeltier::GetTemperatureDropValue, L"TemperatureDropValue", Conv::Number, 11},
    {&IQRDEDBPeltier::GetTemperatureDropTable, L"TemperatureDropTable", Conv::Table, 12},
    {&IQRDEDBPeltier::GetCurrentStrengthValue, L"CurrentStrengthValue", Conv::Number, 13},
    {&IQRDEDBPeltier::GetCurrentStrengthTable, L"CurrentStrengthTable", Conv::Table, 14},
    {&IQRDEDBPeltier::GetVoltageValue, L"VoltageValue", Conv::Number, 15},
    {&IQRDEDBPeltier::GetVoltageTable, L"VoltageTable", Conv::Table, 16},
};

const std::vector<GetterRow<IQRDEDBTracer>> kTracerGetters = {
    {&IQRDEDBTracer::GetMolarMass, L"MolarMass", Conv::Number, 9},
    {&IQRDEDBTracer::GetDiffusionDefine, L"DiffusionDefine", Conv::Integer, 10},
    {&IQRDEDBTracer::GetLewisNumber, L"LewisNumber", Conv::Number, 11},
    {&IQRDEDBTracer::GetDiffusionCoeff, L"DiffusionCoeff", Conv::Number, 12},
    {&IQRDEDBTracer::GetDiffusionCoeffTable, L"DiffusionCoeffTable", Conv::Table, 13},
    {&IQRDEDBTracer::GetUseSaturationPressure, L"UseSaturationPressure", Conv::Flag, 14},
    {&IQRDEDBTracer::GetSaturationPressureTable, L"SaturationPressureTable", Conv::Table, 15},
};

const std::vector<GetterRow<IQRDEDBRadiativeMedia>> kRadiativeMediaGetters = {
    {&IQRDEDBRadiativeMedia::GetRadiationProperties, L"RadiationProperties", Conv::Flag, 3},
    {&IQRDEDBRadiativeMedia::GetAbsorptionCoeff, L"AbsorptionCoeff", Conv::Number, 4},
    {&IQRDEDBRadiativeMedia::GetAbsorptionCoeffTable, L"AbsorptionCoeffTable", Conv::Table, 5},
    {&IQRDEDBRadiativeMedia::GetRefractionIndex, L"RefractionIndex", Conv::Number, 6},
    {&IQRDEDBRadiativeMedia::GetRefractionIndexTable, L"RefractionIndexTable", Conv::Table, 7},
    {&IQRDEDBRadiativeMedia::GetRefractionCoeff, L"RefractionCoeff", Conv::Special, 8},
    {&IQRDEDBRadiativeMedia::GetRefractionType, L"RefractionType", Conv::Integer, 9},
    {&IQRDEDBRadiativeMedia::GetScatteringCoeff_TAG, L"ScatteringCoeff_TAG", Conv::Number, 10},
    {&IQRDEDBRadiativeMedia::GetScatteringAnisotropyCoeff_TAG, L"ScatteringAnisotropyCoeff_TAG",
     Conv::Number, 11},
    {&IQRDEDBRadiativeMedia::GetOpaqueAboveValue, L"UseOpaqueAbove", Conv::Special, 12},
};

const std::vector<GetterRow<IQRDEDBItem>> kCommonGetters = {
    {&IQRDEDBItem::GetName, L"Name", Conv::Text, 5},
    {&IQRDEDBItem::GetGUID, L"GUID", Conv::Text, 6},
    {&IQRDEDBItem::GetPath, L"Path", Conv::Text, 7},
    {&IQRDEDBItem::GetItemPath, L"Path", Conv::Text, 8},
};

// The item as the collection hands it out.
template <typename Collection>
ItemFactory<IQRDEDBItem> Listed() {
    return [](const CQRDProjectSettings& node) {
        const auto collection =
            qrd::detail::MakeCollection<Collection>(Section(Collection::kItemTag, {node}));
        qrd_shared_array<boost::shared_ptr<IQRDEDBItem>> items;
        EXPECT_EQ(collection->GetItems(items), 0);
        return items.size() == 1 ? items[0] : boost::shared_ptr<IQRDEDBItem>();
    };
}

template <typename I, typename Collection>
ItemFactory<I> ThroughCollection() {
    return
        [](const CQRDProjectSettings& node) { return ItemThroughCollection<I, Collection>(node); };
}

}  // namespace

TEST(ItemGetters, Gas) {
    RunGetterTable(kGasGetters, ThroughCollection<IQRDEDBGas, CGases>(), kFirstItemGetter);
}

TEST(ItemGetters, Liquid) {
    RunGetterTable(kLiquidGetters, ThroughCollection<IQRDEDBLiquid, CLiquids>(), kFirstItemGetter);
}

TEST(ItemGetters, CompLiquid) {
    RunGetterTable(kCompLiquidGetters, ThroughCollection<IQRDEDBCompressibleLiquid, CCompLiquids>(),
                   kFirstItemGetter);
}

TEST(ItemGetters, NNLiquid) {
    RunGetterTable(kNNLiquidGetters, ThroughCollection<IQRDEDBNonNewtonianLiquid, CNNLiquids>(),
                   kFirstItemGetter);
}

TEST(ItemGetters, Combustible) {
    RunGetterTable(kCombustibleGetters, ThroughCollection<IQRDEDBCombustible, CCombustibles>(),
                   kFirstItemGetter);
}

TEST(ItemGetters, Solid) {
    RunGetterTable(kSolidGetters, ThroughCollection<IQRDEDBSolid, CSolids>(), kFirstItemGetter);
}

TEST(ItemGetters, RadiativeSurface) {
    RunGetterTable(kRadiativeSurfaceGetters,
                   ThroughCollection<IQRDEDBRadiativeSurface, CRadiatives>(), kFirstItemGetter);
}

TEST(ItemGetters, RadiationSpectrum) {
    RunGetterTable(kRadiationSpectrumGetters,
                   ThroughCollection<IQRDEDBRadiationSpectrum, CRadiationSpectrums>(),
                   kFirstItemGetter);
}

TEST(ItemGetters, PCB) {
    RunGetterTable(kPCBGetters, ThroughCollection<IQRDEDBPCB, CPCBs>(), kFirstItemGetter);
}

TEST(ItemGetters, Peltier) {
    RunGetterTable(kPeltierGetters, ThroughCollection<IQRDEDBPeltier, CPeltiers>(),
                   kFirstItemGetter);
}

TEST(ItemGetters, Tracer) {
    RunGetterTable(kTracerGetters, ThroughCollection<IQRDEDBTracer, CTracers>(), kFirstItemGetter);
}

TEST(ItemGetters, CommonOperationsOfEveryKind) {
    const std::vector<std::pair<const char*, ItemFactory<IQRDEDBItem>>> kinds = {
        {"gas", Listed<CGases>()},
        {"liquid", Listed<CLiquids>()},
        {"compressible liquid", Listed<CCompLiquids>()},
        {"non-Newtonian liquid", Listed<CNNLiquids>()},
        {"combustible", Listed<CCombustibles>()},
        {"solid", Listed<CSolids>()},
        {"radiative surface", Listed<CRadiatives>()},
        {"radiation spectrum", Listed<CRadiationSpectrums>()},
        {"PCB", Listed<CPCBs>()},
        {"Peltier", Listed<CPeltiers>()},
        {"tracer", Listed<CTracers>()},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.first);
        RunGetterTable(kCommonGetters, kind.second, 5);
    }
}

TEST(ItemGetters, EmptyNameIsFoundAndPathGettersAgree) {
    const auto item = Listed<CGases>()(Node({{L"Name", L""}, {L"Path", L"a\\b"}}));
    CQRDString name = L"stale";
    CQRDString path;
    CQRDString itemPath;
    EXPECT_EQ(item->GetName(name), 0);
    EXPECT_EQ(name, L"");
    EXPECT_EQ(item->GetPath(path), 0);
    EXPECT_EQ(item->GetItemPath(itemPath), 0);
    EXPECT_EQ(path, L"a\\b");
    EXPECT_EQ(itemPath, path);
}

// The radiative getters are reached by converting the item interface to its
// radiative base, on every kind that has one.
template <typename I, typename Collection>
ItemFactory<IQRDEDBRadiativeMedia> RadiativeThrough() {
    return [](const CQRDProjectSettings& node) {
        return boost::shared_ptr<IQRDEDBRadiativeMedia>(ItemThroughCollection<I, Collection>(node));
    };
}

TEST(ItemGetters, RadiativeMediaOfEveryKind) {
    const std::vector<std::pair<const char*, ItemFactory<IQRDEDBRadiativeMedia>>> kinds = {
        {"gas", RadiativeThrough<IQRDEDBGas, CGases>()},
        {"liquid", RadiativeThrough<IQRDEDBLiquid, CLiquids>()},
        {"compressible liquid", RadiativeThrough<IQRDEDBCompressibleLiquid, CCompLiquids>()},
        {"non-Newtonian liquid", RadiativeThrough<IQRDEDBNonNewtonianLiquid, CNNLiquids>()},
        {"solid", RadiativeThrough<IQRDEDBSolid, CSolids>()},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.first);
        RunGetterTable(kRadiativeMediaGetters, kind.second, kFirstRadiativeGetter);
    }
}
