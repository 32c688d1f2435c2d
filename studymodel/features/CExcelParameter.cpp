/*
 * Answers parameter queries from one settings element, which the constructors either copy, copy
 * with four keys overwritten, or share with its owner. Getters then look up their keys on demand,
 * so their results depend on that element alone. Two result styles sit side by side: some reads
 * give 1 or 0, others eOK or eNotFound. Unit and pulse queries first ask the object's own type
 * getters and use the answer to decide which keys to read.
 */
#include "features/CExcelParameter.h"

#include <boost/make_shared.hpp>

#include <utility>
#include <vector>

#include "features/QRDFeatureHelpers.h"
#include "features/QRDRuleUtils.h"

namespace {

constexpr int kUnitsParameterType = 1376;
constexpr int kUnknownUnits = 42;
constexpr int kPeriodicPulseDependency = 28;
constexpr int kSinglePulseDependency = 29;

// The pulse of the wanted dependency type, each key read into its field in
// turn; the initial record as soon as anything is missing, never a part-read one.
template <class Record, std::size_t N>
Record ReadPulse(const IQRDExcelParam& param, const CQRDProjectSettings& node, int wanted,
                 const std::pair<const wchar_t*, double Record::*> (&fields)[N]) {
    // Zero matches neither pulse type, 28 nor 29, so an element without a dependency type fails
    // the comparison and gives the initial record.
    int dependency = 0;
    param.GetDependencyType(dependency);
    if (dependency != wanted) return Record();
    Record pulse;
    // Each pair joins a key to a pointer to member, and pulse.*field is the slot that key fills.
    // Supporting another field therefore takes only another table row.
    for (const auto& [key, field] : fields)
        if (!node.GetDouble(key, pulse.*field)) return Record();
    return pulse;
}

}  // namespace

CExcelParameter::CExcelParameter(const CQRDProjectSettings& element, bool /*mostDerived*/)
    : m_node(boost::make_shared<const CQRDProjectSettings>(element)) {}

// element must not be null, since the getters dereference it without a test.
CExcelParameter::CExcelParameter(boost::shared_ptr<const CQRDProjectSettings> element,
                                 bool /*mostDerived*/)
    : m_node(std::move(element)) {}

namespace {

// Keys other than these four come over from base, so a formula, units or validity stored there
// also applies to the new parameter.
CQRDProjectSettings Overwritten(const CQRDProjectSettings& base, int type, int dependencyType,
                                const CQRDString& linkedSubId, double value) {
    CQRDProjectSettings element(base);
    element.SetDouble(L"ExcelParameterValue", value);
    element.SetInt(L"ExcelParameterDependencyType", dependencyType);
    element.SetInt(L"ExcelParameterType", type);
    element.SetString(L"ExcelParameterLinkedSubId", linkedSubId.c_str());
    return element;
}

}  // namespace

// The four keys are written before the element is wrapped as const, because m_node gives read
// access only.
CExcelParameter::CExcelParameter(const CQRDProjectSettings& base, const int& type,
                                 const int& dependencyType, const CQRDString& linkedSubId,
                                 const double& value, bool /*mostDerived*/)
    : m_node(boost::make_shared<const CQRDProjectSettings>(
          Overwritten(base, type, dependencyType, linkedSubId, value))) {}

int CExcelParameter::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDExcelParam>(this, request);
}

int CExcelParameter::ReadText(const wchar_t* key, CQRDString& out) const {
    return m_node->GetString(key, out) ? eOK : eNotFound;
}

// Returns 1 when found and 0 otherwise, as GetType and GetIntValue do. Test the result as a truth
// value rather than comparing it with eOK.
int CExcelParameter::GetValue(double& value) const {
    return m_node->GetDouble(L"ExcelParameterValue", value) ? 1 : 0;
}

int CExcelParameter::GetDependencyType(int& dependencyType) const {
    return m_node->GetInt(L"ExcelParameterDependencyType", dependencyType) ? eOK : eNotFound;
}

int CExcelParameter::GetType(HVParameterType& type) const {
    return m_node->GetInt(L"ExcelParameterType", type) ? 1 : 0;
}

