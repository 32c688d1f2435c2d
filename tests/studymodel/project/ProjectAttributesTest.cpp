#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "QRDToolkitTesting.h"
#include "project/IQRDProjectProperties.h"
#include "studymodel/project/LogCapture.h"
#include "studymodel/project/ProjectTestSupport.h"

namespace {

typedef IQRDProjectProperties P;

// --- the getters as text ---------------------------------------------------------

struct Outcome {
    int result;
    std::wstring value;
};

std::wstring Show(unsigned v) { return std::to_wstring(v); }
std::wstring Show(int v) { return std::to_wstring(v); }
std::wstring Show(signed char v) { return std::to_wstring(static_cast<int>(v)); }
std::wstring Show(bool v) { return v ? L"1" : L"0"; }
std::wstring Show(double v) {
    wchar_t text[32];
    std::swprintf(text, 32, L"%.17g", v);
    return text;
}
std::wstring Show(const CQRDString& v) { return v.c_str(); }

// What a getter's output holds before the call; a status getter that misses a
// number leaves it, a flag or text reader clears it.
enum class Kind { Unsigned, Integer, Flag, Number, Byte, Text };

struct Reader {
    Kind kind;
    std::function<Outcome(P&)> run;
};

template <typename T>
Reader StatusOf(Kind kind, int (P::*op)(T&), T preset) {
    return {kind, [op, preset](P& p) {
                T value = preset;
                const int result = (p.*op)(value);
                return Outcome{result, Show(value)};
            }};
}
Reader By(int (P::*op)(unsigned&)) { return StatusOf(Kind::Unsigned, op, 77u); }
Reader By(int (P::*op)(int&)) { return StatusOf(Kind::Integer, op, 77); }
Reader By(int (P::*op)(bool&)) { return StatusOf(Kind::Flag, op, true); }
Reader By(int (P::*op)(double&)) { return StatusOf(Kind::Number, op, 7.5); }
Reader By(int (P::*op)(signed char&)) {
    return StatusOf(Kind::Byte, op, static_cast<signed char>(9));
}
Reader By(int (P::*op)(CQRDString&)) { return StatusOf(Kind::Text, op, CQRDString(L"keep")); }
template <typename T>
Reader ValueOf(Kind kind, T (P::*op)()) {
    return {kind, [op](P& p) { return Outcome{0, Show((p.*op)())}; }};
}
Reader By(bool (P::*op)()) { return ValueOf(Kind::Flag, op); }
Reader By(int (P::*op)()) { return ValueOf(Kind::Integer, op); }

struct KindTexts {
    const wchar_t* present;
    const wchar_t* expected;
    const wchar_t* bad;  // nullptr: every text reads
    const wchar_t* preset;
    const wchar_t* fallback;
};

KindTexts TextsOf(Kind kind) {
    switch (kind) {
        case Kind::Unsigned:
            return {L"5", L"5", L"5x", L"77", L"0"};
        case Kind::Integer:
            return {L"-3", L"-3", L"1.5", L"77", L"0"};
        case Kind::Flag:
            return {L"2", L"1", L"yes", L"0", L"0"};
        case Kind::Number:
            return {L"0.25", L"0.25", L"1e", L"7.5", L"0"};
        case Kind::Byte:
            return {L"-2", L"-2", L"q", L"9", L"0"};
        case Kind::Text:
            return {L"Alpha beta", L"Alpha beta", nullptr, L"", L""};
    }
    return {};
}

enum class Shape { Status, Logged, Value };

struct AttributeCase {
    const char* operation;
    const wchar_t* key;
    Reader reader;
    Shape shape;
    int missing = 3;
    // Overrides of the kind's present text and its value.
    const wchar_t* present = nullptr;
    const wchar_t* expected = nullptr;
};

const AttributeCase kCases[] = {
    {"GetProblemType", L"ProblemType", By(&P::GetProblemType), Shape::Status, 3, L"-1",
     L"4294967295"},
    {"GetPerformanceMonitoring", L"PerformanceMonitoring", By(&P::GetPerformanceMonitoring),
     Shape::Status},
    {"GetTransient", L"Transient", By(&P::GetTransient), Shape::Status},
    {"GetWallSlipping", L"WallSlipping", By(&P::GetWallSlipping), Shape::Status},
    {"GetEnableManualTimeStep", L"EnableManualTimeStep", By(&P::GetEnableManualTimeStep),
     Shape::Status},
    {"GetEnableManualTimeStepFreezing", L"EnableManualTimeStepFreezing",
     By(&P::GetEnableManualTimeStepFreezing), Shape::Status},
    {"GetStopCalculationConvergedInTransient", L"StopCalculationConvergedInTransient",
     By(&P::GetStopCalculationConvergedInTransient), Shape::Status},
    {"GetSolverRefinementLevel", L"SolverRefinementLevel", By(&P::GetSolverRefinementLevel),
     Shape::Status, 3, L"300", L"44"},
    {"GetResultResolution", L"ResultResolution", By(&P::GetResultResolution), Shape::Status},
    {"GetMinimalGapSize", L"MinimalGapSize", By(&P::GetMinimalGapSize), Shape::Status},
    {"GetMinimalWallThickness", L"MinimalWallThickness", By(&P::GetMinimalWallThickness),
     Shape::Status},
    {"GetManualSolverRefinement", L"ManualSolverRefinement", By(&P::GetManualSolverRefinement),
     Shape::Status},
    {"GetProjectUUID", L"ProjectUUID", By(&P::GetProjectUUID), Shape::Status},
    {"GetStartFldName", L"StartFldName", By(&P::GetStartFldName), Shape::Status},
    {"GetNewCalcStartCptName", L"NewCalcStartCptName", By(&P::GetNewCalcStartCptName),
     Shape::Status},
    {"GetEnvironmentRadiationEnabled", L"EnvironmentRadiationEnabled",
     By(&P::GetEnvironmentRadiationEnabled), Shape::Status},
    {"GetEnviromentSpectrumUUID", L"EnviromentSpectrumUUID", By(&P::GetEnviromentSpectrumUUID),
     Shape::Status, 12},
    {"GetPostModelName", L"PostModelName", By(&P::GetPostModelName), Shape::Status},
    {"GetPostConfigName", L"PostConfigName", By(&P::GetPostConfigName), Shape::Status},
    {"GetProjectName", L"ProjectName", By(&P::GetProjectName), Shape::Status},
    {"GetIsRefDensityUsedForCalcWithGravity", L"IsRefDensityUsedForCalcWithGravity",
     By(&P::GetIsRefDensityUsedForCalcWithGravity), Shape::Status},
    {"GetRealGasWithPhaseChange", L"RealGasWithPhaseChange", By(&P::GetRealGasWithPhaseChange),
     Shape::Status},
    {"GetSolarRadiationEnabled", L"SolarRadiation_Enabled", By(&P::GetSolarRadiationEnabled),
     Shape::Status},
    {"GetSolarRadiationType", L"SolarRadiation_Type", By(&P::GetSolarRadiationType), Shape::Status},
    {"GetHeatTransferInSolidsOnly", L"HeatTransferInSolidsOnly",
     By(&P::GetHeatTransferInSolidsOnly), Shape::Status},
    {"GetRotateCoordSystem", L"RotateCoordSystem", By(&P::GetRotateCoordSystem), Shape::Status},
    {"GetSupportVersion", L"SupportVersion", By(&P::GetSupportVersion), Shape::Status},
    {"GetJouleHeating", L"JouleHeating", By(&P::GetJouleHeating), Shape::Status},
    {"GetProductName", L"ProductName", By(&P::GetProductName), Shape::Status},
    {"GetRadiationEnabled", L"RadiationEnabled", By(&P::GetRadiationEnabled), Shape::Status},
    {"GetUVGIEnabled", L"UVGI_Enabled", By(&P::GetUVGIEnabled), Shape::Status},
    {"GetIsSteamInProject", L"IsSteamInProject", By(&P::GetIsSteamInProject), Shape::Status},
    {"GetIsRealGasInProject", L"IsRealGasInProject", By(&P::GetIsRealGasInProject), Shape::Status},
    {"GetIsCombustibleInProject", L"IsCombustibleInProject", By(&P::GetIsCombustibleInProject),
     Shape::Status},
    {"GetUsingNGK", L"UsingNGK", By(&P::GetUsingNGK), Shape::Status},
    {"GetUsingUNM", L"UsingUNM", By(&P::GetUsingUNM), Shape::Status},
    {"GetUsingFastSim", L"UsingFastSim", By(&P::GetUsingFastSim), Shape::Status},
    {"GetOneDElements", L"OneD_Elements", By(&P::GetOneDElements), Shape::Status},
    {"GetIsUseParticleMassExchange", L"IsUseParticleMassExchange",
     By(&P::GetIsUseParticleMassExchange), Shape::Status},
    {"GetSlvNearAndFarField", L"SlvNearAndFarField", By(&P::GetSlvNearAndFarField), Shape::Status},

    {"GetFlowSpaceType", L"FlowSpaceType", By(&P::GetFlowSpaceType), Shape::Logged, 0, L"2", L"2"},
    {"GetHypersonicFlow", L"HypersonicFlow", By(&P::GetHypersonicFlow), Shape::Logged, 0},
    {"GetGravitation", L"Gravitation", By(&P::GetGravitation), Shape::Logged, 0},
    {"GetCADVersionInfo", L"CADVersionInfo", By(&P::GetCADVersionInfo), Shape::Logged, 0},
    {"GetHeatTransfer", L"HeatTransfer", By(&P::GetHeatTransfer), Shape::Logged, 0},
    {"GetCompressibility", L"Compressibility", By(&P::GetCompressibility), Shape::Logged, 0},

    {"GetSaveGoals", L"SaveGoals", By(&P::GetSaveGoals), Shape::Value, 0},
    {"GetSaveGoals holding 0", L"SaveGoals", By(&P::GetSaveGoals), Shape::Value, 0, L"0", L"0"},
    {"GetSaveMonorunData", L"SaveMonorunData", By(&P::GetSaveMonorunData), Shape::Value, 0},
    {"GetUsingBooleanOpInMesher", L"UsingBooleanOpInMesher", By(&P::GetUsingBooleanOpInMesher),
     Shape::Value, 0},
    {"GetExcludeCavitiesWithoutFlowConditions", L"ExcludeCavitiesWithoutFlowConditions",
     By(&P::GetExcludeCavitiesWithoutFlowConditions), Shape::Value, 0},
    {"GetFEMAnalysisType", L"FEMAnalysisType", By(&P::GetFEMAnalysisType), Shape::Value, 0},
    {"GetElectromagnetism", L"Electromagnetism", By(&P::GetElectromagnetism), Shape::Value, 0},
    {"GetCHTOnUNM", L"CHT_On_UNM", By(&P::GetCHTOnUNM), Shape::Value, 0},
    {"GetVersionType", L"VersionType", By(&P::GetVersionType), Shape::Value, 0},
    {"GetUsingSolverBRP", L"UsingSolverBRP", By(&P::GetUsingSolverBRP), Shape::Value, 0},
};

// The value a miss leaves: a status getter keeps a number the caller preset.
std::wstring MissValue(const AttributeCase& c) {
    const KindTexts texts = TextsOf(c.reader.kind);
    return c.shape == Shape::Status ? texts.preset : texts.fallback;
}

// The other root attributes every case carries, so a row reads its own key.
const std::wstring kNeighbours = Attribute(L"Zeta", L"1") + Attribute(L"A", L"1");

TEST(ProjectAttributes, PresentMissingAndUnreadable) {
    for (const AttributeCase& c : kCases) {
        SCOPED_TRACE(c.operation);
        const KindTexts texts = TextsOf(c.reader.kind);
        const wchar_t* present = c.present ? c.present : texts.present;
        const wchar_t* expected = c.expected ? c.expected : texts.expected;
        struct Scenario {
            const char* label;
            std::wstring body;
            bool found;
        };
        std::vector<Scenario> scenarios = {
            {"present", kNeighbours + Attribute(c.key, present), true},
            {"missing", kNeighbours, false},
        };
        if (texts.bad) scenarios.push_back({"unreadable", Attribute(c.key, texts.bad), false});
        for (const Scenario& s : scenarios) {
            SCOPED_TRACE(s.label);
            const boost::shared_ptr<P> project = LoadedProject(s.body);
            LogCapture log;
            const Outcome got = c.reader.run(*project);
            EXPECT_EQ(got.result, s.found ? 0 : c.missing);
            EXPECT_EQ(got.value, s.found ? std::wstring(expected) : MissValue(c));
            if (!s.found && c.shape == Shape::Logged) {
                ASSERT_EQ(log.records.size(), 1u);
                EXPECT_EQ(log.records[0].level, eQRDLogError);
                EXPECT_EQ(log.records[0].text,
                          L"Attribute " + std::wstring(c.key) + L" was not found in task file");
            } else {
                EXPECT_TRUE(log.records.empty());
            }
        }
    }
}

// Keys are exact: the correctly spelled key is not the one read.
TEST(ProjectAttributes, SpectrumKeyKeepsItsSpelling) {
    const boost::shared_ptr<P> project = LoadedProject(Attribute(L"EnvironmentSpectrumUUID", L"G"));
    CQRDString uuid(L"keep");
    EXPECT_EQ(project->GetEnviromentSpectrumUUID(uuid), 12);
    EXPECT_TRUE(uuid.IsEmpty());
}

TEST(ProjectAttributes, EmptyProjectGivesDefaults) {
    const boost::shared_ptr<P> project = QRDLoadingFromConfig::Instance();
    EXPECT_EQ(project->GetVersionType(), 0);
    EXPECT_EQ(project->GetFEMAnalysisType(), 0);
    bool flag = true;
    EXPECT_EQ(project->GetTransient(flag), 3);
    EXPECT_FALSE(flag);
    EXPECT_EQ(project->GetObsoleteAttribute(flag), 3);
}

TEST(ProjectAttributes, NarrowPepText) {
    const struct {
        std::wstring body;
        const char* expected;
    } cases[] = {
        {Attribute(L"PEP", L"pep-7"), "pep-7"},
        {Attribute(L"PEP", L""), ""},
        {L"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(LoadedProject(c.body)->GetPEP().c_str(), c.expected);
    }
    EXPECT_STREQ(QRDLoadingFromConfig::Instance()->GetPEP().c_str(), "");
}

TEST(ProjectAttributes, ObsoleteAttributeIsNeverFound) {
    const boost::shared_ptr<P> project = LoadedProject(Attribute(L"Obsolete", L"1"));
    bool flag = true;
    EXPECT_EQ(project->GetObsoleteAttribute(flag), 3);
    EXPECT_TRUE(flag);
}

// --- the attributes read from lists --------------------------------------------

std::wstring List(const std::wstring& key, const std::vector<std::wstring>& values) {
    std::wstring text = L"<" + key + L" size=\"" + std::to_wstring(values.size()) + L"\">";
    for (const std::wstring& v : values) text += L" " + v;
    return text + L" </" + key + L">\n";
}

TEST(ProjectAttributes, DomainSizeKeepsWhatConvertedBeforeABadValue) {
    const struct {
        const char* label;
        std::wstring body;
        int result;
        std::vector<double> expected;
    } cases[] = {
        {"six",
         List(L"ComputationalDomainSize", {L"-1", L"2", L"-3.5", L"4", L"0.5", L"6"}),
         0,
         {-1, 2, -3.5, 4, 0.5, 6}},
        {"bad third",
         List(L"ComputationalDomainSize", {L"1", L"2", L"x", L"4", L"5", L"6"}),
         3,
         {1, 2, 9, 9, 9, 9}},
        {"missing", L"", 3, {9, 9, 9, 9, 9, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        double size[6] = {9, 9, 9, 9, 9, 9};
        EXPECT_EQ(LoadedProject(c.body)->GetComputationalDomainSize(size), c.result);
        EXPECT_EQ(std::vector<double>(size, size + 6), c.expected);
    }
}

// Fewer than six values leave the six sides alone; more give the first six.
TEST(ProjectAttributes, SidesTakeTheFirstSixValues) {
    const std::vector<int> untouched = {-9, -9, -9, -9, -9, -9};
    const struct {
        const char* label;
        std::vector<std::wstring> values;
        bool present;
        int result;
        std::vector<int> expected;
    } cases[] = {
        {"five", {L"1", L"2", L"3", L"4", L"5"}, true, 3, untouched},
        {"six", {L"1", L"2", L"3", L"4", L"5", L"-1"}, true, 0, {1, 2, 3, 4, 5, -1}},
        {"seven", {L"6", L"5", L"4", L"3", L"2", L"1", L"0"}, true, 0, {6, 5, 4, 3, 2, 1}},
        {"bad third", {L"1", L"2", L"x", L"4", L"5", L"6", L"7"}, true, 3, untouched},
        {"bad seventh", {L"1", L"2", L"3", L"4", L"5", L"6", L"x"}, true, 3, {1, 2, 3, 4, 5, 6}},
        {"empty", {}, true, 3, untouched},
        {"missing", {}, false, 3, untouched},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const boost::shared_ptr<P> project =
            LoadedProject(c.present ? List(L"ComputationalDomainSidesBCTypes", c.values) : L"");
        std::vector<int> s = untouched;
        EXPECT_EQ(project->GetComputationalDomainSidesBCTypes(s[0], s[1], s[2], s[3], s[4], s[5]),
                  c.result);
        EXPECT_EQ(s, c.expected);
    }
}

TEST(ProjectAttributes, GuidListsReplaceTheArray) {
    const std::wstring a = L"01234567-89AB-CDEF-0123-456789ABCDEF";
    const std::wstring b = L"{fedcba98-7654-3210-fedc-ba9876543210}";
    const _GUID ga = {0x01234567, 0x89AB, 0xCDEF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
    const _GUID gb = {0xFEDCBA98, 0x7654, 0x3210, {0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10}};
    const _GUID none = {};
    typedef int (P::*GuidList)(qrd_shared_array<_GUID>&);
    const struct {
        const wchar_t* key;
        GuidList op;
    } lists[] = {{L"DisabledBodiesIDs", &P::GetDisabledBodiesIDs},
                 {L"InsulatorBodiesIDs", &P::GetInsulatorBodiesIDs}};
    const struct {
        const char* label;
        std::vector<std::wstring> texts;
        bool present;
        std::vector<_GUID> expected;
    } cases[] = {
        {"two", {a, b}, true, {ga, gb}},
        {"not a guid", {L"nonsense", a}, true, {none, ga}},
        {"empty", {}, true, {}},
        {"missing", {}, false, {}},
    };
    for (const auto& list : lists) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.label);
            const boost::shared_ptr<P> project =
                LoadedProject(c.present ? List(list.key, c.texts) : L"");
            qrd_shared_array<_GUID> out;
            out.push_back(gb);
            out.push_back(gb);
            out.push_back(gb);
            EXPECT_EQ(((*project).*list.op)(out), 0);
            ASSERT_EQ(out.size(), c.expected.size());
            for (std::size_t i = 0; i < c.expected.size(); ++i) {
                EXPECT_EQ(std::memcmp(&out[i], &c.expected[i], sizeof(_GUID)), 0) << i;
            }
        }
    }
}

TEST(ProjectAttributes, DefaultFluids) {
    const std::wstring fluids = List(L"DefaultFluids", {L"Air", L"Water"});
    const struct {
        const char* label;
        std::wstring body;
        const wchar_t* name;
        int result;
        bool expected;
    } cases[] = {
        {"first", fluids, L"Air", 0, true},
        {"second", fluids, L"Water", 0, true},
        {"other", fluids, L"Steam", 0, false},
        {"case matters", fluids, L"air", 0, false},
        {"empty list", List(L"DefaultFluids", {}), L"Air", 0, false},
        {"missing keeps the output", L"", L"Air", 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        bool out = true;
        EXPECT_EQ(LoadedProject(c.body)->GetIsDefaultFluid(c.name, out), c.result);
        EXPECT_EQ(out, c.expected);
    }
}

}  // namespace
