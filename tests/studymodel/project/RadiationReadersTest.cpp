// The radiation readers: the conditions and sources of the task file, and the
// ones made for every LED whose database item radiates.
#include <gtest/gtest.h>

#include <boost/any.hpp>
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

#include "edb/CRadiationPattern.h"
#include "features/CLed.h"
#include "features/CRadiationBC.h"
#include "features/IQRDExcelParam.h"
#include "studymodel/fakes/FakeGeometryDatabase.h"
#include "studymodel/fakes/FakeProject.h"
#include "studymodel/project/ReaderTestSupport.h"

using namespace reader_test;

namespace {

typedef qrd_shared_array<boost::shared_ptr<IQRDSlvFace>> Faces;
typedef qrd_shared_array<boost::shared_ptr<IQRDRadiationBC>> Conditions;
typedef qrd_shared_array<boost::shared_ptr<IQRDRadiationSource>> Sources;

const wchar_t kMedia[] = L"B1CDE58265774426A0C422C0DBC6AED6";
// The fixture's LED database has items for the first two of these GUIDs, one radiating and one
// not. The third is in no database, so an LED naming it finds no item.
const wchar_t kRadiating[] = L"00000000-0000-0000-0000-0000000000D1";
const wchar_t kDark[] = L"00000000-0000-0000-0000-0000000000D2";
const wchar_t kUnknown[] = L"00000000-0000-0000-0000-0000000000D3";
// Pairs split by backslashes: 0 goes with 1 and 90 with 0.5. They are read back as x values 0 and
// 90 and y values 1 and 0.5.
const wchar_t kPattern[] = L"0\\1\\90\\0.5\\";

// An LED feature on the database item uuid (none when empty) with top faces.
CQRDProjectSettings Led(const std::wstring& name, const std::wstring& uuid,
                        const std::vector<int>& top, bool withParameters = true) {
    // Every LED also lists face 900 under Faces_Keys. It must not turn up in any result, which
    // shows that only the top faces count.
    Item item{{{L"GUID", name + L"-guid"}}, {{L"Faces_Keys", {900}}}, {}, {}};
    // An empty uuid leaves the key out instead of writing an empty value; an empty top list is
    // treated the same way below.
    if (!uuid.empty()) item.scalars.emplace_back(L"LEDSubstUUID", uuid);
    if (!top.empty()) item.intLists.emplace_back(L"Top_Faces_Keys", top);
    CQRDProjectSettings node = Named(name, item);
    if (withParameters) AddParameters(node, {Parameter(L"1000", L"4")});
    return node;
}

// In these tests an item with 1 radiates and one with 0 doesn't. A null radiation would leave the
// key out.
CQRDProjectSettings DbLed(const wchar_t* guid, const wchar_t* radiation) {
    Item item{{{L"GUID", guid}, {L"RadiationPatternTable", kPattern}}, {}, {}, {}};
    if (radiation) item.scalars.emplace_back(L"RadiationProperties", radiation);
    return item.Node();
}

// Each test starts with a new project that already holds the LED database but no LEDs. A test adds
// its LEDs and other sections to the settings first and then calls the reader.
class RadiationReaders : public ::testing::Test {
protected:
    RadiationReaders() : project(FakeProject::Create()), db(boost::make_shared<FakeGeometryDatabase>()) {
        AddSection(root(), L"DB_LEDs", L"DB_LED", Shape::kItems,
                   {DbLed(kRadiating, L"1"), DbLed(kDark, L"0")});
    }

    CQRDProjectSettings& root() { return project->RootSettings(); }
    void Leds(const std::vector<CQRDProjectSettings>& leds) {
        AddSection(root(), L"LEDCollection", L"LED", Shape::kItems, leds);
    }

