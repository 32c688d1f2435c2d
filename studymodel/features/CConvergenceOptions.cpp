/*
 * Turns a convergence options node into one SConvergenceOptions record and answers queries from
 * that record. The constructor does the reading: numerical settings are reset and then loaded,
 * arrays and strings are fetched key by key, and goals and custom parameters are gathered from
 * child nodes. The results of those reads are not checked, so a missing key raises no error.
 * Afterwards the getters use m_options alone; they copy members out, or search, pair up or
 * evaluate entries where a plain copy is not enough.
 */
#include "features/CConvergenceOptions.h"

#include <boost/make_shared.hpp>

#include <vector>

#include "features/IQRDExcelParam_def_impl.h"
#include "features/QRDRuleUtils.h"

namespace {

constexpr int kCustomParamUnits = 42;
constexpr int kCustomParamLocality = 4;
constexpr int kNoExcelParameter = eFailed;

// Locality 4 and units 42 are set before the reads so that they stand for a node lacking those
// keys. This relies on GetInt leaving its argument alone when the key is missing.
SConvergenceOptions::CustomParamInfo ReadCustomParam(const CQRDProjectSettings& node) {
    SConvergenceOptions::CustomParamInfo info;
    node.GetString(L"ID", info.ID);
    node.GetString(L"Name", info.Name);
    // The three slots must exist before the loop, which reads straight into Formula[i]: index 0
    // takes FormulaX, 1 takes FormulaY and 2 takes FormulaZ.
    info.Formula.resize(3);
    static const wchar_t* const kFormulas[] = {L"FormulaX", L"FormulaY", L"FormulaZ"};
    for (std::size_t i = 0; i < 3; ++i) node.GetString(kFormulas[i], info.Formula[i]);
    int locality = kCustomParamLocality;
    node.GetInt(L"Locality", locality);
    info.Locality = locality;
    info.Units = static_cast<HVUnitsEnum>(kCustomParamUnits);
    node.GetInt(L"Units", info.Units);
    return info;
}

// Fields are read independently and failures are ignored, so a goal with missing keys still yields
// a record and keeps its place in the goal list.
SGoalNamesInfo ReadGoalInfo(const CQRDProjectSettings& node) {
    SGoalNamesInfo info;
    node.GetInt(L"UnitId", info.UnitId);
    node.GetDouble(L"Criteria", info.Criteria);
    node.GetDouble(L"CriteriaAbsValue", info.CriteriaAbsValue);
    node.GetInt(L"CriteriaType", info.CriteriaType);
    node.GetInt(L"Goal_Type", info.Goal_Type);
    node.GetInt(L"Parameter", info.Parameter);
    node.GetBool(L"Goal_Use_In_Convergence", info.Goal_Use_In_Convergence);
    node.GetDouble(L"CriteriaPercentage", info.CriteriaPercentage);
    node.GetInt(L"CriteriaVariableType", info.CriteriaVariableType);
    return info;
}

}  // namespace

// --- reading the node ----------------------------------------------------------

