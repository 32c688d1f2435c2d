// The radiation conditions and sources: those the task file lists, then the
// ones every radiating LED stands for.
#include <boost/any.hpp>
#include <boost/shared_ptr.hpp>

#include <cmath>
#include <set>
#include <vector>

#include "CQRDString.h"
#include "QRDGuid.h"
#include "edb/CBatterySubst.h"
#include "edb/EDBCollections.h"
#include "features/CLed.h"
#include "features/CRadiationBC.h"
#include "project/CProject.h"
#include "project/FeatureCollectionReader.h"

using qrd::detail::BuildFeature;
using qrd::detail::FaceSelection;
using qrd::detail::FeatureOutput;
using qrd::detail::FindSection;
using qrd::detail::HandOutFaces;
using qrd::detail::OutputMode;
using qrd::detail::ReadSectionFeatures;
using qrd::detail::Section;
using qrd::detail::SolverFaceList;

namespace {

// Fills the caller's arrays with radiation conditions and with sources, each in two passes: the
// items of the matching section first, then entries made up for LEDs. RadiatingLeds picks the LEDs
// that qualify; for each one a settings node is put together in memory and BuildFeature turns it
// into a feature. Faces are gathered in one list per pass and carry the position of their feature
// in the output array, which ties the two arrays together. The returned status speaks for the
// section alone, not for the LED pass.
const wchar_t kFacesKeys[] = L"Faces_Keys";
const wchar_t kPatternTable[] = L"RadiationPatternTable";
const wchar_t kParameterCollection[] = L"ExcelParameterCollection";
const wchar_t kParameter[] = L"ExcelParameter";
// Every LED-derived condition radiates into this medium.
const wchar_t kLedRadiationMedia[] = L"B1CDE58265774426A0C422C0DBC6AED6";

// Parameter 1145 of a radiation source is its kind; LEDs give kind 1.
constexpr int kKindType = 1145;
constexpr int kLedKind = 1;

// The feature and item classes keep their nodes to themselves; these read
// them through the member pointer a derived class may form.
struct FeatureNode : CFeature {
    static const CQRDProjectSettings& Of(const CFeature& feature) {
        return NodeOf(feature);
    }
};
struct SubstanceNode : CSubstance {
    static const CQRDProjectSettings& Of(const CSubstance& item) {
        // Naming the member through SubstanceNode is what passes the access check for a protected
        // member; item.m_node would be refused, as item is a plain CSubstance. The reference
        // points into the item and must not outlive it.
        return item.*(&SubstanceNode::m_node);
    }
};

// An LED whose database item radiates, with its top faces.
struct RadiatingLed {
    boost::shared_ptr<IQRDLed> led;
    // Kept beside the LED because LedSourceNode takes the pattern table from this item.
    boost::shared_ptr<IQRDEDBItem> item;
    // Not empty for an entry that comes from RadiatingLeds, which drops LEDs without top faces.
    std::vector<int> topFaces;
};

// Narrows the LEDs step by step: the UUID must lead to a database item, the item must answer the
// LED interface and report that it radiates, and the LED must have top faces. An LED that fails a
// step is passed over and the rest go on, so the result may be empty without an error.
std::vector<RadiatingLed> RadiatingLeds(IQRDProjectProperties& project,
                                        const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb) {
    std::vector<RadiatingLed> found;
    qrd_shared_array<boost::shared_ptr<IQRDLed>> leds;
    project.GetLEDs(leds, geometryDb);
    // The database is asked for only when there is an LED to look up.
    if (leds.empty()) return found;
    boost::shared_ptr<IQRDEDBLeds> database;
    if (project.GetDBLEDs(database) != eOK || !database) return found;
    for (const boost::shared_ptr<IQRDLed>& led : leds) {
        if (!led) continue;
        CQRDString uuid;
        led->GetLEDSubstUUID(uuid);
        boost::shared_ptr<IQRDEDBItem> item;
        if (database->GetItem(uuid.c_str(), item) != eOK || !item) continue;
        boost::shared_ptr<IQRDEDBLed> ledItem;
        // The any holds a pointer to a boost::shared_ptr<IQRDEDBLed>; that type is all that tells
        // the item which interface is wanted, and the answer lands in ledItem.
        boost::any request(&ledItem);
        if (item->QueryInterface(request) != eOK || !ledItem) continue;
        bool radiates = false;
        if (ledItem->GetRadiationProperties(radiates) != eOK || !radiates) continue;
        qrd_shared_array<int32_t> top;
        qrd_shared_array<int32_t> faces;
        led->GetFaces(geometryDb, top, faces);
        // An LED is dropped here even if faces was filled, since its condition and source are
        // placed on the top faces alone.
        if (top.empty()) continue;
        found.push_back({led, item, std::vector<int>(top.begin(), top.end())});
    }
    return found;
}

// A face that is already listed gains another index, not a second proxy: a face shared by the LEDs
// at 3 and 4 ends as one proxy with both indices.
void RegisterTopFaces(const RadiatingLed& led, int featureIndex, SolverFaceList& list) {
    const std::set<int> noExclusion;
    for (const int id : led.topFaces) RegisterSolverFace(featureIndex, id, noExclusion, false, list);
}

// Adds behind what the array holds. The two passes keep separate lists, so a face used by a listed
// item and by an LED has a proxy in each.
template <class I>
void AppendFaces(const SolverFaceList& list, qrd_shared_array<boost::shared_ptr<I>>& faces) {
    for (const boost::shared_ptr<I>& face : list) faces.push_back(face);
}

// The GUID is created anew on each call, so reading the project twice gives the same LED's
// condition two different GUIDs; do not match conditions across reads by it.
CQRDProjectSettings LedConditionNode() {
    CQRDProjectSettings node;
    node.SetString(L"GUID", CQRDString::BuildFromGUID(guid_utils::CreateUUID()).c_str());
    node.SetString(L"RadiationMedia", kLedRadiationMedia);
    return node;
}

// One parameter node as the value constructor of a parameter writes it.
CQRDProjectSettings ParameterNode(int type, double value, const wchar_t* subId) {
    CQRDProjectSettings node;
    node.SetDouble(L"ExcelParameterValue", value);
    node.SetInt(L"ExcelParameterDependencyType", 0);
    node.SetInt(L"ExcelParameterType", type);
    node.SetString(L"ExcelParameterLinkedSubId", subId);
    return node;
}

// The LED's node made a source of kind 1; false when the node has no
// parameter collection to carry the source's parameters.
bool LedSourceNode(const RadiatingLed& led, CQRDProjectSettings& node) {
    // The node can be reached only through the concrete classes. A null pointer or another
    // implementation of the interface makes the cast null, and the LED then gives no source.
    const CFeature* feature = dynamic_cast<const CFeature*>(led.led.get());
    const CSubstance* item = dynamic_cast<const CSubstance*>(led.item.get());
    if (!feature || !item) return false;
    node = FeatureNode::Of(*feature);
    CQRDProjectSettings collection;
    if (!node.GetChild(kParameterCollection, collection, 0)) return false;
    std::vector<CQRDProjectSettings> params;
    collection.GetChildren(kParameter, params);
    CQRDString substUuid;
    led.led->GetLEDSubstUUID(substUuid);
    // The values 1147.0 and 1152.0 equal the types of the entries that follow them. Entry 1152
    // carries the LED's UUID as its linked sub-id and has the value 0.
    params.push_back(ParameterNode(1146, 1147.0, L""));
    params.push_back(ParameterNode(1147, 0.0, L""));
    params.push_back(ParameterNode(1150, 1152.0, L""));
    params.push_back(ParameterNode(1152, 0.0, substUuid.c_str()));
    params.push_back(ParameterNode(kKindType, kLedKind, L""));
    CQRDString table;
    SubstanceNode::Of(*item).GetString(kPatternTable, table);
    node.SetString(kPatternTable, table.c_str());
    // Written by position, the LED's own parameters first: with three of them, the five new ones
    // take places 3 to 7.
    for (std::size_t i = 0; i < params.size(); ++i)
        collection.SetChild(kParameter, params[i], static_cast<int>(i));
    node.SetChild(kParameterCollection, collection, 0);
    return true;
}

// Compared in double: a NaN or a value beyond int names no kind.
bool IsOfKind(const IQRDRadiationSource& source, int kind) {
    boost::shared_ptr<IQRDExcelParam> param;
    if (source.GetExcelParam(kKindType, L"", param) != eOK || !param) return false;
    double value = 0.0;
    // Success is 1 here, while the calls around it are compared with eOK, so this check cannot be
    // written like the one above.
    if (param->GetValue(value) != 1) return false;
    // The fraction is dropped before comparing: 1.9 is of kind 1, and both 0.9 and -0.5 are of
    // kind 0.
    return std::trunc(value) == static_cast<double>(kind);
}

}  // namespace