    boost::shared_ptr<FakeProject> project;
    boost::shared_ptr<FakeGeometryDatabase> db;
};

std::wstring Text(const CQRDString& text) { return std::wstring(text.c_str()); }

std::wstring GuidOf(const boost::shared_ptr<IQRDRadiationBC>& bc) {
    CQRDString guid;
    bc->GetGUID(guid);
    return Text(guid);
}

std::wstring MediaOf(const boost::shared_ptr<IQRDRadiationBC>& bc) {
    CQRDString media;
    EXPECT_EQ(bc->GetRadiationMedia(media), eOK);
    return Text(media);
}

// A view entry pairs a face key with positions in the condition list. LED a owns faces 5 and 6, so
// both point to 0, and face 7 of LED b points to 1.
TEST_F(RadiationReaders, EachRadiatingLedGivesAConditionOnItsTopFaces) {
    Leds({Led(L"a", kRadiating, {5, 6}), Led(L"b", kRadiating, {7})});
    Conditions bcs;
    Faces faces;
    ASSERT_EQ(project->GetRadiationBCs(db, bcs, faces), eOK);
    ASSERT_EQ(bcs.size(), 2u);
    EXPECT_EQ(MediaOf(bcs[0]), kMedia);
    EXPECT_EQ(MediaOf(bcs[1]), kMedia);
    EXPECT_FALSE(GuidOf(bcs[0]).empty());
    EXPECT_NE(GuidOf(bcs[0]), GuidOf(bcs[1]));
    EXPECT_EQ(View(faces), (FaceView{{5, {0}}, {6, {0}}, {7, {1}}}));

    // The GUIDs of LED conditions are made anew on every read, so they can't be used to match
    // conditions between two reads.
    Conditions again;
    Faces againFaces;
    ASSERT_EQ(project->GetRadiationBCs(db, again, againFaces), eOK);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_NE(GuidOf(again[0]), GuidOf(bcs[0]));
    EXPECT_NE(GuidOf(again[1]), GuidOf(bcs[1]));
}

TEST_F(RadiationReaders, LedConditionsFollowTheReadOnes) {
    AddSection(root(), L"RadiationBCCollection", L"RadiationBC", Shape::kItems,
               {Named(L"r0", {{}, {{L"Faces_Keys", {5}}}, {}, {}}),
                Named(L"r1", {{}, {{L"Faces_Keys", {8}}}, {}, {}}),
                Named(L"r2", {{}, {{L"Faces_Keys", {9}}}, {}, {}})});
    // The three read conditions take positions 0 to 2, which puts the LED's at 3. It has no name,
    // hence the empty text at the end of the expected names.
    Leds({Led(L"a", kRadiating, {5})});
    Conditions bcs;
    Faces faces;
    ASSERT_EQ(project->GetRadiationBCs(db, bcs, faces), eOK);
    EXPECT_EQ(Names(bcs), (std::vector<std::wstring>{L"r0", L"r1", L"r2", L""}));
    // The shared face has one proxy per list.
    EXPECT_EQ(View(faces), (FaceView{{5, {0}}, {8, {1}}, {9, {2}}, {5, {3}}}));
}

TEST_F(RadiationReaders, ACollectionWithoutItemsGives12AndStillGetsTheLeds) {
    AddSection(root(), L"RadiationBCCollection", L"RadiationBC", Shape::kNoItemList);
    Leds({Led(L"a", kRadiating, {5})});
    Conditions bcs;
    // The null entry stands for what a caller already had in the array. The reader appends, so the
    // LED's condition lands at 1 and its face points there, although the call returns eNotFound.
    bcs.push_back(boost::shared_ptr<IQRDRadiationBC>());
    Faces faces;
    ASSERT_EQ(project->GetRadiationBCs(db, bcs, faces), eNotFound);
    ASSERT_EQ(bcs.size(), 2u);
    EXPECT_FALSE(bcs[0]);
    EXPECT_EQ(View(faces), (FaceView{{5, {1}}}));
}

// Everything that makes an LED stand for nothing; the caller's arrays stay.
TEST_F(RadiationReaders, LedsThatAddNothing) {
    struct Case {
        const char* what;
        std::vector<CQRDProjectSettings> leds;
        bool nullDatabase;
        bool dropLedDatabase;
    };
    const Case cases[] = {
        {"no LEDs", {}, false, false},
        {"item does not radiate", {Led(L"a", kDark, {5})}, false, false},
        {"no such item", {Led(L"a", kUnknown, {5})}, false, false},
        {"no item named", {Led(L"a", L"", {5})}, false, false},
        {"no top faces", {Led(L"a", kRadiating, {})}, false, false},
        {"no LED database", {Led(L"a", kRadiating, {5})}, false, true},
        {"null geometry database", {Led(L"a", kRadiating, {5})}, true, false},
    };
    // Each case builds its own project, since the fixture's always has the LED database and one
    // case needs it missing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto fresh = FakeProject::Create();
        if (!c.dropLedDatabase)
            AddSection(fresh->RootSettings(), L"DB_LEDs", L"DB_LED", Shape::kItems,
                       {DbLed(kRadiating, L"1"), DbLed(kDark, L"0")});
        if (!c.leds.empty())
            AddSection(fresh->RootSettings(), L"LEDCollection", L"LED", Shape::kItems, c.leds);
        const boost::shared_ptr<IQRDGeometryDatabase> geometry =
            c.nullDatabase ? boost::shared_ptr<IQRDGeometryDatabase>() : db;
        // A condition already in the caller's array must be the same object afterwards. Finding no
        // LED to add is no error: eOK is expected in every case, the null geometry database
        // included.
        const boost::shared_ptr<IQRDRadiationBC> kept(new CRadiationBC(Named(L"kept"), db));
        Conditions bcs;
        bcs.push_back(kept);
        Faces faces;
        EXPECT_EQ(fresh->GetRadiationBCs(geometry, bcs, faces), eOK);
        ASSERT_EQ(bcs.size(), 1u);
        EXPECT_EQ(bcs[0], kept);
        EXPECT_TRUE(faces.empty());
        Sources sources;
        // LED sources are of kind 1, as the kind cases further down show. Asking for another kind
        // would give an empty list even if the LED had been accepted.
        EXPECT_EQ(fresh->GetRadiationSources(geometry, 1, sources, faces), eOK);
        EXPECT_TRUE(sources.empty());
        EXPECT_TRUE(faces.empty());
    }
}

