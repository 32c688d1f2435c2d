/*
 * Stores and loads the calculation-control record as a plain sequence of values, with one set of
 * functions for both directions, so the two cannot drift apart in order. The record's method runs
 * the numerical block first, then the arrays and texts; arrays go through one template that
 * handles the count and calls a function for each element. Each step returns false on failure, and
 * the chain of && stops there. No field names are written, so the order of the calls is the
 * format: moving, adding or dropping one changes how existing archives are read.
 */
#include <cstdint>

#include "CQRDBasicArchive.h"
#include "features/SConvergenceOptionsArchive.h"

namespace {

// The numerical block in the order the archive holds it, which differs from
// the declared order in a few places: op is the archive operation.
#define QRD_NUMERICAL_ARCHIVE_ORDER(X) \
    X(ENUM, FinishCond) X(CHAR, UseMaxIter) X(CHAR, UseMaxPhysTime) X(CHAR, UseMaxCPUTime) \
    X(CHAR, UseMaxDV) X(CHAR, UseConv) X(CHAR, UseMinRefinementNum) X(INT, MaxIter) \
    X(INT, MinRefinementNum) X(DOUBLE, MaxPhysTime) X(DOUBLE, MaxCPUTime) X(DOUBLE, MaxDV) \
    X(INT, RRL) X(CHAR, UseManualAnalWnd) X(CHAR, UseManualMaxDV) X(DOUBLE, AnalWnd) \
    X(ENUM, AnalWndUnits) X(ENUM, RefControlUnits) X(ENUM, RefStrategy) X(INT, RefLevel) \
    X(CHAR, UseManualRefStart) X(CHAR, UseManualRefPeriod) X(CHAR, UseManualRefRelax) \
    X(DOUBLE, AutorefStart) X(DOUBLE, AutorefPeriod) X(DOUBLE, RefRelax) X(INT, RefMaxCells) \
    X(CHAR, UseSavePeriod) X(CHAR, BackupBeforeRef) X(DOUBLE, BackupPeriod) \
    X(DOUBLE, SavePeriod) X(DOUBLE, SaveStart) X(ENUM, BackupPeriodUnits) \
    X(ENUM, SavePeriodUnits) X(ENUM, SaveTableUnits) X(INT, FrosenSteps) X(INT, UnFrosenSteps) \
    X(ENUM, FreezeStartUnits) X(DOUBLE, FreezeStart) X(INT, iFreezeStart) \
    X(ENUM, FreezePermanentStartUnits) X(DOUBLE, FreezePermanentStart) \
    X(INT, iFreezePermanentStart) X(ENUM, FreezeStrategy) X(INT, View_Fact_Res_Lev) \
    X(ULONG, DTRM_Rad_n_Rays) X(BOOL, Rad_Ray_Tracing_Backward) X(ULONG, MC_Rad_n_Rays) \
    X(BOOL, UseRadiationMCSaveRaysForVisu) X(DOUBLE, RadiationMCSaveRaysForVisuPercentage) \
    X(ENUM, Rad_n_DO_OrdinatesLevel) X(INT, SaveLMA) X(INT, Calc_COMFORT_PARAMETERS) \
    X(BOOL, UseBackupPeriod) X(BOOL, UseSaveTabular) X(BOOL, SlvUseNestedIteraion) \
    X(BOOL, SlvUseNestedIteraionManual) X(INT, SlvMaxNestedIterationNumber) \
    X(DOUBLE, SlvResidualMass) X(DOUBLE, SlvResidualEnergy) X(DOUBLE, ResidualMomentum) \
    X(BOOL, SlvUseStationaryInSolids) X(BOOL, SaveTimeAveragedParameters) \
    X(ENUM, AveragedParametersUnits) X(ENUM, TimeAveragedParamsAveragingInterval) \
    X(BOOL, UseSaveSelectedParamsPeriod) X(DOUBLE, SaveSelectedParamsStart) \
    X(DOUBLE, SaveSelectedParamsPeriod) X(ENUM, SaveSelectedParamsPeriodUnits) \
    X(ENUM, RadiationFreezingStrategy) X(INT, RadiationFreezingPeriodicity) \
    X(BOOL, UVGI_Enabled) X(DOUBLE, UVGI_Susceptibility_constant) \
    X(BOOL, UseRefinementGoalConvergenceDelay) X(DOUBLE, RefinementGoalConvergenceDelay) \
    X(INT, RefinementGoalConvMaxRefinementNumber) X(DOUBLE, FinishGoalCriteriaDetectInterval) \
    X(BOOL, RefinementTypeFluid) X(BOOL, RefinementTypeSolid) X(BOOL, RefinementTypeRadiation) \
    X(BOOL, AuxFlag) X(ENUM, ResultsProcessingSpeedUpData) X(BOOL, SlvUse1stOrderAppxInSolid) \
    X(BOOL, SlvUseScaleFactor) X(DOUBLE, SlvScaleFactorNumber) X(BOOL, SlvNearAndFarField) \
    X(BOOL, SlvShockWavesStabilization) X(BOOL, SlvCalculateFluxesAtComputationalDomain) \
    X(ENUM, SlvEM_NonLinearConvergenceMethod) X(LONG, SlvEM_MaximumNewtonIteration) \
    X(DOUBLE, SlvEM_NewtonTolerance) X(DOUBLE, SlvEM_CG_Tolerance) \
    X(ENUM, SlvEM_ThemalSynchronization) X(DOUBLE, SlvEM_Start) X(ENUM, SlvEM_Start_unit) \
    X(BOOL, SlvEM_MaxNumberOfSynchronizations_enable) \
    X(LONG, SlvEM_MaxNumberOfSynchronizations) X(ENUM, SlvEM_SaveTimeDepResults) \
    X(ENUM, SlvEM_PeriodOfSynchronization_unit) X(DOUBLE, SlvEM_PeriodOfSynchronization) \
    X(DOUBLE, SlvEM_TimeStep) X(DOUBLE, SlvEM_TotalTime) \
    X(ENUM, SlvEM_ChangeMaterialTypeToBeLinear) X(ENUM, SLV_EMMesh_Adaption) \
    X(DOUBLE, SLV_EMMesh_p_Adaption) X(DOUBLE, SLV_EMMesh_h_Adaption) \
    X(DOUBLE, SLV_EMMesh_Tolerance) X(DOUBLE, SLV_EMMesh_ToleranceSwitch_h_p) \
    X(LONG, SLV_EMMesh_MaxSteps) X(DOUBLE, SlvTQX_Start) X(ENUM, SlvTQX_Start_unit) \
    X(ENUM, SlvTQX_ElectricalThermalSynchronization) \
    X(ENUM, SlvTQX_PeriodOfSynchronization_unit) X(DOUBLE, SlvTQX_PeriodOfSynchronization) \
    X(BOOL, SlvTQX_MaxNumberOfSynchronizations_enable) \
    X(LONG, SlvTQX_MaxNumberOfSynchronizations) X(BOOL, SlvTQX_CreateReport) \
    X(BOOL, SavingSTR_ExportProjectToNastran) X(BOOL, SavingSTR_ExportProjectToNastranRunSolver) \
    X(BOOL, SavingSTR_ExportProjectToNastranLargeDisp) \
    X(BOOL, SavingSTR_ExportProjectToNastranGeomCheck) \
    X(BOOL, SavingSTR_ExportProjectToNastranLargeStrain) \
    X(BOOL, SavingSTR_ExportProjectToNastranContactRefinement) \
    X(INT, SavingSTR_ExportProjectToNastranNonlinearStepsCount) \
    X(DOUBLE, SavingSTR_ExportProjectToNastranNonlinearEndTime) X(ENUM, SolvingSTR_SolverType) \
    X(LONG, SolvingSTR_SolverMaximumIterationNumber) X(DOUBLE, SolvingSTR_SolverAccuracy) \
    X(BOOL, SolvingSTR_JacobianFilterManual) X(DOUBLE, SolvingSTR_JacobianFilterValue)

// Takes any number of arguments because the two lists pass different ones: two per field here,
// three in the declared list. Each field becomes +1, so a field added to only one list stops the
// build. The check compares counts, not names.
#define QRD_COUNT_FIELD(...) +1
static_assert(0 QRD_NUMERICAL_ARCHIVE_ORDER(QRD_COUNT_FIELD) ==
                  0 QRD_NUMERICAL_CONV_OPT_FIELDS(QRD_COUNT_FIELD),
              "the archive holds every field of the numerical block once");
#undef QRD_COUNT_FIELD

// The smallest stored size of each element kind (an empty array or text is
// its 4-byte count), so a loaded count the bytes left cannot hold is refused
// before anything is allocated for it.
constexpr uint64_t kDoubleSize = 8;
// Also the size of the 32-bit integers inside the elements, and of the entries of
// LocalSAR_LocalMeshSettLevels.
constexpr uint64_t kLongSize = 4;
constexpr uint64_t kBoolSize = 1;
constexpr uint64_t kEnumSize = 8;
constexpr uint64_t kTextSize = 4;
constexpr uint64_t kArraySize = 4;
// 3 * 8 + 3 * 8 + 2 * 4 + 1 = 57 bytes. CriteriaType and CriteriaVariableType count as
// enumerations although they are declared int32_t, because SerializeGoalInfo sends them as 64
// bits; only Goal_Type and Parameter take 4.
constexpr uint64_t kGoalInfoSize = 3 * kEnumSize + 3 * kDoubleSize + 2 * kLongSize + kBoolSize;
// 2 + 8 + 24 + 16 + 24 + 4 = 78 bytes, with every array and text empty. These sums must never
// exceed what the element function really writes, or a valid archive that ends in small elements
// would be refused; a field dropped there must be dropped here.
constexpr uint64_t kExcelParameterSize =
    2 * kBoolSize + kDoubleSize + 3 * kEnumSize + 4 * kArraySize + 6 * kTextSize + kLongSize;
// 8 + 4 + 16 = 28 bytes; Locality is the second of the two 8-byte values.
constexpr uint64_t kCustomParamSize = 2 * kTextSize + kArraySize + 2 * kEnumSize;

// An enumeration travels as 64 bits, sign-extended; loading keeps the low 32.
template <class E>
bool SerializeEnum(CQRDBasicArchive& archive, E& value) {
    // Kept apart from value, so a failed load leaves the caller's field as it was. For example, -1
    // is stored with all 64 bits set, and its low 32 bits load as -1 again. Fields declared as
    // int32_t can pass through here as well as real enumerations.
    uint64_t wide = 0;
    if (archive.IsStoring())
        wide = static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(value)));
    if (!archive.serialize(wide, true)) return false;
    if (archive.IsLoading()) value = static_cast<E>(static_cast<int32_t>(static_cast<uint32_t>(wide)));
    return true;
}

