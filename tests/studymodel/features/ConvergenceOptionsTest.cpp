/*
 * Feeds small task texts to the convergence options reader and checks what its getters hand back,
 * for keys that are present, missing or not convertible. In the tests of task texts, a body built
 * from text fragments goes through OptionsOf, which loads it, finds the node and constructs the
 * options object that the test then queries. Output arguments are often given a leftover value
 * first, so that a getter which must clear them can be told from one that must leave them alone.
 * The last test skips the task text and puts parameter records straight into an options class of
 * its own, then reads them back through the parameter interface.
 */
#include <gtest/gtest.h>

#include <boost/any.hpp>
#include <boost/make_shared.hpp>

#include <string>
#include <vector>

#include "FeatureTestSupport.h"
#include "features/CConvergenceOptions.h"
#include "features/IQRDExcelParam_def_impl.h"

namespace {

using qrd_test::Element;
using qrd_test::Elements;
using qrd_test::List;
using qrd_test::LoadTask;
using qrd_test::Query;
using qrd_test::Scalar;

// The options of a task text's first "ConvergenceOptions" node.
boost::shared_ptr<CConvergenceOptions> OptionsOf(const std::wstring& body) {
    // The body is wrapped as node 0 of its name, so the lookup with index 0 below finds it even
    // when the body is empty. The check there is an EXPECT because an ASSERT returns without a
    // value and would not compile in a function that returns a pointer.
    const CQRDProjectSettings root = LoadTask(Element(L"ConvergenceOptions", 0, body));
    CQRDProjectSettings node;
    EXPECT_TRUE(root.GetChild(L"ConvergenceOptions", node, 0));
    return boost::make_shared<CConvergenceOptions>(node);
}

// Copies into standard strings so that a whole array can be compared with a vector literal in one
// check, covering length, order and content together.
std::vector<std::wstring> Texts(const qrd_shared_array<CQRDString>& a) {
    std::vector<std::wstring> out;
    for (const CQRDString& s : a) out.emplace_back(s.c_str());
    return out;
}

// The same for arrays of plain values. With bool as T the result is a std::vector<bool>, which
// still compares element by element.
template <class T>
std::vector<T> Values(const qrd_shared_array<T>& a) {
    return std::vector<T>(a.begin(), a.end());
}

TEST(ConvergenceOptions, BoolFieldsEndFalseWithoutTheirKeys) {
    // The eight bool fields the reset sets true.
    const wchar_t* const kResetTrue[] = {
        L"Rad_Ray_Tracing_Backward", L"UseBackupPeriod", L"UseRadiationMCSaveRaysForVisu",
        L"RefinementTypeFluid", L"SlvEM_MaxNumberOfSynchronizations_enable",
        L"SlvTQX_MaxNumberOfSynchronizations_enable",
        L"SavingSTR_ExportProjectToNastranContactRefinement",
        L"SavingSTR_ExportProjectToNastranGeomCheck"};
    // The same eight checks run twice: the empty body must give false for each field although the
    // reset sets them true, and the body with each key at 1 must give true. The expected value is
    // therefore just whether the body has any text.
    std::wstring all_set;
    for (const wchar_t* key : kResetTrue) all_set += Scalar(key, L"1");
    for (const std::wstring& body : {std::wstring(), all_set}) {
        // Declared inside the loop so that nothing read in the first pass can satisfy the checks
        // of the second.
        SNumericalConvOpt n;
        ASSERT_EQ(OptionsOf(body)->GetNumericalConvOpt(n), 0);
        const bool expected = !body.empty();
        EXPECT_EQ(n.Rad_Ray_Tracing_Backward, expected);
        EXPECT_EQ(n.UseBackupPeriod, expected);
        EXPECT_EQ(n.UseRadiationMCSaveRaysForVisu, expected);
        EXPECT_EQ(n.RefinementTypeFluid, expected);
        EXPECT_EQ(n.SlvEM_MaxNumberOfSynchronizations_enable, expected);
        EXPECT_EQ(n.SlvTQX_MaxNumberOfSynchronizations_enable, expected);
        EXPECT_EQ(n.SavingSTR_ExportProjectToNastranContactRefinement, expected);
        EXPECT_EQ(n.SavingSTR_ExportProjectToNastranGeomCheck, expected);
        // The reset's other values stay where no key says otherwise.
        EXPECT_EQ(n.RRL, 3);
        EXPECT_EQ(n.MaxIter, 100);
    }
}

std::wstring GoalInfo(const std::wstring& guid, const std::wstring& name, const std::wstring& more) {
    return Scalar(L"GUID", guid) + Scalar(L"Name", name) + more;
}

TEST(ConvergenceOptions, GoalCriteriaFromTheFirstGoalsInfoOnly) {
    // Each key gets a value other than zero or false, so a field that was never read cannot pass
    // for one that was.
    const std::wstring full = GoalInfo(
        L"g1", L"Goal 1",
        Scalar(L"UnitId", L"7") + Scalar(L"Criteria", L"0.5") + Scalar(L"CriteriaAbsValue", L"1.5") +
            Scalar(L"CriteriaType", L"2") + Scalar(L"Goal_Type", L"-3") +
            Scalar(L"Parameter", L"4") + Scalar(L"Goal_Use_In_Convergence", L"1") +
            Scalar(L"CriteriaPercentage", L"25") + Scalar(L"CriteriaVariableType", L"5"));
    // Two GoalsInfo nodes. The first holds two goals, one complete and one whose only key is a
    // Criteria that is not a number. The second holds a goal named "ignored", which must not show
    // up in any of the three arrays.
    const auto options = OptionsOf(Elements(
        L"GoalsInfo", {Elements(L"GoalInfo", {full, Scalar(L"Criteria", L"x")}),
                       Elements(L"GoalInfo", {GoalInfo(L"ignored", L"ignored", L"")})}));
    qrd_shared_array<SGoalNamesInfo> goals;
    qrd_shared_array<CQRDString> names, guids;
    ASSERT_EQ(options->GetGoalsInfo(goals, names, guids), 0);
    // The three arrays run in parallel: a goal without name and GUID still takes an empty entry in
    // both, so one index fits goals, names and guids.
    EXPECT_EQ(Texts(names), (std::vector<std::wstring>{L"Goal 1", L""}));
    EXPECT_EQ(Texts(guids), (std::vector<std::wstring>{L"g1", L""}));
    ASSERT_EQ(goals.size(), 2u);
    const SGoalNamesInfo& g = goals[0];
    EXPECT_EQ(g.UnitId, 7);
    EXPECT_EQ(g.Criteria, 0.5);
    EXPECT_EQ(g.CriteriaAbsValue, 1.5);
    EXPECT_EQ(g.CriteriaType, 2);
    EXPECT_EQ(g.Goal_Type, -3);
    EXPECT_EQ(g.Parameter, 4);
    EXPECT_TRUE(g.Goal_Use_In_Convergence);
    EXPECT_EQ(g.CriteriaPercentage, 25.0);
    EXPECT_EQ(g.CriteriaVariableType, 5);
    // Missing or unconvertible keys leave the fields at zero.
    const SGoalNamesInfo& empty = goals[1];
    EXPECT_EQ(empty.UnitId, 0);
    EXPECT_EQ(empty.Criteria, 0.0);
    EXPECT_EQ(empty.Goal_Type, 0);
    EXPECT_FALSE(empty.Goal_Use_In_Convergence);
    EXPECT_EQ(empty.CriteriaVariableType, 0);

    // The arrays still hold the two goals from above. With no GoalsInfo node the call succeeds and
    // must empty them, not leave the old goals in place.
    ASSERT_EQ(OptionsOf(L"")->GetGoalsInfo(goals, names, guids), 0);
    EXPECT_TRUE(goals.empty());
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(guids.empty());
}

TEST(ConvergenceOptions, CustomParameterDefaults) {
    const auto options = OptionsOf(Elements(
        L"SaveSelectedCustomParametersInfo",
        {Scalar(L"ID", L"c1"),
         Scalar(L"ID", L"c2") + Scalar(L"FormulaX", L"x") + Scalar(L"FormulaZ", L"z") +
             Scalar(L"Units", L"7") + Scalar(L"Locality", L"1") + Scalar(L"Name", L"N"),
         Scalar(L"Units", L"u") + Scalar(L"Locality", L"1.5")}));
    qrd_shared_array<SConvergenceOptions::CustomParamInfo> infos;
    ASSERT_EQ(options->GetSaveSelectedCustomParametersInfo(infos), 0);
    struct Expected {
        std::wstring id;
        std::vector<std::wstring> formula;
        int units;
        int locality;
        std::wstring name;
    };
    // Units falls back to 42 and Locality to 4, both when the key is missing (first entry) and
    // when its text is not an integer ("u" and "1.5" in the third). The formula has three places
    // whatever was given, so "x" and "z" keep their positions with an empty text between them. An
    // entry without an ID is kept, with an empty one.
    const Expected expected[] = {{L"c1", {L"", L"", L""}, 42, 4, L""},
                                 {L"c2", {L"x", L"", L"z"}, 7, 1, L"N"},
                                 {L"", {L"", L"", L""}, 42, 4, L""}};
    ASSERT_EQ(infos.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(infos[i].ID, expected[i].id.c_str()) << i;
        EXPECT_EQ(Texts(infos[i].Formula), expected[i].formula) << i;
        EXPECT_EQ(infos[i].Units, expected[i].units) << i;
        EXPECT_EQ(infos[i].Locality, expected[i].locality) << i;
        EXPECT_EQ(infos[i].Name, expected[i].name.c_str()) << i;
    }
}

TEST(ConvergenceOptions, AdvancedOptionsInPairs) {
    // The entries are one flat list in which names and values alternate: Tol, 1e-3, Tol, 2 splits
    // into names Tol, Tol and values 1e-3, 2. Repeated names are kept in the arrays, while a
    // lookup by name returns the value of the first. An odd number of entries gives no pairs at
    // all, not even the complete first one.
    struct Case {
        const char* name;
        std::vector<std::wstring> entries;
        std::vector<std::wstring> names, values;
        const wchar_t* lookup;
        bool found;
        std::wstring value;
    };
    const Case cases[] = {
        {"pairs", {L"Tol", L"1e-3", L"Tol", L"2"}, {L"Tol", L"Tol"}, {L"1e-3", L"2"}, L"Tol", true,
         L"1e-3"},
        {"values are not names", {L"Tol", L"1e-3", L"Tol", L"2"}, {L"Tol", L"Tol"},
         {L"1e-3", L"2"}, L"1e-3", false, L"sentinel"},
        {"second name", {L"A", L"1", L"B", L"2"}, {L"A", L"B"}, {L"1", L"2"}, L"B", true, L"2"},
        {"odd count", {L"Tol", L"1e-3", L"Tol"}, {}, {}, L"Tol", false, L"sentinel"},
        {"none", {}, {}, {}, L"Tol", false, L"sentinel"},
    };
    for (const Case& c : cases) {
        std::wstring body;
        // The "none" case writes no node, which differs from a node of size 0. Otherwise the size
        // attribute states the number of single entries, not of pairs.
        if (!c.entries.empty()) {
            body = L"<Slv_AdvancedOptions size=\"" + std::to_wstring(c.entries.size()) + L"\">";
            for (const std::wstring& e : c.entries) body += L" " + e;
            body += L" </Slv_AdvancedOptions>\n";
        }
        const auto options = OptionsOf(body);
        qrd_shared_array<CQRDString> names, values;
        // Seeded so that the "odd count" and "none" cases show the arrays being emptied when there
        // are no pairs to return.
        names.push_back(CQRDString(L"old"));
        values.push_back(CQRDString(L"old"));
        options->GetSlvAdvancedOptions(names, values);
        EXPECT_EQ(Texts(names), c.names) << c.name;
        EXPECT_EQ(Texts(values), c.values) << c.name;
        // A failed lookup must leave the caller's text as it was, so the cases that find nothing
        // expect "sentinel" back.
        CQRDString value(L"sentinel");
        EXPECT_EQ(options->GetSlvAdvancedOption(c.lookup, value), c.found) << c.name;
        EXPECT_EQ(value, c.value.c_str()) << c.name;
    }
}

TEST(ConvergenceOptions, LocalSARRefinement) {
    struct Case {
        const char* name;
        std::wstring body;
        bool use;
    };
    // Refinement is in use when RefLevel is above 0, or when some setting has both a level above 0
    // and its flag set at the same index. With levels 0 and 2, flags 1, 1 give true through the
    // second setting. Flags 1, 0 give false, because the used setting has level 0 and the one with
    // level 2 is unused. A level with no flag at its index counts as unused.
    const std::wstring levels = List(L"LocalSAR_LocalMeshSettLevels", {L"0", L"2"});
    const Case cases[] = {
        {"refinement level", Scalar(L"RefLevel", L"1"), true},
        {"level on a used setting", Scalar(L"RefLevel", L"0") + levels +
                                        List(L"LocalSAR_UseLocalMeshSettLevels", {L"1", L"1"}),
         true},
        {"used setting at level 0", Scalar(L"RefLevel", L"0") + levels +
                                        List(L"LocalSAR_UseLocalMeshSettLevels", {L"1", L"0"}),
         false},
        {"flags shorter than levels",
         Scalar(L"RefLevel", L"0") + levels + List(L"LocalSAR_UseLocalMeshSettLevels", {L"1"}),
         false},
        {"no flags", Scalar(L"RefLevel", L"0") + levels, false},
        {"a level not an integer drops all levels",
         Scalar(L"RefLevel", L"0") + List(L"LocalSAR_LocalMeshSettLevels", {L"2", L"2.5"}) +
             List(L"LocalSAR_UseLocalMeshSettLevels", {L"1", L"1"}),
         false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected answer, so a getter that returns 0 without
        // writing fails in both directions.
        bool use = !c.use;
        EXPECT_EQ(OptionsOf(c.body)->GetUseLocalSARRefinement(use), 0) << c.name;
        EXPECT_EQ(use, c.use) << c.name;
    }
    // One level that cannot be converted empties the levels but not the two arrays beside it. The
    // arrays can thus differ in length, and code that walks them by a common index has to check
    // each size.
    const auto options = OptionsOf(
        List(L"LocalSAR_LocalMeshSettUuids", {L"a", L"b"}) +
        List(L"LocalSAR_LocalMeshSettLevels", {L"1", L"x"}) +
        List(L"LocalSAR_UseLocalMeshSettLevels", {L"1", L"0"}));
    SLocalSARMeshSettings settings;
    // The body has no key for this array, so the old entry must be gone after the call.
    settings.LocalSARAux.push_back(CQRDString(L"old"));
    ASSERT_EQ(options->GetLocalSARMeshSettings(settings), 0);
    EXPECT_EQ(Texts(settings.LocalSAR_LocalMeshSettUuids), (std::vector<std::wstring>{L"a", L"b"}));
    EXPECT_TRUE(settings.LocalSARAux.empty());
    EXPECT_TRUE(settings.LocalSAR_LocalMeshSettLevels.empty());
    EXPECT_EQ(Values(settings.LocalSAR_UseLocalMeshSettLevels), (std::vector<bool>{true, false}));
}

TEST(ConvergenceOptions, ArraysAndPathsAreSharedCopyOnWrite) {
    const auto options = OptionsOf(
        List(L"RefinementsTable", {L"1", L"2"}) + List(L"SaveTable", {L"3"}) +
        List(L"SaveSelectedParametersGuids", {L"p"}) +
        List(L"SaveTimeAveragedParmamsGuids", {L"t"}) +
        List(L"SaveTimeAveragedParmamsStarts", {L"0.5"}) +
        List(L"SaveTimeAveragedParmamsEnds", {L"1.5"}) +
        List(L"RefinementGoalConvergenceGuids", {L"r"}) +
        Scalar(L"SavingSTR_ExportProjectToNastranExecutable", L"solver.exe") +
        Scalar(L"SavingSTR_ExportProjectToNastranScratchDirectory", L"C:\\scratch") +
        Scalar(L"SavingSTR_ExportProjectToNastranScratchMemory", L"4gb"));
    // Starts and ends come from two separate keys but are returned by one call, and belong
    // together by index.
    qrd_shared_array<double> refinements, save, starts, ends;
    qrd_shared_array<CQRDString> selected, averaged, goal_guids;
    EXPECT_EQ(options->GetRefinementsTable(refinements), 0);
    EXPECT_EQ(options->GetSaveTable(save), 0);
    EXPECT_EQ(options->GetSaveSelectedParametersGuids(selected), 0);
    EXPECT_EQ(options->GetSaveTimeAveragedParmamsGuids(averaged), 0);
    EXPECT_EQ(options->GetSaveTimeAveragedParmamsRanges(starts, ends), 0);
    EXPECT_EQ(options->GetRefinementGoalConvergenceGuids(goal_guids), 0);
    EXPECT_EQ(Values(refinements), (std::vector<double>{1, 2}));
    EXPECT_EQ(Values(save), (std::vector<double>{3}));
    EXPECT_EQ(Texts(selected), (std::vector<std::wstring>{L"p"}));
    EXPECT_EQ(Texts(averaged), (std::vector<std::wstring>{L"t"}));
    EXPECT_EQ(Values(starts), (std::vector<double>{0.5}));
    EXPECT_EQ(Values(ends), (std::vector<double>{1.5}));
    EXPECT_EQ(Texts(goal_guids), (std::vector<std::wstring>{L"r"}));
    // Shared until the caller writes, and the options keep their values.
    qrd_shared_array<double> again;
    options->GetRefinementsTable(again);
    EXPECT_EQ(again.data(), refinements.data());
    // The write gives this array storage of its own. The options must still return 1, 2
    // afterwards, and not 9.
    refinements[0] = 9;
    options->GetRefinementsTable(again);
    EXPECT_EQ(Values(again), (std::vector<double>{1, 2}));
    // The full copy of the options shares its storage too. It is compared with the array fetched
    // after the write, since the written one has been detached by now.
    SConvergenceOptions copy;
    EXPECT_EQ(options->GetOptions(copy), 0);
    EXPECT_EQ(copy.RefinementsTable.data(), again.data());

    // The getter fills three consecutive strings, in the order executable, scratch directory,
    // scratch memory, so the caller has to provide room for all three.
    CQRDString paths[3];
    EXPECT_EQ(options->GetNastranSolverPaths(paths), 0);
    EXPECT_EQ(paths[0], L"solver.exe");
    EXPECT_EQ(paths[1], L"C:\\scratch");
    EXPECT_EQ(paths[2], L"4gb");
}

TEST(ConvergenceOptions, NoParameterRecordsFromATaskFile) {
    const auto options = OptionsOf(L"");
    // Starts as a live object to show that the getter resets it. The call returns 0 even though
    // there is no parameter, so callers must test the pointer and not the return code.
    boost::shared_ptr<IQRDExcelParam> param = boost::make_shared<IQRDExcelParam_def_impl>(
        ExcelParameter());
    EXPECT_EQ(options->GetExcelParam(0, param), 0);
    EXPECT_FALSE(param);
    bool flag = true;
    // Unlike the call above, this one reports the missing record, with code 3, and also sets the
    // flag to false.
    EXPECT_EQ(options->GetExcelParamFlag(0, flag), 3);
    EXPECT_FALSE(flag);

    boost::shared_ptr<IQRDConvergenceOptions> as_options;
    boost::shared_ptr<IQRDUnknown> unknown;
    boost::shared_ptr<IQRDExcelParam> other;
    // A query returns 0 when the object offers the interface asked for and 2 when it does not. The
    // pointer it hands out refers to the same object, not to a copy.
    EXPECT_EQ(Query(*options, as_options), 0);
    EXPECT_EQ(as_options.get(), static_cast<IQRDConvergenceOptions*>(options.get()));
    EXPECT_EQ(Query(*options, unknown), 0);
    EXPECT_EQ(Query(*options, other), 2);
}

// A completion of the record-backed options of the test's own, holding
// parameter records as a host might.
class RecordOptions : public IQRDConvergenceOptions_def_impl,
                      public CQRDAPIBaseClass<RecordOptions> {
public:
    // The records are stored in the order given and duplicates of a type are kept, which matters
    // because a lookup by type takes the first match.
    explicit RecordOptions(const std::vector<ExcelParameter>& records) {
        m_options.ExcelParameters.assign(records.begin(), records.end());
    }
    int QueryInterface(boost::any& request) override {
        return AnswerQuery<IQRDConvergenceOptions>(this, request);
    }
};

// Only type, value and flag vary between records. The other fields get fixed values that are
// neither zero nor empty, so a getter that writes nothing or reads another field is noticed.
ExcelParameter Record(int type, double value, bool flag) {
    ExcelParameter p;
    p.Type = static_cast<HVParameterType>(type);
    p.Value = value;
    p.Flag = flag;
    p.DependencyType = 28;
    p.Units = static_cast<HVUnitsEnum>(7);
    p.InputData.push_back(1.0);
    p.OutputData.push_back(2.0);
    p.TableItemsType.push_back(static_cast<DesignTableItemType>(3));
    p.DefinitionValues.push_back(4.0);
    p.UUID = L"uuid";
    p.GoalID = L"goal";
    p.Formula = L"{a}";
    p.LinkedSubId = L"sub";
    p.VisuParameterId = L"visu";
    p.PathToFile = L"C:\\f.txt";
    p.IntValue = -5;
    p.Periodic = true;
    return p;
}

TEST(ConvergenceOptions, RecordsAnswerThroughTheRecordBackedParameter) {
    // Two records share type 5 but differ in value and flag, so the answers reveal which one was
    // used: 0.5 and true belong to the first. Type 6 has the flag false, which makes the flag
    // check below work in both directions.
    const auto options = boost::make_shared<RecordOptions>(
        std::vector<ExcelParameter>{Record(5, 0.5, true), Record(5, 9.0, false),
                                    Record(6, 1.0, false)});
    bool flag = false;
    EXPECT_EQ(options->GetExcelParamFlag(5, flag), 0);
    EXPECT_TRUE(flag);
    EXPECT_EQ(options->GetExcelParamFlag(6, flag), 0);
    EXPECT_FALSE(flag);
    boost::shared_ptr<IQRDExcelParam> param;
    ASSERT_EQ(options->GetExcelParam(5, param), 0);
    ASSERT_TRUE(param);
    boost::shared_ptr<IQRDExcelParam> other;
    options->GetExcelParam(5, other);
    EXPECT_NE(other, param);  // built anew on each call

    double value = 0;
    // GetValue, GetType and GetIntValue return 1 here while the neighbouring getters return 0 for
    // an equally good answer, so callers cannot treat every result other than 0 as a failure.
    EXPECT_EQ(param->GetValue(value), 1);
    EXPECT_EQ(value, 0.5);  // the first record of the type
    int dependency = 0;
    EXPECT_EQ(param->GetDependencyType(dependency), 0);
    EXPECT_EQ(dependency, 28);
    HVParameterType type{};
    EXPECT_EQ(param->GetType(type), 1);
    EXPECT_EQ(type, 5);
    HVUnitsEnum units{};
    EXPECT_EQ(param->GetUnits(units), 0);
    EXPECT_EQ(units, 7);  // as stored, no units rule
    CQRDString text;
    EXPECT_EQ(param->GetGoalID(text), 0);
    EXPECT_EQ(text, L"goal");
    EXPECT_EQ(param->GetLinkedSubId(text), 0);
    EXPECT_EQ(text, L"sub");
    EXPECT_EQ(param->GetVisuParameterId(text), 0);
    EXPECT_EQ(text, L"visu");
    // Index -1 yields the record's single stored path.
    EXPECT_EQ(param->GetPathToFile(-1, text), 0);
    EXPECT_EQ(text, L"C:\\f.txt");
    EXPECT_EQ(param->GetFormula(), L"{a}");
    EXPECT_EQ(param->GetUUID(), L"uuid");
    int int_value = 0;
    EXPECT_EQ(param->GetIntValue(int_value), 1);
    EXPECT_EQ(int_value, -5);
    bool periodic = false;
    EXPECT_EQ(param->GetPeriodic(periodic), 0);
    EXPECT_TRUE(periodic);
    EXPECT_EQ(param->Reserved3(), 14);
    EXPECT_EQ(param->Reserved11(), 14);
    EXPECT_EQ(param->Reserved14(), 14);
    EXPECT_FALSE(param->GetUseDampedGoalsValues());

    // Copied element by element: the caller's arrays have storage of their own.
    qrd_shared_array<double> in, out, defs;
    qrd_shared_array<DesignTableItemType> kinds;
    EXPECT_EQ(param->GetTableData(in, out, kinds, defs), 0);
    EXPECT_EQ(Values(in), (std::vector<double>{1.0}));
    EXPECT_EQ(Values(out), (std::vector<double>{2.0}));
    EXPECT_EQ(Values(kinds), (std::vector<DesignTableItemType>{static_cast<DesignTableItemType>(3)}));
    EXPECT_EQ(Values(defs), (std::vector<double>{4.0}));
    SConvergenceOptions record;
    options->GetOptions(record);
    EXPECT_NE(in.data(), record.ExcelParameters[0].InputData.data());

    // Nothing written by the operations the record has no data for.
    qrd_shared_array<QRDPointSeries> series;
    qrd_shared_array<double> times;
    // The -1 has to survive both calls that take this array. They return 0 without touching their
    // outputs, so a caller must initialise those before the call and cannot read 0 as "data was
    // written".
    times.push_back(-1);
    EXPECT_EQ(param->GetXYZPointsSeries(series, times), 0);
    // Starts true because a false could not be told from a written default.
    bool contains = true;
    EXPECT_EQ(param->GetContainsBCTransferred(contains), 0);
    EXPECT_TRUE(contains);
    qrd_shared_array<CQRDString> paths;
    EXPECT_EQ(param->GetBCTransferred(times, paths), 0);
    EXPECT_EQ(Values(times), (std::vector<double>{-1}));

    // The test records set no pulse data, so these are fixed defaults. The fields are compared as
    // one list and the order in the braces must match: the single pulse has a FallDelayTime before
    // its FallTime and no period.
    const SPeriodicPulse pp = param->GetPeriodicPulse();
    EXPECT_EQ((std::vector<double>{pp.PulsedValue, pp.OffsetValue, pp.DelayTime, pp.RiseTime,
                                   pp.FallTime, pp.PulseWidthTime, pp.Period}),
              (std::vector<double>{1, 0, 0, 1, 1, 1, 4}));
    const SSinglePulse sp = param->GetSinglePulse();
    EXPECT_EQ((std::vector<double>{sp.PulsedValue, sp.OffsetValue, sp.DelayTime, sp.RiseTime,
                                   sp.FallDelayTime, sp.FallTime}),
              (std::vector<double>{1, 0, 0, 1, 0, 1}));

    // The cast to a reference throws if the parameter is of another class, which fails the test.
    // In the same way any_cast throws unless the proxied object holds exactly an int.
    const auto& record_backed = dynamic_cast<const IQRDExcelParam_def_impl&>(*param);
    EXPECT_EQ(boost::any_cast<int>(record_backed.GetProxiedObject()), 0);
    boost::shared_ptr<IQRDExcelParam> as_param;
    boost::shared_ptr<IQRDUnknown> unknown;
    boost::shared_ptr<IQRDConvergenceOptions> as_options;
    // Asking the parameter for its own interface must give back the same object, even though
    // GetExcelParam builds a new one on each call.
    EXPECT_EQ(Query(*param, as_param), 0);
    EXPECT_EQ(as_param, param);
    EXPECT_EQ(Query(*param, unknown), 0);
    EXPECT_EQ(Query(*param, as_options), 2);
}

}  // namespace
