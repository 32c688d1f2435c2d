// The sample task file read the way a host reads it: through the entry and
// the project interface only, with a geometry database of the host's own.
// Every operation of the interface is called; the answers are checked against
// what tests/data/sample_project.task holds.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "QRDGuid.h"
#include "features/QRDLoadingFromConfig.h"
#include "features/QRDRuleUtils.h"
#include "project/IQRDProjectProperties.h"

#if __has_include("IQRD_NearAndFarField.h")
#include "IQRD_NearAndFarField.h"
#define SAMPLE_HAS_NEAR_AND_FAR_FIELD 1
#endif

namespace {

const char kSamplePath[] = TEST_DATA_DIR "/sample_project.task";

_GUID Guid(const wchar_t* text) { return guid_utils::BuildGUIDFromString(text); }

bool SameGuid(const _GUID& a, const _GUID& b) { return std::memcmp(&a, &b, sizeof(_GUID)) == 0; }

std::wstring Text(const CQRDString& s) { return std::wstring(s.c_str()); }

// The bodies of the sample and the faces each carries.
const wchar_t kHousing[] = L"A0000000-0000-0000-0000-000000000001";
const wchar_t kBoard[] = L"A0000000-0000-0000-0000-000000000002";
const wchar_t kCell[] = L"A0000000-0000-0000-0000-000000000003";
const wchar_t kLedBody[] = L"A0000000-0000-0000-0000-000000000004";
const wchar_t kCooler[] = L"A0000000-0000-0000-0000-000000000005";

struct SampleBody {
    const wchar_t* guid;
    int firstFace;  // six faces from here on
};
const SampleBody kBodies[] = {
    {kHousing, 1}, {kBoard, 11}, {kCell, 21}, {kLedBody, 31}, {kCooler, 41}};

class SampleFace : public IQRDTopolFace {
public:
    explicit SampleFace(int id) : id_(id) {}
    double GetMeasure() override { return 1e-4 * id_; }
    void GetNormal(double& x, double& y, double& z) override {
        x = 0;
        y = 0;
        z = 1;
    }
    int id() const { return id_; }

private:
    int id_;
};

class SampleBodyObject : public IQRDTopolBody {};

// The host's side: five bodies of six faces each. No face-list key stands
// for a whole body.
class SampleGeometry : public IQRDGeometryDatabase {
public:
    static constexpr int kUnknown = 1;