// Wraps the archive's overloaded method in a function with a single signature, which can be handed
// to SerializeArray as its element function.
template <class T>
bool SerializeValue(CQRDBasicArchive& archive, T& value) {
    return archive.serialize(value);
}

// Texts turn the call round, the text serializing itself into the archive, so they need a wrapper
// of their own.
bool SerializeText(CQRDBasicArchive& archive, CQRDString& text) { return text.serialize(archive); }

// The count, then every element, the array unshared first. A loaded count
// that is negative or that the bytes left cannot hold fails with the array
// untouched; any other failure leaves the loaded size with what was read.
template <class T, class Element>
bool SerializeArray(CQRDBasicArchive& archive, qrd_shared_array<T>& values,
                    uint64_t smallestElement, Element element) {
    // When loading, this first value is only a placeholder that the archive overwrites; when
    // storing, it is what gets written.
    int32_t count = static_cast<int32_t>(values.size());
    if (!archive.serialize(count)) return false;
    if (archive.IsLoading()) {
        if (count < 0) return false;
        // The product is taken in 64 bits, where the largest int32_t count times 78 cannot
        // overflow. With 500 bytes left, a count of 10 goal records needs at least 570 and is
        // refused, while 8 need 456 and go on to the loop, which can still fail if the elements
        // are larger.
        if (static_cast<uint64_t>(count) * smallestElement > archive.GetBytesLeft()) return false;
        values.resize(static_cast<typename qrd_shared_array<T>::size_type>(count));
    }
    // Has to come after the resize and before the loop: the elements are passed as writable
    // references, and copies of the record share this storage, so loading without it could change
    // another copy. An empty array simply skips the loop.
    values.detach();
    for (typename qrd_shared_array<T>::size_type i = 0; i < values.size(); ++i)
        if (!element(archive, values[i])) return false;
    return true;
}