CQRDProjectSettings Source(const std::wstring& name, const wchar_t* kind, int face) {
    CQRDProjectSettings node = Named(name, {{}, {{L"Faces_Keys", {face}}}, {}, {}});
    // A null kind leaves parameter 1145 out altogether, which differs from giving it a text that
    // isn't a number.
    if (kind) AddParameters(node, {Parameter(L"1145", kind)});
    return node;
}

class RadiationSources : public RadiationReaders {
protected:
    // The base constructor has already added the LED database. The kinds cover truncation toward
    // zero, so 1.7 counts as 1 and -0.5 as 0, and values that fit none of the kinds asked for:
    // nan, 1e300, a word and a missing parameter. The LED named bare has no parameters and is
    // expected to give no source.
    RadiationSources() {
        AddSection(root(), L"RadiationSourceCollection", L"RadiationSource", Shape::kItems,
                   {Source(L"s0", L"0", 10), Source(L"s1", L"1.7", 11), Source(L"s2", L"-0.5", 12),
                    Source(L"nan", L"nan", 13), Source(L"huge", L"1e300", 14),
                    Source(L"word", L"word", 16), Source(L"none", nullptr, 15)});
        Leds({Led(L"led", kRadiating, {20}), Led(L"bare", kRadiating, {21}, false)});
    }
};

