/*
 * Checks what initial conditions, regions and rotating regions read from a project item and hand
 * out through their interfaces. The getter tests are tables: a row pairs a getter with an item
 * body, the expected result code and output text, and the expected log text, and CheckGetters
 * takes the whole table. Outputs start at sentinel values, so a getter that writes a default can
 * be told from one that leaves the caller's value alone. The initial condition tests instead set
 * state on the concrete object and read it back through the interface pointer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FlowTestSupport.h"
#include "features/CInitialCondition.h"
#include "features/CRegion.h"

namespace {

using flow_test::Answer;
using flow_test::NotFound;
using flow_test::NotFoundOrEmpty;
using qrd_test::List;
using qrd_test::Scalar;

// Only Data1 is set and the other fields stay zero, so one number stands for the whole GUID in
// these tests. Guid(0) would be the null GUID.
_GUID Guid(uint32_t first) {
    _GUID guid{};
    guid.Data1 = first;
    return guid;
}

// Keeps the order given and any duplicates, so a test can compare the array element by element.
qrd_shared_array<_GUID> Guids(std::initializer_list<uint32_t> firsts) {
    qrd_shared_array<_GUID> guids;
    for (const uint32_t first : firsts) guids.push_back(Guid(first));
    return guids;
}

// The reverse of Guids: {1, 2} goes in and {1, 2} comes out. A difference outside Data1 would go
// unseen here, which is enough for GUIDs made by Guid.
std::vector<uint32_t> Firsts(const qrd_shared_array<_GUID>& guids) {
    std::vector<uint32_t> firsts;
    for (qrd_shared_array<_GUID>::size_type i = 0; i < guids.size(); ++i)
        firsts.push_back(guids[i].Data1);
    return firsts;
}

// --- initial conditions ----------------------------------------------------------

TEST(InitialCondition, RegionIndexAndBodiesSetByTheProject) {
    // The item body is empty, so the index and the bodies checked below come from the setters or
    // from the defaults, not from the project text.
    const auto node = flow_test::ItemOf(L"InitialConditionsCollection", L"InitialConditions", L"");
    const auto condition =
        qrd_test::MakeFeature<CInitialCondition>(node, boost::shared_ptr<IQRDGeometryDatabase>());
    const boost::shared_ptr<IQRDInitialCondition> handed = condition;
    EXPECT_FALSE(handed->IsRegion());
    EXPECT_EQ(handed->GetRegionIndex(), -1);
    // The array starts with one element, so finding it empty afterwards shows that GetBodies
    // replaces the caller's content and does not append to it.
    qrd_shared_array<_GUID> bodies = Guids({9});
    handed->GetBodies(bodies);
    EXPECT_TRUE(bodies.empty());

    // Index 0 is a real region and -1 is the mark for none, so IsRegion cannot simply test for a
    // nonzero index.
    condition->SetRegionIndex(0);
    EXPECT_TRUE(handed->IsRegion());
    EXPECT_EQ(handed->GetRegionIndex(), 0);
    condition->SetRegionIndex(-1);
    EXPECT_FALSE(handed->IsRegion());

    condition->SetBodies(Guids({1, 2}));
    handed->GetBodies(bodies);
    EXPECT_EQ(Firsts(bodies), (std::vector<uint32_t>{1, 2}));
    // Copy on write: the caller's change stays the caller's.
    bodies[0] = Guid(7);
    // Growing the array is tried as well as overwriting an element, as both must detach it. If the
    // storage were still shared, the second read could show 7 or 8 instead of 1, 2.
    bodies.push_back(Guid(8));
    qrd_shared_array<_GUID> again;
    handed->GetBodies(again);
    EXPECT_EQ(Firsts(again), (std::vector<uint32_t>{1, 2}));
}

TEST(InitialCondition, SetBodiesSharesTheCallersArrayUntilEitherChanges) {
    const auto condition = qrd_test::MakeFeature<CInitialCondition>(
        flow_test::ItemOf(L"InitialConditionsCollection", L"InitialConditions", L""),
        boost::shared_ptr<IQRDGeometryDatabase>());
    qrd_shared_array<_GUID> given = Guids({3});
    condition->SetBodies(given);
    // The write comes after SetBodies and goes through the caller's own array. If the condition
    // saw it, the read below would give 4 instead of 3.
    given[0] = Guid(4);
    qrd_shared_array<_GUID> out;
    condition->GetBodies(out);
    EXPECT_EQ(Firsts(out), std::vector<uint32_t>{3});
}

// --- regions ---------------------------------------------------------------------

typedef flow_test::GetterCase<IQRDRegion> RegionCase;

template <class I, class Out>
std::function<Answer(const IQRDRegion&)> Get(int (I::*op)(Out&) const, Out sentinel) {
    return qrd_test::Reading<IQRDRegion>(op, sentinel);
}

TEST(Region, ScalarGettersReplaceAndLog) {
    const auto flow = Get(&IQRDRegion::GetFlowType, 777);
    const auto cavitation = Get(&IQRDRegion::GetCavitationEnabled, true);
    const auto priority = Get(&IQRDRegion::GetUserParamsIndataPriority, true);
    const auto particles = Get(&IQRDRegion::GetUseParticles, true);
    // This getter takes an extra leading argument, so Get cannot wrap it. No expected answer
    // depends on the 12345 passed here.
    const auto humidity = [](const IQRDRegion& region) {
        // Starting at true makes the absent row meaningful: its expected 0 appears only if the
        // getter writes false.
        bool out = true;
        const int result = region.GetHumidityEnabled(12345, out);
        return Answer{result, std::to_wstring(out)};
    };
    // The method returns its value directly and has no result code, so a constant 0 fills that
    // slot of the Answer.
    const auto disconnected = [](const IQRDRegion& region) {
        return Answer{0, std::to_wstring(region.IsDisconnectedFromTopology())};
    };
    // A missing or unreadable attribute still gives result 0, with a default in the output and a
    // log line. For the flow type, 777 becomes 1, the same answer a stored 1 would give, so only
    // the log tells the two apart. HumidityEnabled of -1 reads as true, while the text "on" counts
    // as not found.
    const std::vector<RegionCase> cases = {
        {"flow", flow, Scalar(L"FlowType", L"3"), {0, L"3"}, L""},
        {"flow absent", flow, L"", {0, L"1"}, NotFound(L"FlowType")},
        {"flow no number", flow, Scalar(L"FlowType", L"gas"), {0, L"1"}, NotFound(L"FlowType")},
        {"cavitation", cavitation, Scalar(L"CavitationEnabled", L"1"), {0, L"1"}, L""},
        {"cavitation absent", cavitation, L"", {0, L"0"}, NotFound(L"CavitationEnabled")},
        {"humidity", humidity, Scalar(L"HumidityEnabled", L"-1"), {0, L"1"}, L""},
        {"humidity absent", humidity, L"", {0, L"0"}, NotFound(L"HumidityEnabled")},
        {"priority", priority, Scalar(L"UserParamsIndataPriority", L"0"), {0, L"0"}, L""},
        {"priority absent", priority, L"", {0, L"0"}, NotFound(L"UserParamsIndataPriority")},
        {"particles", particles, Scalar(L"UseParticles", L"1"), {0, L"1"}, L""},
        {"particles text", particles, Scalar(L"UseParticles", L"on"), {0, L"0"},
         NotFound(L"UseParticles")},
        // Silent, and any nonzero integer is true.
        {"disconnected two", disconnected, Scalar(L"DisconnectedFromTopology", L"2"),
         {0, L"1"}, L""},
        {"disconnected zero", disconnected, Scalar(L"DisconnectedFromTopology", L"0"),
         {0, L"0"}, L""},
        {"disconnected absent", disconnected, L"", {0, L"0"}, L""},
        {"disconnected text", disconnected, Scalar(L"DisconnectedFromTopology", L"x"),
         {0, L"0"}, L""},
    };
    flow_test::CheckGetters<CRegion, IQRDRegion>(L"RegionCollection", L"Region", cases);
}

TEST(Region, ListGettersClearAndLogWhenEmpty) {
    const auto substances = [](const IQRDRegion& region) {
        qrd_shared_array<CQRDString> out;
        // A getter that appended would give "[sentinel {w} {a}]", so the expected "[{w} {a}]"
        // proves that the old content is dropped.
        out.push_back(CQRDString(L"sentinel"));
        const int result = region.GetFluidSubstancesUUID(-7, out);
        return Answer{result, flow_test::ArrayText(out)};
    };
    const auto faces = [](const IQRDRegion& region) {
        qrd_shared_array<int32_t> out;
        out.push_back(-1);
        const int result = region.GetFacesKeys(out);
        return Answer{result, flow_test::ArrayText(out)};
    };
    // Unlike the scalar getters, these report failure: an empty and an absent list both give
    // result 3, a cleared output and the same log line. One bad element spoils the whole list, so
    // {7, x} gives "[]" and not "[7]".
    const std::vector<RegionCase> cases = {
        {"substances", substances, List(L"FluidSubstancesUUID", {L"{w}", L"{a}"}),
         {0, L"[{w} {a}]"}, L""},
        {"substances empty", substances, List(L"FluidSubstancesUUID", {}), {3, L"[]"},
         NotFoundOrEmpty(L"FluidSubstancesUUID")},
        {"substances absent", substances, L"", {3, L"[]"},
         NotFoundOrEmpty(L"FluidSubstancesUUID")},
        {"faces", faces, List(L"Faces_Keys", {L"7", L"9", L"-2"}), {0, L"[7 9 -2]"}, L""},
        {"faces empty", faces, List(L"Faces_Keys", {}), {3, L"[]"},
         NotFoundOrEmpty(L"Faces_Keys")},
        {"faces absent", faces, L"", {3, L"[]"}, NotFoundOrEmpty(L"Faces_Keys")},
        {"faces not numbers", faces, List(L"Faces_Keys", {L"7", L"x"}), {3, L"[]"},
         NotFoundOrEmpty(L"Faces_Keys")},
    };
    flow_test::CheckGetters<CRegion, IQRDRegion>(L"RegionCollection", L"Region", cases);
}

TEST(Region, InitialConditionPartKeepsTheInterfaceDefaults) {
    const auto region = flow_test::HandOut<CRegion, IQRDRegion>(
        flow_test::ItemOf(L"RegionCollection", L"Region", L""));
    // Binds the region to its initial condition base, so the calls below show what a region
    // answers when it is used as one.
    const IQRDInitialCondition& asCondition = *region;
    EXPECT_FALSE(asCondition.IsRegion());
    EXPECT_EQ(asCondition.GetRegionIndex(), -1);
    // The 5 must survive the call. CInitialCondition's own GetBodies replaces the array, whereas a
    // region leaves it as the caller had it.
    qrd_shared_array<_GUID> bodies = Guids({5});
    asCondition.GetBodies(bodies);
    EXPECT_EQ(Firsts(bodies), std::vector<uint32_t>{5});
    // The priority is written even though the item is empty: 777 becomes -1, with result 0.
    int priority = 777;
    EXPECT_EQ(region->GetPriority(priority), 0);
    EXPECT_EQ(priority, -1);
}

// --- rotating regions ----------------------------------------------------------

typedef flow_test::GetterCase<IQRDRotationRegion> RotCase;

// Prints the first and last byte of Data4 and skips the six between, so a tail of
// 0D00-00000000000E comes out as 0D0E. The text is 22 characters long and fits the buffer with
// room to spare.
std::wstring GuidText(const _GUID& guid) {
    wchar_t text[48];
    swprintf(text, 48, L"%08X-%04X-%04X-%02X%02X", guid.Data1, guid.Data2, guid.Data3,
             guid.Data4[0], guid.Data4[7]);
    return text;
}

TEST(RotationRegion, Getters) {
    // The -1 separates three outcomes: "[21 22]" for a list that was read, "[]" for one that is
    // present but empty, and "[-1]" for an output that was not touched.
    const auto faces = [](const IQRDRotationRegion& region) {
        qrd_shared_array<int32_t> out;
        out.push_back(-1);
        const int result = region.GetFacesKeys(out);
        return Answer{result, flow_test::ArrayText(out)};
    };
    const auto settings = [](const IQRDRotationRegion& region) {
        // Seven slots match the one list length the getter copies. Six or eight stored values
        // leave every slot at -1 and still return 0, so the result alone does not tell a caller
        // that the array was filled.
        double out[7] = {-1, -1, -1, -1, -1, -1, -1};
        const int result = region.GetRotateRegionSettings(out);
        return Answer{result, flow_test::NumbersText(out)};
    };
    const auto geom = [](const IQRDRotationRegion& region) {
        _GUID out{};
        // The sentinel is not zero, so an untouched output differs from the null GUID that an
        // unreadable text produces.
        out.Data1 = 0xEEEEEEEE;
        const int result = region.GetGeomUUID(out);
        return Answer{result, GuidText(out)};
    };
    const std::wstring untouched = L"-1 -1 -1 -1 -1 -1 -1";
    const std::wstring sentinelGuid = L"EEEEEEEE-0000-0000-0000";
    // Two different GUIDs make the order of lookup visible: with both attributes present GeomUUID
    // wins, and GUID is used when GeomUUID is absent. An unreadable GeomUUID still returns 0, with
    // the null GUID.
    const std::wstring geomUuid = L"0000000A-000B-000C-0D00-00000000000E";
    const std::wstring plainUuid = L"0000000F-0000-0000-0000-000000000000";
    const std::vector<RotCase> cases = {
        {"faces", faces, List(L"Faces_Keys", {L"21", L"22"}), {0, L"[21 22]"}, L""},
        {"faces empty", faces, List(L"Faces_Keys", {}), {0, L"[]"}, L""},
        // Unlike a region's, these faces stay as the caller had them.
        {"faces absent", faces, L"", {12, L"[-1]"}, L""},
        {"faces not numbers", faces, List(L"Faces_Keys", {L"x"}), {12, L"[-1]"}, L""},
        {"settings seven", settings,
         List(L"RotateRegionSettings", {L"1", L"2", L"3", L"4", L"5", L"6", L"7.5"}),
         {0, L"1 2 3 4 5 6 7.5"}, L""},
        {"settings six", settings,
         List(L"RotateRegionSettings", {L"1", L"2", L"3", L"4", L"5", L"6"}), {0, untouched},
         L""},
        {"settings eight", settings,
         List(L"RotateRegionSettings", {L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8"}),
         {0, untouched}, L""},
        {"settings absent", settings, L"", {12, untouched}, L""},
        {"geom", geom, Scalar(L"GeomUUID", geomUuid) + Scalar(L"GUID", plainUuid),
         {0, L"0000000A-000B-000C-0D0E"}, L""},
        {"guid only", geom, Scalar(L"GUID", plainUuid), {0, L"0000000F-0000-0000-0000"}, L""},
        // A text that names no GUID gives the null GUID.
        {"geom no guid", geom, Scalar(L"GeomUUID", L"rotor"), {0, L"00000000-0000-0000-0000"},
         L""},
        {"both absent", geom, L"", {12, sentinelGuid}, L""},
    };
    flow_test::CheckGetters<CRotReg, IQRDRotationRegion>(L"RotateRegionCollection",
                                                         L"RotateRegion", cases);
}

TEST(RotationRegion, ClassOwnFlagsReadTheirParameters) {
    // The feature is kept as its concrete class because the two flags are called on CRotReg
    // itself.
    const auto region = qrd_test::MakeFeature<CRotReg>(
        flow_test::ItemOf(L"RotateRegionCollection", L"RotateRegion",
                          qrd_test::ParamCollection({qrd_test::Param(1429, L"2")})),
        boost::shared_ptr<IQRDGeometryDatabase>());
    bool flag = false;
    EXPECT_EQ(region->GetExcelParam1429Flag(flag), 0);
    EXPECT_TRUE(flag);
    // Parameter 1039 is not in the item. The flag still holds true from the call before, so
    // reading false shows that a missing parameter clears it, and the result stays 0.
    EXPECT_EQ(region->GetExcelParam1039Flag(flag), 0);
    EXPECT_FALSE(flag);
}

}  // namespace
