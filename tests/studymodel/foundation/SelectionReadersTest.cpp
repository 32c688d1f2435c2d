/*
 * Feeds hand-built selection nodes to the readers that turn them into face and body proxies, then
 * checks the results, their order and the calls made to a fake database. The nodes come from task
 * text, so loading that text is part of the path. The readers add to a list or map owned by the
 * caller, and a face or body met again gains a feature index instead of a second proxy. Call
 * counts in the fake tell which answers the readers asked for.
 */
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "QRDGuid.h"
#include "foundation/CQRDProjectSettings.h"
#include "foundation/CSolverBody.h"
#include "foundation/CSolverFace.h"
#include "project/RegisterSolverFace.h"
#include "studymodel/fakes/FakeGeometryDatabase.h"

namespace {

// Data1 lies little-endian in memory, so by bytes kLow (0x100) orders before
// kHigh (0x1) although it is the larger number.
const wchar_t kLow[] = L"00000100-0000-0000-0000-000000000000";
const wchar_t kHigh[] = L"00000001-0000-0000-0000-000000000000";
// Its first fifteen bytes are zero, so it orders before kLow, whose second byte in memory is 1.
const wchar_t kThird[] = L"00000000-0000-0000-0000-0000000000AB";

_GUID Guid(const wchar_t* text) { return guid_utils::BuildGUIDFromString(text); }
bool Same(const _GUID& a, const _GUID& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A feature node with the given list attributes.
CQRDProjectSettings Node(const std::vector<std::pair<std::wstring, std::vector<std::wstring>>>& lists) {
    std::wstring text = L"h1\nh2\n";
    for (const auto& [name, words] : lists) {
        // The size has to equal the number of words, because the reader takes that many and then
        // one closing word. The blank ahead of the closing tag keeps it from becoming the end of
        // the last value.
        text += L"<" + name + L" size=\"" + std::to_wstring(words.size()) + L"\">";
        for (const auto& w : words) text += L" " + w;
        text += L" </" + name + L">\n";
    }
    text += L"</settings>\n";
    CQRDProjectSettings node;
    EXPECT_TRUE(node.LoadFromText(text.c_str()));
    return node;
}

std::vector<int32_t> Indices(const IQRDSlvFace& face) {
    qrd_shared_array<int32_t> out;
    EXPECT_EQ(face.GetFeatureIndices(out), eOK);
    return std::vector<int32_t>(out.begin(), out.end());
}
std::vector<int32_t> Indices(const IQRDSlvBody& body) {
    qrd_shared_array<int32_t> out;
    EXPECT_EQ(body.GetFeatureIndices(out), eOK);
    return std::vector<int32_t>(out.begin(), out.end());
}

// The face ids of the list, in list order, each with its feature indices.
std::vector<std::pair<int, std::vector<int32_t>>> Faces(const qrd::detail::SolverFaceList& list) {
    std::vector<std::pair<int, std::vector<int32_t>>> faces;
    for (const auto& face : list) {
        int id = -1;
        EXPECT_EQ(face->GetId(id), eOK);
        faces.emplace_back(id, Indices(*face));
    }
    return faces;
}

std::vector<int32_t> Values(const qrd_shared_array<int32_t>& a) {
    return std::vector<int32_t>(a.begin(), a.end());
}

class SelectionReaders : public ::testing::Test {
protected:
    // The second value of an entry says whether the database has an object for the body, the third
    // is its effective geometry flag. kHigh lacks the flag and kThird the object, so the tests can
    // tell the two answers apart.
    SelectionReaders() : fake(boost::make_shared<FakeGeometryDatabase>()), db(fake) {
        fake->AddBody(Guid(kLow), {{3, 7, 9, 5}, true, true, 0});
        fake->AddBody(Guid(kHigh), {{11, 12}, true, false, 0});
        fake->AddBody(Guid(kThird), {{}, false, true, 0});  // known, but without an object
    }

    // Declared ahead of db, which is initialised from it. Both point to one object, so calls made
    // through db show in the counts read through fake.
    boost::shared_ptr<FakeGeometryDatabase> fake;
    boost::shared_ptr<IQRDGeometryDatabase> db;
};

// The arguments are feature index, face id, excluded ids, whether to apply them, and the list. A
// new face id is appended with its index; a known one keeps its place and gains the index only if
// it lacks it, so 8 ends with {0, 1}.
TEST(RegisterSolverFace, OneProxyPerFaceInFirstRegistrationOrder) {
    qrd::detail::SolverFaceList faces;
    const std::set<int> excluded{4};
    RegisterSolverFace(0, 8, excluded, false, faces);
    RegisterSolverFace(0, 2, excluded, false, faces);
    RegisterSolverFace(1, 8, excluded, false, faces);
    RegisterSolverFace(1, 8, excluded, false, faces);  // the index once
    RegisterSolverFace(0, 8, excluded, false, faces);  // 0 is there already
    RegisterSolverFace(2, 4, excluded, true, faces);   // excluded: nothing
    RegisterSolverFace(3, 4, excluded, false, faces);  // not applied: registered
    const std::vector<std::pair<int, std::vector<int32_t>>> expected{
        {8, {0, 1}}, {2, {0}}, {4, {3}}};
    EXPECT_EQ(Faces(faces), expected);
    // Proxies answer their own interface through the list's pointers.
    boost::shared_ptr<IQRDSlvFace> face;
    // The request carries the address of the pointer to fill, and that pointer's type selects the
    // interface.
    boost::any request(&face);
    EXPECT_EQ(faces.front()->QueryInterface(request), eOK);
    EXPECT_EQ(face, faces.front());
}

// The first node gives 5 and 3 from the key, the repeated 5 adding nothing, then 7 from the body
// whose faces are 3, 7, 9 and 5. The second node adds index 1 to 7 and appends face 1 at the end.
TEST_F(SelectionReaders, FaceSelectionRegistersKeyIdsThenBodyFaces) {
    const CQRDProjectSettings first = Node({{L"Faces_Keys", {L"5", L"3", L"5"}},
                                            {L"Excluded_Faces_Keys", {L"3", L"9"}},
                                            {L"BodiesIDs", {kLow}}});
    const CQRDProjectSettings second = Node({{L"Faces_Keys", {L"7", L"1"}}});
    qrd::detail::SolverFaceList faces;
    EXPECT_EQ(first.ReadFaceSelection(db, 0, faces, L"Faces_Keys", true), eOK);
    EXPECT_EQ(second.ReadFaceSelection(db, 1, faces, L"Faces_Keys", true), eOK);
    // 3 is listed under the key and stays although excluded; of the body's
    // faces 3 and 9 are left out, 5 exists already.
    const std::vector<std::pair<int, std::vector<int32_t>>> expected{
        {5, {0}}, {3, {0}}, {7, {0, 1}}, {1, {1}}};
    EXPECT_EQ(Faces(faces), expected);
    EXPECT_EQ(fake->CallCount("GetBodyFaceIds"), 1);
}

// The key passed in decides which list is read, so 5 does not appear. With the last argument false
// the node's body is ignored and the database is not asked for its faces.
TEST_F(SelectionReaders, FaceSelectionWithoutBodiesOrWithAnotherKey) {
    const CQRDProjectSettings node = Node({{L"Faces_Keys", {L"5"}},
                                           {L"Inlet_Faces_Keys", {L"6", L"x", L"8"}},
                                           {L"BodiesIDs", {kLow}}});
    qrd::detail::SolverFaceList faces;
    EXPECT_EQ(node.ReadFaceSelection(db, 2, faces, L"Inlet_Faces_Keys", false), eOK);
    // The list ends at the value that does not convert.
    EXPECT_EQ(Faces(faces), (std::vector<std::pair<int, std::vector<int32_t>>>{{6, {2}}}));
    EXPECT_EQ(fake->CallCount("GetBodyFaceIds"), 0);
    // A key the node lacks counts as an empty selection, not as a failure.
    EXPECT_EQ(node.ReadFaceSelection(db, 3, faces, L"Missing_Key", false), eOK);
    EXPECT_EQ(faces.size(), 1u);
}

// A null database fails the whole call, even for face ids that stand in the node and need no
// lookup, and the caller's containers stay as they were.
TEST_F(SelectionReaders, NullDatabaseReadsNothing) {
    const CQRDProjectSettings node = Node({{L"Faces_Keys", {L"5"}}, {L"BodiesIDs", {kLow}}});
    qrd::detail::SolverFaceList faces;
    qrd::detail::SolverBodyMap bodies;
    const boost::shared_ptr<IQRDGeometryDatabase> none;
    EXPECT_EQ(node.ReadFaceSelection(none, 0, faces, L"Faces_Keys", true), eFailed);
    EXPECT_EQ(node.ReadBodySelection(none, 0, true, bodies), eFailed);
    RegisterSolverBody(Guid(kLow), none, 0, 1.0, false, bodies, false);
    EXPECT_TRUE(faces.empty());
    EXPECT_TRUE(bodies.empty());
}

// Volumes belong to bodies by position in the two lists: kHigh gets 2.5, kLow gets 4 and kThird,
// past the end of the volumes, gets 0. The map is ordered by the bytes of the id, not by the
// node's order. With the flag false no body object is fetched, yet the effective flag still
// follows the database.
TEST_F(SelectionReaders, BodySelectionVolumesFlagsAndByteOrder) {
    const CQRDProjectSettings node = Node({{L"BodiesIDs", {kHigh, kLow, kThird}},
                                           {L"BodiesVolumes", {L"2.5", L"4"}}});
    qrd::detail::SolverBodyMap bodies;
    EXPECT_EQ(node.ReadBodySelection(db, 6, false, bodies), eOK);
    ASSERT_EQ(bodies.size(), 3u);
    EXPECT_EQ(fake->CallCount("GetBody"), 0);

    const struct {
        const wchar_t* guid;
        double volume;
        bool effective;
    } expected[] = {{kThird, 0.0, true}, {kLow, 4.0, true}, {kHigh, 2.5, false}};
    auto it = bodies.begin();
    for (const auto& e : expected) {
        SCOPED_TRACE(e.guid);
        ASSERT_NE(it, bodies.end());
        EXPECT_TRUE(Same(it->first, Guid(e.guid)));
        const IQRDSlvBody& body = *it->second;
        _GUID guid{};
        body.GetGUID(guid);
        EXPECT_TRUE(Same(guid, Guid(e.guid)));
        double volume = -1;
        EXPECT_EQ(body.GetVolume(volume), eOK);
        EXPECT_EQ(volume, e.volume);
        bool flag = !e.effective;
        EXPECT_EQ(body.GetEffectiveGeometryFlag(flag), eOK);
        EXPECT_EQ(flag, e.effective);
        EXPECT_EQ(body.GetStateFlag(flag), eOK);
        EXPECT_FALSE(flag);
        // Starts non-empty to show that the getter resets the pointer when the proxy holds no
        // object.
        boost::shared_ptr<IQRDTopolBody> object(new FakeTopolBody(_GUID{}));
        EXPECT_EQ(body.GetGeometryBody(object), eOK);
        EXPECT_FALSE(object);  // the database was not asked
        EXPECT_EQ(Indices(body), std::vector<int32_t>{6});
        ++it;
    }
}

// kLow has an object, kThird is known without one and the last id is unknown. GetBody is asked for
// all three, the effective flag only for the body that is kept.
TEST_F(SelectionReaders, AskingTheDatabaseLeavesOutBodiesItCannotGive) {
    const CQRDProjectSettings node =
        Node({{L"BodiesIDs", {kLow, kThird, L"00000000-0000-0000-0000-0000000000FF"}}});
    qrd::detail::SolverBodyMap bodies;
    EXPECT_EQ(node.ReadBodySelection(db, 0, true, bodies), eOK);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(fake->CallCount("GetBody"), 3);
    EXPECT_EQ(fake->CallCount("GetBodyEffectiveFlag"), 1);
    boost::shared_ptr<IQRDTopolBody> object;
    bodies.begin()->second->GetGeometryBody(object);
    ASSERT_TRUE(object);
    EXPECT_TRUE(Same(static_cast<FakeTopolBody&>(*object).guid(), Guid(kLow)));
}

// A body already in the map keeps its proxy, object and first volume. Index 4 comes first, 2 is
// added once although the node names the body twice, and the second 4 adds nothing, which gives
// {4, 2}.
TEST_F(SelectionReaders, LaterRegistrationsAddIndicesAndDecideTheStateFlag) {
    qrd::detail::SolverBodyMap bodies;
    RegisterSolverBody(Guid(kLow), db, 4, 1.5, true, bodies, true);
    const CQRDProjectSettings node =
        Node({{L"BodiesIDs", {kLow, kLow}}, {L"BodiesVolumes", {L"9", L"9"}}});
    const boost::shared_ptr<IQRDSlvBody> proxy = bodies.begin()->second;
    bool state = false;
    bool effective = true;
    proxy->GetStateFlag(state);
    proxy->GetEffectiveGeometryFlag(effective);
    EXPECT_TRUE(state);
    EXPECT_FALSE(effective);  // a set state flag hides the database's answer

    EXPECT_EQ(node.ReadBodySelection(db, 2, true, bodies), eOK);
    RegisterSolverBody(Guid(kLow), db, 4, 7.0, true, bodies, false);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies.begin()->second, proxy);
    EXPECT_EQ(Indices(*proxy), (std::vector<int32_t>{4, 2}));
    proxy->GetStateFlag(state);
    proxy->GetEffectiveGeometryFlag(effective);
    EXPECT_FALSE(state);
    EXPECT_TRUE(effective);
    double volume = 0;
    proxy->GetVolume(volume);
    EXPECT_EQ(volume, 1.5);  // the first registration's
    EXPECT_EQ(fake->CallCount("GetBody"), 1);
}

// Unlike ReadFaceSelection, this applies exclusions to the ids under the key too and keeps
// repeats. Behind the 42 come 5 and 5 from the key, 7, 9 and 5 from kLow, then 11 and 12 from
// kHigh.
TEST_F(SelectionReaders, CollectFaceIdsAppendsWithDuplicatesAndExclusions) {
    const CQRDProjectSettings node = Node({{L"Faces_Keys", {L"5", L"3", L"5"}},
                                           {L"Excluded_Faces_Keys", {L"3"}},
                                           {L"BodiesIDs", {kLow, kHigh}}});
    qrd_shared_array<int32_t> ids;
    ids.push_back(42);
    node.CollectFaceIds(db, ids);
    EXPECT_EQ(Values(ids), (std::vector<int32_t>{42, 5, 5, 7, 9, 5, 11, 12}));
}

TEST_F(SelectionReaders, CollectFaceIdsEdgeCases) {
    // One value that does not convert discards its whole list: the x beside the excluded 3 lets 3
    // through, and the x beside face 3 drops that face too, where ReadFaceSelection keeps the ids
    // ahead of a bad one.
    const struct {
        const char* name;
        CQRDProjectSettings node;
        bool withDatabase;
        std::vector<int32_t> ids;
    } cases[] = {
        {"bad exclusion value: nothing excluded",
         Node({{L"Faces_Keys", {L"3", L"4"}}, {L"Excluded_Faces_Keys", {L"3", L"x"}}}), true,
         {3, 4}},
        {"bad face id: no listed faces, bodies still read",
         Node({{L"Faces_Keys", {L"3", L"x"}}, {L"BodiesIDs", {kHigh}}}), true, {11, 12}},
        {"no database: bodies skipped",
         Node({{L"Faces_Keys", {L"3"}}, {L"BodiesIDs", {kHigh}}}), false, {3}},
        {"nothing selected", Node({}), true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qrd_shared_array<int32_t> ids;
        c.node.CollectFaceIds(c.withDatabase ? db : nullptr, ids);
        EXPECT_EQ(Values(ids), c.ids);
    }
}

}  // namespace