int CExcelParameter::Reserved3() const { return ReturnNotImplemented(); }

// units is set to 42 before anything can fail, so a missing type leaves that value behind. Type
// 1376 takes its units from the element's own Units key; for other types they follow from the type
// number and a stored Units key is not consulted.
int CExcelParameter::GetUnits(HVUnitsEnum& units) const {
    units = static_cast<HVUnitsEnum>(kUnknownUnits);
    HVParameterType type{};
    // Without a type there is no rule to apply; say so rather than report
    // the units of whatever type a default would make up.
    if (!GetType(type)) return eNotFound;
    if (type == kUnitsParameterType)
        return m_node->GetInt(L"Units", units) ? eOK : eNotFound;
    units = CQRDExcelParamUtils::GetUnitsType(type);
    return eOK;
}

int CExcelParameter::GetGoalID(CQRDString& goalId) const {
    return ReadText(L"ExcelParameterGoalID", goalId);
}

// The four keys are read in turn, so on eNotFound some outputs may already be overwritten: with
// ExcelParameterOutputData missing, input has been read while itemKinds is untouched. Use the
// arrays only on eOK.
int CExcelParameter::GetTableData(qrd_shared_array<double>& input,
                                  qrd_shared_array<double>& output,
                                  qrd_shared_array<DesignTableItemType>& itemKinds,
                                  qrd_shared_array<double>& definitionValues) const {
    if (!m_node->GetDoubleArray(L"ExcelParameterInputData", input)) return eNotFound;
    if (!m_node->GetDoubleArray(L"ExcelParameterOutputData", output)) return eNotFound;
    std::vector<int> kinds;
    if (!m_node->GetIntList(L"ExcelParameterTableItemsType", kinds)) return eNotFound;
    if (!m_node->GetDoubleArray(L"ExcelParameterDefinitionValues", definitionValues))
        return eNotFound;
    // Replaced like the other three, so the kinds always line up with the rows.
    std::vector<DesignTableItemType> typed;
    typed.reserve(kinds.size());
    for (int kind : kinds) typed.push_back(static_cast<DesignTableItemType>(kind));
    itemKinds.assign(typed.begin(), typed.end());
    return eOK;
}

// There is no status, so a missing formula and an empty one look the same to the caller; GetUUID
// works alike.
CQRDString CExcelParameter::GetFormula() const {
    CQRDString formula;
    m_node->GetString(L"ExcelParameterFormula", formula);
    return formula;
}

int CExcelParameter::GetLinkedSubId(CQRDString& subId) const {
    return ReadText(L"ExcelParameterLinkedSubId", subId);
}

// Reads the same key as GetValue, leaving the conversion from double to int to the node.
int CExcelParameter::GetIntValue(int& value) const {
    return m_node->GetDoubleAsInt(L"ExcelParameterValue", value) ? 1 : 0;
}

int CExcelParameter::GetPathToFile(int /*unused*/, CQRDString& path) const {
    return ReadText(L"ExcelParameterPathToFile", path);
}

int CExcelParameter::Reserved11() const { return ReturnNotImplemented(); }

// Both outputs are appended to, not cleared, so pass empty arrays for a fresh result. Each child
// adds one entry to both: two children give two series and two times. An element without the
// collection counts as a normal case, with eOK and the outputs as they were.
int CExcelParameter::GetXYZPointsSeries(qrd_shared_array<QRDPointSeries>& series,
                                        qrd_shared_array<double>& seriesValues) const {
    std::vector<CQRDProjectSettings> children;
    if (!m_node->GetChildren(L"ExcelParameterXYZPointsSeriesCollection", children)) return eOK;
    static const wchar_t* const kArrays[] = {L"XYZPointsX", L"XYZPointsY", L"XYZPointsZ",
                                             L"XYZPointsValue"};
    for (const CQRDProjectSettings& child : children) {
        // A child without its time still gets a value, so both outputs stay aligned.
        double time = 0.0;
        child.GetDouble(L"XYZPointsSeriesValueT", time);
        seriesValues.push_back(time);
        QRDPointSeries arrays;
        // Each series gets four arrays at fixed positions: 0 for X, 1 for Y, 2 for Z and 3 for the
        // values. A missing array is still pushed, since leaving it out would move the later ones.
        for (const wchar_t* key : kArrays) {
            qrd_shared_array<double> values;
            child.GetDoubleArray(key, values);
            arrays.push_back(values);
        }
        series.push_back(arrays);
    }
    return eOK;
}

