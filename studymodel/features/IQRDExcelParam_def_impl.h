#pragma once
// A feature parameter over one ExcelParameter record: the record exactly as
// it is held, without a node, units rule or pulse by dependency type.
#include <boost/any.hpp>

#include "features/IQRDExcelParam.h"
#include "features/SConvergenceOptions.h"
#include "foundation/CQRDAPIBaseClass.h"

class IQRDExcelParam_def_impl : public IQRDExcelParam,
                                public CQRDAPIBaseClass<IQRDExcelParam_def_impl> {
public:
    // The record is copied; its arrays share the caller's storage.
    explicit IQRDExcelParam_def_impl(const ExcelParameter& record, bool mostDerived = true);

    int QueryInterface(boost::any& request) override;

    // GetValue, GetType and GetIntValue answer 1: the record always holds them.
    int GetValue(double& value) const override;
    int GetDependencyType(int& dependencyType) const override;
    int GetType(HVParameterType& type) const override;
    int Reserved3() const override;
    int GetUnits(HVUnitsEnum& units) const override;
    int GetGoalID(CQRDString& goalId) const override;
    int GetTableData(qrd_shared_array<double>& input, qrd_shared_array<double>& output,
                     qrd_shared_array<DesignTableItemType>& itemKinds,
                     qrd_shared_array<double>& definitionValues) const override;
    CQRDString GetFormula() const override;
    int GetLinkedSubId(CQRDString& subId) const override;
    int GetIntValue(int& value) const override;
    int GetPathToFile(int unused, CQRDString& path) const override;
    int Reserved11() const override;
    int GetXYZPointsSeries(qrd_shared_array<QRDPointSeries>& series,
                           qrd_shared_array<double>& seriesValues) const override;
    int GetVisuParameterId(CQRDString& id) const override;
    int Reserved14() const override;
    int GetContainsBCTransferred(bool& contains) const override;
    int GetBCTransferred(qrd_shared_array<double>& times,
                         qrd_shared_array<CQRDString>& paths) const override;
    bool GetUseDampedGoalsValues() const override;
    int GetPeriodic(bool& periodic) const override;
    CQRDString GetUUID() const override;
    SPeriodicPulse GetPeriodicPulse() const override;
    SSinglePulse GetSinglePulse() const override;

    // Holds the int 0.
    virtual boost::any GetProxiedObject() const;

private:
    ExcelParameter m_param;
};
