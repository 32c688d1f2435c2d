// The fan reader and the boundary-condition reader with its heat exchangers.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

#include "features/CBoundaryCondition.h"
#include "features/CFan.h"
#include "features/IQRDExcelParam.h"
#include "studymodel/fakes/FakeGeometryDatabase.h"
#include "studymodel/fakes/FakeProject.h"
#include "studymodel/project/ReaderTestSupport.h"

using namespace reader_test;

namespace {

// The two bodies handed to the fake database. In the fixture the carrier holds the heat
// exchanger's inlet and the faces that become its wall, while the outlet body holds face 40 alone.
// The first fan test reuses the carrier GUID for a body of its own with faces 7, 8 and 9.
const wchar_t kCarrier[] = L"00000000-0000-0000-0000-00000000000A";
const wchar_t kOutletBody[] = L"00000000-0000-0000-0000-00000000000B";

typedef qrd_shared_array<boost::shared_ptr<IQRDSlvFace>> Faces;
typedef qrd_shared_array<boost::shared_ptr<IQRDBoundaryCondition>> Conditions;

// The cast is to a reference, so a condition of another class throws and fails the test instead of
// giving a null pointer. The status is checked with EXPECT because ASSERT cannot be used in a
// function that returns a value.
std::vector<int> FacesKeys(const boost::shared_ptr<IQRDBoundaryCondition>& condition) {
    std::vector<int> ids;
    EXPECT_EQ(dynamic_cast<const CBoundaryCondition&>(*condition).GetFacesKeys(ids), eOK);
    return ids;
}

// The start value -1 matches none of the expected types, so a call that leaves the argument alone
// shows up as a mismatch.
int FlowType(const boost::shared_ptr<IQRDBoundaryCondition>& condition) {
    int type = -1;
    EXPECT_EQ(condition->GetFlowConditionsTypes(type), eOK);
    return type;
}

// The feature's parameter of the type under the empty sub id, null when none.
boost::shared_ptr<IQRDExcelParam> Param(const boost::shared_ptr<IQRDBoundaryCondition>& condition,
                                        int type, const wchar_t* subId = L"") {
    // The status of GetExcelParam is dropped; callers judge by the pointer, which starts out null.
    boost::shared_ptr<IQRDExcelParam> param;
    dynamic_cast<const CBoundaryCondition&>(*condition).GetExcelParam(type, subId, param);
    return param;
}

// Two "BC" items, a heat exchanger and a fan whose inlet is a BC face. The
// heat exchanger's inlet 50 lies on a body with four more faces; its outlet
// 40, alone on its body, is also listed by the second BC.
class BoundaryConditions : public ::testing::Test {
protected:
    BoundaryConditions() : project(FakeProject::Create()), fake(boost::make_shared<FakeGeometryDatabase>()) {
        // The face list is out of order, so the wall's expected 51, 52, 53, 54 cannot be a plain
        // copy of it.
        fake->AddBody(Guid(kCarrier), {{54, 50, 52, 51, 53}, true, true, 0});
        fake->AddBody(Guid(kOutletBody), {{40}, true, true, 0});
        for (const int id : {50, 51, 52, 53, 54}) fake->AddFace(id, 1, 0, 0, 1, Guid(kCarrier));
        fake->AddFace(40, 1, 0, 0, 1, Guid(kOutletBody));

        CQRDProjectSettings& root = project->RootSettings();
        // Face 20 is also the fan's inlet below, and face 40 is also the heat exchanger's outlet.
        // The first case leads to a face being dropped from the output, the second to a face with
        // two indices.
        AddSection(root, L"Features_BC", L"BC", Shape::kItems,
                   {Named(L"bc0", {{}, {{L"Faces_Keys", {10, 20}}}}),
                    Named(L"bc1", {{}, {{L"Faces_Keys", {30, 40}}}})});
        CQRDProjectSettings exchanger = Named(
            L"hx", {{{L"GUID", L"hx-guid"}},
                    {{L"Inlet_Faces_Keys", {50}}, {L"Outlet_Faces_Keys", {40}}}});
        AddParameters(exchanger, {Parameter(L"1140", L"3")});
        AddSection(root, L"HeatExchangerCollection", L"HeatExchanger", Shape::kItems, {exchanger});
        AddSection(root, L"Features_Fan", L"Fan", Shape::kItems,
                   {Named(L"fan", {{}, {{L"Inlet_Faces_Keys", {20}}, {L"Outlet_Faces_Keys", {60}}}})});
        // Parameter 1002 is also a default of the conditions, 1150 is not and sits under the sub
        // id "sub". That lets the ambient test tell an overridden default from an added parameter.
        CQRDProjectSettings ambient;
        AddParameters(ambient, {Parameter(L"1002", L"5", L"3"), Parameter(L"1150", L"7", L"2", L"sub"),
                                Parameter(L"", L"9", L"1")});
        root.SetChild(L"AmbientParameter", ambient, 0);
    }

    boost::shared_ptr<FakeProject> project;
    boost::shared_ptr<FakeGeometryDatabase> fake;
};

}  // namespace

