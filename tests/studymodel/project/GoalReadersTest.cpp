// The goal readers: the analysis filter, the faces and bodies of surface and
// volume goals, the order of equation goals and what goals answer to a query.
#include <gtest/gtest.h>

#include <boost/any.hpp>
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

#include "features/IQRDGoal.h"
#include "studymodel/fakes/FakeGeometryDatabase.h"
#include "studymodel/fakes/FakeProject.h"
#include "studymodel/project/ReaderTestSupport.h"

using namespace reader_test;

namespace {

// The two GUIDs differ only in their last byte, so A sorts before B by bytes. The volume goal test
// lists B first and relies on this to tell the order of the project file from the order of the
// body output.
const wchar_t kBodyA[] = L"00000000-0000-0000-0000-0000000000A1";
const wchar_t kBodyB[] = L"00000000-0000-0000-0000-0000000000B2";

typedef qrd_shared_array<boost::shared_ptr<IQRDSlvFace>> Faces;
typedef qrd_shared_array<boost::shared_ptr<IQRDSlvBody>> Bodies;

// An empty type leaves the "Goal_Type" entry out altogether, which is how the tests build an
// untyped goal. The item is taken by value, so adding the type does not touch the caller's copy.
CQRDProjectSettings Goal(const std::wstring& name, const std::wstring& type, Item item = {}) {
    if (!type.empty()) item.scalars.emplace_back(L"Goal_Type", type);
    return Named(name, item);
}

// An array of n empty elements, to show what a reader leaves alone.
template <class Array>
Array Sized(std::size_t n) {
    // The elements are empty pointers, good only for counting: a test compares the size before and
    // after and must not dereference them.
    Array array;
    array.resize(n);
    return array;
}

// Each test gets a new project and a new fake database. Root() returns a reference to the
// project's own settings, so a section added through it is what the next reader call sees.
class GoalReaders : public ::testing::Test {
protected:
    GoalReaders() : project(FakeProject::Create()), fake(boost::make_shared<FakeGeometryDatabase>()) {}
    CQRDProjectSettings& Root() { return project->RootSettings(); }

    boost::shared_ptr<FakeProject> project;
    boost::shared_ptr<FakeGeometryDatabase> fake;
};

}  // namespace

// With no sections at all, five of the readers must empty what they are given, while the volume
// reader must leave both of its arrays alone. Every array starts with at least one element,
// because an empty one could not show the difference.
TEST_F(GoalReaders, EmptyProjectGivesNothingAndLeavesVolumeArraysAsPassed) {
    auto global = Sized<qrd_shared_array<boost::shared_ptr<IQRDGlobalGoal>>>(1);
    auto point = Sized<qrd_shared_array<boost::shared_ptr<IQRDPointGoal>>>(1);
    auto nodal = Sized<qrd_shared_array<boost::shared_ptr<IQRDNodalGoal>>>(1);
    auto equation = Sized<qrd_shared_array<boost::shared_ptr<IQRDEquationGoal>>>(1);
    auto surface = Sized<qrd_shared_array<boost::shared_ptr<IQRDSurfaceGoal>>>(1);
    auto volume = Sized<qrd_shared_array<boost::shared_ptr<IQRDVolumeGoal>>>(2);
    auto faces = Sized<Faces>(3);
    auto bodies = Sized<Bodies>(4);
    EXPECT_EQ(project->GetGlobalGoals(0, global), eOK);
    EXPECT_EQ(project->GetPointGoals(0, point), eOK);
    EXPECT_EQ(project->GetNodalGoals(0, nodal), eOK);
    EXPECT_EQ(project->GetEquationGoals(equation), eOK);
    EXPECT_EQ(project->GetSurfaceGoals(0, fake, surface, faces), eOK);
    EXPECT_EQ(project->GetVolumeGoals(0, fake, false, volume, bodies), eOK);
    EXPECT_TRUE(global.empty());
    EXPECT_TRUE(point.empty());
    EXPECT_TRUE(nodal.empty());
    EXPECT_TRUE(equation.empty());
    EXPECT_TRUE(surface.empty());
    EXPECT_TRUE(faces.empty());
    EXPECT_EQ(volume.size(), 2u);
    EXPECT_EQ(bodies.size(), 4u);
}

