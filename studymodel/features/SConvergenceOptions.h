#pragma once
// The complete calculation-control record of a project, as the host receives
// it by copy and stores it in an archive. Copies share the arrays' storage.
#include <cstdint>

#include "CQRDBasicArchive.h"
#include "CQRDString.h"
#include "features/IQRDExcelParam.h"
#include "features/QRDGoalEnums.h"
#include "features/SNumericalConvOpt.h"
#include "foundation/QRDAPI.h"
#include "foundation/qrd_shared_array.h"

// One goal's convergence criterion; a field whose key is missing is 0.
struct SGoalNamesInfo {
    HVUnitsEnum UnitId{};
    double Criteria = 0.0;
    double CriteriaAbsValue = 0.0;
    int32_t CriteriaType = 0;
    int32_t Goal_Type = 0;
    int32_t Parameter = 0;
    bool Goal_Use_In_Convergence = false;
    double CriteriaPercentage = 0.0;
    int32_t CriteriaVariableType = 0;
};

// One feature parameter stored by value.
struct ExcelParameter {
    bool Flag = false;
    double Value = 0.0;
    int32_t DependencyType = 0;
    HVParameterType Type{};
    HVUnitsEnum Units{};
    qrd_shared_array<double> InputData;
    qrd_shared_array<double> OutputData;
    qrd_shared_array<DesignTableItemType> TableItemsType;
    qrd_shared_array<double> DefinitionValues;
    CQRDString UUID;
    CQRDString GoalID;
    CQRDString Formula;
    CQRDString LinkedSubId;
    CQRDString VisuParameterId;
    CQRDString PathToFile;
    int32_t IntValue = 0;
    bool Periodic = false;
};

// The local SAR mesh settings, one entry per setting in each array.
struct SLocalSARMeshSettings {
    qrd_shared_array<CQRDString> LocalSAR_LocalMeshSettUuids;
    qrd_shared_array<CQRDString> LocalSARAux;
    qrd_shared_array<int32_t> LocalSAR_LocalMeshSettLevels;
    qrd_shared_array<bool> LocalSAR_UseLocalMeshSettLevels;
};

// Exported with its table, so a host can copy, store and load the record it
// is handed.
struct QRD_API SConvergenceOptions {
    // One saved custom parameter.
    struct CustomParamInfo {
        CQRDString ID;
        qrd_shared_array<CQRDString> Formula;  // X, Y and Z
        HVUnitsEnum Units{};
        int32_t Locality = 0;
        CQRDString Name;
    };

    // Stores or loads the record, as the archive says; false at the first
    // operation that fails, with what was loaded before it kept.
    virtual bool serialize(CQRDBasicArchive& archive);

    SNumericalConvOpt Numerical{};
    qrd_shared_array<double> RefinementsTable;
    qrd_shared_array<double> SaveTable;
    qrd_shared_array<CQRDString> SaveSelectedParametersGuids;
    qrd_shared_array<CustomParamInfo> SaveSelectedCustomParametersInfo;
    qrd_shared_array<ExcelParameter> ExcelParameters;
    qrd_shared_array<CQRDString> RefinementGoalConvergenceGuids;
    qrd_shared_array<CQRDString> Slv_AdvancedOptions;  // name, value, name, value, ...
    qrd_shared_array<SGoalNamesInfo> GoalsInfo;
    qrd_shared_array<CQRDString> GoalNames;  // parallel to GoalsInfo
    qrd_shared_array<CQRDString> GoalGuids;  // parallel to GoalsInfo
    qrd_shared_array<CQRDString> LocalSAR_LocalMeshSettUuids;
    qrd_shared_array<CQRDString> LocalSARAux;
    qrd_shared_array<int32_t> LocalSAR_LocalMeshSettLevels;
    qrd_shared_array<bool> LocalSAR_UseLocalMeshSettLevels;
    qrd_shared_array<CQRDString> SaveTimeAveragedParmamsGuids;
    qrd_shared_array<double> SaveTimeAveragedParmamsStarts;
    qrd_shared_array<double> SaveTimeAveragedParmamsEnds;
    CQRDString SavingSTR_ExportProjectToNastranExecutable;
    CQRDString SavingSTR_ExportProjectToNastranScratchDirectory;
    CQRDString SavingSTR_ExportProjectToNastranScratchMemory;
    bool AuxFlag = false;
    CQRDString AuxText;
};
