#pragma once
// The calculation-control settings as the host reads them.
#include <boost/shared_ptr.hpp>

#include "features/IQRDExcelParam.h"
#include "features/SConvergenceOptions.h"
#include "foundation/IQRDUnknown.h"

class IQRDConvergenceOptions : public virtual IQRDUnknown {
public:
    // Arrays handed out share the options' storage until either side writes.
    virtual int GetNumericalConvOpt(SNumericalConvOpt& numerical) const = 0;
    virtual int GetRefinementsTable(qrd_shared_array<double>& table) const = 0;
    virtual int GetSaveTable(qrd_shared_array<double>& table) const = 0;
    virtual int GetGoalsInfo(qrd_shared_array<SGoalNamesInfo>& goals,
                             qrd_shared_array<CQRDString>& names,
                             qrd_shared_array<CQRDString>& guids) const = 0;
    virtual int GetLocalSARMeshSettings(SLocalSARMeshSettings& settings) const = 0;
    virtual int GetUseLocalSARRefinement(bool& use) const = 0;
    // Always 0; the pointer stays empty without a record of the type.
    virtual int GetExcelParam(int type, boost::shared_ptr<IQRDExcelParam>& param) const = 0;
    // 3 without a record of the type.
    virtual int GetExcelParamFlag(int type, bool& flag) const = 0;
    virtual int GetSaveSelectedParametersGuids(qrd_shared_array<CQRDString>& guids) const = 0;
    virtual int GetSaveSelectedCustomParametersInfo(
        qrd_shared_array<SConvergenceOptions::CustomParamInfo>& infos) const = 0;
    virtual int GetSaveTimeAveragedParmamsGuids(qrd_shared_array<CQRDString>& guids) const = 0;
    virtual int GetSaveTimeAveragedParmamsRanges(qrd_shared_array<double>& starts,
                                                 qrd_shared_array<double>& ends) const = 0;
    virtual int GetRefinementGoalConvergenceGuids(qrd_shared_array<CQRDString>& guids) const = 0;
    virtual int GetOptions(SConvergenceOptions& options) const = 0;
    // The advanced options as names and values; both empty unless they pair up.
    virtual void GetSlvAdvancedOptions(qrd_shared_array<CQRDString>& names,
                                       qrd_shared_array<CQRDString>& values) const = 0;
    virtual bool GetSlvAdvancedOption(const wchar_t* name, CQRDString& value) const = 0;
    // Executable, scratch directory, scratch memory.
    virtual int GetNastranSolverPaths(CQRDString (&paths)[3]) const = 0;
};