CConvergenceOptions::CConvergenceOptions(const CQRDProjectSettings& node, bool /*mostDerived*/) {
    SConvergenceOptions& o = m_options;
    // The reset has to precede the node read; run afterwards, it would put its starting values
    // over the settings just loaded.
    CQRDGoalUtils::ResetConvNumericals(&o.Numerical, false, 3, false, false,
                                       static_cast<HvResultsProcessingSpeedupData>(0));
    qrd::detail::ReadNumericalConvOpt(node, o.Numerical);

    node.GetDoubleArray(L"RefinementsTable", o.RefinementsTable);
    node.GetDoubleArray(L"SaveTable", o.SaveTable);
    node.GetDoubleArray(L"SaveTimeAveragedParmamsStarts", o.SaveTimeAveragedParmamsStarts);
    node.GetDoubleArray(L"SaveTimeAveragedParmamsEnds", o.SaveTimeAveragedParmamsEnds);
    node.GetStringArray(L"SaveSelectedParametersGuids", o.SaveSelectedParametersGuids);
    node.GetStringArray(L"Slv_AdvancedOptions", o.Slv_AdvancedOptions);
    node.GetStringArray(L"SaveTimeAveragedParmamsGuids", o.SaveTimeAveragedParmamsGuids);
    node.GetStringArray(L"LocalSAR_LocalMeshSettUuids", o.LocalSAR_LocalMeshSettUuids);
    node.GetStringArray(L"RefinementGoalConvergenceGuids", o.RefinementGoalConvergenceGuids);
    // Use flags and levels are loaded separately and may differ in length;
    // GetUseLocalSARRefinement allows for that by testing its index against the flags.
    node.GetBoolArray(L"LocalSAR_UseLocalMeshSettLevels", o.LocalSAR_UseLocalMeshSettLevels);
    // Taken only when every level is an integer.
    node.GetIntArray(L"LocalSAR_LocalMeshSettLevels", o.LocalSAR_LocalMeshSettLevels);

    std::vector<CQRDProjectSettings> customs;
    node.GetChildren(L"SaveSelectedCustomParametersInfo", customs);
    o.SaveSelectedCustomParametersInfo.clear();
    o.SaveSelectedCustomParametersInfo.reserve(customs.size());
    for (const CQRDProjectSettings& custom : customs)
        o.SaveSelectedCustomParametersInfo.push_back(ReadCustomParam(custom));

    CQRDProjectSettings goals;
    node.GetChild(L"GoalsInfo", goals, 0);
    o.GoalsInfo.clear();
    o.GoalNames.clear();
    o.GoalGuids.clear();
    std::vector<CQRDProjectSettings> infos;
    goals.GetChildren(L"GoalInfo", infos);
    // Each GoalInfo child adds exactly one entry to GoalsInfo, GoalNames and GoalGuids, so index i
    // means the same goal in all three. Keep the three pushes together: skipping one for a goal
    // without a name or GUID would shift the later entries against each other.
    for (const CQRDProjectSettings& info : infos) {
        CQRDString guid;
        CQRDString name;
        info.GetString(L"GUID", guid);
        info.GetString(L"Name", name);
        o.GoalsInfo.push_back(ReadGoalInfo(info));
        o.GoalNames.push_back(name);
        o.GoalGuids.push_back(guid);
    }

    node.GetString(L"SavingSTR_ExportProjectToNastranExecutable",
                   o.SavingSTR_ExportProjectToNastranExecutable);
    node.GetString(L"SavingSTR_ExportProjectToNastranScratchDirectory",
                   o.SavingSTR_ExportProjectToNastranScratchDirectory);
    node.GetString(L"SavingSTR_ExportProjectToNastranScratchMemory",
                   o.SavingSTR_ExportProjectToNastranScratchMemory);
}

int CConvergenceOptions::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDConvergenceOptions>(this, request);
}

// --- the operations over the record ----------------------------------------------

int IQRDConvergenceOptions_def_impl::GetNumericalConvOpt(SNumericalConvOpt& numerical) const {
    numerical = m_options.Numerical;
    return eOK;
}

int IQRDConvergenceOptions_def_impl::GetRefinementsTable(qrd_shared_array<double>& table) const {
    table = m_options.RefinementsTable;
    return eOK;
}

int IQRDConvergenceOptions_def_impl::GetSaveTable(qrd_shared_array<double>& table) const {
    table = m_options.SaveTable;
    return eOK;
}

int IQRDConvergenceOptions_def_impl::GetGoalsInfo(qrd_shared_array<SGoalNamesInfo>& goals,
                                                  qrd_shared_array<CQRDString>& names,
                                                  qrd_shared_array<CQRDString>& guids) const {
    goals = m_options.GoalsInfo;
    names = m_options.GoalNames;
    guids = m_options.GoalGuids;
    return eOK;
}

int IQRDConvergenceOptions_def_impl::GetLocalSARMeshSettings(
    SLocalSARMeshSettings& settings) const {
    settings.LocalSAR_LocalMeshSettUuids = m_options.LocalSAR_LocalMeshSettUuids;
    settings.LocalSARAux = m_options.LocalSARAux;
    settings.LocalSAR_LocalMeshSettLevels = m_options.LocalSAR_LocalMeshSettLevels;
    settings.LocalSAR_UseLocalMeshSettLevels = m_options.LocalSAR_UseLocalMeshSettLevels;
    return eOK;
}

// True when RefLevel is non-zero, or when some local mesh setting has both its flag set and a
// level above 0. With RefLevel 0, levels {0, 2} and flags {true, true}, the second entry gives
// true; with flags {true} alone, index 1 lies past the flags and the answer is false.
int IQRDConvergenceOptions_def_impl::GetUseLocalSARRefinement(bool& use) const {
    use = m_options.Numerical.RefLevel != 0;
    if (use) return eOK;
    const auto& levels = m_options.LocalSAR_LocalMeshSettLevels;
    const auto& flags = m_options.LocalSAR_UseLocalMeshSettLevels;
    // A level without a use flag counts as unused.
    for (qrd_shared_array<int32_t>::size_type i = 0; i < levels.size() && !use; ++i)
        use = i < flags.size() && flags[i] && levels[i] > 0;
    return eOK;
}