// When the section has no item list, bcs keeps what the caller passed and the LED conditions are
// added behind it.
int CProject::GetRadiationBCs(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                              qrd_shared_array<boost::shared_ptr<IQRDRadiationBC>>& bcs,
                              qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& faces) {
    const Section section = FindSection(m_rootSettings, L"RadiationBCCollection", L"RadiationBC");
    if (section.HasItemList()) {
        SolverFaceList read;
        FeatureOutput<IQRDRadiationBC> output(bcs, OutputMode::kResize);
        ReadSectionFeatures<CRadiationBC, IQRDRadiationBC>(section, geometryDb, output,
                                                           {FaceSelection{&read, kFacesKeys, true}});
        // The LED pass counts from bcs.size(), so the output has to be settled before it starts.
        output.Finish();
        HandOutFaces(read, faces);
    }

    SolverFaceList made;
    for (const RadiatingLed& led : RadiatingLeds(*this, geometryDb)) {
        // The index is the place the next push_back fills: with two conditions in bcs it is 2.
        // Registering after the push_back would give 3.
        RegisterTopFaces(led, static_cast<int>(bcs.size()), made);
        bcs.push_back(BuildFeature<CRadiationBC, IQRDRadiationBC>(LedConditionNode(), geometryDb));
    }
    AppendFaces(made, faces);
    return section.Status();
}

