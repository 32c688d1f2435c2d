#include "features/CFeature.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <atomic>
#include <bit>
#include <compare>
#include <cstdint>
#include <memory>
#include <mutex>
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

const wchar_t kCollectionKey[] = L"ExcelParameterCollection";
const wchar_t kParameterKey[] = L"ExcelParameter";

boost::shared_ptr<IQRDExcelParam> MakeParameter(const CQRDProjectSettings& element) {
    // make_shared binds the parameter's weak self pointer.
    return boost::make_shared<CExcelParameter>(element);
}

}  // namespace

namespace qrd::detail {

// One table of defaults, immutable once made; next holds the tables one more
// default leads to. Every feature of a class adds the same defaults in the
// same order, so it walks the same tables: they are made once for the
// process, by the first feature that needs them.
struct DefaultParamTable {
    // A default as its constructor asked for it; the value by its bits, so
    // that every value, NaN among them, has one place.
    struct Step {
        int type;
        uint64_t valueBits;
        bool integerValue;
        bool hasDependency;
        int dependencyType;
        auto operator<=>(const Step&) const = default;
    };

    std::map<int, CFeature::SubIdParamMap> params;
    // The first table made from this one, and its step: every feature of a
    // class takes it, so it is found without the lock. Written once, under it.
    mutable std::atomic<const DefaultParamTable*> first{nullptr};
    mutable Step firstStep{};
    mutable std::mutex mutex;
    mutable std::map<Step, std::unique_ptr<DefaultParamTable>> next;

    // Made once and kept for the process, like the tables reached from it.
    static const DefaultParamTable* Empty() {
        static const DefaultParamTable* const empty = new DefaultParamTable;
        return empty;
    }
};

}  // namespace qrd::detail

namespace {

using qrd::detail::DefaultParamTable;

// The parameter the defaults of a table share: the element an added default
// has always been made of.
boost::shared_ptr<IQRDExcelParam> MakeDefault(const DefaultParamTable::Step& step, double value) {
    CQRDProjectSettings element;
    element.SetInt(L"ExcelParameterType", step.type);
    if (step.integerValue)
        element.SetInt(L"ExcelParameterValue", static_cast<int>(value));
    else
        element.SetDouble(L"ExcelParameterValue", value);
    if (step.hasDependency) element.SetInt(L"ExcelParameterDependencyType", step.dependencyType);
    return MakeParameter(element);
}

}  // namespace

// --- CFeature::ExcelParamMap -----------------------------------------------

CFeature::ExcelParamMap::const_iterator::const_iterator(Base own, Base ownEnd, Base defaults,
                                                         Base defaultEnd)
    : m_own(own), m_ownEnd(ownEnd), m_default(defaults), m_defaultEnd(defaultEnd) {
    SkipHidden();
}

CFeature::ExcelParamMap::const_iterator::Base CFeature::ExcelParamMap::const_iterator::Current()
    const {
    const bool own = m_own != m_ownEnd && (m_default == m_defaultEnd || m_own->first < m_default->first);
    return own ? m_own : m_default;
}

// Both walks are in type order, so a default the feature hides meets its own
// entry of the type at the head of the walk.
void CFeature::ExcelParamMap::const_iterator::SkipHidden() {
    if (m_own != m_ownEnd && m_default != m_defaultEnd && m_default->first == m_own->first)
        ++m_default;
}

CFeature::ExcelParamMap::const_iterator& CFeature::ExcelParamMap::const_iterator::operator++() {
    if (m_own != m_ownEnd && (m_default == m_defaultEnd || m_own->first < m_default->first))
        ++m_own;
    else
        ++m_default;
    SkipHidden();
    return *this;
}

CFeature::ExcelParamMap::ExcelParamMap() : m_defaults(DefaultParamTable::Empty()) {}

CFeature::ExcelParamMap::const_iterator CFeature::ExcelParamMap::begin() const {
    return const_iterator(m_own.begin(), m_own.end(), m_defaults->params.begin(),
                          m_defaults->params.end());
}

CFeature::ExcelParamMap::const_iterator CFeature::ExcelParamMap::end() const {
    return const_iterator(m_own.end(), m_own.end(), m_defaults->params.end(),
                          m_defaults->params.end());
}

