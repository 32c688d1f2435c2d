/*
 * Checks goal features built from small task texts: what their getters answer for present, absent
 * and unconvertible keys, which interfaces they answer, and what state one object shares with
 * another. GoalNode wraps a case body into an item node, the builder of a Kind turns that node
 * into a goal, and a GoalOp calls one getter and returns its result and output as an Answer to
 * compare. Outputs start at a sentinel, so the text also shows whether the getter wrote anything.
 * Other tests build volume goals directly to look at their arrays, or load an equation goal from
 * settings to see that it keeps a copy.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FeatureTestSupport.h"
#include "features/CGoalFeature.h"
#include "features/QRDLoadingFromConfig.h"
#include "features/QRDRuleUtils.h"
#include "studymodel/fakes/FakeHostSettings.h"

namespace {

using qrd_test::Answer;
using qrd_test::Element;
using qrd_test::ItemNode;
using qrd_test::List;
using qrd_test::LoadTask;
using qrd_test::Query;
using qrd_test::Reading;
using qrd_test::Scalar;

typedef std::function<boost::shared_ptr<IQRDGoal>(const CQRDProjectSettings&)> GoalBuilder;

// Serves goal classes whose constructor takes just the node and the geometry database, which is a
// null pointer here. The goal comes back as IQRDGoal, so builders of unlike classes fit the one
// GoalBuilder type.
template <class G>
GoalBuilder Build() {
    return [](const CQRDProjectSettings& node) -> boost::shared_ptr<IQRDGoal> {
        return boost::make_shared<G>(node, boost::shared_ptr<IQRDGeometryDatabase>());
    };
}

// Where a goal kind's items sit in a task text, the code its GetFeatureType must report, and how
// to build it. The name appears only in failure messages.
struct Kind {
    const char* name;
    const wchar_t* section;
    const wchar_t* item;
    unsigned code;
    GoalBuilder build;
};

// Tests below pick rows by position: 0 global, 3 point, 4 nodal, 5 equation. Add new rows at the
// end, or change those indexes too.
const Kind kKinds[] = {
    {"global", L"Features_Global_Goal", L"Global_Goal", 2, Build<CGlobalGoalFeature>()},
    {"surface", L"Features_Surface_Goal", L"Surface_Goal", 3, Build<CSurfaceGoalFeature>()},
    {"volume", L"Features_Volume_Goal", L"Volume_Goal", 4,
     [](const CQRDProjectSettings& node) -> boost::shared_ptr<IQRDGoal> {
         // CVolumeGoal also takes bodies and volumes, which Build does not pass, so this row has
         // its own builder with two empty arrays.
         return boost::make_shared<CVolumeGoal>(node, boost::shared_ptr<IQRDGeometryDatabase>(),
                                                qrd_shared_array<_GUID>(),
                                                qrd_shared_array<double>());
     }},
    {"point", L"Features_Point_Goal", L"Point_Goal", 38, Build<CPointGoalFeature>()},
    {"nodal", L"Features_Nodal_Goal", L"Nodal_Goal", 134, Build<CNodalGoalFeature>()},
    {"equation", L"Features_Equation_Goal", L"Equation_Goal", 13, Build<CEquationGoalFeature>()},
};

// The item node of the kind's section in a task text holding only it.
CQRDProjectSettings GoalNode(const Kind& kind, const std::wstring& body) {
    // The text is built and searched with the same pair of names, so here they only have to agree
    // with each other.
    return ItemNode(LoadTask(Element(kind.section, 0, Element(kind.item, 0, body))), kind.section,
                    kind.item);
}

typedef std::function<Answer(const IQRDGoal&)> GoalOp;

// Out is deduced from both the getter and the sentinel, so the two must match exactly: an unsigned
// getter needs 777u, as a plain 777 would not compile.
template <class Out>
GoalOp Op(int (IQRDGoal::*op)(Out&) const, Out sentinel) {
    return Reading<IQRDGoal>(op, sentinel);
}

std::wstring GoalType(int type) { return Scalar(L"Goal_Type", std::to_wstring(type)); }

TEST(Goal, SharedOperationsOfEveryKindButTheEquation) {
    const GoalOp type = Op(&IQRDGoal::GetGoalType, 777u);
    const GoalOp integral = Op(&IQRDGoal::GetIsIntegral, true);
    const GoalOp calc = Op(&IQRDGoal::GetGoalCalcValue, 777u);
    const GoalOp fraction = Op(&IQRDGoal::GetGoalFluidFractionUUID, CQRDString(L"sentinel"));
    const GoalOp use = Op(&IQRDGoal::GetGoalUseInConvergence, true);
    const GoalOp units = Op(&IQRDGoal::GetGoalUnits, 777u);
    const GoalOp usage = Op(&IQRDGoal::GetGoalUsageType, 777u);
    // Reserved4 has no output, so its Answer holds only the result. GetPriority must replace the
    // 777 by 0.
    const GoalOp reserved = [](const IQRDGoal& g) { return Answer{g.Reserved4(), L""}; };
    const GoalOp priority = [](const IQRDGoal& g) {
        int out = 777;
        return Answer{g.GetPriority(out), std::to_wstring(out)};
    };
    struct Case {
        const char* name;
        GoalOp op;
        std::wstring body;
        Answer expected;
    };
    // Result 12 goes with a missing or unconvertible key, but what happens to the output differs
    // by getter. The flags start at true: "integral absent" expects 12 with 1, so the output was
    // left alone, while "use absent" expects 12 with 0, so false was written. The unsigned getters
    // leave 777. A Goal_Type of "5.0" is refused, not cut to 5. "units absent" has a Units value
    // and still fails, because units are worked out from Goal_Type.
    const Case cases[] = {
        {"type", type, GoalType(5), {0, L"5"}},
        {"type absent", type, L"", {12, L"777"}},
        {"type unconvertible", type, Scalar(L"Goal_Type", L"5.0"), {12, L"777"}},
        {"integral absent", integral, L"", {12, L"1"}},
        {"integral unconvertible", integral, Scalar(L"Goal_Type", L"x"), {12, L"1"}},
        {"units absent", units, Scalar(L"Units", L"7"), {12, L"777"}},
        {"units unconvertible", units, Scalar(L"Goal_Type", L"x"), {12, L"777"}},
        {"calc value", calc, Scalar(L"Goal_Calc_Value", L"3"), {0, L"3"}},
        {"calc value absent", calc, L"", {12, L"777"}},
        {"calc value unconvertible", calc, Scalar(L"Goal_Calc_Value", L"x"), {12, L"777"}},
        {"fraction", fraction, Scalar(L"Goal_Fluid_Fraction_UUID", L"f"), {0, L"f"}},
        {"fraction absent", fraction, L"", {12, L""}},
        {"use", use, Scalar(L"Goal_Use_In_Convergence", L"1"), {0, L"1"}},
        {"use 0", use, Scalar(L"Goal_Use_In_Convergence", L"0"), {0, L"0"}},
        {"use absent", use, L"", {12, L"0"}},
        {"use unconvertible", use, Scalar(L"Goal_Use_In_Convergence", L"yes"), {12, L"0"}},
        {"usage", usage, Scalar(L"Goal_Usage_Type", L"2"), {0, L"2"}},
        {"usage absent", usage, L"", {12, L"777"}},
        {"reserved", reserved, L"", {14, L""}},
        {"priority", priority, L"", {0, L"0"}},
    };
    for (const Kind& kind : kKinds) {
        // The equation reports a fixed type and reads its units from the node, so these
        // expectations do not hold for it; EquationGoal below covers it.
        if (kind.code == 13) continue;
        for (const Case& c : cases) {
            const auto goal = kind.build(GoalNode(kind, c.body));
            EXPECT_EQ(c.op(*goal), c.expected) << kind.name << ": " << c.name;
        }
        // Units and the integral flag follow the goal rules, whatever "Units" says.
        for (int t = -1; t <= 320; ++t) {
            // Units is a decoy: a getter that read it would answer 7. For type 120, for example,
            // the rule gives 3. Where the rule itself gives 7, as for type 10, the decoy cannot
            // tell the two apart.
            const auto goal = kind.build(GoalNode(kind, GoalType(t) + Scalar(L"Units", L"7")));
            const HvGoalTypes goal_type = static_cast<HvGoalTypes>(t);
            // ASSERT ends the test at the first wrong type; with 322 types for each of five kinds,
            // EXPECT could print a very long list.
            ASSERT_EQ(units(*goal),
                      (Answer{0, std::to_wstring(CQRDGoalUtils::GetGoalUnitsID(goal_type))}))
                << kind.name << " " << t;
            ASSERT_EQ(integral(*goal),
                      (Answer{0, CQRDGoalUtils::GetIsIntegral(goal_type) ? L"1" : L"0"}))
                << kind.name << " " << t;
        }
    }
}

TEST(Goal, EachKindReportsItsCodeAndAnswersItsOwnInterfaceOnly) {
    for (const Kind& kind : kKinds) {
        for (const wchar_t* stored : {L"", L"5", L"13", L"x"}) {
            // An empty text leaves the FeatureType key out of the node altogether. Whether it is
            // missing, names another kind or is no number, the code must be that of the class.
            const auto goal = kind.build(
                GoalNode(kind, *stored ? Scalar(L"FeatureType", stored) : std::wstring()));
            unsigned code = 0;
            EXPECT_EQ(goal->GetFeatureType(code), 0) << kind.name;
            EXPECT_EQ(code, kind.code) << kind.name << " stored " << stored;
        }
        const auto goal = kind.build(GoalNode(kind, L""));
        boost::shared_ptr<IQRDUnknown> unknown;
        boost::shared_ptr<IQRDGoal> as_goal;
        boost::shared_ptr<qrd_task_file::IQRDFeature> as_feature;
        // Result 0 is an answered query and 2 a refused one. IQRDGoal is refused although the
        // query starts from an IQRDGoal, so code holding another interface cannot count on
        // reaching it this way.
        EXPECT_EQ(Query(*goal, unknown), 0) << kind.name;
        EXPECT_EQ(Query(*goal, as_goal), 2) << kind.name;
        EXPECT_EQ(Query(*goal, as_feature), 2) << kind.name;
    }
    const auto point = boost::make_shared<CPointGoalFeature>(CQRDProjectSettings(),
                                                             boost::shared_ptr<IQRDGeometryDatabase>());
    boost::shared_ptr<IQRDPointGoal> as_point;
    boost::shared_ptr<IQRDNodalGoal> as_nodal;
    EXPECT_EQ(Query(*point, as_point), 0);
    // With several base classes, the IQRDPointGoal part can have a different address from the
    // object itself. The cast gives the right one, so a query that handed back another base's
    // address would fail here.
    EXPECT_EQ(as_point.get(), static_cast<IQRDPointGoal*>(point.get()));
    EXPECT_EQ(Query(*point, as_nodal), 2);
    const auto volume = boost::make_shared<CVolumeGoal>(
        CQRDProjectSettings(), boost::shared_ptr<IQRDGeometryDatabase>(), qrd_shared_array<_GUID>(),
        qrd_shared_array<double>());
    boost::shared_ptr<IQRDVolumeGoal> as_volume;
    EXPECT_EQ(Query(*volume, as_volume), 0);
    EXPECT_EQ(as_volume.get(), static_cast<IQRDVolumeGoal*>(volume.get()));
}

TEST(Goal, EquationGoal) {
    const Kind& kind = kKinds[5];
    struct Case {
        const char* name;
        GoalOp op;
        std::wstring body;
        Answer expected;
    };
    const GoalOp formula = [](const IQRDGoal& g) {
        CQRDString out(L"sentinel");
        // GetFormula is called through the derived interface. A dynamic_cast to a reference throws
        // when the goal does not implement it, so a wrong kKinds index fails the test instead of
        // calling through a bad pointer.
        const int result = dynamic_cast<const IQRDEquationGoal&>(g).GetFormula(out);
        return Answer{result, out.c_str()};
    };
    // The rule for type -1 supplies the expected flag, and the row below starts the output at its
    // opposite, so that row passes only if the getter writes it.
    const bool integral = CQRDGoalUtils::GetIsIntegral(static_cast<HvGoalTypes>(-1));
    // The type is -1 whatever the node holds, read through an unsigned output as 4294967295. Units
    // come straight from the node here. When they are missing or unconvertible the result is still
    // 0 and the output keeps 777, so a caller must set a default first and cannot rely on the
    // result.
    const Case cases[] = {
        {"type whatever Goal_Type says", Op(&IQRDGoal::GetGoalType, 777u), GoalType(5),
         {0, L"4294967295"}},
        {"integral of type -1", Op(&IQRDGoal::GetIsIntegral, !integral), GoalType(5),
         {0, integral ? L"1" : L"0"}},
        {"units", Op(&IQRDGoal::GetGoalUnits, 777u), Scalar(L"Units", L"7") + GoalType(5),
         {0, L"7"}},
        {"units absent", Op(&IQRDGoal::GetGoalUnits, 777u), GoalType(5), {0, L"777"}},
        {"units unconvertible", Op(&IQRDGoal::GetGoalUnits, 777u), Scalar(L"Units", L"x"),
         {0, L"777"}},
        {"formula", formula, Scalar(L"Formula", L"{a}*2"), {0, L"{a}*2"}},
        {"formula absent", formula, L"", {12, L""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.op(*kind.build(GoalNode(kind, c.body))), c.expected) << c.name;
}

TEST(Goal, PointGoal) {
    const Kind& kind = kKinds[3];
    const GoalOp point = [](const IQRDGoal& g) {
        double out[3] = {-1, -1, -1};
        const int result = dynamic_cast<const IQRDPointGoal&>(g).GetPoint(out);
        // std::to_wstring prints six decimals, so 2.5 becomes "2.500000" in the table.
        return Answer{result, std::to_wstring(out[0]) + L" " + std::to_wstring(out[1]) + L" " +
                                  std::to_wstring(out[2])};
    };
    const GoalOp media = [](const IQRDGoal& g) {
        unsigned out = 777;
        const int result = dynamic_cast<const IQRDPointGoal&>(g).GetPointGoalMedia(out);
        return Answer{result, std::to_wstring(out)};
    };
    const GoalOp interpolate = [](const IQRDGoal& g) {
        return Answer{dynamic_cast<const IQRDPointGoal&>(g).GetPointGoalInterpolate() ? 1 : 0, L""};
    };
    const GoalOp reserved = [](const IQRDGoal& g) {
        const auto& p = dynamic_cast<const IQRDPointGoal&>(g);
        // Packs two results into one number: 14 * 100 + 14 = 1414.
        return Answer{p.Reserved1() * 100 + p.Reserved2(), L""};
    };
    // GetPoint writes all three coordinates or none: for "1 x 3" the first number is good, yet it
    // must not reach the output.
    const std::wstring untouched = L"-1.000000 -1.000000 -1.000000";
    struct Case {
        const char* name;
        GoalOp op;
        std::wstring body;
        Answer expected;
    };
    // The getters do not share one result convention. GetPoint gives 0 for success and 12 for
    // failure, while GetPointGoalMedia gives 1 for success and 0 for failure. Interpolation is on
    // when its key is missing or unconvertible, and a stored 0 turns it off.
    const Case cases[] = {
        {"three numbers", point, List(L"Points", {L"1", L"2.5", L"-3"}),
         {0, L"1.000000 2.500000 -3.000000"}},
        {"two numbers", point, List(L"Points", {L"1", L"2"}), {12, untouched}},
        {"four numbers", point, List(L"Points", {L"1", L"2", L"3", L"4"}), {12, untouched}},
        {"one not a number", point, List(L"Points", {L"1", L"x", L"3"}), {12, untouched}},
        {"no points", point, L"", {12, untouched}},
        {"media", media, Scalar(L"PointGoal_Media", L"3"), {1, L"3"}},
        {"media absent", media, L"", {0, L"777"}},
        {"media unconvertible", media, Scalar(L"PointGoal_Media", L"x"), {0, L"777"}},
        {"interpolate absent", interpolate, L"", {1, L""}},
        {"interpolate unconvertible", interpolate, Scalar(L"PointGoal_Interpolate", L"x"), {1, L""}},
        {"interpolate 0", interpolate, Scalar(L"PointGoal_Interpolate", L"0"), {0, L""}},
        {"interpolate 1", interpolate, Scalar(L"PointGoal_Interpolate", L"1"), {1, L""}},
        {"reserved", reserved, L"", {1414, L""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.op(*kind.build(GoalNode(kind, c.body))), c.expected) << c.name;
}

TEST(Goal, NodalGoal) {
    const Kind& kind = kKinds[4];
    const GoalOp node_id = [](const IQRDGoal& g) {
        unsigned out = 777;
        const int result = dynamic_cast<const IQRDNodalGoal&>(g).GetNodeID(out);
        return Answer{result, std::to_wstring(out)};
    };
    const GoalOp feature_id = [](const IQRDGoal& g) {
        CQRDString out(L"sentinel");
        const int result = dynamic_cast<const IQRDNodalGoal&>(g).GetFeatureID(out);
        return Answer{result, out.c_str()};
    };
    struct Case {
        const char* name;
        GoalOp op;
        std::wstring body;
        Answer expected;
    };
    // Both getters give 1 when the value is found and 0 when it is not, the reverse of GetFormula.
    // A NodeID of "7.5" is refused, not cut to 7, and leaves the output at 777.
    const Case cases[] = {
        {"node id", node_id, Scalar(L"NodeID", L"7"), {1, L"7"}},
        {"node id absent", node_id, L"", {0, L"777"}},
        {"node id unconvertible", node_id, Scalar(L"NodeID", L"7.5"), {0, L"777"}},
        {"feature id", feature_id, Scalar(L"FeatureID", L"f-1"), {1, L"f-1"}},
        {"feature id absent", feature_id, L"", {0, L""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.op(*kind.build(GoalNode(kind, c.body))), c.expected) << c.name;
}

TEST(Goal, UseInConvergenceIsSeenByTheSameObjectOnly) {
    const CQRDProjectSettings node =
        GoalNode(kKinds[0], Scalar(L"Goal_Use_In_Convergence", L"1"));
    const auto goal = kKinds[0].build(node);
    EXPECT_EQ(goal->SetGoalUseInConvergence(false), 0);
    bool use = true;
    EXPECT_EQ(goal->GetGoalUseInConvergence(use), 0);
    EXPECT_FALSE(use);
    // A second goal from the same node still reads the stored 1, so the setter changed the first
    // goal and not the node they were both built from.
    EXPECT_EQ(kKinds[0].build(node)->GetGoalUseInConvergence(use), 0);
    EXPECT_TRUE(use);
}

// Copies the elements out, so that EXPECT_EQ can compare and print them as a vector.
std::vector<double> Values(const qrd_shared_array<double>& a) { return {a.begin(), a.end()}; }

TEST(Goal, VolumeGoalSharesItsArraysCopyOnWrite) {
    qrd_shared_array<_GUID> bodies;
    bodies.push_back(_GUID{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}});
    qrd_shared_array<double> volumes;
    volumes.push_back(0.5);
    const auto goal = boost::make_shared<CVolumeGoal>(
        CQRDProjectSettings(), boost::shared_ptr<IQRDGeometryDatabase>(), bodies, volumes);
    const IQRDVolumeGoal& as_volume = *goal;
    qrd_shared_array<_GUID> got_bodies;
    qrd_shared_array<double> got_volumes;
    as_volume.GetBodiesAndVolumes(got_bodies, got_volumes);
    // Equal addresses mean the getter handed out the goal's storage without copying the elements.
    // This must be checked before the write below, which gives got_volumes storage of its own.
    EXPECT_EQ(got_bodies.data(), bodies.data());
    EXPECT_EQ(got_volumes.data(), volumes.data());
    got_volumes[0] = 9.0;  // the caller's write detaches its own copy
    // A fresh read must still give 0.5 after the caller wrote 9.0; otherwise one caller could
    // change the goal for all others.
    qrd_shared_array<_GUID> again_bodies;
    qrd_shared_array<double> again_volumes;
    as_volume.GetBodiesAndVolumes(again_bodies, again_volumes);
    EXPECT_EQ(Values(again_volumes), (std::vector<double>{0.5}));
    EXPECT_EQ(Values(got_volumes), (std::vector<double>{9.0}));
    ASSERT_EQ(again_bodies.size(), 1u);
    EXPECT_EQ(again_bodies[0].Data1, 1u);

    // The volume kind without bodies keeps the interface's empty body.
    const auto bare = boost::make_shared<CVolumeGoalFeature>(
        CQRDProjectSettings(), boost::shared_ptr<IQRDGeometryDatabase>());
    // Starts with an element, because an empty array could not show whether the call cleared it.
    qrd_shared_array<double> kept;
    kept.push_back(1.0);
    static_cast<const IQRDVolumeGoal&>(*bare).GetBodiesAndVolumes(got_bodies, kept);
    EXPECT_EQ(Values(kept), (std::vector<double>{1.0}));
}

TEST(Goal, LoadEquationGoalFromTheModelsOwnNode) {
    const boost::shared_ptr<CQRDProjectSettings> factory = CQRDProjectSettings::Create();
    const boost::shared_ptr<IQRDProjectSettings> settings = factory->CreateSettings();
    settings->SetString(L"Formula", CQRDString(L"{a}+{b}"));
    settings->SetInt(L"FeatureType", 2);
    const boost::shared_ptr<IQRDEquationGoal> goal =
        QRDLoadingFromConfig::LoadEquationGoal(settings.get(), {});
    ASSERT_TRUE(goal);
    // Changed after loading: the goal must still give {a}+{b}, so it does not read through to the
    // caller's node.
    settings->SetString(L"Formula", CQRDString(L"changed"));
    CQRDString formula;
    EXPECT_EQ(goal->GetFormula(formula), 0);
    EXPECT_EQ(formula, L"{a}+{b}");
    unsigned code = 0;
    EXPECT_EQ(goal->GetFeatureType(code), 0);
    // The caller's node says 2, the code of the global goal, but an equation goal reports 13.
    EXPECT_EQ(code, 13u);
    // The caller's node is copied, not changed.
    int stored = 0;
    ASSERT_TRUE(dynamic_cast<CQRDProjectSettings&>(*settings).GetInt(L"FeatureType", stored));
    EXPECT_EQ(stored, 2);
    boost::shared_ptr<IQRDEquationGoal> again;
    EXPECT_EQ(Query(*goal, again), 0);
    EXPECT_EQ(again, goal);
}

TEST(Goal, LoadEquationGoalRefusesOtherSettings) {
    // A null pointer and settings of another class both give an empty pointer, so callers must
    // test what they get. The fake must also record no writes.
    FakeHostSettings host;
    EXPECT_FALSE(QRDLoadingFromConfig::LoadEquationGoal(nullptr, {}));
    EXPECT_FALSE(QRDLoadingFromConfig::LoadEquationGoal(&host, {}));
    EXPECT_TRUE(host.written.empty());
}

}  // namespace