// Appends only, so sources already in the array keep their positions. LEDs are looked at only when
// kind 1 is asked for.
int CProject::GetRadiationSources(
    const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb, int kind,
    qrd_shared_array<boost::shared_ptr<IQRDRadiationSource>>& sources,
    qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& faces) {
    const Section section =
        FindSection(m_rootSettings, L"RadiationSourceCollection", L"RadiationSource");
    if (section.HasItemList()) {
        SolverFaceList read;
        for (const CQRDProjectSettings& item : section.items) {
            const boost::shared_ptr<IQRDRadiationSource> source =
                BuildFeature<CRadiationSource, IQRDRadiationSource>(item, geometryDb);
            // The kind is known only from the built feature. Skipping before the face step keeps
            // faces of other kinds out of the list.
            if (!IsOfKind(*source, kind)) continue;
            // The index is the source's position in the caller's array.
            const int index = static_cast<int>(sources.size());
            sources.push_back(source);
            item.ReadFaceSelection(geometryDb, index, read, kFacesKeys, true);
        }
        HandOutFaces(read, faces);
    }

    if (kind == kLedKind) {
        SolverFaceList made;
        for (const RadiatingLed& led : RadiatingLeds(*this, geometryDb)) {
            CQRDProjectSettings node;
            // An LED without a parameter collection has a condition in GetRadiationBCs but no
            // source here, so the two results need not pair up.
            if (!LedSourceNode(led, node)) continue;
            // Registered once the source exists, so no face stands for nothing.
            RegisterTopFaces(led, static_cast<int>(sources.size()), made);
            sources.push_back(BuildFeature<CRadiationSource, IQRDRadiationSource>(node, geometryDb));
        }
        AppendFaces(made, faces);
    }
    return section.Status();
}
