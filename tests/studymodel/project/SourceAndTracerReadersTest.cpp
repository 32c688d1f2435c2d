// The volume-source reader with its heat exchangers, and the tracer readers.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <functional>
#include <string>
#include <vector>

#include "features/CSource.h"
#include "features/CTracerStudy.h"
#include "studymodel/fakes/FakeGeometryDatabase.h"
#include "studymodel/fakes/FakeProject.h"
#include "studymodel/project/BodyViewSupport.h"

using namespace reader_test;

namespace {

// The fake database is given A and B below but not the third GUID, so that one stands for a body a
// feature lists and the database does not know.
const wchar_t kA[] = L"00000000-0000-0000-0000-00000000000A";
const wchar_t kB[] = L"00000000-0000-0000-0000-00000000000B";
const wchar_t kUnknown[] = L"00000000-0000-0000-0000-0000000000FF";
// Key 7 leads to A in the fake. B gets no key, and the tests use 8 as a key that leads nowhere.
constexpr int kKeyOfA = 7;

typedef qrd_shared_array<boost::shared_ptr<IQRDSlvBody>> BodyArray;
typedef qrd_shared_array<boost::shared_ptr<IQRDVolumeSource>> Sources;

// A can be found both by GUID and by key, B by GUID alone. A body entry for A in a feature that
// lists no GUIDs can therefore only have come through its key.
boost::shared_ptr<FakeGeometryDatabase> KnowsAAndB() {
    const auto db = boost::make_shared<FakeGeometryDatabase>();
    db->AddBody(Guid(kA), {});
    db->AddBody(Guid(kB), {});
    db->AddBodyKey(kKeyOfA, Guid(kA));
    return db;
}

// The list is handed on as given, with repeats and order kept, because the tests check how the
// reader deals with both.
CQRDProjectSettings WithBodies(const std::wstring& name, std::vector<std::wstring> bodies) {
    return Named(name, Texts({{L"BodiesIDs", std::move(bodies)}}));
}

// Copied into a plain vector so that size and elements can be checked by index after the call. It
// holds the GUIDs the source itself stores, which is a separate matter from the body proxies the
// reader hands out.
std::vector<_GUID> SourceBodies(const boost::shared_ptr<IQRDVolumeSource>& source) {
    qrd_shared_array<_GUID> guids;
    source->GetBodies(guids);
    return std::vector<_GUID>(guids.begin(), guids.end());
}

// Starting from -1 tells a getter that wrote nothing apart from one that wrote 0, which is an
// expected answer below.
int Value1076(const boost::shared_ptr<IQRDVolumeSource>& source) {
    int value = -1;
    source->GetExcelParam1076Value(value);
    return value;
}

// Two sources, the first naming A, an unknown body and A again; a heat
// exchanger on B, which the second source names too, with its own 1076.
class VolumeSources : public ::testing::Test {
protected:
    VolumeSources() : project(FakeProject::Create()), fake(KnowsAAndB()) {
        // A is listed twice to show that a repeat adds no second index to its proxy, and the
        // unknown body stands between the two to show that the reader carries on after it.
        CQRDProjectSettings source = WithBodies(L"vs0", {kA, kUnknown, kA});
        AddParameters(source, {Parameter(L"1076", L"4")});
        CQRDProjectSettings exchanger = WithBodies(L"hx", {kB});
        // The value differs from the 4 of the first source and from 0, so a reader that took it
        // over, or mixed up the two features, would give a number the test can tell apart.
        AddParameters(exchanger, {Parameter(L"1076", L"5")});
        AddSection(project->RootSettings(), L"VolumeSourceCollection", L"VolumeSource",
                   Shape::kItems, {source, WithBodies(L"vs1", {kB})});
        AddSection(project->RootSettings(), L"HeatExchangerCollection", L"HeatExchanger",
                   Shape::kItems, {exchanger});
    }

