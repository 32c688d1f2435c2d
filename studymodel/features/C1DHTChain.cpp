/*
 * Answers queries about a heat-transfer chain and a heat pipe from their project nodes. The
 * chain's run and head face can fail, while face collection and the pipe's bodies report eOK
 * whatever was read.
 */
#include "features/C1DHTChain.h"

#include <vector>

#include "features/DeviceFeatureReads.h"

C1DHTChain::C1DHTChain(const CQRDProjectSettings& node,
                       const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                       bool /*mostDerived*/)
    : Impl(node, geometryDatabase) {}

int C1DHTChain::GetRunId(int& runId) const {
    return m_node.GetInt(L"Run_id", runId) ? eOK : eFailed;
}

int C1DHTChain::GetFaceIds(qrd_shared_array<int32_t>& faceIds) const {
    m_node.CollectFaceIds(m_geometryDatabase, faceIds);
    return eOK;
}

// Takes the first key of the list, so 17, 23 gives 17. An empty list fails like a missing one and
// leaves faceKey untouched.
int C1DHTChain::GetHeadFaceKey(int& faceKey) const {
    std::vector<int> keys;
    if (!m_node.GetIntList(L"Head_Face_Key", keys) || keys.empty()) return eFailed;
    faceKey = keys.front();
    return eOK;
}

int C1DHTChain::GetGeomUUID(_GUID& guid) const {
    return qrd::detail::ReadGeomUUID(m_node, false, guid, eFailed);
}

CHeatPipe::CHeatPipe(const CQRDProjectSettings& node,
                     const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                     bool /*mostDerived*/)
    : Impl(node, geometryDatabase) {
    // Qualified because virtual dispatch in a constructor stops at this class anyway.
    CHeatPipe::InitSpecificExcelParams();
}

void CHeatPipe::InitSpecificExcelParams() { AddDefaultExcelParamWithDependency(1131, 0, 0); }

int CHeatPipe::GetBodiesIDs(qrd_shared_array<CQRDString>& bodies) const {
    qrd::detail::ReadTexts(m_node, L"BodiesIDs", bodies);
    return eOK;
}