// For enumeration arrays, whose elements take 8 bytes in the archive whatever their size in
// memory.
template <class E>
bool SerializeEnumArray(CQRDBasicArchive& archive, qrd_shared_array<E>& values) {
    return SerializeArray(archive, values, kEnumSize, SerializeEnum<E>);
}

bool SerializeNumerical(CQRDBasicArchive& archive, SNumericalConvOpt& n) {
// Only the ENUM tag changes the bytes, widening the field to 64 bits. All the other tags end in
// the same call, where the member's declared type picks the archive overload, so the type in the
// struct, not the tag, sets the stored size.
#define QRD_ARCHIVE_ENUM(member) SerializeEnum(archive, n.member)
#define QRD_ARCHIVE_CHAR(member) SerializeValue(archive, n.member)
#define QRD_ARCHIVE_INT(member) QRD_ARCHIVE_CHAR(member)
#define QRD_ARCHIVE_LONG(member) QRD_ARCHIVE_CHAR(member)
#define QRD_ARCHIVE_ULONG(member) QRD_ARCHIVE_CHAR(member)
#define QRD_ARCHIVE_DOUBLE(member) QRD_ARCHIVE_CHAR(member)
#define QRD_ARCHIVE_BOOL(member) QRD_ARCHIVE_CHAR(member)
#define QRD_ARCHIVE_FIELD(op, member) \
    if (!QRD_ARCHIVE_##op(member)) return false;
    QRD_NUMERICAL_ARCHIVE_ORDER(QRD_ARCHIVE_FIELD)
#undef QRD_ARCHIVE_FIELD
#undef QRD_ARCHIVE_BOOL
#undef QRD_ARCHIVE_DOUBLE
#undef QRD_ARCHIVE_ULONG
#undef QRD_ARCHIVE_LONG
#undef QRD_ARCHIVE_INT
#undef QRD_ARCHIVE_CHAR
#undef QRD_ARCHIVE_ENUM
    return true;
}

// Follows the declared order of the struct. Any change of a field's kind here must be carried into
// kGoalInfoSize.
bool SerializeGoalInfo(CQRDBasicArchive& archive, SGoalNamesInfo& g) {
    return SerializeEnum(archive, g.UnitId) && archive.serialize(g.Criteria) &&
           archive.serialize(g.CriteriaAbsValue) && SerializeEnum(archive, g.CriteriaType) &&
           archive.serialize(g.Goal_Type) && archive.serialize(g.Parameter) &&
           archive.serialize(g.Goal_Use_In_Convergence) &&
           archive.serialize(g.CriteriaPercentage) &&
           SerializeEnum(archive, g.CriteriaVariableType);
}

// The order is not that of the struct: UUID is declared before the other texts but stored last,
// and TableItemsType and DefinitionValues come after IntValue. The nested arrays bring their own
// counts, each checked against the bytes left at that point.
bool SerializeExcelParameter(CQRDBasicArchive& archive, ExcelParameter& p) {
    return archive.serialize(p.Flag) && archive.serialize(p.Value) &&
           SerializeEnum(archive, p.DependencyType) && SerializeEnum(archive, p.Type) &&
           SerializeEnum(archive, p.Units) && SerializeSharedArray(archive, p.InputData) &&
           SerializeSharedArray(archive, p.OutputData) && p.GoalID.serialize(archive) &&
           p.Formula.serialize(archive) && p.LinkedSubId.serialize(archive) &&
           p.VisuParameterId.serialize(archive) && p.PathToFile.serialize(archive) &&
           archive.serialize(p.IntValue) && SerializeEnumArray(archive, p.TableItemsType) &&
           SerializeSharedArray(archive, p.DefinitionValues) && archive.serialize(p.Periodic) &&
           p.UUID.serialize(archive);
}

// Formula is an array with its own count, so nothing here holds it to three entries.
bool SerializeCustomParam(CQRDBasicArchive& archive, SConvergenceOptions::CustomParamInfo& c) {
    return c.ID.serialize(archive) && SerializeSharedArray(archive, c.Formula) &&
           SerializeEnum(archive, c.Units) && SerializeEnum(archive, c.Locality) &&
           c.Name.serialize(archive);
}

}  // namespace

