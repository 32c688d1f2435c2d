/*
 * Checks a boundary condition built from small task texts: how its kind decides priority, flow
 * opening and one of the flags, which parameters it creates by default, and what its getters
 * return for present, absent and malformed attributes. Bodies become nodes, and nodes become
 * either the interface or the concrete feature, depending on what a test has to inspect. Outputs
 * are preset to values the expected answer differs from, so an untouched output shows up. The last
 * test confirms that missing attributes are reported by result code and not through the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "FlowTestSupport.h"
#include "features/CBoundaryCondition.h"

namespace {

using flow_test::Answer;
using qrd_test::List;
using qrd_test::Param;
using qrd_test::ParamCollection;
using qrd_test::Scalar;

typedef IQRDBoundaryCondition IB;
typedef flow_test::GetterCase<IB> Case;

// Both ways of building a condition start from this node, so the element's section and name are
// fixed in one place.
CQRDProjectSettings BCNode(const std::wstring& body) {
    return flow_test::ItemOf(L"Features_BC", L"BC", body);
}

boost::shared_ptr<IB> Condition(const std::wstring& body) {
    return flow_test::HandOut<CBoundaryCondition, IB>(BCNode(body));
}

std::wstring Kind(const std::wstring& type) { return Scalar(L"FlowConditionsTypes", type); }

template <class I, class Out>
std::function<Answer(const IB&)> Get(int (I::*op)(Out&) const, Out sentinel) {
    return qrd_test::Reading<IB>(op, sentinel);
}

TEST(BoundaryCondition, PriorityAndFlowOpeningByKind) {
    struct Row {
        const wchar_t* type;  // nullptr: no "FlowConditionsTypes"
        Answer priority;
        Answer opening;
    };
    // Neither column can be computed from the other: 301 has a rank but is no opening, and 203 has
    // no rank yet still answers the opening question with result 0. A smaller kind does not always
    // rank higher either, as 201 gives 960 and 200 gives 950; 302 and 303 share 580. Rank 0 of
    // kind 400 is a real answer with result 0, unlike the 12 of a kind without a rank.
    const Row rows[] = {
        {L"0", {0, L"1000"}, {0, L"1"}},    {L"1", {0, L"990"}, {0, L"1"}},
        {L"2", {0, L"980"}, {0, L"1"}},     {L"3", {0, L"970"}, {0, L"1"}},
        {L"100", {0, L"940"}, {0, L"1"}},   {L"101", {0, L"930"}, {0, L"1"}},
        {L"102", {0, L"920"}, {0, L"1"}},   {L"103", {0, L"910"}, {0, L"1"}},
        {L"200", {0, L"950"}, {0, L"1"}},   {L"201", {0, L"960"}, {0, L"1"}},
        {L"202", {0, L"961"}, {0, L"1"}},   {L"301", {0, L"600"}, {0, L"0"}},
        {L"302", {0, L"580"}, {0, L"0"}},   {L"303", {0, L"580"}, {0, L"0"}},
        {L"400", {0, L"0"}, {0, L"0"}},
        // A kind without a rank, and one that is no number.
        {L"203", {12, L"777"}, {0, L"0"}},  {L"-1", {12, L"777"}, {0, L"0"}},
        {L"x", {12, L"777"}, {12, L"1"}},   {nullptr, {12, L"777"}, {12, L"1"}},
    };
    const auto priority = Get(&qrd_task_file::IQRDFeature::GetPriority, 777);
    // With true as the start value, the 0 of kind 301 must have been written, while the 1 next to
    // result 12 shows that the output was left alone.
    const auto opening = Get(&IB::GetIsFlowOpening, true);
    for (const Row& row : rows) {
        const auto bc = Condition(row.type ? Kind(row.type) : L"");
        const std::wstring label = row.type ? row.type : L"(none)";
        EXPECT_EQ(priority(*bc), row.priority) << CQRDStringA(label.c_str()).c_str();
        EXPECT_EQ(opening(*bc), row.opening) << CQRDStringA(label.c_str()).c_str();
    }
}

TEST(BoundaryCondition, FlowOpeningTypesAreTheThreeRuns) {
    // The openings are the runs 0-3, 100-103 and 200-202; nothing else is one.
    for (int type = -1000; type <= 1000; ++type) {
        const bool expected = (type >= 0 && type <= 3) || (type >= 100 && type <= 103) ||
                              (type >= 200 && type <= 202);
        EXPECT_EQ(IsFlowOpeningType(type), expected) << type;
    }
    // The smallest int is written as a subtraction because 2147483648 does not fit an int, so its
    // negated literal would have a wider type.
    EXPECT_FALSE(IsFlowOpeningType(-2147483647 - 1));
    EXPECT_FALSE(IsFlowOpeningType(2147483647));
}

// The defaults of a condition built from an element without parameters.
struct Default {
    int type;
    double value;
};
// A change to the default set has to be made here as well: the test below compares types, count
// and values with this table. Values are compared exactly, without a tolerance.
const Default kDefaults[] = {
    // every parameter feature
    {999, 0}, {1037, 0}, {1039, 0}, {1429, 0},
    // the concentration set
    {1108, 0}, {1002, 200}, {203, 1.0}, {204, 1.0}, {201, 5.0}, {202, 0.01},
    // the condition's own
    {1036, 0}, {108, 0.0001},
    {1021, 0}, {1005, 0}, {1023, 0}, {1022, 0},
    {3, 101325}, {7, 101325}, {6, 101325}, {4, 101325},
    {116, 0}, {117, 0}, {1, 293.2}, {600, 0}, {601, 0}, {602, 0}, {700, 0},
    {401, 293.2}, {403, 293.2}, {404, 293.2},
    {128, 0}, {109, 0}, {106, 0}, {107, 0}, {110, 0}, {111, 0}, {112, 0}, {113, 0}, {114, 0},
    {115, 0}, {100, 0}, {101, 0}, {102, 0}, {103, 0}, {104, 0}, {105, 0},
    {1078, 0}, {1093, 0}, {1031, 1}, {1038, 0}, {1000, 0}, {1003, 1}, {1111, 0},
};

TEST(BoundaryCondition, DefaultSetHoldsFiftyThreeParameters) {
    ASSERT_EQ(std::size(kDefaults), 53u);
    // The concrete feature is built here, with an empty geometry database pointer, because the
    // test looks at the parameters themselves and not at getter results.
    const auto bc = qrd_test::MakeFeature<CBoundaryCondition>(BCNode(L""),
                                                              boost::shared_ptr<IQRDGeometryDatabase>());
    const auto keys = qrd_test::ParamKeys(*bc);
    typedef std::set<std::pair<int, std::wstring>> KeySet;
    KeySet expectedKeys;
    // A key is the type together with a text, and that text is empty for a parameter created by
    // default.
    for (const Default& d : kDefaults) expectedKeys.insert({d.type, L""});
    EXPECT_EQ(KeySet(keys.begin(), keys.end()), expectedKeys);
    // The set comparison above hides duplicates. A parameter created twice under one key would
    // pass there and be counted here as a 54th.
    EXPECT_EQ(keys.size(), 53u);
    for (const Default& d : kDefaults) {
        boost::shared_ptr<IQRDExcelParam> param;
        ASSERT_EQ(bc->FindExcelParam(d.type, param), 0) << d.type;
        // No default is -1, so a GetValue that wrote nothing would fail the comparison.
        double value = -1;
        param->GetValue(value);
        EXPECT_EQ(value, d.value) << d.type;
    }
    // 1036 is built as 999 is: integer texts and a dependency type.
    for (const int type : {999, 1036}) {
        boost::shared_ptr<IQRDExcelParam> param;
        ASSERT_EQ(bc->FindExcelParam(type, param), 0);
        // The stored text is compared, not the number: "0.000000" has the same value but would
        // fail.
        EXPECT_EQ(qrd_test::StoredText(param, L"ExcelParameterValue"), L"0") << type;
        EXPECT_EQ(qrd_test::StoredText(param, L"ExcelParameterDependencyType"), L"0") << type;
    }
}

TEST(BoundaryCondition, TaskFileParameterOfADefaultTypeWins) {
    // The two parameters of the text replace the defaults of types 1031 and 1003, which leaves 51
    // defaults and 53 parameters in total. Replacement goes by type alone: the key (1031, "a")
    // displaces (1031, ""), although the two keys differ.
    const auto bc = qrd_test::MakeFeature<CBoundaryCondition>(
        BCNode(ParamCollection({Param(1031, L"0", L"a"), Param(1003, L"7.9")})),
        boost::shared_ptr<IQRDGeometryDatabase>());
    const auto keys = qrd_test::ParamKeys(*bc);
    EXPECT_EQ(keys.size(), 53u);
    EXPECT_NE(std::find(keys.begin(), keys.end(), std::make_pair(1031, std::wstring(L"a"))),
              keys.end());
    EXPECT_EQ(std::find(keys.begin(), keys.end(), std::make_pair(1031, std::wstring(L""))),
              keys.end());
    const IB& asInterface = *bc;
    bool flag = true;
    EXPECT_EQ(asInterface.GetExcelParam1031Flag(flag), 0);
    // The default of 1031 is 1, so false can only come from the text's "0".
    EXPECT_FALSE(flag);
    int value = 0;
    EXPECT_EQ(asInterface.GetExcelParam1003Value(value), 0);
    // "7.9" is cut to 7 and not rounded to 8.
    EXPECT_EQ(value, 7);
}

TEST(BoundaryCondition, Getters) {
    const auto kind = Get(&IB::GetFlowConditionsTypes, 777);
    const auto moving = Get(&IB::GetIsMovingWall, true);
    const auto direction = Get(&IB::GetMovingWallDirectionType, true);
    const auto velocity = Get(&IB::GetWallVelocityType, 777);
    const auto axis = Get(&IB::GetMovingWallAxis, 777);
    const auto p1000 = Get(&IB::GetExcelParam1000Value, 777);
    const auto p1003 = Get(&IB::GetExcelParam1003Value, 777);
    const auto f1021 = Get(&IB::GetExcelParam1021Flag, true);
    const auto f1022 = Get(&IB::GetExcelParam1022Flag, true);
    const auto f1023 = Get(&IB::GetExcelParam1023Flag, true);
    // This flag starts as false, unlike its neighbours, because the default of 1031 is 1 and a
    // start value of true would hide a getter that writes nothing.
    const auto f1031 = Get(&IB::GetExcelParam1031Flag, false);
    const auto f1038 = Get(&IB::GetExcelParam1038Flag, true);
    const auto f1039 = Get(&IB::GetExcelParam1039Flag, true);
    const auto f1429 = Get(&IB::GetExcelParam1429Flag, true);
    const auto f1037 = Get(&IQRDParamCollFeature::GetExcelParam1037Flag, true);
    const auto p1001 = Get(&IQRDConcCollFeature::GetExcelParam1001Value, 777);
    // The array starts with one entry, which separates the two empty-looking cases: an empty list
    // replaces it and gives [], while an absent list answers 12 and leaves [sentinel].
    const auto walls = [](const IB& bc) {
        qrd_shared_array<CQRDString> out;
        out.push_back(CQRDString(L"sentinel"));
        const int result = bc.GetMovingWallsFeatures(out);
        return Answer{result, flow_test::ArrayText(out)};
    };
    // Attributes and parameters convert differently. The attribute text "1.5" is refused with 12
    // and the output stays 777, but the parameter value -2.5 is truncated towards zero to -2. A
    // parameter that is no number reads as 0, not as its default: 1003 gives 0 for "x" although it
    // defaults to 1. A flag is true for a nonzero value before any truncation, so 0.5 gives 1.
    // Parameter 1001 is outside the default set, hence its 12.
    const std::vector<Case> cases = {
        {"kind", kind, Kind(L"202"), {0, L"202"}, L""},
        {"kind negative", kind, Kind(L"-5"), {0, L"-5"}, L""},
        {"kind absent", kind, L"", {12, L"777"}, L""},
        {"kind no number", kind, Kind(L"1.5"), {12, L"777"}, L""},
        // Only the texts of 0 and 1 convert.
        {"moving", moving, Scalar(L"IsMovingWall", L"0"), {0, L"0"}, L""},
        {"moving one", moving, Scalar(L"IsMovingWall", L"1"), {0, L"1"}, L""},
        {"moving two", moving, Scalar(L"IsMovingWall", L"2"), {12, L"1"}, L""},
        {"moving absent", moving, L"", {12, L"1"}, L""},
        {"direction", direction, Scalar(L"MovingWallDirectionType", L"0"), {0, L"0"}, L""},
        {"direction text", direction, Scalar(L"MovingWallDirectionType", L"true"), {12, L"1"},
         L""},
        {"velocity", velocity, Scalar(L"WallVelocityType", L"3"), {0, L"3"}, L""},
        {"velocity absent", velocity, L"", {12, L"777"}, L""},
        {"axis", axis, Scalar(L"MovingWallAxis", L"2"), {0, L"2"}, L""},
        {"axis absent", axis, L"", {12, L"777"}, L""},
        {"walls", walls, List(L"MovingWallsFeatures", {L"{a}", L"{b}"}), {0, L"[{a} {b}]"}, L""},
        {"walls empty", walls, List(L"MovingWallsFeatures", {}), {0, L"[]"}, L""},
        {"walls absent", walls, L"", {12, L"[sentinel]"}, L""},
        // Parameter values of the default set, and a task file's own.
        {"1000 default", p1000, L"", {0, L"0"}, L""},
        {"1000 truncated", p1000, ParamCollection({Param(1000, L"-2.5")}), {0, L"-2"}, L""},
        {"1003 default", p1003, L"", {0, L"1"}, L""},
        {"1003 no number", p1003, ParamCollection({Param(1003, L"x")}), {0, L"0"}, L""},
        {"1021 default", f1021, L"", {0, L"0"}, L""},
        {"1022 set", f1022, ParamCollection({Param(1022, L"0.5")}), {0, L"1"}, L""},
        {"1023 default", f1023, L"", {0, L"0"}, L""},
        {"1031 default", f1031, L"", {0, L"1"}, L""},
        {"1038 default", f1038, L"", {0, L"0"}, L""},
        {"1039 default", f1039, L"", {0, L"0"}, L""},
        {"1429 set", f1429, ParamCollection({Param(1429, L"1")}), {0, L"1"}, L""},
        {"1037 default", f1037, L"", {0, L"0"}, L""},
        {"1001 absent", p1001, L"", {12, L"777"}, L""},
    };
    flow_test::CheckGetters<CBoundaryCondition, IB>(L"Features_BC", L"BC", cases);
}

TEST(BoundaryCondition, Flag1078OnlyForTheFirstThreeKinds) {
    // The start value is true, so the 0 in the refused rows shows that the getter clears the flag
    // even when it answers 12.
    const auto flag = Get(&IB::GetExcelParam1078Flag, true);
    const std::wstring set1078 = ParamCollection({Param(1078, L"1")});
    // The kind decides before the parameter does: with 1078 set to 1, kind 2 gives true, while
    // kind 3, a negative kind or a missing kind gives 12 and false.
    const std::vector<Case> cases = {
        {"kind 0", flag, Kind(L"0"), {0, L"0"}, L""},
        {"kind 2 set", flag, Kind(L"2") + set1078, {0, L"1"}, L""},
        // Parameter 1078 exists by default, yet the kind rules it out.
        {"kind 3", flag, Kind(L"3"), {12, L"0"}, L""},
        {"kind 3 set", flag, Kind(L"3") + set1078, {12, L"0"}, L""},
        {"kind -1", flag, Kind(L"-1") + set1078, {12, L"0"}, L""},
        {"kind absent", flag, set1078, {12, L"0"}, L""},
        {"kind no number", flag, Kind(L"one") + set1078, {12, L"0"}, L""},
    };
    flow_test::CheckGetters<CBoundaryCondition, IB>(L"Features_BC", L"BC", cases);
}

TEST(BoundaryCondition, Param601WithTheFlagOf1005) {
    struct Row {
        const char* name;
        std::wstring body;
        int result;
        double value;
        bool flag;
    };
    // Result 0 says nothing about whether 601 was readable, since "x" gives 0.0 with result 0 as
    // well. The flag follows 1005 alone.
    const Row rows[] = {
        {"defaults", L"", 0, 0.0, false},
        {"both set", ParamCollection({Param(1005, L"1"), Param(601, L"2.5")}), 0, 2.5, true},
        {"601 no number", ParamCollection({Param(601, L"x", L"s")}), 0, 0.0, false},
    };
    for (const Row& row : rows) {
        const auto bc = Condition(row.body);
        // Neither start value occurs among the expected answers, so both outputs must be written
        // in each row.
        double value = 99.0;
        bool flag = true;
        EXPECT_EQ(bc->GetExcelParam601Value(value, flag), row.result) << row.name;
        EXPECT_EQ(value, row.value) << row.name;
        EXPECT_EQ(flag, row.flag) << row.name;
    }
}

TEST(BoundaryCondition, MovingWallFrameTakesUpToSixteenNumbers) {
    // Ones at indexes 0, 4 and 8 form a 3 by 3 identity in the first nine numbers; the seven after
    // it are zero.
    const std::wstring identity = L"1 0 0 0 1 0 0 0 1 0 0 0 0 0 0 0";
    struct Row {
        const char* name;
        std::wstring body;
        std::wstring frame;
    };
    // Four numbers more than the frame holds: 17 to 20 must be dropped without writing past the
    // sixteenth slot.
    std::vector<std::wstring> twenty;
    for (int i = 1; i <= 20; ++i) twenty.push_back(std::to_wstring(i));
    std::wstring twentyList = L"<MovingWallFrameOfRefXform size=\"20\">";
    for (const auto& n : twenty) twentyList += L" " + n;
    twentyList += L" </MovingWallFrameOfRefXform>\n";
    // A short list is laid over the identity: three numbers replace indexes 0 to 2, and the ones
    // at 4 and 8 stay. One entry that is no number discards the whole list, so the valid 7 before
    // "x" does not reach the frame.
    const Row rows[] = {
        {"absent", L"", identity},
        {"three", List(L"MovingWallFrameOfRefXform", {L"0.5", L"0.25", L"2"}),
         L"0.5 0.25 2 0 1 0 0 0 1 0 0 0 0 0 0 0"},
        {"twenty", twentyList, L"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16"},
        {"empty", List(L"MovingWallFrameOfRefXform", {}), identity},
        {"not numbers", List(L"MovingWallFrameOfRefXform", {L"7", L"x"}), identity},
    };
    for (const Row& row : rows) {
        const auto bc = Condition(row.body);
        double frame[16];
        // 42 appears in no expected frame, so each of the sixteen slots has to be written, even
        // when the list is absent.
        std::fill(std::begin(frame), std::end(frame), 42.0);
        EXPECT_EQ(bc->GetMovingWallFrameOfRefXform(frame), 0) << row.name;
        EXPECT_EQ(flow_test::NumbersText(frame), row.frame) << row.name;
    }
}

TEST(BoundaryCondition, FacesKeysForTheReader) {
    struct Row {
        const char* name;
        std::wstring body;
        int result;
        std::vector<int> keys;
    };
    // Result 12 leaves the vector in one of two states: an absent list keeps the earlier -1, while
    // a list with a bad entry has already emptied it. A caller should therefore not rely on the
    // contents after 12.
    const Row rows[] = {
        {"three", List(L"Faces_Keys", {L"4", L"8", L"15"}), 0, {4, 8, 15}},
        {"empty", List(L"Faces_Keys", {}), 0, {}},
        {"absent", L"", 12, {-1}},
        {"not a number", List(L"Faces_Keys", {L"x"}), 12, {}},
    };
    for (const Row& row : rows) {
        const auto bc = qrd_test::MakeFeature<CBoundaryCondition>(
            BCNode(row.body), boost::shared_ptr<IQRDGeometryDatabase>());
        std::vector<int> keys = {-1};
        EXPECT_EQ(bc->GetFacesKeys(keys), row.result) << row.name;
        EXPECT_EQ(keys, row.keys) << row.name;
    }
}

TEST(BoundaryCondition, NothingIsLogged) {
    const auto bc = Condition(L"");
    // The capture starts after construction, so only the getters are watched. With an empty body
    // several of them fail, GetFlowConditionsTypes with 12 for one, and the results are ignored
    // because only the log matters here.
    qrd_test::LogCapture log;
    int value = 0;
    bool flag = false;
    double number = 0;
    double frame[16];
    qrd_shared_array<CQRDString> walls;
    bc->GetFlowConditionsTypes(value);
    bc->GetPriority(value);
    bc->GetIsFlowOpening(flag);
    bc->GetExcelParam1078Flag(flag);
    bc->GetExcelParam601Value(number, flag);
    bc->GetIsMovingWall(flag);
    bc->GetMovingWallsFeatures(walls);
    bc->GetMovingWallFrameOfRefXform(frame);
    EXPECT_TRUE(log.Records().empty());
}

}  // namespace