// Output order is the contract here: the read conditions come first, at 0 and 1, then the heat
// exchanger's outlet, inlet and wall at 2, 3 and 4. The face indices refer to these positions, so
// a change of order changes both checks.
TEST_F(BoundaryConditions, HeatExchangerGivesOutletInletAndWall) {
    Conditions bcs;
    Faces faces;
    ASSERT_EQ(project->GetBoundaryConditions(fake, bcs, faces), eOK);
    // This has to be an ASSERT, since the lines below index up to bcs[4].
    ASSERT_EQ(Names(bcs), (std::vector<std::wstring>{L"bc0", L"bc1", L"hx", L"hx", L"hx"}));
    EXPECT_EQ(FlowType(bcs[2]), 0);
    EXPECT_EQ(FlowType(bcs[3]), 100);
    EXPECT_EQ(FlowType(bcs[4]), 303);
    EXPECT_EQ(FacesKeys(bcs[2]), (std::vector<int>{40}));
    EXPECT_EQ(FacesKeys(bcs[3]), (std::vector<int>{50}));
    // The wall is what remains of the inlet's body once the inlet is taken out: 54, 50, 52, 51, 53
    // without 50, in ascending order. The outlet's body adds nothing, as 40 is its only face.
    EXPECT_EQ(FacesKeys(bcs[4]), (std::vector<int>{51, 52, 53, 54}));
    // The fan's inlet is gone from the output; its condition still lists it.
    EXPECT_EQ(FacesKeys(bcs[0]), (std::vector<int>{10, 20}));
    // 40 keeps the place the second BC gave it and gains the outlet's index.
    EXPECT_EQ(View(faces), (FaceView{{10, {0}}, {30, {1}}, {40, {1, 2}}, {50, {3}}, {51, {4}},
                                     {52, {4}}, {53, {4}}, {54, {4}}}));
    // The three share the heat exchanger's own node and parameters.
    for (std::size_t i = 2; i < 5; ++i) {
        CQRDString guid;
        EXPECT_EQ(bcs[i]->GetGUID(guid), eOK);
        EXPECT_EQ(std::wstring(guid.c_str()), L"hx-guid");
        EXPECT_TRUE(Param(bcs[i], 1140));
    }
}

TEST_F(BoundaryConditions, AmbientParametersReachOnlyTheOutlet) {
    Conditions bcs;
    Faces faces;
    ASSERT_EQ(project->GetBoundaryConditions(fake, bcs, faces), eOK);
    ASSERT_EQ(bcs.size(), 5u);
    // The ambient entry for 1002 was stored with 5, yet the outlet must answer 201, against the
    // 200 of the other conditions. 1150 comes through as the stored 7. Both must report dependency
    // 0.
    const struct {
        int type;
        const wchar_t* subId;
        double value;
    } rows[] = {{1002, L"", 201.0}, {1150, L"sub", 7.0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.type);
        const boost::shared_ptr<IQRDExcelParam> outlet = Param(bcs[2], row.type, row.subId);
        ASSERT_TRUE(outlet);
        double value = 0;
        int dependency = -1;
        outlet->GetValue(value);
        EXPECT_EQ(outlet->GetDependencyType(dependency), eOK);
        EXPECT_EQ(value, row.value);
        EXPECT_EQ(dependency, 0);
        // The others keep their own: 1002 is one of every condition's defaults.
        for (const std::size_t other : {0u, 1u, 3u, 4u}) {
            const boost::shared_ptr<IQRDExcelParam> own = Param(bcs[other], row.type, row.subId);
            // 1150 is no default, so finding it on another condition would mean that the ambient
            // parameters had leaked past the outlet.
            if (row.type != 1002) {
                EXPECT_FALSE(own);
                continue;
            }
            ASSERT_TRUE(own);
            own->GetValue(value);
            // For the first condition checked, value still holds the outlet's 201, so a GetValue
            // that writes nothing would fail here.
            EXPECT_EQ(value, 200.0);
        }
    }
}

// Without a database the read conditions are still returned, but they add no faces. Face 40
// therefore carries only the outlet's index 2, where the run with a database gives 1 and 2.
TEST_F(BoundaryConditions, NullDatabaseKeepsTheHeatExchangerOpenings) {
    Conditions bcs;
    Faces faces;
    ASSERT_EQ(project->GetBoundaryConditions(nullptr, bcs, faces), eOK);
    ASSERT_EQ(bcs.size(), 5u);
    // No face of a read condition; the openings still, no wall without bodies.
    EXPECT_EQ(View(faces), (FaceView{{40, {2}}, {50, {3}}}));
    EXPECT_TRUE(FacesKeys(bcs[4]).empty());
}

TEST_F(BoundaryConditions, NeitherSectionEmptiesBothArrays) {
    Conditions bcs;
    Faces faces;
    // The first call fills both arrays, so that finding them empty after the second proves they
    // were cleared.
    ASSERT_EQ(project->GetBoundaryConditions(fake, bcs, faces), eOK);
    ASSERT_EQ(bcs.size(), 5u);
    ASSERT_FALSE(faces.empty());
    // Blank settings remove the "Features_BC" and "HeatExchangerCollection" sections together; the
    // reader must still return eOK.
    project->RootSettings() = CQRDProjectSettings();
    EXPECT_EQ(project->GetBoundaryConditions(fake, bcs, faces), eOK);
    EXPECT_TRUE(bcs.empty());
    EXPECT_TRUE(faces.empty());
}