    boost::shared_ptr<FakeProject> project;
    boost::shared_ptr<FakeGeometryDatabase> fake;
};

TEST_F(VolumeSources, SourcesThenHeatExchangersOnSharedProxies) {
    // Both settings run on the same project with fresh arrays. They may differ only in the proxy
    // for the unknown body; sources, their order and their stored GUIDs must be the same.
    for (const bool onlyKnown : {true, false}) {
        Sources sources;
        BodyArray bodies;
        ASSERT_EQ(project->GetVolumeSources(fake, onlyKnown, sources, bodies), 0);
        EXPECT_EQ(Names(sources), (std::vector<std::wstring>{L"vs0", L"vs1", L"hx"}));
        // The numbers are positions in the sources array, counted on across both sections: vs0 is
        // 0, vs1 is 1 and hx is 2. B is named by vs1 and hx, so its one proxy carries {1, 2},
        // while A, listed twice by vs0, carries just {0}.
        std::vector<BodyEntry> expected = {{Guid(kA), {0}, false}, {Guid(kB), {1, 2}, false}};
        if (!onlyKnown) expected.push_back({Guid(kUnknown), {0}, false});
        EXPECT_EQ(BodyView(bodies), expected) << onlyKnown;
        // The source keeps every listed GUID, repeats and unknown ones too.
        const std::vector<_GUID> listed = SourceBodies(sources[0]);
        ASSERT_EQ(listed.size(), 3u);
        EXPECT_TRUE(Same(listed[1], Guid(kUnknown)));
        EXPECT_TRUE(Same(listed[2], Guid(kA)));
        EXPECT_EQ(Value1076(sources[0]), 4);
        // The heat exchanger was written with 5, yet the source built from it must answer 0: its
        // own 1076 is not passed on.
        EXPECT_EQ(Value1076(sources[2]), 0);
    }
}

// Without a database no body can be looked up, but that is no error: the status is 0 and vs0 still
// lists its three GUIDs. Passing false here shows that even unknown bodies get no proxy in this
// case.
TEST_F(VolumeSources, NullDatabaseBuildsSourcesWithoutProxies) {
    Sources sources;
    BodyArray bodies;
    EXPECT_EQ(project->GetVolumeSources({}, false, sources, bodies), 0);
    EXPECT_EQ(sources.size(), 3u);
    EXPECT_EQ(SourceBodies(sources[0]).size(), 3u);
    EXPECT_TRUE(bodies.empty());
}

// The last section present gives the status; both arrays are replaced in
// every case.
TEST(VolumeSourceStatus, LastSectionPresentDecides) {
    // An absent section leaves the status as it was; a present one overwrites it. So 12 from the
    // sources turns into 0 when the heat exchangers read well, while good sources followed by
    // exchangers without an item list give 12 and still hand out their 2 features and 1 body.
    const struct {
        Shape sources;
        Shape exchangers;
        int status;
        std::size_t count;
        // Counts distinct bodies, not mentions: both sources name A, so two features give one
        // body, and the exchanger's B makes it two.
        std::size_t bodies;  // the sources name A, the heat exchanger B
    } cases[] = {
        {Shape::kAbsent, Shape::kAbsent, 0, 0, 0},
        {Shape::kAbsent, Shape::kNoItemList, 12, 0, 0},
        {Shape::kAbsent, Shape::kItems, 0, 1, 1},
        {Shape::kNoItemList, Shape::kAbsent, 12, 0, 0},
        {Shape::kNoItemList, Shape::kItems, 0, 1, 1},
        {Shape::kNoItemList, Shape::kNoItemList, 12, 0, 0},
        {Shape::kEmptyList, Shape::kAbsent, 0, 0, 0},
        {Shape::kItems, Shape::kAbsent, 0, 2, 1},
        {Shape::kItems, Shape::kNoItemList, 12, 2, 1},
        {Shape::kItems, Shape::kItems, 0, 3, 2},
    };
    const boost::shared_ptr<FakeGeometryDatabase> fake = KnowsAAndB();
    for (const auto& c : cases) {
        const boost::shared_ptr<FakeProject> project = FakeProject::Create();
        // The same features are passed for every shape, so the shape alone decides what the reader
        // finds. Only the rows with kItems expect features.
        AddSection(project->RootSettings(), L"VolumeSourceCollection", L"VolumeSource", c.sources,
                   {WithBodies(L"vs0", {kA}), WithBodies(L"vs1", {kA})});
        AddSection(project->RootSettings(), L"HeatExchangerCollection", L"HeatExchanger",
                   c.exchangers, {WithBodies(L"hx", {kB})});
        Sources sources;
        // Each array starts with one empty element. Where the table expects 0, the call must have
        // dropped it, even if neither section is there.
        sources.push_back({});
        BodyArray bodies;
        bodies.push_back({});
        EXPECT_EQ(project->GetVolumeSources(fake, true, sources, bodies), c.status)
            << ShapeName(c.sources) << " / " << ShapeName(c.exchangers);
        EXPECT_EQ(sources.size(), c.count);
        EXPECT_EQ(bodies.size(), c.bodies);
    }
}

// --- Tracers -------------------------------------------------------------------

const wchar_t kStudyA[] = L"study-a";
const wchar_t kStudyB[] = L"study-b";

// Builds one tracer feature and writes only what it is given. A null study leaves the parent entry
// out, while an empty text writes the entry with no content; the tests need both forms. Empty
// lists are left out as well.
CQRDProjectSettings TracerItem(const std::wstring& name, const wchar_t* study,
                               std::vector<std::wstring> bodies = {}, std::vector<int> keys = {}) {
    Item item;
    item.scalars.emplace_back(L"Name", name);
    if (study) item.scalars.emplace_back(L"ParentTracerStudyUUID", study);
    if (!bodies.empty()) item.textLists.emplace_back(L"BodiesIDs", std::move(bodies));
    if (!keys.empty()) item.intLists.emplace_back(L"Faces_Keys", std::move(keys));
    return item.Node();
}

typedef qrd_shared_array<boost::shared_ptr<IQRDTracerInitialCondition>> TracerConditions;

class TracerInitialConditions : public ::testing::Test {
protected:
    TracerInitialConditions() : project(FakeProject::Create()), fake(KnowsAAndB()) {
        // The sections mix two studies with features that have no parent at all (t3) or an empty
        // one (t4), so every filter text used below has something to keep and something to skip.
        AddSection(project->RootSettings(), L"TracerStudiesCollection", L"TracerStudy",
                   Shape::kItems, {Named(L"A"), Named(L"B")});
        // The third names A again through its key, and the unknown 8.
        AddSection(project->RootSettings(), L"TracerInitialConditionCollection",
                   L"TracerInitialCondition", Shape::kItems,
                   {TracerItem(L"t0", kStudyA, {kA}), TracerItem(L"t1", kStudyB, {kB}),
                    TracerItem(L"t2", kStudyA, {}, {kKeyOfA, 8}), TracerItem(L"t3", nullptr, {kB}),
                    TracerItem(L"t4", L"")});
    }