// Kind 0 lets every typed goal through, as the next test shows, so the missing type is the only
// reason for "untyped" to be dropped.
TEST_F(GoalReaders, GoalWithoutTypeIsNeverHandedOut) {
    AddSection(Root(), L"Features_Global_Goal", L"Global_Goal", Shape::kItems,
               {Goal(L"a", L"1"), Goal(L"untyped", L""), Goal(L"c", L"5")});
    qrd_shared_array<boost::shared_ptr<IQRDGlobalGoal>> goals;
    ASSERT_EQ(project->GetGlobalGoals(0, goals), eOK);
    EXPECT_EQ(Names(goals), (std::vector<std::wstring>{L"a", L"c"}));
}

// Types from the goal rules, with structural analysis 4: 1 is a flow goal, 110
// a network goal (every solver), 277 a structural goal of analysis 4 only and
// 278 one of another analysis.
TEST_F(GoalReaders, AnalysisKindFiltersEveryFilteredKind) {
    Root().SetInt(L"FEMAnalysisType", 4);
    const std::vector<CQRDProjectSettings> items = {Goal(L"g1", L"1"), Goal(L"g110", L"110"),
                                                    Goal(L"g277", L"277"), Goal(L"g278", L"278")};
    // The same four items go into three sections, so a difference between the readers would come
    // from the reader and not from the data.
    AddSection(Root(), L"Features_Global_Goal", L"Global_Goal", Shape::kItems, items);
    AddSection(Root(), L"Features_Point_Goal", L"Point_Goal", Shape::kItems, items);
    AddSection(Root(), L"Features_Nodal_Goal", L"Nodal_Goal", Shape::kItems, items);
    // Kind 0 does not filter. Kind 1 keeps the flow goal and the network goal; kind 2 keeps the
    // network goal and the structural goal that fits analysis 4, so 277 stays and 278 goes. An
    // unknown kind such as 5 or -1 matches nothing, yet the call still returns eOK.
    const struct {
        int kind;
        std::vector<std::wstring> names;
    } cases[] = {
        {0, {L"g1", L"g110", L"g277", L"g278"}},
        {1, {L"g1", L"g110"}},
        {2, {L"g110", L"g277"}},
        {5, {}},
        {-1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The arrays are new for each kind, so no names from an earlier case can be left in them.
        qrd_shared_array<boost::shared_ptr<IQRDGlobalGoal>> global;
        qrd_shared_array<boost::shared_ptr<IQRDPointGoal>> point;
        qrd_shared_array<boost::shared_ptr<IQRDNodalGoal>> nodal;
        ASSERT_EQ(project->GetGlobalGoals(c.kind, global), eOK);
        ASSERT_EQ(project->GetPointGoals(c.kind, point), eOK);
        ASSERT_EQ(project->GetNodalGoals(c.kind, nodal), eOK);
        EXPECT_EQ(Names(global), c.names);
        EXPECT_EQ(Names(point), c.names);
        EXPECT_EQ(Names(nodal), c.names);
    }
}

TEST_F(GoalReaders, EveryKindReportsItsOwnFeatureType) {
    // The item stores a "FeatureType" of 7, which none of the expected codes below equals. The
    // code must therefore come from the kind of goal, not from the stored value.
    const CQRDProjectSettings item = Goal(L"g", L"1", {{{L"FeatureType", L"7"}}});
    for (const auto& [section, name] :
         std::vector<std::pair<const wchar_t*, const wchar_t*>>{
             {L"Features_Global_Goal", L"Global_Goal"}, {L"Features_Surface_Goal", L"Surface_Goal"},
             {L"Features_Volume_Goal", L"Volume_Goal"}, {L"Features_Point_Goal", L"Point_Goal"},
             {L"Features_Nodal_Goal", L"Nodal_Goal"}, {L"Features_Equation_Goal", L"Equation_Goal"}})
        AddSection(Root(), section, name, Shape::kItems, {item});
    // The lambda returns a value, so it can only use EXPECT and has to guard the access itself.
    // For an empty array it returns 0, which then fails the comparison with the expected code as
    // well.
    auto type = [](const auto& goals) {
        EXPECT_EQ(goals.size(), 1u);
        unsigned code = 0;
        if (!goals.empty()) { EXPECT_EQ(goals[0]->GetFeatureType(code), eOK); }
        return code;
    };
    qrd_shared_array<boost::shared_ptr<IQRDGlobalGoal>> global;
    qrd_shared_array<boost::shared_ptr<IQRDSurfaceGoal>> surface;
    qrd_shared_array<boost::shared_ptr<IQRDVolumeGoal>> volume;
    qrd_shared_array<boost::shared_ptr<IQRDPointGoal>> point;
    qrd_shared_array<boost::shared_ptr<IQRDNodalGoal>> nodal;
    qrd_shared_array<boost::shared_ptr<IQRDEquationGoal>> equation;
    Faces faces;
    Bodies bodies;
    // The statuses of these six calls are not checked here; a reader that gives no goal is caught
    // by the size check in the lambda.
    project->GetGlobalGoals(0, global);
    project->GetSurfaceGoals(0, fake, surface, faces);
    project->GetVolumeGoals(0, fake, false, volume, bodies);
    project->GetPointGoals(0, point);
    project->GetNodalGoals(0, nodal);
    project->GetEquationGoals(equation);
    EXPECT_EQ(type(global), 2u);
    EXPECT_EQ(type(surface), 3u);
    EXPECT_EQ(type(volume), 4u);
    EXPECT_EQ(type(point), 38u);
    EXPECT_EQ(type(nodal), 134u);
    EXPECT_EQ(type(equation), 13u);
}

// Face 5 is listed by both goals, 8 and 9 come with body A, whose face 7 the
// second goal leaves out; the first goal, a structural one, is not a flow
// goal and takes no index under kind 1.
TEST_F(GoalReaders, SurfaceGoalsShareFacesUnderTheirOutputIndices) {
    fake->AddBody(Guid(kBodyA), {{7, 8, 9}, true, true, 0});
    // Face 4 belongs only to the structural goal, so its absence from the result shows that a
    // rejected goal brings no faces either.
    AddSection(Root(), L"Features_Surface_Goal", L"Surface_Goal", Shape::kItems,
               {Goal(L"fem", L"277", {{}, {{L"Faces_Keys", {4}}}}),
                Goal(L"s0", L"1", {{}, {{L"Faces_Keys", {5}}}}),
                Goal(L"s1", L"1",
                     {{}, {{L"Faces_Keys", {5}}, {L"Excluded_Faces_Keys", {7}}},
                      {{L"BodiesIDs", {kBodyA}}}})});
    qrd_shared_array<boost::shared_ptr<IQRDSurfaceGoal>> goals;
    Faces faces;
    ASSERT_EQ(project->GetSurfaceGoals(1, fake, goals, faces), eOK);
    EXPECT_EQ(Names(goals), (std::vector<std::wstring>{L"s0", L"s1"}));
    // Indices count the goals handed out, not the items in the section: s0 is the second item but
    // has index 0. Face 5 is one entry with both indices, and body A adds 8 and 9 for s1 alone,
    // since 7 is excluded.
    EXPECT_EQ(View(faces), (FaceView{{5, {0, 1}}, {8, {1}}, {9, {1}}}));
}

// The surface reader refuses a null database before it changes anything, so both arrays keep their
// sizes 2 and 3. The volume reader differs: it accepts null and still returns its goals.
TEST_F(GoalReaders, SurfaceGoalsWithoutDatabaseTouchNothing) {
    AddSection(Root(), L"Features_Surface_Goal", L"Surface_Goal", Shape::kItems,
               {Goal(L"s", L"1", {{}, {{L"Faces_Keys", {5}}}})});
    auto goals = Sized<qrd_shared_array<boost::shared_ptr<IQRDSurfaceGoal>>>(2);
    auto faces = Sized<Faces>(3);
    EXPECT_EQ(project->GetSurfaceGoals(0, nullptr, goals, faces), eBadArgument);
    EXPECT_EQ(goals.size(), 2u);
    EXPECT_EQ(faces.size(), 3u);
}

TEST_F(GoalReaders, VolumeGoalKeepsItsBodiesAndVolumesApart) {
    fake->AddBody(Guid(kBodyA), {{1}, true, true, 0});
    fake->AddBody(Guid(kBodyB), {{2}, true, true, 0});
    // There are two bodies but only one volume. Volumes pair with bodies by position in the list,
    // so 2.5 belongs to B and A has none.
    Item item{{}, {}, {{L"BodiesIDs", {kBodyB, kBodyA}}, {L"BodiesVolumes", {L"2.5"}}}};
    AddSection(Root(), L"Features_Volume_Goal", L"Volume_Goal", Shape::kItems,
               {Goal(L"v", L"1", item)});
    qrd_shared_array<boost::shared_ptr<IQRDVolumeGoal>> goals;
    Bodies bodies;
    ASSERT_EQ(project->GetVolumeGoals(0, fake, false, goals, bodies), eOK);
    ASSERT_EQ(goals.size(), 1u);
    qrd_shared_array<_GUID> guids;
    qrd_shared_array<double> volumes;
    // The goal gives back its lists as stored, B before A, and the shorter volume list is not
    // padded to match.
    goals[0]->GetBodiesAndVolumes(guids, volumes);
    ASSERT_EQ(guids.size(), 2u);
    EXPECT_TRUE(Same(guids[0], Guid(kBodyB)));
    EXPECT_TRUE(Same(guids[1], Guid(kBodyA)));
    ASSERT_EQ(volumes.size(), 1u);
    EXPECT_DOUBLE_EQ(volumes[0], 2.5);
    // The map hands bodies out in GUID-byte order: A before B.
    ASSERT_EQ(bodies.size(), 2u);
    // Starting at -1 shows that the 0.0 expected for body A was written by GetVolume and was not
    // simply left over.
    double volume = -1;
    _GUID guid{};
    bodies[0]->GetGUID(guid);
    EXPECT_TRUE(Same(guid, Guid(kBodyA)));
    ASSERT_EQ(bodies[0]->GetVolume(volume), eOK);
    EXPECT_DOUBLE_EQ(volume, 0.0);
    ASSERT_EQ(bodies[1]->GetVolume(volume), eOK);
    // The volume followed body B to its new place: B is first in the goal's list but second in the
    // output.
    EXPECT_DOUBLE_EQ(volume, 2.5);
}

// The two arrays follow different rules: goals are appended to what the caller passes, while
// bodies are replaced.
TEST_F(GoalReaders, VolumeGoalsAppendAndCountOnWithoutDatabaseBodies) {
    AddSection(Root(), L"Features_Volume_Goal", L"Volume_Goal", Shape::kItems,
               {Goal(L"v0", L"1", {{}, {}, {{L"BodiesIDs", {kBodyA}}}}), Goal(L"v1", L"1")});
    qrd_shared_array<boost::shared_ptr<IQRDVolumeGoal>> goals;
    // Two elements go in and none come out, because without a database v0's body cannot be built
    // and the old content is cleared.
    auto bodies = Sized<Bodies>(2);
    ASSERT_EQ(project->GetVolumeGoals(0, nullptr, false, goals, bodies), eOK);
    EXPECT_TRUE(bodies.empty());
    // The second call gets the same goals array, so v0 and v1 appear twice. A caller that wants
    // only the current goals has to pass an empty array.
    ASSERT_EQ(project->GetVolumeGoals(0, nullptr, false, goals, bodies), eOK);
    EXPECT_EQ(Names(goals), (std::vector<std::wstring>{L"v0", L"v1", L"v0", L"v1"}));
}

// The first goal is rejected, so the second takes index 1 after the goal the
// caller passed in, and its body carries that index.
TEST_F(GoalReaders, VolumeGoalIndexIsItsPositionInTheArray) {
    fake->AddBody(Guid(kBodyA), {{1}, true, true, 0});
    AddSection(Root(), L"Features_Volume_Goal", L"Volume_Goal", Shape::kItems,
               {Goal(L"fem", L"277", {{}, {}, {{L"BodiesIDs", {kBodyB}}}}),
                Goal(L"v", L"1", {{}, {}, {{L"BodiesIDs", {kBodyA}}}})});
    // The caller's single empty element takes position 0, which makes 1 the first free index.
    // Counting only the goals added by this call would give 0.
    auto goals = Sized<qrd_shared_array<boost::shared_ptr<IQRDVolumeGoal>>>(1);
    Bodies bodies;
    ASSERT_EQ(project->GetVolumeGoals(1, fake, false, goals, bodies), eOK);
    ASSERT_EQ(goals.size(), 2u);
    // Just one body is expected: body B is named only by the rejected goal, so it must not reach
    // the output.
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(Indices(*bodies[0]), (std::vector<int32_t>{1}));
}

TEST_F(GoalReaders, EquationGoalsNamingOthersComeLast) {
    // An empty guid leaves the entry out, giving a goal that no formula can refer to.
    auto equation = [](const std::wstring& name, const std::wstring& guid,
                       const std::wstring& formula) {
        Item item;
        if (!guid.empty()) item.scalars.emplace_back(L"GUID", guid);
        item.scalars.emplace_back(L"Formula", formula);
        return Named(name, item);
    };
    // A formula refers to another goal by its GUID in braces, so B with "{ga}*2" has to come after
    // A. In these cases the goals without references come out in reverse file order: A, C, D gives
    // D, C, A, and B follows. A goal that names its own GUID counts as referring too, which puts S
    // after T.
    const struct {
        const char* what;
        std::vector<CQRDProjectSettings> items;
        std::vector<std::wstring> order;
    } cases[] = {
        {"three",
         {equation(L"A", L"ga", L"1+2"), equation(L"B", L"gb", L"{ga}*2"), equation(L"C", L"gc", L"3")},
         {L"C", L"A", L"B"}},
        {"one without GUID",
         {equation(L"A", L"ga", L"1+2"), equation(L"B", L"gb", L"{ga}*2"), equation(L"C", L"gc", L"3"),
          equation(L"D", L"", L"4")},
         {L"D", L"C", L"A", L"B"}},
        {"own GUID", {equation(L"S", L"gs", L"{gs}"), equation(L"T", L"gt", L"5")}, {L"T", L"S"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a blank root, so the items of the case before cannot mix with the
        // new ones.
        CQRDProjectSettings root;
        AddSection(root, L"Features_Equation_Goal", L"Equation_Goal", Shape::kItems, c.items);
        project->RootSettings() = root;
        qrd_shared_array<boost::shared_ptr<IQRDEquationGoal>> goals;
        ASSERT_EQ(project->GetEquationGoals(goals), eOK);
        EXPECT_EQ(Names(goals), c.order);
    }
}

TEST_F(GoalReaders, GoalAnswersOnlyItsOwnInterface) {
    AddSection(Root(), L"Features_Global_Goal", L"Global_Goal", Shape::kItems, {Goal(L"g", L"1")});
    qrd_shared_array<boost::shared_ptr<IQRDGlobalGoal>> goals;
    ASSERT_EQ(project->GetGlobalGoals(0, goals), eOK);
    ASSERT_EQ(goals.size(), 1u);
    // A request is a boost::any holding the address of a typed pointer. The goal recognises the
    // type of that address and fills the pointer through it, so these variables must outlive the
    // calls.
    boost::shared_ptr<IQRDGlobalGoal> own;
    boost::shared_ptr<IQRDGoal> goal;
    boost::shared_ptr<qrd_task_file::IQRDFeature> feature;
    boost::any ownRequest(&own), goalRequest(&goal), featureRequest(&feature);
    EXPECT_EQ(goals[0]->QueryInterface(ownRequest), eOK);
    // The answer must point to the same object as the array element, not to a copy.
    EXPECT_EQ(own, goals[0]);
    // Even the general goal and feature interfaces are refused with eNoInterface, so a caller has
    // to ask for the exact kind of goal.
    EXPECT_EQ(goals[0]->QueryInterface(goalRequest), eNoInterface);
    EXPECT_EQ(goals[0]->QueryInterface(featureRequest), eNoInterface);
}

// Forty surface goals, every third without a type, each on a face of its own:
// each typed goal is handed out once, in file order, and its face carries the
// position it took.
TEST_F(GoalReaders, GeneratedSurfaceGoalsKeepEveryTypedGoal) {
    std::vector<CQRDProjectSettings> items;
    FaceView expectedFaces;
    std::vector<std::wstring> expectedNames;
    for (int i = 0; i < 40; ++i) {
        // Multiples of 3 are untyped: 0, 3, up to 39, which makes 14 of the 40 and leaves 26 typed
        // goals.
        const bool typed = i % 3 != 0;
        items.push_back(Goal(L"s" + std::to_wstring(i), typed ? L"1" : L"",
                             {{}, {{L"Faces_Keys", {100 + i}}}}));
        // The item is already in the section by now; only the expectation skips it.
        if (!typed) continue;
        // The index is the number of names collected so far, so the name must be added after this
        // line. Goals 1, 2 and 4 get faces 101, 102 and 104 with indices 0, 1 and 2.
        expectedFaces.emplace_back(100 + i,
                                   std::vector<int32_t>{static_cast<int32_t>(expectedNames.size())});
        expectedNames.push_back(L"s" + std::to_wstring(i));
    }
    AddSection(Root(), L"Features_Surface_Goal", L"Surface_Goal", Shape::kItems, items);
    qrd_shared_array<boost::shared_ptr<IQRDSurfaceGoal>> goals;
    Faces faces;
    // Kind 0 applies no analysis filter, so the lists compared below differ from the input only by
    // the untyped goals.
    ASSERT_EQ(project->GetSurfaceGoals(0, fake, goals, faces), eOK);
    EXPECT_EQ(Names(goals), expectedNames);
    EXPECT_EQ(View(faces), expectedFaces);
}