// These two overloads are declared in the header, which lets the element functions above call them
// before their bodies appear.
bool SerializeSharedArray(CQRDBasicArchive& archive, qrd_shared_array<double>& values) {
    return SerializeArray(archive, values, kDoubleSize, SerializeValue<double>);
}

bool SerializeSharedArray(CQRDBasicArchive& archive, qrd_shared_array<CQRDString>& values) {
    return SerializeArray(archive, values, kTextSize, SerializeText);
}

// The order differs from the declaration: the goal arrays follow SaveTable directly, and
// SaveSelectedParametersGuids comes only after the time-averaging arrays. AuxFlag here is the
// record's own field, separate from the one of the same name inside Numerical, and both are
// stored. Parallel arrays such as GoalsInfo, GoalNames and GoalGuids each carry their own count.
bool SConvergenceOptions::serialize(CQRDBasicArchive& archive) {
    return SerializeNumerical(archive, Numerical) &&
           SerializeSharedArray(archive, RefinementsTable) &&
           SerializeSharedArray(archive, SaveTable) &&
           SerializeArray(archive, GoalsInfo, kGoalInfoSize, SerializeGoalInfo) &&
           SerializeSharedArray(archive, GoalNames) && SerializeSharedArray(archive, GoalGuids) &&
           SerializeSharedArray(archive, LocalSAR_LocalMeshSettUuids) &&
           SerializeSharedArray(archive, LocalSARAux) &&
           SerializeArray(archive, LocalSAR_LocalMeshSettLevels, kLongSize,
                          SerializeValue<int32_t>) &&
           SerializeArray(archive, LocalSAR_UseLocalMeshSettLevels, kBoolSize,
                          SerializeValue<bool>) &&
           SerializeArray(archive, ExcelParameters, kExcelParameterSize,
                          SerializeExcelParameter) &&
           SerializeSharedArray(archive, SaveTimeAveragedParmamsGuids) &&
           SerializeSharedArray(archive, SaveTimeAveragedParmamsStarts) &&
           SerializeSharedArray(archive, SaveTimeAveragedParmamsEnds) &&
           SerializeSharedArray(archive, SaveSelectedParametersGuids) &&
           archive.serialize(AuxFlag) && AuxText.serialize(archive) &&
           SerializeSharedArray(archive, RefinementGoalConvergenceGuids) &&
           SerializeSharedArray(archive, Slv_AdvancedOptions) &&
           SerializeArray(archive, SaveSelectedCustomParametersInfo, kCustomParamSize,
                          SerializeCustomParam) &&
           SavingSTR_ExportProjectToNastranExecutable.serialize(archive) &&
           SavingSTR_ExportProjectToNastranScratchDirectory.serialize(archive) &&
           SavingSTR_ExportProjectToNastranScratchMemory.serialize(archive);
}
