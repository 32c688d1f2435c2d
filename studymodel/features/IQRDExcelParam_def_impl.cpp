/*
 * Answers the parameter interface from a private copy of one record, taken at construction and
 * left unchanged by the getters. Most getters copy a field out and report success, but two
 * conventions meet here: some return a found flag and the others a status code. Operations not
 * backed by a field return a not-implemented result, a fixed default, or eOK with the arguments
 * untouched. Callers should therefore initialise their outputs before calling.
 */
#include "features/IQRDExcelParam_def_impl.h"

#include "features/QRDFeatureHelpers.h"

namespace {

// The record always holds its values: the found flag of a value getter.
constexpr int kHeld = 1;

}  // namespace

// The flag has no effect here. Because the record is copied, a number the caller later changes in
// its own record is not seen through this object.
IQRDExcelParam_def_impl::IQRDExcelParam_def_impl(const ExcelParameter& record,
                                                 bool /*mostDerived*/)
    : m_param(record) {}

int IQRDExcelParam_def_impl::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDExcelParam>(this, request);
}

int IQRDExcelParam_def_impl::GetValue(double& value) const {
    value = m_param.Value;
    // This is 1, not eOK, so a caller that compares the result with eOK would take success for
    // failure.
    return kHeld;
}

int IQRDExcelParam_def_impl::GetDependencyType(int& dependencyType) const {
    dependencyType = m_param.DependencyType;
    return eOK;
}

int IQRDExcelParam_def_impl::GetType(HVParameterType& type) const {
    type = m_param.Type;
    return kHeld;
}

int IQRDExcelParam_def_impl::Reserved3() const { return ReturnNotImplemented(); }

int IQRDExcelParam_def_impl::GetUnits(HVUnitsEnum& units) const {
    units = m_param.Units;
    return eOK;
}

int IQRDExcelParam_def_impl::GetGoalID(CQRDString& goalId) const {
    goalId = m_param.GoalID;
    return eOK;
}

int IQRDExcelParam_def_impl::GetTableData(qrd_shared_array<double>& input,
                                          qrd_shared_array<double>& output,
                                          qrd_shared_array<DesignTableItemType>& itemKinds,
                                          qrd_shared_array<double>& definitionValues) const {
    // Element by element: the caller's arrays never share the record's storage.
    input.assign(m_param.InputData.begin(), m_param.InputData.end());
    // assign drops what the array held before, so reusing an array does not make it grow. Each
    // output takes the length of its own field.
    output.assign(m_param.OutputData.begin(), m_param.OutputData.end());
    itemKinds.assign(m_param.TableItemsType.begin(), m_param.TableItemsType.end());
    definitionValues.assign(m_param.DefinitionValues.begin(), m_param.DefinitionValues.end());
    return eOK;
}

CQRDString IQRDExcelParam_def_impl::GetFormula() const { return m_param.Formula; }

int IQRDExcelParam_def_impl::GetLinkedSubId(CQRDString& subId) const {
    subId = m_param.LinkedSubId;
    return eOK;
}

int IQRDExcelParam_def_impl::GetIntValue(int& value) const {
    // Hands out the separate integer field, not a conversion of Value: with Value 2.7 and IntValue
    // 0 the answer is 0.
    value = m_param.IntValue;
    return kHeld;
}

int IQRDExcelParam_def_impl::GetPathToFile(int /*unused*/, CQRDString& path) const {
    path = m_param.PathToFile;
    return eOK;
}

int IQRDExcelParam_def_impl::Reserved11() const { return ReturnNotImplemented(); }

int IQRDExcelParam_def_impl::GetXYZPointsSeries(qrd_shared_array<QRDPointSeries>& /*series*/,
                                                qrd_shared_array<double>& /*seriesValues*/) const {
    // Neither array is touched, so entries the caller left in them are still there after eOK.
    return eOK;
}

int IQRDExcelParam_def_impl::GetVisuParameterId(CQRDString& id) const {
    id = m_param.VisuParameterId;
    return eOK;
}

int IQRDExcelParam_def_impl::Reserved14() const { return ReturnNotImplemented(); }

// The caller's bool keeps its earlier value; set it before the call.
int IQRDExcelParam_def_impl::GetContainsBCTransferred(bool& /*contains*/) const { return eOK; }

int IQRDExcelParam_def_impl::GetBCTransferred(qrd_shared_array<double>& /*times*/,
                                              qrd_shared_array<CQRDString>& /*paths*/) const {
    return eOK;
}

bool IQRDExcelParam_def_impl::GetUseDampedGoalsValues() const { return false; }

int IQRDExcelParam_def_impl::GetPeriodic(bool& periodic) const {
    periodic = m_param.Periodic;
    return eOK;
}

CQRDString IQRDExcelParam_def_impl::GetUUID() const { return m_param.UUID; }

// The record holds no pulse: the initial ones, whatever the dependency type.
SPeriodicPulse IQRDExcelParam_def_impl::GetPeriodicPulse() const { return SPeriodicPulse(); }

// A default-constructed pulse: value, rise time and fall time are 1, offset and both delays 0.
SSinglePulse IQRDExcelParam_def_impl::GetSinglePulse() const { return SSinglePulse(); }

// The any is not empty: it holds an int, so casting it to a pointer type fails.
boost::any IQRDExcelParam_def_impl::GetProxiedObject() const { return boost::any(0); }
