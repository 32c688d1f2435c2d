// The fans with their inlet and outlet faces, and the boundary conditions:
// the task file's own and three made from each heat exchanger.
#include <boost/shared_ptr.hpp>

#include <map>
#include <set>
#include <vector>

#include "features/CBoundaryCondition.h"
#include "features/CExcelParameter.h"
#include "features/CFan.h"
#include "project/CProject.h"
#include "project/FeatureCollectionReader.h"

using qrd::detail::FaceSelection;
using qrd::detail::FeatureOutput;
using qrd::detail::FindSection;
using qrd::detail::HandOutFaces;
using qrd::detail::OutputMode;
using qrd::detail::ReadSectionFeatures;
using qrd::detail::Section;
using qrd::detail::SolverFaceList;

namespace {

const wchar_t kFacesKeys[] = L"Faces_Keys";
const wchar_t kFlowConditionsTypes[] = L"FlowConditionsTypes";

// The flow-conditions types of the three conditions of a heat exchanger.
constexpr int kOutletType = 0;
constexpr int kInletType = 100;
constexpr int kWallType = 303;

// The ambient parameter that every outlet gets with a fixed value.
constexpr int kAmbientFixedType = 1002;
constexpr double kAmbientFixedValue = 201.0;

typedef std::map<int, std::set<int>> HeatExchangerFaceMap;
typedef std::set<_GUID, qrd::detail::GuidByteLess> BodySet;

std::vector<CQRDProjectSettings> AmbientParameterNodes(const CQRDProjectSettings& root) {
    std::vector<CQRDProjectSettings> nodes;
    CQRDProjectSettings ambient;
    CQRDProjectSettings collection;
    if (root.GetChild(L"AmbientParameter", ambient, 0) &&
        ambient.GetChild(L"ExcelParameterCollection", collection, 0))
        collection.GetChildren(L"ExcelParameter", nodes);
    return nodes;
}

// The outlet carries the ambient parameters, each with dependency 0. A node
// without a readable type would be stored under no defined type: it is left out.
void AddAmbientParameters(CBoundaryCondition& outlet,
                          const std::vector<CQRDProjectSettings>& ambientNodes) {
    for (const CQRDProjectSettings& ambientNode : ambientNodes) {
        CQRDProjectSettings copy(ambientNode);
        copy.SetInt(L"ExcelParameterDependencyType", 0);
        int type = 0;
        if (!copy.GetInt(L"ExcelParameterType", type)) continue;
        if (type == kAmbientFixedType) copy.SetDouble(L"ExcelParameterValue", kAmbientFixedValue);
        CQRDString subId;
        copy.GetString(L"ExcelParameterLinkedSubId", subId);
        outlet.SetExcelParam(type, subId,
                             boost::shared_ptr<IQRDExcelParam>(new CExcelParameter(copy, true)));
    }
}

boost::shared_ptr<CBoundaryCondition> HeatExchangerCondition(
    CQRDProjectSettings& node, int flowType, const std::vector<int>& faces,
    const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb) {
    node.SetInt(kFlowConditionsTypes, flowType);
    node.SetIntArray(kFacesKeys, faces);
    return boost::shared_ptr<CBoundaryCondition>(new CBoundaryCondition(node, geometryDb, true));
}

// The faces of an inlet or outlet condition go into the face map under its
// index, and their bodies into the heat exchanger's body set.
void NoteOpeningFaces(const CBoundaryCondition& condition, int index,
                      const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                      HeatExchangerFaceMap& faceMap, std::set<int>& touched, BodySet& bodies) {
    std::vector<int> ids;
    if (condition.GetFacesKeys(ids) != eOK) return;
    for (const int id : ids) {
        faceMap[id].insert(index);
        touched.insert(id);
        _GUID body{};
        if (geometryDb && geometryDb->GetFaceBodyGUID(id, body) == eOK) bodies.insert(body);
    }
}

// The carrying bodies' faces that are neither inlet nor outlet, ascending.
std::vector<int> WallFaces(const BodySet& bodies, const std::set<int>& touched,
                           const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb) {
    std::set<int> others;
    if (geometryDb) {
        for (const _GUID& body : bodies) {
            qrd_shared_array<int32_t> ids;
            geometryDb->GetBodyFaceIds(body, ids);
            for (const int32_t id : ids)
                if (touched.count(id) == 0) others.insert(id);
        }
    }
    return std::vector<int>(others.begin(), others.end());
}

void ReadHeatExchanger(const CQRDProjectSettings& item,
                       const std::vector<CQRDProjectSettings>& ambientNodes,
                       const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                       FeatureOutput<IQRDBoundaryCondition>& output,
                       HeatExchangerFaceMap& faceMap) {
    CQRDProjectSettings node(item);
    std::vector<int> inlet;
    std::vector<int> outlet;
    node.GetIntList(L"Inlet_Faces_Keys", inlet);
    node.GetIntList(L"Outlet_Faces_Keys", outlet);
    std::set<int> touched;
    BodySet bodies;

    const boost::shared_ptr<CBoundaryCondition> outletCondition =
        HeatExchangerCondition(node, kOutletType, outlet, geometryDb);
    AddAmbientParameters(*outletCondition, ambientNodes);
    const int outletIndex = output.Put(outletCondition);
    NoteOpeningFaces(*outletCondition, outletIndex, geometryDb, faceMap, touched, bodies);

    const boost::shared_ptr<CBoundaryCondition> inletCondition =
        HeatExchangerCondition(node, kInletType, inlet, geometryDb);
    const int inletIndex = output.Put(inletCondition);
    NoteOpeningFaces(*inletCondition, inletIndex, geometryDb, faceMap, touched, bodies);

    const std::vector<int> wall = WallFaces(bodies, touched, geometryDb);
    const int wallIndex = output.Put(HeatExchangerCondition(node, kWallType, wall, geometryDb));
    for (const int id : wall) faceMap[id].insert(wallIndex);
}

}  // namespace

