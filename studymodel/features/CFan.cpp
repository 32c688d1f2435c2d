/*
 * Serves a fan's settings from its task-file element and its parameters, and adds the
 * concentration defaults when the fan is built. Direct reads and parameter reads alike turn a
 * failure into eNotFound, while the priority and the outlet frame return eOK in every case.
 */
#include "features/CFan.h"

#include "features/FlowFeatureSupport.h"

namespace {
constexpr int kFanPriority = 700;
}  // namespace

CFan::CFan(const CQRDProjectSettings& node,
           const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase, bool /*mostDerived*/)
    : Impl(node, geometryDatabase) {
    // The constructor of CConcCollFeature does not add this set, so it is added here; a type the
    // task file lists keeps its own value over the default.
    CConcCollFeature::InitSpecificExcelParams();
}

int CFan::GetPriority(int& priority) const {
    priority = kFanPriority;
    return eOK;
}

int CFan::GetFanCurveUUID(CQRDString& uuid) const {
    return m_node.GetString(L"FanCurveUUID", uuid) ? eOK : eNotFound;
}

int CFan::GetOutletRotateAxis(char& axis) const {
    return m_node.GetChar(L"OutletRotateAxis", axis) ? eOK : eNotFound;
}

int CFan::GetFanType(int& type) const {
    return m_node.GetInt(L"FanType", type) ? eOK : eNotFound;
}

// Neither the CParamCollFeature defaults nor the concentration set include 1012, 1013, 1018 or
// 1019, so these four getters give eNotFound unless the fan has its own parameter.
int CFan::GetExcelParam1012Value(int& value) const {
    return GetExcelParamAsInt(1012, value) ? eOK : eNotFound;
}

int CFan::GetExcelParam1013Value(int& value) const {
    return GetExcelParamAsInt(1013, value) ? eOK : eNotFound;
}

int CFan::GetExcelParam1018Flag(bool& flag) const {
    return GetExcelParamAsBool(1018, flag) ? eOK : eNotFound;
}

int CFan::GetExcelParam1019Flag(bool& flag) const {
    return GetExcelParamAsBool(1019, flag) ? eOK : eNotFound;
}

int CFan::GetOutletFrameOfRefXform(double (&xform)[16]) const {
    qrd::detail::ReadFrame(m_node, L"OutletFrameOfRefXform", true, xform);
    return eOK;
}
