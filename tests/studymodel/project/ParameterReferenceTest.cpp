// Parameters by reference text: the grammar, the feature search by type code
// and GUID, and the fallbacks to the ambient and project-level parameters.
#include <gtest/gtest.h>

#include <boost/shared_ptr.hpp>

#include <climits>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "features/C1DHTChain.h"
#include "features/CAmbientParameters.h"
#include "features/CBatteryFeature.h"
#include "features/CBoundaryCondition.h"
#include "features/CContResist.h"
#include "features/CElectricalElement.h"
#include "features/CFan.h"
#include "features/CInitialCondition.h"
#include "features/CLed.h"
#include "features/CPorousFeature.h"
#include "features/CRadiationBC.h"
#include "features/CRegion.h"
#include "features/CResultsTranslationBC.h"
#include "features/CSolidMaterialFeature.h"
#include "features/CSource.h"
#include "features/IQRDExcelParam.h"
#include "project/ParameterReference.h"
#include "studymodel/fakes/FakeProject.h"
#include "studymodel/project/LogCapture.h"
#include "studymodel/project/ProjectTestSupport.h"
#include "studymodel/project/ReaderTestSupport.h"

using namespace reader_test;
using qrd::detail::FindFeature;
using qrd::detail::ParseFeatureReference;

namespace {

// --- the grammar -----------------------------------------------------------------

struct Parsed {
    // The return value of the parser; the other fields are its outputs, in the order in which they
    // stand in the text.
    bool ok;
    int featureType;
    std::wstring guid;
    int paramType;
    std::wstring subId;
};

// The outputs start with marker values, so a rejected text can be told from one that was parsed
// into zeros and empty strings.
Parsed Parse(const wchar_t* text) {
    Parsed p{false, -7, L"untouched", -7, L"untouched"};
    CQRDString guid(L"untouched");
    CQRDString subId(L"untouched");
    p.ok = ParseFeatureReference(text, p.featureType, guid, p.paramType, subId);
    p.guid = guid.c_str();
    p.subId = subId.c_str();
    return p;
}

// The expected result for a text without a valid group: false, with no output written.
const Parsed kUntouched{false, -7, L"untouched", -7, L"untouched"};

// A valid group is a pair of braces with exactly three colons inside, which part four fields. The
// first valid group in the text wins, and text around it is ignored. "{1:a:2}" has two colons and
// "{1:a:2:b:c}" has four, so both are rejected.
TEST(ReferenceGrammar, GroupsAndFields) {
    // Number fields are lenient: leading spaces and a plus sign are accepted, "12ab" gives 12, "x"
    // or nothing gives 0, and values beyond the int range stop at INT_MAX or INT_MIN. Text fields
    // keep their spaces, so " g " is not trimmed. When a group fails, the search goes on from the
    // next opening brace, even one inside the failed group: "{1:{2:x:3:y}" gives 2, x, 3, y.
    const struct {
        const wchar_t* text;
        Parsed expected;
    } cases[] = {
        {L"{5:ABC:1001:}", {true, 5, L"ABC", 1001, L""}},
        {L"{:::}", {true, 0, L"", 0, L""}},
        {L"{1:a:2}", kUntouched},
        {L"{1:a:2:b:c}", kUntouched},
        {L"{1:a:2}{3:b:4:c}", {true, 3, L"b", 4, L"c"}},
        {L"{1:{2:x:3:y}", {true, 2, L"x", 3, L"y"}},
        {L"{ 7:g:+8:s}", {true, 7, L"g", 8, L"s"}},
        {L"{x:g:y:s}", {true, 0, L"g", 0, L"s"}},
        {L"{-3x: g :12ab: s }", {true, -3, L" g ", 12, L" s "}},
        {L"text {1:a:2:b", kUntouched},
        // the first group runs to the only '}' with six ':'; the next '{' starts over
        {L"{1:a:2:b {3:c:4:d}", {true, 3, L"c", 4, L"d"}},
        {L"before {9:G:10:} after", {true, 9, L"G", 10, L""}},
        {L"no group", kUntouched},
        {L"", kUntouched},
        {nullptr, kUntouched},
        {L"{99999999999:g:-99999999999:}", {true, INT_MAX, L"g", INT_MIN, L""}},
        {L"{2147483647:g:-2147483648:}", {true, INT_MAX, L"g", INT_MIN, L""}},
        {L"{2147483648:g:-2147483649:}", {true, INT_MAX, L"g", INT_MIN, L""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : L"(null)");
        const Parsed p = Parse(c.text);
        EXPECT_EQ(p.ok, c.expected.ok);
        EXPECT_EQ(p.featureType, c.expected.featureType);
        EXPECT_EQ(p.guid, c.expected.guid);
        EXPECT_EQ(p.paramType, c.expected.paramType);
        EXPECT_EQ(p.subId, c.expected.subId);
    }
}

// --- the search ------------------------------------------------------------------

typedef std::function<bool(IQRDParamCollFeature*)> IsClass;

// Makes a check for one class. The dynamic_cast also accepts classes derived from it, and it
// answers false for a null pointer.
template <class Class>
IsClass Of() {
    return [](IQRDParamCollFeature* f) { return dynamic_cast<Class*>(f) != nullptr; };
}

// Ties a type code to the section and item names searched for it and to the class the found
// feature must have.
struct Row {
    int code;
    const wchar_t* collection;
    const wchar_t* item;
    IsClass isClass;
};

// Codes 21 and 53 name the same section and class, so codes are unique in this table but sections
// are not. A new searchable code needs a row here, and the count checked in
// OnlyTheTableCodesFindAnything must change with it.
const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        {0, L"Features_BC", L"BC", Of<CBoundaryCondition>()},
        {1, L"InitialConditionsCollection", L"InitialConditions", Of<CInitialCondition>()},
        {5, L"VolumeSourceCollection", L"VolumeSource", Of<CVolumeSource>()},
        {9, L"SurfaceSourceCollection", L"SurfaceSource", Of<CSurfaceSource>()},
        {10, L"Features_Fan", L"Fan", Of<CFan>()},
        {12, L"PorousFeatureCollection", L"PorousFeature", Of<CPorousFeature>()},
        {18, L"ZoomingBCCollection", L"ZoomingBC", Of<CResultsTranslationBC>()},
        {19, L"RadiationBCCollection", L"RadiationBC", Of<CRadiationBC>()},
        {21, L"MaterialConditionCollection", L"MaterialCondition", Of<CSolidMaterialFeature>()},
        {30, L"RotateRegionCollection", L"RotateRegion", Of<CRotationRegionFeature>()},
        {31, L"ContactResistanceCollection", L"ContactResistance", Of<CContResist>()},
        {32, L"RegionCollection", L"Region", Of<CRegion>()},
        {35, L"PeltierElementCollection", L"PeltierElement", Of<CPeltierElement>()},
        {41, L"PerforatedPlateCollection", L"PerforatedPlate", Of<CPerforatedPlate>()},
        {50, L"ElectricalContactCollection", L"ElectricalContact", Of<CElectricalContact>()},
        {51, L"HeatPipeCollection", L"HeatPipe", Of<CHeatPipe>()},
        {53, L"MaterialConditionCollection", L"MaterialCondition", Of<CSolidMaterialFeature>()},
        {112, L"RadiationSourceCollection", L"RadiationSource", Of<CRadiationSource>()},
        {136, L"LEDCollection", L"LED", Of<CLed>()},
        {148, L"FilmConditionCollection", L"FilmCondition", Of<CFilmCondition>()},
        {168, L"BatteryCollection", L"Battery", Of<CBatteryFeature>()},
        {190, L"ElectricalElementCollection", L"ElectricalElement", Of<CElectricalElement>()},
        {234, L"IGBTCollection", L"IGBT", Of<CIGBTFeature>()},
    };
    return rows;
}

