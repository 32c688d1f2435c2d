/*
 * Checks how the feature base classes load their Excel parameters, add defaults and look
 * parameters up. A feature reads the first ExcelParameterCollection of its node into a set keyed
 * by type and sub id, and the derived classes then add a default for each type of theirs that the
 * task text didn't supply. The tables below hold the expected defaults, and Bases pairs each class
 * with its own set, so the tests of defaults can run over the whole hierarchy. The remaining tests
 * cover the two lookups, which treat a miss differently, as well as replacement, lifetime and a
 * real task file.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "FeatureTestSupport.h"
#include "TestFeatures.h"
#include "features/CExcelParameter.h"

namespace {

using qrd_test::Element;
using qrd_test::Elements;
using qrd_test::ItemNode;
using qrd_test::LoadTask;
using qrd_test::Param;
using qrd_test::ParamCollection;
using qrd_test::ParamKeys;
using qrd_test::Scalar;
using qrd_test::StoredText;

// Pairs of type and sub id. The comparison with ParamKeys depends on order: ascending by type,
// then by sub id.
typedef std::vector<std::pair<int, std::wstring>> Keys;

// The node of item 0 of a one-item collection, read from task text.
CQRDProjectSettings FeatureNode(const std::wstring& body) {
    return ItemNode(LoadTask(Element(L"Features_Test", 0, Element(L"Test", 0, body))),
                    L"Features_Test", L"Test");
}

// Each default type with the text its value is stored as.
const std::map<int, std::wstring> kParamCollTexts = {
    {999, L"0"}, {1037, L"0"}, {1039, L"0"}, {1429, L"0"}};
const std::map<int, std::wstring> kConcCollTexts = {
    {1108, L"0"}, {1002, L"200"}, {203, L"1"}, {204, L"1"}, {201, L"5"}, {202, L"0.01"}};
// The values are compared as stored text, and doubles are written with up to 17 significant
// digits. That is why 293.2 appears as 293.19999999999999 and 1e-05 as 1.0000000000000001e-05. A
// changed default has to be entered here in that form.
const std::map<int, std::wstring> kFlowTexts = {
    {1007, L"0"}, {1006, L"100"}, {0, L"101325"},  {1, L"293.19999999999999"},
    {2, L"1"},    {100, L"0"},    {101, L"0"},     {102, L"0"},
    {103, L"0"},  {104, L"0"},    {105, L"0"},     {1103, L"1.0000000000000001e-05"},
    {1104, L"0"}, {1105, L"0"},   {400, L"293.19999999999999"}};

// If a type were in two sets, the text from the earlier set would win, since insert doesn't
// overwrite. The sets share no type, which the size check in the first test confirms.
std::map<int, std::wstring> Union(std::initializer_list<const std::map<int, std::wstring>*> sets) {
    std::map<int, std::wstring> all;
    for (const auto* set : sets) all.insert(set->begin(), set->end());
    return all;
}

// Defaults are stored under an empty sub id, and the map's ordering gives the ascending types that
// ParamKeys is compared with.
Keys KeysOf(const std::map<int, std::wstring>& texts) {
    Keys keys;
    for (const auto& entry : texts) keys.emplace_back(entry.first, L"");
    return keys;
}

// Returning the common base lets one table hold builders for unrelated concrete classes.
typedef std::function<boost::shared_ptr<CFeature>(const CQRDProjectSettings&)> Builder;

// A base owned by itself is destroyed as what it is; final says so.
template <class B>
struct Owned final : B {
    using B::B;
};

// Each feature is built with a null geometry database, as these tests use only its parameters.
template <class F>
Builder Build() {
    return [](const CQRDProjectSettings& node) -> boost::shared_ptr<CFeature> {
        return boost::make_shared<F>(node, boost::shared_ptr<IQRDGeometryDatabase>());
    };
}

struct Base {
    const char* name;
    Builder build;
    std::map<int, std::wstring> defaults;
};

// CConcCollFeature built by itself ends up with just the four general defaults. The six
// concentration defaults appear only in a class that runs that set, such as CTestConcFeature,
// while the full-flow base has all 25 without help from a derived class.
std::vector<Base> Bases() {
    const auto param_coll = kParamCollTexts;
    const auto conc_coll = Union({&kParamCollTexts, &kConcCollTexts});
    const auto flow = Union({&kParamCollTexts, &kConcCollTexts, &kFlowTexts});
    return {
        {"CFeature", Build<Owned<CFeature>>(), {}},
        {"CParamCollFeature", Build<Owned<CParamCollFeature>>(), param_coll},
        {"CConcCollFeature", Build<Owned<CConcCollFeature>>(), param_coll},
        {"class running the concentration set", Build<CTestConcFeature>(), conc_coll},
        {"CFullFlowDefinedFeature", Build<Owned<CFullFlowDefinedFeature>>(), flow},
        {"class on the full-flow base", Build<CTestFlowFeature>(), flow},
    };
}

TEST(FeatureBase, DefaultParametersWithoutACollection) {
    // 4 + 6 + 15 = 25 holds only if the three sets have no type in common; an overlap would make
    // the union smaller.
    ASSERT_EQ(Union({&kParamCollTexts, &kConcCollTexts, &kFlowTexts}).size(), 25u);
    for (const Base& base : Bases()) {
        const auto feature = base.build(FeatureNode(Scalar(L"Name", L"Inlet")));
        ASSERT_EQ(ParamKeys(*feature), KeysOf(base.defaults)) << base.name;
        for (const auto& [type, text] : base.defaults) {
            boost::shared_ptr<IQRDExcelParam> param;
            ASSERT_EQ(feature->FindExcelParam(type, param), 0) << base.name << " " << type;
            EXPECT_EQ(StoredText(param, L"ExcelParameterType"), std::to_wstring(type));
            EXPECT_EQ(StoredText(param, L"ExcelParameterValue"), text) << type;
            // Defaults are stored without a sub id element. Reading it returns 12 and empties the
            // output, so the sentinel text must be gone.
            EXPECT_EQ(StoredText(param, L"ExcelParameterLinkedSubId"), L"<missing>") << type;
            int dependency = -7;
            CQRDString sub_id(L"sentinel");
            EXPECT_EQ(param->GetLinkedSubId(sub_id), 12) << type;
            EXPECT_TRUE(sub_id.IsEmpty()) << type;
            double value = -7;
            // GetValue reports success with 1, whereas the other getters here use 0.
            EXPECT_EQ(param->GetValue(value), 1) << type;
            // Only 999 carries a dependency type, stored as 0. For the other types the getter
            // returns 12 and leaves -7 in place.
            if (type == 999) {
                EXPECT_EQ(param->GetDependencyType(dependency), 0);
                EXPECT_EQ(dependency, 0);
            } else {
                EXPECT_EQ(param->GetDependencyType(dependency), 12) << type;
                EXPECT_EQ(dependency, -7) << type;
            }
        }
    }
}

TEST(FeatureBase, DefaultSetsRunAgainAddNothing) {
    for (const Base& base : Bases()) {
        const auto feature = base.build(FeatureNode(L""));
        const Keys before = ParamKeys(*feature);
        feature->InitDefaultExcelParams();
        // The cast is needed because the table also holds a plain CFeature, for which only the
        // first call is made.
        if (auto* param_coll = dynamic_cast<CParamCollFeature*>(feature.get())) {
            param_coll->InitSpecificExcelParams();
        }
        // This is the one class whose key set grows: it starts with 4 keys, and calling the hook
        // on the finished object brings it to 4 + 6 = 10.
        if (std::string(base.name) == "CConcCollFeature") {
            // Its hook runs the concentration set, through the object's own override.
            EXPECT_EQ(ParamKeys(*feature), KeysOf(Union({&kParamCollTexts, &kConcCollTexts})));
        } else {
            EXPECT_EQ(ParamKeys(*feature), before) << base.name;
        }
    }
}

// A default is held back by type alone, whatever the sub id. With 1037 stored under "a", a second
// entry under the empty sub id would be an error, so the expected keys are changed in place and
// their number stays at 25.
TEST(FeatureBase, TaskFileParameterOfATypeSuppressesItsDefault) {
    const auto feature = boost::make_shared<CTestFlowFeature>(FeatureNode(ParamCollection(
        {Param(1037, L"0.5", L"a"), Param(1, L"300", L"x"), Param(1103, L"2")})));
    Keys expected = KeysOf(Union({&kParamCollTexts, &kConcCollTexts, &kFlowTexts}));
    for (auto& key : expected) {
        if (key.first == 1037) key.second = L"a";
        if (key.first == 1) key.second = L"x";
    }
    EXPECT_EQ(ParamKeys(*feature), expected);
    boost::shared_ptr<IQRDExcelParam> param;
    ASSERT_EQ(feature->FindExcelParam(1103, param), 0);
    EXPECT_EQ(StoredText(param, L"ExcelParameterValue"), L"2");
    bool flag = false;
    // The getter takes no sub id, yet it finds the entry stored under "a"; its value 0.5 counts as
    // true because it isn't zero.
    EXPECT_EQ(feature->GetExcelParam1037Flag(flag), 0);
    EXPECT_TRUE(flag);
}

TEST(FeatureBase, ReadsOnlyTheFirstCollection) {
    struct Case {
        const char* name;
        std::wstring body;
        // The values run parallel to the keys, so they follow key order and not the order in the
        // task text.
        Keys keys;
        std::vector<std::wstring> values;
    };
    // In the replacement case, sub id "a" is first 1 and later 3, so the last one wins and the
    // values read 3, 2. A type must be whole integer text: "x", a missing type and "8.0" are each
    // skipped, and the readable entry among them is still loaded.
    const Case cases[] = {
        {"no collection", L"", {}, {}},
        {"empty collection", Element(L"ExcelParameterCollection", 0, L""), {}, {}},
        {"second collection ignored",
         Elements(L"ExcelParameterCollection",
                  {Elements(L"ExcelParameter", {Param(5, L"1")}),
                   Elements(L"ExcelParameter", {Param(6, L"2")})}),
         {{5, L""}},
         {L"1"}},
        {"same type and sub id replaces",
         ParamCollection({Param(5, L"1", L"a"), Param(5, L"2", L"b"), Param(5, L"3", L"a")}),
         {{5, L"a"}, {5, L"b"}},
         {L"3", L"2"}},
        {"empty sub id is a key",
         ParamCollection({Param(5, L"1"), Param(5, L"2", L"a")}),
         {{5, L""}, {5, L"a"}},
         {L"1", L"2"}},
        {"unconvertible type skipped",
         ParamCollection({Scalar(L"ExcelParameterType", L"x") + Scalar(L"ExcelParameterValue", L"1"),
                          Scalar(L"ExcelParameterValue", L"2"), Param(7, L"3"),
                          Scalar(L"ExcelParameterType", L"8.0")}),
         {{7, L""}},
         {L"3"}},
    };
    for (const Case& c : cases) {
        // A plain CFeature adds no defaults, so every key found here comes from the task text.
        const CFeature feature(FeatureNode(c.body), {});
        ASSERT_EQ(ParamKeys(feature), c.keys) << c.name;
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            boost::shared_ptr<IQRDExcelParam> param;
            ASSERT_EQ(feature.GetExcelParam(c.keys[i].first, c.keys[i].second.c_str(), param), 0);
            EXPECT_EQ(StoredText(param, L"ExcelParameterValue"), c.values[i]) << c.name;
        }
    }
}

// -1 stands for a null pointer, which works because no parameter in these tests has that value.
double ValueOf(const boost::shared_ptr<IQRDExcelParam>& param) {
    double value = -1;
    if (param) param->GetValue(value);
    return value;
}

TEST(FeatureBase, ParameterLookup) {
    const std::wstring params =
        ParamCollection({Param(5, L"1", L"a"), Param(5, L"2", L"b"), Param(7, L"3"),
                         Param(8, L"4", L"a")});
    const std::wstring named = Scalar(L"Name", L"Inlet") + params;
    // The expected message for a failed lookup. A null sub id is printed as an empty one, and so
    // is the name of a feature without a name.
    auto line = [](int type, const std::wstring& uuid, const std::wstring& name) {
        return L"Parameter with type " + std::to_wstring(type) + L" and uuid " + uuid +
               L" was not found in task file. Feature name " + name;
    };
    struct Case {
        const char* name;
        std::wstring body;
        int type;
        const wchar_t* sub_id;
        int result;
        double found;  // the value of the parameter found; -1 for none
        std::wstring log;
    };
    // An empty or null sub id matches an entry stored under the empty one, or else the sole entry
    // of that type: type 8 has one, so its value 4 is found, but type 5 has two and the lookup
    // fails. A sub id that is given must match exactly; asking type 8 for "c" doesn't fall back to
    // "a".
    const Case cases[] = {
        {"two of a type, empty sub id", named, 5, L"", 12, -1, line(5, L"", L"Inlet")},
        {"two of a type, null sub id", named, 5, nullptr, 12, -1, line(5, L"", L"Inlet")},
        {"two of a type, exact b", named, 5, L"b", 0, 2, L""},
        {"two of a type, exact a", named, 5, L"a", 0, 1, L""},
        {"one of a type, empty sub id finds it", named, 8, L"", 0, 4, L""},
        {"one of a type, other sub id", named, 8, L"c", 12, -1, line(8, L"c", L"Inlet")},
        {"stored under empty, empty", named, 7, L"", 0, 3, L""},
        {"stored under empty, asked x", named, 7, L"x", 12, -1, line(7, L"x", L"Inlet")},
        {"type absent", named, 9, L"", 12, -1, line(9, L"", L"Inlet")},
        {"feature without a name", params, 7, L"x", 12, -1, line(7, L"x", L"")},
    };
    for (const Case& c : cases) {
        const CFeature feature(FeatureNode(c.body), {});
        qrd_test::LogCapture log;
        // The pointer starts out non-null, so the null expected after a miss proves that
        // GetExcelParam resets it.
        boost::shared_ptr<IQRDExcelParam> param = boost::make_shared<CExcelParameter>(
            CQRDProjectSettings());
        EXPECT_EQ(feature.GetExcelParam(c.type, c.sub_id, param), c.result) << c.name;
        EXPECT_EQ(ValueOf(param), c.found) << c.name;
        EXPECT_EQ(param == nullptr, c.found == -1) << c.name;
        const std::vector<qrd_test::LogRecord> expected_log =
            c.log.empty() ? std::vector<qrd_test::LogRecord>{}
                          : std::vector<qrd_test::LogRecord>{{1, c.log}};
        EXPECT_EQ(log.Records(), expected_log) << c.name;
        EXPECT_TRUE(log.AllMarked()) << c.name;
    }
}

// The first of the type as the task file lists it, not the smallest sub id.
TEST(FeatureBase, FindTakesTheFirstListedAndNeverLogs) {
    const CFeature feature(
        FeatureNode(ParamCollection({Param(5, L"2", L"b"), Param(5, L"1", L"a"), Param(6, L"3")})),
        {});
    qrd_test::LogCapture log;
    struct Case {
        int type;
        int result;
        double found;
    };
    // FindExcelParam leaves the caller's pointer alone on a miss, so type 9 still shows the
    // sentinel's 99. GetExcelParam would have set it to null and logged a line.
    const Case cases[] = {{5, 0, 2}, {6, 0, 3}, {9, 12, 99}};
    for (const Case& c : cases) {
        CQRDProjectSettings sentinel;
        sentinel.SetDouble(L"ExcelParameterValue", 99);
        boost::shared_ptr<IQRDExcelParam> param = boost::make_shared<CExcelParameter>(sentinel);
        EXPECT_EQ(feature.FindExcelParam(c.type, param), c.result) << c.type;
        EXPECT_EQ(ValueOf(param), c.found) << c.type;
    }
    EXPECT_TRUE(log.Records().empty());
}

TEST(FeatureBase, SetExcelParamReplacesAndKeepsOnlyReadableParameters) {
    CFeature feature(FeatureNode(L""), {});
    CQRDProjectSettings element;
    element.SetDouble(L"ExcelParameterValue", 1);
    feature.SetExcelParam(5, L"a", boost::make_shared<CExcelParameter>(element));
    element.SetDouble(L"ExcelParameterValue", 2);
    feature.SetExcelParam(5, L"a", boost::make_shared<CExcelParameter>(element));
    // A null parameter isn't stored, so type 6 must not show up among the keys.
    feature.SetExcelParam(6, L"", nullptr);
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas.
    EXPECT_EQ(ParamKeys(feature), (Keys{{5, L"a"}}));
    boost::shared_ptr<IQRDExcelParam> param;
    ASSERT_EQ(feature.FindExcelParam(5, param), 0);
    EXPECT_EQ(ValueOf(param), 2);
}

// Callers may hold a parameter longer than its feature, so it must own or share all that GetValue
// needs and not point back into the feature.
TEST(FeatureBase, ParametersOutliveTheirFeature) {
    boost::shared_ptr<IQRDExcelParam> from_interface;
    boost::shared_ptr<IQRDExcelParam> from_root;
    {
        const auto feature = boost::make_shared<CTestConcFeature>(
            FeatureNode(ParamCollection({Param(5, L"2.5")})));
        ASSERT_EQ(feature->GetExcelParam(5, from_interface), 0);
    }
    CFeature* root = new CFeature(FeatureNode(ParamCollection({Param(6, L"3.5")})), {});
    ASSERT_EQ(root->GetExcelParam(6, L"", from_root), 0);
    // Takes the address of the holder so that it can destroy the feature and also set the caller's
    // pointer to null, which makes a repeated call harmless.
    DestroyFeaturePtr(&root);
    EXPECT_EQ(root, nullptr);
    DestroyFeaturePtr(&root);  // a holder holding null is left alone
    DestroyFeaturePtr(nullptr);
    EXPECT_EQ(ValueOf(from_interface), 2.5);
    EXPECT_EQ(ValueOf(from_root), 3.5);
}

TEST(FeatureBase, FromATaskFile) {
    const CQRDProjectSettings root = qrd_test::LoadTaskFile("fan_example.task");
    const auto fan = boost::make_shared<CTestConcFeature>(ItemNode(root, L"Features_Fan", L"Fan", 1));
    CQRDString name;
    // GetName reports success with 1. The quotes and the angle bracket must arrive as plain
    // characters, not as escapes.
    EXPECT_EQ(fan->GetName(name), 1);
    EXPECT_EQ(name, L"Fan \"B\" > C");
    // The expected keys are just the ten defaults with empty sub ids, so a parameter of another
    // type or with its own sub id in this item would fail the comparison.
    EXPECT_EQ(ParamKeys(*fan), KeysOf(Union({&kParamCollTexts, &kConcCollTexts})));
}

}  // namespace
