#pragma once
// Every getter of every model object a project hands out, one list per
// interface: features, goals, parameters, the convergence options and the
// database items. The fuzz target calls each entry on every object that
// answers the interface.
#include <tuple>

#include "edb/CElectromagneticMedia.h"
#include "edb/CRadiationPattern.h"
#include "edb/EDBCollections.h"
#include "features/C1DHTChain.h"
#include "features/CAmbientParameters.h"
#include "features/CBatteryFeature.h"
#include "features/CBoundaryCondition.h"
#include "features/CContResist.h"
#include "features/CElectricalElement.h"
#include "features/CFEMFeatures.h"
#include "features/CFan.h"
#include "features/CInitialCondition.h"
#include "features/CLed.h"
#include "features/CLocalMeshFeature.h"
#include "features/CNetworkAsmFeature.h"
#include "features/CPorousFeature.h"
#include "features/CROMFeatures.h"
#include "features/CRadiationBC.h"
#include "features/CReferenceParameters.h"
#include "features/CRegion.h"
#include "features/CResultsTranslationBC.h"
#include "features/CSolidMaterialFeature.h"
#include "features/CSource.h"
#include "features/CTracerStudy.h"
#include "features/CUNMNA.h"
#include "features/IQRDConvergenceOptions.h"
#include "features/IQRDExcelParam.h"
#include "features/IQRDFeature.h"
#include "features/IQRDGoal.h"
#include "project/IQRDProjectProperties.h"