int CProject::GetFans(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                      qrd_shared_array<boost::shared_ptr<IQRDFan>>& fans,
                      qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& inletFaces,
                      qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& outletFaces) {
    const Section section = FindSection(m_rootSettings, L"Features_Fan", L"Fan");
    SolverFaceList inlet;
    SolverFaceList outlet;
    FeatureOutput<IQRDFan> output(fans, OutputMode::kResize);
    ReadSectionFeatures<CFan, IQRDFan>(section, geometryDb, output,
                                       {FaceSelection{&inlet, L"Inlet_Faces_Keys", true},
                                        FaceSelection{&outlet, L"Outlet_Faces_Keys", true}});
    if (section.HasItemList()) {
        HandOutFaces(inlet, inletFaces);
        HandOutFaces(outlet, outletFaces);
    }
    return section.Status();
}

// Always 0: a missing section only leaves its conditions out.
int CProject::GetBoundaryConditions(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                                    qrd_shared_array<boost::shared_ptr<IQRDBoundaryCondition>>& bcs,
                                    qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& faces) {
    SolverFaceList list;
    FeatureOutput<IQRDBoundaryCondition> output(bcs, OutputMode::kReplace);
    ReadSectionFeatures<CBoundaryCondition, IQRDBoundaryCondition>(
        FindSection(m_rootSettings, L"Features_BC", L"BC"), geometryDb, output,
        {FaceSelection{&list, kFacesKeys, true}});

    const std::vector<CQRDProjectSettings> ambientNodes = AmbientParameterNodes(m_rootSettings);
    HeatExchangerFaceMap faceMap;
    const Section heatExchangers =
        FindSection(m_rootSettings, L"HeatExchangerCollection", L"HeatExchanger");
    for (const CQRDProjectSettings& item : heatExchangers.items)
        ReadHeatExchanger(item, ambientNodes, geometryDb, output, faceMap);

    // Registered after all conditions, so a face a read condition lists keeps
    // its place.
    const std::set<int> noExclusion;
    for (const auto& [id, indices] : faceMap)
        for (const int index : indices) RegisterSolverFace(index, id, noExclusion, false, list);

    // The fan reader hands these faces out itself.
    qrd_shared_array<boost::shared_ptr<IQRDFan>> fans;
    qrd_shared_array<boost::shared_ptr<IQRDSlvFace>> fanInlets;
    qrd_shared_array<boost::shared_ptr<IQRDSlvFace>> fanOutlets;
    GetFans(geometryDb, fans, fanInlets, fanOutlets);
    std::set<int> fanFaceIds;
    for (const auto* fanFaces : {&fanInlets, &fanOutlets}) {
        for (const boost::shared_ptr<IQRDSlvFace>& face : *fanFaces) {
            int id = 0;
            if (face && face->GetId(id) == eOK) fanFaceIds.insert(id);
        }
    }
    list.RemoveIds(fanFaceIds);

    output.Finish();
    HandOutFaces(list, faces);
    return eOK;
}
