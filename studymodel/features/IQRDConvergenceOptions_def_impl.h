/*
 * Lets a deriving class serve the whole options interface from one settings record that it fills
 * itself. No constructor is declared here, so the record starts default-constructed and stays that
 * way until the deriving class writes to it. The getters are const and take their outputs by
 * reference, and the lookup by parameter type is open to deriving classes as well.
 */
#pragma once
// The body of every operation of the convergence options over a record held
// by value.
#include <boost/shared_ptr.hpp>

#include "features/IQRDConvergenceOptions.h"

// The operations over m_options; the class that completes it answers the query.
class IQRDConvergenceOptions_def_impl : public IQRDConvergenceOptions {
public:
    int GetNumericalConvOpt(SNumericalConvOpt& numerical) const override;
    int GetRefinementsTable(qrd_shared_array<double>& table) const override;
    int GetSaveTable(qrd_shared_array<double>& table) const override;
    int GetGoalsInfo(qrd_shared_array<SGoalNamesInfo>& goals, qrd_shared_array<CQRDString>& names,
                     qrd_shared_array<CQRDString>& guids) const override;
    int GetLocalSARMeshSettings(SLocalSARMeshSettings& settings) const override;
    int GetUseLocalSARRefinement(bool& use) const override;
    // By the interface's contract a result of 0 does not prove that a record was found; test the
    // pointer instead.
    int GetExcelParam(int type, boost::shared_ptr<IQRDExcelParam>& param) const override;
    int GetExcelParamFlag(int type, bool& flag) const override;
    int GetSaveSelectedParametersGuids(qrd_shared_array<CQRDString>& guids) const override;
    int GetSaveSelectedCustomParametersInfo(
        qrd_shared_array<SConvergenceOptions::CustomParamInfo>& infos) const override;
    int GetSaveTimeAveragedParmamsGuids(qrd_shared_array<CQRDString>& guids) const override;
    int GetSaveTimeAveragedParmamsRanges(qrd_shared_array<double>& starts,
                                         qrd_shared_array<double>& ends) const override;
    int GetRefinementGoalConvergenceGuids(qrd_shared_array<CQRDString>& guids) const override;
    int GetOptions(SConvergenceOptions& options) const override;
    void GetSlvAdvancedOptions(qrd_shared_array<CQRDString>& names,
                               qrd_shared_array<CQRDString>& values) const override;
    bool GetSlvAdvancedOption(const wchar_t* name, CQRDString& value) const override;
    // The reference to an array makes the compiler reject anything but exactly three strings.
    int GetNastranSolverPaths(CQRDString (&paths)[3]) const override;

protected:
    // The first record of the type, or null.
    const ExcelParameter* FindExcelParameter(int type) const;

    // Held by value, so it lives exactly as long as this object.
    SConvergenceOptions m_options;
};
