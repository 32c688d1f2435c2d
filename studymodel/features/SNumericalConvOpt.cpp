/*
 * Fills the numerical block of the calculation controls in two independent ways: with built-in
 * defaults, or from a settings node. The defaults are mostly fixed numbers, followed by a few
 * values that depend on the arguments or on this machine's memory. Reading runs over the block's
 * field table, so it needs no list of its own: the member's name gives the key and its type picks
 * the getter. Neither way calls the other.
 */
#include "features/SNumericalConvOpt.h"

#include <type_traits>

#include "features/QRDRuleUtils.h"
#include "foundation/CQRDProjectSettings.h"

// Every field that the archive stores gets a value here, so nothing from an earlier use of the
// block survives. A new field needs its line here too, since no compile-time check covers this
// list.
void CQRDGoalUtils::ResetConvNumericals(SNumericalConvOpt* options, bool manualMaxDV,
                                        int refinementLevel, bool autoRefinement, bool /*unused*/,
                                        HvResultsProcessingSpeedupData speedUp) {
    if (!options) return;
    SNumericalConvOpt& o = *options;
    o.FinishCond = 0;
    o.UseMaxIter = 0;
    o.UseMaxPhysTime = 0;
    o.UseMaxCPUTime = 0;
    o.UseMaxDV = 1;
    o.UseConv = 1;
    o.UseMinRefinementNum = 1;
    // Limits are filled in even while their switch is off: MaxIter is 100 although UseMaxIter is
    // 0, so turning the switch on later finds a usable number.
    o.MaxIter = 100;
    o.MaxPhysTime = 1.0;
    o.MaxCPUTime = 36000.0;
    o.MaxDV = 1.0;
    o.UseManualAnalWnd = 0;
    o.AnalWnd = 0.5;
    o.AnalWndUnits = 0;
    // Cast because this field has a real enumeration type, which takes no plain integer; the unit
    // fields around it are assigned integers directly.
    o.RefControlUnits = static_cast<HvCalcControlUnits>(0);
    o.UseManualRefStart = 0;
    o.UseManualRefPeriod = 0;
    o.UseManualRefRelax = 0;
    o.UseSavePeriod = 0;
    o.BackupBeforeRef = 1;
    o.SaveStart = 0.0;
    o.BackupPeriod = 100.0;
    o.BackupPeriodUnits = 1;
    o.SavePeriod = 100.0;
    o.SavePeriodUnits = 1;
    o.SaveTableUnits = 1;
    o.FrosenSteps = 20;
    o.UnFrosenSteps = 10;
    o.FreezeStartUnits = 0;
    // The start is held twice, as a double here and as an integer in iFreezeStart. They are
    // separate fields and neither is derived from the other.
    o.FreezeStart = 0.25;
    o.iFreezeStart = 100;
    o.FreezePermanentStartUnits = 0;
    o.FreezePermanentStart = 0.0;
    o.iFreezePermanentStart = 100;
    o.FreezeStrategy = 0;
    o.DTRM_Rad_n_Rays = 100000u;
    o.View_Fact_Res_Lev = 3;
    o.Rad_Ray_Tracing_Backward = true;
    o.MC_Rad_n_Rays = 1000000u;
    o.Rad_n_DO_OrdinatesLevel = 3;
    o.SaveLMA = 0;
    o.Calc_COMFORT_PARAMETERS = 0;
    // Backups are on by default with the period of 100 set above, while periodic saving has the
    // same period but stays off through UseSavePeriod.
    o.UseBackupPeriod = true;
    o.UseSaveTabular = false;
    o.SlvUseScaleFactor = false;
    o.SlvScaleFactorNumber = 1.0;
    o.SlvUseNestedIteraion = false;
    o.SlvUseNestedIteraionManual = false;
    o.SlvMaxNestedIterationNumber = 25;
    o.SlvResidualMass = 0.005;
    o.SlvResidualEnergy = 0.005;
    o.ResidualMomentum = 0.005;
    o.SlvUseStationaryInSolids = false;
    o.SaveTimeAveragedParameters = false;
    o.TimeAveragedParamsAveragingInterval = 0;
    o.AveragedParametersUnits = 2;
    o.UseSaveSelectedParamsPeriod = false;
    o.SaveSelectedParamsStart = 0.0;
    o.SaveSelectedParamsPeriod = 1.0;
    o.SaveSelectedParamsPeriodUnits = 1;
    o.RadiationFreezingStrategy = 2;
    o.RadiationFreezingPeriodicity = 2;
    o.UseRadiationMCSaveRaysForVisu = true;
    o.RadiationMCSaveRaysForVisuPercentage = 10.0;
    o.UVGI_Enabled = false;
    o.UVGI_Susceptibility_constant = 0.2;
    o.UseRefinementGoalConvergenceDelay = false;
    o.RefinementGoalConvergenceDelay = 0.25;
    o.RefinementGoalConvMaxRefinementNumber = 10;
    o.FinishGoalCriteriaDetectInterval = 1.0;
    o.RefinementTypeFluid = true;
    o.RefinementTypeSolid = false;
    o.RefinementTypeRadiation = false;
    o.AuxFlag = false;
    o.SlvUse1stOrderAppxInSolid = false;
    o.SlvNearAndFarField = false;
    o.SlvShockWavesStabilization = false;
    o.SlvCalculateFluxesAtComputationalDomain = false;
    o.SlvEM_NonLinearConvergenceMethod = 0;
    o.SlvEM_MaximumNewtonIteration = 50;
    o.SlvEM_NewtonTolerance = 1.0;
    o.SlvEM_CG_Tolerance = 1e-5;
    o.SlvEM_ThemalSynchronization = 1;
    o.SlvEM_Start = 0.0;
    o.SlvEM_Start_unit = 1;
    // Unlike most limits here, this one starts switched on, with 3 as its value; the SlvTQX
    // counterpart below is also on, with 5.
    o.SlvEM_MaxNumberOfSynchronizations_enable = true;
    o.SlvEM_MaxNumberOfSynchronizations = 3;
    o.SlvEM_SaveTimeDepResults = 1;
    o.SlvEM_PeriodOfSynchronization_unit = 1;
    o.SlvEM_PeriodOfSynchronization = 25.0;
    o.SlvEM_TimeStep = 0.1;
    o.SlvEM_TotalTime = 1.0;
    o.SlvEM_ChangeMaterialTypeToBeLinear = 1;
    o.SLV_EMMesh_Adaption = 0;
    o.SLV_EMMesh_p_Adaption = 10.0;
    o.SLV_EMMesh_h_Adaption = 25.0;
    o.SLV_EMMesh_Tolerance = 1.0;
    o.SLV_EMMesh_ToleranceSwitch_h_p = 10.0;
    o.SLV_EMMesh_MaxSteps = 10;
    o.SlvTQX_Start = 0.0;
    o.SlvTQX_Start_unit = 1;
    o.SlvTQX_ElectricalThermalSynchronization = 0;
    o.SlvTQX_PeriodOfSynchronization_unit = 1;
    o.SlvTQX_PeriodOfSynchronization = 25.0;
    o.SlvTQX_MaxNumberOfSynchronizations_enable = true;
    o.SlvTQX_MaxNumberOfSynchronizations = 5;
    o.SlvTQX_CreateReport = false;
    o.SavingSTR_ExportProjectToNastran = false;
    o.SavingSTR_ExportProjectToNastranRunSolver = false;
    o.SavingSTR_ExportProjectToNastranLargeDisp = false;
    o.SavingSTR_ExportProjectToNastranLargeStrain = false;
    // This switch and the next are on although the export itself is off, so they are already set
    // if the export is enabled.
    o.SavingSTR_ExportProjectToNastranContactRefinement = true;
    o.SavingSTR_ExportProjectToNastranGeomCheck = true;
    o.SavingSTR_ExportProjectToNastranNonlinearStepsCount = 1;
    o.SavingSTR_ExportProjectToNastranNonlinearEndTime = 1.0;
    o.SolvingSTR_SolverType = 0;
    o.SolvingSTR_SolverMaximumIterationNumber = 10000;
    o.SolvingSTR_SolverAccuracy = 1e-6;
    o.SolvingSTR_JacobianFilterManual = false;
    o.SolvingSTR_JacobianFilterValue = 1e-10;
    // From here on the values come from the arguments or are computed. This switch is stored as a
    // char, hence 1 or 0 instead of the bool.
    o.UseManualMaxDV = manualMaxDV ? 1 : 0;
    // RRL keeps the level as the caller gave it; the next two fields hold the level
    // GetSolverRefLevel makes of it.
    o.RRL = refinementLevel;
    o.MinRefinementNum = GetSolverRefLevel(refinementLevel);
    o.RefLevel = GetSolverRefLevel(refinementLevel);
    // The codes run against the flag: 0 means automatic refinement, 1 means none.
    o.RefStrategy = autoRefinement ? 0 : 1;
    CalcAutorefVolumes(autoRefinement, o.AutorefStart, o.AutorefPeriod, o.RefRelax);
    // Depends on the physical memory, so the same arguments can give different defaults on two
    // machines.
    o.RefMaxCells = GetMaxPossibleCellsNumber();
    o.ResultsProcessingSpeedUpData = speedUp;
}