TEST_F(BoundaryConditions, HeatExchangerWithoutFaceKeysStillGivesThree) {
    CQRDProjectSettings root;
    AddSection(root, L"HeatExchangerCollection", L"HeatExchanger", Shape::kItems,
               {Named(L"a"), Named(L"b")});
    // Replacing the whole root drops the fixture's conditions, so all six results come from
    // exchangers "a" and "b", three each.
    project->RootSettings() = root;
    Conditions bcs;
    Faces faces;
    ASSERT_EQ(project->GetBoundaryConditions(fake, bcs, faces), eOK);
    ASSERT_EQ(bcs.size(), 6u);
    const int types[] = {0, 100, 303, 0, 100, 303};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(FlowType(bcs[i]), types[i]);
        EXPECT_TRUE(FacesKeys(bcs[i]).empty());
    }
    EXPECT_TRUE(faces.empty());
}

// --- Fans ---------------------------------------------------------------------

TEST(Fans, TwoFaceListsEachInItsOwnOrder) {
    const boost::shared_ptr<FakeProject> project = FakeProject::Create();
    const auto fake = boost::make_shared<FakeGeometryDatabase>();
    fake->AddBody(Guid(kCarrier), {{7, 8, 9}, true, true, 0});
    // Faces 3 and 4 swap roles between the fans: 4 is an outlet of f0 and an inlet of f1, 3 the
    // reverse.
    AddSection(project->RootSettings(), L"Features_Fan", L"Fan", Shape::kItems,
               {Named(L"f0", {{}, {{L"Inlet_Faces_Keys", {5, 3}}, {L"Outlet_Faces_Keys", {4}}}}),
                Named(L"f1", {{}, {{L"Inlet_Faces_Keys", {4}}, {L"Outlet_Faces_Keys", {3}},
                                   {L"Excluded_Faces_Keys", {8}}},
                              {{L"BodiesIDs", {kCarrier}}}})});
    qrd_shared_array<boost::shared_ptr<IQRDFan>> fans;
    Faces inlet;
    Faces outlet;
    ASSERT_EQ(project->GetFans(fake, fans, inlet, outlet), eOK);
    EXPECT_EQ(Names(fans), (std::vector<std::wstring>{L"f0", L"f1"}));
    // 4 and 3 are in both lists with a proxy each; the body's faces go into
    // both lists, 8 excluded.
    EXPECT_EQ(View(inlet), (FaceView{{5, {0}}, {3, {0}}, {4, {1}}, {7, {1}}, {9, {1}}}));
    // Indices are fan positions and faces stand in order of first appearance: 4 from f0, then 3
    // from f1, then f1's body faces 7 and 9.
    EXPECT_EQ(View(outlet), (FaceView{{4, {0}}, {3, {1}}, {7, {1}}, {9, {1}}}));
    // Both elements are face 4, but they must be separate objects, because each list keeps its own
    // indices.
    EXPECT_NE(inlet[2], outlet[0]);
}

// An absent section and a missing item list both leave the face arrays as passed, though only the
// latter is an error. An empty list is enough to have them replaced.
TEST(Fans, FaceArraysFollowTheItemList) {
    const struct {
        Shape shape;
        bool database;
        int status;
        bool facesReplaced;
    } rows[] = {{Shape::kAbsent, true, eOK, false},
                {Shape::kNoItemList, true, eNotFound, false},
                {Shape::kEmptyList, true, eOK, true},
                {Shape::kItems, false, eOK, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(ShapeName(row.shape)) + (row.database ? "" : ", no database"));
        const boost::shared_ptr<FakeProject> project = FakeProject::Create();
        AddSection(project->RootSettings(), L"Features_Fan", L"Fan", row.shape,
                   {Named(L"f", {{}, {{L"Inlet_Faces_Keys", {1}}, {L"Outlet_Faces_Keys", {2}}}})});
        qrd_shared_array<boost::shared_ptr<IQRDFan>> fans;
        Faces inlet;
        Faces outlet;
        // One null face serves as a marker: if an array is empty afterwards, the reader replaced
        // it. In the row without a database nothing refills it, so the check works there too.
        inlet.push_back(boost::shared_ptr<IQRDSlvFace>());
        outlet = inlet;
        boost::shared_ptr<IQRDGeometryDatabase> db;
        if (row.database) db = boost::make_shared<FakeGeometryDatabase>();
        EXPECT_EQ(project->GetFans(db, fans, inlet, outlet), row.status);
        // The fan itself is read even without a database; only its faces are missing.
        EXPECT_EQ(fans.size(), row.shape == Shape::kItems ? 1u : 0u);
        EXPECT_EQ(inlet.empty(), row.facesReplaced);
        EXPECT_EQ(outlet.empty(), row.facesReplaced);
    }
}