    int GetFaceEntries(const int& faceId, qrd_shared_array<int32_t>& entries) override {
        return Entries(faceId, entries);
    }
    int GetOpeningFaceEntries(const int& faceId, qrd_shared_array<int32_t>& entries) override {
        return Entries(faceId, entries);
    }
    int GetFaceById(int faceId, boost::shared_ptr<IQRDTopolFace>& face) override {
        return Face(faceId, face);
    }
    int GetTopolFace(int faceId, boost::shared_ptr<IQRDTopolFace>& face) override {
        return Face(faceId, face);
    }
    int GetFaceWithBody(int faceId, boost::shared_ptr<IQRDTopolFace>& face, _GUID& body) override {
        if (Face(faceId, face) != 0) return kUnknown;
        return GetFaceBodyGUID(faceId, body);
    }
    int GetFaceBodyGUID(int faceId, _GUID& body) override {
        const SampleBody* owner = Owner(faceId);
        if (!owner) return kUnknown;
        body = Guid(owner->guid);
        return 0;
    }
    int GetBodyFaceIds(const _GUID& body, qrd_shared_array<int32_t>& faceIds) override {
        const SampleBody* b = Find(body);
        if (!b) return kUnknown;
        faceIds.clear();
        for (int i = 0; i < 6; ++i) faceIds.push_back(b->firstFace + i);
        return 0;
    }
    int GetBody(const _GUID& body, boost::shared_ptr<IQRDTopolBody>& object) override {
        if (!Find(body)) return kUnknown;
        object = boost::make_shared<SampleBodyObject>();
        return 0;
    }
    int GetBodyEffectiveFlag(const _GUID& body, bool& flag) override {
        if (!Find(body)) return kUnknown;
        flag = true;
        return 0;
    }
    int GetBodyGUIDByKey(int, _GUID&) override { return kUnknown; }

private:
    static const SampleBody* Owner(int faceId) {
        for (const SampleBody& b : kBodies)
            if (faceId >= b.firstFace && faceId < b.firstFace + 6) return &b;
        return nullptr;
    }
    static const SampleBody* Find(const _GUID& guid) {
        for (const SampleBody& b : kBodies)
            if (SameGuid(Guid(b.guid), guid)) return &b;
        return nullptr;
    }
    static int Entries(int faceId, qrd_shared_array<int32_t>& entries) {
        if (!Owner(faceId)) return kUnknown;
        entries.clear();
        entries.push_back(faceId);
        return 0;
    }
    static int Face(int faceId, boost::shared_ptr<IQRDTopolFace>& face) {
        if (!Owner(faceId)) return kUnknown;
        face = boost::make_shared<SampleFace>(faceId);
        return 0;
    }
};

std::wstring SampleText() {
    std::ifstream in(kSamplePath, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // The sample is plain ASCII, so each byte is one character.
    const std::string narrow = bytes.str();
    return std::wstring(narrow.begin(), narrow.end());
}

enum class Load { kFile, kText };

boost::shared_ptr<IQRDProjectProperties> LoadSample(Load how) {
    boost::shared_ptr<IQRDProjectProperties> project = QRDLoadingFromConfig::Instance();
    if (!project) return project;
    const std::wstring path(kSamplePath, kSamplePath + std::strlen(kSamplePath));
    const int status =
        how == Load::kFile ? project->LoadFromFile(path.c_str())
                           : project->LoadFromText(SampleText().c_str());
    if (status != 0) project.reset();
    return project;
}

class SampleProjectBoundary : public ::testing::TestWithParam<Load> {
protected:
    void SetUp() override {
        project = LoadSample(GetParam());
        ASSERT_TRUE(project) << "the sample did not load";
    }

    boost::shared_ptr<IQRDProjectProperties> project;
    const boost::shared_ptr<IQRDGeometryDatabase> geometry = boost::make_shared<SampleGeometry>();
};

INSTANTIATE_TEST_SUITE_P(FileAndText, SampleProjectBoundary,
                         ::testing::Values(Load::kFile, Load::kText),
                         [](const ::testing::TestParamInfo<Load>& info) {
                             return info.param == Load::kFile ? "File" : "Text";
                         });

template <class T>
std::vector<T> Items(const qrd_shared_array<T>& array) {
    return std::vector<T>(array.begin(), array.end());
}

// --- attributes ----------------------------------------------------------------

typedef IQRDProjectProperties P;

TEST_P(SampleProjectBoundary, FlagsAsWritten) {
    struct Row {
        const char* name;
        int (P::*get)(bool&);
        bool expected;
    };
    const Row rows[] = {
        {"Transient", &P::GetTransient, true},
        {"HypersonicFlow", &P::GetHypersonicFlow, false},
        {"WallSlipping", &P::GetWallSlipping, false},
        {"EnableManualTimeStep", &P::GetEnableManualTimeStep, true},
        {"EnableManualTimeStepFreezing", &P::GetEnableManualTimeStepFreezing, false},
        {"StopCalculationConvergedInTransient", &P::GetStopCalculationConvergedInTransient, true},
        {"Gravitation", &P::GetGravitation, true},
        {"ManualSolverRefinement", &P::GetManualSolverRefinement, true},
        {"EnvironmentRadiationEnabled", &P::GetEnvironmentRadiationEnabled, true},
        {"IsRefDensityUsedForCalcWithGravity", &P::GetIsRefDensityUsedForCalcWithGravity, true},
        {"RealGasWithPhaseChange", &P::GetRealGasWithPhaseChange, false},
        {"SolarRadiation_Enabled", &P::GetSolarRadiationEnabled, true},
        {"HeatTransferInSolidsOnly", &P::GetHeatTransferInSolidsOnly, false},
        {"HeatTransfer", &P::GetHeatTransfer, true},
        {"Compressibility", &P::GetCompressibility, false},
        {"SupportVersion", &P::GetSupportVersion, true},
        {"JouleHeating", &P::GetJouleHeating, false},
        {"RadiationEnabled", &P::GetRadiationEnabled, true},
        {"UVGI_Enabled", &P::GetUVGIEnabled, false},
        {"IsSteamInProject", &P::GetIsSteamInProject, false},
        {"IsRealGasInProject", &P::GetIsRealGasInProject, false},
        {"IsCombustibleInProject", &P::GetIsCombustibleInProject, false},
        {"UsingNGK", &P::GetUsingNGK, true},
        {"UsingUNM", &P::GetUsingUNM, false},
        {"UsingFastSim", &P::GetUsingFastSim, false},
        {"OneD_Elements", &P::GetOneDElements, true},
        {"IsUseParticleMassExchange", &P::GetIsUseParticleMassExchange, true},
        {"SlvNearAndFarField", &P::GetSlvNearAndFarField, true},
    };
    for (const Row& row : rows) {
        // Start from the opposite, so a getter that writes nothing shows.
        bool value = !row.expected;
        EXPECT_EQ(((*project).*row.get)(value), 0) << row.name;
        EXPECT_EQ(value, row.expected) << row.name;
    }
    struct ValueRow {
        const char* name;
        bool (P::*get)();
        bool expected;
    };
    const ValueRow values[] = {
        {"SaveGoals", &P::GetSaveGoals, true},
        {"SaveMonorunData", &P::GetSaveMonorunData, false},
        {"UsingBooleanOpInMesher", &P::GetUsingBooleanOpInMesher, true},
        {"ExcludeCavitiesWithoutFlowConditions", &P::GetExcludeCavitiesWithoutFlowConditions,
         true},
        {"Electromagnetism", &P::GetElectromagnetism, true},
        {"CHT_On_UNM", &P::GetCHTOnUNM, false},
        {"UsingSolverBRP", &P::GetUsingSolverBRP, false},
    };
    for (const ValueRow& row : values) EXPECT_EQ(((*project).*row.get)(), row.expected) << row.name;

    // The attribute it stood for is gone: never found.
    bool obsolete = false;
    EXPECT_EQ(project->GetObsoleteAttribute(obsolete), 3);
}

TEST_P(SampleProjectBoundary, NumbersAndTextsAsWritten) {
    struct UnsignedRow {
        const char* name;
        int (P::*get)(unsigned&);
        unsigned expected;
    };
    const UnsignedRow unsignedRows[] = {
        {"FlowSpaceType", &P::GetFlowSpaceType, 1},
        {"ProblemType", &P::GetProblemType, 4},
        {"PerformanceMonitoring", &P::GetPerformanceMonitoring, 2},
        {"ResultResolution", &P::GetResultResolution, 5},
        {"SolarRadiation_Type", &P::GetSolarRadiationType, 0},
        {"RotateCoordSystem", &P::GetRotateCoordSystem, 0},
    };
    for (const UnsignedRow& row : unsignedRows) {
        unsigned value = 99;
        EXPECT_EQ(((*project).*row.get)(value), 0) << row.name;
        EXPECT_EQ(value, row.expected) << row.name;
    }
    int product = 0;
    EXPECT_EQ(project->GetProductName(product), 0);
    EXPECT_EQ(product, 2);
    signed char level = 0;
    EXPECT_EQ(project->GetSolverRefinementLevel(level), 0);
    EXPECT_EQ(level, 3);
    EXPECT_EQ(project->GetFEMAnalysisType(), 3);
    EXPECT_EQ(project->GetVersionType(), 1);

    double gap = 0;
    double wall = 0;
    EXPECT_EQ(project->GetMinimalGapSize(gap), 0);
    EXPECT_EQ(project->GetMinimalWallThickness(wall), 0);
    EXPECT_EQ(gap, 0.002);
    EXPECT_EQ(wall, 0.001);

    struct TextRow {
        const char* name;
        int (P::*get)(CQRDString&);
        const wchar_t* expected;
    };
    const TextRow texts[] = {
        {"ProjectName", &P::GetProjectName, L"Sample enclosure"},
        {"ProjectUUID", &P::GetProjectUUID, L"C0FFEE00-0000-4000-8000-000000000001"},
        {"CADVersionInfo", &P::GetCADVersionInfo, L"host 2026 build 7"},
        {"StartFldName", &P::GetStartFldName, L"start.fld"},
        {"NewCalcStartCptName", &P::GetNewCalcStartCptName, L"start.cpt"},
        {"EnviromentSpectrumUUID", &P::GetEnviromentSpectrumUUID,
         L"5E000000-0000-0000-0000-000000000001"},
        {"PostModelName", &P::GetPostModelName, L"enclosure"},
        {"PostConfigName", &P::GetPostConfigName, L"Default"},
    };
    for (const TextRow& row : texts) {
        CQRDString value(L"stale");
        EXPECT_EQ(((*project).*row.get)(value), 0) << row.name;
        EXPECT_EQ(Text(value), row.expected) << row.name;
    }
    EXPECT_STREQ(project->GetPEP().c_str(), "pep-17");
}

TEST_P(SampleProjectBoundary, DomainFrameAndBodyLists) {
    int sides[6] = {};
    EXPECT_EQ(project->GetComputationalDomainSidesBCTypes(sides[0], sides[1], sides[2], sides[3],
                                                          sides[4], sides[5]),
              0);
    EXPECT_EQ(std::vector<int>(sides, sides + 6), (std::vector<int>{0, 1, 0, 1, 2, 2}));
    double size[6] = {};
    EXPECT_EQ(project->GetComputationalDomainSize(size), 0);
    EXPECT_EQ(std::vector<double>(size, size + 6),
              (std::vector<double>{-0.1, 0.1, -0.05, 0.05, 0, 0.2}));

    double omega = 0;
    double axis[3] = {};
    double point[3] = {};
    EXPECT_EQ(project->GetGlobalRotateCoordSystem(omega, axis, point), 0);
    EXPECT_EQ(omega, 12.5);
    EXPECT_EQ(std::vector<double>(axis, axis + 3), (std::vector<double>{0, 0, 1}));
    EXPECT_EQ(std::vector<double>(point, point + 3), (std::vector<double>{0.5, 0, 0}));

    qrd_shared_array<_GUID> disabled;
    qrd_shared_array<_GUID> insulators;
    EXPECT_EQ(project->GetDisabledBodiesIDs(disabled), 0);
    EXPECT_EQ(project->GetInsulatorBodiesIDs(insulators), 0);
    ASSERT_EQ(disabled.size(), 1u);
    EXPECT_TRUE(SameGuid(disabled[0], Guid(L"A0000000-0000-0000-0000-000000000006")));
    ASSERT_EQ(insulators.size(), 2u);
    EXPECT_TRUE(SameGuid(insulators[0], Guid(kHousing)));
    EXPECT_TRUE(SameGuid(insulators[1], Guid(kCooler)));
}

// --- database --------------------------------------------------------------------

TEST_P(SampleProjectBoundary, SolidsPcbsAndFluidsByName) {
    qrd_shared_array<CQRDString> solids;
    ASSERT_EQ(project->GetSolidGUIDs(solids), 0);
    // Solids first, then PCBs, each in file order.
    const std::vector<std::pair<std::wstring, std::wstring>> named = {
        {L"5A000000-0000-0000-0000-000000000001", L"Aluminium"},
        {L"5A000000-0000-0000-0000-000000000002", L"Copper"},
        {L"5B000000-0000-0000-0000-000000000001", L"FR4 board"}};
    ASSERT_EQ(solids.size(), named.size());
    for (std::size_t i = 0; i < named.size(); ++i) {
        EXPECT_EQ(Text(solids[i]), named[i].first);
        CQRDString name;
        EXPECT_EQ(project->GetSolidNameByGUID(solids[i], name), 0);
        EXPECT_EQ(Text(name), named[i].second);
    }
    CQRDString none;
    EXPECT_EQ(project->GetSolidNameByGUID(CQRDString(L"F1000000-0000-0000-0000-000000000001"), none),
              20);
    int entries = 0;
    EXPECT_EQ(project->GetDBSolidsEntryCount(entries), 0);
    EXPECT_EQ(entries, 1);  // the section's one item list

    // Gas before liquid; the marked oil is no fluid of the project.
    qrd_shared_array<CQRDString> fluids;
    EXPECT_EQ(project->GetProjectFluids(fluids), 0);
    std::vector<std::wstring> fluidGuids;
    for (const CQRDString& guid : fluids) fluidGuids.push_back(Text(guid));
    EXPECT_EQ(fluidGuids, (std::vector<std::wstring>{L"F1000000-0000-0000-0000-000000000001",
                                                     L"F1000000-0000-0000-0000-000000000002"}));
    int fluidCount = 0;
    EXPECT_EQ(project->GetProjectFluidsCount(fluidCount), 0);
    EXPECT_EQ(fluidCount, 2);
    bool isDefault = false;
    EXPECT_EQ(project->GetIsDefaultFluid(CQRDString(L"Water"), isDefault), 0);
    EXPECT_TRUE(isDefault);
    EXPECT_EQ(project->GetIsDefaultFluid(CQRDString(L"Coolant oil"), isDefault), 0);
    EXPECT_FALSE(isDefault);
}

struct SectionRow {
    const char* name;
    bool present;
    std::function<int(P&, bool&)> get;
};

template <class Collection>
SectionRow Section(const char* name, int (P::*get)(boost::shared_ptr<Collection>&), bool present) {
    return {name, present, [get](P& p, bool& got) {
                boost::shared_ptr<Collection> out;
                const int status = (p.*get)(out);
                got = static_cast<bool>(out);
                return status;
            }};
}

// Present sections give a collection, absent ones 20 and nothing.
TEST_P(SampleProjectBoundary, DatabaseSectionsPresentAndAbsent) {
    const SectionRow rows[] = {
        Section("DB_Gases", &P::GetDBGases, true),
        Section("DB_Liquids", &P::GetDBLiquids, true),
        Section("DB_Solids", &P::GetDBSolids, true),
        Section("DB_PCBs", &P::GetDBPCBs, true),
        Section("DB_FanCurves", &P::GetDBFanCurves, true),
        Section("DB_PorousMedia", &P::GetDBPorousMedia, true),
        Section("DB_LEDs", &P::GetDBLEDs, true),
        Section("DB_Batteries", &P::GetDBBatteries, true),
        Section("DB_RadiationSpectrums", &P::GetDBRadiationSpectrums, true),
        Section("DB_Steams", &P::GetDBSteams, false),
        Section("DB_NNLiquids", &P::GetDBNNLiquids, false),
        Section("DB_CompLiquids", &P::GetDBCompLiquids, false),
        Section("DB_RealGases", &P::GetDBRealGases, false),
        Section("DB_ElResistances", &P::GetDBElResistances, false),
        Section("DB_PerforatedPlates", &P::GetDBPerforatedPlates, false),
        Section("DB_ContactConductances", &P::GetDBContactConductances, false),
        Section("DB_Peltiers", &P::GetDBPeltiers, false),
        Section("DB_Combustibles", &P::GetDBCombustibles, false),
        Section("DB_RadiativeMedia", &P::GetDBRadiativeMedia, false),
        Section("DB_Tracers", &P::GetDBTracers, false),
        Section("DB_Membranes", &P::GetDBMembranes, false),
        Section("DB_IGBTs", &P::GetDBIGBTs, false),
        Section("DB_IVCurves", &P::GetDBIVCurves, false),
    };
    for (const SectionRow& row : rows) {
        bool got = !row.present;
        EXPECT_EQ(row.get(*project, got), row.present ? 0 : 20) << row.name;
        EXPECT_EQ(got, row.present) << row.name;
    }
}

}  // namespace