// An empty guid leaves the GUID key out, which gives an item without a GUID and not one with an
// empty value.
CQRDProjectSettings WithGuid(const std::wstring& name, const std::wstring& guid) {
    Item item;
    if (!guid.empty()) item.scalars.emplace_back(L"GUID", guid);
    return Named(name, item);
}

std::wstring NameOf(const boost::shared_ptr<IQRDParamCollFeature>& feature) {
    CQRDString name;
    if (feature) feature->GetName(name);
    return feature ? name.c_str() : L"-";
}

// Each row's collection holds a decoy before the item searched for, whose GUID
// is given in another case.
TEST(FeatureSearch, EveryRowFindsItsItemAsItsClass) {
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.code);
        // A new root for each row keeps items of other sections from being found by mistake.
        CQRDProjectSettings root;
        AddSection(root, row.collection, row.item, Shape::kItems,
                   {WithGuid(L"decoy", L"OTHER"), WithGuid(L"target", L"ABCD-Ef")});
        // The search text differs from the stored GUID only in case, and it must still match.
        const boost::shared_ptr<IQRDParamCollFeature> found = FindFeature(root, L"abcd-EF", row.code);
        ASSERT_TRUE(found);
        EXPECT_TRUE(row.isClass(found.get()));
        EXPECT_EQ(NameOf(found), L"target");
        CQRDString guid;
        found->GetGUID(guid);
        // The feature keeps the spelling from the settings, not the one used for the search.
        EXPECT_EQ(std::wstring(guid.c_str()), L"ABCD-Ef");
    }
}

