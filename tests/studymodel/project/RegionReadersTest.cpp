// The region reader and the initial-condition reader over its two sections.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

#include "features/CInitialCondition.h"
#include "features/CRegion.h"
#include "studymodel/fakes/FakeGeometryDatabase.h"
#include "studymodel/fakes/FakeProject.h"
#include "studymodel/project/BodyViewSupport.h"

using namespace reader_test;

namespace {

const wchar_t kA[] = L"00000000-0000-0000-0000-00000000000A";
const wchar_t kB[] = L"00000000-0000-0000-0000-00000000000B";
// The number also stands in r0's face list. With the database it resolves to body B, and without
// one it is registered as a plain face, so it must differ from the real face ids used below.
constexpr int kKeyOfB = 7;

typedef qrd_shared_array<boost::shared_ptr<IQRDInitialCondition>> Conditions;
typedef qrd_shared_array<boost::shared_ptr<IQRDSlvBody>> BodyArray;
typedef qrd_shared_array<boost::shared_ptr<IQRDSlvFace>> Faces;

// Gives -1 for a condition from the initial-conditions section and, for one made from a region,
// the region's position in its own section. Elements are dereferenced unchecked, so the array must
// hold no null.
std::vector<int> RegionIndices(const Conditions& conditions) {
    std::vector<int> out;
    for (const auto& c : conditions) out.push_back(c->GetRegionIndex());
    return out;
}

std::vector<_GUID> ConditionBodies(const boost::shared_ptr<IQRDInitialCondition>& condition) {
    qrd_shared_array<_GUID> guids;
    condition->GetBodies(guids);
    return std::vector<_GUID>(guids.begin(), guids.end());
}

// B stands first and twice, so B, A, B must come out as B, A, which neither sorting nor plain
// copying would give.
Item Condition() {
    Item item = Ints({{L"Faces_Keys", {10, 11}}, {L"Excluded_Faces_Keys", {11}}});
    item.textLists = {{L"BodiesIDs", {kB, kA, kB}}};
    return item;
}

// One initial condition naming A twice and B, with face 11 also excluded; three
// regions, the middle one faceless, the first listing the key of B and face 10
// that the initial condition lists too.
class InitialConditions : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so a test may rewrite a section without disturbing
    // the others.
    InitialConditions()
        : project(FakeProject::Create()), fake(boost::make_shared<FakeGeometryDatabase>()) {
        fake->AddBody(Guid(kA), {});
        fake->AddBody(Guid(kB), {});
        // Lets r0 reach a body through its face list: an id found here as a key counts as a body,
        // not as a face.
        fake->AddBodyKey(kKeyOfB, Guid(kB));
        CQRDProjectSettings& root = project->RootSettings();
        AddSection(root, L"InitialConditionsCollection", L"InitialConditions", Shape::kItems,
                   {Named(L"ic", Condition())});
        // r0 mixes a new face (20), a body key (7) and a face the condition has already registered
        // (10). r1 has no face list, which leaves a gap in the region numbers.
        AddSection(root, L"RegionCollection", L"Region", Shape::kItems,
                   {Named(L"r0", Ints({{L"Faces_Keys", {20, kKeyOfB, 10}}})), Named(L"r1"),
                    Named(L"r2", Ints({{L"Faces_Keys", {21}}}))});
    }

    boost::shared_ptr<FakeProject> project;
    boost::shared_ptr<FakeGeometryDatabase> fake;
};