CFeature::ExcelParamMap::const_iterator CFeature::ExcelParamMap::find(int type) const {
    const auto& defaults = m_defaults->params;
    if (const auto own = m_own.find(type); own != m_own.end())
        return const_iterator(own, m_own.end(), defaults.lower_bound(type), defaults.end());
    if (const auto fallback = defaults.find(type); fallback != defaults.end())
        return const_iterator(m_own.lower_bound(type), m_own.end(), fallback, defaults.end());
    return end();
}

CFeature::SubIdParamMap& CFeature::ExcelParamMap::Own(int type) {
    const auto found = m_own.find(type);
    if (found != m_own.end()) return found->second;
    SubIdParamMap& own = m_own[type];
    if (const auto fallback = m_defaults->params.find(type); fallback != m_defaults->params.end())
        own = fallback->second;
    return own;
}

void CFeature::ExcelParamMap::AddDefault(int type, double value, bool integerValue,
                                         const int* dependencyType) {
    const DefaultParamTable::Step step{type, std::bit_cast<uint64_t>(value), integerValue,
                                       dependencyType != nullptr,
                                       dependencyType ? *dependencyType : 0};
    const DefaultParamTable& from = *m_defaults;
    // A step leads on only from a table without its type, so the step taken
    // before needs no look-up.
    if (const DefaultParamTable* first = from.first.load(std::memory_order_acquire);
        first && from.firstStep == step) {
        m_defaults = first;
        return;
    }
    // The first default of a type stays, whatever comes later.
    if (from.params.count(type)) return;
    const std::lock_guard<std::mutex> lock(from.mutex);
    std::unique_ptr<DefaultParamTable>& next = from.next[step];
    if (!next) {
        auto table = std::make_unique<DefaultParamTable>();
        table->params = from.params;
        table->params[type][CQRDString()] = MakeDefault(step, value);
        next = std::move(table);
        if (!from.first.load(std::memory_order_relaxed)) {
            from.firstStep = step;
            from.first.store(next.get(), std::memory_order_release);
        }
    }
    m_defaults = next.get();
}

// --- CFeature --------------------------------------------------------------

CFeature::CFeature(const CQRDProjectSettings& node,
                   const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase)
    : m_nodeOwner(boost::make_shared<CQRDProjectSettings>(node)),
      m_node(*m_nodeOwner),
      m_geometryDatabase(geometryDatabase) {
    // The parameters read the elements of the feature's own copy in place.
    const auto collections = m_node.Children().find(kCollectionKey);
    if (collections == m_node.Children().end() || collections->second.empty()) return;
    const CQRDProjectSettings& collection = collections->second.front();
    const auto elements = collection.Children().find(kParameterKey);
    if (elements == collection.Children().end()) return;
    for (const CQRDProjectSettings& element : elements->second) {
        int type = 0;
        if (!element.GetInt(L"ExcelParameterType", type)) continue;
        CQRDString subId;
        element.GetString(L"ExcelParameterLinkedSubId", subId);
        SetExcelParam(type, subId,
                      boost::make_shared<CExcelParameter>(
                          boost::shared_ptr<const CQRDProjectSettings>(m_nodeOwner, &element)));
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
    SubIdParamMap& ofType = m_excelParams.Own(type);
    if (ofType.empty()) m_firstSubIds[type] = subId;
    ofType[subId] = std::move(param);
}

void CFeature::AddDefaultExcelParam(int type, int value) {
    AddDefaultExcelParam(type, static_cast<double>(value));
}

// A type the feature has of its own hides the default when it is looked up,
// so the defaults a class adds are the same for all its features.
void CFeature::AddDefaultExcelParam(int type, double value) {
    m_excelParams.AddDefault(type, value, false, nullptr);
}

void CFeature::AddDefaultExcelParamWithDependency(int type, int value, int dependencyType) {
    m_excelParams.AddDefault(type, value, true, &dependencyType);
}

void CFeature::AddDefaultExcelParamWithDependency(int type, double value, int dependencyType) {
    m_excelParams.AddDefault(type, value, false, &dependencyType);
}

bool CFeature::HasExcelParamOfType(int type) const {
    const auto entry = m_excelParams.find(type);
    return entry != m_excelParams.end() && !entry->second.empty();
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
