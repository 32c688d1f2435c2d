/*
 * Builds heat sources that take their settings from a project node and hold an integer read from
 * parameter 1076. The base constructor runs first, because the lookup that fills the integer is an
 * inherited call. Afterwards the integer's getter and setter work on the held copy alone, and the
 * volume source keeps its body list in a separate member.
 */
#include "features/CSource.h"

namespace {
constexpr int kParam1076 = 1076;
}  // namespace

// --- CSource ---------------------------------------------------------------

CSource::CSource(const CQRDProjectSettings& node,
                 const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase)
    : SourceForwarders(node, geometryDatabase) {
    boost::shared_ptr<IQRDExcelParam> param;
    if (FindExcelParam(kParam1076, param) != eOK) return;
    int value = 0;
    // The result code is not looked at: value stays 0 if this call writes nothing.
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
