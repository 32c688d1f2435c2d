// The face-id questions: flow openings, type-302 faces and region faces.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <vector>

#include "studymodel/fakes/FakeGeometryDatabase.h"
#include "studymodel/fakes/FakeProject.h"
#include "studymodel/project/BodyViewSupport.h"

using namespace reader_test;

namespace {

const wchar_t kCarrier[] = L"00000000-0000-0000-0000-00000000000A";
const wchar_t kOutletBody[] = L"00000000-0000-0000-0000-00000000000B";

// Every face a condition lists, in the order the condition reader registers
// them: the read conditions' faces, then the heat exchanger's by id.
const std::vector<int> kConditionFaces = {10, 11, 12, 13, 14, 40, 50, 51};
const std::vector<int> kFanFaces = {60, 61, 61, 62};

CQRDProjectSettings Condition(const wchar_t* type, std::vector<int> faces) {
    Item item;
    if (type) item.scalars.emplace_back(L"FlowConditionsTypes", type);
    item.intLists.emplace_back(L"Faces_Keys", std::move(faces));
    return item.Node();
}

std::vector<int> Ids(const qrd_shared_array<int>& ids) { return std::vector<int>(ids.begin(), ids.end()); }

std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Face 10 under types 0 and 303, face 12 under 303 and 302, face 13 under a
// condition without a type; a heat exchanger whose inlet 50 sits on a body with
// the wall face 51, its outlet 40 alone; a fan with 61 both inlet and outlet.
class FaceIdCollectors : public ::testing::Test {
protected:
    FaceIdCollectors()
        : project(FakeProject::Create()), fake(Database()) {
        CQRDProjectSettings& root = project->RootSettings();
        AddSection(root, L"Features_BC", L"BC", Shape::kItems,
                   {Condition(L"0", {10, 11}), Condition(L"303", {10, 12}),
                    Condition(nullptr, {13}), Condition(L"302", {14, 12})});
        AddSection(root, L"HeatExchangerCollection", L"HeatExchanger", Shape::kItems,
                   {Ints({{L"Inlet_Faces_Keys", {50}}, {L"Outlet_Faces_Keys", {40}}}).Node()});
        AddSection(root, L"Features_Fan", L"Fan", Shape::kItems,
                   {Ints({{L"Inlet_Faces_Keys", {60, 61}}, {L"Outlet_Faces_Keys", {61, 62}}}).Node()});
        AddSection(root, L"RegionCollection", L"Region", Shape::kItems,
                   {Ints({{L"Faces_Keys", {5, 6}}}).Node(), Item{}.Node(),
                    Ints({{L"Faces_Keys", {6, 5}}}).Node()});
    }

    // Knows the condition faces and their bodies; answers no data question.
    static boost::shared_ptr<FakeGeometryDatabase> Database() {
        const auto db = boost::make_shared<FakeGeometryDatabase>();
        db->AddBody(Guid(kCarrier), {{50, 51}});
        db->AddBody(Guid(kOutletBody), {{40}});
        for (const int id : kConditionFaces)
            db->AddFace(id, 1, 0, 0, 1, Guid(id == 40 ? kOutletBody : kCarrier));
        return db;
    }

    static void Answer(FakeGeometryDatabase& db, bool opening, bool faceData) {
        for (const int id : kConditionFaces) {
            if (opening) db.SetOpeningFaceEntries(id, 1);
            if (faceData) db.SetFaceEntries(id, 2);
        }
    }

    boost::shared_ptr<FakeProject> project;
    boost::shared_ptr<FakeGeometryDatabase> fake;
};

TEST_F(FaceIdCollectors, FlowOpeningsWithAndWithoutTheDatabasesAnswer) {
    const struct {
        bool useFaceData;
        bool answers;
        std::vector<int> expected;
    } cases[] = {
        // 10 once although two conditions list it; 12 and 51 (303, 302) and
        // 13 (no type) are no openings; the fans' faces last, 61 twice.
        {false, true, Join({10, 11, 40, 50}, kFanFaces)},
        {false, false, kFanFaces},
        // Whatever the types.
        {true, true, Join(kConditionFaces, kFanFaces)},
        {true, false, kFanFaces},
    };
    for (const auto& c : cases) {
        const boost::shared_ptr<FakeGeometryDatabase> db = Database();
        Answer(*db, c.answers && !c.useFaceData, c.answers && c.useFaceData);
        qrd_shared_array<int> ids;
        ids.push_back(99);
        EXPECT_EQ(project->CollectFlowOpeningFaceIds(db, c.useFaceData, ids), 0);
        EXPECT_EQ(Ids(ids), c.expected) << c.useFaceData << c.answers;
        if (!c.useFaceData) {
            qrd_shared_array<int> plain;
            EXPECT_EQ(project->GetFlowOpeningFaceIds(db, plain), 0);
            EXPECT_EQ(Ids(plain), c.expected);
        }
    }
}

TEST_F(FaceIdCollectors, NullDatabaseListsNothing) {
    qrd_shared_array<int> ids;
    ids.push_back(99);
    EXPECT_EQ(project->GetFlowOpeningFaceIds({}, ids), 0);
    EXPECT_TRUE(ids.empty());
    qrd_shared_array<boost::shared_ptr<IQRDTopolFace>> faces;
    faces.push_back({});
    EXPECT_EQ(project->GetFlowOpeningFaces({}, faces), 0);
    EXPECT_TRUE(faces.empty());
}

TEST_F(FaceIdCollectors, FlowOpeningFacesStopAtTheFirstUnknownFace) {
    Answer(*fake, true, false);
    qrd_shared_array<boost::shared_ptr<IQRDTopolFace>> faces;
    // The fans' faces have no face object yet: the four condition faces before.
    EXPECT_EQ(project->GetFlowOpeningFaces(fake, faces), 3);
    EXPECT_EQ(faces.size(), 4u);
    for (const int id : {60, 61, 62}) fake->AddFace(id, 1, 0, 0, 1);
    EXPECT_EQ(project->GetFlowOpeningFaces(fake, faces), 0);
    ASSERT_EQ(faces.size(), 8u);
    boost::shared_ptr<IQRDTopolFace> expected;
    fake->GetTopolFace(61, expected);
    EXPECT_EQ(faces[5], expected);
    EXPECT_EQ(faces[6], expected);
}

TEST_F(FaceIdCollectors, Type302FacesOncePerFace) {
    qrd_shared_array<int> ids;
    ids.push_back(99);
    EXPECT_EQ(project->GetBoundaryConditionFaceIds(fake, ids), 0);
    EXPECT_EQ(Ids(ids), (std::vector<int>{12, 14}));
}

TEST_F(FaceIdCollectors, RegionFacesInRegionOrderWithRepeats) {
    qrd_shared_array<int> ids;
    ids.push_back(99);
    EXPECT_EQ(project->GetRegionFaceIds(fake, ids), 0);
    EXPECT_EQ(Ids(ids), (std::vector<int>{5, 6, 6, 5}));
    // A region collection without its items: no ids, still 0.
    AddSection(project->RootSettings(), L"RegionCollection", L"Region", Shape::kNoItemList);
    EXPECT_EQ(project->GetRegionFaceIds(fake, ids), 0);
    EXPECT_TRUE(ids.empty());
}

}  // namespace
