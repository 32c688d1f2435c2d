// The sections of the coupling with the one-dimensional side: the 1DHT runs
// and the averaging nodes, whose faces carry the node ids.
#include <vector>

#include "features/C1DHTChain.h"
#include "project/CProject.h"
#include "project/FeatureCollectionReader.h"

using qrd::detail::FindSection;
using qrd::detail::Section;

namespace {

const wchar_t kRuns[] = L"MR_1DHT_Runs";
const wchar_t kRun[] = L"MR_1DHT_Run";

}  // namespace

int CProject::GetMR1DHTRuns(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                            qrd_shared_array<boost::shared_ptr<IQRD1DHTChain>>& runs) {
    return qrd::detail::ReadFeatureCollection<C1DHTChain, IQRD1DHTChain>(
        m_rootSettings, kRuns, kRun, geometryDb, runs, qrd::detail::OutputMode::kAppend);
}

std::vector<int> CProject::GetMR1DHTRunIds() {
    std::vector<int> ids;
    const Section section = FindSection(m_rootSettings, kRuns, kRun);
    ids.reserve(section.items.size());
    for (const CQRDProjectSettings& item : section.items) {
        int id = 0;
        if (item.GetInt(L"Run_id", id)) ids.push_back(id);
    }
    return ids;
}

// The faces are handed out in every case, so a file without the section
// empties the caller's array.
int CProject::GetMRAveragingNodes(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                                  qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& faces) {
    const Section section = FindSection(m_rootSettings, L"MR_Averaging_Nodes", L"MR_Averaging_Node");
    qrd::detail::SolverFaceList list;
    for (const CQRDProjectSettings& item : section.items) {
        // Without an id there is nothing to register the faces under.
        int nodeId = 0;
        if (!item.GetInt(L"Node_id", nodeId)) continue;
        item.ReadFaceSelection(geometryDb, nodeId, list, L"Faces_Keys", true);
    }
    qrd::detail::HandOutFaces(list, faces);
    return section.Status();
}
