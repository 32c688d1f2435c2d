// The fans with their inlet and outlet faces, and the boundary conditions:
// the task file's own and three made from each heat exchanger.
#include <boost/shared_ptr.hpp>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "features/CBoundaryCondition.h"
#include "features/CExcelParameter.h"
#include "features/CFan.h"
#include "project/CProject.h"
#include "project/FeatureCollectionReader.h"

using qrd::detail::BuildFeature;
using qrd::detail::FaceSelection;
using qrd::detail::FeatureOutput;
using qrd::detail::FindSection;
using qrd::detail::HandOutFaces;
using qrd::detail::OutputMode;
using qrd::detail::ReadSectionFeatures;
using qrd::detail::ReadSectionItems;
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

// The node of one synthetic condition: its kind and its faces.
void SetCondition(CQRDProjectSettings& node, int flowType, const std::vector<int>& faces) {
    node.SetInt(kFlowConditionsTypes, flowType);
    node.SetIntArray(kFacesKeys, faces);
}

// The faces of an inlet or outlet condition go into the face map under its
// index, and their bodies into the heat exchanger's body set. The node is the
// one the condition was made from, so its "Faces_Keys" are the condition's.
void NoteOpeningFaces(const CQRDProjectSettings& node, int index,
                      const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                      HeatExchangerFaceMap& faceMap, std::set<int>& touched, BodySet& bodies) {
    std::vector<int> ids;
    if (!node.GetIntList(kFacesKeys, ids)) return;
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

// The reader's conditions as features: the read ones over their items, the
// synthetic ones over the heat exchanger's node, the outlet with the ambient
// parameters.
class ConditionFeatures {
  public:
    ConditionFeatures(FeatureOutput<IQRDBoundaryCondition>& output,
                      const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                      const CQRDProjectSettings& root)
        : m_output(output), m_geometryDb(geometryDb), m_ambientNodes(AmbientParameterNodes(root)) {}

    void Begin(std::size_t count) { m_output.Begin(count); }

    int Read(const CQRDProjectSettings& item) {
        return m_output.Put(
            BuildFeature<CBoundaryCondition, IQRDBoundaryCondition>(item, m_geometryDb));
    }

    int Make(const CQRDProjectSettings& node, bool outlet) {
        const boost::shared_ptr<CBoundaryCondition> condition(
            new CBoundaryCondition(node, m_geometryDb, true));
        if (outlet) AddAmbientParameters(*condition, m_ambientNodes);
        return m_output.Put(condition);
    }

  private:
    FeatureOutput<IQRDBoundaryCondition>& m_output;
    const boost::shared_ptr<IQRDGeometryDatabase>& m_geometryDb;
    const std::vector<CQRDProjectSettings> m_ambientNodes;
};

// The same conditions as their flow-conditions types alone, read from the
// very nodes the features would copy.
class ConditionTypes {
  public:
    explicit ConditionTypes(std::vector<std::optional<int>>& types) : m_types(types) {}

    void Begin(std::size_t count) { m_types.reserve(m_types.size() + count); }
    int Read(const CQRDProjectSettings& item) { return Put(item); }
    int Make(const CQRDProjectSettings& node, bool /*outlet*/) { return Put(node); }

  private:
    int Put(const CQRDProjectSettings& node) {
        int type = 0;
        m_types.push_back(node.GetInt(kFlowConditionsTypes, type) ? std::optional<int>(type)
                                                                  : std::nullopt);
        return static_cast<int>(m_types.size() - 1);
    }

    std::vector<std::optional<int>>& m_types;
};

template <class Conditions>
void ReadHeatExchanger(const CQRDProjectSettings& item,
                       const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                       Conditions& conditions, HeatExchangerFaceMap& faceMap) {
    CQRDProjectSettings node(item);
    std::vector<int> inlet;
    std::vector<int> outlet;
    node.GetIntList(L"Inlet_Faces_Keys", inlet);
    node.GetIntList(L"Outlet_Faces_Keys", outlet);
    std::set<int> touched;
    BodySet bodies;

    SetCondition(node, kOutletType, outlet);
    const int outletIndex = conditions.Make(node, true);
    NoteOpeningFaces(node, outletIndex, geometryDb, faceMap, touched, bodies);

    SetCondition(node, kInletType, inlet);
    const int inletIndex = conditions.Make(node, false);
    NoteOpeningFaces(node, inletIndex, geometryDb, faceMap, touched, bodies);

    const std::vector<int> wall = WallFaces(bodies, touched, geometryDb);
    SetCondition(node, kWallType, wall);
    const int wallIndex = conditions.Make(node, false);
    for (const int id : wall) faceMap[id].insert(wallIndex);
}

// The read conditions, then three per heat exchanger, into the face list;
// the fans' faces are not yet taken out.
template <class Conditions>
void ReadConditionSections(const CQRDProjectSettings& root,
                           const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                           Conditions& conditions, SolverFaceList& list) {
    const Section read = FindSection(root, L"Features_BC", L"BC");
    if (read.HasItemList()) conditions.Begin(read.items.size());
    ReadSectionItems(read, geometryDb,
                     [&](const CQRDProjectSettings& item) { return conditions.Read(item); },
                     {FaceSelection{&list, kFacesKeys, true}});

    HeatExchangerFaceMap faceMap;
    const Section heatExchangers = FindSection(root, L"HeatExchangerCollection", L"HeatExchanger");
    for (const CQRDProjectSettings& item : heatExchangers.items)
        ReadHeatExchanger(item, geometryDb, conditions, faceMap);

    // Registered after all conditions, so a face a read condition lists keeps
    // its place.
    const std::set<int> noExclusion;
    for (const auto& [id, indices] : faceMap)
        for (const int index : indices) RegisterSolverFace(index, id, noExclusion, false, list);
}

// The fan reader hands these faces out itself.
template <class FanFaces>
void RemoveFanFaces(const FanFaces& inlets, const FanFaces& outlets, SolverFaceList& list) {
    std::set<int> fanFaceIds;
    for (const auto* fanFaces : {&inlets, &outlets}) {
        for (const boost::shared_ptr<IQRDSlvFace>& face : *fanFaces) {
            int id = 0;
            if (face && face->GetId(id) == eOK) fanFaceIds.insert(id);
        }
    }
    list.RemoveIds(fanFaceIds);
}

std::vector<FaceSelection> FanFaceSelections(SolverFaceList& inlet, SolverFaceList& outlet) {
    return {FaceSelection{&inlet, L"Inlet_Faces_Keys", true},
            FaceSelection{&outlet, L"Outlet_Faces_Keys", true}};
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
                                       FanFaceSelections(inlet, outlet));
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
    ConditionFeatures conditions(output, geometryDb, m_rootSettings);
    ReadConditionSections(m_rootSettings, geometryDb, conditions, list);

    qrd_shared_array<boost::shared_ptr<IQRDFan>> fans;
    qrd_shared_array<boost::shared_ptr<IQRDSlvFace>> fanInlets;
    qrd_shared_array<boost::shared_ptr<IQRDSlvFace>> fanOutlets;
    GetFans(geometryDb, fans, fanInlets, fanOutlets);
    RemoveFanFaces(fanInlets, fanOutlets, list);

    output.Finish();
    HandOutFaces(list, faces);
    return eOK;
}

namespace qrd::detail {

void ReadConditionFaces(const CQRDProjectSettings& root,
                        const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                        ConditionFaces& out) {
    ConditionTypes conditions(out.types);
    ReadConditionSections(root, geometryDb, conditions, out.faces);

    // The fan reader's faces under the fans' indices, without the fans.
    int next = 0;
    ReadSectionItems(
        FindSection(root, L"Features_Fan", L"Fan"), geometryDb,
        [&](const CQRDProjectSettings&) { return next++; },
        FanFaceSelections(out.fanInlets, out.fanOutlets));
    RemoveFanFaces(out.fanInlets, out.fanOutlets, out.faces);
}

}  // namespace qrd::detail