namespace qrd::detail {

namespace {

// The overloads take the value by non-const reference, so no conversion can slip in: a member
// whose type has no matching overload fails to compile.
void ReadField(const CQRDProjectSettings& node, const wchar_t* key, int32_t& value) {
    node.GetInt(key, value);
}
void ReadField(const CQRDProjectSettings& node, const wchar_t* key, uint32_t& value) {
    node.GetUInt(key, value);
}
void ReadField(const CQRDProjectSettings& node, const wchar_t* key, char& value) {
    node.GetChar(key, value);
}
void ReadField(const CQRDProjectSettings& node, const wchar_t* key, bool& value) {
    node.GetBool(key, value);
}
void ReadField(const CQRDProjectSettings& node, const wchar_t* key, double& value) {
    node.GetDouble(key, value);
}
// Restricted to enumerations; without that, a member of some other unlisted type would silently be
// read as an integer.
template <typename E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
void ReadField(const CQRDProjectSettings& node, const wchar_t* key, E& value) {
    node.GetInt(key, value);
}

}  // namespace

void ReadNumericalConvOpt(const CQRDProjectSettings& node, SNumericalConvOpt& options) {
// The literal L"" joined to the stringized name gives a wide key, such as L"MaxIter". Renaming a
// member therefore changes the key that is looked up, and odd spellings such as FrosenSteps are
// part of the stored names.
#define QRD_READ_FIELD_INT(member) ReadField(node, L"" #member, options.member);
#define QRD_READ_FIELD_LONG(member) QRD_READ_FIELD_INT(member)
#define QRD_READ_FIELD_UINT(member) QRD_READ_FIELD_INT(member)
#define QRD_READ_FIELD_ENUM(member) QRD_READ_FIELD_INT(member)
#define QRD_READ_FIELD_CHAR(member) QRD_READ_FIELD_INT(member)
#define QRD_READ_FIELD_BOOL(member) QRD_READ_FIELD_INT(member)
#define QRD_READ_FIELD_DOUBLE(member) QRD_READ_FIELD_INT(member)
// Expands to nothing, so a field marked NONE in the table keeps the value it had before the call.
#define QRD_READ_FIELD_NONE(member)
// Only the table's third column picks the macro; the type column is ignored here.
#define QRD_READ_FIELD(type, member, read) QRD_READ_FIELD_##read(member)
    QRD_NUMERICAL_CONV_OPT_FIELDS(QRD_READ_FIELD)
#undef QRD_READ_FIELD
#undef QRD_READ_FIELD_NONE
#undef QRD_READ_FIELD_DOUBLE
#undef QRD_READ_FIELD_BOOL
#undef QRD_READ_FIELD_CHAR
#undef QRD_READ_FIELD_ENUM
#undef QRD_READ_FIELD_UINT
#undef QRD_READ_FIELD_LONG
#undef QRD_READ_FIELD_INT
}

}  // namespace qrd::detail
