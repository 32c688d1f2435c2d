/*
 * Checks the static rules of CQRDGoalUtils against tables kept in the test: which goal types
 * belong to a class, where they are available, and which units, convergence type and default
 * numbers they get. Most rules are probed over a whole run of type numbers, including some outside
 * the tables, so a type wrongly accepted fails just as one wrongly refused. A few single checks
 * repeat the boundaries as plain numbers. MaxCellsTest replaces the physical memory size to test
 * the cell limit, and the last tests use a fake goals manager to see which list is asked for and
 * how it reaches the caller.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "QRDToolkitTesting.h"
#include "RangeText.h"
#include "features/QRDRuleUtils.h"
#include "studymodel/fakes/FakeGoalsManager.h"

namespace {

// These three let plain loop counters and table numbers stand in for the enum arguments.
HvGoalTypes G(int t) { return static_cast<HvGoalTypes>(t); }
HVGoalScope S(int s) { return static_cast<HVGoalScope>(s); }
FEM_AnalysisTypes A(int a) { return static_cast<FEM_AnalysisTypes>(a); }

// Shared by several rules below. The gap matters: 277 to 280 are not in the set, and 277 and 278
// have rules of their own.
const std::set<int> kFEM = RangeText("260-276, 281-288");
const std::set<int> kCHT = RangeText(
    "11, 32-36, 65-83, 100-108, 160, 162, 164, 174, 181-186, 189-194, 207-217");

TEST(GoalUtils, Classifiers) {
    // Each row pairs a rule with the full set of types it accepts. The rules are static members,
    // so plain function pointers can hold them.
    const struct {
        const char* name;
        bool (*rule)(HvGoalTypes);
        std::set<int> types;
    } cases[] = {
        {"integral", CQRDGoalUtils::GetIsIntegral,
         RangeText("3-4, 6-10, 13, 15-16, 19, 21-23, 32-34, 37-43, 47, 61-63, 70, 72, 74, 76-77, "
                   "80-81, 84-89, 97, 106-108, 110-114, 120-126, 151-152, 156, 163-165, 168-169, "
                   "175, 180, 184-186, 188, 192-194, 198-208, 213, 215, 217-219, 240-259, 277-288, "
                   "294-298, 300-301, 304-309, 311-316")},
        {"vector", CQRDGoalUtils::GetIsVectorGoal,
         RangeText("8-10, 21-23, 37-39, 41-46, 49-51, 58-63, 67-69, 229-231, 233-235, 237-239, "
                   "245-247, 249-251, 253-255, 257-259, 262-264, 282-284, 286-288")},
        {"internal face", CQRDGoalUtils::GetIsGlobalGoalValidOnInternalFace, RangeText("74")},
        {"CHT", CQRDGoalUtils::IsCHTRelatedGoal, kCHT},
        {"radiation", CQRDGoalUtils::IsRadiationRelatedGoal,
         RangeText("32-36, 76-83, 100-108, 153-156, 171, 181-186, 189-194, 207-217")},
        {"Joule heating", CQRDGoalUtils::IsJouleHeatingRelatedGoal, RangeText("65-74")},
        {"concentration", CQRDGoalUtils::IsConcentrationRelatedGoal, RangeText("12-15, 97")},
        {"HVAC", CQRDGoalUtils::IsHVACRelatedGoal, RangeText("98, 99, 109")},
        {"gas", CQRDGoalUtils::IsGasRelatedGoal, RangeText("28")},
        {"co-simulation", CQRDGoalUtils::IsTessalyCoSymRelatedGoal, RangeText("72")},
        {"immiscible", CQRDGoalUtils::IsImmiscibleFluidRelatedGoal, RangeText("197")},
        {"unsupported", CQRDGoalUtils::IsUnsupportedGoal, RangeText("61-63")},
        {"UNM", CQRDGoalUtils::IsAvailableForUNM, RangeText("110, 126")},
    };
    for (const auto& c : cases)
        for (int t = kFirstProbe; t <= kLastGoalProbe; ++t)
            EXPECT_EQ(c.rule(G(t)), c.types.count(t) == 1) << c.name << " " << t;
}

TEST(GoalUtils, AvailabilityRules) {
    for (int t = kFirstProbe; t <= kLastGoalProbe; ++t) {
        const bool fem = kFEM.count(t) == 1;
        const bool cht = kCHT.count(t) == 1;
        const bool any_geometry = t == 124 || t == 310 || t == 311;
        const bool unm = t == 110 || t == 126;
        // The two unm types are accepted before any exclusion is looked at. 277 and 278 need
        // naming because kFEM does not hold them, while 279 and 280 are in neither exclusion and
        // stay available.
        EXPECT_EQ(CQRDGoalUtils::IsAvailableForBCF(G(t)), unm || (t != 277 && t != 278 && !fem))
            << t;
        // Types outside kCHT pass, and 124, 310 and 311 pass by name. The enabled-geometry rule
        // below wants the opposite: there membership of kCHT is what lets a type in.
        EXPECT_EQ(CQRDGoalUtils::IsGoalCanBeAppliedToDisabledGeometry(G(t)), any_geometry || !cht)
            << t;
        for (int a = -1; a <= 6; ++a) {
            // Analysis types 1 and 5 take the whole kFEM set, 3 takes only goal 278 and 4 only
            // goal 277; the others take none. So 270 passes with 5 but not with 2.
            bool expected = false;
            if (a == 1 || a == 5) expected = fem;
            if (a == 3) expected = t == 278;
            if (a == 4) expected = t == 277;
            EXPECT_EQ(CQRDGoalUtils::IsAvailableForFEM(G(t), A(a)), expected) << t << " " << a;
            EXPECT_EQ(CQRDGoalUtils::IsGoalCanBeAppliedToEnabledGeometry(G(t), A(a)),
                      unm || any_geometry || cht || expected)
                << t << " " << a;
        }
        for (bool flag : {false, true}) {
            // The three groups do not overlap, so the order of these tests does not matter. 291 to
            // 296 ignore the flag, the six listed types need it set, and 304 and 307 need it
            // clear: 305 is available with true, 304 with false.
            bool expected = false;
            if (t >= 291 && t <= 296) expected = true;
            if (RangeText("289, 290, 305, 306, 308, 309").count(t)) expected = flag;
            if (t == 304 || t == 307) expected = !flag;
            EXPECT_EQ(CQRDGoalUtils::IsAvailableForEM(G(t), flag), expected) << t << " " << flag;
        }
    }
    EXPECT_FALSE(CQRDGoalUtils::IsAvailableForBCF(G(277)));
    EXPECT_FALSE(CQRDGoalUtils::IsAvailableForBCF(G(278)));
    EXPECT_FALSE(CQRDGoalUtils::IsAvailableForBCF(G(260)));
    EXPECT_FALSE(CQRDGoalUtils::IsAvailableForBCF(G(288)));
    EXPECT_TRUE(CQRDGoalUtils::IsAvailableForBCF(G(279)));
    EXPECT_TRUE(CQRDGoalUtils::IsAvailableForBCF(G(289)));
    EXPECT_TRUE(CQRDGoalUtils::IsAvailableForFEM(G(270), A(5)));
    EXPECT_FALSE(CQRDGoalUtils::IsAvailableForFEM(G(270), A(2)));
    EXPECT_TRUE(CQRDGoalUtils::IsAvailableForFEM(G(277), A(4)));
    EXPECT_FALSE(CQRDGoalUtils::IsAvailableForFEM(G(277), A(3)));
    // Guards the set itself: 260 to 276 is 17 types and 281 to 288 is 8, together 25.
    EXPECT_EQ(kFEM.size(), 25u);
}

TEST(GoalUtils, ScopeRules) {
    // Types in any_scope are available for every scope, and those in not_volume for every scope
    // but 2. So 76 passes with scope 0 and fails with 2, while 11 passes with 2.
    const std::set<int> any_scope = RangeText(
        "11, 65-75, 100-108, 110, 120-126, 146, 154, 198, 201, 205-206, 211-213, 218, 279-280, "
        "304-311, 313-316");
    const std::set<int> not_volume = RangeText(
        "5-6, 32-36, 58-63, 76-83, 153, 156, 166-169, 181-186, 189-194, 207-210, 214-217, 312");
    const std::set<int> bulk = RangeText(
        "0-2, 12, 14, 17-18, 20, 28, 44-46, 48-57, 90-92, 98-99, 109, 127, 153-155, 158-159, "
        "170-173, 177-179, 187, 299, 302-303");
    for (int t = kFirstProbe; t <= kLastGoalProbe; ++t) {
        for (int s = -1; s <= 6; ++s) {
            EXPECT_EQ(CQRDGoalUtils::IsAvailableForSHTO(G(t), S(s)),
                      any_scope.count(t) || (s != 2 && not_volume.count(t)))
                << t << " " << s;
            // Scopes 3, 4 and 5 rule out bulk averaging before the type is looked at. Types 11 and
            // 64 are not in the bulk set and pass for scopes 0 and 2 only, so 11 fails with scope
            // 1. Scopes -1 and 6 are not refused: for them the bulk set alone decides.
            bool expected_bulk = false;
            if (s != 3 && s != 4 && s != 5)
                expected_bulk = bulk.count(t) || ((t == 11 || t == 64) && (s == 0 || s == 2));
            EXPECT_EQ(CQRDGoalUtils::IsBulkAveragingAvailable(G(t), S(s)), expected_bulk)
                << t << " " << s;
        }
    }
    EXPECT_FALSE(CQRDGoalUtils::IsAvailableForSHTO(G(76), S(2)));
    EXPECT_TRUE(CQRDGoalUtils::IsAvailableForSHTO(G(76), S(0)));
    EXPECT_TRUE(CQRDGoalUtils::IsAvailableForSHTO(G(11), S(2)));
    EXPECT_FALSE(CQRDGoalUtils::IsBulkAveragingAvailable(G(11), S(1)));
    EXPECT_TRUE(CQRDGoalUtils::IsBulkAveragingAvailable(G(11), S(2)));
    EXPECT_FALSE(CQRDGoalUtils::IsBulkAveragingAvailable(G(0), S(3)));

    // Any feature type not listed gives scope 0, including 2, which is the proper partner of scope
    // 0 in the table below. The two mappings are therefore not full inverses: feature 7 gives
    // scope 0, and scope 0 gives back 2.
    const std::map<int, int> scope_of = {{3, 1}, {4, 2}, {13, 3}, {38, 4}, {134, 5}};
    for (int f = -1; f <= 140; ++f) {
        const auto it = scope_of.find(f);
        EXPECT_EQ(CQRDGoalUtils::GetScopeFromFeatureType(static_cast<HvFeaturesTypes>(f)),
                  it == scope_of.end() ? 0 : it->second)
            << f;
    }
    const int feature_of[] = {2, 3, 4, 13, 38, 134};
    for (int s = -2; s <= 7; ++s)
        EXPECT_EQ(CQRDGoalUtils::GoalScopeToGoalFeatType(S(s)),
                  s >= 0 && s <= 5 ? feature_of[s] : -1)
            << s;
}

TEST(GoalUtils, UnitsTable) {
    // 42 is the answer on both sides of the table, here for -1 and below for 317, the type right
    // after 316. It also comes up inside, for 117, so 42 alone does not show that a type is
    // unknown.
    EXPECT_EQ(CQRDGoalUtils::GetGoalUnitsID(G(-1)), 42);
    EXPECT_EQ(CQRDGoalUtils::GetGoalUnitsID(G(316)), 65);
    // boundaries of a few ranges, read off the table
    const std::pair<int, int> spots[] = {{219, 2},  {117, 42}, {120, 3},  {123, 3}, {124, 26},
                                         {7, 7},    {10, 7},   {11, 20},  {281, 7}, {284, 7},
                                         {285, 39}, {288, 39}, {289, 151}, {290, 66}, {0, 14},
                                         {317, 42}, {260, 142}, {261, 143}, {264, 143}, {265, 144}};
    for (const auto& s : spots) EXPECT_EQ(CQRDGoalUtils::GetGoalUnitsID(G(s.first)), s.second)
        << s.first;
    const UnitsSeen seen =
        SeeUnits(kLastGoalProbe + 1000, 42,
                 [](int t) { return CQRDGoalUtils::GetGoalUnitsID(G(t)); });
    // The spots above check single types, while these totals cover the whole walk. A change to the
    // units table may need new totals here as well as a new spot.
    EXPECT_EQ(seen.units.size(), 50u);
    EXPECT_EQ(seen.typed, 276);
}

TEST(GoalUtils, ConvergenceTable) {
    const std::set<int> one = RangeText(
        "1-2, 4-6, 11-15, 32-36, 47, 52-95, 97-119, 127-131, 146, 151-156, 158, 163-164, 166-173, "
        "177-186, 189-196, 207-217, 299-301, 312");
    const std::set<int> zero = RangeText(
        "0, 3, 7-10, 16-20, 28-30, 37-46, 48-51, 120-126, 147-150, 176, 187, 220-259, 302-311");
    int listed = 0;
    for (int t = kFirstProbe; t <= kLastGoalProbe; ++t) {
        // -1 marks a type in neither set, such as 21, and is also the answer for a negative type.
        const int expected = one.count(t) ? 1 : zero.count(t) ? 0 : -1;
        EXPECT_EQ(CQRDGoalUtils::GetGoalConvergenceType(G(t)), expected) << t;
        if (expected != -1) ++listed;
    }
    // Counts the test's own sets, 139 types in one and 91 in zero, so a slip in the range texts
    // shows up here.
    EXPECT_EQ(listed, 230);
    EXPECT_EQ(CQRDGoalUtils::GetGoalConvergenceType(G(21)), -1);
    EXPECT_EQ(CQRDGoalUtils::GetGoalConvergenceType(G(-1)), -1);
    EXPECT_EQ(CQRDGoalUtils::GetGoalConvergenceType(G(0)), 0);
    EXPECT_EQ(CQRDGoalUtils::GetGoalConvergenceType(G(1)), 1);
}

TEST(GoalUtils, NumbersAndDefaults) {
    EXPECT_TRUE(CQRDGoalUtils::PermitFreezing(false, false));
    EXPECT_TRUE(CQRDGoalUtils::PermitFreezing(true, false));
    // GetStubControl(a, b, c, d)
    const struct {
        // The first two rows differ only in d, which turns 25 into 1; the last two differ only in
        // a, which turns 5 into 1.
        bool a, b, c, d;
        int result;
    } stubs[] = {
        {false, true, true, false, 25}, {false, true, true, true, 1},  {true, true, false, false, 5},
        {true, true, false, true, 1},   {true, false, true, true, 5},  {false, false, true, true, 1},
    };
    for (const auto& s : stubs)
        EXPECT_EQ(CQRDGoalUtils::GetStubControl(s.a, s.b, s.c, s.d), s.result);

    // -1 is not an expected value, so an output left unwritten would show. The second call then
    // has to replace what the first one wrote.
    double start = -1, period = -1, relax = -1;
    CQRDGoalUtils::CalcAutorefVolumes(true, start, period, relax);
    EXPECT_EQ(start, 1.0);
    EXPECT_EQ(period, 0.5);
    EXPECT_EQ(relax, 0.4);
    CQRDGoalUtils::CalcAutorefVolumes(false, start, period, relax);
    EXPECT_EQ(start, 2.0);
    EXPECT_EQ(period, 1.0);
    EXPECT_EQ(relax, 0.2);
    double first = 0, second = 0;
    CQRDGoalUtils::CalcGoalTypeVolumes(first, second);
    EXPECT_EQ(first, 1.0);
    EXPECT_EQ(second, 4.0);
    EXPECT_EQ(CQRDGoalUtils::GetAnalysisWindowLength(), 0.5);

    // With units 0 the flag picks between the same two triples as CalcAutorefVolumes. With units 1
    // both flags give 100, 50 and 40. Units 7 and -1 are unknown and leave all three outputs as
    // the caller set them.
    const struct {
        bool flag;
        int units;
        double start, period, relax;
    } refinement[] = {
        {true, 0, 1.0, 0.5, 0.4},    {false, 0, 2.0, 1.0, 0.2},  {true, 1, 100.0, 50.0, 40.0},
        {false, 1, 100.0, 50.0, 40.0}, {false, 2, 1.0, 0.5, 0.4}, {true, 7, -5, -6, -7},
        {true, -1, -5, -6, -7},
    };
    for (const auto& r : refinement) {
        // Reset for each row, or the rows with unknown units would see the numbers of the row
        // before.
        start = -5, period = -6, relax = -7;
        CQRDGoalUtils::GetRefinementDefaults(r.flag, static_cast<HvCalcControlUnits>(r.units), start,
                                             period, relax);
        EXPECT_EQ(start, r.start) << r.units;
        EXPECT_EQ(period, r.period) << r.units;
        EXPECT_EQ(relax, r.relax) << r.units;
    }
    // Levels for 0 to 7: 5 gives 1, 6 and 7 give 2, and anything outside the table gives 0.
    const int levels[] = {0, 0, 0, 0, 0, 1, 2, 2};
    for (int i = -2; i <= 9; ++i)
        EXPECT_EQ(CQRDGoalUtils::GetSolverRefLevel(i), i >= 0 && i < 8 ? levels[i] : 0) << i;
    CQRDGoalUtils a, b;
    EXPECT_EQ(&(a = b), &a);
    EXPECT_EQ(&(a = CQRDGoalUtils()), &a);
}

class MaxCellsTest : public ::testing::Test {
protected:
    // The memory size is set through a free function and would outlast the test object. gtest runs
    // TearDown after a failed check too, so later tests do not inherit it.
    void TearDown() override { qrd_toolkit_testing::ClearPhysicalMemory(); }
    static int CellsFor(uint64_t memory) {
        qrd_toolkit_testing::SetPhysicalMemory(memory);
        return CQRDGoalUtils::GetMaxPossibleCellsNumber();
    }
};

TEST_F(MaxCellsTest, FollowsPhysicalMemory) {
    const uint64_t MiB = 1ull << 20;
    // expected values by hand: n = (M - 150 MiB) / 1228.8, cells = 50000 (1 + n / 50000)
    const struct {
        uint64_t memory;
        int cells;
    } cases[] = {
        {100 * MiB, 100000},
        {150 * MiB - 1, 100000},
        {150 * MiB, 50000},                          // n = 0
        {150 * MiB + 61440000, 100000},              // n = 50000 exactly
        {150 * MiB + 61440000 - 2, 50000},           // n = 49999
        {8ull << 30, 6900000},                       // n = 6862506
        // near the int range: n = 2147449999 still fits its block
        {157286400ull + 2638786560000ull - 2, 2147450000},
        // n = 2147463145: the next block would pass the int range
        {2638960000000ull, 2147450000},
        // the quotient itself does not fit an int
        {2639000000000ull, 100000},
    };
    for (const auto& c : cases) EXPECT_EQ(CellsFor(c.memory), c.cells) << c.memory;
}

TEST(GoalUtils, PrimGoalListAsksTheManagerOfTheGoalKind) {
    FakeGoalsManager manager;
    manager.Script("GetSurfacePrimGoals", {{5, 6}, {11, 12}, {L"a", L"b"}, {L"x", L"y"}});
    manager.Script("GetNodalPrimGoals", {{9}, {}, {L"n"}, {}});
    const std::map<int, std::string> operation = {{2, "GetGlobalPrimGoals"},
                                                  {3, "GetSurfacePrimGoals"},
                                                  {4, "GetVolumePrimGoals"},
                                                  {38, "GetPointPrimGoals"},
                                                  {134, "GetNodalPrimGoals"}};
    for (const auto& [feature, name] : operation) {
        // A fresh fake for each kind, so its record must hold exactly the one expected call.
        FakeGoalsManager m;
        SGetPrimGoalList_data data;
        qrd_shared_array<HvGoalTypes> types;
        qrd_shared_array<int32_t> ids;
        qrd_shared_array<CQRDString> first, second;
        CQRDGoalUtils::GetPrimGoalList(&m, data, static_cast<HvFeaturesTypes>(feature), types, ids,
                                       first, second);
        EXPECT_EQ(m.calls(), std::vector<std::string>{name}) << feature;
    }

    SGetPrimGoalList_data data;
    qrd_shared_array<HvGoalTypes> types;
    // The outputs start with a 99 that must be gone afterwards: the lists are replaced, not added
    // to.
    types.push_back(G(99));
    qrd_shared_array<int32_t> ids;
    ids.push_back(99);
    qrd_shared_array<CQRDString> first, second;
    CQRDGoalUtils::GetPrimGoalList(&manager, data, static_cast<HvFeaturesTypes>(3), types, ids,
                                   first, second);
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types.get(1), 6);
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids.get(0), 11);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_TRUE(second.get(1) == L"y");
    // The type list gets storage of its own, while the first names share theirs with data. Equal
    // contents alone would not show this difference.
    EXPECT_NE(types.data(), data.goalTypes.data());   // copied
    EXPECT_EQ(first.data(), data.firstNames.data());  // shared

    // empty id list: ids stay cleared
    CQRDGoalUtils::GetPrimGoalList(&manager, data, static_cast<HvFeaturesTypes>(134), types, ids,
                                   first, second);
    // ids and second still hold two entries each from the surface call, so the zero sizes show
    // that old contents are dropped even when the manager has nothing to give.
    EXPECT_EQ(types.size(), 1u);
    EXPECT_EQ(ids.size(), 0u);
    EXPECT_EQ(second.size(), 0u);
}

TEST(GoalUtils, PrimGoalListWithoutManagerOrKind) {
    SGetPrimGoalList_data data;
    // Filled beforehand to tell the two cases apart: without a manager the outputs are only
    // cleared, and what data holds is not handed out.
    data.goalTypes.push_back(G(4));
    data.goalIds.push_back(40);
    data.firstNames.push_back(CQRDString(L"held"));
    qrd_shared_array<HvGoalTypes> types;
    types.push_back(G(1));
    qrd_shared_array<int32_t> ids;
    ids.push_back(1);
    qrd_shared_array<CQRDString> first, second;
    second.push_back(CQRDString(L"old"));
    CQRDGoalUtils::GetPrimGoalList(nullptr, data, static_cast<HvFeaturesTypes>(3), types, ids,
                                   first, second);
    EXPECT_EQ(types.size(), 0u);
    EXPECT_EQ(ids.size(), 0u);
    EXPECT_EQ(first.size(), 0u);
    EXPECT_EQ(second.size(), 0u);

    FakeGoalsManager manager;
    // Kind 13 has no manager operation, so nothing is called, yet what data already holds is still
    // copied out. The 4, 40 and "held" also show that the null-manager call left data as it was.
    CQRDGoalUtils::GetPrimGoalList(&manager, data, static_cast<HvFeaturesTypes>(13), types, ids,
                                   first, second);
    EXPECT_TRUE(manager.calls().empty());
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types.get(0), 4);
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids.get(0), 40);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(first.get(0) == L"held");
}

}  // namespace
