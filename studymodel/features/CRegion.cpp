/*
 * Reads the settings of a fluid region and of a rotating region from their nodes, key by key on
 * each call. The region's getters mostly go through the logging helpers, and its flag getters
 * return eOK whatever was found. The rotating region reads without them and reports eNotFound for
 * absent keys. CRotationRegionFeature adds nothing but its constructor here, so its behaviour
 * comes from its bases.
 */
#include "features/CRegion.h"

#include <algorithm>
#include <vector>

#include "features/FlowFeatureSupport.h"

using qrd::detail::ReadLoggedFlag;

// --- CRegion ---------------------------------------------------------------

CRegion::CRegion(const CQRDProjectSettings& node,
                 const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                 bool /*mostDerived*/)
    : Impl(node, geometryDatabase) {}

int CRegion::GetFlowType(int& flowType) const {
    qrd::detail::ReadLoggedInt(m_node, L"FlowType", 1, flowType);
    return eOK;
}

int CRegion::GetFluidSubstancesUUID(int /*unused*/, qrd_shared_array<CQRDString>& uuids) const {
    // The first argument plays no part: the same list comes back whatever number is passed.
    return qrd::detail::ReadLoggedList(m_node, L"FluidSubstancesUUID", uuids);
}

int CRegion::GetCavitationEnabled(bool& enabled) const {
    ReadLoggedFlag(m_node, L"CavitationEnabled", enabled);
    return eOK;
}

int CRegion::GetHumidityEnabled(int /*unused*/, bool& enabled) const {
    ReadLoggedFlag(m_node, L"HumidityEnabled", enabled);
    return eOK;
}

int CRegion::GetFacesKeys(qrd_shared_array<int32_t>& keys) const {
    return qrd::detail::ReadLoggedList(m_node, L"Faces_Keys", keys);
}

int CRegion::GetUserParamsIndataPriority(bool& priority) const {
    ReadLoggedFlag(m_node, L"UserParamsIndataPriority", priority);
    return eOK;
}

bool CRegion::IsDisconnectedFromTopology() const {
    // Returned directly with no status, so the initial false is the answer for a node without the
    // key.
    bool disconnected = false;
    m_node.GetBool(L"DisconnectedFromTopology", disconnected);
    return disconnected;
}

int CRegion::GetUseParticles(bool& use) const {
    ReadLoggedFlag(m_node, L"UseParticles", use);
    return eOK;
}

// --- CRotReg ---------------------------------------------------------------

CRotReg::CRotReg(const CQRDProjectSettings& node,
                 const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                 bool /*mostDerived*/)
    : Impl(node, geometryDatabase) {}

int CRotReg::GetFacesKeys(qrd_shared_array<int32_t>& keys) const {
    return m_node.GetIntArray(L"Faces_Keys", keys) ? eOK : eNotFound;
}

int CRotReg::GetRotateRegionSettings(double (&settings)[7]) const {
    std::vector<double> values;
    if (!m_node.GetDoubleList(L"RotateRegionSettings", values)) return eNotFound;
    // The copy needs exactly seven values, which keeps it within the caller's array. A list of any
    // other length leaves settings as they were and still gives eOK; eNotFound means that the list
    // could not be read.
    if (values.size() == std::size(settings)) std::copy(values.begin(), values.end(), settings);
    return eOK;
}

int CRotReg::GetGeomUUID(_GUID& uuid) const {
    CQRDString text;
    // "GUID" is tried only when "GeomUUID" cannot be read, so "GeomUUID" wins when both are
    // present. With neither, uuid is left untouched.
    if (!m_node.GetString(L"GeomUUID", text) && !m_node.GetString(L"GUID", text))
        return eNotFound;
    uuid = guid_utils::BuildGUIDFromString(text.c_str());
    return eOK;
}

// --- CRotationRegionFeature ------------------------------------------------

CRotationRegionFeature::CRotationRegionFeature(
    const CQRDProjectSettings& node, const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
    bool /*mostDerived*/)
    : Impl(node, geometryDatabase) {}
