/*
 * Reads the ambient settings from one project node that the feature base and the radiation pattern
 * part both receive. Flags and texts go through the logged readers and report eOK regardless,
 * while the two wall-condition getters report a missing attribute as eNotFound.
 */
#include "features/CAmbientParameters.h"

using qrd::detail::ReadLoggedFlag;
using qrd::detail::ReadLoggedText;

CAmbientParameters::CAmbientParameters(
    const CQRDProjectSettings& node, const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
    bool /*mostDerived*/)
    : Impl(node, geometryDatabase), RadiationPatternPart(node) {
    // Runs the base's parameter setup by name; this class adds no defaults of its own.
    CConcCollFeature::InitSpecificExcelParams();
}

// Both interfaces are listed because they are separate bases of the object, each with its own
// IQRDUnknown. The pattern would not be found by a query that knew the ambient interface alone.
int CAmbientParameters::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDAmbientParameters, IQRDEDBRadiationPattern>(this, request);
}

int CAmbientParameters::GetCavitationEnabled(bool& enabled) const {
    ReadLoggedFlag(m_node, L"CavitationEnabled", enabled);
    return eOK;
}

int CAmbientParameters::GetHumidityEnabled(bool& enabled) const {
    ReadLoggedFlag(m_node, L"HumidityEnabled", enabled);
    return eOK;
}

// A caller must check the result here, unlike with the flags above.
int CAmbientParameters::GetWallConditions(int& conditions) const {
    return m_node.GetInt(L"WallConditions", conditions) ? eOK : eNotFound;
}

int CAmbientParameters::GetExternalWallConditions(int& conditions) const {
    return m_node.GetInt(L"ExternalWallConditions", conditions) ? eOK : eNotFound;
}

int CAmbientParameters::GetSolidSubUUID(CQRDString& uuid) const {
    ReadLoggedText(m_node, L"SolidSubUUID", uuid);
    return eOK;
}

int CAmbientParameters::GetDefaultOuterRadiationSurfaceUUID(CQRDString& uuid) const {
    ReadLoggedText(m_node, L"DefaultOuterRadiationSurfaceUUID", uuid);
    return eOK;
}

int CAmbientParameters::GetDefaultRadiationMediaUUID(CQRDString& uuid) const {
    ReadLoggedText(m_node, L"DefaultRadiationMediaUUID", uuid);
    return eOK;
}

int CAmbientParameters::GetFlowType(int& flowType) const {
    qrd::detail::ReadLoggedInt(m_node, L"FlowType", 1, flowType);
    return eOK;
}

int CAmbientParameters::GetUseParticles(bool& use) const {
    ReadLoggedFlag(m_node, L"UseParticles", use);
    return eOK;
}