TEST_F(InitialConditions, BothSectionsWithTheDatabase) {
    Conditions conditions;
    BodyArray bodies;
    Faces faces;
    ASSERT_EQ(project->GetInitialConditions(fake, false, conditions, bodies, faces), 0);
    // r1 is skipped and takes no slot, so ic, r0 and r2 sit at 0, 1 and 2. The indices held by
    // bodies and faces are these positions.
    EXPECT_EQ(Names(conditions), (std::vector<std::wstring>{L"ic", L"r0", L"r2"}));
    // The skipped region still counts: r2 keeps number 2, its place in the section, rather than 1.
    EXPECT_EQ(RegionIndices(conditions), (std::vector<int>{-1, 0, 2}));
    // Distinct, in the order of first occurrence.
    const std::vector<_GUID> guids = ConditionBodies(conditions[0]);
    // Stops the test here on a wrong size, before the two elements are indexed.
    ASSERT_EQ(guids.size(), 2u);
    EXPECT_TRUE(Same(guids[0], Guid(kB)));
    EXPECT_TRUE(Same(guids[1], Guid(kA)));
    // B reached by the condition and then by r0's key: the key registered last.
    EXPECT_EQ(BodyView(bodies), Bodies({{Guid(kA), {0}, false}, {Guid(kB), {0, 1}, true}}));
    // The excluded 11 still registered; the key 7 gives no face.
    EXPECT_EQ(View(faces), (FaceView{{10, {0, 1}}, {11, {0}}, {20, {1}}, {21, {2}}}));
}

TEST_F(InitialConditions, NullDatabaseRegistersEveryRegionIdAsAFace) {
    Conditions conditions;
    BodyArray bodies;
    Faces faces;
    // The first argument is a null pointer. Even with the known-bodies switch on, the condition
    // keeps its two distinct ids, while the body array stays empty because no database supplies
    // bodies.
    ASSERT_EQ(project->GetInitialConditions({}, true, conditions, bodies, faces), 0);
    EXPECT_EQ(RegionIndices(conditions), (std::vector<int>{-1, 0, 2}));
    EXPECT_EQ(ConditionBodies(conditions[0]).size(), 2u);
    EXPECT_TRUE(bodies.empty());
    // Faces stand in order of first registration. r0's list 20, 7, 10 adds 20 and 7, then only
    // appends index 1 to the existing entry for 10.
    EXPECT_EQ(View(faces),
              (FaceView{{10, {0, 1}}, {11, {0}}, {20, {1}}, {kKeyOfB, {1}}, {21, {2}}}));
}

TEST_F(InitialConditions, OnlyKnownBodiesLeavesAnUnknownBodyOut) {
    CQRDProjectSettings& root = project->RootSettings();
    // Written at child index 0, the place of the fixture's section. The regions stay as they were,
    // so B is still reached through r0's key.
    AddSection(root, L"InitialConditionsCollection", L"InitialConditions", Shape::kItems,
               {Named(L"ic", Texts({{L"BodiesIDs", {L"00000000-0000-0000-0000-0000000000FF", kA}}}))});
    for (const bool onlyKnown : {false, true}) {
        Conditions conditions;
        BodyArray bodies;
        Faces faces;
        project->GetInitialConditions(fake, onlyKnown, conditions, bodies, faces);
        // Without the switch the unknown id, A and B make 3; with it only A and B remain. B comes
        // from r0's key, not from this condition.
        EXPECT_EQ(bodies.size(), onlyKnown ? 2u : 3u) << onlyKnown;
        // The switch filters the body array only: the condition lists both ids either way, the
        // unknown one included.
        EXPECT_EQ(ConditionBodies(conditions[0]).size(), 2u);
    }
}

TEST_F(InitialConditions, NeitherSectionReplacesTheOutputsWithNothing) {
    Conditions conditions;
    BodyArray bodies;
    Faces faces;
    project->GetInitialConditions(fake, false, conditions, bodies, faces);
    // The arrays must be filled first, otherwise finding them empty after the second call would
    // prove nothing.
    ASSERT_FALSE(conditions.empty() || bodies.empty() || faces.empty());
    const boost::shared_ptr<FakeProject> empty = FakeProject::Create();
    // Absent sections are a success with status 0, and the earlier contents are cleared.
    // GetRegions differs: it appends to what the caller passes.
    EXPECT_EQ(empty->GetInitialConditions(fake, false, conditions, bodies, faces), 0);
    EXPECT_TRUE(conditions.empty());
    EXPECT_TRUE(bodies.empty());
    EXPECT_TRUE(faces.empty());
}

