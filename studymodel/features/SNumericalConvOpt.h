/*
 * Keeps the settings as one list macro, a row of type, member and read rule per field, and
 * generates the struct from it, so the fields and code that walks them by name stay in step. A
 * user of the list passes its own macro as X, which is applied to the rows from top to bottom. The
 * struct uses the first two columns; the third serves code that fills the fields from a node, the
 * job ReadNumericalConvOpt is declared for. That function fills a record the caller already owns,
 * so what the record held before the call still matters for absent keys.
 */
#pragma once
// The fixed block of scalar calculation-control settings of a project: finish
// conditions, refinement, saving, freezing, radiation, solver switches, the
// electromagnetic and electrical/thermal solvers and the structural export. A
// plain record the host receives by copy; its field order is its layout.
#include <cstdint>

#include "features/QRDGoalEnums.h"

// A forward declaration is enough here because the class appears only as a reference parameter
// below. Code that includes this header for the record alone therefore doesn't pull in the
// settings tree; code that calls methods on the node must include the class's own header.
class CQRDProjectSettings;

// X(type, member, read) for every field in declared order. The member is the
// task-file key; read names the typed getter applied to it (NONE: no key).
#define QRD_NUMERICAL_CONV_OPT_FIELDS(X) \
    X(int32_t, FinishCond, ENUM) \
    X(char, UseMaxIter, CHAR) \
    X(char, UseMaxPhysTime, CHAR) \
    X(char, UseMaxCPUTime, CHAR) \
    X(char, UseMaxDV, CHAR) \
    X(char, UseConv, CHAR) \
    X(char, UseMinRefinementNum, CHAR) \
    X(int32_t, MaxIter, INT) \
    X(int32_t, MinRefinementNum, INT) \
    X(double, MaxPhysTime, DOUBLE) \
    X(double, MaxCPUTime, DOUBLE) \
    X(double, MaxDV, DOUBLE) \
    X(int32_t, RRL, INT) \
    X(char, UseManualAnalWnd, CHAR) \
    X(char, UseManualMaxDV, CHAR) \
    X(double, AnalWnd, DOUBLE) \
    X(int32_t, AnalWndUnits, ENUM) \
    X(HvCalcControlUnits, RefControlUnits, ENUM) \
    X(int32_t, RefStrategy, ENUM) \
    X(int32_t, RefLevel, INT) \
    X(char, UseManualRefStart, CHAR) \
    X(char, UseManualRefPeriod, CHAR) \
    X(char, UseManualRefRelax, CHAR) \
    X(double, AutorefStart, DOUBLE) \
    X(double, AutorefPeriod, DOUBLE) \
    X(double, RefRelax, DOUBLE) \
    X(int32_t, RefMaxCells, INT) \
    X(char, UseSavePeriod, CHAR) \
    X(char, BackupBeforeRef, CHAR) \
    X(double, SaveStart, DOUBLE) \
    X(double, BackupPeriod, DOUBLE) \
    X(int32_t, BackupPeriodUnits, ENUM) \
    X(double, SavePeriod, DOUBLE) \
    X(int32_t, SavePeriodUnits, ENUM) \
    X(int32_t, SaveTableUnits, ENUM) \
    X(int32_t, FrosenSteps, INT) \
    X(int32_t, UnFrosenSteps, INT) \
    X(int32_t, FreezeStartUnits, ENUM) \
    X(double, FreezeStart, DOUBLE) \
    X(int32_t, iFreezeStart, INT) \
    X(int32_t, FreezePermanentStartUnits, ENUM) \
    X(double, FreezePermanentStart, DOUBLE) \
    X(int32_t, iFreezePermanentStart, INT) \
    X(int32_t, FreezeStrategy, ENUM) \
    X(uint32_t, DTRM_Rad_n_Rays, UINT) \
    X(int32_t, View_Fact_Res_Lev, INT) \
    X(bool, Rad_Ray_Tracing_Backward, BOOL) \
    X(uint32_t, MC_Rad_n_Rays, UINT) \
    X(int32_t, Rad_n_DO_OrdinatesLevel, ENUM) \
    X(int32_t, SaveLMA, INT) \
    X(int32_t, Calc_COMFORT_PARAMETERS, INT) \
    X(bool, UseBackupPeriod, BOOL) \
    X(bool, UseSaveTabular, BOOL) \
    X(bool, SlvUseScaleFactor, BOOL) \
    X(double, SlvScaleFactorNumber, DOUBLE) \
    X(bool, SlvUseNestedIteraion, BOOL) \
    X(bool, SlvUseNestedIteraionManual, BOOL) \
    X(int32_t, SlvMaxNestedIterationNumber, INT) \
    X(double, SlvResidualMass, DOUBLE) \
    X(double, SlvResidualEnergy, DOUBLE) \
    X(double, ResidualMomentum, DOUBLE) \
    X(bool, SlvUseStationaryInSolids, BOOL) \
    X(bool, SaveTimeAveragedParameters, BOOL) \
    X(int32_t, TimeAveragedParamsAveragingInterval, ENUM) \
    X(int32_t, AveragedParametersUnits, ENUM) \
    X(bool, UseSaveSelectedParamsPeriod, BOOL) \
    X(double, SaveSelectedParamsStart, DOUBLE) \
    X(double, SaveSelectedParamsPeriod, DOUBLE) \
    X(int32_t, SaveSelectedParamsPeriodUnits, ENUM) \
    X(int32_t, RadiationFreezingStrategy, ENUM) \
    X(int32_t, RadiationFreezingPeriodicity, INT) \
    X(bool, UseRadiationMCSaveRaysForVisu, BOOL) \
    X(double, RadiationMCSaveRaysForVisuPercentage, DOUBLE) \
    X(bool, UVGI_Enabled, BOOL) \
    X(double, UVGI_Susceptibility_constant, DOUBLE) \
    X(bool, UseRefinementGoalConvergenceDelay, BOOL) \
    X(double, RefinementGoalConvergenceDelay, DOUBLE) \
    X(int32_t, RefinementGoalConvMaxRefinementNumber, INT) \
    X(double, FinishGoalCriteriaDetectInterval, DOUBLE) \
    X(bool, RefinementTypeFluid, BOOL) \
    X(bool, RefinementTypeSolid, BOOL) \
    X(bool, RefinementTypeRadiation, BOOL) \
    X(HvResultsProcessingSpeedupData, ResultsProcessingSpeedUpData, ENUM) \
    X(bool, AuxFlag, NONE) \
    X(bool, SlvUse1stOrderAppxInSolid, BOOL) \
    X(bool, SlvNearAndFarField, BOOL) \
    X(bool, SlvShockWavesStabilization, BOOL) \
    X(bool, SlvCalculateFluxesAtComputationalDomain, BOOL) \
    X(int32_t, SlvEM_NonLinearConvergenceMethod, ENUM) \
    X(int32_t, SlvEM_MaximumNewtonIteration, LONG) \
    X(double, SlvEM_NewtonTolerance, DOUBLE) \
    X(double, SlvEM_CG_Tolerance, DOUBLE) \
    X(int32_t, SlvEM_ThemalSynchronization, ENUM) \
    X(double, SlvEM_Start, DOUBLE) \
    X(int32_t, SlvEM_Start_unit, ENUM) \
    X(bool, SlvEM_MaxNumberOfSynchronizations_enable, BOOL) \
    X(int32_t, SlvEM_MaxNumberOfSynchronizations, LONG) \
    X(int32_t, SlvEM_SaveTimeDepResults, ENUM) \
    X(int32_t, SlvEM_PeriodOfSynchronization_unit, ENUM) \
    X(double, SlvEM_PeriodOfSynchronization, DOUBLE) \
    X(double, SlvEM_TimeStep, DOUBLE) \
    X(double, SlvEM_TotalTime, DOUBLE) \
    X(int32_t, SlvEM_ChangeMaterialTypeToBeLinear, ENUM) \
    X(int32_t, SLV_EMMesh_Adaption, ENUM) \
    X(double, SLV_EMMesh_p_Adaption, DOUBLE) \
    X(double, SLV_EMMesh_h_Adaption, DOUBLE) \
    X(double, SLV_EMMesh_Tolerance, DOUBLE) \
    X(double, SLV_EMMesh_ToleranceSwitch_h_p, DOUBLE) \
    X(int32_t, SLV_EMMesh_MaxSteps, LONG) \
    X(double, SlvTQX_Start, DOUBLE) \
    X(int32_t, SlvTQX_Start_unit, ENUM) \
    X(int32_t, SlvTQX_ElectricalThermalSynchronization, ENUM) \
    X(int32_t, SlvTQX_PeriodOfSynchronization_unit, ENUM) \
    X(double, SlvTQX_PeriodOfSynchronization, DOUBLE) \
    X(bool, SlvTQX_MaxNumberOfSynchronizations_enable, BOOL) \
    X(int32_t, SlvTQX_MaxNumberOfSynchronizations, LONG) \
    X(bool, SlvTQX_CreateReport, BOOL) \
    X(bool, SavingSTR_ExportProjectToNastran, BOOL) \
    X(bool, SavingSTR_ExportProjectToNastranRunSolver, BOOL) \
    X(bool, SavingSTR_ExportProjectToNastranLargeDisp, BOOL) \
    X(bool, SavingSTR_ExportProjectToNastranLargeStrain, BOOL) \
    X(bool, SavingSTR_ExportProjectToNastranContactRefinement, BOOL) \
    X(bool, SavingSTR_ExportProjectToNastranGeomCheck, BOOL) \
    X(int32_t, SavingSTR_ExportProjectToNastranNonlinearStepsCount, INT) \
    X(double, SavingSTR_ExportProjectToNastranNonlinearEndTime, DOUBLE) \
    X(int32_t, SolvingSTR_SolverType, ENUM) \
    X(int32_t, SolvingSTR_SolverMaximumIterationNumber, LONG) \
    X(double, SolvingSTR_SolverAccuracy, DOUBLE) \
    X(bool, SolvingSTR_JacobianFilterManual, BOOL) \
    X(double, SolvingSTR_JacobianFilterValue, DOUBLE)