// Every section holds an item of the one GUID: exactly the table's codes find
// it, goal codes included among those that find nothing.
TEST(FeatureSearch, OnlyTheTableCodesFindAnything) {
    CQRDProjectSettings root;
    // Guards the table itself: 23 rows plus the ambient code make 24, so a row added or lost is
    // noticed.
    ASSERT_EQ(Rows().size() + 1, 24u);  // with the ambient parameters' code
    // Code 11 is entered by hand because the ambient node is a single child and not a collection
    // with items.
    std::set<int> codes = {11};
    for (const Row& row : Rows()) {
        AddSection(root, row.collection, row.item, Shape::kItems, {WithGuid(L"item", L"G")});
        codes.insert(row.code);
    }
    root.SetChild(L"AmbientParameter", WithGuid(L"ambient", L"G"), 0);
    // The range reaches below 0 and past 234, the highest code, so the gaps and both ends are
    // tried as well.
    for (int code = -2; code < 300; ++code) {
        SCOPED_TRACE(code);
        // All sections hold the same GUID, so the code alone decides whether something is found.
        EXPECT_EQ(static_cast<bool>(FindFeature(root, L"G", code)), codes.count(code) == 1);
    }
}

// When several items match, the first in item order is taken. An empty search text matches an item
// that has no GUID, so callers cannot use it to mean "no feature".
TEST(FeatureSearch, FirstOfOneGuidAndEmptyGuidFindsItemWithoutGuid) {
    CQRDProjectSettings root;
    AddSection(root, L"Features_BC", L"BC", Shape::kItems,
               {WithGuid(L"first", L"G"), WithGuid(L"second", L"G"), WithGuid(L"blank", L""),
                WithGuid(L"blank2", L"")});
    EXPECT_EQ(NameOf(FindFeature(root, L"g", 0)), L"first");
    EXPECT_EQ(NameOf(FindFeature(root, L"", 0)), L"blank");
    EXPECT_EQ(NameOf(FindFeature(root, L"none", 0)), L"-");
}

// --- the lookup on a loaded project --------------------------------------------

