/*
 * Checks what device features answer when they read their settings node: batteries, IGBTs,
 * contacts, porous media, membranes and others. Scalar getters run through tables of rows, each
 * binding a getter to a node and comparing its return code and its output, as text, with the
 * expected pair. List getters are called directly with arrays that may already hold something,
 * because whether that content is kept, replaced or extended is part of what callers rely on.
 * Nodes come either from a shared device file, picked by collection and element name, or from a
 * body written beside the case. The last tests cover coil entries and setters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../fakes/FakeGeometryDatabase.h"
#include "DeviceTestSupport.h"
#include "features/C1DHTChain.h"
#include "features/CBatteryFeature.h"
#include "features/CContResist.h"
#include "features/CElectricalElement.h"
#include "features/CPorousFeature.h"

namespace {

using qrd_test::Answer;
using qrd_test::DeviceItem;
using qrd_test::Getter;
using qrd_test::Handed;
using qrd_test::Ids;
using qrd_test::InlineItem;
using qrd_test::Join;
using qrd_test::List;
using qrd_test::Param;
using qrd_test::ParamCollection;
using qrd_test::Scalar;
using qrd_test::Texts;

// One signature for all scalar getters: the feature class, the method and the output type are
// bound inside the callable, so rows for GUIDs, texts, integers, doubles and flags can sit in the
// same table.
typedef std::function<Answer(const CQRDProjectSettings&)> Op;

// Start values placed in the outputs so that an untouched output can be told from a written one.
// The failure rows below show two behaviours: a GUID getter leaves the caller's GUID as it was,
// while a text getter is expected to clear the text, so "sentinel" must not come back.
const CQRDString kText(L"sentinel");
const _GUID kGuid = qrd_test::kSentinelGuid;
const std::wstring kGuidText = qrd_test::GuidText(qrd_test::kSentinelGuid);
// Expected when a GUID key is present but its text is no GUID. The row with "pack" under
// "GeomUUID" answers 0 and this value, not 12 and the start value, so a return code of 0 alone
// does not tell a caller that a usable GUID was read.
const std::wstring kNullGuid = L"00000000-0000-0000-0000-000000000000";

TEST(DeviceFeatures, BatteryAndIgbtScalars) {
    const Op battery_geom = Getter<CBatteryFeature>(&IQRDBattery::GetGeomUUID, kGuid);
    const Op battery_item = Getter<CBatteryFeature>(&IQRDBattery::GetBatterySubstUUID, kText);
    const Op igbt_geom = Getter<CIGBTFeature>(&IQRDIGBT::GetGeomUUID, kGuid);
    const Op igbt_item = Getter<CIGBTFeature>(&IQRDIGBT::GetIGBTSubtsUUID, kText);
    // Wraps a body in the same collection and element names the shared file uses, so a row differs
    // from the shared battery in nothing but the keys it lists. An empty body gives an element
    // without any of the keys being read.
    const auto battery = [](const std::wstring& body) {
        return InlineItem(L"BatteryCollection", L"Battery", body);
    };
    const auto igbt = [](const std::wstring& body) {
        return InlineItem(L"IGBTCollection", L"IGBT", body);
    };
    // The same GUID is expected from the shared file's IGBT further down, so changing it here also
    // breaks the row "igbt guid".
    const std::wstring guid2 = L"00000002-0000-0000-0000-000000000000";
    // A row is a label, a getter, a node and the expected code with the output as text. The two
    // getters of one device fail with different codes: on an empty battery body the geometry
    // getter answers 12 and keeps the start GUID, while the item getter answers 3 and clears the
    // text. Code that tests for one particular failure number depends on this difference.
    qrd_test::CheckGetters({
        // "GeomUUID" wins over "GUID"; "GUID" alone serves; neither gives 12.
        {"battery both",
         battery_geom,
         DeviceItem(L"BatteryCollection", L"Battery"),
         {0, L"0000000A-000B-000C-0D0E-0F1011121314"}},
        {"battery guid only", battery_geom, battery(Scalar(L"GUID", guid2)), {0, guid2}},
        {"battery neither", battery_geom, battery(L""), {12, kGuidText}},
        {"battery not a guid", battery_geom, battery(Scalar(L"GeomUUID", L"pack")), {0, kNullGuid}},
        {"battery item",
         battery_item,
         DeviceItem(L"BatteryCollection", L"Battery"),
         {0, L"battery-item"}},
        {"battery item missing", battery_item, battery(L""), {3, L""}},
        {"igbt guid", igbt_geom, DeviceItem(L"IGBTCollection", L"IGBT"), {0, guid2}},
        {"igbt neither", igbt_geom, igbt(L""), {12, kGuidText}},
        {"igbt item", igbt_item, DeviceItem(L"IGBTCollection", L"IGBT"), {0, L"igbt-item"}},
        // Only the key as task files spell it counts.
        {"igbt item spelled otherwise", igbt_item, igbt(Scalar(L"IGBTSubstUUID", L"x")), {3, L""}},
    });
}

// The failure code belongs to the getter and not to the kind of failure. The run id answers 3 both
// when it is missing and when it is "1.5", and the main axis answers 12 in both of those cases.
// Numeric outputs keep the caller's 777 on failure, while text outputs are cleared.
TEST(DeviceFeatures, ChainContactAndMediaScalars) {
    const Op run = Getter<C1DHTChain>(&IQRD1DHTChain::GetRunId, 777);
    const Op head = Getter<C1DHTChain>(&IQRD1DHTChain::GetHeadFaceKey, 777);
    const Op run_geom = Getter<C1DHTChain>(&IQRD1DHTChain::GetGeomUUID, kGuid);
    const Op cr_type = Getter<CContResist>(&IQRDContResist::GetContactResistanceType, 777);
    const Op cr_solid = Getter<CContResist>(&IQRDContResist::GetSolidUUID, kText);
    const Op cr_cond = Getter<CContResist>(&IQRDContResist::GetContCondUUID, kText);
    // With false as the start value, the row holding "2" would read "1" if the number were taken
    // as a plain non-zero truth value. The expected answer is 12 with "0": the flag is refused,
    // not converted.
    const Op cr_only = Getter<CContResist>(&IQRDContResist::GetContCondSolidSolidOnly, false);
    const Op ee_geom = Getter<CElectricalElement>(&IQRDElectricalElement::GetGeomUUID, kGuid);
    const Op ee_solid = Getter<CElectricalElement>(&IQRDElectricalElement::GetSolidUUID, kText);
    typedef IQRDElectricalContactFeature IC;
    // These three read entries of the node's parameter collection, selected by the number in the
    // method name, and not plain keys. The first two hand out integers and the third a double,
    // hence 777.0 as its start value.
    const Op ec_1127 = Getter<CElectricalContact>(&IC::GetExcelParam1127Value, 777);
    const Op ec_1130 = Getter<CElectricalContact>(&IC::GetExcelParam1130Value, 777);
    const Op ec_1427 = Getter<CElectricalContact>(&IC::GetExcelParam1427Value, 777.0);
    const Op ec_resist = Getter<CElectricalContact>(&IC::GetResistantMaterialUUID, kText);
    const Op ec_solid = Getter<CElectricalContact>(&IC::GetSolidUUID, kText);
    const Op plate =
        Getter<CPerforatedPlate>(&IQRDPerforatedPlateFeature::GetPerforatedPlateUUID, kText);
    const Op porous = Getter<CPorousFeature>(&IQRDPorousFeature::GetPorousMediaUuid, kText);
    const Op axis = Getter<CPorousFeature>(&IQRDPorousFeature::GetMainAxisDirType, 777);
    const Op membrane = Getter<CMembraneFeature>(&IQRDMembrane::GetMembraneSubstUUID, kText);
    // Collection and element names are arbitrary here: the getters are handed the element itself,
    // so the keys in the body decide the answer and one helper can serve all the feature classes
    // in this test.
    const auto item = [](const std::wstring& body) { return InlineItem(L"C", L"I", body); };
    const CQRDProjectSettings empty = item(L"");
    const CQRDProjectSettings chain = DeviceItem(L"MR_1DHT_Runs", L"MR_1DHT_Run");
    const CQRDProjectSettings resist =
        DeviceItem(L"ContactResistanceCollection", L"ContactResistance");
    const CQRDProjectSettings element =
        DeviceItem(L"ElectricalElementCollection", L"ElectricalElement");
    const CQRDProjectSettings contact =
        DeviceItem(L"ElectricalContactCollection", L"ElectricalContact");
    // Numbers become integers by cutting towards zero: "-3.9" gives -3, where rounding down would
    // give -4. For a parameter, being present is enough for code 0: an entry without a value,
    // "1e300" and "nan" all read as 0 with code 0, and just a missing entry gives 12. The entry
    // "-2.75" is stored under sub id "s" and is still found, although the getter takes no sub id.
    // Plain keys are stricter, as "1.5" for the run id is a failure and is not cut to 1.
    qrd_test::CheckGetters({
        {"run id", run, chain, {0, L"-4"}},
        {"run id fractional", run, item(Scalar(L"Run_id", L"1.5")), {3, L"777"}},
        {"run id missing", run, empty, {3, L"777"}},
        {"head face: the first of two", head, chain, {0, L"12"}},
        {"head face empty list", head, item(List(L"Head_Face_Key", {})), {3, L"777"}},
        {"head face not a number", head, item(List(L"Head_Face_Key", {L"x"})), {3, L"777"}},
        {"run geometry", run_geom, chain, {0, L"00000003-0000-0000-0000-000000000000"}},
        // A run has no fall-back to "GUID".
        {"run geometry guid only",
         run_geom,
         item(Scalar(L"GUID", L"00000003-0000-0000-0000-000000000000")),
         {3, kGuidText}},
        {"resistance type", cr_type, resist, {0, L"2"}},
        {"resistance type missing", cr_type, empty, {12, L"777"}},
        {"resistance solid", cr_solid, resist, {0, L"solid-item"}},
        {"resistance solid missing", cr_solid, empty, {12, L""}},
        {"resistance item", cr_cond, resist, {0, L"contact-item"}},
        {"resistance item missing", cr_cond, empty, {12, L""}},
        {"solid-solid only", cr_only, resist, {0, L"1"}},
        // The strict flag reading takes only 0 and 1.
        {"solid-solid only 2", cr_only, item(Scalar(L"ContCondSolidSolidOnly", L"2")), {12, L"0"}},
        {"solid-solid only missing", cr_only, empty, {12, L"0"}},
        {"element geometry from guid",
         ee_geom,
         element,
         {0, L"00000005-0000-0000-0000-000000000000"}},
        {"element geometry neither", ee_geom, empty, {12, kGuidText}},
        {"element solid", ee_solid, element, {0, L"copper"}},
        // 3 here, where the contact gives 12.
        {"element solid missing", ee_solid, empty, {3, L""}},
        {"contact 1127 truncated", ec_1127, contact, {0, L"3"}},
        {"contact 1130 missing", ec_1130, contact, {12, L"777"}},
        {"contact 1427", ec_1427, contact, {0, L"0.25"}},
        {"contact 1127 without a value reads 0",
         ec_1127,
         item(ParamCollection({Param(1127)})),
         {0, L"0"}},
        {"contact 1427 under a sub id",
         ec_1427,
         item(ParamCollection({Param(1427, L"-2.75", L"s")})),
         {0, L"-2.75"}},
        {"contact 1130 negative truncated",
         ec_1130,
         item(ParamCollection({Param(1130, L"-3.9")})),
         {0, L"-3"}},
        // Beyond the integer range or no number at all: 0, not an undefined cast.
        {"contact 1127 beyond the int range", ec_1127,
         item(ParamCollection({Param(1127, L"1e300")})), {0, L"0"}},
        {"contact 1130 not a number", ec_1130, item(ParamCollection({Param(1130, L"nan")})),
         {0, L"0"}},
        {"contact resistant material", ec_resist, contact, {0, L"resistant-item"}},
        {"contact resistant material missing", ec_resist, empty, {12, L""}},
        {"contact solid", ec_solid, contact, {0, L"contact-solid"}},
        {"contact solid missing", ec_solid, empty, {12, L""}},
        {"plate",
         plate,
         DeviceItem(L"PerforatedPlateCollection", L"PerforatedPlate"),
         {0, L"plate-item"}},
        {"plate missing", plate, empty, {12, L""}},
        {"porous medium",
         porous,
         DeviceItem(L"PorousFeatureCollection", L"PorousFeature"),
         {0, L"porous-item"}},
        // Only the key as task files spell it counts.
        {"porous medium spelled otherwise",
         porous,
         item(Scalar(L"PorousMediaUUID", L"x")),
         {12, L""}},
        {"main axis", axis, DeviceItem(L"PorousFeatureCollection", L"PorousFeature"), {0, L"2"}},
        {"main axis fractional", axis, item(Scalar(L"MainAxisDirType", L"1.5")), {12, L"777"}},
        {"main axis missing", axis, empty, {12, L"777"}},
        {"membrane item",
         membrane,
         DeviceItem(L"MembraneCollection", L"Membrane"),
         {0, L"membrane-item"}},
        {"membrane item missing", membrane, empty, {3, L""}},
    });
}

// Both devices read their second face list only when the first holds
// something afterwards, counting what the caller had put there.
TEST(DeviceFeatures, ContactFacePairs) {
    // Returns nothing because the return code is 0 in all the cases below, even when a list is
    // missing or unreadable. Each reader checks that itself, which leaves the two arrays as the
    // outcome to compare.
    typedef std::function<void(const CQRDProjectSettings&, qrd_shared_array<int32_t>&,
                               qrd_shared_array<int32_t>&)>
        Read;
    // What differs between the devices: the key of the second list and the interface that is
    // called. The first list is "Faces_Keys" for both, so the cases can be written once.
    struct Device {
        const char* name;
        const wchar_t* secondKey;
        Read read;
    };
    // The battery has to stay first, since the check after the loop reads the shared battery
    // through index 0.
    const Device devices[] = {
        {"battery", L"NegativeContact_Faces_Keys",
         [](const CQRDProjectSettings& node, qrd_shared_array<int32_t>& a,
            qrd_shared_array<int32_t>& b) {
             const int result = Handed<CBatteryFeature, IQRDBattery>(node)->GetFacesKeys(a, b);
             EXPECT_EQ(result, 0);
         }},
        {"electrical element", L"SecondContactFacesKeys",
         [](const CQRDProjectSettings& node, qrd_shared_array<int32_t>& a,
            qrd_shared_array<int32_t>& b) {
             const int result =
                 Handed<CElectricalElement, IQRDElectricalElement>(node)->GetFacesKeys(a, b);
             EXPECT_EQ(result, 0);
         }},
    };
    for (const Device& d : devices) {
        // Built inside the loop because the key depends on the device. With the other device's key
        // the second list would simply count as missing.
        const std::wstring second = List(d.secondKey, {L"6"});
        struct Case {
            const char* name;
            std::wstring body;
            qrd_shared_array<int32_t> first;
            qrd_shared_array<int32_t> second;
            std::wstring expectedFirst;
            std::wstring expectedSecond;
        };
        // An absent first list and an empty one differ. Absent, it leaves the caller's 1 2 in
        // place, the array is not empty, and 6 is read into the second. Empty, it clears the
        // caller's 1, so the second list is not read and 99 stays. Reading is all or nothing: "4",
        // "x" does not store 4 but leaves the caller's 1, which then still lets the second list
        // through. An unreadable second list likewise keeps 99.
        const Case cases[] = {
            {"no first list, empty arrays", second, Ids({}), Ids({}), L"", L""},
            {"no first list, caller ids", second, Ids({1, 2}), Ids({}), L"1 2", L"6"},
            {"first list replaces", List(L"Faces_Keys", {L"4", L"5"}) + second, Ids({1}), Ids({99}),
             L"4 5", L"6"},
            {"second list missing", List(L"Faces_Keys", {L"4"}), Ids({}), Ids({99}), L"4", L"99"},
            {"second list not numbers", List(L"Faces_Keys", {L"4"}) + List(d.secondKey, {L"x"}),
             Ids({}), Ids({99}), L"4", L"99"},
            {"first list not numbers, caller ids", List(L"Faces_Keys", {L"4", L"x"}) + second,
             Ids({1}), Ids({}), L"1", L"6"},
            {"empty first list", List(L"Faces_Keys", {}) + second, Ids({1}), Ids({99}), L"", L"99"},
        };
        for (const Case& c : cases) {
            // The cases are const and the getters write through references, so each run works on
            // local arrays started from the case's values.
            qrd_shared_array<int32_t> first = c.first;
            qrd_shared_array<int32_t> secondOut = c.second;
            d.read(InlineItem(L"C", L"I", c.body), first, secondOut);
            EXPECT_EQ(Join(first), c.expectedFirst) << d.name << ": " << c.name;
            EXPECT_EQ(Join(secondOut), c.expectedSecond) << d.name << ": " << c.name;
        }
    }
    // The shared file's battery.
    qrd_shared_array<int32_t> faces, negative;
    devices[0].read(DeviceItem(L"BatteryCollection", L"Battery"), faces, negative);
    EXPECT_EQ(Join(faces), L"4 5");
    EXPECT_EQ(Join(negative), L"6");
}

// Unlike the face lists, a missing text list does not keep what the caller had: the array ends up
// empty and the code is still 0. A caller therefore cannot tell a missing list from an empty one
// by the return code.
TEST(DeviceFeatures, TextListsReplaceTheCallersArray) {
    typedef std::function<int(const CQRDProjectSettings&, qrd_shared_array<CQRDString>&)> Read;
    const Read pipe = [](const CQRDProjectSettings& n, qrd_shared_array<CQRDString>& out) {
        return Handed<CHeatPipe, IQRDHeatPipe>(n)->GetBodiesIDs(out);
    };
    const Read curves = [](const CQRDProjectSettings& n, qrd_shared_array<CQRDString>& out) {
        return Handed<CPorousFeature, IQRDPorousFeature>(n)->GetCurvesNames(out);
    };
    const Read membrane = [](const CQRDProjectSettings& n, qrd_shared_array<CQRDString>& out) {
        return Handed<CMembraneFeature, IQRDMembrane>(n)->GetBodiesIDs(out);
    };
    struct Case {
        const char* name;
        Read read;
        CQRDProjectSettings node;
        std::wstring expected;
    };
    const CQRDProjectSettings empty = InlineItem(L"C", L"I", L"");
    const Case cases[] = {
        // Texts are handed out as written, a text that is no GUID too.
        {"heat pipe", pipe, DeviceItem(L"HeatPipeCollection", L"HeatPipe"),
         L"00000004-0000-0000-0000-000000000000 not-a-guid"},
        {"heat pipe without bodies", pipe, empty, L""},
        {"curves", curves, DeviceItem(L"PorousFeatureCollection", L"PorousFeature"),
         L"first second"},
        {"no curves", curves, empty, L""},
        {"membrane bodies", membrane, DeviceItem(L"MembraneCollection", L"Membrane"),
         L"membrane-body"},
        {"no membrane bodies", membrane, empty, L""},
    };
    for (const Case& c : cases) {
        // Each case runs from an empty and from a filled array and expects the same result. If a
        // getter appended, the heat pipe would return "a b" before its two texts on the second
        // pass; if it skipped missing lists, "a b" would survive in the rows that expect nothing.
        for (const qrd_shared_array<CQRDString>& start : {Texts({}), Texts({L"a", L"b"})}) {
            qrd_shared_array<CQRDString> out = start;
            const qrd_shared_array<CQRDString> shared = out;  // the caller's other copy
            EXPECT_EQ(c.read(c.node, out), 0) << c.name;
            EXPECT_EQ(Join(out), c.expected) << c.name;
            EXPECT_EQ(Join(shared), Join(start)) << c.name << ": a shared copy stays";
        }
    }
}

// The opposite faces depend on the first array in the same way as the contact pairs: they are read
// when that array holds something after its own read, whether from the node or from the caller.
// With no "Faces_Keys" and a caller's 3, the 9 is read; with an empty array it is not.
TEST(DeviceFeatures, MembraneFaces) {
    struct Case {
        const char* name;
        std::wstring body;
        qrd_shared_array<int32_t> faces;
        qrd_shared_array<int32_t> opposite;
        std::wstring expectedFaces;
        std::wstring expectedOpposite;
    };
    const std::wstring opposite = List(L"Opposite_Faces_Keys", {L"9"});
    // The opposite list is read differently from the second list of a battery. Here "8", "x"
    // replaces 99 98 with the leading 8, where the battery's unreadable list leaves the caller's
    // 99 alone. A present but empty list clears the array, and just an absent one keeps 99.
    // Sharing one reader between the two would change one of these results.
    const Case cases[] = {
        // The lengths are not matched.
        {"one and two", List(L"Faces_Keys", {L"1", L"2"}) + opposite, Ids({}), Ids({}), L"1 2",
         L"9"},
        {"no faces, empty arrays", opposite, Ids({}), Ids({}), L"", L""},
        {"no faces, caller ids", opposite, Ids({3}), Ids({}), L"3", L"9"},
        {"opposite missing", List(L"Faces_Keys", {L"1"}), Ids({}), Ids({99}), L"1", L"99"},
        // Present, so taken as far as it reads.
        {"opposite partly numbers",
         List(L"Faces_Keys", {L"1"}) + List(L"Opposite_Faces_Keys", {L"8", L"x"}), Ids({}),
         Ids({99, 98}), L"1", L"8"},
        {"opposite empty", List(L"Faces_Keys", {L"1"}) + List(L"Opposite_Faces_Keys", {}), Ids({}),
         Ids({99}), L"1", L""},
    };
    for (const Case& c : cases) {
        qrd_shared_array<int32_t> faces = c.faces;
        qrd_shared_array<int32_t> oppositeOut = c.opposite;
        const int result = Handed<CMembraneFeature, IQRDMembrane>(InlineItem(L"C", L"I", c.body))
                               ->GetFaces(faces, oppositeOut);
        EXPECT_EQ(result, 0) << c.name;
        EXPECT_EQ(Join(faces), c.expectedFaces) << c.name;
        EXPECT_EQ(Join(oppositeOut), c.expectedOpposite) << c.name;
    }
    qrd_shared_array<int32_t> faces, oppositeOut;
    Handed<CMembraneFeature, IQRDMembrane>(DeviceItem(L"MembraneCollection", L"Membrane"))
        ->GetFaces(faces, oppositeOut);
    EXPECT_EQ(Join(faces), L"1 2");
    EXPECT_EQ(Join(oppositeOut), L"9");
}

// The chain and the film condition append their selection, the excluded faces
// left out, over the feature's own geometry database.
TEST(DeviceFeatures, CollectedFaceIds) {
    // The database is filled under this GUID and the node names the body by the text of the same
    // GUID. The two must match, or the body's faces would not be found.
    const _GUID body = {0x10, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
    const auto database = boost::make_shared<FakeGeometryDatabase>();
    FakeGeometryDatabase::Body b;
    // Chosen to overlap the node's own lists: 8 is also excluded and 51 is also listed directly,
    // while 50 can come from nowhere but the body.
    b.faceIds = {50, 8, 51};
    database->AddBody(body, b);
    const std::wstring bodies = List(L"BodiesIDs", {qrd_test::GuidText(body)});
    typedef std::function<int(const CQRDProjectSettings&,
                              const boost::shared_ptr<IQRDGeometryDatabase>&,
                              qrd_shared_array<int32_t>&)>
        Read;
    const Read chain = [](const CQRDProjectSettings& n,
                          const boost::shared_ptr<IQRDGeometryDatabase>& db,
                          qrd_shared_array<int32_t>& out) {
        return Handed<C1DHTChain, IQRD1DHTChain>(n, db)->GetFaceIds(out);
    };
    const Read film = [](const CQRDProjectSettings& n,
                         const boost::shared_ptr<IQRDGeometryDatabase>& db,
                         qrd_shared_array<int32_t>& out) {
        return Handed<CFilmCondition, IQRDFilmCondition>(n, db)->GetFaceIds(out);
    };
    const CQRDProjectSettings runNode = DeviceItem(L"MR_1DHT_Runs", L"MR_1DHT_Run");
    const CQRDProjectSettings withBodies =
        InlineItem(L"C", L"I",
                   bodies + List(L"Excluded_Faces_Keys", {L"8"}) +
                       List(L"Faces_Keys", {L"7", L"8", L"9", L"51"}));
    struct Case {
        const char* name;
        Read read;
        CQRDProjectSettings node;
        // Held per case so that a null database can be a case of its own. The listed faces are
        // then still returned with code 0, and the body contributes nothing.
        boost::shared_ptr<IQRDGeometryDatabase> database;
        std::wstring expected;
    };
    // Trace for the chain with a body: the array starts as 0, the listed faces 7 8 9 51 lose 8 and
    // add 7 9 51, then the body's 50 8 51 loses 8 and adds 50 51. Listed faces come before body
    // faces, the order within each list is kept, and duplicates are not removed, so 51 appears
    // twice.
    const Case cases[] = {
        {"chain, 8 excluded", chain, runNode, database, L"0 7 9"},
        // A listed face of a listed body comes twice; the excluded face of the
        // body stays out.
        {"chain with a body", chain, withBodies, database, L"0 7 9 51 50 51"},
        {"chain with a body, no database", chain, withBodies, nullptr, L"0 7 9 51"},
        {"film", film, DeviceItem(L"FilmConditionCollection", L"FilmCondition"), database,
         L"0 21 22"},
        {"film without a selection", film, InlineItem(L"C", L"I", L""), database, L"0"},
    };
    for (const Case& c : cases) {
        // The leading 0 stands for ids the caller already has. It must still be in front
        // afterwards, which shows that these getters append, where the face lists above replace.
        qrd_shared_array<int32_t> out = Ids({0});
        EXPECT_EQ(c.read(c.node, c.database, out), 0) << c.name;
        EXPECT_EQ(Join(out), c.expected) << c.name;
    }
}

// A coil counts when its point and its normal both read as exactly three numbers. An entry that
// fails is dropped by itself, and the ones after it are still read.
TEST(DeviceFeatures, BodyCoils) {
    const auto coil = [](std::initializer_list<std::wstring> point,
                         std::initializer_list<std::wstring> normal) {
        std::wstring body;
        // An empty argument leaves the key out altogether, so {} in the cases means a missing list
        // and not a list without entries.
        if (point.size() != 0) body += List(L"Point", point);
        if (normal.size() != 0) body += List(L"Normal", normal);
        return body;
    };
    // Writes a coil as (point|normal), which lets a single comparison cover the number of coils,
    // their order and all six coordinates.
    const auto text = [](const qrd_shared_array<IQRDElectricalContactFeature::BodyCoil>& coils) {
        std::wstring out;
        for (const IQRDElectricalContactFeature::BodyCoil& c : coils) {
            out += L"(" + qrd_test::AsText(c.point.x) + L"," + qrd_test::AsText(c.point.y) + L"," +
                   qrd_test::AsText(c.point.z) + L"|" + qrd_test::AsText(c.normal.x) + L"," +
                   qrd_test::AsText(c.normal.y) + L"," + qrd_test::AsText(c.normal.z) + L")";
        }
        return out;
    };
    const auto coils = [](const CQRDProjectSettings& node) {
        return Handed<CElectricalContact, IQRDElectricalContactFeature>(node)->GetBodyCoils();
    };
    EXPECT_EQ(text(coils(DeviceItem(L"ElectricalContactCollection", L"ElectricalContact"))),
              L"(1,2,3|0,0,1)(4,5,6|1,0,0)");
    EXPECT_EQ(text(coils(InlineItem(L"C", L"I", L""))), L"");
    // Four numbers, a missing normal and a two-number normal are left out; a
    // fourth text that is no number ends the reading at three.
    const std::wstring body = qrd_test::Elements(
        L"BodyCoilPoints", {coil({L"1", L"1", L"1"}, {L"0", L"1", L"0"}),
                            coil({L"1", L"2", L"3", L"4"}, {L"0", L"0", L"1"}),
                            coil({L"2", L"2", L"2"}, {}), coil({L"3", L"3", L"3"}, {L"1", L"0"}),
                            coil({L"5", L"6", L"7", L"x"}, {L"0", L"0", L"-1"}),
                            coil({L"9", L"9", L"9"}, {L"1", L"1", L"1"})});
    EXPECT_EQ(text(coils(InlineItem(L"C", L"I", body))),
              L"(1,1,1|0,1,0)(5,6,7|0,0,-1)(9,9,9|1,1,1)");
}

// Two features are made from one node and just the first is changed. The second must still answer
// 2 for the type and 12 for the flag, and the node itself must not gain the key, so a setter may
// not write through to settings that others read.
TEST(DeviceFeatures, ContactResistanceSettersChangeTheOwnCopyOnly) {
    const CQRDProjectSettings node = InlineItem(L"C", L"I", Scalar(L"ContactResistanceType", L"2"));
    const boost::shared_ptr<IQRDContResist> one = Handed<CContResist, IQRDContResist>(node);
    const boost::shared_ptr<IQRDContResist> other = Handed<CContResist, IQRDContResist>(node);
    // A negative type is accepted and read back as -1; the setter applies no range check to it.
    EXPECT_EQ(one->SetContactResistanceType(-1), 0);
    EXPECT_EQ(one->SetContCondSolidSolidOnly(true), 0);
    int type = 777;
    bool only = false;
    EXPECT_EQ(one->GetContactResistanceType(type), 0);
    EXPECT_EQ(type, -1);
    EXPECT_EQ(one->GetContCondSolidSolidOnly(only), 0);
    EXPECT_TRUE(only);
    EXPECT_EQ(other->GetContactResistanceType(type), 0);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(other->GetContCondSolidSolidOnly(only), 12);
    // Setting false stores a value and does not remove the key: the getter then answers 0 with
    // false, where a feature that was never set answers 12.
    EXPECT_EQ(one->SetContCondSolidSolidOnly(false), 0);
    EXPECT_EQ(one->GetContCondSolidSolidOnly(only), 0);
    EXPECT_FALSE(only);
    bool flag = false;
    // The strict read reports failure by returning false, so this confirms that the key is still
    // absent from the node both features were built from.
    EXPECT_TRUE(node.GetStrictBool(L"ContCondSolidSolidOnly", flag) == false);
}

}  // namespace