// The members have no initializers, so a plain local variable starts with indeterminate values,
// while SNumericalConvOpt options{} starts zeroed. Fill or zero the record before reading a node
// into it: a non-bool field whose key is absent keeps what it had, and AuxFlag, the one NONE row,
// has no key that could set it. Alignment leaves gaps between fields of different widths:
// FinishCond takes bytes 0 to 3 and the six char flags bytes 4 to 9, so MaxIter starts at 12,
// MinRefinementNum at 16 and, where double is aligned to 8, MaxPhysTime at 24.
struct SNumericalConvOpt {
// Turns one row into one member: X(double, MaxDV, DOUBLE) becomes double MaxDV; and the read
// column is dropped. Because read is not used in the replacement, words such as ENUM or NONE
// vanish here and need no declaration, but another macro that does use the column has to handle
// every word found in it, NONE included.
#define QRD_DECLARE_FIELD(type, member, read) type member;
    // The rows expand here, so a row inserted, removed, moved or given another type shifts the
    // offsets of the fields after it, and code built against the earlier layout would read wrong
    // values. The helper macro must stay defined up to this point and is undefined right after it,
    // which leaves the name free for whatever includes this header.
    QRD_NUMERICAL_CONV_OPT_FIELDS(QRD_DECLARE_FIELD)
#undef QRD_DECLARE_FIELD
};

namespace qrd::detail {

// Overwrites every keyed field whose key the node holds with a text its
// conversion accepts; bool fields end false when their key is missing or
// unconvertible, as the bool getter clears its output first.
void ReadNumericalConvOpt(const CQRDProjectSettings& node, SNumericalConvOpt& options);

}  // namespace qrd::detail
