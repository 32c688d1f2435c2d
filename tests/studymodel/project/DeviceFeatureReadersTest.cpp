// The contact-resistance reader with its heat-pipe contacts, the electrical
// contacts and sources, and the plain device, electrical and 1DHT readers.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <functional>
#include <string>
#include <vector>

#include "features/C1DHTChain.h"
#include "features/CBatteryFeature.h"
#include "features/CContResist.h"
#include "features/CElectricalElement.h"
#include "features/CLed.h"
#include "features/IQRDExcelParam.h"
#include "studymodel/fakes/FakeGeometryDatabase.h"
#include "studymodel/fakes/FakeProject.h"
#include "studymodel/project/ReaderTestSupport.h"

using namespace reader_test;

namespace {

typedef qrd_shared_array<boost::shared_ptr<IQRDSlvFace>> Faces;
typedef qrd_shared_array<boost::shared_ptr<IQRDSlvBody>> Bodies;
typedef qrd_shared_array<boost::shared_ptr<IQRDContResist>> Resistances;
typedef qrd_shared_array<boost::shared_ptr<IQRDElectricalContactFeature>> Contacts;

const Shape kShapes[] = {Shape::kAbsent, Shape::kNoItemList, Shape::kEmptyList, Shape::kItems};

CQRDProjectSettings WithFaces(const std::wstring& name, std::vector<int> faces,
                              std::vector<std::wstring> bodies = {}) {
    Item item{{}, {{L"Faces_Keys", std::move(faces)}}, {}};
    if (!bodies.empty()) item.textLists.emplace_back(L"BodiesIDs", std::move(bodies));
    return Named(name, item);
}

CQRDProjectSettings HeatPipe(const std::wstring& name, std::vector<int> innerFaces,
                             std::vector<CQRDProjectSettings> params) {
    CQRDProjectSettings node = Named(name, Item{{}, {{L"InFaces", std::move(innerFaces)}}, {}});
    AddParameters(node, params);
    return node;
}

double ParamValue(const IQRDParamCollFeature& feature, int type) {
    boost::shared_ptr<IQRDExcelParam> param;
    EXPECT_EQ(feature.GetExcelParam(type, param), eOK);
    double value = -1;
    if (param) param->GetValue(value);
    return value;
}

// Each status case ends with these in the caller's arrays.
template <class I>
qrd_shared_array<boost::shared_ptr<I>> StaleFeatures() {
    qrd_shared_array<boost::shared_ptr<I>> features;
    features.push_back(boost::shared_ptr<I>());
    return features;
}

Faces StaleFaces() {
    Faces faces;
    faces.push_back(boost::shared_ptr<IQRDSlvFace>());
    return faces;
}

}  // namespace

// --- Contact resistances and heat pipes -------------------------------------

class HeatPipeContacts : public ::testing::Test {
protected:
    HeatPipeContacts() : project(FakeProject::Create()), fake(boost::make_shared<FakeGeometryDatabase>()) {
        fake->AddFace(11, 0.5, 0, 0, 1);
        fake->AddFace(12, 1.5, 0, 0, 1);
        CQRDProjectSettings& root = project->RootSettings();
        AddSection(root, L"ContactResistanceCollection", L"ContactResistance", Shape::kItems,
                   {WithFaces(L"cr0", {1}), WithFaces(L"cr1", {2, 11})});
        // The first has no 1131 and gives no contact; the second's 1131 has a
        // sub id, and its own 1090 is replaced. 99 is unknown to the database.
        AddSection(root, L"HeatPipeCollection", L"HeatPipe", Shape::kItems,
                   {HeatPipe(L"hp0", {12}, {Parameter(L"1090", L"5")}),
                    HeatPipe(L"hp1", {11, 99, 12},
                             {Parameter(L"1131", L"2", L"", L"s"), Parameter(L"1090", L"77")})});
    }

    boost::shared_ptr<FakeProject> project;
    boost::shared_ptr<FakeGeometryDatabase> fake;
};

