// The 1DHT run ids and the averaging nodes.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <vector>

#include "studymodel/fakes/FakeGeometryDatabase.h"
#include "studymodel/fakes/FakeProject.h"
#include "studymodel/project/ReaderTestSupport.h"

using namespace reader_test;

namespace {

typedef qrd_shared_array<boost::shared_ptr<IQRDSlvFace>> Faces;

// A null id leaves the Node_id key out, which is a different case from an id such as "x" that is
// present but unreadable.
CQRDProjectSettings AveragingNode(const wchar_t* id, std::vector<int> faces) {
    Item item;
    if (id) item.scalars.emplace_back(L"Node_id", id);
    item.intLists.emplace_back(L"Faces_Keys", std::move(faces));
    return item.Node();
}

// A face array the reader must replace.
Faces Stale() {
    Faces faces;
    faces.push_back(boost::shared_ptr<IQRDSlvFace>());
    return faces;
}

}  // namespace

// Nodes list faces, but the result is arranged the other way round: each face once, with the ids
// of the nodes that list it.
TEST(AveragingNodes, FacesCarryTheNodeIds) {
    const boost::shared_ptr<FakeProject> project = FakeProject::Create();
    // 7 and 3 share face 2; two nodes with id 3 list different faces; a node
    // without a readable id registers nothing.
    AddSection(project->RootSettings(), L"MR_Averaging_Nodes", L"MR_Averaging_Node", Shape::kItems,
               {AveragingNode(L"7", {1, 2}), AveragingNode(L"3", {2, 5}), AveragingNode(nullptr, {8}),
                AveragingNode(L"x", {9}), AveragingNode(L"3", {6, 5})});
    Faces faces = Stale();
    ASSERT_EQ(project->GetMRAveragingNodes(boost::make_shared<FakeGeometryDatabase>(), faces), eOK);
    // Face 2 carries 7 and then 3, in node order. Face 5 is listed by both nodes with id 3 but
    // carries that id once. Faces 8 and 9 are absent because their nodes have no usable id.
    EXPECT_EQ(View(faces), (FaceView{{1, {7}}, {2, {7, 3}}, {5, {3}}, {6, {3}}}));
}

// A missing section and an empty list are both fine and give no faces, but a section without its
// item list is an error. Without a database the call still returns eOK, with no faces. In every
// row the stale entry must be gone.
TEST(AveragingNodes, FaceArrayReplacedForEverySectionShape) {
    const struct {
        Shape shape;
        bool database;
        int status;
        std::size_t faces;
    } rows[] = {{Shape::kAbsent, true, eOK, 0},     {Shape::kNoItemList, true, eNotFound, 0},
                {Shape::kEmptyList, true, eOK, 0},  {Shape::kItems, true, eOK, 2},
                {Shape::kItems, false, eOK, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(ShapeName(row.shape)) + (row.database ? "" : ", no database"));
        const boost::shared_ptr<FakeProject> project = FakeProject::Create();
        AddSection(project->RootSettings(), L"MR_Averaging_Nodes", L"MR_Averaging_Node", row.shape,
                   {AveragingNode(L"4", {10, 11})});
        Faces faces = Stale();
        boost::shared_ptr<IQRDGeometryDatabase> db;
        if (row.database) db = boost::make_shared<FakeGeometryDatabase>();
        EXPECT_EQ(project->GetMRAveragingNodes(db, faces), row.status);
        EXPECT_EQ(faces.size(), row.faces);
    }
}

TEST(RunIds, OnlyReadableIdsInItemOrder) {
    const boost::shared_ptr<FakeProject> project = FakeProject::Create();
    // Before the section exists, the result is simply empty.
    EXPECT_TRUE(project->GetMR1DHTRunIds().empty());
    // The item without a Run_id and the one with "x" are skipped. They do not become 0 and do not
    // end the reading, so 9 is still found after them.
    AddSection(project->RootSettings(), L"MR_1DHT_Runs", L"MR_1DHT_Run", Shape::kItems,
               {Item{{{L"Run_id", L"5"}}}.Node(), Named(L"no id"), Item{{{L"Run_id", L"x"}}}.Node(),
                Item{{{L"Run_id", L"9"}}}.Node()});
    EXPECT_EQ(project->GetMR1DHTRunIds(), (std::vector<int>{5, 9}));
}
