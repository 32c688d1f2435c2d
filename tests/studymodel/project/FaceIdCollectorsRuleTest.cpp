// The face-id collectors read the condition kinds without building the
// conditions: on varied projects their ids must be those the rule gives when
// worked out from the condition and fan readers' own output.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "features/CBoundaryCondition.h"
#include "features/CFan.h"
#include "studymodel/fakes/FakeGeometryDatabase.h"
#include "studymodel/fakes/FakeProject.h"
#include "studymodel/project/BodyViewSupport.h"

using namespace reader_test;

namespace {

typedef boost::shared_ptr<IQRDGeometryDatabase> Database;

// Openings, non-openings, values no kind has, and texts that are no number.
const wchar_t* const kTypes[] = {L"0",   L"1",   L"2",   L"3",   L"100", L"101", L"102",
                                 L"103", L"200", L"201", L"202", L"301", L"302", L"303",
                                 L"400", L"-1",  L"7",   L"x",   L"1.5", nullptr};
const wchar_t* const kBodies[] = {L"00000000-0000-0000-0000-0000000000B1",
                                  L"00000000-0000-0000-0000-0000000000B2",
                                  L"00000000-0000-0000-0000-0000000000B3"};

// A fixed sequence, so each case is the same project every run.
class Draw {
public:
    explicit Draw(uint32_t seed) : m_state(seed * 2654435761u + 1u) {}
    int Below(int n) {
        m_state = m_state * 1664525u + 1013904223u;
        return static_cast<int>((m_state >> 8) % static_cast<uint32_t>(n));
    }
    bool Chance(int percent) { return Below(100) < percent; }
    std::vector<int> Faces(int pool, int most) {
        std::vector<int> ids(static_cast<std::size_t>(Below(most + 1)));
        for (int& id : ids) id = 1 + Below(pool);
        return ids;
    }

private:
    uint32_t m_state;
};

struct Case {
    const char* name;
    uint32_t seed;
    int conditions;
    int heatExchangers;
    int fans;
    int facePool;           // face ids 1..facePool
    bool database;          // else an empty pointer
    int openingPercent;     // faces the database has opening data for
    int faceDataPercent;    // faces it has face data for
    int topolPercent;       // faces it has a face object for (the rest: body only)
};

const Case kCases[] = {
    {"NoSections", 1, 0, 0, 0, 10, true, 100, 100, 100},
    {"ConditionsOnly", 2, 12, 0, 0, 20, true, 100, 100, 100},
    {"SharedFacesManyKinds", 3, 40, 0, 0, 8, true, 70, 60, 100},
    {"HeatExchangersAlone", 4, 0, 3, 0, 12, true, 80, 50, 100},
    {"ConditionsAndHeatExchangers", 5, 25, 2, 0, 15, true, 60, 60, 90},
    {"FansAppended", 6, 20, 1, 3, 15, true, 70, 70, 100},
    {"FansOverConditionFaces", 7, 30, 2, 2, 6, true, 50, 50, 80},
    {"DatabaseAnswersNothing", 8, 20, 2, 2, 15, true, 0, 0, 0},
    {"NoDatabase", 9, 20, 2, 2, 15, false, 100, 100, 100},
    // Most faces under one condition alone, so each condition's kind shows.
    {"FacesOfOneConditionEach", 11, 60, 2, 1, 1000, true, 90, 50, 100},
    {"Large", 10, 300, 5, 4, 60, true, 50, 50, 95},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

CQRDProjectSettings ConditionNode(Draw& draw, int pool) {
    Item item;
    const wchar_t* type = kTypes[draw.Below(static_cast<int>(std::size(kTypes)))];
    if (type) item.scalars.emplace_back(L"FlowConditionsTypes", type);
    if (draw.Chance(85)) item.intLists.emplace_back(L"Faces_Keys", draw.Faces(pool, 4));
    if (draw.Chance(30)) item.intLists.emplace_back(L"Excluded_Faces_Keys", draw.Faces(pool, 2));
    if (draw.Chance(30))
        item.textLists.emplace_back(L"BodiesIDs",
                                    std::vector<std::wstring>{kBodies[draw.Below(3)]});
    return item.Node();
}

// Inlets and outlets, either possibly missing; a heat exchanger may carry a
// kind of its own, which its conditions overwrite.
CQRDProjectSettings OpeningsNode(Draw& draw, int pool, bool heatExchanger) {
    Item item;
    if (draw.Chance(85)) item.intLists.emplace_back(L"Inlet_Faces_Keys", draw.Faces(pool, 3));
    if (draw.Chance(85)) item.intLists.emplace_back(L"Outlet_Faces_Keys", draw.Faces(pool, 3));
    if (heatExchanger && draw.Chance(50)) item.scalars.emplace_back(L"FlowConditionsTypes", L"302");
    return item.Node();
}

void Build(const Case& c, FakeProject& project, Database& db) {
    Draw draw(c.seed);
    CQRDProjectSettings& root = project.RootSettings();
    std::vector<CQRDProjectSettings> conditions;
    for (int k = 0; k < c.conditions; ++k) conditions.push_back(ConditionNode(draw, c.facePool));
    if (c.conditions > 0) AddSection(root, L"Features_BC", L"BC", Shape::kItems, conditions);
    std::vector<CQRDProjectSettings> exchangers;
    for (int k = 0; k < c.heatExchangers; ++k)
        exchangers.push_back(OpeningsNode(draw, c.facePool, true));
    if (c.heatExchangers > 0)
        AddSection(root, L"HeatExchangerCollection", L"HeatExchanger", Shape::kItems, exchangers);
    std::vector<CQRDProjectSettings> fans;
    for (int k = 0; k < c.fans; ++k) fans.push_back(OpeningsNode(draw, c.facePool, false));
    if (c.fans > 0) AddSection(root, L"Features_Fan", L"Fan", Shape::kItems, fans);

    if (!c.database) return;
    const auto fake = boost::make_shared<FakeGeometryDatabase>();
    std::vector<std::vector<int32_t>> bodyFaces(std::size(kBodies));
    for (int id = 1; id <= c.facePool; ++id) {
        const int body = draw.Below(static_cast<int>(std::size(kBodies)));
        bodyFaces[static_cast<std::size_t>(body)].push_back(id);
        if (draw.Chance(c.topolPercent)) fake->AddFace(id, 1, 0, 0, 1, Guid(kBodies[body]));
        if (draw.Chance(c.openingPercent)) fake->SetOpeningFaceEntries(id, 1 + draw.Below(2));
        if (draw.Chance(c.faceDataPercent)) fake->SetFaceEntries(id, 1 + draw.Below(2));
    }
    // One face with an empty answer: it counts as no data.
    fake->SetOpeningFaceEntries(1, 0);
    fake->SetFaceEntries(2, 0);
    for (std::size_t b = 0; b < std::size(kBodies); ++b)
        fake->AddBody(Guid(kBodies[b]), FakeGeometryDatabase::Body{bodyFaces[b]});
    db = fake;
}

bool HasEntries(int status, const qrd_shared_array<int32_t>& entries) {
    return status == 0 && !entries.empty();
}

// The rule worked out from the readers' own output: each face of the
// condition reader with the kinds of the conditions its indices name, then
// the fan reader's inlet and outlet faces.
struct ByReaders {
    std::vector<int> openings;
    std::vector<int> openingsByFaceData;
    std::vector<int> type302;
    std::vector<int> fanFaces;
};

ByReaders ReadByReaders(IQRDProjectProperties& project, const Database& db) {
    ByReaders out;
    qrd_shared_array<boost::shared_ptr<IQRDBoundaryCondition>> conditions;
    qrd_shared_array<boost::shared_ptr<IQRDSlvFace>> faces;
    project.GetBoundaryConditions(db, conditions, faces);
    for (const boost::shared_ptr<IQRDSlvFace>& face : faces) {
        int id = 0;
        face->GetId(id);
        qrd_shared_array<int32_t> indices;
        face->GetFeatureIndices(indices);
        bool opening = false;
        bool is302 = false;
        for (const int32_t index : indices) {
            if (index < 0 || static_cast<uint64_t>(index) >= conditions.size()) continue;
            int type = 0;
            if (conditions[static_cast<uint64_t>(index)]->GetFlowConditionsTypes(type) != 0)
                continue;
            is302 = is302 || type == 302;
            qrd_shared_array<int32_t> entries;
            if (!opening && db && IsFlowOpeningType(type))
                opening = HasEntries(db->GetOpeningFaceData(id, entries), entries);
        }
        if (opening) out.openings.push_back(id);
        if (is302) out.type302.push_back(id);
        qrd_shared_array<int32_t> entries;
        if (db && HasEntries(db->GetFaceData(id, entries), entries))
            out.openingsByFaceData.push_back(id);
    }
    qrd_shared_array<boost::shared_ptr<IQRDFan>> fans;
    qrd_shared_array<boost::shared_ptr<IQRDSlvFace>> inlets;
    qrd_shared_array<boost::shared_ptr<IQRDSlvFace>> outlets;
    project.GetFans(db, fans, inlets, outlets);
    for (const auto* list : {&inlets, &outlets}) {
        for (const boost::shared_ptr<IQRDSlvFace>& face : *list) {
            int id = 0;
            face->GetId(id);
            out.fanFaces.push_back(id);
        }
    }
    out.openings.insert(out.openings.end(), out.fanFaces.begin(), out.fanFaces.end());
    out.openingsByFaceData.insert(out.openingsByFaceData.end(), out.fanFaces.begin(),
                                  out.fanFaces.end());
    return out;
}

std::vector<int> Ids(const qrd_shared_array<int>& ids) {
    return std::vector<int>(ids.begin(), ids.end());
}

class FaceIdCollectorsRule : public ::testing::TestWithParam<Case> {};

TEST_P(FaceIdCollectorsRule, IdsAreThoseOfTheReadersOutput) {
    const Case& c = GetParam();
    const boost::shared_ptr<FakeProject> project = FakeProject::Create();
    Database db;
    Build(c, *project, db);
    const ByReaders expected = ReadByReaders(*project, db);

    qrd_shared_array<int> ids;
    ids.push_back(-7);
    EXPECT_EQ(project->GetFlowOpeningFaceIds(db, ids), 0);
    EXPECT_EQ(Ids(ids), expected.openings);
    EXPECT_EQ(project->CollectFlowOpeningFaceIds(db, false, ids), 0);
    EXPECT_EQ(Ids(ids), expected.openings);
    EXPECT_EQ(project->CollectFlowOpeningFaceIds(db, true, ids), 0);
    EXPECT_EQ(Ids(ids), expected.openingsByFaceData);
    ids.push_back(-7);
    EXPECT_EQ(project->GetBoundaryConditionFaceIds(db, ids), 0);
    EXPECT_EQ(Ids(ids), expected.type302);

    // The face objects of the opening ids, up to the first the database
    // cannot give.
    std::vector<boost::shared_ptr<IQRDTopolFace>> objects;
    int status = 0;
    for (const int id : expected.openings) {
        boost::shared_ptr<IQRDTopolFace> face;
        if (!db || db->GetTopolFace(id, face) != 0 || !face) {
            status = 3;
            break;
        }
        objects.push_back(face);
    }
    qrd_shared_array<boost::shared_ptr<IQRDTopolFace>> faces;
    EXPECT_EQ(project->GetFlowOpeningFaces(db, faces), status);
    EXPECT_EQ(std::vector<boost::shared_ptr<IQRDTopolFace>>(faces.begin(), faces.end()), objects);
}

// The cases must reach what they are named for, or the comparison proves
// little: openings and type-302 faces found, fan faces appended.
TEST(FaceIdCollectorsRuleCases, CoverWhatTheyAreNamedFor) {
    int withOpenings = 0;
    int with302 = 0;
    int withFans = 0;
    for (const Case& c : kCases) {
        const boost::shared_ptr<FakeProject> project = FakeProject::Create();
        Database db;
        Build(c, *project, db);
        const ByReaders read = ReadByReaders(*project, db);
        withOpenings += read.openings.size() > read.fanFaces.size() ? 1 : 0;
        with302 += read.type302.empty() ? 0 : 1;
        withFans += read.fanFaces.empty() ? 0 : 1;
    }
    EXPECT_GE(withOpenings, 5);
    EXPECT_GE(with302, 4);
    EXPECT_GE(withFans, 3);
}

INSTANTIATE_TEST_SUITE_P(Projects, FaceIdCollectorsRule, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
