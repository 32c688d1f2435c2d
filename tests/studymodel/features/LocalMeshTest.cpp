#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DeviceTestSupport.h"
#include "features/CLocalMeshFeature.h"

namespace {

using qrd_test::Answer;
using qrd_test::AsText;
using qrd_test::Getter;
using qrd_test::Handed;
using qrd_test::Ids;
using qrd_test::InlineItem;
using qrd_test::Join;
using qrd_test::List;
using qrd_test::Scalar;

typedef IQRDLocalMeshSettings IM;
typedef std::function<Answer(const CQRDProjectSettings&)> Op;

CQRDProjectSettings MeshItem() {
    return qrd_test::DeviceItem(L"Features_Local_Mesh", L"Local_Mesh");
}

CQRDProjectSettings Item(const std::wstring& body) { return InlineItem(L"C", L"I", body); }

boost::shared_ptr<IM> Mesh(const CQRDProjectSettings& node) {
    return Handed<CLocalMeshFeature, IM>(node);
}

TEST(LocalMesh, ScalarsReadFromTheSharedFile) {
    const CQRDProjectSettings node = MeshItem();
    const struct {
        const char* name;
        Op op;
        Answer expected;
    } cases[] = {
        {"refine all cells", Getter<CLocalMeshFeature>(&IM::GetRefineAllCells, false), {0, L"1"}},
        {"cells per gap", Getter<CLocalMeshFeature>(&IM::GetCellPerGap, 777), {0, L"5"}},
        {"maximum thickness",
         Getter<CLocalMeshFeature>(&IM::GetMaximumChannelsThickness, 7.0),
         {0, L"0.5"}},
        {"ignore height",
         Getter<CLocalMeshFeature>(&IM::GetIgnoreThinChannelsHeight, 7.0),
         {0, L"0.125"}},
        // The parameter is found whatever its sub id.
        {"parameter 1490",
         Getter<CLocalMeshFeature>(&IM::GetExcelParam1490Value, 7.0),
         {0, L"2.5"}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.op(node), c.expected) << c.name;
    EXPECT_EQ(Mesh(node)->Reserved26(), 14);
}

// What a missing attribute leaves: bools false, the four sizes and the height
// 0, every other int and double the caller's value.
TEST(LocalMesh, MissingScalars) {
    const CQRDProjectSettings empty = Item(L"");
    int (IM::*const bools[])(bool&) const = {
        &IM::GetRefineAllCells,
        &IM::GetRefineAllFluidCells,
        &IM::GetRefineAllPartialCells,
        &IM::GetRefineAllSolidCells,
        &IM::GetEnableThinChannelRefinement,
        &IM::GetEnableMaximumChannelsThickness,
        &IM::GetEnableMinimumChannelsThickness,
    };
    int (IM::*const ints[])(int&) const = {
        &IM::GetCellPerGap,
        &IM::GetMaxThinChannelRefinementLevel,
        &IM::GetCaptureLevel,
        &IM::GetRefinementLevel,
        &IM::GetAllCellsRefinementLevel,
        &IM::GetFluidCellsRefinementLevel,
        &IM::GetPartialCellsRefinementLevel,
        &IM::GetSolidCellsRefinementLevel,
        &IM::GetToleranceCriteriaRefinementLevel,
        &IM::GetChannelRefinementMethod,
    };
    int (IM::*const kept[])(double&) const = {
        &IM::GetMaximumChannelsThickness,
        &IM::GetMinimumChannelsThickness,
        &IM::GetCurvatureRefinementCriteria,
        &IM::GetToleranceCriteriaValue,
    };
    int (IM::*const zeroed[])(double&) const = {
        &IM::GetIgnoreThinChannelsHeight,
        &IM::GetFEMMeshElementSize,
        &IM::GetEMMeshElementSize,
        &IM::GetEMCurvatureRefinementAngle,
        &IM::GetEMCurvatureMinimumElementSize,
    };
    for (std::size_t i = 0; i < std::size(bools); ++i)
        EXPECT_EQ(Getter<CLocalMeshFeature>(bools[i], true)(empty), (Answer{3, L"0"})) << i;
    for (std::size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(Getter<CLocalMeshFeature>(ints[i], 777)(empty), (Answer{3, L"777"})) << i;
    for (std::size_t i = 0; i < std::size(kept); ++i)
        EXPECT_EQ(Getter<CLocalMeshFeature>(kept[i], 7.5)(empty), (Answer{3, L"7.5"})) << i;
    for (std::size_t i = 0; i < std::size(zeroed); ++i)
        EXPECT_EQ(Getter<CLocalMeshFeature>(zeroed[i], 7.5)(empty), (Answer{3, L"0"})) << i;
    EXPECT_EQ(Getter<CLocalMeshFeature>(&IM::GetExcelParam1490Value, 7.5)(empty),
              (Answer{12, L"7.5"}));
    // Texts that do not convert count as missing.
    EXPECT_EQ(
        Getter<CLocalMeshFeature>(&IM::GetCellPerGap, 777)(Item(Scalar(L"CellPerGap", L"2.5"))),
        (Answer{3, L"777"}));
    EXPECT_EQ(Getter<CLocalMeshFeature>(&IM::GetRefineAllCells,
                                        true)(Item(Scalar(L"RefineAllCells", L"yes"))),
              (Answer{3, L"0"}));
    EXPECT_EQ(Getter<CLocalMeshFeature>(&IM::GetEMMeshElementSize,
                                        7.5)(Item(Scalar(L"EM_MeshElementSize", L"big"))),
              (Answer{3, L"0"}));
}

TEST(LocalMesh, ElementRefinementLevelKeepsTheLowByte) {
    const struct {
        const char* name;
        std::wstring body;
        Answer expected;
    } cases[] = {
        {"300", Scalar(L"FEM_ElementRefinementLevel", L"300"), {0, L"44"}},
        {"7", Scalar(L"FEM_ElementRefinementLevel", L"7"), {0, L"7"}},
        {"-1", Scalar(L"FEM_ElementRefinementLevel", L"-1"), {0, L"-1"}},
        {"missing", L"", {3, L"0"}},
        {"not an integer", Scalar(L"FEM_ElementRefinementLevel", L"3.5"), {3, L"0"}},
    };
    for (const auto& c : cases) {
        char level = 'x';
        const int result = Mesh(Item(c.body))->GetFEMElementRefinementLevel(level);
        EXPECT_EQ((Answer{result, AsText(static_cast<int>(static_cast<signed char>(level)))}),
                  c.expected)
            << c.name;
    }
    char level = 'x';
    EXPECT_EQ(Mesh(MeshItem())->GetFEMElementRefinementLevel(level), 0);
    EXPECT_EQ(level, 44);
}

std::wstring PointsText(const qrd_shared_array<QRD3DPoint>& points) {
    std::wstring out;
    for (const QRD3DPoint& p : points)
        out += L"(" + AsText(p.x) + L"," + AsText(p.y) + L"," + AsText(p.z) + L")";
    return out;
}

std::wstring LevelsText(const qrd_shared_array<QRDDistanceRefinementLevel>& levels) {
    std::wstring out;
    for (const QRDDistanceRefinementLevel& l : levels)
        out += L"{" + AsText(l.distance) + L"," + AsText(l.level) + L"}";
    return out;
}

TEST(LocalMesh, PointsComeInTriples) {
    const struct {
        const char* name;
        std::wstring body;
        std::wstring expected;
    } cases[] = {
        {"six", List(L"Points", {L"1", L"2", L"3", L"4", L"5", L"6"}), L"(1,2,3)(4,5,6)"},
        {"three", List(L"Points", {L"-1", L"0.5", L"9"}), L"(-1,0.5,9)"},
        {"four", List(L"Points", {L"1", L"2", L"3", L"4"}), L""},
        {"none", List(L"Points", {}), L""},
        {"absent", L"", L""},
        // The values before the first that does not convert count.
        {"three before a word", List(L"Points", {L"1", L"2", L"3", L"x", L"5", L"6"}), L"(1,2,3)"},
    };
    for (const auto& c : cases) {
        qrd_shared_array<QRD3DPoint> points;
        points.push_back(QRD3DPoint{7, 7, 7});
        EXPECT_EQ(Mesh(Item(c.body))->GetPoints(points), 0) << c.name;
        EXPECT_EQ(PointsText(points), c.expected) << c.name;
    }
    qrd_shared_array<QRD3DPoint> points;
    Mesh(MeshItem())->GetPoints(points);
    EXPECT_EQ(PointsText(points), L"(1,2,3)(4,5,6)");
}

TEST(LocalMesh, DistanceLevelsComeInPairs) {
    const struct {
        const char* name;
        std::wstring body;
        std::wstring expected;
    } cases[] = {
        {"levels truncated toward zero",
         List(L"DistanceRefinementLevels", {L"0.5", L"2.9", L"1.5", L"-1.7"}), L"{0.5,2}{1.5,-1}"},
        // A level that is no integer in range reads 0.
        {"levels out of range", List(L"DistanceRefinementLevels", {L"1", L"nan", L"2", L"-1e20"}),
         L"{1,0}{2,0}"},
        {"three", List(L"DistanceRefinementLevels", {L"0.5", L"2", L"1"}), L""},
        {"absent", L"", L""},
    };
    for (const auto& c : cases) {
        qrd_shared_array<QRDDistanceRefinementLevel> levels;
        levels.push_back(QRDDistanceRefinementLevel{7, 7});
        EXPECT_EQ(Mesh(Item(c.body))->GetDistanceRefinementLevels(levels), 0) << c.name;
        EXPECT_EQ(LevelsText(levels), c.expected) << c.name;
    }
    qrd_shared_array<QRDDistanceRefinementLevel> levels;
    Mesh(MeshItem())->GetDistanceRefinementLevels(levels);
    EXPECT_EQ(LevelsText(levels), L"{0.5,2}{1.5,-1}");
}

TEST(LocalMesh, SelectionLists) {
    const boost::shared_ptr<IM> mesh = Mesh(MeshItem());
    const boost::shared_ptr<IM> partial = Mesh(Item(List(L"Faces_Keys", {L"1", L"x", L"3"})));
    qrd_shared_array<int32_t> faces = Ids({9}), edges = Ids({9});
    EXPECT_EQ(mesh->GetFacesKeys(faces), 0);
    EXPECT_EQ(mesh->GetEdgesKeys(edges), 0);
    EXPECT_EQ(Join(faces), L"41 42");
    EXPECT_EQ(Join(edges), L"43");
    // An absent list empties; a list with a word keeps what came before it.
    EXPECT_EQ(partial->GetFacesKeys(faces), 0);
    EXPECT_EQ(partial->GetEdgesKeys(edges), 0);
    EXPECT_EQ(Join(faces), L"1");
    EXPECT_EQ(Join(edges), L"");

    qrd_shared_array<_GUID> bodies;
    bodies.push_back(qrd_test::kSentinelGuid);
    EXPECT_EQ(mesh->GetBodiesIDs(bodies), 0);
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(qrd_test::GuidText(bodies[0]), L"00000009-0000-0000-0000-000000000000");
    EXPECT_EQ(qrd_test::GuidText(bodies[1]), L"00000000-0000-0000-0000-000000000000");
    EXPECT_EQ(partial->GetBodiesIDs(bodies), 0);
    EXPECT_TRUE(bodies.empty());
}

TEST(LocalMesh, ChannelTable) {
    const std::wstring distances = List(L"ChannelRefinementTableDistances", {L"0.1", L"0.2"});
    const std::wstring levels = List(L"ChannelRefinementTableLevels", {L"1"});
    const struct {
        const char* name;
        CQRDProjectSettings node;
        int result;
        std::wstring distances;
        std::wstring levels;
    } cases[] = {
        {"shared file", MeshItem(), 0, L"0.1 0.2", L"1 2"},
        // The two lengths are not compared.
        {"both", Item(distances + levels), 0, L"0.1 0.2", L"1"},
        {"levels missing", Item(distances), 3, L"0.1 0.2", L""},
        {"distances missing", Item(levels), 3, L"", L""},
        {"neither", Item(L""), 3, L"", L""},
    };
    for (const auto& c : cases) {
        qrd_shared_array<double> d, l;
        d.push_back(7.0);
        l.push_back(7.0);
        EXPECT_EQ(Mesh(c.node)->GetChannelRefinementTable(d, l), c.result) << c.name;
        EXPECT_EQ(Join(d), c.distances) << c.name;
        EXPECT_EQ(Join(l), c.levels) << c.name;
    }
}

TEST(LocalMesh, RegionUuidsSkipChildrenWithoutOne) {
    EXPECT_EQ(Join(Mesh(MeshItem())->GetFEMLocalMeshRegionUuids()), L"region-a region-c");
    EXPECT_TRUE(Mesh(Item(L""))->GetFEMLocalMeshRegionUuids().empty());
}

}  // namespace