// Project level: 9001 = 30 and 9004 = 40. "BC-A" has 9002 = 5 under sub id x;
// "BC-B" has 9003 = 6 under p and 7 under q; the ambient parameters "AMB"
// have 9004 = 8.
boost::shared_ptr<FakeProject> LookupProject(bool withAmbient) {
    const boost::shared_ptr<FakeProject> project = FakeProject::Create();
    auto param = [](int index, const std::wstring& type, const std::wstring& value) {
        return Element(L"ExcelParameter", index,
                       Attribute(L"ExcelParameterType", type) + Attribute(L"ExcelParameterValue", value));
    };
    // The project-level parameters come from a loaded text, while the features are put straight
    // into the root settings afterwards.
    EXPECT_EQ(project->LoadFromText(
                  TaskText(Element(L"ExcelParameterCollection", 0,
                                   param(0, L"9001", L"30") + param(1, L"9004", L"40")))
                      .c_str()),
              eOK);
    CQRDProjectSettings& root = project->RootSettings();
    CQRDProjectSettings a = WithGuid(L"bcA", L"BC-A");
    AddParameters(a, {Parameter(L"9002", L"5", L"", L"x")});
    CQRDProjectSettings b = WithGuid(L"bcB", L"BC-B");
    // Two parameters of one type differ only in their sub id, so the type alone does not settle
    // which is meant.
    AddParameters(b, {Parameter(L"9003", L"6", L"", L"p"), Parameter(L"9003", L"7", L"", L"q")});
    AddSection(root, L"Features_BC", L"BC", Shape::kItems, {a, b});
    if (withAmbient) {
        CQRDProjectSettings ambient = WithGuid(L"amb", L"AMB");
        // 9004 is 8 here and 40 at project level, so the value read tells which of the two levels
        // answered.
        AddParameters(ambient, {Parameter(L"9004", L"8")});
        root.SetChild(L"AmbientParameter", ambient, 0);
    }
    return project;
}

// Returns -1 when there is no parameter, a value that no parameter in these tests has.
double ValueOf(const boost::shared_ptr<IQRDExcelParam>& param) {
    double value = -1;
    if (param) { EXPECT_EQ(param->GetValue(value), 1); }  // 1: the value was read
    return value;
}

// The number after "uuid" in the message is the parameter's sub id, not the GUID of the feature.
// The tests compare the whole text, so a change of wording in the log must be made here too.
std::wstring Miss(int type, const std::wstring& subId, const std::wstring& name) {
    return L"Parameter with type " + std::to_wstring(type) + L" and uuid " + subId +
           L" was not found in task file. Feature name " + name;
}

// The feature is looked up first, and the ambient parameters stand in when it is not found. The
// project level is asked only if the ambient parameters were used and lack the type, or if there
// are none: "{0:nobody:9001:s}" misses in AMB and gets 30. A feature that exists but lacks the
// parameter ends the search, so "{0:bc-a:9001:}" gives nothing although the project has 30.
TEST(ParameterByReference, FallbackChain) {
    // A type that occurs once in a feature is found whatever the sub id: 9002 is stored under x,
    // and "other" still gives 5 without a warning. BC-B has 9003 twice, so the first try, without
    // a sub id, logs a miss and the second, with q, gives 7. With r both tries miss, which makes
    // two warnings. If the reference has an empty sub id, the two warnings are identical.
    const struct {
        const wchar_t* reference;
        bool withAmbient;
        std::wstring featureGUID;  // "keep" when the call leaves it
        double value;              // -1 for no parameter
        std::vector<std::wstring> misses;
    } cases[] = {
        // found without the parameter: no fallback although the project has one
        {L"{0:bc-a:9001:}", true, L"BC-A", -1, {Miss(9001, L"", L"bcA"), Miss(9001, L"", L"bcA")}},
        {L"{0:BC-A:9002:other}", true, L"BC-A", 5, {}},
        {L"{0:BC-B:9003:q}", true, L"BC-B", 7, {Miss(9003, L"", L"bcB")}},
        {L"{0:BC-B:9003:r}", true, L"BC-B", -1, {Miss(9003, L"", L"bcB"), Miss(9003, L"r", L"bcB")}},
        {L"{0:nobody:9004:}", true, L"AMB", 8, {}},
        {L"{0:nobody:9001:s}", true, L"AMB", 30, {Miss(9001, L"", L"amb"), Miss(9001, L"s", L"amb")}},
        {L"{0:nobody:9009:}", true, L"AMB", -1, {Miss(9009, L"", L"amb"), Miss(9009, L"", L"amb")}},
        {L"{2:BC-A:9004:}", true, L"AMB", 8, {}},
        {L"{0:nobody:9004:}", false, L"keep", 40, {}},
        {L"{0:BC-A:9002}", true, L"keep", -1, {}},
        {nullptr, true, L"keep", -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference ? c.reference : L"(null)");
        const boost::shared_ptr<FakeProject> project = LookupProject(c.withAmbient);
        CQRDString featureGUID(L"keep");
        boost::shared_ptr<IQRDExcelParam> param;
        // Created after the project is built, so only the messages of the lookup are collected.
        LogCapture log;
        // The status is eOK in every case, even for a malformed or null reference. Only the
        // pointer tells a caller whether a parameter was found.
        EXPECT_EQ(project->GetExcelParamByReference(c.reference, featureGUID, param), eOK);
        // The GUID names the feature that was used, in its stored spelling, and it is set even
        // when that feature lacks the parameter. It stays "keep" when no feature was used.
        EXPECT_EQ(std::wstring(featureGUID.c_str()), c.featureGUID);
        EXPECT_EQ(ValueOf(param), c.value);
        std::vector<std::wstring> misses;
        for (const LogRecord& line : log.records) {
            EXPECT_EQ(line.level, eQRDLogWarning);
            misses.push_back(line.text);
        }
        EXPECT_EQ(misses, c.misses);
    }
}

