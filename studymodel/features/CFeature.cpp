#include "features/CFeature.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <vector>

#include "QRDLog.h"
#include "features/CExcelParameter.h"
#include "features/QRDFeatureHelpers.h"

namespace {

struct DefaultParam {
    int type;
    double value;
};

constexpr int kParam999 = 999;

constexpr DefaultParam kParamCollDefaults[] = {{1037, 0.0}, {1039, 0.0}, {1429, 0.0}};

constexpr DefaultParam kConcCollDefaults[] = {
    {1108, 0}, {1002, 200}, {203, 1.0}, {204, 1.0}, {201, 5.0}, {202, 0.01},
};

constexpr DefaultParam kFlowDefaults[] = {
    {1007, 0},     {1006, 100},    {0, 101325.0}, {1, 293.2},  {2, 1.0},
    {100, 0.0},    {101, 0.0},     {102, 0.0},    {103, 0.0},  {104, 0.0},
    {105, 0.0},    {1103, 1e-5},   {1104, 0.0},   {1105, 0.0}, {400, 293.2},
};

constexpr int kParam1001 = 1001;

boost::shared_ptr<IQRDExcelParam> MakeParameter(const CQRDProjectSettings& element) {
    // make_shared binds the parameter's weak self pointer.
    return boost::make_shared<CExcelParameter>(element);
}

}  // namespace

// --- CFeature --------------------------------------------------------------

CFeature::CFeature(const CQRDProjectSettings& node,
                   const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase)
    : m_node(node), m_geometryDatabase(geometryDatabase) {
    CQRDProjectSettings collection;
    if (!m_node.GetChild(L"ExcelParameterCollection", collection, 0)) return;
    std::vector<CQRDProjectSettings> elements;
    if (!collection.GetChildren(L"ExcelParameter", elements)) return;
    for (const CQRDProjectSettings& element : elements) {
        int type = 0;
        if (!element.GetInt(L"ExcelParameterType", type)) continue;
        CQRDString subId;
        element.GetString(L"ExcelParameterLinkedSubId", subId);
        SetExcelParam(type, subId, MakeParameter(element));
    }
}

// Members go in reverse order: parameters, geometry database, node.
CFeature::~CFeature() = default;

int CFeature::GetName(CQRDString& name) const { return m_node.GetString(L"Name", name) ? 1 : 0; }

int CFeature::GetGUID(CQRDString& guid) const {
    return m_node.GetString(L"GUID", guid) ? eOK : eNotFound;
}

int CFeature::GetFeatureType(unsigned& featureType) const {
    int value = 0;
    if (!m_node.GetInt(L"FeatureType", value)) return eNotFound;
    featureType = static_cast<unsigned>(value);
    return eOK;
}

int CFeature::GetFrameOfRefUUID(CQRDString& uuid) const {
    return m_node.GetString(L"FrameOfRefUUID", uuid) ? eOK : eNotFound;
}

int CFeature::GetExcelParam(const int& type, const wchar_t* subId,
                            boost::shared_ptr<IQRDExcelParam>& param) const {
    param.reset();
    const CQRDString key(subId ? subId : L"");
    int result = eNotFound;
    const auto entry = m_excelParams.find(type);
    if (entry != m_excelParams.end()) {
        const SubIdParamMap& ofType = entry->second;
        if (key.IsEmpty() && ofType.size() == 1) {
            param = ofType.begin()->second;
            result = eOK;
        } else if (const auto exact = ofType.find(key); exact != ofType.end()) {
            param = exact->second;
            result = eOK;
        }
    }
    if (result == eNotFound || !param) {
        CQRDString name;
        CFeature::GetName(name);
        CQRDString text;
        text.Format(L"Parameter with type %d and uuid %s was not found in task file. Feature name %s",
                    type, key.c_str(), name.c_str());
        qrd_log::write(eQRDLogWarning, text.c_str(), &LogModuleMarker);
    }
    return result;
}

int CFeature::FindExcelParam(const int& type, boost::shared_ptr<IQRDExcelParam>& param) const {
    const auto entry = m_excelParams.find(type);
    if (entry == m_excelParams.end() || entry->second.empty()) return eNotFound;
    // The first of the type as the task file lists them, not the smallest sub id.
    const auto first = m_firstSubIds.find(type);
    const auto chosen =
        first == m_firstSubIds.end() ? entry->second.end() : entry->second.find(first->second);
    param = (chosen == entry->second.end() ? entry->second.begin() : chosen)->second;
    return eOK;
}

void CFeature::InitDefaultExcelParams() {}

int CFeature::SetName(const wchar_t* name) {
    m_node.SetString(L"Name", name);
    return eOK;
}

int CFeature::GetParentFeatureUUID(CQRDString& uuid) const {
    return m_node.GetString(L"ParentFeatureUUID", uuid) ? eOK : eNotFound;
}

