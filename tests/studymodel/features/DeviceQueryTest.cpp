/*
 * Builds the device and tracer features and checks two things: which interfaces each one hands out
 * through QueryInterface, and which default parameters it holds. Features are built either from
 * empty settings or from a one-item task text, with no geometry database in either case. Interface
 * answers are checked as a table of objects against interfaces, so refusals are tested as well as
 * successes. Defaults are compared as ordered lists of type and sub id, first straight after
 * construction and then after the separate call that adds a feature's own set.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "DeviceTestSupport.h"
#include "features/C1DHTChain.h"
#include "features/CBatteryFeature.h"
#include "features/CContResist.h"
#include "features/CElectricalElement.h"
#include "features/CLed.h"
#include "features/CLocalMeshFeature.h"
#include "features/CPorousFeature.h"
#include "features/CReferenceParameters.h"
#include "features/CTracerStudy.h"

namespace {

using qrd_test::Handed;
using qrd_test::InlineItem;
using qrd_test::Param;
using qrd_test::ParamCollection;
using qrd_test::ParamKeys;
using qrd_test::StoredText;

// One entry for each parameter, its type and its linked sub id. The lists are compared with ==, so
// order matters, and the expected ones are written in ascending type.
typedef std::vector<std::pair<int, std::wstring>> Keys;

// What a feature holds when its item has no body. Tests that expect one more parameter insert it
// at its sorted place, so the order of these four matters to them too.
const Keys kBaseKeys = {{999, L""}, {1037, L""}, {1039, L""}, {1429, L""}};

// Hides the interface type behind a plain function, so that one array can hold queries for
// unrelated interfaces.
struct Column {
    const char* name;
    std::function<int(IQRDUnknown&)> query;
};

template <class I>
Column Ask(const char* name) {
    return {name, [](IQRDUnknown& object) {
                boost::shared_ptr<I> out;
                // The any holds a pointer to a typed shared_ptr, and that type is the only thing
                // telling the object which interface is wanted.
                boost::any request(&out);
                const int result = object.QueryInterface(request);
                // A result of 0 must come with a filled pointer and any other result with an empty
                // one, so a class cannot report success without handing something out.
                EXPECT_EQ(result == 0, static_cast<bool>(out));
                return result;
            }};
}

// The answers leave out IQRDUnknown, which the matrix test expects of every row by itself.
struct Row {
    const char* name;
    boost::shared_ptr<IQRDUnknown> object;
    std::set<std::string> answers;
};

template <class F>
boost::shared_ptr<IQRDUnknown> Built() {
    // Empty settings are enough here, because the answers are expected to depend on the class and
    // not on stored data.
    return qrd_test::MakeFeature<F>(CQRDProjectSettings(), nullptr);
}

// Each class answers its own list and IQRDUnknown; a reference condition
// also answers IQRDParamCollFeature, which every other class refuses.
TEST(DeviceQuery, Matrix) {
    // These names are matched as text against the answers of the rows. A row naming an interface
    // that has no column here would never have that name looked up.
    const Column columns[] = {
        Ask<IQRDUnknown>("IQRDUnknown"),
        Ask<qrd_task_file::IQRDFeature>("IQRDFeature"),
        Ask<IQRDParamCollFeature>("IQRDParamCollFeature"),
        Ask<IQRDBattery>("IQRDBattery"),
        Ask<IQRDIGBT>("IQRDIGBT"),
        Ask<IQRD1DHTChain>("IQRD1DHTChain"),
        Ask<IQRDHeatPipe>("IQRDHeatPipe"),
        Ask<IQRDContResist>("IQRDContResist"),
        Ask<IQRDFilmCondition>("IQRDFilmCondition"),
        Ask<IQRDElectricalElement>("IQRDElectricalElement"),
        Ask<IQRDElectricalContactFeature>("IQRDElectricalContactFeature"),
        Ask<IQRDLed>("IQRDLed"),
        Ask<IQRDPeltierElement>("IQRDPeltierElement"),
        Ask<IQRDPerforatedPlateFeature>("IQRDPerforatedPlateFeature"),
        Ask<IQRDPorousFeature>("IQRDPorousFeature"),
        Ask<IQRDMembrane>("IQRDMembrane"),
        Ask<IQRDLocalMeshSettings>("IQRDLocalMeshSettings"),
        Ask<IQRDTracerStudy>("IQRDTracerStudy"),
        Ask<IQRDTracerInitialCondition>("IQRDTracerInitialCondition"),
        Ask<IQRDTracerWallCondition>("IQRDTracerWallCondition"),
        Ask<IQRDTracerSource>("IQRDTracerSource"),
        Ask<IQRDTracerSurfaceSource>("IQRDTracerSurfaceSource"),
        Ask<IQRDTracerVolumeSource>("IQRDTracerVolumeSource"),
        Ask<IQRDReferenceParameters>("IQRDReferenceParameters"),
        Ask<IQRDReferenceTemperatureCondition>("IQRDReferenceTemperatureCondition"),
    };
    // The answers must be complete: an interface that a class gives but its row does not name
    // fails as an unexpected 0. The two tracer sources therefore name the shared IQRDTracerSource
    // beside their own interface.
    const Row rows[] = {
        {"battery", Built<CBatteryFeature>(), {"IQRDBattery"}},
        {"igbt", Built<CIGBTFeature>(), {"IQRDIGBT"}},
        {"chain", Built<C1DHTChain>(), {"IQRD1DHTChain"}},
        {"heat pipe", Built<CHeatPipe>(), {"IQRDHeatPipe"}},
        {"contact resistance", Built<CContResist>(), {"IQRDContResist"}},
        {"film", Built<CFilmCondition>(), {"IQRDFilmCondition"}},
        {"electrical element", Built<CElectricalElement>(), {"IQRDElectricalElement"}},
        {"electrical contact", Built<CElectricalContact>(), {"IQRDElectricalContactFeature"}},
        {"led", Built<CLed>(), {"IQRDLed"}},
        {"peltier", Built<CPeltierElement>(), {"IQRDPeltierElement"}},
        {"plate", Built<CPerforatedPlate>(), {"IQRDPerforatedPlateFeature"}},
        {"porous", Built<CPorousFeature>(), {"IQRDPorousFeature"}},
        {"membrane", Built<CMembraneFeature>(), {"IQRDMembrane"}},
        {"local mesh", Built<CLocalMeshFeature>(), {"IQRDLocalMeshSettings"}},
        {"tracer study", Built<CTracerStudy>(), {"IQRDTracerStudy"}},
        {"tracer initial condition",
         Built<CTracerInitialCondition>(),
         {"IQRDTracerInitialCondition"}},
        {"tracer wall", Built<CTracerWallCondition>(), {"IQRDTracerWallCondition"}},
        {"tracer surface source",
         Built<CTracerSurfaceSource>(),
         {"IQRDTracerSource", "IQRDTracerSurfaceSource"}},
        {"tracer volume source",
         Built<CTracerVolumeSource>(),
         {"IQRDTracerSource", "IQRDTracerVolumeSource"}},
        {"reference parameters", Built<CReferenceParameters>(), {"IQRDReferenceParameters"}},
        {"reference condition",
         CReferenceTemperatureCondition::Create(CQRDProjectSettings(), nullptr),
         {"IQRDParamCollFeature", "IQRDReferenceTemperatureCondition"}},
    };
    for (const Row& row : rows) {
        for (const Column& column : columns) {
            // Wrapping the literal in std::string makes this compare characters, where two const
            // char pointers would compare addresses.
            const bool answered =
                column.name == std::string("IQRDUnknown") || row.answers.count(column.name) != 0;
            // 0 means answered and 2 means refused. The battery row asked for IQRDLed has no such
            // name in its set, so 2 is expected.
            EXPECT_EQ(column.query(*row.object), answered ? 0 : 2)
                << row.name << " asked for " << column.name;
        }
        // One identity whatever the interface it was reached through.
        boost::shared_ptr<IQRDUnknown> again;
        ASSERT_EQ(qrd_test::Query(*row.object, again), 0) << row.name;
        EXPECT_EQ(again.get(), row.object.get()) << row.name;
        boost::any request(&again);
        // This entry point refuses even the IQRDUnknown request that QueryInterface has just
        // answered.
        EXPECT_EQ(row.object->QueryInterfaceEx(request), 2) << row.name;
    }
}

// Lists the parameters of a freshly built F. With the default empty body, whatever shows up was
// added by construction and not read from the task text.
template <class F>
Keys KeysOf(const std::wstring& body = L"") {
    return ParamKeys(*qrd_test::MakeFeature<F>(InlineItem(L"C", L"I", body), nullptr));
}

// No class adds defaults at construction beyond its base, but the heat pipe.
TEST(DeviceQuery, ConstructionAddsOnlyTheBaseDefaults) {
    // The heat pipe is left out because it adds type 1131, which has its own test. A failure
    // prints the position counted from 0, so 3 means CContResist.
    const Keys built[] = {
        KeysOf<CBatteryFeature>(),
        KeysOf<CIGBTFeature>(),
        KeysOf<C1DHTChain>(),
        KeysOf<CContResist>(),
        KeysOf<CFilmCondition>(),
        KeysOf<CElectricalElement>(),
        KeysOf<CElectricalContact>(),
        KeysOf<CLed>(),
        KeysOf<CPeltierElement>(),
        KeysOf<CPerforatedPlate>(),
        KeysOf<CPorousFeature>(),
        KeysOf<CMembraneFeature>(),
        KeysOf<CLocalMeshFeature>(),
        KeysOf<CTracerStudy>(),
        KeysOf<CTracerInitialCondition>(),
        KeysOf<CTracerWallCondition>(),
        KeysOf<CTracerSurfaceSource>(),
        KeysOf<CTracerVolumeSource>(),
        KeysOf<CReferenceTemperatureCondition>(),
    };
    for (std::size_t i = 0; i < std::size(built); ++i) EXPECT_EQ(built[i], kBaseKeys) << i;
}

TEST(DeviceQuery, HeatPipeDefault) {
    // Taken through the interface, so GetExcelParam is called the way a holder of only
    // IQRDHeatPipe would call it.
    const boost::shared_ptr<IQRDHeatPipe> pipe =
        Handed<CHeatPipe, IQRDHeatPipe>(InlineItem(L"C", L"I", L""));
    boost::shared_ptr<IQRDExcelParam> param;
    ASSERT_EQ(pipe->GetExcelParam(1131, param), 0);
    EXPECT_EQ(StoredText(param, L"ExcelParameterValue"), L"0");
    EXPECT_EQ(StoredText(param, L"ExcelParameterDependencyType"), L"0");
    Keys expected = kBaseKeys;
    // Position 3 puts 1131 between 1039 and 1429, which keeps the expected list in ascending type.
    expected.insert(expected.begin() + 3, {1131, L""});
    EXPECT_EQ(KeysOf<CHeatPipe>(), expected);
    // A task-file parameter of the type under any sub id stops the default.
    for (const wchar_t* subId : {L"", L"x"}) {
        expected = kBaseKeys;
        expected.insert(expected.begin() + 3, {1131, subId});
        // With sub id "x" the list holds (1131, "x") and no extra (1131, ""), so the check for an
        // existing parameter goes by type alone.
        EXPECT_EQ(KeysOf<CHeatPipe>(ParamCollection({Param(1131, L"5", subId)})), expected);
    }
}

// Builds F and runs its own default set at once, then returns it as the common base so that one
// table can hold different classes.
template <class F>
boost::shared_ptr<CFeature> WithOwnDefaults(const std::wstring& body) {
    const boost::shared_ptr<F> feature =
        qrd_test::MakeFeature<F>(InlineItem(L"C", L"I", body), nullptr);
    feature->InitSpecificExcelParams();
    // This form shares ownership with the first argument while pointing at the CFeature part, so
    // the whole F lives as long as the result does.
    return boost::shared_ptr<CFeature>(feature, feature.get());
}

// The Peltier element's and the porous medium's own default sets run only
// when called, and add what the feature lacks.
TEST(DeviceQuery, OwnDefaultSets) {
    const struct {
        const char* name;
        std::function<boost::shared_ptr<CFeature>(const std::wstring&)> build;
        std::wstring body;
        // Order matters: only the first entry is expected to store a dependency type.
        std::vector<std::pair<int, std::wstring>> added;  // type, value
        std::wstring dependency;                          // of the first added
    } cases[] = {
        {"peltier", WithOwnDefaults<CPeltierElement>, L"", {{1109, L"1"}}, L"0"},
        {"porous",
         WithOwnDefaults<CPorousFeature>,
         L"",
         {{1112, L"293.19999999999999"}, {1113, L"0"}, {1114, L"0"}, {1133, L"0"}},
         L"0"},
    };
    for (const auto& c : cases) {
        const boost::shared_ptr<CFeature> feature = c.build(c.body);
        for (std::size_t i = 0; i < c.added.size(); ++i) {
            boost::shared_ptr<IQRDExcelParam> param;
            // Stops the test on failure, since the lines below read the parameter that was found.
            ASSERT_EQ(feature->FindExcelParam(c.added[i].first, param), 0) << c.name << " " << i;
            EXPECT_EQ(StoredText(param, L"ExcelParameterValue"), c.added[i].second) << c.name;
            // The later parameters of a set carry a value but no stored dependency type at all,
            // which is different from a stored "0".
            EXPECT_EQ(StoredText(param, L"ExcelParameterDependencyType"),
                      i == 0 ? c.dependency : L"<missing>")
                << c.name << " " << i;
        }
        // Catches additions the table does not name: 4 + 1 = 5 keys for the Peltier element and 4
        // + 4 = 8 for the porous medium.
        EXPECT_EQ(ParamKeys(*feature).size(), kBaseKeys.size() + c.added.size()) << c.name;
        // Run again: nothing more.
        const Keys before = ParamKeys(*feature);
        feature->InitDefaultExcelParams();
        EXPECT_EQ(ParamKeys(*feature), before) << c.name;
    }
    // A parameter of the type from the task file, under any sub id, stays alone.
    const auto porous = qrd_test::MakeFeature<CPorousFeature>(
        InlineItem(L"C", L"I", ParamCollection({Param(1113, L"4", L"s"), Param(1112, L"1")})),
        nullptr);
    porous->InitSpecificExcelParams();
    // Types 1112 and 1113 come from the task text, so only 1114 and 1133 are added: 4 + 2 + 2 = 8
    // keys. They are listed in ascending type although the text gives 1113 first.
    const Keys expected = {{999, L""},   {1037, L""}, {1039, L""}, {1112, L""},
                           {1113, L"s"}, {1114, L""}, {1133, L""}, {1429, L""}};
    EXPECT_EQ(ParamKeys(*porous), expected);
    boost::shared_ptr<IQRDExcelParam> param;
    porous->FindExcelParam(1112, param);
    // The value from the text stays; the default for this type would have been 293.19999999999999.
    EXPECT_EQ(StoredText(param, L"ExcelParameterValue"), L"1");
}

}  // namespace