    boost::shared_ptr<FakeProject> project;
    boost::shared_ptr<FakeGeometryDatabase> fake;
};

TEST_F(TracerInitialConditions, OneStudysConditionsWithTheirBodies) {
    TracerConditions conditions;
    BodyArray bodies;
    // The indices count the kept conditions, not the items of the section: t2 is the third item
    // but the second one kept, so A carries {0, 1}. Key 8 leads to no body and adds no entry, and
    // t1 with its B is skipped whole.
    ASSERT_EQ(project->GetTracerInitialConditions(fake, kStudyA, conditions, bodies), 0);
    EXPECT_EQ(Names(conditions), (std::vector<std::wstring>{L"t0", L"t2"}));
    // Listed by t0, then reached from t2's key: the key's state wins.
    EXPECT_EQ(BodyView(bodies), Bodies({{Guid(kA), {0, 1}, true}}));
}

// The indices continue after what the caller's array held, so each index
// still names the feature's place in that array.
TEST_F(TracerInitialConditions, ASecondCallAppendsAndCountsOn) {
    TracerConditions conditions;
    BodyArray bodies;
    // The first call only fills the array. The second has to start its indices at 2, the size it
    // finds.
    project->GetTracerInitialConditions(fake, kStudyA, conditions, bodies);
    ASSERT_EQ(project->GetTracerInitialConditions(fake, kStudyA, conditions, bodies), 0);
    EXPECT_EQ(Names(conditions), (std::vector<std::wstring>{L"t0", L"t2", L"t0", L"t2"}));
    // The two outputs behave differently: conditions are appended, bodies are replaced. A
    // therefore carries only {2, 3} from the second call and not {0, 1, 2, 3}.
    EXPECT_EQ(BodyView(bodies), Bodies({{Guid(kA), {2, 3}, true}}));
}

TEST_F(TracerInitialConditions, EmptyStudyTextKeepsTheFeaturesWithoutAParent) {
    TracerConditions conditions;
    BodyArray bodies;
    // An empty text is a valid filter, unlike null: it matches both the missing parent entry of t3
    // and the empty one of t4. Index 0 on B is t3; t4 lists no bodies.
    ASSERT_EQ(project->GetTracerInitialConditions(fake, L"", conditions, bodies), 0);
    EXPECT_EQ(Names(conditions), (std::vector<std::wstring>{L"t3", L"t4"}));
    EXPECT_EQ(BodyView(bodies), Bodies({{Guid(kB), {0}, false}}));
}

TEST_F(TracerInitialConditions, NullStudyTextTouchesNothing) {
    TracerConditions conditions;
    // One element in each array makes a clear or an append visible, since either would move the
    // size away from 1. The null text has to be turned down with 11 before the outputs are
    // changed.
    conditions.push_back({});
    BodyArray bodies;
    bodies.push_back({});
    EXPECT_EQ(project->GetTracerInitialConditions(fake, nullptr, conditions, bodies), 11);
    EXPECT_EQ(conditions.size(), 1u);
    EXPECT_EQ(bodies.size(), 1u);
    qrd_shared_array<boost::shared_ptr<IQRDTracerWallCondition>> walls;
    EXPECT_EQ(project->GetTracerWallConditions(fake, nullptr, walls), 11);
}

TEST_F(TracerInitialConditions, StudiesAppend) {
    qrd_shared_array<boost::shared_ptr<IQRDTracerStudy>> studies;
    // The empty element shows up as "-" in the names, so the expected list proves that A and B
    // went in behind it.
    studies.push_back({});
    EXPECT_EQ(project->GetTracerStudies(fake, studies), 0);
    EXPECT_EQ(Names(studies), (std::vector<std::wstring>{L"-", L"A", L"B"}));
    // With the section now lacking its item list, this reader still returns 0, where the filtered
    // readers below return 12 for the same shape. The three elements from before must stay.
    AddSection(project->RootSettings(), L"TracerStudiesCollection", L"TracerStudy",
               Shape::kNoItemList);
    EXPECT_EQ(project->GetTracerStudies(fake, studies), 0);
    EXPECT_EQ(studies.size(), 3u);
}

// Each filtered reader over the section's shapes: its status, the study's
// features appended after the caller's element, and the body array replaced
// only when the item list exists.
struct FilteredReader {
    const char* name;
    const wchar_t* collectionKey;
    const wchar_t* itemKey;
    // False for the readers whose call takes no body array. Their runner still reports the size of
    // its own array, which then has to be the 1 it started with.
    bool hasBodies;
    // Returns the status; names gets the array's names, bodyCount the body
    // array's size (each array starts with one empty element).
    std::function<int(FakeProject&, const boost::shared_ptr<IQRDGeometryDatabase>&,
                      std::vector<std::wstring>& names, std::size_t& bodyCount)>
        run;
};

// Hides the different interfaces and argument lists of the readers behind one signature, so that a
// single table can drive them. The interface type is named by the caller, and the array passed to
// the call is built from it, which is how the generic lambdas in the table learn their element
// type.
template <class I, class Call>
std::function<int(FakeProject&, const boost::shared_ptr<IQRDGeometryDatabase>&,
                  std::vector<std::wstring>&, std::size_t&)>
Runner(Call call) {
    return [call](FakeProject& project, const boost::shared_ptr<IQRDGeometryDatabase>& db,
                  std::vector<std::wstring>& names, std::size_t& bodyCount) {
        qrd_shared_array<boost::shared_ptr<I>> out;
        // The seed separates the outcomes: appending keeps it and shows "-" first in the names,
        // while replacing the body array removes it.
        out.push_back({});
        BodyArray bodies;
        bodies.push_back({});
        const int status = call(project, db, out, bodies);
        names = Names(out);
        bodyCount = bodies.size();
        return status;
    };
}

// Runs four readers over four shapes, each on a new project, so no section is left over from an
// earlier pass.
TEST(TracerReaders, StatusAndContentPerShape) {
    const FilteredReader readers[] = {
        {"initial conditions", L"TracerInitialConditionCollection", L"TracerInitialCondition", true,
         Runner<IQRDTracerInitialCondition>([](FakeProject& p, const auto& db, auto& out, BodyArray& b) {
             return p.GetTracerInitialConditions(db, kStudyA, out, b);
         })},
        {"surface sources", L"TracerSurfaceSourcesCollection", L"TracerSurfaceSource", false,
         Runner<IQRDTracerSurfaceSource>([](FakeProject& p, const auto& db, auto& out, BodyArray&) {
             return p.GetTracerSurfaceSources(db, kStudyA, out);
         })},
        {"volume sources", L"TracerVolumeSourcesCollection", L"TracerVolumeSource", true,
         Runner<IQRDTracerVolumeSource>([](FakeProject& p, const auto& db, auto& out, BodyArray& b) {
             return p.GetTracerVolumeSources(db, kStudyA, out, b);
         })},
        {"wall conditions", L"TracerWallConditionCollection", L"TracerWallCondition", false,
         Runner<IQRDTracerWallCondition>([](FakeProject& p, const auto& db, auto& out, BodyArray&) {
             return p.GetTracerWallConditions(db, kStudyA, out);
         })},
    };
    // No item list and an empty one differ in two ways: the first gives 12 and leaves the body
    // array at its seed of 1, the second gives 0 and replaces it, leaving 0. With items, a0 brings
    // A and a1 brings B, so 2; the item of the other study adds neither name nor body.
    const struct {
        Shape shape;
        int status;
        std::vector<std::wstring> names;
        std::size_t bodies;  // for the readers that hand bodies out
    } shapes[] = {
        {Shape::kAbsent, 0, {L"-"}, 1},
        {Shape::kNoItemList, 12, {L"-"}, 1},
        {Shape::kEmptyList, 0, {L"-"}, 0},
        {Shape::kItems, 0, {L"-", L"a0", L"a1"}, 2},
    };
    const boost::shared_ptr<FakeGeometryDatabase> fake = KnowsAAndB();
    for (const FilteredReader& reader : readers) {
        for (const auto& s : shapes) {
            const boost::shared_ptr<FakeProject> project = FakeProject::Create();
            AddSection(project->RootSettings(), reader.collectionKey, reader.itemKey, s.shape,
                       {TracerItem(L"a0", kStudyA, {kA}), TracerItem(L"b", kStudyB, {kA}),
                        TracerItem(L"a1", kStudyA, {kB})});
            std::vector<std::wstring> names;
            std::size_t bodyCount = 0;
            EXPECT_EQ(reader.run(*project, fake, names, bodyCount), s.status)
                << reader.name << " / " << ShapeName(s.shape);
            EXPECT_EQ(names, s.names) << reader.name << " / " << ShapeName(s.shape);
            // The two readers without bodies are held to 1 for every shape, whatever the table
            // says.
            EXPECT_EQ(bodyCount, reader.hasBodies ? s.bodies : 1u)
                << reader.name << " / " << ShapeName(s.shape);
        }
    }
}

}  // namespace

namespace {

// Only the initial conditions stand for bodies through their face keys.
TEST(TracerVolumeSources, FaceKeysRegisterNoBody) {
    const boost::shared_ptr<FakeProject> project = FakeProject::Create();
    // The feature lists B and has key 7, which the database would lead to A. Were the key
    // followed, A would appear as a second entry.
    AddSection(project->RootSettings(), L"TracerVolumeSourcesCollection", L"TracerVolumeSource",
               Shape::kItems, {TracerItem(L"v", kStudyA, {kB}, {kKeyOfA})});
    qrd_shared_array<boost::shared_ptr<IQRDTracerVolumeSource>> sources;
    BodyArray bodies;
    EXPECT_EQ(project->GetTracerVolumeSources(KnowsAAndB(), kStudyA, sources, bodies), 0);
    EXPECT_EQ(BodyView(bodies), Bodies({{Guid(kB), {0}, false}}));
}

}  // namespace