void CFeature::SetExcelParam(int type, CQRDString subId,
                             boost::shared_ptr<IQRDExcelParam> param) {
    if (!param) return;
    SubIdParamMap& ofType = m_excelParams[type];
    if (ofType.empty()) m_firstSubIds[type] = subId;
    ofType[subId] = std::move(param);
}

void CFeature::AddDefaultExcelParam(int type, int value) {
    AddDefaultExcelParam(type, static_cast<double>(value));
}

void CFeature::AddDefaultExcelParam(int type, double value) {
    boost::shared_ptr<IQRDExcelParam> present;
    if (FindExcelParam(type, present) != eNotFound) return;
    CQRDProjectSettings element;
    element.SetInt(L"ExcelParameterType", type);
    element.SetDouble(L"ExcelParameterValue", value);
    SetExcelParam(type, CQRDString(), MakeParameter(element));
}

void CFeature::AddDefaultExcelParamWithDependency(int type, int value, int dependencyType) {
    boost::shared_ptr<IQRDExcelParam> present;
    if (FindExcelParam(type, present) != eNotFound) return;
    CQRDProjectSettings element;
    element.SetInt(L"ExcelParameterType", type);
    element.SetInt(L"ExcelParameterValue", value);
    element.SetInt(L"ExcelParameterDependencyType", dependencyType);
    SetExcelParam(type, CQRDString(), MakeParameter(element));
}

int CFeature::GetFeatureFrameOfRefXform(double (&xform)[16]) const {
    std::fill(std::begin(xform), std::end(xform), 0.0);
    xform[0] = xform[4] = xform[8] = 1.0;
    std::vector<double> numbers;
    if (m_node.GetDoubleList(L"FeatureFrameOfRefXform", numbers) && numbers.size() == 16)
        std::copy(numbers.begin(), numbers.end(), xform);
    return eOK;
}

int CFeature::GetFeatureTypeValue() const {
    unsigned featureType = 0;
    if (GetFeatureType(featureType) != eOK) return -1;
    return static_cast<int>(featureType);
}

void DestroyFeaturePtr(CFeature** holder) {
    if (!holder || !*holder) return;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdelete-non-virtual-dtor"
    // Only the project's root feature comes here, and it is a plain CFeature.
    delete *holder;
#pragma GCC diagnostic pop
    *holder = nullptr;
}

// --- CParamCollFeature -----------------------------------------------------

CParamCollFeature::CParamCollFeature(
    const CQRDProjectSettings& node, const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase)
    : CFeature(node, geometryDatabase) {
    CParamCollFeature::InitDefaultExcelParams();
}

void CParamCollFeature::InitDefaultExcelParams() {
    AddDefaultExcelParamWithDependency(kParam999, 0, 0);
    for (const DefaultParam& p : kParamCollDefaults) AddDefaultExcelParam(p.type, p.value);
}

void CParamCollFeature::InitSpecificExcelParams() {}

bool CParamCollFeature::GetExcelParamAsBool(int type, bool& flag) const {
    boost::shared_ptr<IQRDExcelParam> param;
    if (FindExcelParam(type, param) == eNotFound) return false;
    double value = 0.0;
    param->GetValue(value);
    flag = value != 0.0;
    return true;
}

bool CParamCollFeature::GetExcelParamAsInt(int type, int& value) const {
    boost::shared_ptr<IQRDExcelParam> param;
    if (FindExcelParam(type, param) == eNotFound) return false;
    int read = 0;
    param->GetIntValue(read);
    value = read;
    return true;
}

// --- CConcCollFeature ------------------------------------------------------

CConcCollFeature::CConcCollFeature(
    const CQRDProjectSettings& node, const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase)
    : CParamCollFeature(node, geometryDatabase) {}

void CConcCollFeature::InitDefaultExcelParams() {
    CParamCollFeature::InitDefaultExcelParams();
    InitSpecificExcelParams();
}

void CConcCollFeature::InitSpecificExcelParams() {
    for (const DefaultParam& p : kConcCollDefaults) AddDefaultExcelParam(p.type, p.value);
}

int CConcCollFeature::GetExcelParam1001Value(int& value) const {
    return GetExcelParamAsInt(kParam1001, value) ? eOK : eNotFound;
}

// --- CFullFlowDefinedFeature -----------------------------------------------

CFullFlowDefinedFeature::CFullFlowDefinedFeature(
    const CQRDProjectSettings& node, const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase)
    : CConcCollFeature(node, geometryDatabase) {
    CConcCollFeature::InitSpecificExcelParams();
    AddFlowDefaults();
}

void CFullFlowDefinedFeature::InitSpecificExcelParams() {
    CConcCollFeature::InitSpecificExcelParams();
    AddFlowDefaults();
}

void CFullFlowDefinedFeature::AddFlowDefaults() {
    for (const DefaultParam& p : kFlowDefaults) AddDefaultExcelParam(p.type, p.value);
}
