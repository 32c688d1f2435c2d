/*
 * Answers from the settings node for a radiation condition, and joins a radiation source with its
 * emission pattern part, which is built from the same node.
 */
#include "features/CRadiationBC.h"

CRadiationBC::CRadiationBC(const CQRDProjectSettings& node,
                           const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                           bool /*mostDerived*/)
    : Impl(node, geometryDatabase) {}

int CRadiationBC::GetRadiationMedia(CQRDString& media) const {
    return m_node.GetString(L"RadiationMedia", media) ? eOK : eNotFound;
}

int CRadiationBC::HasExcelParam(const int type, bool& has) const {
    // The answer is in has and the status is eOK either way, so callers must test has.
    has = HasExcelParamOfType(type);
    return eOK;
}

CRadiationSource::CRadiationSource(const CQRDProjectSettings& node,
                                   const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                                   bool /*mostDerived*/)
    : Impl(node, geometryDatabase), RadiationPatternPart(node) {}

int CRadiationSource::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDRadiationSource, IQRDEDBRadiationPattern>(this, request);
}