// Linear search that returns the first record of the type, so a later duplicate is not seen. The
// pointer refers into m_options and holds only while ExcelParameters is unchanged; null means no
// match.
const ExcelParameter* IQRDConvergenceOptions_def_impl::FindExcelParameter(int type) const {
    for (const ExcelParameter& record : m_options.ExcelParameters)
        if (record.Type == type) return &record;
    return nullptr;
}

// Absence is not an error here: param is reset first and stays null with eOK, so callers must test
// the pointer. A found record gets a newly built object on each call.
int IQRDConvergenceOptions_def_impl::GetExcelParam(int type,
                                                   boost::shared_ptr<IQRDExcelParam>& param) const {
    param.reset();
    if (const ExcelParameter* record = FindExcelParameter(type))
        param = boost::make_shared<IQRDExcelParam_def_impl>(*record);
    return eOK;
}

// flag is false on failure too, so only the return code tells an absent type from a stored false.
int IQRDConvergenceOptions_def_impl::GetExcelParamFlag(int type, bool& flag) const {
    flag = false;
    const ExcelParameter* record = FindExcelParameter(type);
    if (!record) return kNoExcelParameter;
    flag = record->Flag;
    return eOK;
}

int IQRDConvergenceOptions_def_impl::GetSaveSelectedParametersGuids(
    qrd_shared_array<CQRDString>& guids) const {
    guids = m_options.SaveSelectedParametersGuids;
    return eOK;
}

int IQRDConvergenceOptions_def_impl::GetSaveSelectedCustomParametersInfo(
    qrd_shared_array<SConvergenceOptions::CustomParamInfo>& infos) const {
    infos = m_options.SaveSelectedCustomParametersInfo;
    return eOK;
}

int IQRDConvergenceOptions_def_impl::GetSaveTimeAveragedParmamsGuids(
    qrd_shared_array<CQRDString>& guids) const {
    guids = m_options.SaveTimeAveragedParmamsGuids;
    return eOK;
}

int IQRDConvergenceOptions_def_impl::GetSaveTimeAveragedParmamsRanges(
    qrd_shared_array<double>& starts, qrd_shared_array<double>& ends) const {
    starts = m_options.SaveTimeAveragedParmamsStarts;
    ends = m_options.SaveTimeAveragedParmamsEnds;
    return eOK;
}

int IQRDConvergenceOptions_def_impl::GetRefinementGoalConvergenceGuids(
    qrd_shared_array<CQRDString>& guids) const {
    guids = m_options.RefinementGoalConvergenceGuids;
    return eOK;
}

int IQRDConvergenceOptions_def_impl::GetOptions(SConvergenceOptions& options) const {
    options = m_options;
    return eOK;
}

// Slv_AdvancedOptions is a flat list of name, value, name, value: {a, 1, b, 2} gives names {a, b}
// and values {1, 2}. An odd count cannot be paired and leaves both outputs empty rather than
// partly filled; with no status returned, that looks the same as having no options.
void IQRDConvergenceOptions_def_impl::GetSlvAdvancedOptions(
    qrd_shared_array<CQRDString>& names, qrd_shared_array<CQRDString>& values) const {
    names.clear();
    values.clear();
    const auto& pairs = m_options.Slv_AdvancedOptions;
    if (pairs.empty() || pairs.size() % 2 != 0) return;
    for (qrd_shared_array<CQRDString>::size_type i = 0; i < pairs.size(); i += 2) {
        names.push_back(pairs[i]);
        values.push_back(pairs[i + 1]);
    }
}

// Applies the same even-count rule as GetSlvAdvancedOptions. The step of two compares names only,
// so a value that happens to equal the name is no match, and of duplicate names the earliest wins.
// value is written only when the result is true.
bool IQRDConvergenceOptions_def_impl::GetSlvAdvancedOption(const wchar_t* name,
                                                           CQRDString& value) const {
    const auto& pairs = m_options.Slv_AdvancedOptions;
    if (pairs.empty() || pairs.size() % 2 != 0) return false;
    for (qrd_shared_array<CQRDString>::size_type i = 0; i < pairs.size(); i += 2) {
        if (pairs[i] == name) {
            value = pairs[i + 1];
            return true;
        }
    }
    return false;
}

// The parameter type fixes the array size at three. Callers tell the entries apart by index alone,
// so the order executable, scratch directory, scratch memory must stay.
int IQRDConvergenceOptions_def_impl::GetNastranSolverPaths(CQRDString (&paths)[3]) const {
    paths[0] = m_options.SavingSTR_ExportProjectToNastranExecutable;
    paths[1] = m_options.SavingSTR_ExportProjectToNastranScratchDirectory;
    paths[2] = m_options.SavingSTR_ExportProjectToNastranScratchMemory;
    return eOK;
}