TEST_F(RadiationSources, KeptByTheTruncatedKindAtTheirPositions) {
    struct Case {
        int kind;
        bool prefilled;
        std::vector<std::wstring> names;
        FaceView faces;
    };
    // Faces point to positions in the caller's array, not in the file. For kind 0, s0 and s2 sit
    // at 0 and 1, or at 1 and 2 when a null entry, shown as a dash, comes first. A kind that
    // nothing matches still returns eOK.
    const Case cases[] = {
        {0, false, {L"s0", L"s2"}, {{10, {0}}, {12, {1}}}},
        {0, true, {L"-", L"s0", L"s2"}, {{10, {1}}, {12, {2}}}},
        {2, false, {}, {}},
        {1, false, {L"s1", L"led"}, {{11, {0}}, {20, {1}}}},
        {1, true, {L"-", L"s1", L"led"}, {{11, {1}}, {20, {2}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << (c.prefilled ? " prefilled" : ""));
        Sources sources;
        if (c.prefilled) sources.push_back(boost::shared_ptr<IQRDRadiationSource>());
        Faces faces;
        ASSERT_EQ(project->GetRadiationSources(db, c.kind, sources, faces), eOK);
        EXPECT_EQ(Names(sources), c.names);
        EXPECT_EQ(View(faces), c.faces);
    }
}

// The value of an appended parameter, each written with dependency 0.
double Value(const IQRDRadiationSource& source, int type, const wchar_t* subId = L"",
             bool appended = true) {
    // A missing parameter gives -1, which none of the values expected below equals, so it fails
    // the comparison at the call.
    boost::shared_ptr<IQRDExcelParam> param;
    if (source.GetExcelParam(type, subId, param) != eOK || !param) return -1.0;
    double value = -1.0;
    // GetValue is expected to answer 1, unlike the neighbouring calls, which are checked against
    // eOK.
    EXPECT_EQ(param->GetValue(value), 1);
    // Parameters that come from the LED itself are exempt, so callers pass false for them.
    if (appended) {
        int dependency = -1;
        EXPECT_EQ(param->GetDependencyType(dependency), eOK);
        EXPECT_EQ(dependency, 0);
    }
    return value;
}

TEST_F(RadiationSources, TheLedSourceCarriesTheLedAndItsItem) {
    Sources sources;
    Faces faces;
    ASSERT_EQ(project->GetRadiationSources(db, 1, sources, faces), eOK);
    ASSERT_EQ(sources.size(), 2u);
    // The source s1 from the task file comes first, so the LED's is at position 1.
    const IQRDRadiationSource& made = *sources[1];
    CQRDString text;
    made.GetGUID(text);
    // The source takes over the LED's own GUID and name, whereas an LED's condition gets a fresh
    // GUID and no name.
    EXPECT_EQ(Text(text), L"led-guid");
    made.GetName(text);
    EXPECT_EQ(Text(text), L"led");
    EXPECT_EQ(Value(made, 1000, L"", false), 4.0);  // the LED's own
    EXPECT_EQ(Value(made, 1146), 1147.0);
    EXPECT_EQ(Value(made, 1147), 0.0);
    EXPECT_EQ(Value(made, 1150), 1152.0);
    // This one is looked up with the GUID of the LED's database item as sub id; the others use an
    // empty one.
    EXPECT_EQ(Value(made, 1152, kRadiating), 0.0);
    // The same parameter that Source writes as the kind, so the made source agrees with the kind
    // it was listed under.
    EXPECT_EQ(Value(made, 1145), 1.0);

    boost::shared_ptr<IQRDEDBRadiationPattern> pattern;
    // The pattern is asked for through the source's interface query: the request carries a pointer
    // to the shared_ptr that is to be filled.
    boost::any request(&pattern);
    ASSERT_EQ(sources[1]->QueryInterface(request), eOK);
    qrd_shared_array<double> x;
    qrd_shared_array<double> y;
    ASSERT_EQ(pattern->GetRadiationPatternTable(x, y), eOK);
    EXPECT_EQ(std::vector<double>(x.begin(), x.end()), (std::vector<double>{0.0, 90.0}));
    EXPECT_EQ(std::vector<double>(y.begin(), y.end()), (std::vector<double>{1.0, 0.5}));
}

}  // namespace
