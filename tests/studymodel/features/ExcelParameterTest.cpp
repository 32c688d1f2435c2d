/*
 * Feeds small task texts to CExcelParameter and checks what its getters return and what they leave
 * in their outputs. Most tests are tables of a text, a result code and an expected output, with
 * the output starting at a recognisable value so that an untouched one differs from one written
 * with a default. The getters do not share one convention: some return 1 for found, some return 0
 * or 12 as a status, and some hide a missing key behind a default. Array and series getters are
 * also checked for whether they replace or extend what the caller passes in, and for what a
 * partial failure leaves behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "FeatureTestSupport.h"
#include "features/CExcelParameter.h"
#include "features/IQRDFeature.h"
#include "features/QRDRuleUtils.h"

namespace {

using qrd_test::Elements;
using qrd_test::List;
using qrd_test::LoadTask;
using qrd_test::Answer;
using qrd_test::Scalar;

// Makes a new parameter whose whole content is the given text. An empty body gives a parameter
// with no keys, which is how the absent cases are made.
boost::shared_ptr<CExcelParameter> ParamOf(const std::wstring& body) {
    return boost::make_shared<CExcelParameter>(LoadTask(body));
}

// Brings getters of different output types to one shape, a result number and the output as text,
// so that they fit in one table.
typedef std::function<Answer(const CExcelParameter&)> Getter;

// For getters with a single output, which starts at the sentinel. Getters of another shape get
// their own lambda in the test.
template <class Out>
Getter Read(int (CExcelParameter::*op)(Out&) const, Out sentinel) {
    return qrd_test::Reading<CExcelParameter>(op, sentinel);
}

// The absent cases expect an empty text and not "sentinel", so these getters must clear the output
// even when they return 12.
Getter ReadText(int (CExcelParameter::*op)(CQRDString&) const) {
    return Read(op, CQRDString(L"sentinel"));
}

TEST(ExcelParameter, ScalarGettersOverPresentAbsentAndUnconvertible) {
    // No text in the table stores 777.5 or 777, so seeing either in an answer means the getter did
    // not touch its output.
    const double kD = 777.5;
    const int kI = 777;
    const Getter value = Read(&CExcelParameter::GetValue, kD);
    const Getter dependency = Read(&CExcelParameter::GetDependencyType, kI);
    const Getter int_value = Read(&CExcelParameter::GetIntValue, kI);
    const Getter type = Read(&CExcelParameter::GetType, static_cast<HVParameterType>(777));
    // The flag outputs start at true, so an expected "0" proves that the getter wrote false.
    const Getter contains = Read(&CExcelParameter::GetContainsBCTransferred, true);
    const Getter periodic = Read(&CExcelParameter::GetPeriodic, true);
    // GetPathToFile takes a number before its output, so Read cannot wrap it.
    const Getter path = [](const CExcelParameter& p) {
        CQRDString out(L"sentinel");
        const int result = p.GetPathToFile(123, out);
        return Answer{result, out.c_str()};
    };
    const Getter formula = [](const CExcelParameter& p) {
        return Answer{0, p.GetFormula().c_str()};
    };
    const Getter uuid = [](const CExcelParameter& p) { return Answer{0, p.GetUUID().c_str()}; };
    // A plain bool goes into the result number and the text stays empty.
    const Getter damped = [](const CExcelParameter& p) {
        return Answer{p.GetUseDampedGoalsValues() ? 1 : 0, L""};
    };
    const Getter valid = [](const CExcelParameter& p) { return Answer{p.IsValid() ? 1 : 0, L""}; };

    struct Case {
        const char* name;
        Getter get;
        std::wstring body;
        Answer expected;
    };
    // A missing key gives 0 from GetValue, 12 from GetDependencyType and 0 from GetPeriodic, so a
    // caller cannot treat the results alike. Text must convert as a whole: "1,5" is no value,
    // "1.0" no type and "true" no flag, and each acts like a missing key. GetIntValue reads a
    // double and cuts toward zero, so 2.9 gives 2 and -2.9 gives -2, while NaN is refused.
    const Case cases[] = {
        // Found flags: 1 read, 0 not, output untouched.
        {"value", value, Scalar(L"ExcelParameterValue", L"2.5"), {1, L"2.5"}},
        {"value absent", value, L"", {0, L"777.5"}},
        {"value unconvertible", value, Scalar(L"ExcelParameterValue", L"1,5"), {0, L"777.5"}},
        {"type", type, Scalar(L"ExcelParameterType", L"1037"), {1, L"1037"}},
        {"type absent", type, L"", {0, L"777"}},
        {"type unconvertible", type, Scalar(L"ExcelParameterType", L"1.0"), {0, L"777"}},
        {"int value 2.9", int_value, Scalar(L"ExcelParameterValue", L"2.9"), {1, L"2"}},
        {"int value -2.9", int_value, Scalar(L"ExcelParameterValue", L"-2.9"), {1, L"-2"}},
        {"int value absent", int_value, L"", {0, L"777"}},
        {"int value unconvertible", int_value, Scalar(L"ExcelParameterValue", L"x"), {0, L"777"}},
        {"int value NaN", int_value, Scalar(L"ExcelParameterValue", L"nan"), {0, L"777"}},
        // Status codes: 0 or 12.
        {"dependency", dependency, Scalar(L"ExcelParameterDependencyType", L"28"), {0, L"28"}},
        {"dependency absent", dependency, L"", {12, L"777"}},
        {"dependency unconvertible", dependency, Scalar(L"ExcelParameterDependencyType", L"2.5"),
         {12, L"777"}},
        {"goal id", ReadText(&CExcelParameter::GetGoalID), Scalar(L"ExcelParameterGoalID", L"g-1"),
         {0, L"g-1"}},
        {"goal id absent", ReadText(&CExcelParameter::GetGoalID), L"", {12, L""}},
        {"sub id", ReadText(&CExcelParameter::GetLinkedSubId),
         Scalar(L"ExcelParameterLinkedSubId", L"a"), {0, L"a"}},
        {"sub id absent", ReadText(&CExcelParameter::GetLinkedSubId), L"", {12, L""}},
        {"visu id", ReadText(&CExcelParameter::GetVisuParameterId),
         Scalar(L"ExcelParameterVisuParameterId", L"v"), {0, L"v"}},
        {"visu id absent", ReadText(&CExcelParameter::GetVisuParameterId), L"", {12, L""}},
        {"path", path, Scalar(L"ExcelParameterPathToFile", L"C:\\t.txt"), {0, L"C:\\t.txt"}},
        {"path absent", path, L"", {12, L""}},
        {"contains transferred", contains, Scalar(L"ContainsBCTransferred", L"2"), {0, L"1"}},
        {"contains transferred 0", contains, Scalar(L"ContainsBCTransferred", L"0"), {0, L"0"}},
        {"contains transferred absent", contains, L"", {12, L"0"}},
        {"contains transferred unconvertible", contains, Scalar(L"ContainsBCTransferred", L"yes"),
         {12, L"0"}},
        // Always 0, false when it does not read.
        {"periodic", periodic, Scalar(L"ExcelParameterPeriodic", L"1"), {0, L"1"}},
        {"periodic absent", periodic, L"", {0, L"0"}},
        {"periodic unconvertible", periodic, Scalar(L"ExcelParameterPeriodic", L"x"), {0, L"0"}},
        // Plain results.
        {"formula", formula, Scalar(L"ExcelParameterFormula", L"{a}+1"), {0, L"{a}+1"}},
        {"formula absent", formula, L"", {0, L""}},
        {"uuid", uuid, Scalar(L"UUID", L"u-1"), {0, L"u-1"}},
        {"uuid absent", uuid, L"", {0, L""}},
        {"damped", damped, Scalar(L"UseDampedGoalsValues", L"1"), {1, L""}},
        {"damped absent", damped, L"", {0, L""}},
        {"damped unconvertible", damped, Scalar(L"UseDampedGoalsValues", L"true"), {0, L""}},
        {"valid", valid, Scalar(L"ExcelParameterValidity", L"1"), {1, L""}},
        {"valid 0", valid, Scalar(L"ExcelParameterValidity", L"0"), {0, L""}},
        {"valid absent", valid, L"", {0, L""}},
        {"valid unconvertible", valid, Scalar(L"ExcelParameterValidity", L"x"), {0, L""}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.get(*ParamOf(c.body)), c.expected) << c.name;
}

TEST(ExcelParameter, ReservedSlotsAreNotImplemented) {
    const auto p = ParamOf(L"");
    // 14 differs from the 0, 2 and 12 that the other calls in these tests return.
    EXPECT_EQ(p->Reserved3(), 14);
    EXPECT_EQ(p->Reserved11(), 14);
    EXPECT_EQ(p->Reserved14(), 14);
}

TEST(ExcelParameter, Units) {
    struct Case {
        const char* name;
        std::wstring body;
        int result;
        // Expected in failing cases too, because the output is set to 42 when the result is 12.
        int units;
    };
    // Type 1376 takes its unit from the "Units" key: 7 is returned as stored, while a missing key
    // or "7.0" gives 12 with unit 42. Without a readable type the result is also 12, even when
    // "Units" is there.
    const Case cases[] = {
        {"1376 with units", Scalar(L"ExcelParameterType", L"1376") + Scalar(L"Units", L"7"), 0, 7},
        {"1376 without units", Scalar(L"ExcelParameterType", L"1376"), 12, 42},
        {"1376 with bad units", Scalar(L"ExcelParameterType", L"1376") + Scalar(L"Units", L"7.0"),
         12, 42},
        // The rule tables give type 2 unit 4 and type 0 unit 14; "Units" is not read.
        {"type 2 ignores units", Scalar(L"ExcelParameterType", L"2") + Scalar(L"Units", L"7"), 0, 4},
        {"type 0", Scalar(L"ExcelParameterType", L"0"), 0, 14},
        {"no type", Scalar(L"Units", L"7"), 12, 42},
        {"type not a number", Scalar(L"ExcelParameterType", L"x") + Scalar(L"Units", L"7"), 12, 42},
    };
    for (const Case& c : cases) {
        // Matches no expected unit, so every case shows that the output was written.
        HVUnitsEnum units = static_cast<HVUnitsEnum>(-5);
        EXPECT_EQ(ParamOf(c.body)->GetUnits(units), c.result) << c.name;
        EXPECT_EQ(units, c.units) << c.name;
    }
    // Every other type follows the parameter rule, whatever "Units" says.
    for (int type = -3; type <= 1500; ++type) {
        // The one type whose unit comes from the parameter itself and not from the rule table.
        if (type == 1376) continue;
        const auto p = ParamOf(Scalar(L"ExcelParameterType", std::to_wstring(type)) +
                               Scalar(L"Units", L"7"));
        HVUnitsEnum units{};
        // A type outside the table still succeeds and takes the fallback unit. That differs from a
        // missing type, which gives the same unit 42 but result 12.
        ASSERT_EQ(p->GetUnits(units), 0) << type;
        ASSERT_EQ(units, CQRDExcelParamUtils::GetUnitsType(static_cast<HVParameterType>(type)))
            << type;
    }
}

// Builds the text of a pulse with one key left out; a null skipped keeps them all.
std::wstring PulseKeys(std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> keys,
                       const wchar_t* skipped) {
    std::wstring body;
    // The null test has to come first, because the comparison reads the skipped text. Making a
    // wstring of the key compares characters and not addresses.
    for (const auto& [key, value] : keys)
        if (!skipped || std::wstring(key) != skipped) body += Scalar(key, value);
    return body;
}

// Puts the record into a list so that one comparison covers all its fields. The expected lists in
// the tests follow this order.
std::vector<double> Fields(const SPeriodicPulse& p) {
    return {p.PulsedValue, p.OffsetValue, p.DelayTime, p.RiseTime,
            p.FallTime,    p.PulseWidthTime, p.Period};
}
// The order here puts the fall delay before the fall time, and the expected lists depend on that.
std::vector<double> Fields(const SSinglePulse& p) {
    return {p.PulsedValue, p.OffsetValue, p.DelayTime, p.RiseTime, p.FallDelayTime, p.FallTime};
}

TEST(ExcelParameter, PeriodicPulse) {
    // The braces make an initializer_list, the type PulseKeys takes. Each value is different, so
    // two swapped fields would show.
    const auto keys = {std::pair{L"PulsedValue", L"5"}, std::pair{L"OffsetValue", L"6"},
                       std::pair{L"DelayTime", L"7"},   std::pair{L"RiseTime", L"8"},
                       std::pair{L"FallTime", L"9"},    std::pair{L"PulseWidthTime", L"10"},
                       std::pair{L"Period", L"11"}};
    // The pulse returned when the stored one cannot be used, in the order of Fields: value 1,
    // offset 0, delay 0, rise 1, fall 1, width 1, period 4.
    const std::vector<double> fallback = {1, 0, 0, 1, 1, 1, 4};
    const std::wstring periodic = Scalar(L"ExcelParameterDependencyType", L"28");
    EXPECT_EQ(Fields(ParamOf(periodic + PulseKeys(keys, nullptr))->GetPeriodicPulse()),
              (std::vector<double>{5, 6, 7, 8, 9, 10, 11}));
    // One missing key discards the whole stored pulse. Without Period, PulsedValue comes back as 1
    // although the text holds 5, so stored and default values are never mixed.
    for (const auto& [missing, unused] : keys) {
        EXPECT_EQ(Fields(ParamOf(periodic + PulseKeys(keys, missing))->GetPeriodicPulse()), fallback)
            << missing;
        // An unconvertible key counts as missing.
        EXPECT_EQ(Fields(ParamOf(periodic + PulseKeys(keys, missing) + Scalar(missing, L"x"))
                             ->GetPeriodicPulse()),
                  fallback)
            << missing;
    }
    // The pulse is read only for dependency type 28. With another or an unreadable type, a full
    // set of keys is ignored.
    for (const wchar_t* dependency : {L"29", L"0", L"x"})
        EXPECT_EQ(Fields(ParamOf(Scalar(L"ExcelParameterDependencyType", dependency) +
                                 PulseKeys(keys, nullptr))
                             ->GetPeriodicPulse()),
                  fallback);
    EXPECT_EQ(Fields(ParamOf(PulseKeys(keys, nullptr))->GetPeriodicPulse()), fallback);
}

TEST(ExcelParameter, SinglePulse) {
    // FallTime is 9 and FallDelayTime is 10, so the expected list ends in 10, 9 and not in the
    // order of the text.
    const auto keys = {std::pair{L"PulsedValue", L"5"}, std::pair{L"OffsetValue", L"6"},
                       std::pair{L"DelayTime", L"7"},   std::pair{L"RiseTime", L"8"},
                       std::pair{L"FallTime", L"9"},    std::pair{L"FallDelayTime", L"10"}};
    // Same idea as for the periodic pulse, with a fall delay of 0 and a fall time of 1.
    const std::vector<double> fallback = {1, 0, 0, 1, 0, 1};
    const std::wstring single = Scalar(L"ExcelParameterDependencyType", L"29");
    // The record holds the fall delay before the fall time.
    EXPECT_EQ(Fields(ParamOf(single + PulseKeys(keys, nullptr))->GetSinglePulse()),
              (std::vector<double>{5, 6, 7, 8, 10, 9}));
    // Here too a single missing key brings back the complete default pulse.
    for (const auto& [missing, unused] : keys)
        EXPECT_EQ(Fields(ParamOf(single + PulseKeys(keys, missing))->GetSinglePulse()), fallback);
    // 28 belongs to the periodic pulse and must not be accepted for the single one.
    for (const wchar_t* dependency : {L"28", L"0", L"x"})
        EXPECT_EQ(Fields(ParamOf(Scalar(L"ExcelParameterDependencyType", dependency) +
                                 PulseKeys(keys, nullptr))
                             ->GetSinglePulse()),
                  fallback);
}

std::vector<double> Values(const qrd_shared_array<double>& a) { return {a.begin(), a.end()}; }
// Relies on the kinds converting to int by themselves, so it would stop compiling if
// DesignTableItemType became a scoped enum.
std::vector<int> Values(const qrd_shared_array<DesignTableItemType>& a) {
    return {a.begin(), a.end()};
}

qrd_shared_array<double> Doubles(std::initializer_list<double> values) {
    qrd_shared_array<double> a;
    a.assign(values.begin(), values.end());
    return a;
}

TEST(ExcelParameter, TableDataStopsAtTheFirstMissingArray) {
    const std::wstring input = List(L"ExcelParameterInputData", {L"1", L"2"});
    const std::wstring output = List(L"ExcelParameterOutputData", {L"10", L"20"});
    const std::wstring kinds = List(L"ExcelParameterTableItemsType", {L"0", L"1"});
    const std::wstring definitions = List(L"ExcelParameterDefinitionValues", {L"5"});
    // What the double arrays hold before the call; an expected value equal to it means the array
    // was left alone.
    const std::vector<double> old = {-1};
    struct Case {
        const char* name;
        std::wstring body;
        int result;
        // Contents of the four arrays after the call, including calls that fail part way.
        std::vector<double> input, output;
        std::vector<int> kinds;
        std::vector<double> definitions;
    };
    // Input is read first, then output, and each is written as soon as it is read, so a missing
    // output still leaves the input at {1, 2}. Kinds and definitions are written only when both
    // can be read: without definitions the kinds keep their old 7. One element that does not
    // convert, such as "x", fails its whole array.
    const Case cases[] = {
        {"all four", input + output + kinds + definitions, 0, {1, 2}, {10, 20}, {0, 1}, {5}},
        {"no input", output + kinds + definitions, 12, old, old, {7}, old},
        {"input unconvertible",
         List(L"ExcelParameterInputData", {L"1", L"x"}) + output + kinds + definitions, 12, old,
         old, {7}, old},
        {"no output", input + kinds + definitions, 12, {1, 2}, old, {7}, old},
        {"no kinds", input + output + definitions, 12, {1, 2}, {10, 20}, {7}, old},
        {"no definitions", input + output + kinds, 12, {1, 2}, {10, 20}, {7}, old},
    };
    for (const Case& c : cases) {
        // Starting with one old element tells replacing from appending: a success must give {1, 2}
        // and not {-1, 1, 2}.
        qrd_shared_array<double> in = Doubles({-1}), out = Doubles({-1}), defs = Doubles({-1});
        qrd_shared_array<DesignTableItemType> item_kinds;
        // 7 is not among the stored kinds, so it marks an array that was not written.
        item_kinds.push_back(static_cast<DesignTableItemType>(7));
        EXPECT_EQ(ParamOf(c.body)->GetTableData(in, out, item_kinds, defs), c.result) << c.name;
        EXPECT_EQ(Values(in), c.input) << c.name;
        EXPECT_EQ(Values(out), c.output) << c.name;
        EXPECT_EQ(Values(item_kinds), c.kinds) << c.name;
        EXPECT_EQ(Values(defs), c.definitions) << c.name;
    }
}

TEST(ExcelParameter, TableDataTwiceOnTheSameArraysKeepsRowsAligned) {
    const auto p = ParamOf(List(L"ExcelParameterInputData", {L"1", L"2"}) +
                           List(L"ExcelParameterOutputData", {L"10", L"20"}) +
                           List(L"ExcelParameterTableItemsType", {L"3", L"4"}) +
                           List(L"ExcelParameterDefinitionValues", {L"5"}));
    qrd_shared_array<double> in, out, defs;
    qrd_shared_array<DesignTableItemType> kinds;
    ASSERT_EQ(p->GetTableData(in, out, kinds, defs), 0);
    // A caller's copy shares the storage and must keep its values.
    const qrd_shared_array<double> kept_input = in;
    const qrd_shared_array<DesignTableItemType> kept_kinds = kinds;
    // Appending would give {1, 2, 1, 2} here, and clearing the shared storage in place would
    // disturb the copies taken above.
    ASSERT_EQ(p->GetTableData(in, out, kinds, defs), 0);
    EXPECT_EQ(Values(in), (std::vector<double>{1, 2}));
    EXPECT_EQ(Values(kinds), (std::vector<int>{3, 4}));
    EXPECT_EQ(Values(kept_input), (std::vector<double>{1, 2}));
    EXPECT_EQ(Values(kept_kinds), (std::vector<int>{3, 4}));
}

// An empty time leaves the key out altogether, so the test can make a child without a time.
std::wstring SeriesChild(const std::wstring& time, const std::wstring& arrays) {
    return (time.empty() ? L"" : Scalar(L"XYZPointsSeriesValueT", time)) + arrays;
}

TEST(ExcelParameter, PointSeriesGrowsByOneEntryPerChild) {
    // The first child is complete. The second has no time, no X and no value array, and its Z does
    // not convert.
    const auto p = ParamOf(Elements(L"ExcelParameterXYZPointsSeriesCollection",
                        {SeriesChild(L"0.5", List(L"XYZPointsX", {L"1", L"2"}) +
                                                 List(L"XYZPointsY", {L"3", L"4"}) +
                                                 List(L"XYZPointsZ", {L"5", L"6"}) +
                                                 List(L"XYZPointsValue", {L"7", L"8"})),
                         SeriesChild(L"", List(L"XYZPointsY", {L"9"}) +
                                              List(L"XYZPointsZ", {L"x"}))}));
    qrd_shared_array<QRDPointSeries> series;
    // An entry already in place shows that this getter adds to its outputs, unlike GetTableData,
    // which replaces them.
    series.push_back(QRDPointSeries());
    qrd_shared_array<double> times = Doubles({-1});
    EXPECT_EQ(p->GetXYZPointsSeries(series, times), 0);
    // One old entry plus two children. The test stops here on failure because the checks below
    // index up to series[2].
    ASSERT_EQ(series.size(), 3u);
    // The child without a time gets 0.0 and is not skipped, which keeps times and series at equal
    // length.
    EXPECT_EQ(Values(times), (std::vector<double>{-1, 0.5, 0.0}));
    EXPECT_TRUE(series[0].empty());
    // The four inner arrays are X, Y, Z and value, in that order.
    const std::vector<std::vector<double>> first = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
    // A missing or unconvertible array stays in its slot as an empty one, so Y is still found at
    // index 1.
    const std::vector<std::vector<double>> second = {{}, {9}, {}, {}};
    for (std::size_t a = 0; a < 4; ++a) {
        ASSERT_EQ(series[1].size(), 4u);
        ASSERT_EQ(series[2].size(), 4u);
        EXPECT_EQ(Values(series[1][a]), first[a]) << a;
        EXPECT_EQ(Values(series[2][a]), second[a]) << a;
    }
}

TEST(ExcelParameter, PointSeriesWithoutCollectionLeavesOutputs) {
    qrd_shared_array<QRDPointSeries> series;
    series.push_back(QRDPointSeries());
    qrd_shared_array<double> times = Doubles({-1});
    // A missing collection is no failure: the result is 0, where GetTableData gives 12 for a
    // missing array. A caller has to look at the sizes to learn that nothing was added.
    EXPECT_EQ(ParamOf(L"")->GetXYZPointsSeries(series, times), 0);
    EXPECT_EQ(series.size(), 1u);
    EXPECT_EQ(Values(times), (std::vector<double>{-1}));
}

// Copies the strings out as wide text, so that a whole list can be compared at once.
std::vector<std::wstring> Texts(const qrd_shared_array<CQRDString>& a) {
    std::vector<std::wstring> out;
    for (const CQRDString& s : a) out.emplace_back(s.c_str());
    return out;
}

TEST(ExcelParameter, TransferredData) {
    const std::wstring times = List(L"BCTransferred_T", {L"0", L"1", L"2"});
    // The middle child has no path key.
    const std::wstring fields =
        Elements(L"BCTransferred_Fld", {Scalar(L"BCTransferred_Fld_Path", L"a.fld"), L"",
                                        Scalar(L"BCTransferred_Fld_Path", L"c.fld")});
    struct Case {
        const char* name;
        std::wstring body;
        int result;
        std::vector<double> times;
        std::vector<std::wstring> paths;
    };
    // Times are replaced while paths are appended, so "old" stays in front. A child without a path
    // still adds an empty text, which keeps three paths beside the three times. Times are read
    // first: without them no path is added, but without fields the new times are already in place
    // when 12 comes back.
    const Case cases[] = {
        {"times and fields", times + fields, 0, {0, 1, 2}, {L"old", L"a.fld", L"", L"c.fld"}},
        {"no times", fields, 12, {-1}, {L"old"}},
        {"no fields", times, 12, {0, 1, 2}, {L"old"}},
    };
    for (const Case& c : cases) {
        // Old content in both outputs is what makes the difference between replacing and appending
        // visible.
        qrd_shared_array<double> t = Doubles({-1});
        qrd_shared_array<CQRDString> paths;
        paths.push_back(CQRDString(L"old"));
        EXPECT_EQ(ParamOf(c.body)->GetBCTransferred(t, paths), c.result) << c.name;
        EXPECT_EQ(Values(t), c.times) << c.name;
        EXPECT_EQ(Texts(paths), c.paths) << c.name;
    }
}

TEST(ExcelParameter, ValueFormWritesOverItsBase) {
    const CQRDProjectSettings base = LoadTask(
        Scalar(L"ExcelParameterValue", L"1") + Scalar(L"ExcelParameterType", L"3") +
        Scalar(L"ExcelParameterFormula", L"f"));
    // The arguments after the base are the type, the dependency type, the sub id and the value.
    // They win over the base's value 1 and type 3, while the formula, which has no argument, is
    // carried over.
    const auto p = boost::make_shared<CExcelParameter>(base, 1037, 28, CQRDString(L"a"), 0.1);
    double value = 0;
    EXPECT_EQ(p->GetValue(value), 1);
    EXPECT_EQ(value, 0.1);
    // The value is stored with 17 significant digits, enough to read back exactly the same double,
    // which is why 0.1 is written out this way.
    EXPECT_EQ(qrd_test::StoredText(p, L"ExcelParameterValue"), L"0.10000000000000001");
    int dependency = 0;
    EXPECT_EQ(p->GetDependencyType(dependency), 0);
    EXPECT_EQ(dependency, 28);
    HVParameterType type{};
    EXPECT_EQ(p->GetType(type), 1);
    EXPECT_EQ(type, 1037);
    CQRDString sub_id;
    EXPECT_EQ(p->GetLinkedSubId(sub_id), 0);
    EXPECT_EQ(sub_id, L"a");
    EXPECT_EQ(p->GetFormula(), L"f");
    // The base is copied, not changed.
    std::wstring base_value;
    // Read straight from the settings node and not through a parameter, so the check sees the
    // base's own stored text.
    base.GetString(L"ExcelParameterValue", base_value);
    EXPECT_EQ(base_value, L"1");
}

TEST(ExcelParameter, AnswersItsInterfaceOnly) {
    const auto p = ParamOf(L"");
    boost::shared_ptr<IQRDExcelParam> as_param;
    boost::shared_ptr<IQRDUnknown> as_unknown;
    boost::shared_ptr<IQRDParamCollFeature> as_feature;
    EXPECT_EQ(qrd_test::Query(*p, as_param), 0);
    EXPECT_EQ(as_param.get(), p.get());
    EXPECT_EQ(qrd_test::Query(*p, as_unknown), 0);
    // Cast to the base before comparing, since a base part of an object need not share the address
    // of the whole.
    EXPECT_EQ(as_unknown.get(), static_cast<IQRDUnknown*>(p.get()));
    // A refused request returns 2 and leaves the caller's pointer empty.
    EXPECT_EQ(qrd_test::Query(*p, as_feature), 2);
    EXPECT_FALSE(as_feature);
    boost::any request(&as_param);
    // The request names the parameter's own interface, which QueryInterface answered above, yet
    // this entry point still returns 2.
    EXPECT_EQ(p->QueryInterfaceEx(request), 2);
}

}  // namespace