// A generated file with a known count: every initial condition and every
// region with faces comes out, in order, none dropped.
TEST(InitialConditionCount, GeneratedSectionsComeOutWhole) {
    const boost::shared_ptr<FakeProject> project = FakeProject::Create();
    constexpr int kProper = 5;
    constexpr int kRegions = 11;
    std::vector<CQRDProjectSettings> proper;
    for (int i = 0; i < kProper; ++i)
        proper.push_back(Named(L"ic" + std::to_wstring(i), Ints({{L"Faces_Keys", {100 + i}}})));
    std::vector<CQRDProjectSettings> regions;
    // Starts with five -1 entries for the proper conditions, which come before those made from
    // regions.
    std::vector<int> expectedRegionIndices(kProper, -1);
    for (int r = 0; r < kRegions; ++r) {
        // Regions 1, 4, 7 and 10 have no faces, so 7 of the 11 remain and 12 conditions are
        // expected in all.
        const bool faceless = r % 3 == 1;
        regions.push_back(faceless ? Named(L"r") : Named(L"r", Ints({{L"Faces_Keys", {200 + r}}})));
        if (!faceless) expectedRegionIndices.push_back(r);
    }
    AddSection(project->RootSettings(), L"InitialConditionsCollection", L"InitialConditions",
               Shape::kItems, proper);
    AddSection(project->RootSettings(), L"RegionCollection", L"Region", Shape::kItems, regions);
    Conditions conditions;
    BodyArray bodies;
    Faces faces;
    project->GetInitialConditions({}, false, conditions, bodies, faces);
    EXPECT_EQ(RegionIndices(conditions), expectedRegionIndices);
    const FaceView view = View(faces);
    ASSERT_EQ(view.size(), expectedRegionIndices.size());
    // Each condition has one face id that no other shares (100 to 104, then 200 + r), so face i
    // belongs to condition i alone. Region 2, for example, gives face 202 with index 6: five
    // proper conditions and region 0 come before it.
    for (std::size_t i = 0; i < view.size(); ++i)
        EXPECT_EQ(view[i].second, (std::vector<int32_t>{static_cast<int32_t>(i)}));
}

// The regions a and b have no faces and are still returned; only the initial-condition reader
// skips faceless regions.
TEST(Regions, AppendAfterTheCallersElementsWithTheArrayFirst) {
    const boost::shared_ptr<FakeProject> project = FakeProject::Create();
    qrd_shared_array<boost::shared_ptr<IQRDRegion>> regions;
    // A null element marks the caller's own content; Names shows it as "-", so losing or moving it
    // would change the expected list.
    regions.push_back({});
    const struct {
        Shape shape;
        int status;
        std::vector<std::wstring> names;
    } cases[] = {
        {Shape::kAbsent, 0, {L"-"}},
        {Shape::kNoItemList, 12, {L"-"}},
        {Shape::kEmptyList, 0, {L"-"}},
        {Shape::kItems, 0, {L"-", L"a", L"b"}},
    };
    for (const auto& c : cases) {
        const boost::shared_ptr<FakeProject> p = FakeProject::Create();
        AddSection(p->RootSettings(), L"RegionCollection", L"Region", c.shape,
                   {Named(L"a"), Named(L"b")});
        qrd_shared_array<boost::shared_ptr<IQRDRegion>> out = regions;
        // A collection without an item list gives 12, whereas an absent collection and an empty
        // list both give 0. The caller's element survives in all three.
        EXPECT_EQ(p->GetRegions(out, {}), c.status) << ShapeName(c.shape);
        EXPECT_EQ(Names(out), c.names) << ShapeName(c.shape);
    }
}

}  // namespace
