/*
 * Checks the geometry database interfaces in two ways: the virtual table slot of selected methods,
 * and the path from the project's reader names to those table entries. The slot test needs no
 * object. The other test fills a fake with one face, one body key and two entry lists, calls it
 * through a base reference, and finally compares the fake's call log with the expected table
 * names.
 */
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <cstring>

#include "VtableSlot.h"
#include "foundation/IQRDGeometryDatabase.h"
#include "studymodel/fakes/FakeGeometryDatabase.h"

namespace {

// The slot numbers depend on the order in which the interfaces declare their virtual methods. A
// virtual added ahead of GetFaceById, for example, would move it off 48 and fail here.
TEST(GeometryDatabaseInterface, TableOrder) {
    EXPECT_EQ(SlotOf(&IQRDGeometryDatabase::GetFaceEntries), 3u);
    EXPECT_EQ(SlotOf(&IQRDGeometryDatabase::GetOpeningFaceEntries), 6u);
    EXPECT_EQ(SlotOf(&IQRDGeometryDatabase::GetFaceById), 48u);
    EXPECT_EQ(SlotOf(&IQRDGeometryDatabase::GetTopolFace), 49u);
    EXPECT_EQ(SlotOf(&IQRDGeometryDatabase::GetFaceWithBody), 50u);
    EXPECT_EQ(SlotOf(&IQRDGeometryDatabase::GetFaceBodyGUID), 52u);
    EXPECT_EQ(SlotOf(&IQRDGeometryDatabase::GetBodyFaceIds), 54u);
    EXPECT_EQ(SlotOf(&IQRDGeometryDatabase::GetBody), 56u);
    EXPECT_EQ(SlotOf(&IQRDGeometryDatabase::GetBodyEffectiveFlag), 57u);
    EXPECT_EQ(SlotOf(&IQRDGeometryDatabase::GetBodyGUIDByKey), 59u);
    EXPECT_EQ(SlotOf(&IQRDTopolFace::GetMeasure), 4u);
    EXPECT_EQ(SlotOf(&IQRDTopolFace::GetNormal), 5u);
}

// The project's names reach the same entries of the table.
TEST(GeometryDatabaseInterface, ReaderNamesCallTheTableEntries) {
    const _GUID body = guid_utils::BuildGUIDFromString(L"00000000-0000-0000-0000-000000000001");
    const boost::shared_ptr<FakeGeometryDatabase> fake = boost::make_shared<FakeGeometryDatabase>();
    fake->AddFace(4, 2.5, 0, 0, 3, body);
    fake->AddBodyKey(90, body);
    fake->SetFaceEntries(4, 2);
    fake->SetOpeningFaceEntries(4, 1);
    IQRDGeometryDatabase& db = *fake;

    boost::shared_ptr<IQRDTopolFace> face;
    EXPECT_EQ(db.GetFace(4, face), 0);
    ASSERT_EQ(face, fake->face(4));
    EXPECT_EQ(face->GetMeasure(), 2.5);
    EXPECT_NE(db.GetFace(5, face), 0);

    _GUID resolved{};
    EXPECT_EQ(db.ResolveBodyKey(90, resolved), 0);
    EXPECT_EQ(std::memcmp(&resolved, &body, sizeof body), 0);
    // 4 is known as a face id but not as a body key; only 90 was registered, so the lookup must
    // fail.
    EXPECT_NE(db.ResolveBodyKey(4, resolved), 0);

    qrd_shared_array<int32_t> entries;
    EXPECT_EQ(db.GetFaceData(4, entries), 0);
    EXPECT_EQ(entries.size(), 2u);
    EXPECT_EQ(db.GetOpeningFaceData(4, entries), 0);
    EXPECT_EQ(entries.size(), 1u);

    // The log keeps call order and counts failed lookups too: face 5 and key 4 each add an entry,
    // hence the doubled names.
    EXPECT_EQ(fake->calls(),
              (std::vector<std::string>{"GetFaceById", "GetFaceById", "GetBodyGUIDByKey",
                                        "GetBodyGUIDByKey", "GetFaceEntries",
                                        "GetOpeningFaceEntries"}));
    // Entries the model never calls answer "not implemented".
    EXPECT_EQ(db.Reserved01(), eNotImplemented);
}

}  // namespace
