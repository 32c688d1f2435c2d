#pragma once
// The node-backed feature parameter: a copy of one "ExcelParameter" element,
// read anew on every call and never written after construction.
#include <boost/shared_ptr.hpp>

#include <utility>

#include "features/IQRDExcelParam.h"
#include "foundation/CQRDAPIBaseClass.h"
#include "foundation/CQRDProjectSettings.h"

class CExcelParameter : public IQRDExcelParam, public CQRDAPIBaseClass<CExcelParameter> {
public:
    // The flag is the one every model-object constructor takes; it is not read.
    explicit CExcelParameter(const CQRDProjectSettings& element, bool mostDerived = true);
    // Reads the element in place, sharing its owner: the feature's copy of
    // the node the element belongs to.
    explicit CExcelParameter(boost::shared_ptr<const CQRDProjectSettings> element,
                             bool mostDerived = true);
    // A copy of base with the value, dependency type, type and sub id written
    // over it, in that order.
    CExcelParameter(const CQRDProjectSettings& base, const int& type, const int& dependencyType,
                    const CQRDString& linkedSubId, const double& value, bool mostDerived = true);

    int QueryInterface(boost::any& request) override;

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

    // "ExcelParameterValidity"; false when missing.
    bool IsValid() const;

protected:
    // The element as stored: a copy of the parameter's own or one shared with
    // a feature's node. Nothing writes it after construction.
    class Element {
    public:
        explicit Element(boost::shared_ptr<const CQRDProjectSettings> node)
            : m_element(std::move(node)) {}
        operator const CQRDProjectSettings&() const { return *m_element; }
        const CQRDProjectSettings* operator->() const { return m_element.get(); }

    private:
        boost::shared_ptr<const CQRDProjectSettings> m_element;
    };
    Element m_node;

private:
    int ReadText(const wchar_t* key, CQRDString& out) const;
};
