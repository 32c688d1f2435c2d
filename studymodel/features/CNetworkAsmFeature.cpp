/*
 * Reads a thermal network from one project settings element: node records through a shared helper
 * template, rib records through the local ReadRib. Each getter goes back to m_node when it is
 * called and hands its results out through references. GetGeomUUID passes on the status of its
 * helper, while the other two getters report eOK.
 */
#include "features/CNetworkAsmFeature.h"

#include <vector>

#include "features/FeatureReading.h"

namespace {

IQRDNetworkAssemblyFeature::Rib ReadRib(const CQRDProjectSettings& element) {
    IQRDNetworkAssemblyFeature::Rib rib;
    element.GetInt(L"LEFT_NODE_INDEX", rib.leftNodeIndex);
    element.GetInt(L"RIGHT_NODE_INDEX", rib.rightNodeIndex);
    rib.resistance = qrd::detail::FirstChildParam(element, L"Rib_Resistance");
    CQRDProjectSettings collection;
    std::vector<CQRDProjectSettings> params;
    // Both reads must succeed before parameters are added; otherwise the rib is still returned,
    // with its list as constructed.
    if (element.GetChild(L"ExcelParameterCollection", collection, 0) &&
        collection.GetChildren(L"ExcelParameter", params)) {
        rib.excelParameters.reserve(params.size());
        for (const CQRDProjectSettings& param : params) {
            rib.excelParameters.push_back(boost::make_shared<CExcelParameter>(param));
        }
    }
    return rib;
}

}  // namespace

CNetworkAsmFeature::CNetworkAsmFeature(
    const CQRDProjectSettings& node,
    const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase, bool /*mostDerived*/)
    : Impl(node, geometryDatabase) {}

int CNetworkAsmFeature::GetNetwork(qrd_shared_array<Node>& nodes,
                                   qrd_shared_array<Rib>& ribs) const {
    qrd::detail::FillRecords(m_node, L"Network_Assembly_Node", nodes,
                             qrd::detail::ReadThermalNode<Node>);
    qrd::detail::FillRecords(m_node, L"Network_Assembly_Rib", ribs, ReadRib);
    return eOK;
}

int CNetworkAsmFeature::GetGeomUUID(_GUID& uuid) const {
    return qrd::detail::ReadGeomUUID(m_node, uuid);
}

int CNetworkAsmFeature::GetActiveNode(int& node) const {
    // The result of GetInt is dropped, so eOK does not prove that ActiveNode was found.
    m_node.GetInt(L"ActiveNode", node);
    return eOK;
}