namespace model_fuzz {

// Declared but not defined, so naming Getters<X>::list for a type without a specialisation fails
// to compile instead of giving an empty walk. A template can detect that case at compile time and
// skip the type. Each specialisation must be seen before the first use that would instantiate it,
// which is why the lists stand together here and not beside their users.
template <typename I>
struct Getters;  // no list: the interface has no getters of its own

#define MODEL_GETTERS(I, ...)                                      \
    template <>                                                    \
    struct Getters<I> {                                            \
        static constexpr auto list = std::make_tuple(__VA_ARGS__); \
    }

// The parameter lookup by type alone; the lookup with a sub id is called
// apart, over the types the text holds.
inline constexpr int (IQRDParamCollFeature::*ExcelParamOfType)(
    const int&, boost::shared_ptr<IQRDExcelParam>&) const = &IQRDParamCollFeature::GetExcelParam;

// Nine quantities appear twice, once plain and once with _Value, as separate entries. The distance
// between the two is not constant: GetBattery_R0 is at index 4 and its _Value at 12, but
// GetBattery_R3 is at 23 and its _Value at 25. Code must therefore not pair entries by a fixed
// offset.
MODEL_GETTERS(IQRDEDBBattery, &IQRDEDBBattery::GetMaxElectricCharge,
              &IQRDEDBBattery::GetBatteryType, &IQRDEDBBattery::GetStructureOrder,
              &IQRDEDBBattery::GetOCVTable, &IQRDEDBBattery::GetBattery_R0,
              &IQRDEDBBattery::GetBattery_R1, &IQRDEDBBattery::GetBattery_R2,
              &IQRDEDBBattery::GetBattery_C1, &IQRDEDBBattery::GetBattery_C2,
              &IQRDEDBBattery::GetBattery_A, &IQRDEDBBattery::GetBattery_B,
              &IQRDEDBBattery::GetOCVFormula, &IQRDEDBBattery::GetBattery_R0_Value,
              &IQRDEDBBattery::GetBattery_R1_Value, &IQRDEDBBattery::GetBattery_R2_Value,
              &IQRDEDBBattery::GetBattery_C1_Value, &IQRDEDBBattery::GetBattery_C2_Value,
              &IQRDEDBBattery::GetBattery_A_Value, &IQRDEDBBattery::GetBattery_B_Value,
              &IQRDEDBBattery::GetIsVoltageLimits, &IQRDEDBBattery::GetMinVoltageDrop,
              &IQRDEDBBattery::GetMaxVoltageDrop, &IQRDEDBBattery::GetBattery_ECTFile,
              &IQRDEDBBattery::GetBattery_R3, &IQRDEDBBattery::GetBattery_C3,
              &IQRDEDBBattery::GetBattery_R3_Value, &IQRDEDBBattery::GetBattery_C3_Value);
// The tuple holds no conditions. The junction-to-bottom Value, Type and Table are three equal
// entries, so a full walk asks for the table whatever the type getter reports. The same goes for
// GetUseThermalResistanceJunctionToTop, which comes after the value it is named for and so can't
// gate it in a walk from left to right.
MODEL_GETTERS(IQRDEDBLed, &IQRDEDBLed::GetThermalResistanceJunctionToBottomValue,
              &IQRDEDBLed::GetThermalResistanceJunctionToBottomType,
              &IQRDEDBLed::GetThermalResistanceJunctionToBottomTable,
              &IQRDEDBLed::GetThermalResistanceJunctionToTopValue,
              &IQRDEDBLed::GetUseThermalResistanceJunctionToTop, &IQRDEDBLed::GetVoltageTable,
              &IQRDEDBLed::GetVoltageSensitivityTable, &IQRDEDBLed::GetRadiantFluxTable,
              &IQRDEDBLed::GetRadiantFluxSensitivityTable, &IQRDEDBLed::GetLuminousFluxTable,
              &IQRDEDBLed::GetLuminousFluxSensitivityTable,
              &IQRDEDBLed::GetReferenceTemperatureTable,
              &IQRDEDBLed::GetCurrentVoltageTemperatureTable,
              &IQRDEDBLed::GetCurrentRadiantFluxTemperatureTable,
              &IQRDEDBLed::GetTemperatureDependenceType,
              &IQRDEDBLed::GetCurrentLuminousFluxTemperatureTable,
              &IQRDEDBLed::GetRadiationProperties);
// Names have to match the interface letter for letter, GetUseAdditionalConponent included, because
// each one is resolved by the compiler. Renaming a getter in the interface breaks the build here,
// so a list can't silently keep a stale name. The spray getters are listed unconditionally and are
// reached whatever GetIsSpray answers.
MODEL_GETTERS(IQRDEDBCombustible, &IQRDEDBCombustible::GetFuelFormula,
              &IQRDEDBCombustible::GetOxidizerFormula, &IQRDEDBCombustible::GetAdmixFormula,
              &IQRDEDBCombustible::GetPressureMax, &IQRDEDBCombustible::GetPressureMin,
              &IQRDEDBCombustible::GetTemperatureMax, &IQRDEDBCombustible::GetTemperatureMin,
              &IQRDEDBCombustible::GetConcentrationTableResolution,
              &IQRDEDBCombustible::GetPressureTableResolution,
              &IQRDEDBCombustible::GetTemperatureTableResolution,
              &IQRDEDBCombustible::GetIgnitionDelay, &IQRDEDBCombustible::GetIgnitionTemperature,
              &IQRDEDBCombustible::GetIgnitionRate, &IQRDEDBCombustible::GetIgnitionCurveSlope,
              &IQRDEDBCombustible::GetOxidizerUUID, &IQRDEDBCombustible::GetIsSpray,
              &IQRDEDBCombustible::GetSprayRhoLiqTable, &IQRDEDBCombustible::GetSprayCpLiqTable,
              &IQRDEDBCombustible::GetSprayPeLiqTable, &IQRDEDBCombustible::GetSprayLLiqTable,
              &IQRDEDBCombustible::GetSpraySigmaLiqTable, &IQRDEDBCombustible::GetSprayMolarMassLiq,
              &IQRDEDBCombustible::GetUseAdditionalConponent, &IQRDEDBCombustible::GetAdmixUUID);
// GetElectricalConductivity, GetResistivityValue and GetResistivityTable are also in the
// IQRDEDBSolid list. They are named again here because a walk over one interface's list does not
// look at another's. GetIronLoss and GetIronLossTable, like GetDemagnetization and
// GetDemagnetization_Table, are different functions, so neither entry makes the other redundant.
MODEL_GETTERS(IQRDEDBElectromagneticMedia, &IQRDEDBElectromagneticMedia::GetMagneticPermeability,
              &IQRDEDBElectromagneticMedia::GetRelativePermeabilityLinear_Table,
              &IQRDEDBElectromagneticMedia::GetRelativePermeabilityNonlinear_Table,
              &IQRDEDBElectromagneticMedia::GetElectricPermittivity,
              &IQRDEDBElectromagneticMedia::GetPermittivityLinear_Table,
              &IQRDEDBElectromagneticMedia::GetPermittivityNonlinear_Table,
              &IQRDEDBElectromagneticMedia::GetDemagnetization,
              &IQRDEDBElectromagneticMedia::GetDemagnetization_Table,
              &IQRDEDBElectromagneticMedia::GetIronLoss,
              &IQRDEDBElectromagneticMedia::GetSteinmetzEquationCoeff,
              &IQRDEDBElectromagneticMedia::GetElectricalConductivity,
              &IQRDEDBElectromagneticMedia::GetResistivityValue,
              &IQRDEDBElectromagneticMedia::GetResistivityTable,
              &IQRDEDBElectromagneticMedia::GetUseElectroMagneticProp,
              &IQRDEDBElectromagneticMedia::GetIronLossTable,
              &IQRDEDBElectromagneticMedia::GetUseSteinmetzEquationCoeff,
              &IQRDEDBElectromagneticMedia::GetPermanentMagnetType,
              &IQRDEDBElectromagneticMedia::GetLamination,
              &IQRDEDBElectromagneticMedia::GetLamination_thickness);
// This is the list of the database item; IQRDFan further down is a different type with its own
// list. Both contain GetFanType, so the qualifier before the name decides which interface is
// called. Table getters come with and without an underscore, GetFanFlowTable but
// GetRadialVelocity_Table, and the spelling has to be kept.
MODEL_GETTERS(IQRDEDBFan, &IQRDEDBFan::GetFanCurveType, &IQRDEDBFan::GetFanFlowValue,
              &IQRDEDBFan::GetFanFlowTable, &IQRDEDBFan::GetFlowValue, &IQRDEDBFan::GetFlowTable,
              &IQRDEDBFan::GetFanType, &IQRDEDBFan::GetRefDensity, &IQRDEDBFan::GetRotorSpeed,
              &IQRDEDBFan::GetOuterDiameter, &IQRDEDBFan::GetHubDiameter,
              &IQRDEDBFan::GetDirRotation, &IQRDEDBFan::GetCircumVelValue,
              &IQRDEDBFan::GetCircumVelType, &IQRDEDBFan::GetPressureDropType,
              &IQRDEDBFan::GetUseRefDensity, &IQRDEDBFan::GetFanCurveUseSwirl,
              &IQRDEDBFan::GetRadialVelocity_Table, &IQRDEDBFan::GetTangentialVelocity_Table);
// With one pointer the macro yields template <> struct Getters<IQRDEDBIGBT> with a list of tuple
// size 1. A one-entry list is walked the same way as a long one, so callers need no special case
// for it.
MODEL_GETTERS(IQRDEDBIGBT, &IQRDEDBIGBT::GetVoltAmpereCharacteristicTable);
// A second MODEL_GETTERS for the same interface would be a redefinition error, so a further getter
// of IQRDEDBIVCurve joins this argument row instead of starting another list.
MODEL_GETTERS(IQRDEDBIVCurve, &IQRDEDBIVCurve::GetIVTable);
// The value and the table are two functions and may differ in signature, which the tuple allows
// and an array would not. A caller has to handle each entry by its own type, for instance by
// deducing the parameters from the pointer.
MODEL_GETTERS(IQRDEDBContactConductance, &IQRDEDBContactConductance::GetContactConductanceValue,
              &IQRDEDBContactConductance::GetContactConductanceTable);
// It has the same two-entry shape as the contact conductance list, but the two specialisations are
// unrelated types. Generic code can share a template over them, not a common base or a runtime
// container of lists.
MODEL_GETTERS(IQRDEDBElectricalResistance,
              &IQRDEDBElectricalResistance::GetElectricalResistanceValue,
              &IQRDEDBElectricalResistance::GetElectricalResistanceTable);
// The table form of GetVaporDiffusionCoefficient is not its neighbour: the plain getter is at
// index 1, GetThickness at 2 and the table at 3. The plain form here carries no Value suffix, so a
// search for that suffix misses it.
MODEL_GETTERS(IQRDEDBMembrane, &IQRDEDBMembrane::GetGasPermeability,
              &IQRDEDBMembrane::GetVaporDiffusionCoefficient, &IQRDEDBMembrane::GetThickness,
              &IQRDEDBMembrane::GetVaporDiffusionCoefficientTable);
// The first six entries are three Value and Table pairs, at indexes 0 to 5. From index 6,
// GetIsentrIndex, the entries are single ones, so the alternation can't be relied on for the whole
// list.
MODEL_GETTERS(IQRDEDBGas, &IQRDEDBGas::GetHeatConValue, &IQRDEDBGas::GetHeatConTable,
              &IQRDEDBGas::GetDynViscValue, &IQRDEDBGas::GetDynViscTable,
              &IQRDEDBGas::GetHeatCapValue, &IQRDEDBGas::GetHeatCapTable,
              &IQRDEDBGas::GetIsentrIndex, &IQRDEDBGas::GetMolarMass,
              &IQRDEDBGas::GetFileNameHypersonicTable);
// Much of this row repeats names from the gas list, yet each is qualified with IQRDEDBLiquid so
// that it can be called on that interface. The molar mass getter is the exception to copying: it
// is GetMolarMassLiquid here and GetMolarMass for the gas, so a line taken over from one list to
// the other would not compile.
MODEL_GETTERS(IQRDEDBLiquid, &IQRDEDBLiquid::GetHeatConValue, &IQRDEDBLiquid::GetHeatConTable,
              &IQRDEDBLiquid::GetDynViscValue, &IQRDEDBLiquid::GetDynViscTable,
              &IQRDEDBLiquid::GetHeatCapValue, &IQRDEDBLiquid::GetHeatCapTable,
              &IQRDEDBLiquid::GetDensityValue, &IQRDEDBLiquid::GetDensityTable,
              &IQRDEDBLiquid::GetCavitation, &IQRDEDBLiquid::GetMolarMassLiquid,
              &IQRDEDBLiquid::GetCavitationTemperature, &IQRDEDBLiquid::GetSaturationPressure);
// The line break after the opening parenthesis is layout only, since the preprocessor treats a
// newline between macro arguments as a space. ConstT_B, ConstT_C and ConstT_n each have a value
// and a table entry, six pointers in all. GetTypeEquation comes before them but does not choose
// among them: a full walk calls all six.
MODEL_GETTERS(
    IQRDEDBCompressibleLiquid, &IQRDEDBCompressibleLiquid::GetHeatConValue,
    &IQRDEDBCompressibleLiquid::GetHeatConTable, &IQRDEDBCompressibleLiquid::GetHeatCapValue,
    &IQRDEDBCompressibleLiquid::GetHeatCapTable, &IQRDEDBCompressibleLiquid::GetDensityValue,
    &IQRDEDBCompressibleLiquid::GetDensityTable, &IQRDEDBCompressibleLiquid::GetDynViscValue,
    &IQRDEDBCompressibleLiquid::GetDynViscTable, &IQRDEDBCompressibleLiquid::GetTypeEquation,
    &IQRDEDBCompressibleLiquid::GetReferencePressure, &IQRDEDBCompressibleLiquid::GetConstT_B_Value,
    &IQRDEDBCompressibleLiquid::GetConstT_B_Table, &IQRDEDBCompressibleLiquid::GetConstT_C_Value,
    &IQRDEDBCompressibleLiquid::GetConstT_C_Table, &IQRDEDBCompressibleLiquid::GetConstT_n_Value,
    &IQRDEDBCompressibleLiquid::GetConstT_n_Table,
    &IQRDEDBCompressibleLiquid::GetPressureDepViscCoeff_Value,
    &IQRDEDBCompressibleLiquid::GetPressureDepViscCoeff_Table,
    &IQRDEDBCompressibleLiquid::GetCavitationTemperature,
    &IQRDEDBCompressibleLiquid::GetSaturationPressure, &IQRDEDBCompressibleLiquid::GetMolarMass);
// Coefficients of several viscosity descriptions stand side by side, CrossWLF, Polinom and the
// value and table pairs below them. Neither GetTypeNonNewtonianLiquid nor GetApproximationMethod
// restricts which entries a walk reaches, so getters are also called for a description the item
// does not use. GetMaxShearRate comes before GetMinShearRate, so results collected in list order
// give the upper bound first.
MODEL_GETTERS(
    IQRDEDBNonNewtonianLiquid, &IQRDEDBNonNewtonianLiquid::GetHeatConValue,
    &IQRDEDBNonNewtonianLiquid::GetHeatConTable, &IQRDEDBNonNewtonianLiquid::GetHeatCapValue,
    &IQRDEDBNonNewtonianLiquid::GetHeatCapTable, &IQRDEDBNonNewtonianLiquid::GetExpDataPolynomTable,
    &IQRDEDBNonNewtonianLiquid::GetViscosityDataSet,
    &IQRDEDBNonNewtonianLiquid::GetApproximationMethod, &IQRDEDBNonNewtonianLiquid::GetMaxShearRate,
    &IQRDEDBNonNewtonianLiquid::GetMinShearRate, &IQRDEDBNonNewtonianLiquid::GetCrossWLF_D1,
    &IQRDEDBNonNewtonianLiquid::GetCrossWLF_D2, &IQRDEDBNonNewtonianLiquid::GetCrossWLF_D3,
    &IQRDEDBNonNewtonianLiquid::GetCrossWLF_A1, &IQRDEDBNonNewtonianLiquid::GetCrossWLF_A2,
    &IQRDEDBNonNewtonianLiquid::GetPolinom_C1, &IQRDEDBNonNewtonianLiquid::GetPolinom_C2,
    &IQRDEDBNonNewtonianLiquid::GetPolinom_C3, &IQRDEDBNonNewtonianLiquid::GetPolinom_C4,
    &IQRDEDBNonNewtonianLiquid::GetPolinom_C5, &IQRDEDBNonNewtonianLiquid::GetPolinom_C6,
    &IQRDEDBNonNewtonianLiquid::GetCriticalShearStress,
    &IQRDEDBNonNewtonianLiquid::GetSetUpLowerLimit, &IQRDEDBNonNewtonianLiquid::GetSetUpUpperLimit,
    &IQRDEDBNonNewtonianLiquid::GetNewtonianCutOffMin,
    &IQRDEDBNonNewtonianLiquid::GetNewtonianCutOffMax,
    &IQRDEDBNonNewtonianLiquid::GetTypeNonNewtonianLiquid,
    &IQRDEDBNonNewtonianLiquid::GetPowerLowIndex, &IQRDEDBNonNewtonianLiquid::GetTimeConstantValue,
    &IQRDEDBNonNewtonianLiquid::GetTimeConstantTable,
    &IQRDEDBNonNewtonianLiquid::GetPlasticityLevelValue,
    &IQRDEDBNonNewtonianLiquid::GetPlasticityLevelTable,
    &IQRDEDBNonNewtonianLiquid::GetInfinityShearRateDynamicViscosityValue,
    &IQRDEDBNonNewtonianLiquid::GetInfinityShearRateDynamicViscosityTable,
    &IQRDEDBNonNewtonianLiquid::GetZeroShearRateDynamicViscosityValue,
    &IQRDEDBNonNewtonianLiquid::GetZeroShearRateDynamicViscosityTable,
    &IQRDEDBNonNewtonianLiquid::GetAverageDynamicViscosityValue,
    &IQRDEDBNonNewtonianLiquid::GetAverageDynamicViscosityTable,
    &IQRDEDBNonNewtonianLiquid::GetDensityValue, &IQRDEDBNonNewtonianLiquid::GetDensityTable);
// A getter newly added to IQRDEDBPCB is not picked up by itself. The language gives no way here to
// enumerate members, so it stays uncalled through the table until its address is added to this
// row.
MODEL_GETTERS(IQRDEDBPCB, &IQRDEDBPCB::GetEffectiveDensity,
              &IQRDEDBPCB::GetEffectiveNormalConductivity,
              &IQRDEDBPCB::GetEffectiveInPlaneConductivity, &IQRDEDBPCB::GetEffectiveHeatCap);
// Four quantities with two forms each give eight entries, and here an even index is a value and
// the odd one after it the matching table: 4 is GetCurrentStrengthValue, 5
// GetCurrentStrengthTable. That holds by the order of this row alone, so a single getter inserted
// in the middle would break it.
MODEL_GETTERS(IQRDEDBPeltier, &IQRDEDBPeltier::GetPumpedHeatValue,
              &IQRDEDBPeltier::GetPumpedHeatTable, &IQRDEDBPeltier::GetTemperatureDropValue,
              &IQRDEDBPeltier::GetTemperatureDropTable, &IQRDEDBPeltier::GetCurrentStrengthValue,
              &IQRDEDBPeltier::GetCurrentStrengthTable, &IQRDEDBPeltier::GetVoltageValue,
              &IQRDEDBPeltier::GetVoltageTable);
// GetUseSaturationPressure and GetSaturationPressureTable are neighbours but not linked. A walk
// discards nothing on the strength of a flag, so the table is asked for even when the flag says it
// is unused. The same applies to GetDiffusionDefine and the getters after it.
MODEL_GETTERS(IQRDEDBTracer, &IQRDEDBTracer::GetMolarMass, &IQRDEDBTracer::GetDiffusionDefine,
              &IQRDEDBTracer::GetLewisNumber, &IQRDEDBTracer::GetDiffusionCoeff,
              &IQRDEDBTracer::GetDiffusionCoeffTable, &IQRDEDBTracer::GetUseSaturationPressure,
              &IQRDEDBTracer::GetSaturationPressureTable);
// The numbering is not uniform. Alfa, Beta, PoreSize and similar groups run from 1 to 3, while the
// heat conductivity group is GetHeatConValue, GetHeatConValue2 and GetHeatConValue3, with no
// number on the first. GetHeatExchCoeffValue is at index 3 but its second and third forms start at
// index 49. Before adding a getter, search the whole row: a pointer listed twice compiles and is
// simply called twice.
MODEL_GETTERS(
    IQRDEDBPorous, &IQRDEDBPorous::GetHeatCapValue, &IQRDEDBPorous::GetHeatCapTable,
    &IQRDEDBPorous::GetSpecificArea, &IQRDEDBPorous::GetHeatExchCoeffValue,
    &IQRDEDBPorous::GetHeatExchCoeffTable, &IQRDEDBPorous::GetHeatConValue,
    &IQRDEDBPorous::GetHeatConTable, &IQRDEDBPorous::GetHeatConValue2,
    &IQRDEDBPorous::GetHeatConTable2, &IQRDEDBPorous::GetHeatConValue3,
    &IQRDEDBPorous::GetHeatConTable3, &IQRDEDBPorous::GetPorosity, &IQRDEDBPorous::GetMeltingTemp,
    &IQRDEDBPorous::GetDensityValue, &IQRDEDBPorous::GetCalibrationViscosity,
    &IQRDEDBPorous::GetCalibrationDensity, &IQRDEDBPorous::GetPorousType,
    &IQRDEDBPorous::GetCalcType, &IQRDEDBPorous::GetPressure1Value,
    &IQRDEDBPorous::GetPressure1Table, &IQRDEDBPorous::GetPressure2Value,
    &IQRDEDBPorous::GetPressure2Table, &IQRDEDBPorous::GetPressure3Value,
    &IQRDEDBPorous::GetPressure3Table, &IQRDEDBPorous::GetAlfa1, &IQRDEDBPorous::GetAlfa2,
    &IQRDEDBPorous::GetAlfa3, &IQRDEDBPorous::GetBeta1, &IQRDEDBPorous::GetBeta2,
    &IQRDEDBPorous::GetBeta3, &IQRDEDBPorous::GetPoreSize1, &IQRDEDBPorous::GetPoreSize2,
    &IQRDEDBPorous::GetPoreSize3, &IQRDEDBPorous::GetFunction1, &IQRDEDBPorous::GetFunction2,
    &IQRDEDBPorous::GetFunction3, &IQRDEDBPorous::GetArea1, &IQRDEDBPorous::GetArea2,
    &IQRDEDBPorous::GetArea3, &IQRDEDBPorous::GetLength1, &IQRDEDBPorous::GetLength2,
    &IQRDEDBPorous::GetLength3, &IQRDEDBPorous::GetMassFlowDep1, &IQRDEDBPorous::GetMassFlowDep2,
    &IQRDEDBPorous::GetMassFlowDep3, &IQRDEDBPorous::GetUseHeatConductivity,
    &IQRDEDBPorous::GetUseEffectiveDensity, &IQRDEDBPorous::GetConductivityType,
    &IQRDEDBPorous::GetHeatExchangeCoeffType, &IQRDEDBPorous::GetHeatExchCoeffValue2,
    &IQRDEDBPorous::GetHeatExchCoeffTable2, &IQRDEDBPorous::GetHeatExchCoeffValue3,
    &IQRDEDBPorous::GetHeatExchCoeffTable3, &IQRDEDBPorous::GetHeatExchangeCoeffAnisotropicType,
    &IQRDEDBPorous::GetVolHeatExchCoeffFormula, &IQRDEDBPorous::GetPressureVelocityDepTable1,
    &IQRDEDBPorous::GetPressureVelocityDepTable2, &IQRDEDBPorous::GetPressureVelocityDepTable3,
    &IQRDEDBPorous::GetUseTurbulentScale, &IQRDEDBPorous::GetTurbulentScale1,
    &IQRDEDBPorous::GetTurbulentScale2, &IQRDEDBPorous::GetTurbulentScale3,
    &IQRDEDBPorous::GetModelType_TAG, &IQRDEDBPorous::GetHv_rho_V, &IQRDEDBPorous::GetHv_rho_VTable,
    &IQRDEDBPorous::GetHv_rho_Vx, &IQRDEDBPorous::GetHv_rho_VxTable, &IQRDEDBPorous::GetHv_rho_Vy,
    &IQRDEDBPorous::GetHv_rho_VyTable, &IQRDEDBPorous::GetHv_rho_Vz,
    &IQRDEDBPorous::GetHv_rho_VzTable);
// GetHoleShape is one entry among the dimensions. Height, width, side, vertex count and diameter
// are all requested whatever shape it returns, so a walk also covers dimensions that do not belong
// to the current shape.
MODEL_GETTERS(IQRDEDBPerfPlate, &IQRDEDBPerfPlate::GetPorosity, &IQRDEDBPerfPlate::GetHoleShape,
              &IQRDEDBPerfPlate::GetHeight, &IQRDEDBPerfPlate::GetWidth,
              &IQRDEDBPerfPlate::GetNVertices, &IQRDEDBPerfPlate::GetSide,
              &IQRDEDBPerfPlate::GetLossCoeff, &IQRDEDBPerfPlate::GetDiameter);
// GetRadiationPatternUUID is a function of this interface and separate from GetGUID in the
// IQRDEDBItem list. Walking one list does not stand in for the other.
MODEL_GETTERS(IQRDEDBRadiationPattern, &IQRDEDBRadiationPattern::GetRadiationPatternTable,
              &IQRDEDBRadiationPattern::GetRadiationPatternUUID);
// An entry is one function, not one result: GetGaussianFractionAndSigma is named for two
// quantities and still takes one place. The tuple size therefore counts calls, not values read.
MODEL_GETTERS(IQRDEDBRadiativeSurface, &IQRDEDBRadiativeSurface::GetEmissivityCoeffValue,
              &IQRDEDBRadiativeSurface::GetEmissivityCoeffTable,
              &IQRDEDBRadiativeSurface::GetSolarAbsorptanceValue,
              &IQRDEDBRadiativeSurface::GetSolarAbsorptanceTable,
              &IQRDEDBRadiativeSurface::GetRadiationBoundaryType,
              &IQRDEDBRadiativeSurface::GetSpecularityValue,
              &IQRDEDBRadiativeSurface::GetSpecularityTable,
              &IQRDEDBRadiativeSurface::GetGaussianFractionAndSigma,
              &IQRDEDBRadiativeSurface::GetRadWallPropertiesDefinition);
// The IQRDEDBRadiationPattern list has a similarly named table getter; the two interfaces are easy
// to mix up. Pairing this interface name with a pointer from the other would not be caught by the
// macro itself, but only where the entry is called on an object.
MODEL_GETTERS(IQRDEDBRadiationSpectrum, &IQRDEDBRadiationSpectrum::GetRadiationSpectrumTable);
// GetRadiationProperties also occurs in the IQRDEDBLed list, where it is taken from another
// interface. The refraction group has four distinct getters, index, index table, coefficient and
// type, and the first three are called without looking at the type.
MODEL_GETTERS(IQRDEDBRadiativeMedia, &IQRDEDBRadiativeMedia::GetRadiationProperties,
              &IQRDEDBRadiativeMedia::GetAbsorptionCoeff,
              &IQRDEDBRadiativeMedia::GetAbsorptionCoeffTable,
              &IQRDEDBRadiativeMedia::GetRefractionIndex,
              &IQRDEDBRadiativeMedia::GetRefractionIndexTable,
              &IQRDEDBRadiativeMedia::GetRefractionCoeff, &IQRDEDBRadiativeMedia::GetRefractionType,
              &IQRDEDBRadiativeMedia::GetScatteringCoeff_TAG,
              &IQRDEDBRadiativeMedia::GetScatteringAnisotropyCoeff_TAG,
              &IQRDEDBRadiativeMedia::GetOpaqueAboveValue);
// Four pairs of Coef_n and Coef_a getters cover viscosity and thermal conductivity for liquid and
// steam. Three of them are followed by a TypeDep getter and the ViscSteam pair is not, so the row
// can't be cut into groups of three. GetTempMin and GetTemperatureMinExt are separate limits with
// separate entries, as the pressure and temperature arrays with and without
// OnSuperCriticalIsochore are.
MODEL_GETTERS(
    IQRDEDBRealGas, &IQRDEDBRealGas::GetMolarMass,
    &IQRDEDBRealGas::GetVolumeOnSuperCriticalIsochore, &IQRDEDBRealGas::GetCoef_n_ViscLiquid,
    &IQRDEDBRealGas::GetCoef_a_ViscLiquid, &IQRDEDBRealGas::GetTypeDepViscLiquid,
    &IQRDEDBRealGas::GetSupercriticalDiapFlag, &IQRDEDBRealGas::GetNPointsSmooth,
    &IQRDEDBRealGas::GetType_RK, &IQRDEDBRealGas::GetCoef_n_ThermCondLiquid,
    &IQRDEDBRealGas::GetCoef_a_ThermCondLiquid, &IQRDEDBRealGas::GetTypeDepThermCondLiquid,
    &IQRDEDBRealGas::GetCoef_n_ThermCondSteam, &IQRDEDBRealGas::GetCoef_a_ThermCondSteam,
    &IQRDEDBRealGas::GetTypeDepThermCondSteam, &IQRDEDBRealGas::GetCoef_n_ViscSteam,
    &IQRDEDBRealGas::GetCoef_a_ViscSteam, &IQRDEDBRealGas::GetH_bond, &IQRDEDBRealGas::GetPolar,
    &IQRDEDBRealGas::GetDipoleMoment, &IQRDEDBRealGas::GetCoefEps_k_LJ,
    &IQRDEDBRealGas::GetCoefSigma_LJ, &IQRDEDBRealGas::GetEntropy, &IQRDEDBRealGas::GetEntalpy,
    &IQRDEDBRealGas::GetStandardTemperature, &IQRDEDBRealGas::GetTempMax,
    &IQRDEDBRealGas::GetTempMin, &IQRDEDBRealGas::GetFactorAcentr, &IQRDEDBRealGas::GetCompressCoef,
    &IQRDEDBRealGas::GetCriticalPressure, &IQRDEDBRealGas::GetCriticalTemperature,
    &IQRDEDBRealGas::GetPolinomCoeffTable, &IQRDEDBRealGas::GetPressureArrayTable,
    &IQRDEDBRealGas::GetTemperatureArrayTable,
    &IQRDEDBRealGas::GetPressureArrayOnSuperCriticalIsochoreTable,
    &IQRDEDBRealGas::GetTempArrayOnSuperCriticalIsochoreTable, &IQRDEDBRealGas::GetVolumeGasTable,
    &IQRDEDBRealGas::GetVolumeLiquidTable, &IQRDEDBRealGas::GetUseLowTemperature,
    &IQRDEDBRealGas::GetTripeTemperature, &IQRDEDBRealGas::GetTemperatureMinExt,
    &IQRDEDBRealGas::GetPressureMinExt, &IQRDEDBRealGas::GetUseNist);
// Case matters as much as spelling: Getvmc starts its last part in lower case, and the molar mass
// is GetMolMass here. The PS, HI and K arrays come in numbered pairs, while CP1Array and
// L_clust1Array stand alone in the row, so the number 1 does not imply a second entry.
MODEL_GETTERS(IQRDEDBSteam, &IQRDEDBSteam::GetDynViscValue, &IQRDEDBSteam::GetDynViscTable,
              &IQRDEDBSteam::GetHeatConValue, &IQRDEDBSteam::GetHeatConTable,
              &IQRDEDBSteam::GetMolMass, &IQRDEDBSteam::GetTempTriple, &IQRDEDBSteam::GetTempCritic,
              &IQRDEDBSteam::GetPressTriple, &IQRDEDBSteam::GetPressCritic,
              &IQRDEDBSteam::GetTempMax, &IQRDEDBSteam::GetTempMin, &IQRDEDBSteam::GetPressMax,
              &IQRDEDBSteam::GetPressMin, &IQRDEDBSteam::GetPressAnchor,
              &IQRDEDBSteam::GetTempAnchor, &IQRDEDBSteam::GetDelta_hi, &IQRDEDBSteam::GetE1i,
              &IQRDEDBSteam::GetTrLm, &IQRDEDBSteam::GetCP_assimpt, &IQRDEDBSteam::Getvmc,
              &IQRDEDBSteam::GetPS1Array, &IQRDEDBSteam::GetPS2Array, &IQRDEDBSteam::GetHI1Array,
              &IQRDEDBSteam::GetHI2Array, &IQRDEDBSteam::GetK1Array, &IQRDEDBSteam::GetK2Array,
              &IQRDEDBSteam::GetCP1Array, &IQRDEDBSteam::GetL_clust1Array);
// A single letter separates distinct getters. The elastic modulus, Poisson's ratio and thermal
// expansion each have four entries, ending in Value, Table, Values and Tables, and the shear
// modulus has only the two plural ones. Deleting what looks like a duplicate would drop a call.
// The conductivity and resistivity groups leave the first member unnumbered and number the others
// 2 and 3.
MODEL_GETTERS(
    IQRDEDBSolid, &IQRDEDBSolid::GetTempMax, &IQRDEDBSolid::GetDensityValue,
    &IQRDEDBSolid::GetHeatConValue, &IQRDEDBSolid::GetHeatConTable, &IQRDEDBSolid::GetHeatConValue2,
    &IQRDEDBSolid::GetHeatConTable2, &IQRDEDBSolid::GetHeatConValue3,
    &IQRDEDBSolid::GetHeatConTable3, &IQRDEDBSolid::GetConductivityType,
    &IQRDEDBSolid::GetHeatCapValue, &IQRDEDBSolid::GetHeatCapTable,
    &IQRDEDBSolid::GetElectricalConductivity, &IQRDEDBSolid::GetElectricalConductivity2,
    &IQRDEDBSolid::GetElectricalConductivity3, &IQRDEDBSolid::GetResistivityValue,
    &IQRDEDBSolid::GetResistivityTable, &IQRDEDBSolid::GetResistivityValue2,
    &IQRDEDBSolid::GetResistivityTable2, &IQRDEDBSolid::GetResistivityValue3,
    &IQRDEDBSolid::GetResistivityTable3, &IQRDEDBSolid::GetMeltingProperties,
    &IQRDEDBSolid::GetUseSorptionProperties, &IQRDEDBSolid::GetDiffusionCoeffValue,
    &IQRDEDBSolid::GetActivationEnergyValue, &IQRDEDBSolid::GetConcentrationCoeffAirValue,
    &IQRDEDBSolid::GetConcentrationCoeffAirTable, &IQRDEDBSolid::GetConcentrationCoeffLiquidValue,
    &IQRDEDBSolid::GetConcentrationCoeffLiquidTable, &IQRDEDBSolid::GetSolubilityCoeffValue,
    &IQRDEDBSolid::GetSolubilityActivationEnergyValue, &IQRDEDBSolid::GetSolubilityCoeffTable,
    &IQRDEDBSolid::GetSolubilityActivationEnergyTable,
    &IQRDEDBSolid::GetEquilibriumStateInHimidAirDefAs_TAG,
    &IQRDEDBSolid::GetEquilibriumStateInLiquidDefAs_TAG, &IQRDEDBSolid::GetS0_CoeffValue,
    &IQRDEDBSolid::GetDiffusionCoeff_DepT_Value, &IQRDEDBSolid::GetDiffusionCoeff_DepT_Table,
    &IQRDEDBSolid::GetDiffusionCoeffDefAs_TAG, &IQRDEDBSolid::GetUseElasticProp,
    &IQRDEDBSolid::GetElasticModulusValue, &IQRDEDBSolid::GetElasticModulusTable,
    &IQRDEDBSolid::GetPoissonsRatioValue, &IQRDEDBSolid::GetPoissonsRatioTable,
    &IQRDEDBSolid::GetThermalExpansionCoefValue, &IQRDEDBSolid::GetThermalExpansionCoefTable,
    &IQRDEDBSolid::GetElasticModulusValues, &IQRDEDBSolid::GetPoissonsRatioValues,
    &IQRDEDBSolid::GetThermalExpansionCoefValues, &IQRDEDBSolid::GetShearModuleValues,
    &IQRDEDBSolid::GetElasticModulusTables, &IQRDEDBSolid::GetPoissonsRatioTables,
    &IQRDEDBSolid::GetThermalExpansionCoefTables, &IQRDEDBSolid::GetShearModuleTables,
    &IQRDEDBSolid::GetElastoplasticity, &IQRDEDBSolid::GetEngineeringStressStrainTable);
// Name, GUID and the two paths are absent from the lists of the specific database interfaces
// above. An item walked only through its specific list never has them read, so this list has to be
// applied to it as well.
MODEL_GETTERS(IQRDEDBItem, &IQRDEDBItem::GetName, &IQRDEDBItem::GetGUID, &IQRDEDBItem::GetPath,
              &IQRDEDBItem::GetItemPath);
// GetGeomUUID recurs in many of the feature lists below because it is not in the
// qrd_task_file::IQRDFeature list. Each interface that offers it has to name it itself.
MODEL_GETTERS(IQRD1DHTChain, &IQRD1DHTChain::GetRunId, &IQRD1DHTChain::GetFaceIds,
              &IQRD1DHTChain::GetHeadFaceKey, &IQRD1DHTChain::GetGeomUUID);
// The getter is GetBodiesIDs, with capital letters at the end. IQRDInitialCondition and
// IQRDVolumeSource use GetBodies, so the name can't be copied blindly between lists.
MODEL_GETTERS(IQRDHeatPipe, &IQRDHeatPipe::GetBodiesIDs);
// GetExcelParam1039Flag and GetExcelParam1429Flag also appear in the boundary condition and
// initial condition lists. They are three separate pairs of pointers, so removing or renaming one
// in this interface leaves the other two lists as they are.
MODEL_GETTERS(IQRDAmbientParameters, &IQRDAmbientParameters::GetCavitationEnabled,
              &IQRDAmbientParameters::GetHumidityEnabled,
              &IQRDAmbientParameters::GetExcelParam1039Flag,
              &IQRDAmbientParameters::GetWallConditions,
              &IQRDAmbientParameters::GetExternalWallConditions,
              &IQRDAmbientParameters::GetSolidSubUUID,
              &IQRDAmbientParameters::GetDefaultOuterRadiationSurfaceUUID,
              &IQRDAmbientParameters::GetDefaultRadiationMediaUUID,
              &IQRDAmbientParameters::GetFlowType, &IQRDAmbientParameters::GetExcelParam1429Flag,
              &IQRDAmbientParameters::GetUseParticles);
// This is the feature's list; the battery's own data is in the IQRDEDBBattery list.
// GetBatterySubstUUID yields an identifier, so walking this tuple does not in itself visit the
// database item's getters.
MODEL_GETTERS(IQRDBattery, &IQRDBattery::GetFacesKeys, &IQRDBattery::GetGeomUUID,
              &IQRDBattery::GetBatterySubstUUID);
// IQRDIGBT and IQRDEDBIGBT differ only in the EDB part and have no getter name in common in these
// lists. A pointer filed under the wrong one fails to compile if that interface lacks the name.
MODEL_GETTERS(IQRDIGBT, &IQRDIGBT::GetGeomUUID, &IQRDIGBT::GetIGBTSubtsUUID);
// The number in a name such as GetExcelParam1022Flag is part of the identifier, neither a tuple
// index nor an argument, and the row is not sorted by it: 1022 comes before 1021. Moving wall and
// flow opening getters are called whatever GetIsMovingWall and GetIsFlowOpening return.
MODEL_GETTERS(
    IQRDBoundaryCondition, &IQRDBoundaryCondition::GetFlowConditionsTypes,
    &IQRDBoundaryCondition::GetExcelParam1000Value, &IQRDBoundaryCondition::GetExcelParam1022Flag,
    &IQRDBoundaryCondition::GetExcelParam1021Flag, &IQRDBoundaryCondition::GetExcelParam1023Flag,
    &IQRDBoundaryCondition::GetExcelParam1031Flag, &IQRDBoundaryCondition::GetExcelParam1038Flag,
    &IQRDBoundaryCondition::GetIsMovingWall, &IQRDBoundaryCondition::GetWallVelocityType,
    &IQRDBoundaryCondition::GetMovingWallDirectionType,
    &IQRDBoundaryCondition::GetExcelParam1078Flag, &IQRDBoundaryCondition::GetExcelParam1039Flag,
    &IQRDBoundaryCondition::GetExcelParam1003Value, &IQRDBoundaryCondition::GetExcelParam601Value,
    &IQRDBoundaryCondition::GetMovingWallsFeatures, &IQRDBoundaryCondition::GetMovingWallAxis,
    &IQRDBoundaryCondition::GetMovingWallFrameOfRefXform, &IQRDBoundaryCondition::GetIsFlowOpening,
    &IQRDBoundaryCondition::GetExcelParam1429Flag);
// GetContCondSolidSolidOnly is listed with the identifiers although it reads like a flag. The
// tuple makes no distinction by kind of result, so a caller has to be able to take whatever each
// entry returns.
MODEL_GETTERS(IQRDContResist, &IQRDContResist::GetContactResistanceType,
              &IQRDContResist::GetSolidUUID, &IQRDContResist::GetContCondUUID,
              &IQRDContResist::GetContCondSolidSolidOnly);
// Only getters named for this interface are found under it. Anything the feature shares with
// others is reached through the list of the shared interface, such as qrd_task_file::IQRDFeature.
MODEL_GETTERS(IQRDFilmCondition, &IQRDFilmCondition::GetFaceIds);
// GetFacesKeys and GetFaceIds are both in use across these interfaces. This one has GetFacesKeys,
// while the film condition just above has GetFaceIds.
MODEL_GETTERS(IQRDElectricalElement, &IQRDElectricalElement::GetFacesKeys,
              &IQRDElectricalElement::GetGeomUUID, &IQRDElectricalElement::GetSolidUUID);
// Three parameters are read through getters of their own instead of the general lookup by type in
// the IQRDParamCollFeature list. Walking that list does not call these, and walking this one does
// not call the lookup.
MODEL_GETTERS(IQRDElectricalContactFeature, &IQRDElectricalContactFeature::GetExcelParam1127Value,
              &IQRDElectricalContactFeature::GetExcelParam1130Value,
              &IQRDElectricalContactFeature::GetResistantMaterialUUID,
              &IQRDElectricalContactFeature::GetSolidUUID,
              &IQRDElectricalContactFeature::GetExcelParam1427Value,
              &IQRDElectricalContactFeature::GetBodyCoils);
// GetPoints and GetPoint are two functions, as are GetFacesKeys and GetUseAllFaces. The UseAll
// flags do not suppress the key and body getters, so a walk calls both kinds on the same object.
MODEL_GETTERS(IQRDFEMBC, &IQRDFEMBC::GetFacesKeys, &IQRDFEMBC::GetEdgesKeys, &IQRDFEMBC::GetPoints,
              &IQRDFEMBC::GetRefCurves, &IQRDFEMBC::GetRotateAxisVectors, &IQRDFEMBC::GetNormal,
              &IQRDFEMBC::GetUseAllFaces, &IQRDFEMBC::GetBodiesIDs, &IQRDFEMBC::GetUseAllComponents,
              &IQRDFEMBC::GetPoint);
// The two sides of the contact are separate entries, faces then bodies for the first region and
// the same for the second. A getter added for one side needs its counterpart added by hand, as
// nothing ties the sides together.
MODEL_GETTERS(IQRDFEMContact, &IQRDFEMContact::GetFirstRegionFacesKeys,
              &IQRDFEMContact::GetFirstRegionBodiesIds, &IQRDFEMContact::GetSecondRegionFacesKeys,
              &IQRDFEMContact::GetSecondRegionBodiesIds, &IQRDFEMContact::GetExcelParam1489Value,
              &IQRDFEMContact::GetExcelParam1494Value, &IQRDFEMContact::GetExcelParam1495Value);
// The fan curve is referred to by GetFanCurveUUID; the curve's own getters are in the IQRDEDBFan
// list. Parameters 1012 and 1013 are read as values and 1018 and 1019 as flags, so the suffix has
// to fit the number.
MODEL_GETTERS(IQRDFan, &IQRDFan::GetFanCurveUUID, &IQRDFan::GetOutletRotateAxis,
              &IQRDFan::GetFanType, &IQRDFan::GetExcelParam1012Value,
              &IQRDFan::GetExcelParam1013Value, &IQRDFan::GetExcelParam1018Flag,
              &IQRDFan::GetExcelParam1019Flag, &IQRDFan::GetOutletFrameOfRefXform);
// IsRegion belongs to the list although its name lacks the Get prefix, so a search for Get alone
// would miss it when the row is compared with the interface. GetRegionIndex is called regardless
// of what IsRegion answers.
MODEL_GETTERS(IQRDInitialCondition, &IQRDInitialCondition::GetExcelParam1039Flag,
              &IQRDInitialCondition::GetBodies, &IQRDInitialCondition::IsRegion,
              &IQRDInitialCondition::GetRegionIndex, &IQRDInitialCondition::GetExcelParam1429Flag);
// Faces are read through GetFaces here, not GetFacesKeys. GetActiveNode is also in the network
// assembly and IQRDPDoFROMFeature lists, each time as a pointer taken from that interface.
MODEL_GETTERS(IQRDLed, &IQRDLed::GetFaces, &IQRDLed::GetLEDSubstUUID, &IQRDLed::GetBodiesIDs,
              &IQRDLed::GetGeomUUID, &IQRDLed::GetActiveNode);
// The first argument is IQRDPeltierElement, the feature, and not IQRDEDBPeltier, the database item
// it is easily confused with. GetPeltierElementUUID and GetGeomUUID are different identifiers with
// separate entries.
MODEL_GETTERS(IQRDPeltierElement, &IQRDPeltierElement::GetPeltierElementUUID,
              &IQRDPeltierElement::GetFaces, &IQRDPeltierElement::GetGeomUUID);
// The four refine flags and the four matching levels are in the same order, 13 places apart:
// GetRefineAllFluidCells is at index 4 and GetFluidCellsRefinementLevel at 17. Inserting a getter
// between the groups changes that distance. Levels and thickness limits are called even when their
// enabling flag is off. GetRefinementLevel and GetAllCellsRefinementLevel are separate functions.
MODEL_GETTERS(IQRDLocalMeshSettings, &IQRDLocalMeshSettings::GetBodiesIDs,
              &IQRDLocalMeshSettings::GetFacesKeys, &IQRDLocalMeshSettings::GetEdgesKeys,
              &IQRDLocalMeshSettings::GetRefineAllCells,
              &IQRDLocalMeshSettings::GetRefineAllFluidCells,
              &IQRDLocalMeshSettings::GetRefineAllPartialCells,
              &IQRDLocalMeshSettings::GetRefineAllSolidCells,
              &IQRDLocalMeshSettings::GetEnableThinChannelRefinement,
              &IQRDLocalMeshSettings::GetEnableMaximumChannelsThickness,
              &IQRDLocalMeshSettings::GetEnableMinimumChannelsThickness,
              &IQRDLocalMeshSettings::GetCellPerGap,
              &IQRDLocalMeshSettings::GetMaxThinChannelRefinementLevel,
              &IQRDLocalMeshSettings::GetMaximumChannelsThickness,
              &IQRDLocalMeshSettings::GetMinimumChannelsThickness,
              &IQRDLocalMeshSettings::GetCaptureLevel, &IQRDLocalMeshSettings::GetRefinementLevel,
              &IQRDLocalMeshSettings::GetAllCellsRefinementLevel,
              &IQRDLocalMeshSettings::GetFluidCellsRefinementLevel,
              &IQRDLocalMeshSettings::GetPartialCellsRefinementLevel,
              &IQRDLocalMeshSettings::GetSolidCellsRefinementLevel,
              &IQRDLocalMeshSettings::GetCurvatureRefinementCriteria,
              &IQRDLocalMeshSettings::GetToleranceCriteriaRefinementLevel,
              &IQRDLocalMeshSettings::GetToleranceCriteriaValue, &IQRDLocalMeshSettings::GetPoints,
              &IQRDLocalMeshSettings::GetIgnoreThinChannelsHeight,
              &IQRDLocalMeshSettings::GetDistanceRefinementLevels,
              &IQRDLocalMeshSettings::GetChannelRefinementMethod,
              &IQRDLocalMeshSettings::GetChannelRefinementTable,
              &IQRDLocalMeshSettings::GetFEMMeshElementSize,
              &IQRDLocalMeshSettings::GetFEMElementRefinementLevel,
              &IQRDLocalMeshSettings::GetExcelParam1490Value,
              &IQRDLocalMeshSettings::GetFEMLocalMeshRegionUuids,
              &IQRDLocalMeshSettings::GetEMMeshElementSize,
              &IQRDLocalMeshSettings::GetEMCurvatureRefinementAngle,
              &IQRDLocalMeshSettings::GetEMCurvatureMinimumElementSize);
// The list reaches GetNetwork itself, but not the contents of what it hands back. A walk stops at
// the return value unless the caller goes on with it.
MODEL_GETTERS(IQRDNetworkAssemblyFeature, &IQRDNetworkAssemblyFeature::GetNetwork,
              &IQRDNetworkAssemblyFeature::GetGeomUUID, &IQRDNetworkAssemblyFeature::GetActiveNode);
// One identifier is all this interface adds. The hole dimensions are in the IQRDEDBPerfPlate list,
// under a type whose name shortens the word differently.
MODEL_GETTERS(IQRDPerforatedPlateFeature, &IQRDPerforatedPlateFeature::GetPerforatedPlateUUID);
// The suffix is Uuid in GetPorousMediaUuid, where most neighbouring lists write UUID. A search for
// identifier getters has to ignore case to find this one.
MODEL_GETTERS(IQRDPorousFeature, &IQRDPorousFeature::GetCurvesNames,
              &IQRDPorousFeature::GetPorousMediaUuid, &IQRDPorousFeature::GetMainAxisDirType);
// IQRDMembrane is the feature and IQRDEDBMembrane the database item. Faces come from GetFaces and
// bodies from GetBodiesIDs, so the two names follow different patterns within one interface.
MODEL_GETTERS(IQRDMembrane, &IQRDMembrane::GetMembraneSubstUUID, &IQRDMembrane::GetFaces,
              &IQRDMembrane::GetBodiesIDs);
// The two Has getters are queries like the rest and are called in the same walk. They do not guard
// GetExportROMDirectory, which is reached whatever they return.
MODEL_GETTERS(IQRDExportROM, &IQRDExportROM::GetExportROMType, &IQRDExportROM::HasBCIROMFormat,
              &IQRDExportROM::HasThermalNetlistFormat, &IQRDExportROM::GetExportROMDirectory);
// GetNodes, GetActiveNode and GetProbesCount are independent calls. The count is not used by the
// walk to limit or index anything, since the tuple's length is fixed at compile time.
MODEL_GETTERS(IQRDPDoFROMFeature, &IQRDPDoFROMFeature::GetNodes, &IQRDPDoFROMFeature::GetGeomUUID,
              &IQRDPDoFROMFeature::GetActiveNode, &IQRDPDoFROMFeature::GetModelPath,
              &IQRDPDoFROMFeature::GetProbesCount);
// HasExcelParam is a test for a parameter and not a fetch. It is listed under its bare name, which
// compiles only while IQRDRadiationBC has a single function of that name.
MODEL_GETTERS(IQRDRadiationBC, &IQRDRadiationBC::GetRadiationMedia,
              &IQRDRadiationBC::HasExcelParam);
// The getter is simply GetDefault; IQRDReferenceParameters just below has GetDefaultExcelParam.
// The short name is unambiguous only through its qualifier.
MODEL_GETTERS(IQRDReferenceTemperatureCondition, &IQRDReferenceTemperatureCondition::GetDefault);
// GetConditionsAndFaces is one call for two kinds of data. If the interface split it, this row
// would need two entries in its place.
MODEL_GETTERS(IQRDReferenceParameters, &IQRDReferenceParameters::GetDefaultExcelParam,
              &IQRDReferenceParameters::GetConstTemperature,
              &IQRDReferenceParameters::GetConditionsAndFaces);
// The flow type, cavitation, humidity and particle getters have namesakes in the
// IQRDAmbientParameters list. A region is asked through its own, so both lists need the change if
// such a getter is renamed in both interfaces. IsDisconnectedFromTopology is the entry without the
// Get prefix.
MODEL_GETTERS(IQRDRegion, &IQRDRegion::GetFlowType, &IQRDRegion::GetFluidSubstancesUUID,
              &IQRDRegion::GetCavitationEnabled, &IQRDRegion::GetHumidityEnabled,
              &IQRDRegion::GetFacesKeys, &IQRDRegion::GetUserParamsIndataPriority,
              &IQRDRegion::IsDisconnectedFromTopology, &IQRDRegion::GetUseParticles);
// A rotation region is a type of its own here. Nothing in the IQRDRegion list is reached through
// this one, even though both contain GetFacesKeys.
MODEL_GETTERS(IQRDRotationRegion, &IQRDRotationRegion::GetFacesKeys,
              &IQRDRotationRegion::GetRotateRegionSettings, &IQRDRotationRegion::GetGeomUUID);
// The mask and the boundaries are read by separate calls. A walk neither compares them nor uses
// one to interpret the other; a caller that wants such a check has to add it.
MODEL_GETTERS(IQRDResultsTranslationBC, &IQRDResultsTranslationBC::GetBoundaryMask,
              &IQRDResultsTranslationBC::GetComputationalDomainBoundaries,
              &IQRDResultsTranslationBC::GetFldName);
// GetExcelParam1313IsOne and GetExcelParam1314Value have counterparts in the project's list,
// GetAmbientParam1313IsOne and GetAmbientParam1314Value. Those are called on the project object
// and these on the condition, so both sets are needed.
MODEL_GETTERS(IQRDMaterialCondition, &IQRDMaterialCondition::GetThermalConductivity,
              &IQRDMaterialCondition::GetAnisotropyDirection,
              &IQRDMaterialCondition::GetExcelParam1313IsOne,
              &IQRDMaterialCondition::GetExcelParam1314Value,
              &IQRDMaterialCondition::GetSolidSubUUID,
              &IQRDMaterialCondition::GetMieScatterMaterialSettings,
              &IQRDMaterialCondition::GetPointAndNormal);
// Parameter 1076 is the one thing listed under IQRDSource. Code that knows only the volume
// source's list does not reach it.
MODEL_GETTERS(IQRDSource, &IQRDSource::GetExcelParam1076Value);
// Bodies alone are listed, since the lookup by exact type takes nothing over from the IQRDSource
// list. A volume source has to be walked through both interfaces for parameter 1076 to be read
// too.
MODEL_GETTERS(IQRDVolumeSource, &IQRDVolumeSource::GetBodies);
// GetTracersUUID has a plural in the middle, while the tracer source below has GetTracerUUID. They
// are functions of two interfaces and can't be exchanged.
MODEL_GETTERS(IQRDTracerStudy, &IQRDTracerStudy::GetTracersUUID, &IQRDTracerStudy::GetSavingOptions,
              &IQRDTracerStudy::GetFinishConditions, &IQRDTracerStudy::GetTracerStartFLD);
// GetParentTracerStudyUUID stands in the lists of the initial condition, the wall condition and
// the source. It is different from GetParentFeatureUUID in the general feature list, which is a
// call of its own.
MODEL_GETTERS(IQRDTracerInitialCondition, &IQRDTracerInitialCondition::GetParentTracerStudyUUID);
// Faces are read as keys here, through GetFacesKeys, whereas the tracer surface source uses
// GetFaceIds. Code that gathers faces over the tracer interfaces has to handle both calls.
MODEL_GETTERS(IQRDTracerWallCondition, &IQRDTracerWallCondition::GetParentTracerStudyUUID,
              &IQRDTracerWallCondition::GetFacesKeys);
// The tracer and its study are read here and not in the surface source's list. A surface source
// must also be walked as IQRDTracerSource for these two to be called.
MODEL_GETTERS(IQRDTracerSource, &IQRDTracerSource::GetTracerUUID,
              &IQRDTracerSource::GetParentTracerStudyUUID);
// This holds only what is specific to the surface form. The volume form has no list of its own in
// this header, so Getters stays undefined for a type of that kind unless one is added.
MODEL_GETTERS(IQRDTracerSurfaceSource, &IQRDTracerSurfaceSource::GetFaceIds);
// Each MAX getter comes before its MIN, so results taken in list order are XMAX, XMIN, YMAX, YMIN.
// GetNxNy is a single entry named for both directions. The three conductivity maps are separate
// calls for X, Y and Z, and nothing in the list checks their sizes against GetNxNy.
MODEL_GETTERS(IQRDUNMNA, &IQRDUNMNA::GetGeomUUID, &IQRDUNMNA::GetXMAX, &IQRDUNMNA::GetXMIN,
              &IQRDUNMNA::GetYMAX, &IQRDUNMNA::GetYMIN, &IQRDUNMNA::GetNxNy,
              &IQRDUNMNA::GetLayersThickness, &IQRDUNMNA::GetThermalConductivityXMap,
              &IQRDUNMNA::GetThermalConductivityYMap, &IQRDUNMNA::GetThermalConductivityZMap,
              &IQRDUNMNA::GetSpecificHeatMap, &IQRDUNMNA::GetPowerMap, &IQRDUNMNA::GetDBSolids,
              &IQRDUNMNA::GetConductivityMapImage, &IQRDUNMNA::GetSources,
              &IQRDUNMNA::GetTessalyCoSimulation);
// GetExcelParam can be named by its bare address here, which compiles only because the name is not
// overloaded in this interface; IQRDParamCollFeature needs a typed pointer for the same name.
// GetSlvAdvancedOptions and GetSlvAdvancedOption, plural and singular, are two functions. If an
// overload of either were added, this row would stop compiling until a signature was chosen.
MODEL_GETTERS(IQRDConvergenceOptions, &IQRDConvergenceOptions::GetNumericalConvOpt,
              &IQRDConvergenceOptions::GetRefinementsTable, &IQRDConvergenceOptions::GetSaveTable,
              &IQRDConvergenceOptions::GetGoalsInfo,
              &IQRDConvergenceOptions::GetLocalSARMeshSettings,
              &IQRDConvergenceOptions::GetUseLocalSARRefinement,
              &IQRDConvergenceOptions::GetExcelParam, &IQRDConvergenceOptions::GetExcelParamFlag,
              &IQRDConvergenceOptions::GetSaveSelectedParametersGuids,
              &IQRDConvergenceOptions::GetSaveSelectedCustomParametersInfo,
              &IQRDConvergenceOptions::GetSaveTimeAveragedParmamsGuids,
              &IQRDConvergenceOptions::GetSaveTimeAveragedParmamsRanges,
              &IQRDConvergenceOptions::GetRefinementGoalConvergenceGuids,
              &IQRDConvergenceOptions::GetOptions, &IQRDConvergenceOptions::GetSlvAdvancedOptions,
              &IQRDConvergenceOptions::GetSlvAdvancedOption,
              &IQRDConvergenceOptions::GetNastranSolverPaths);
// Objects of this type come out of other calls, for instance through the shared_ptr reference that
// ExcelParamOfType fills, and are then walked with this list. GetDependencyType selects nothing:
// value, table, formula and file path are all requested from the same parameter.
// GetContainsBCTransferred likewise does not hold back GetBCTransferred.
MODEL_GETTERS(IQRDExcelParam, &IQRDExcelParam::GetValue, &IQRDExcelParam::GetDependencyType,
              &IQRDExcelParam::GetType, &IQRDExcelParam::GetUnits, &IQRDExcelParam::GetGoalID,
              &IQRDExcelParam::GetTableData, &IQRDExcelParam::GetFormula,
              &IQRDExcelParam::GetLinkedSubId, &IQRDExcelParam::GetIntValue,
              &IQRDExcelParam::GetPathToFile, &IQRDExcelParam::GetXYZPointsSeries,
              &IQRDExcelParam::GetVisuParameterId, &IQRDExcelParam::GetContainsBCTransferred,
              &IQRDExcelParam::GetBCTransferred, &IQRDExcelParam::GetUseDampedGoalsValues,
              &IQRDExcelParam::GetPeriodic, &IQRDExcelParam::GetUUID,
              &IQRDExcelParam::GetPeriodicPulse, &IQRDExcelParam::GetSinglePulse);
// The namespace is written out in the first argument and again before each getter, because the
// macro pastes its arguments unchanged and model_fuzz lies outside qrd_task_file. These are the
// getters common to features, such as name, GUID and priority, which the specific feature lists
// leave out.
MODEL_GETTERS(qrd_task_file::IQRDFeature, &qrd_task_file::IQRDFeature::GetPriority,
              &qrd_task_file::IQRDFeature::GetFeatureType, &qrd_task_file::IQRDFeature::GetName,
              &qrd_task_file::IQRDFeature::GetGUID,
              &qrd_task_file::IQRDFeature::GetFeatureFrameOfRefXform,
              &qrd_task_file::IQRDFeature::GetParentFeatureUUID);
// ExcelParamOfType goes in by value as a ready pointer, because
// &IQRDParamCollFeature::GetExcelParam names more than one function and make_tuple could not
// choose. Its declared type picks the const overload taking a const int& and a shared_ptr
// reference and returning int. If that signature changes, the error appears at the pointer's
// definition, which has to stay above this list.
MODEL_GETTERS(IQRDParamCollFeature, ExcelParamOfType, &IQRDParamCollFeature::GetExcelParam1037Flag,
              &IQRDParamCollFeature::GetRotateAxis);
// Parameter 1001 has its own getter on this interface, apart from the lookup by type in the
// IQRDParamCollFeature list. Walking either list leaves the other's calls undone.
MODEL_GETTERS(IQRDConcCollFeature, &IQRDConcCollFeature::GetExcelParam1001Value);
// These are the getters shared by the goal kinds. Type, units and calculated value are not
// repeated in the volume, point, nodal and equation lists below, so a goal walked only through its
// specific list never has them read.
MODEL_GETTERS(IQRDGoal, &IQRDGoal::GetGoalType, &IQRDGoal::GetIsIntegral,
              &IQRDGoal::GetGoalCalcValue, &IQRDGoal::GetGoalFluidFractionUUID,
              &IQRDGoal::GetGoalUseInConvergence, &IQRDGoal::GetGoalUnits,
              &IQRDGoal::GetGoalUsageType);
// Bodies and volumes come from one call, so this tuple has size 1. The interface's list adds to
// the walk over IQRDGoal and does not replace it.
MODEL_GETTERS(IQRDVolumeGoal, &IQRDVolumeGoal::GetBodiesAndVolumes);
// The point, its medium and the interpolation setting are three independent calls. A walk does not
// pass the result of one to another.
MODEL_GETTERS(IQRDPointGoal, &IQRDPointGoal::GetPoint, &IQRDPointGoal::GetPointGoalMedia,
              &IQRDPointGoal::GetPointGoalInterpolate);
// Here the suffix is ID in both names, for a node and for a feature. GetFeatureID is not in the
// general feature list, whose identifier getters are GetGUID and GetParentFeatureUUID.
MODEL_GETTERS(IQRDNodalGoal, &IQRDNodalGoal::GetNodeID, &IQRDNodalGoal::GetFeatureID);
// IQRDExcelParam also has a GetFormula, taken from a different interface. An equation goal's
// formula is reached only through this entry.
MODEL_GETTERS(IQRDEquationGoal, &IQRDEquationGoal::GetFormula);

// The project's readers and queries, with default arguments; the target adds
// the calls whose arguments come from the text, and the 1D network texts,
// whose decoder throws on an unknown entity as the project describes.
MODEL_GETTERS(
    IQRDProjectProperties, &IQRDProjectProperties::GetFlowSpaceType,
    &IQRDProjectProperties::GetProblemType, &IQRDProjectProperties::GetPerformanceMonitoring,
    &IQRDProjectProperties::GetBaseMeshSettings, &IQRDProjectProperties::GetTransient,
    &IQRDProjectProperties::GetHypersonicFlow, &IQRDProjectProperties::GetWallSlipping,
    &IQRDProjectProperties::GetEnableManualTimeStep,
    &IQRDProjectProperties::GetEnableManualTimeStepFreezing,
    &IQRDProjectProperties::GetStopCalculationConvergedInTransient,
    &IQRDProjectProperties::GetGravitation, &IQRDProjectProperties::GetSolverRefinementLevel,
    &IQRDProjectProperties::GetCADVersionInfo,
    &IQRDProjectProperties::GetComputationalDomainSidesBCTypes,
    &IQRDProjectProperties::GetComputationalDomainSize, &IQRDProjectProperties::GetGeometry,
    &IQRDProjectProperties::GetDisabledBodiesIDs, &IQRDProjectProperties::GetResultResolution,
    &IQRDProjectProperties::GetMinimalGapSize, &IQRDProjectProperties::GetMinimalWallThickness,
    &IQRDProjectProperties::GetManualSolverRefinement,
    &IQRDProjectProperties::GetDBSolidsEntryCount, &IQRDProjectProperties::GetProjectUUID,
    &IQRDProjectProperties::GetStartFldName, &IQRDProjectProperties::GetNewCalcStartCptName,
    &IQRDProjectProperties::GetIsHumidityInProject, &IQRDProjectProperties::GetRadiationModel,
    &IQRDProjectProperties::GetEnvironmentRadiationEnabled,
    &IQRDProjectProperties::GetEnviromentSpectrumUUID, &IQRDProjectProperties::GetPostModelName,
    &IQRDProjectProperties::GetPostConfigName, &IQRDProjectProperties::GetProjectName,
    &IQRDProjectProperties::GetIsRefDensityUsedForCalcWithGravity,
    &IQRDProjectProperties::GetSolidNameByGUID, &IQRDProjectProperties::GetProjectFluids,
    &IQRDProjectProperties::GetSolidGUIDs, &IQRDProjectProperties::GetIsDefaultFluid,
    &IQRDProjectProperties::GetDBGases, &IQRDProjectProperties::GetDBLiquids,
    &IQRDProjectProperties::GetDBSteams, &IQRDProjectProperties::GetDBNNLiquids,
    &IQRDProjectProperties::GetDBCompLiquids, &IQRDProjectProperties::GetDBRealGases,
    &IQRDProjectProperties::GetDBSolids, &IQRDProjectProperties::GetDBFanCurves,
    &IQRDProjectProperties::GetDBElResistances, &IQRDProjectProperties::GetDBPorousMedia,
    &IQRDProjectProperties::GetDBPCBs, &IQRDProjectProperties::GetDBPerforatedPlates,
    &IQRDProjectProperties::GetDBContactConductances, &IQRDProjectProperties::GetDBPeltiers,
    &IQRDProjectProperties::GetDBCombustibles, &IQRDProjectProperties::GetDBRadiativeMedia,
    &IQRDProjectProperties::GetRealGasWithPhaseChange,
    &IQRDProjectProperties::GetBoundaryConditions, &IQRDProjectProperties::GetPeltierElements,
    &IQRDProjectProperties::GetContactResistances, &IQRDProjectProperties::GetHeatPipes,
    &IQRDProjectProperties::GetElectricalContacts, &IQRDProjectProperties::GetPerforatedPlates,
    &IQRDProjectProperties::GetFans, &IQRDProjectProperties::GetRegions,
    &IQRDProjectProperties::GetSurfaceSources, &IQRDProjectProperties::GetInitialConditions,
    &IQRDProjectProperties::GetZoomingBCs, &IQRDProjectProperties::GetVolumeSources,
    &IQRDProjectProperties::GetPorousFeatures, &IQRDProjectProperties::GetLEDs,
    &IQRDProjectProperties::GetProjectFluidsCount, &IQRDProjectProperties::GetAmbientParameters,
    &IQRDProjectProperties::GetConvergenceOptions, &IQRDProjectProperties::GetFlowOpeningFaceIds,
    &IQRDProjectProperties::GetFlowOpeningFaces, &IQRDProjectProperties::CollectFlowOpeningFaceIds,
    &IQRDProjectProperties::GetBoundaryConditionFaceIds,
    &IQRDProjectProperties::GetMaterialConditions, &IQRDProjectProperties::GetRadiationBCs,
    &IQRDProjectProperties::GetGlobalGoals, &IQRDProjectProperties::GetSurfaceGoals,
    &IQRDProjectProperties::GetVolumeGoals, &IQRDProjectProperties::GetPointGoals,
    &IQRDProjectProperties::GetNodalGoals, &IQRDProjectProperties::GetEquationGoals,
    &IQRDProjectProperties::GetRegionFaceIds, &IQRDProjectProperties::GetGlobalRotateCoordSystem,
    &IQRDProjectProperties::GetRotateRegions, &IQRDProjectProperties::GetSolarRadiationEnabled,
    &IQRDProjectProperties::GetSolarRadiationType,
    &IQRDProjectProperties::GetSolarRadiationParameters,
    &IQRDProjectProperties::GetSatelliteSolarRadParameters,
    &IQRDProjectProperties::GetProjectExcelParam, &IQRDProjectProperties::GetExcelParamByReference,
    &IQRDProjectProperties::GetLocalMeshes, &IQRDProjectProperties::GetInsulatorBodiesIDs,
    &IQRDProjectProperties::GetWavelengthScopes,
    &IQRDProjectProperties::GetHeatTransferInSolidsOnly, &IQRDProjectProperties::GetHeatTransfer,
    &IQRDProjectProperties::GetCompressibility, &IQRDProjectProperties::GetAmbientFlowType,
    &IQRDProjectProperties::GetRotateCoordSystem, &IQRDProjectProperties::GetSupportVersion,
    &IQRDProjectProperties::GetJouleHeating, &IQRDProjectProperties::GetIsCavitationInProject,
    &IQRDProjectProperties::GetObsoleteAttribute, &IQRDProjectProperties::GetProductName,
    &IQRDProjectProperties::GetRadiationEnabled, &IQRDProjectProperties::GetUVGIEnabled,
    &IQRDProjectProperties::GetIsSteamInProject, &IQRDProjectProperties::GetIsRealGasInProject,
    &IQRDProjectProperties::GetIsPorousInProject, &IQRDProjectProperties::GetIsCombustibleInProject,
    &IQRDProjectProperties::GetRadiationSources, &IQRDProjectProperties::GetDBRadiationSpectrums,
    &IQRDProjectProperties::GetNetworkAssemblies, &IQRDProjectProperties::GetPDoFROMs,
    &IQRDProjectProperties::GetDBTracers, &IQRDProjectProperties::GetTracerStudies,
    &IQRDProjectProperties::GetTracerInitialConditions,
    &IQRDProjectProperties::GetTracerSurfaceSources, &IQRDProjectProperties::GetTracerVolumeSources,
    &IQRDProjectProperties::GetTracerWallConditions, &IQRDProjectProperties::GetReferenceParameters,
    &IQRDProjectProperties::GetWarning, &IQRDProjectProperties::GetUnitsSystem,
    &IQRDProjectProperties::GetDBLEDs, &IQRDProjectProperties::GetSaveGoals,
    &IQRDProjectProperties::GetSaveMonorunData, &IQRDProjectProperties::GetAmbientParam1227Flag,
    &IQRDProjectProperties::GetAmbientParam1228Flag, &IQRDProjectProperties::GetFilmConditions,
    &IQRDProjectProperties::GetAmbientParam1304Flag, &IQRDProjectProperties::GetMRAveragingNodes,
    &IQRDProjectProperties::GetMR1DHTRuns, &IQRDProjectProperties::GetAmbientParam1307Flag,
    &IQRDProjectProperties::GetAmbientParam1313IsOne,
    &IQRDProjectProperties::GetAmbientParam1314Value,
    &IQRDProjectProperties::GetAmbientParam999PathToFile, &IQRDProjectProperties::GetUsingNGK,
    &IQRDProjectProperties::GetUsingUNM, &IQRDProjectProperties::GetUsingFastSim,
    &IQRDProjectProperties::GetOneDElements, &IQRDProjectProperties::GetMR1DHTRunIds,
    &IQRDProjectProperties::GetUsingBooleanOpInMesher,
    &IQRDProjectProperties::GetExcludeCavitiesWithoutFlowConditions,
    &IQRDProjectProperties::GetIsParam1325InProject, &IQRDProjectProperties::GetDBMembranes,
    &IQRDProjectProperties::GetMembranes, &IQRDProjectProperties::GetBatteries,
    &IQRDProjectProperties::GetDBBatteries, &IQRDProjectProperties::GetIGBTs,
    &IQRDProjectProperties::GetDBIGBTs, &IQRDProjectProperties::GetAmbientParam1360Flag,
    &IQRDProjectProperties::GetAmbientParam1362Settings, &IQRDProjectProperties::GetUserParameters,
    &IQRDProjectProperties::GetFMURelations, &IQRDProjectProperties::GetFMUs,
    &IQRDProjectProperties::GetAdvancedPCBs, &IQRDProjectProperties::GetParticleStudyBinary,
    &IQRDProjectProperties::GetIsUseParticleMassExchange,
    &IQRDProjectProperties::GetNearAndFarFieldItems, &IQRDProjectProperties::GetNearAndFarField,
    &IQRDProjectProperties::GetSlvNearAndFarField, &IQRDProjectProperties::GetElectricalElements,
    &IQRDProjectProperties::GetDBIVCurves, &IQRDProjectProperties::GetExportROM,
    &IQRDProjectProperties::GetFEMAnalysisType, &IQRDProjectProperties::GetFluidFlow,
    &IQRDProjectProperties::GetElectromagnetism, &IQRDProjectProperties::GetFEMBCs,
    &IQRDProjectProperties::GetFEMLocalMeshes, &IQRDProjectProperties::GetIsFlowAnalysis,
    &IQRDProjectProperties::GetFEMMeshRegions, &IQRDProjectProperties::GetEMLocalMeshes,
    &IQRDProjectProperties::GetEMDomain, &IQRDProjectProperties::GetEMTimeHarmonic,
    &IQRDProjectProperties::GetExportProjectToNastran, &IQRDProjectProperties::GetCHTOnUNM,
    &IQRDProjectProperties::GetFEMContacts, &IQRDProjectProperties::GetVersionType,
    &IQRDProjectProperties::GetUsingSolverBRP, &IQRDProjectProperties::GetPEP);

#undef MODEL_GETTERS

}  // namespace model_fuzz
