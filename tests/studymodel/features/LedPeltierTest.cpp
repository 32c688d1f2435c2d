#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "../fakes/FakeGeometryDatabase.h"
#include "DeviceTestSupport.h"
#include "features/CLed.h"

namespace {

using qrd_test::Answer;
using qrd_test::DeviceItem;
using qrd_test::Getter;
using qrd_test::Handed;
using qrd_test::Ids;
using qrd_test::InlineItem;
using qrd_test::Join;
using qrd_test::List;
using qrd_test::Scalar;

typedef std::function<Answer(const CQRDProjectSettings&)> Op;

const _GUID kBox = {0xB0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

TEST(LedPeltier, Scalars) {
    const CQRDString text(L"sentinel");
    const _GUID guid = qrd_test::kSentinelGuid;
    const Op led_item = Getter<CLed>(&IQRDLed::GetLEDSubstUUID, text);
    const Op led_geom = Getter<CLed>(&IQRDLed::GetGeomUUID, guid);
    const Op led_node = Getter<CLed>(&IQRDLed::GetActiveNode, 777);
    const Op pe_item = Getter<CPeltierElement>(&IQRDPeltierElement::GetPeltierElementUUID, text);
    const Op pe_geom = Getter<CPeltierElement>(&IQRDPeltierElement::GetGeomUUID, guid);
    const CQRDProjectSettings led = DeviceItem(L"LEDCollection", L"LED");
    const CQRDProjectSettings peltier = DeviceItem(L"PeltierElementCollection", L"PeltierElement");
    const CQRDProjectSettings empty = InlineItem(L"C", L"I", L"");
    const auto item = [](const std::wstring& body) { return InlineItem(L"C", L"I", body); };
    qrd_test::CheckGetters({
        {"led item", led_item, led, {0, L"led-item"}},
        {"led item missing", led_item, empty, {3, L""}},
        {"led geometry", led_geom, led, {0, L"00000007-0000-0000-0000-000000000000"}},
        {"led geometry from guid",
         led_geom,
         item(Scalar(L"GUID", L"00000001-0000-0000-0000-000000000000")),
         {0, L"00000001-0000-0000-0000-000000000000"}},
        {"led geometry neither", led_geom, empty, {12, qrd_test::GuidText(guid)}},
        {"active node", led_node, led, {0, L"3"}},
        // Nothing to hand out: the caller's value stays, and still 0.
        {"active node missing", led_node, empty, {0, L"777"}},
        {"active node not an integer", led_node, item(Scalar(L"ActiveNode", L"x")), {0, L"777"}},
        {"peltier item", pe_item, peltier, {0, L"peltier-item"}},
        {"peltier item missing", pe_item, empty, {12, L""}},
        {"peltier geometry", pe_geom, peltier, {0, L"00000008-0000-0000-0000-000000000000"}},
        {"peltier geometry neither", pe_geom, empty, {12, qrd_test::GuidText(guid)}},
    });
}

TEST(LedPeltier, LedReservedOperationsAnswerZero) {
    const boost::shared_ptr<IQRDLed> led =
        Handed<CLed, IQRDLed>(DeviceItem(L"LEDCollection", L"LED"));
    const int results[] = {led->Reserved2(),  led->Reserved4(), led->Reserved5(),
                           led->Reserved6(),  led->Reserved7(), led->Reserved8(),
                           led->Reserved10(), led->Reserved11()};
    for (const int r : results) EXPECT_EQ(r, 0);
}

TEST(LedPeltier, LedFaces) {
    const auto database = boost::make_shared<FakeGeometryDatabase>();
    struct Case {
        const char* name;
        std::wstring body;
        boost::shared_ptr<IQRDGeometryDatabase> database;
        qrd_shared_array<int32_t> top;
        qrd_shared_array<int32_t> faces;
        Answer expectedTop;
        std::wstring expectedFaces;
    };
    const std::wstring faces = List(L"Faces_Keys", {L"5", L"6", L"7"});
    const Case cases[] = {
        {"null database",
         List(L"Top_Faces_Keys", {L"5"}) + faces,
         nullptr,
         Ids({1}),
         Ids({2}),
         {11, L"1"},
         L"2"},
        {"top and faces",
         List(L"Top_Faces_Keys", {L"5"}) + faces,
         database,
         Ids({}),
         Ids({}),
         {0, L"5"},
         L"5 6 7"},
        {"no top faces, empty arrays", faces, database, Ids({}), Ids({}), {0, L""}, L""},
        // The caller's top faces stand when the key is absent.
        {"no top faces, caller ids", faces, database, Ids({1, 2}), Ids({}), {0, L"1 2"}, L"5 6 7"},
        {"empty top list",
         List(L"Top_Faces_Keys", {}) + faces,
         database,
         Ids({1}),
         Ids({9}),
         {0, L""},
         L"9"},
        // Present, so taken as far as it reads.
        {"top partly numbers",
         List(L"Top_Faces_Keys", {L"5", L"x"}) + faces,
         database,
         Ids({1, 2, 3}),
         Ids({}),
         {0, L"5"},
         L"5 6 7"},
        {"faces not numbers",
         List(L"Top_Faces_Keys", {L"5"}) + List(L"Faces_Keys", {L"x"}),
         database,
         Ids({}),
         Ids({9}),
         {0, L"5"},
         L"9"},
    };
    for (const Case& c : cases) {
        qrd_shared_array<int32_t> top = c.top;
        qrd_shared_array<int32_t> facesOut = c.faces;
        const int result = Handed<CLed, IQRDLed>(InlineItem(L"C", L"I", c.body))
                               ->GetFaces(c.database, top, facesOut);
        EXPECT_EQ((Answer{result, Join(top)}), c.expectedTop) << c.name;
        EXPECT_EQ(Join(facesOut), c.expectedFaces) << c.name;
    }
    qrd_shared_array<CQRDString> bodies = qrd_test::Texts({L"a", L"b"});
    EXPECT_EQ((Handed<CLed, IQRDLed>(InlineItem(L"C", L"I", L""))->GetBodiesIDs(bodies)), 0);
    EXPECT_TRUE(bodies.empty());
    EXPECT_EQ((Handed<CLed, IQRDLed>(DeviceItem(L"LEDCollection", L"LED"))->GetBodiesIDs(bodies)),
              0);
    EXPECT_EQ(Join(bodies), L"00000006-0000-0000-0000-000000000000");
}

// A box around the origin: face 1 on top; its four sides come before the
// bottom in the body's face list, so a test that took any non-parallel face
// would stop at a side.
struct Box {
    boost::shared_ptr<FakeGeometryDatabase> database = boost::make_shared<FakeGeometryDatabase>();

    // bottom: the bottom face's normal; the top's normal is scaled, not unit.
    explicit Box(double bx, double by, double bz, std::vector<int32_t> order = {1, 3, 4, 5, 6, 2}) {
        database->AddFace(1, 1.0, 0, 0, 5.0, kBox);
        database->AddFace(3, 1.0, 1, 0, 0, kBox);
        database->AddFace(4, 1.0, -1, 0, 0, kBox);
        database->AddFace(5, 1.0, 0, 1, 0, kBox);
        database->AddFace(6, 1.0, 0, -1, 0, kBox);
        database->AddFace(2, 1.0, bx, by, bz, kBox);
        FakeGeometryDatabase::Body body;
        body.faceIds = std::move(order);
        database->AddBody(kBox, body);
    }
};

TEST(LedPeltier, PeltierFindsTheOppositeFace) {
    const double tilt = 0.001;                // -cos(tilt) = -0.9999995, outside 2^-23
    const double inside = std::sqrt(2.0e-8);  // -cos(inside) = -1 + 1e-8, inside
    struct Case {
        const char* name;
        Box box;
        std::wstring body;
        std::wstring expectedOpposite;
        std::wstring expectedSelected;
    };
    const std::wstring top = List(L"Faces_Keys", {L"1", L"3"});
    const Case cases[] = {
        {"top finds the bottom", Box(0, 0, -2.0), top, L"90 2", L"91 1"},
        {"tilted by a thousandth of a radian", Box(std::sin(tilt), 0, -std::cos(tilt)), top, L"90",
         L"91 1"},
        {"tilted within the band", Box(std::sin(inside), 0, -std::cos(inside)), top, L"90 2",
         L"91 1"},
        {"no opposite face", Box(0, 0, 1.0), top, L"90", L"91 1"},
        // Ids the database does not know are passed over.
        {"unknown ids in the body", Box(0, 0, -1.0, {77, 3, 2}), top, L"90 2", L"91 1"},
        {"selected face unknown", Box(0, 0, -1.0), List(L"Faces_Keys", {L"42"}), L"90", L"91 42"},
        {"side finds the other side", Box(0, 0, -1.0), List(L"Faces_Keys", {L"4"}), L"90 3",
         L"91 4"},
        {"no faces", Box(0, 0, -1.0), L"", L"90", L"91"},
    };
    for (const Case& c : cases) {
        qrd_shared_array<int32_t> opposite = Ids({90});
        qrd_shared_array<int32_t> selected = Ids({91});
        // The database handed to the call counts, not the feature's own.
        const boost::shared_ptr<IQRDPeltierElement> peltier =
            Handed<CPeltierElement, IQRDPeltierElement>(InlineItem(L"C", L"I", c.body));
        EXPECT_EQ(peltier->GetFaces(c.box.database, opposite, selected), 0) << c.name;
        EXPECT_EQ(Join(opposite), c.expectedOpposite) << c.name;
        EXPECT_EQ(Join(selected), c.expectedSelected) << c.name;
    }
}

TEST(LedPeltier, PeltierWithoutDatabase) {
    qrd_shared_array<int32_t> opposite = Ids({90});
    qrd_shared_array<int32_t> selected = Ids({91});
    const Box box(0, 0, -1.0);
    const boost::shared_ptr<IQRDPeltierElement> peltier =
        Handed<CPeltierElement, IQRDPeltierElement>(
            DeviceItem(L"PeltierElementCollection", L"PeltierElement"), box.database);
    EXPECT_EQ(peltier->GetFaces(nullptr, opposite, selected), 11);
    EXPECT_EQ(Join(opposite), L"90");
    EXPECT_EQ(Join(selected), L"91");
    EXPECT_TRUE(box.database->calls().empty());
    EXPECT_EQ(peltier->GetFaces(box.database, opposite, selected), 0);
    EXPECT_EQ(Join(opposite), L"90 2");
    EXPECT_EQ(Join(selected), L"91 1");
}

}  // namespace