int CExcelParameter::GetVisuParameterId(CQRDString& id) const {
    return ReadText(L"ExcelParameterVisuParameterId", id);
}

int CExcelParameter::Reserved14() const { return ReturnNotImplemented(); }

int CExcelParameter::GetContainsBCTransferred(bool& contains) const {
    return m_node->GetBool(L"ContainsBCTransferred", contains) ? eOK : eNotFound;
}

// Both keys must be present, yet times may already be written when the fields turn out to be
// missing. New paths go after those already in the array, which is why the reserve adds both
// counts. A field without a path still adds an entry, keeping one per field.
int CExcelParameter::GetBCTransferred(qrd_shared_array<double>& times,
                                      qrd_shared_array<CQRDString>& paths) const {
    if (!m_node->GetDoubleArray(L"BCTransferred_T", times)) return eNotFound;
    std::vector<CQRDProjectSettings> fields;
    if (!m_node->GetChildren(L"BCTransferred_Fld", fields)) return eNotFound;
    paths.reserve(paths.size() + fields.size());
    for (const CQRDProjectSettings& field : fields) {
        CQRDString path;
        field.GetString(L"BCTransferred_Fld_Path", path);
        paths.push_back(path);
    }
    return eOK;
}

// The local starts as false, so an element without the key counts as not damped.
bool CExcelParameter::GetUseDampedGoalsValues() const {
    bool damped = false;
    m_node->GetBool(L"UseDampedGoalsValues", damped);
    return damped;
}

// The read's result is dropped and eOK returned either way, so set periodic to the wanted default
// before the call.
int CExcelParameter::GetPeriodic(bool& periodic) const {
    m_node->GetBool(L"ExcelParameterPeriodic", periodic);
    return eOK;
}

CQRDString CExcelParameter::GetUUID() const {
    CQRDString uuid;
    m_node->GetString(L"UUID", uuid);
    return uuid;
}

// ReadPulse gives all seven values or none: if Period alone is missing, the six already read are
// discarded and the initial record is returned. The same record comes back for a dependency type
// other than 28.
SPeriodicPulse CExcelParameter::GetPeriodicPulse() const {
    static const std::pair<const wchar_t*, double SPeriodicPulse::*> kFields[] = {
        {L"PulsedValue", &SPeriodicPulse::PulsedValue},
        {L"OffsetValue", &SPeriodicPulse::OffsetValue},
        {L"DelayTime", &SPeriodicPulse::DelayTime},
        {L"RiseTime", &SPeriodicPulse::RiseTime},
        {L"FallTime", &SPeriodicPulse::FallTime},
        {L"PulseWidthTime", &SPeriodicPulse::PulseWidthTime},
        {L"Period", &SPeriodicPulse::Period},
    };
    return ReadPulse(*this, m_node, kPeriodicPulseDependency, kFields);
}

// Same all-or-nothing scheme for dependency type 29, whose table has FallDelayTime in place of a
// pulse width and a period.
SSinglePulse CExcelParameter::GetSinglePulse() const {
    static const std::pair<const wchar_t*, double SSinglePulse::*> kFields[] = {
        {L"PulsedValue", &SSinglePulse::PulsedValue},
        {L"OffsetValue", &SSinglePulse::OffsetValue},
        {L"DelayTime", &SSinglePulse::DelayTime},
        {L"RiseTime", &SSinglePulse::RiseTime},
        {L"FallTime", &SSinglePulse::FallTime},
        {L"FallDelayTime", &SSinglePulse::FallDelayTime},
    };
    return ReadPulse(*this, m_node, kSinglePulseDependency, kFields);
}

bool CExcelParameter::IsValid() const {
    bool valid = false;
    m_node->GetBool(L"ExcelParameterValidity", valid);
    return valid;
}