// The ambient parameters of code 11 are built anew, not the cached object.
TEST(ParameterByReference, AmbientCodeIgnoresGuidAndBuildsAFreshObject) {
    const boost::shared_ptr<FakeProject> project = LookupProject(true);
    boost::shared_ptr<IQRDAmbientParameters> cached;
    // This call makes the project's own ambient object, which the search result is then compared
    // with.
    ASSERT_EQ(project->GetAmbientParameters(cached), eOK);
    const boost::shared_ptr<IQRDParamCollFeature> found =
        FindFeature(project->RootSettings(), L"whatever", 11);
    ASSERT_TRUE(found);
    EXPECT_TRUE(dynamic_cast<CAmbientParameters*>(found.get()));
    // The cached pointer is cast to the type of the found one so that the two addresses can be
    // compared.
    EXPECT_NE(dynamic_cast<IQRDParamCollFeature*>(cached.get()), found.get());
    CQRDString featureGUID;
    boost::shared_ptr<IQRDExcelParam> param;
    // The GUID in the reference matches nothing, but code 11 goes straight to the ambient
    // parameters and reports their real GUID.
    project->GetExcelParamByReference(L"{11:whatever:9004:}", featureGUID, param);
    EXPECT_EQ(std::wstring(featureGUID.c_str()), L"AMB");
    EXPECT_EQ(ValueOf(param), 8);
}

TEST(ParameterByReference, ProjectLevelParameter) {
    boost::shared_ptr<IQRDExcelParam> param;
    // A project that has loaded nothing gives eFailed, which differs from the eNotFound of a
    // loaded project that lacks the type.
    EXPECT_EQ(FakeProject::Create()->GetProjectExcelParam(9001, param), eFailed);

    const boost::shared_ptr<FakeProject> project = LookupProject(false);
    EXPECT_EQ(project->GetProjectExcelParam(9004, param), eOK);
    EXPECT_EQ(ValueOf(param), 40);
    // 9002 exists in BC-A only, and a project-level lookup does not search the features.
    EXPECT_EQ(project->GetProjectExcelParam(9002, param), eNotFound);

    // A failed load drops the parameters the last good one gave.
    param.reset();
    EXPECT_EQ(project->LoadFromFile(L"/nonexistent/folder/missing.task"), eFailed);
    EXPECT_EQ(project->GetProjectExcelParam(9004, param), eFailed);
    // The pointer was reset before the failed load, so it would be set here only if the lookup had
    // handed out an old parameter.
    EXPECT_FALSE(param);
}

}  // namespace
