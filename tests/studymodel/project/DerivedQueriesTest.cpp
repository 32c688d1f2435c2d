#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "QRDLog.h"
#include "project/IQRDProjectProperties.h"
#include "studymodel/project/LogCapture.h"
#include "studymodel/project/ParameterTexts.h"
#include "studymodel/project/ProjectTestSupport.h"

namespace {

typedef int (IQRDProjectProperties::*FlagGetter)(bool&);

std::wstring Regions(const std::vector<std::wstring>& bodies) {
    return Collection(L"RegionCollection", L"Region", bodies);
}

TEST(DerivedQueries, EmptyProject) {
    const auto project = LoadedProject(L"");
    bool flag = true;
    EXPECT_EQ(project->GetIsHumidityInProject(flag), 0);
    EXPECT_FALSE(flag);
    flag = true;
    EXPECT_EQ(project->GetIsCavitationInProject(flag), 0);
    EXPECT_FALSE(flag);
    flag = true;
    EXPECT_EQ(project->GetIsPorousInProject(flag), 0);
    EXPECT_FALSE(flag);
    flag = true;
    EXPECT_EQ(project->GetIsParam1325InProject(flag), 0);
    EXPECT_FALSE(flag);
    for (const FlagGetter get : {&IQRDProjectProperties::GetAmbientParam1227Flag,
                                 &IQRDProjectProperties::GetAmbientParam1228Flag,
                                 &IQRDProjectProperties::GetAmbientParam1304Flag,
                                 &IQRDProjectProperties::GetAmbientParam1307Flag,
                                 &IQRDProjectProperties::GetAmbientParam1313IsOne}) {
        flag = true;
        EXPECT_EQ(((*project).*get)(flag), 1);
        EXPECT_FALSE(flag);
    }
    double value = 9.0;
    EXPECT_EQ(project->GetAmbientParam1314Value(value), 1);
    EXPECT_EQ(value, 0.0);
    CQRDString path(L"stale");
    EXPECT_EQ(project->GetAmbientParam999PathToFile(path), 1);
    EXPECT_TRUE(path.IsEmpty());
    // Without ambient parameters the flag is not even reset.
    for (const bool before : {true, false}) {
        flag = before;
        EXPECT_EQ(project->GetAmbientParam1360Flag(flag), 0);
        EXPECT_EQ(flag, before);
    }
    bool enabled = true;
    value = 9.0;
    EXPECT_EQ(project->GetAmbientParam1362Settings(enabled, value), 0);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(value, 0.0);
    int model = 77;
    EXPECT_EQ(project->GetRadiationModel(model), 3);
    EXPECT_EQ(model, 77);
    unsigned flowType = 77;
    EXPECT_EQ(project->GetAmbientFlowType(flowType), 3);
    EXPECT_EQ(flowType, 77u);
    EXPECT_TRUE(project->GetFluidFlow());
    EXPECT_TRUE(project->GetIsFlowAnalysis());
}

TEST(DerivedQueries, AmbientParameterFlags) {
    typedef std::vector<ParamText> Params;
    const struct {
        const char* label;
        FlagGetter get;
        Params params;
        int result;
        bool flag;
    } cases[] = {
        {"1227 0.5", &IQRDProjectProperties::GetAmbientParam1227Flag, {{1227, L"0.5"}}, 0, true},
        {"1227 0", &IQRDProjectProperties::GetAmbientParam1227Flag, {{1227, L"0"}}, 0, false},
        {"1227 NaN", &IQRDProjectProperties::GetAmbientParam1227Flag, {{1227, L"nan"}}, 0, true},
        {"1227 without a value",
         &IQRDProjectProperties::GetAmbientParam1227Flag,
         {{1227, L""}},
         0,
         false},
        {"1227 missing", &IQRDProjectProperties::GetAmbientParam1227Flag, {{1228, L"1"}}, 1, false},
        // Two of the type: the one under the empty sub id answers.
        {"1227 by empty sub id",
         &IQRDProjectProperties::GetAmbientParam1227Flag,
         {{1227, L"0", L"s"}, {1227, L"3"}},
         0,
         true},
        {"1227 none under the empty sub id",
         &IQRDProjectProperties::GetAmbientParam1227Flag,
         {{1227, L"1", L"s"}, {1227, L"1", L"t"}},
         1,
         false},
        {"1228 -2", &IQRDProjectProperties::GetAmbientParam1228Flag, {{1228, L"-2"}}, 0, true},
        {"1304 1e-300",
         &IQRDProjectProperties::GetAmbientParam1304Flag,
         {{1304, L"1e-300"}},
         0,
         true},
        {"1307 0", &IQRDProjectProperties::GetAmbientParam1307Flag, {{1307, L"0"}}, 0, false},
        {"1307 missing", &IQRDProjectProperties::GetAmbientParam1307Flag, {}, 1, false},
        {"1313 1.0", &IQRDProjectProperties::GetAmbientParam1313IsOne, {{1313, L"1.0"}}, 0, true},
        {"1313 1.0000001",
         &IQRDProjectProperties::GetAmbientParam1313IsOne,
         {{1313, L"1.0000001"}},
         0,
         false},
        // One epsilon above 1 is outside, half an epsilon below inside.
        {"1313 1 + eps",
         &IQRDProjectProperties::GetAmbientParam1313IsOne,
         {{1313, L"1.0000000000000002"}},
         0,
         false},
        {"1313 1 - eps/2",
         &IQRDProjectProperties::GetAmbientParam1313IsOne,
         {{1313, L"0.99999999999999989"}},
         0,
         true},
        {"1313 NaN", &IQRDProjectProperties::GetAmbientParam1313IsOne, {{1313, L"nan"}}, 0, false},
        {"1313 missing", &IQRDProjectProperties::GetAmbientParam1313IsOne, {}, 1, false},
    };
    for (const auto& c : cases) {
        const auto project = LoadedProject(Ambient(L"", c.params));
        bool flag = !c.flag;
        EXPECT_EQ(((*project).*c.get)(flag), c.result) << c.label;
        EXPECT_EQ(flag, c.flag) << c.label;
    }
}

TEST(DerivedQueries, AMissingParameterIsLoggedByTheLookup) {
    const auto project = LoadedProject(Ambient(Attribute(L"Name", L"Air")));
    LogCapture log;
    bool flag = true;
    EXPECT_EQ(project->GetAmbientParam1228Flag(flag), 1);
    ASSERT_EQ(log.records.size(), 1u);
    EXPECT_EQ(log.records[0].level, eQRDLogWarning);
    EXPECT_EQ(log.records[0].text,
              L"Parameter with type 1228 and uuid  was not found in task file. Feature name Air");
}

TEST(DerivedQueries, ValueAndPathParameters) {
    const struct {
        const char* label;
        std::vector<ParamText> params;
        int result;
        double value;
        std::wstring path;
    } cases[] = {
        {"read",
         {{1314, L"2.5"}, {999, L"0", L"", Attribute(L"ExcelParameterPathToFile", L"t.csv")}},
         0,
         2.5,
         L"t.csv"},
        // 999 is one of the defaults every ambient feature carries.
        {"no value, default 999", {{1314, L""}}, 0, 0.0, L""},
        {"1314 missing", {}, 1, 0.0, L""},
    };
    for (const auto& c : cases) {
        const auto project = LoadedProject(Ambient(L"", c.params));
        double value = 9.0;
        EXPECT_EQ(project->GetAmbientParam1314Value(value), c.result) << c.label;
        EXPECT_EQ(value, c.value) << c.label;
        CQRDString path(L"stale");
        EXPECT_EQ(project->GetAmbientParam999PathToFile(path), 0) << c.label;
        EXPECT_EQ(std::wstring(path.c_str()), c.path) << c.label;
    }
}

TEST(DerivedQueries, Param1360Flag) {
    const struct {
        const char* label;
        std::vector<ParamText> params;
        bool flag;
    } cases[] = {
        {"1e-17", {{1360, L"1e-17"}}, false},
        {"NaN", {{1360, L"nan"}}, false},
        {"missing", {}, false},
        {"1e-15", {{1360, L"1e-15"}}, true},
        {"-3", {{1360, L"-3"}}, true},
    };
    for (const auto& c : cases) {
        const auto project = LoadedProject(Ambient(L"", c.params));
        for (const bool before : {true, false}) {
            bool flag = before;
            EXPECT_EQ(project->GetAmbientParam1360Flag(flag), 0) << c.label;
            EXPECT_EQ(flag, c.flag) << c.label;
        }
    }
}

TEST(DerivedQueries, Param1362Settings) {
    const struct {
        const char* label;
        std::vector<ParamText> params;
        bool enabled;
        double value;
    } cases[] = {
        {"1 / 1.9 / 42.5", {{1362, L"1"}, {1364, L"1.9"}, {1363, L"42.5"}}, true, 42.5},
        {"1364 = 1", {{1362, L"-1"}, {1364, L"1"}, {1363, L"7"}}, true, 7.0},
        {"1364 = 2", {{1362, L"1"}, {1364, L"2"}, {1363, L"42.5"}}, true, 0.0},
        {"1364 = 0.9", {{1362, L"1"}, {1364, L"0.9"}, {1363, L"42.5"}}, true, 0.0},
        // Neither may reach an int conversion: both are simply not 1.
        {"1364 NaN", {{1362, L"1"}, {1364, L"nan"}, {1363, L"42.5"}}, true, 0.0},
        {"1364 1e300", {{1362, L"1"}, {1364, L"1e300"}, {1363, L"42.5"}}, true, 0.0},
        {"1364 -1e300", {{1362, L"1"}, {1364, L"-1e300"}, {1363, L"42.5"}}, true, 0.0},
        {"1364 missing", {{1362, L"1"}, {1363, L"42.5"}}, true, 0.0},
        {"1363 missing", {{1362, L"1"}, {1364, L"1"}}, true, 0.0},
        {"1362 = 0", {{1362, L"0"}, {1364, L"1"}, {1363, L"42.5"}}, false, 0.0},
        {"1362 = 1e-17", {{1362, L"1e-17"}, {1364, L"1"}, {1363, L"42.5"}}, false, 0.0},
        {"1362 missing", {{1364, L"1"}, {1363, L"42.5"}}, false, 0.0},
    };
    for (const auto& c : cases) {
        const auto project = LoadedProject(Ambient(L"", c.params));
        bool enabled = !c.enabled;
        double value = 9.0;
        EXPECT_EQ(project->GetAmbientParam1362Settings(enabled, value), 0) << c.label;
        EXPECT_EQ(enabled, c.enabled) << c.label;
        EXPECT_EQ(value, c.value) << c.label;
    }
}

TEST(DerivedQueries, HumidityAndCavitationFromAmbientOrAnyRegion) {
    const struct {
        const wchar_t* key;
        FlagGetter get;
    } flags[] = {{L"HumidityEnabled", &IQRDProjectProperties::GetIsHumidityInProject},
                 {L"CavitationEnabled", &IQRDProjectProperties::GetIsCavitationInProject}};
    // What each source says: "" leaves the attribute out, "-" the element.
    const struct {
        const char* label;
        std::wstring ambient;
        std::vector<std::wstring> regions;
        bool flag;
    } cases[] = {
        {"second region", L"0", {L"0", L"1"}, true},
        {"ambient alone", L"1", {}, true},
        {"no one", L"0", {L"0", L""}, false},
        {"no ambient, a region", L"-", {L"", L"1"}, true},
        {"no ambient, no region", L"-", {}, false},
        {"ambient without the attribute", L"", {L"0"}, false},
    };
    for (const auto& f : flags) {
        const std::wstring key(f.key);
        for (const auto& c : cases) {
            std::wstring body;
            if (c.ambient != L"-")
                body += Ambient(c.ambient.empty() ? L"" : Attribute(key, c.ambient));
            std::vector<std::wstring> regions;
            for (const std::wstring& r : c.regions)
                regions.push_back(r.empty() ? Attribute(L"Name", L"r") : Attribute(key, r));
            if (!regions.empty()) body += Regions(regions);
            const auto project = LoadedProject(body);
            bool flag = !c.flag;
            EXPECT_EQ(((*project).*f.get)(flag), 0) << f.key << ": " << c.label;
            EXPECT_EQ(flag, c.flag) << f.key << ": " << c.label;
        }
    }
}

TEST(DerivedQueries, AMissingAmbientFlagIsLoggedAtLevel2) {
    const auto project = LoadedProject(Ambient(L""));
    LogCapture log;
    bool flag = true;
    EXPECT_EQ(project->GetIsHumidityInProject(flag), 0);
    EXPECT_FALSE(flag);
    ASSERT_EQ(log.records.size(), 1u);
    EXPECT_EQ(log.records[0].level, eQRDLogError);
    EXPECT_EQ(log.records[0].text, L"Attribute HumidityEnabled was not found in task file");
}

TEST(DerivedQueries, Param1325AnywhereInTheProject) {
    const auto region = [](const std::wstring& value) {
        return value.empty() ? Attribute(L"Name", L"r") : Parameters({{1325, value}});
    };
    const struct {
        const char* label;
        std::wstring body;
        bool flag;
    } cases[] = {
        {"ambient", Ambient(L"", {{1325, L"1"}}), true},
        {"ambient NaN", Ambient(L"", {{1325, L"nan"}}), true},
        // Decided by the ambient parameters, the regions are not read.
        {"ambient, regions without their list",
         Ambient(L"", {{1325, L"2"}}) + Element(L"RegionCollection", 0, L""), true},
        {"ambient 0, regions without their list",
         Ambient(L"", {{1325, L"0"}}) + Element(L"RegionCollection", 0, L""), false},
        {"second region", Ambient(L"", {{1325, L"0"}}) + Regions({region(L"0"), region(L"2")}),
         true},
        {"no ambient, a NaN region", Regions({region(L""), region(L"nan")}), true},
        {"no one", Ambient(L"") + Regions({region(L"0"), region(L"")}), false},
        {"nothing", L"", false},
    };
    for (const auto& c : cases) {
        const auto project = LoadedProject(c.body);
        bool flag = !c.flag;
        EXPECT_EQ(project->GetIsParam1325InProject(flag), 0) << c.label;
        EXPECT_EQ(flag, c.flag) << c.label;
    }
}

TEST(DerivedQueries, RadiationModel) {
    const struct {
        const char* label;
        std::wstring body;
        int result;
        int model;
    } cases[] = {
        {"disabled, a model given",
         Attribute(L"RadiationEnabled", L"0") + Attribute(L"RadiationModel", L"2"), 0, -1},
        {"enabled", Attribute(L"RadiationEnabled", L"1") + Attribute(L"RadiationModel", L"2"), 0,
         2},
        {"enabled without a model", Attribute(L"RadiationEnabled", L"1"), 3, 77},
        {"no switch", Attribute(L"RadiationModel", L"2"), 3, 77},
        {"unreadable switch", Attribute(L"RadiationEnabled", L"on"), 3, 77},
    };
    for (const auto& c : cases) {
        int model = 77;
        EXPECT_EQ(LoadedProject(c.body)->GetRadiationModel(model), c.result) << c.label;
        EXPECT_EQ(model, c.model) << c.label;
    }
}

TEST(DerivedQueries, AmbientFlowType) {
    const struct {
        const char* label;
        std::wstring body;
        int result;
        unsigned flowType;
    } cases[] = {
        {"read", Ambient(Attribute(L"FlowType", L"2")), 0, 2u},
        {"missing: 1", Ambient(L""), 0, 1u},
        {"the bits of -1", Ambient(Attribute(L"FlowType", L"-1")), 0, 4294967295u},
        {"no ambient", L"", 3, 77u},
    };
    for (const auto& c : cases) {
        unsigned flowType = 77;
        EXPECT_EQ(LoadedProject(c.body)->GetAmbientFlowType(flowType), c.result) << c.label;
        EXPECT_EQ(flowType, c.flowType) << c.label;
    }
}

TEST(DerivedQueries, PorousOnlyWhenAFeatureIsBuilt) {
    const std::wstring features =
        Collection(L"PorousFeatureCollection", L"PorousFeature", {Attribute(L"Name", L"p")});
    const std::wstring media =
        Collection(L"DB_PorousMedia", L"PorousMedium", {Attribute(L"GUID", L"m")});
    const struct {
        const char* label;
        std::wstring body;
        bool flag;
    } cases[] = {
        {"feature and media", features + media, true},
        // The reader fails before it builds anything.
        {"feature without media", features, false},
        {"collection without items", Element(L"PorousFeatureCollection", 0, L"") + media, false},
    };
    for (const auto& c : cases) {
        bool flag = !c.flag;
        EXPECT_EQ(LoadedProject(c.body)->GetIsPorousInProject(flag), 0) << c.label;
        EXPECT_EQ(flag, c.flag) << c.label;
    }
}

// "" leaves the attribute out.
std::wstring Switches(const std::wstring& fem, const std::wstring& fluidFlow,
                      const std::wstring& heatTransfer, const std::wstring& solidsOnly = L"") {
    std::wstring body;
    if (!fem.empty()) body += Attribute(L"FEMAnalysisType", fem);
    if (!fluidFlow.empty()) body += Attribute(L"FluidFlow", fluidFlow);
    if (!heatTransfer.empty()) body += Attribute(L"HeatTransfer", heatTransfer);
    if (!solidsOnly.empty()) body += Attribute(L"HeatTransferInSolidsOnly", solidsOnly);
    return body;
}

TEST(DerivedQueries, FluidFlowAndFlowAnalysis) {
    const struct {
        const wchar_t* fem;
        const wchar_t* fluidFlow;
        const wchar_t* heatTransfer;
        bool fluid;
        bool flowAnalysis;
    } cases[] = {
        // A FEM type of 3: only "FluidFlow" present opens the way.
        {L"3", L"", L"", true, false},
        {L"3", L"", L"0", true, false},
        {L"3", L"", L"1", true, false},
        {L"3", L"0", L"", false, false},
        {L"3", L"0", L"0", false, false},
        {L"3", L"0", L"1", false, true},
        {L"3", L"1", L"", true, true},
        {L"3", L"1", L"0", true, true},
        {L"3", L"1", L"1", true, true},
        // A FEM type of 0, written or not, is a flow analysis whatever the rest.
        {L"0", L"", L"", true, true},
        {L"0", L"0", L"", false, true},
        {L"0", L"0", L"0", false, true},
        {L"0", L"1", L"1", true, true},
        {L"", L"0", L"0", false, true},
        {L"", L"", L"1", true, true},
    };
    for (const auto& c : cases) {
        const auto project = LoadedProject(Switches(c.fem, c.fluidFlow, c.heatTransfer));
        EXPECT_EQ(project->GetFluidFlow(), c.fluid)
            << L"FEM '" << c.fem << L"' FluidFlow '" << c.fluidFlow << L"' HeatTransfer '"
            << c.heatTransfer << L"'";
        EXPECT_EQ(project->GetIsFlowAnalysis(), c.flowAnalysis)
            << L"FEM '" << c.fem << L"' FluidFlow '" << c.fluidFlow << L"' HeatTransfer '"
            << c.heatTransfer << L"'";
    }
}

TEST(DerivedQueries, WithoutFluidFlowHeatTransferInSolidsOnlyDecides) {
    const struct {
        const wchar_t* fluidFlow;
        const wchar_t* solidsOnly;
        bool fluid;
    } cases[] = {
        {L"", L"1", false},  {L"", L"0", true},   {L"", L"", true}, {L"1", L"1", true},
        {L"0", L"0", false}, {L"x", L"1", false},  // an unreadable "FluidFlow" counts as missing
    };
    for (const auto& c : cases) {
        const auto project = LoadedProject(Switches(L"3", c.fluidFlow, L"", c.solidsOnly));
        EXPECT_EQ(project->GetFluidFlow(), c.fluid)
            << L"FluidFlow '" << c.fluidFlow << L"' HeatTransferInSolidsOnly '" << c.solidsOnly
            << L"'";
    }
}

}  // namespace
