/*
 * Reads finite-element boundary conditions and contacts on demand from the feature's own copy of
 * its task-file element. Geometry references, vectors and flags come straight from m_node, while
 * the contact settings go through FindExcelParam and fall back to constants given here. Nothing is
 * cached, so a getter reads the node or the parameter anew on each call. Missing data shows
 * differently from getter to getter: as false, as a fallback value, or not at all in the status.
 */
#include "features/CFEMFeatures.h"

#include <algorithm>
#include <vector>

#include "features/DeviceFeatureReads.h"
#include "features/FeatureReading.h"

using qrd::detail::IsNullGUID;
using qrd::detail::ReadLeadingDoubles;

CFEMBC::CFEMBC(const CQRDProjectSettings& node,
               const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
               bool /*mostDerived*/)
    : Impl(node, geometryDatabase) {}

// The status is eOK whatever the read gives, so a caller has to look at the array itself; the same
// holds for the three getters below.
int CFEMBC::GetFacesKeys(qrd_shared_array<int32_t>& keys) const {
    m_node.GetIntArray(L"Faces_Keys", keys);
    return eOK;
}

int CFEMBC::GetEdgesKeys(qrd_shared_array<int32_t>& keys) const {
    m_node.GetIntArray(L"Edges_Keys", keys);
    return eOK;
}

int CFEMBC::GetPoints(qrd_shared_array<int32_t>& points) const {
    m_node.GetIntArray(L"Points", points);
    return eOK;
}

int CFEMBC::GetRefCurves(qrd_shared_array<CQRDString>& curves) const {
    m_node.GetStringArray(L"RefCurves", curves);
    return eOK;
}

bool CFEMBC::GetRotateAxisVectors(double (&first)[3], double (&second)[3]) const {
    // A local buffer takes the six numbers first, so a failed read leaves both output vectors
    // untouched; numbers 0 to 2 go to first, 3 to 5 to second.
    double values[6];
    if (!ReadLeadingDoubles(m_node, L"RotateAxis", values, 6)) return false;
    std::copy(values, values + 3, first);
    std::copy(values + 3, values + 6, second);
    return true;
}

bool CFEMBC::GetNormal(double (&normal)[3]) const {
    return ReadLeadingDoubles(m_node, L"Normal", normal, 3);
}

bool CFEMBC::GetPoint(double (&point)[3]) const {
    return ReadLeadingDoubles(m_node, L"Point", point, 3);
}

// The feature type is checked before the flag: with types {193, 184}, a feature of type 194 gets
// false even when its node holds a true flag. A type or flag that does not read gives false too.
bool CFEMBC::ReadTypedFlag(const wchar_t* key, std::initializer_list<int> types) const {
    unsigned featureType = 0;
    if (CFeature::GetFeatureType(featureType) != eOK) return false;
    if (std::find(types.begin(), types.end(), static_cast<int>(featureType)) == types.end()) {
        return false;
    }
    bool flag = false;
    return m_node.GetBool(key, flag) && flag;
}

bool CFEMBC::GetUseAllFaces() const { return ReadTypedFlag(L"UseAllFaces", {193, 184}); }

bool CFEMBC::GetUseAllComponents() const { return ReadTypedFlag(L"UseAllComponents", {194}); }

bool CFEMBC::GetBodiesIDs(qrd_shared_array<_GUID>& bodies) const {
    std::vector<CQRDString> texts;
    m_node.GetStringList(L"BodiesIDs", texts);
    // The GUIDs are appended after whatever the caller's array already holds.
    bodies.reserve(bodies.size() + texts.size());
    for (const CQRDString& text : texts) {
        const _GUID guid = guid_utils::BuildGUIDFromString(text.c_str());
        // The first null GUID ends the read with false, and those before it stay in bodies: of
        // three texts whose second gives a null GUID, one is appended.
        if (IsNullGUID(guid)) return false;
        bodies.push_back(guid);
    }
    return true;
}

CFEMContact::CFEMContact(const CQRDProjectSettings& node,
                         const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                         bool /*mostDerived*/)
    : Impl(node, geometryDatabase) {}

qrd_shared_array<int32_t> CFEMContact::ReadFaces(const wchar_t* key) const {
    qrd_shared_array<int32_t> faces;
    m_node.GetIntArray(key, faces);
    return faces;
}

qrd_shared_array<_GUID> CFEMContact::ReadBodies(const wchar_t* key) const {
    qrd_shared_array<_GUID> bodies;
    std::vector<CQRDString> texts;
    m_node.GetStringList(key, texts);
    for (const CQRDString& text : texts) {
        const _GUID guid = guid_utils::BuildGUIDFromString(text.c_str());
        // Unlike CFEMBC::GetBodiesIDs, a null GUID is skipped and the rest are kept, so positions
        // in the result may differ from those in the list.
        if (!IsNullGUID(guid)) bodies.push_back(guid);
    }
    return bodies;
}

qrd_shared_array<int32_t> CFEMContact::GetFirstRegionFacesKeys() const {
    return ReadFaces(L"FirstRegionFacesKeys");
}

qrd_shared_array<_GUID> CFEMContact::GetFirstRegionBodiesIds() const {
    return ReadBodies(L"FirstRegionBodiesIds");
}

qrd_shared_array<int32_t> CFEMContact::GetSecondRegionFacesKeys() const {
    return ReadFaces(L"SecondRegionFacesKeys");
}

qrd_shared_array<_GUID> CFEMContact::GetSecondRegionBodiesIds() const {
    return ReadBodies(L"SecondRegionBodiesIds");
}

double CFEMContact::ParamValue(int type, double fallback) const {
    boost::shared_ptr<IQRDExcelParam> param;
    FindExcelParam(type, param);
    // FindExcelParam leaves param null when the type is missing, and only then does the fallback
    // apply; if a parameter is there but GetValue leaves value alone, the result is 0.0.
    if (!param) return fallback;
    double value = 0.0;
    param->GetValue(value);
    return value;
}

int CFEMContact::GetExcelParam1489Value() const {
    return qrd::detail::TruncateToInt(ParamValue(1489, 0.0));
}

// The defaults added by CParamCollFeature do not include this type, so 0.0001 applies unless the
// feature has a parameter of its own.
double CFEMContact::GetExcelParam1494Value() const { return ParamValue(1494, 0.0001); }

double CFEMContact::GetExcelParam1495Value() const { return ParamValue(1495, 0.01); }