TEST_F(HeatPipeContacts, ThirdContactOnTheInnerFaces) {
    Resistances resistances;
    Faces faces;
    ASSERT_EQ(project->GetContactResistances(fake, resistances, faces), eOK);
    ASSERT_EQ(Names(resistances), (std::vector<std::wstring>{L"cr0", L"cr1", L"hp1"}));
    const IQRDContResist& contact = *resistances[2];
    EXPECT_EQ(ParamValue(contact, 1090), 2 * (0.5 + 1.5));
    int type = -1;
    bool solidOnly = false;
    EXPECT_EQ(contact.GetContactResistanceType(type), eOK);
    EXPECT_EQ(contact.GetContCondSolidSolidOnly(solidOnly), eOK);
    EXPECT_EQ(type, 2);
    EXPECT_TRUE(solidOnly);
    // 11 is shared with the second contact resistance: one proxy.
    EXPECT_EQ(View(faces), (FaceView{{1, {0}}, {2, {1}}, {11, {1, 2}}, {12, {2}}}));
}

TEST_F(HeatPipeContacts, NullDatabaseGivesSumZeroAndNoFaces) {
    Resistances resistances;
    Faces faces = StaleFaces();
    ASSERT_EQ(project->GetContactResistances(nullptr, resistances, faces), eOK);
    ASSERT_EQ(resistances.size(), 3u);
    EXPECT_EQ(ParamValue(*resistances[2], 1090), 0.0);
    EXPECT_TRUE(faces.empty());
}

TEST(ContactResistances, StatusOverBothSections) {
    for (const Shape contacts : kShapes) {
        for (const Shape pipes : kShapes) {
            SCOPED_TRACE(std::string(ShapeName(contacts)) + " / " + ShapeName(pipes));
            const boost::shared_ptr<FakeProject> project = FakeProject::Create();
            AddSection(project->RootSettings(), L"ContactResistanceCollection", L"ContactResistance",
                       contacts, {WithFaces(L"cr", {1})});
            AddSection(project->RootSettings(), L"HeatPipeCollection", L"HeatPipe", pipes,
                       {HeatPipe(L"hp", {}, {Parameter(L"1131", L"1")})});
            int expected = eOK;
            if (contacts == Shape::kNoItemList) expected = eNotFound;
            if (pipes != Shape::kAbsent) expected = pipes == Shape::kItems ? eOK : eNotFound;
            Resistances resistances = StaleFeatures<IQRDContResist>();
            Faces faces = StaleFaces();
            EXPECT_EQ(project->GetContactResistances(boost::make_shared<FakeGeometryDatabase>(),
                                                     resistances, faces),
                      expected);
            // Both outputs are always replaced.
            std::vector<std::wstring> names;
            if (contacts == Shape::kItems) names.push_back(L"cr");
            if (pipes == Shape::kItems) names.push_back(L"hp");
            EXPECT_EQ(Names(resistances), names);
            const FaceView expectedFaces =
                contacts == Shape::kItems ? FaceView{{1, {0}}} : FaceView{};
            EXPECT_EQ(View(faces), expectedFaces);
        }
    }
}

// --- Electrical contacts and sources ----------------------------------------

namespace {

// By bytes kLow (0x100 in the first, little-endian word) orders before kHigh.
const wchar_t kLow[] = L"00000100-0000-0000-0000-000000000000";
const wchar_t kHigh[] = L"00000001-0000-0000-0000-000000000000";

}  // namespace

TEST(ElectricalContacts, SourcesCountOnFromTheContacts) {
    const boost::shared_ptr<FakeProject> project = FakeProject::Create();
    const auto fake = boost::make_shared<FakeGeometryDatabase>();
    fake->AddBody(Guid(kHigh), {{30, 31}, true, true, 0});
    fake->AddBody(Guid(kLow), {{40, 41}, true, true, 0});
    AddSection(project->RootSettings(), L"ElectricalContactCollection", L"ElectricalContact",
               Shape::kItems, {WithFaces(L"c0", {1}, {kHigh}), WithFaces(L"c1", {2})});
    // The source lists kHigh too, and kLow whose faces are not registered.
    AddSection(project->RootSettings(), L"ElectricalSourceCollection", L"ElectricalSource",
               Shape::kItems, {WithFaces(L"s0", {2, 5}, {kLow, kHigh})});
    Contacts contacts;
    Faces faces;
    Bodies bodies;
    ASSERT_EQ(project->GetElectricalContacts(fake, contacts, faces, bodies), eOK);
    EXPECT_EQ(Names(contacts), (std::vector<std::wstring>{L"c0", L"c1", L"s0"}));
    EXPECT_EQ(View(faces), (FaceView{{1, {0}}, {30, {0}}, {31, {0}}, {2, {1, 2}}, {5, {2}}}));
    ASSERT_EQ(bodies.size(), 2u);
    _GUID guid{};
    bodies[0]->GetGUID(guid);
    EXPECT_TRUE(Same(guid, Guid(kLow)));
    EXPECT_EQ(Indices(*bodies[0]), (std::vector<int32_t>{2}));
    bodies[1]->GetGUID(guid);
    EXPECT_TRUE(Same(guid, Guid(kHigh)));
    EXPECT_EQ(Indices(*bodies[1]), (std::vector<int32_t>{0, 2}));
}

