#include "features/CSource.h"

namespace {
constexpr int kParam1076 = 1076;
}  // namespace

// --- CSource ---------------------------------------------------------------

CSource::CSource(const CQRDProjectSettings& node,
                 const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase)
    : CParamCollFeature(node, geometryDatabase) {
    boost::shared_ptr<IQRDExcelParam> param;
    if (FindExcelParam(kParam1076, param) != eOK) return;
    int value = 0;
    param->GetIntValue(value);
    m_excelParam1076Value = value;
}

int CSource::GetExcelParam1076Value(int& value) const {
    value = m_excelParam1076Value;
    return eOK;
}

int CSource::SetExcelParam1076Value(const int& value) {
    m_excelParam1076Value = value;
    return eOK;
}

int CSource::GetFeatureFrameOfRefXform(double (&xform)[16]) const {
    return CFeature::GetFeatureFrameOfRefXform(xform);
}

// The attribute is stored in 8 bits, as for every feature.
int CSource::GetRotateAxis(bool& rotate) const {
    char stored = 0;
    if (!m_node.GetChar(L"RotateAxis", stored)) return eNotFound;
    rotate = stored != 0;
    return eOK;
}

int CSource::GetExcelParam(const int& type, boost::shared_ptr<IQRDExcelParam>& param) const {
    return CFeature::GetExcelParam(type, L"", param);
}

int CSource::GetExcelParam(const int& type, const wchar_t* subId,
                           boost::shared_ptr<IQRDExcelParam>& param) const {
    return CFeature::GetExcelParam(type, subId, param);
}

int CSource::GetExcelParam1037Flag(bool& flag) const {
    return GetExcelParamAsBool(1037, flag) ? eOK : eNotFound;
}

int CSource::GetExcelParam1039Flag(bool& flag) const {
    return GetExcelParamAsBool(1039, flag) ? eOK : eNotFound;
}

int CSource::GetExcelParam1429Flag(bool& flag) const {
    return GetExcelParamAsBool(1429, flag) ? eOK : eNotFound;
}

// --- the two heat sources --------------------------------------------------

CSurfaceSource::CSurfaceSource(const CQRDProjectSettings& node,
                               const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                               bool /*mostDerived*/)
    : Bodies(node, geometryDatabase) {}

CVolumeSource::CVolumeSource(const CQRDProjectSettings& node,
                             const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                             bool /*mostDerived*/)
    : Bodies(node, geometryDatabase) {}

void CVolumeSource::GetBodies(qrd_shared_array<_GUID>& bodies) const { bodies = m_bodies; }

void CVolumeSource::SetBodies(const qrd_shared_array<_GUID>& bodies) { m_bodies = bodies; }