TEST(ElectricalContacts, SourceIndexIsItsPositionAfterAPrefilledArray) {
    const boost::shared_ptr<FakeProject> project = FakeProject::Create();
    AddSection(project->RootSettings(), L"ElectricalSourceCollection", L"ElectricalSource",
               Shape::kItems, {WithFaces(L"s0", {7}, {kLow}), WithFaces(L"s1", {8})});
    Contacts contacts = StaleFeatures<IQRDElectricalContactFeature>();
    contacts.push_back(boost::shared_ptr<IQRDElectricalContactFeature>());
    Faces faces;
    Bodies bodies;
    ASSERT_EQ(project->GetElectricalContacts(boost::make_shared<FakeGeometryDatabase>(), contacts,
                                             faces, bodies),
              eOK);
    EXPECT_EQ(Names(contacts), (std::vector<std::wstring>{L"-", L"-", L"s0", L"s1"}));
    EXPECT_EQ(View(faces), (FaceView{{7, {2}}, {8, {3}}}));
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(Indices(*bodies[0]), (std::vector<int32_t>{2}));
}

TEST(ElectricalContacts, StatusOverBothSections) {
    for (const Shape contactShape : kShapes) {
        for (const Shape sourceShape : kShapes) {
            SCOPED_TRACE(std::string(ShapeName(contactShape)) + " / " + ShapeName(sourceShape));
            const boost::shared_ptr<FakeProject> project = FakeProject::Create();
            AddSection(project->RootSettings(), L"ElectricalContactCollection", L"ElectricalContact",
                       contactShape, {WithFaces(L"c", {1})});
            AddSection(project->RootSettings(), L"ElectricalSourceCollection", L"ElectricalSource",
                       sourceShape, {WithFaces(L"s", {2})});
            int expected = eOK;
            if (contactShape == Shape::kNoItemList) expected = eNotFound;
            if (sourceShape != Shape::kAbsent)
                expected = sourceShape == Shape::kItems ? eOK : eNotFound;
            Contacts contacts = StaleFeatures<IQRDElectricalContactFeature>();
            Faces faces = StaleFaces();
            Bodies bodies;
            bodies.push_back(boost::shared_ptr<IQRDSlvBody>());
            EXPECT_EQ(project->GetElectricalContacts(boost::make_shared<FakeGeometryDatabase>(),
                                                     contacts, faces, bodies),
                      expected);
            // The contact list resizes the array; sources append.
            std::vector<std::wstring> names;
            if (contactShape == Shape::kAbsent || contactShape == Shape::kNoItemList)
                names.push_back(L"-");
            if (contactShape == Shape::kItems) names.push_back(L"c");
            if (sourceShape == Shape::kItems) names.push_back(L"s");
            EXPECT_EQ(Names(contacts), names);
            // Faces and bodies are always replaced.
            FaceView expectedFaces;
            if (contactShape == Shape::kItems) expectedFaces.push_back({1, {0}});
            if (sourceShape == Shape::kItems)
                expectedFaces.push_back({2, {static_cast<int32_t>(names.size() - 1)}});
            EXPECT_EQ(View(faces), expectedFaces);
            EXPECT_TRUE(bodies.empty());
        }
    }
}

TEST(ElectricalContacts, NullDatabaseBuildsFeaturesOnly) {
    const boost::shared_ptr<FakeProject> project = FakeProject::Create();
    AddSection(project->RootSettings(), L"ElectricalContactCollection", L"ElectricalContact",
               Shape::kItems, {WithFaces(L"c0", {1}, {kLow})});
    AddSection(project->RootSettings(), L"ElectricalSourceCollection", L"ElectricalSource",
               Shape::kItems, {WithFaces(L"s0", {2}, {kHigh})});
    Contacts contacts;
    Faces faces = StaleFaces();
    Bodies bodies;
    ASSERT_EQ(project->GetElectricalContacts(nullptr, contacts, faces, bodies), eOK);
    EXPECT_EQ(contacts.size(), 2u);
    EXPECT_TRUE(faces.empty());
    EXPECT_TRUE(bodies.empty());
}

// --- The plain readers ------------------------------------------------------

namespace {

struct PlainReader {
    const char* name;
    const wchar_t* collectionKey;
    const wchar_t* itemKey;
    // Reads twice into one array; gives the status of the second call.
    std::function<int(CProject&, const boost::shared_ptr<IQRDGeometryDatabase>&,
                      std::vector<std::wstring>&)>
        readTwice;
    bool appends;
};

template <class I>
std::function<int(CProject&, const boost::shared_ptr<IQRDGeometryDatabase>&, std::vector<std::wstring>&)>
Twice(std::function<int(CProject&, const boost::shared_ptr<IQRDGeometryDatabase>&,
                        qrd_shared_array<boost::shared_ptr<I>>&)>
          read) {
    return [read](CProject& project, const boost::shared_ptr<IQRDGeometryDatabase>& db,
                  std::vector<std::wstring>& names) {
        qrd_shared_array<boost::shared_ptr<I>> out;
        read(project, db, out);
        const int status = read(project, db, out);
        names = Names(out);
        return status;
    };
}

typedef const boost::shared_ptr<IQRDGeometryDatabase> Db;

const PlainReader kPlainReaders[] = {
    {"heat pipes", L"HeatPipeCollection", L"HeatPipe",
     Twice<IQRDHeatPipe>([](CProject& p, Db& db, auto& out) { return p.GetHeatPipes(out, db); }), false},
    {"batteries", L"BatteryCollection", L"Battery",
     Twice<IQRDBattery>([](CProject& p, Db& db, auto& out) { return p.GetBatteries(db, out); }), false},
    {"IGBTs", L"IGBTCollection", L"IGBT",
     Twice<IQRDIGBT>([](CProject& p, Db& db, auto& out) { return p.GetIGBTs(db, out); }), false},
    {"LEDs", L"LEDCollection", L"LED",
     Twice<IQRDLed>([](CProject& p, Db& db, auto& out) { return p.GetLEDs(out, db); }), false},
    {"film conditions", L"FilmConditionCollection", L"FilmCondition",
     Twice<IQRDFilmCondition>([](CProject& p, Db& db, auto& out) { return p.GetFilmConditions(db, out); }),
     false},
    {"electrical elements", L"ElectricalElementCollection", L"ElectricalElement",
     Twice<IQRDElectricalElement>(
         [](CProject& p, Db& db, auto& out) { return p.GetElectricalElements(db, out); }),
     false},
    {"1DHT runs", L"MR_1DHT_Runs", L"MR_1DHT_Run",
     Twice<IQRD1DHTChain>([](CProject& p, Db& db, auto& out) { return p.GetMR1DHTRuns(db, out); }), true},
};

}  // namespace

TEST(PlainReaders, EachReadsItsOwnSection) {
    for (const PlainReader& reader : kPlainReaders) {
        for (const bool withDatabase : {true, false}) {
            SCOPED_TRACE(std::string(reader.name) + (withDatabase ? "" : ", no database"));
            const boost::shared_ptr<FakeProject> project = FakeProject::Create();
            AddSection(project->RootSettings(), reader.collectionKey, reader.itemKey, Shape::kItems,
                       {Named(L"a"), Item{{{L"Run_id", L"x"}, {L"Name", L"b"}}}.Node(), Named(L"c")});
            // Every other reader's section is there too, to catch a crossed key.
            for (const PlainReader& other : kPlainReaders)
                if (&other != &reader)
                    AddSection(project->RootSettings(), other.collectionKey, other.itemKey,
                               Shape::kItems, {Named(L"other")});
            boost::shared_ptr<IQRDGeometryDatabase> db;
            if (withDatabase) db = boost::make_shared<FakeGeometryDatabase>();
            std::vector<std::wstring> names;
            EXPECT_EQ(reader.readTwice(*project, db, names), eOK);
            std::vector<std::wstring> expected{L"a", L"b", L"c"};
            if (reader.appends) expected.insert(expected.end(), {L"a", L"b", L"c"});
            EXPECT_EQ(names, expected);
        }
    }
}
