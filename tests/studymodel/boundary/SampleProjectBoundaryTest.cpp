// The sample task file read the way a host reads it: through the entry and
// the project interface only, with a geometry database of the host's own.
// Every operation of the interface is called; the answers are checked against
// what tests/data/sample_project.task holds.
#include <gtest/gtest.h>

#include <boost/any.hpp>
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

#include "IQRD_NearAndFarField.h"
#include "QRDGuid.h"
#include "features/QRDLoadingFromConfig.h"
#include "features/QRDRuleUtils.h"
#include "project/IQRDProjectProperties.h"

namespace {

// Kept as a narrow literal because the macro is joined to it at compile time. LoadSample widens it
// for LoadFromFile.
const char kSamplePath[] = TEST_DATA_DIR "/sample_project.task";

// Uses the project's own conversion, so the expected identifiers are read by the same rules as
// GUID texts elsewhere in the project.
_GUID Guid(const wchar_t* text) { return guid_utils::BuildGUIDFromString(text); }

// Compares the raw bytes, which relies on _GUID having no padding between its fields.
bool SameGuid(const _GUID& a, const _GUID& b) { return std::memcmp(&a, &b, sizeof(_GUID)) == 0; }

std::wstring Text(const CQRDString& s) { return std::wstring(s.c_str()); }

// The bodies of the sample and the faces each carries.
const wchar_t kHousing[] = L"A0000000-0000-0000-0000-000000000001";
const wchar_t kBoard[] = L"A0000000-0000-0000-0000-000000000002";
const wchar_t kCell[] = L"A0000000-0000-0000-0000-000000000003";
const wchar_t kLedBody[] = L"A0000000-0000-0000-0000-000000000004";
const wchar_t kCooler[] = L"A0000000-0000-0000-0000-000000000005";

// The face ranges must not overlap, because Owner returns the first body that matches. They are
// spaced ten apart: the housing has 1 to 6, the board 11 to 16, and numbers such as 7 to 10 belong
// to no body.
struct SampleBody {
    const wchar_t* guid;
    int firstFace;  // six faces from here on
};
const SampleBody kBodies[] = {
    {kHousing, 1}, {kBoard, 11}, {kCell, 21}, {kLedBody, 31}, {kCooler, 41}};

// The id is hidden in the measure, as the face interface offers no id to a caller. Dividing by
// 1e-4 brings it back: face 41 measures 0.0041, which gives 41 again.
class SampleFace : public IQRDTopolFace {
  public:
    explicit SampleFace(int id) : id_(id) {}
    double GetMeasure() override { return 1e-4 * id_; }
    // One fixed unit vector for all faces; the geometry has no real shape.
    void GetNormal(double& x, double& y, double& z) override {
        x = 0;
        y = 0;
        z = 1;
    }
    int id() const { return id_; }

  private:
    int id_;
};

// Carries no data. The tests count the bodies that come back and do not look inside them.
class SampleBodyObject : public IQRDTopolBody {};

// The host's side: five bodies of six faces each. No face-list key stands
// for a whole body.
class SampleGeometry : public IQRDGeometryDatabase {
  public:
    // The one failure code of this database, returned whenever a face or body is not in kBodies.
    // Success is 0, as in the project interface.
    static constexpr int kUnknown = 1;

    // A face stands for itself: its entry list holds its own id. The opening variant below gives
    // the same answer, so differences between opening and other faces in the results come from the
    // project's features and not from here.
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
    // The face is checked first, so body is written for known faces only. The second lookup uses
    // the same owner table and therefore succeeds whenever the first did.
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
    // Gives six consecutive ids, for the cooler 41 to 46. An unknown body returns before the
    // clear, so the caller's list then keeps its contents.
    int GetBodyFaceIds(const _GUID& body, qrd_shared_array<int32_t>& faceIds) override {
        const SampleBody* b = Find(body);
        if (!b) return kUnknown;
        faceIds.clear();
        for (int i = 0; i < 6; ++i) faceIds.push_back(b->firstFace + i);
        return 0;
    }
    // Makes a new object on each call, so two requests for one body give different pointers and
    // cannot be matched by address.
    int GetBody(const _GUID& body, boost::shared_ptr<IQRDTopolBody>& object) override {
        if (!Find(body)) return kUnknown;
        object = boost::make_shared<SampleBodyObject>();
        return 0;
    }
    // Reports every known body as effective.
    int GetBodyEffectiveFlag(const _GUID& body, bool& flag) override {
        if (!Find(body)) return kUnknown;
        flag = true;
        return 0;
    }
    int GetBodyGUIDByKey(int, _GUID&) override { return kUnknown; }

  private:
    // The range is half open: face 16 belongs to the board because 11 <= 16 < 17, and face 17 has
    // no owner. The pointer goes into the constant table, so it stays valid for the whole run.
    static const SampleBody* Owner(int faceId) {
        for (const SampleBody& b : kBodies)
            if (faceId >= b.firstFace && faceId < b.firstFace + 6) return &b;
        return nullptr;
    }
    // Converts the table's texts before comparing, so the match is on the identifier's value and
    // not on its spelling.
    static const SampleBody* Find(const _GUID& guid) {
        for (const SampleBody& b : kBodies)
            if (SameGuid(Guid(b.guid), guid)) return &b;
        return nullptr;
    }
    static int Entries(int faceId, qrd_shared_array<int32_t>& entries) {
        if (!Owner(faceId)) return kUnknown;
        // Emptied first, so that a list used for an earlier face does not grow.
        entries.clear();
        entries.push_back(faceId);
        return 0;
    }
    // Leaves the caller's pointer as it was when the face is unknown.
    static int Face(int faceId, boost::shared_ptr<IQRDTopolFace>& face) {
        if (!Owner(faceId)) return kUnknown;
        face = boost::make_shared<SampleFace>(faceId);
        return 0;
    }
};

// Binary mode hands the bytes over without line-end translation, so the text road sees exactly
// what the file holds. A file that cannot be opened gives an empty text.
std::wstring SampleText() {
    std::ifstream in(kSamplePath, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // The sample is plain ASCII, so each byte is one character.
    const std::string narrow = bytes.str();
    return std::wstring(narrow.begin(), narrow.end());
}

// The two roads into the project. Each parameterized test runs once for each, with the same
// expected answers.
enum class Load { kFile, kText };

// googletest finds this overload through the enum's namespace and uses it to print the parameter
// as a word.
void PrintTo(Load how, std::ostream* out) { *out << (how == Load::kFile ? "file" : "text"); }

// Folds the failures into one: an empty pointer means that there was no project or that loading
// gave a status other than 0. The fixture then has a single thing to check.
boost::shared_ptr<IQRDProjectProperties> LoadSample(Load how) {
    boost::shared_ptr<IQRDProjectProperties> project = QRDLoadingFromConfig::Instance();
    if (!project) return project;
    // Widens the path one char at a time, which is right for an ASCII path.
    const std::wstring path(kSamplePath, kSamplePath + std::strlen(kSamplePath));
    // The temporary wide text lives until the end of the whole expression, so its c_str() is valid
    // for the duration of the call.
    const int status = how == Load::kFile ? project->LoadFromFile(path.c_str())
                                          : project->LoadFromText(SampleText().c_str());
    if (status != 0) project.reset();
    return project;
}

// Becomes the suffix of the test name, where googletest accepts letters, digits and underscores,
// and where the two names have to differ.
std::string LoadName(const ::testing::TestParamInfo<Load>& param) {
    return param.param == Load::kFile ? "File" : "Text";
}

// Loads a fresh project for every test, so a test may reload or change its project without
// touching the others.
class SampleProjectBoundary : public ::testing::TestWithParam<Load> {
  protected:
    void SetUp() override {
        project = LoadSample(GetParam());
        // A fatal failure in SetUp keeps the test body from running, which is why the tests use
        // project without checking it again.
        ASSERT_TRUE(project) << "the sample did not load";
    }

    boost::shared_ptr<IQRDProjectProperties> project;
    // Can be shared freely within a test because SampleGeometry keeps no state of its own.
    const boost::shared_ptr<IQRDGeometryDatabase> geometry = boost::make_shared<SampleGeometry>();
};

INSTANTIATE_TEST_SUITE_P(FileAndText, SampleProjectBoundary,
                         ::testing::Values(Load::kFile, Load::kText), LoadName);

// Copies into a std::vector, which googletest can compare element by element and print on failure.
template <class T>
std::vector<T> Items(const qrd_shared_array<T>& array) {
    return std::vector<T>(array.begin(), array.end());
}

// --- attributes ----------------------------------------------------------------

typedef IQRDProjectProperties P;

// Getters are listed as member pointers next to their expected values, so a new flag needs one
// more row and no more code.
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
        // The pointer is dereferenced first because shared_ptr has no ->* operator. The
        // parentheses are needed because a call binds tighter than .* does.
        EXPECT_EQ(((*project).*row.get)(value), 0) << row.name;
        EXPECT_EQ(value, row.expected) << row.name;
    }
    // These getters return the flag itself. There is no status to check, so a false cannot be told
    // here from an attribute that was not found.
    struct ValueRow {
        const char* name;
        bool (P::*get)();
        bool expected;
    };
    const ValueRow values[] = {
        {"SaveGoals", &P::GetSaveGoals, true},
        {"SaveMonorunData", &P::GetSaveMonorunData, false},
        {"UsingBooleanOpInMesher", &P::GetUsingBooleanOpInMesher, true},
        {"ExcludeCavitiesWithoutFlowConditions", &P::GetExcludeCavitiesWithoutFlowConditions, true},
        {"Electromagnetism", &P::GetElectromagnetism, true},
        {"CHT_On_UNM", &P::GetCHTOnUNM, false},
        {"UsingSolverBRP", &P::GetUsingSolverBRP, false},
    };
    for (const ValueRow& row : values) EXPECT_EQ(((*project).*row.get)(), row.expected) << row.name;

    // The attribute it stood for is gone: never found.
    bool obsolete = false;
    // The checked answer is the status 3; the value in obsolete is not looked at.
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
        // 99 is the expected value of no row, so a getter that returns 0 without writing is
        // caught. That matters for the rows that expect 0.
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
    // The analysis type and the version type are returned directly, without a status.
    EXPECT_EQ(project->GetFEMAnalysisType(), 3);
    EXPECT_EQ(project->GetVersionType(), 1);

    double gap = 0;
    double wall = 0;
    EXPECT_EQ(project->GetMinimalGapSize(gap), 0);
    EXPECT_EQ(project->GetMinimalWallThickness(wall), 0);
    // Exact equality is meant: the number read from the text has to round to the same double as
    // the literal here.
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
        // Filled beforehand, so a getter that succeeds without writing is noticed.
        CQRDString value(L"stale");
        EXPECT_EQ(((*project).*row.get)(value), 0) << row.name;
        EXPECT_EQ(Text(value), row.expected) << row.name;
    }
    // GetPEP gives narrow text, unlike the wide strings above. STREQ compares the characters and
    // not the pointers.
    EXPECT_STREQ(project->GetPEP().c_str(), "pep-17");
}

TEST_P(SampleProjectBoundary, DomainFrameAndBodyLists) {
    int sides[6] = {};
    // The sides come back through six separate references, gathered in one array so that a single
    // comparison covers them.
    EXPECT_EQ(project->GetComputationalDomainSidesBCTypes(sides[0], sides[1], sides[2], sides[3],
                                                          sides[4], sides[5]),
              0);
    EXPECT_EQ(std::vector<int>(sides, sides + 6), (std::vector<int>{0, 1, 0, 1, 2, 2}));
    double size[6] = {};
    // The six numbers form a low and a high bound for each axis: -0.1 to 0.1, -0.05 to 0.05 and 0
    // to 0.2. The control points in the base mesh test span the same first two ranges.
    EXPECT_EQ(project->GetComputationalDomainSize(size), 0);
    EXPECT_EQ(std::vector<double>(size, size + 6),
              (std::vector<double>{-0.1, 0.1, -0.05, 0.05, 0, 0.2}));

    double omega = 0;
    double axis[3] = {};
    double point[3] = {};
    // The speed, axis and point belong to one record and are filled by one call. The arrays start
    // at zero, so the non-zero parts, 12.5, the axis end 1 and the point start 0.5, show that each
    // was written.
    EXPECT_EQ(project->GetGlobalRotateCoordSystem(omega, axis, point), 0);
    EXPECT_EQ(omega, 12.5);
    EXPECT_EQ(std::vector<double>(axis, axis + 3), (std::vector<double>{0, 0, 1}));
    EXPECT_EQ(std::vector<double>(point, point + 3), (std::vector<double>{0.5, 0, 0}));

    qrd_shared_array<_GUID> disabled;
    qrd_shared_array<_GUID> insulators;
    EXPECT_EQ(project->GetDisabledBodiesIDs(disabled), 0);
    EXPECT_EQ(project->GetInsulatorBodiesIDs(insulators), 0);
    ASSERT_EQ(disabled.size(), 1u);
    // This GUID is not among kBodies. The list is taken from the project alone, without a geometry
    // database, so unknown bodies are not filtered out.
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
    // Fatal, because the loop below indexes both lists by the same position.
    ASSERT_EQ(solids.size(), named.size());
    for (std::size_t i = 0; i < named.size(); ++i) {
        EXPECT_EQ(Text(solids[i]), named[i].first);
        CQRDString name;
        EXPECT_EQ(project->GetSolidNameByGUID(solids[i], name), 0);
        EXPECT_EQ(Text(name), named[i].second);
    }
    CQRDString none;
    // This GUID belongs to a fluid that the project does have. The solid lookup still answers 20,
    // so identifiers of other database sections are not searched.
    EXPECT_EQ(
        project->GetSolidNameByGUID(CQRDString(L"F1000000-0000-0000-0000-000000000001"), none), 20);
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
    // Asked by name and not by GUID.
    EXPECT_EQ(project->GetIsDefaultFluid(CQRDString(L"Water"), isDefault), 0);
    EXPECT_TRUE(isDefault);
    // The oil is in the database but is no default fluid, and the call still succeeds. isDefault
    // holds true from the call before, so the false must have been written by this one.
    EXPECT_EQ(project->GetIsDefaultFluid(CQRDString(L"Coolant oil"), isDefault), 0);
    EXPECT_FALSE(isDefault);
}

// The getters differ in the collection type they fill. Wrapping each in a std::function of one
// signature lets them share a table.
struct SectionRow {
    const char* name;
    bool present;
    std::function<int(P&, bool&)> get;
};

// Collection is deduced from the member pointer, so the rows need not name it. The wrapper reduces
// the result to the status and whether a collection was handed out.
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
    // Both groups are needed: a getter wired to the wrong section would show up as a present one
    // reported absent, or the other way round.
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
        // Starts at the opposite of the expected answer, so a wrapper that leaves it alone fails.
        bool got = !row.present;
        EXPECT_EQ(row.get(*project, got), row.present ? 0 : 20) << row.name;
        EXPECT_EQ(got, row.present) << row.name;
    }
}

// --- feature collections -----------------------------------------------------------

// A host sees the features as counts and the faces and bodies they reach.
struct Counts {
    // The three numbers are positional in the tables below: features, faces, bodies.
    std::size_t features;
    std::size_t faces;
    std::size_t bodies;
};

// Faces and bodies default to 0 for getters that hand out features alone.
template <class F>
Counts Of(const qrd_shared_array<boost::shared_ptr<F>>& features, std::size_t faces = 0,
          std::size_t bodies = 0) {
    return {features.size(), faces, bodies};
}

// Used by EXPECT_EQ to compare a row's result with its expected counts.
bool operator==(const Counts& a, const Counts& b) {
    return a.features == b.features && a.faces == b.faces && a.bodies == b.bodies;
}

// Prints the counts in words, so a failed row shows which of the three numbers is off.
std::ostream& operator<<(std::ostream& out, const Counts& c) {
    return out << "{" << c.features << " features, " << c.faces << " faces, " << c.bodies
               << " bodies}";
}

template <class T>
using Array = qrd_shared_array<boost::shared_ptr<T>>;
typedef Array<IQRDSlvFace> Faces;
typedef Array<IQRDSlvBody> Bodies;

// Spelled exactly as in the interface, since a member pointer converts to these parameter types
// only when they match.
typedef const boost::shared_ptr<IQRDGeometryDatabase>& Db;
// The common form of all rows. The counts are the return value, so the status travels through the
// reference.
typedef std::function<Counts(P&, Db, int&)> Reader;

// Readers of the interface's common shapes: the database first or the array
// first, with or without faces.
template <class F>
Reader Read(int (P::*get)(Db, Array<F>&)) {
    // The array is local to each call, so the count covers that call alone.
    return [get](P& p, Db db, int& status) {
        Array<F> f;
        status = (p.*get)(db, f);
        return Of(f);
    };
}
template <class F>
Reader Read(int (P::*get)(Array<F>&, Db)) {
    // Same as above with the arguments swapped. Overload resolution picks the reader from the
    // member pointer's parameter list, so a row just names the getter; a shape without an overload
    // needs its own lambda.
    return [get](P& p, Db db, int& status) {
        Array<F> f;
        status = (p.*get)(f, db);
        return Of(f);
    };
}
template <class F>
Reader Read(int (P::*get)(Db, Array<F>&, Faces&)) {
    // Features and faces are separate lists, and their lengths need not agree: six boundary
    // conditions reach ten faces.
    return [get](P& p, Db db, int& status) {
        Array<F> f;
        Faces faces;
        status = (p.*get)(db, f, faces);
        return Of(f, faces.size());
    };
}
template <class F>
Reader Read(int (P::*get)(Array<F>&)) {
    // The getter needs no geometry. The unnamed database parameter is there to fit the Reader
    // form.
    return [get](P& p, Db, int& status) {
        Array<F> f;
        status = (p.*get)(f);
        return Of(f);
    };
}
// The tracer readers take the study's GUID.
template <class F>
Reader ReadOfStudy(int (P::*get)(Db, const wchar_t*, Array<F>&)) {
    // The GUID is that of the sample's one tracer study, for which a single wall condition is
    // expected.
    return [get](P& p, Db db, int& status) {
        Array<F> f;
        status = (p.*get)(db, L"7A000000-0000-0000-0000-000000000001", f);
        return Of(f);
    };
}
template <class F>
Reader ReadOfStudy(int (P::*get)(Db, const wchar_t*, Array<F>&, Bodies&)) {
    // For getters that also hand out bodies. The face count is given as 0 to reach the third place
    // of Counts.
    return [get](P& p, Db db, int& status) {
        Array<F> f;
        Bodies bodies;
        status = (p.*get)(db, L"7A000000-0000-0000-0000-000000000001", f, bodies);
        return Of(f, 0, bodies.size());
    };
}

TEST_P(SampleProjectBoundary, FeatureCollectionsWithTheirFacesAndBodies) {
    struct Row {
        const char* name;
        Reader read;
        Counts expected;
    };
    // Collections the sample does not use are listed as well: they must give empty lists with
    // status 0, not an error.
    const Row rows[] = {
        // Three of the file's own on faces 1 to 4, three of the heat exchanger
        // on its inlet 41, outlet 42 and the cooler's other faces 43 to 46.
        {"BoundaryConditions", Read(&P::GetBoundaryConditions), {6, 10, 0}},
        {"Fans (inlet faces)",
         [](P& p, Db db, int& status) {
             // Fans have two face lists and no bodies, so the outlet count is put in the bodies
             // place. The expected {1, 1, 1} reads as one fan, one inlet face and one outlet face.
             Array<IQRDFan> f;
             Faces in, out;
             status = p.GetFans(db, f, in, out);
             return Of(f, in.size(), out.size());
         },
         {1, 1, 1}},
        {"PeltierElements", Read(&P::GetPeltierElements), {0, 0, 0}},
        {"ContactResistances", Read(&P::GetContactResistances), {1, 2, 0}},
        {"HeatPipes", Read(&P::GetHeatPipes), {1, 0, 0}},
        {"ElectricalContacts",
         [](P& p, Db db, int& status) {
             // Hands out faces and bodies together, a shape none of the Read overloads covers.
             Array<IQRDElectricalContactFeature> f;
             Faces faces;
             Bodies bodies;
             status = p.GetElectricalContacts(db, f, faces, bodies);
             return Of(f, faces.size(), bodies.size());
         },
         {0, 0, 0}},
        {"PerforatedPlates", Read(&P::GetPerforatedPlates), {1, 1, 0}},
        {"Regions", Read(&P::GetRegions), {2, 0, 0}},
        {"SurfaceSources", Read(&P::GetSurfaceSources), {1, 1, 0}},
        // The file's own on the housing, and one for the region that lists
        // faces 15 and 16.
        {"InitialConditions",
         [](P& p, Db db, int& status) {
             // The interface gives bodies before faces here, while Of takes faces first. Swapping
             // them would go wrong visibly, as the row expects two faces and one body.
             Array<IQRDInitialCondition> f;
             Bodies bodies;
             Faces faces;
             status = p.GetInitialConditions(db, true, f, bodies, faces);
             return Of(f, faces.size(), bodies.size());
         },
         {2, 2, 1}},
        {"ZoomingBCs", Read(&P::GetZoomingBCs), {0, 0, 0}},
        // The chip on the board, and the heat exchanger on the cooler.
        {"VolumeSources",
         [](P& p, Db db, int& status) {
             // Written out because of the extra bool argument, which the Read overloads have no
             // place for.
             Array<IQRDVolumeSource> f;
             Bodies bodies;
             status = p.GetVolumeSources(db, true, f, bodies);
             return Of(f, 0, bodies.size());
         },
         {2, 0, 2}},
        // The filter on the cooler, with its medium's GUID text.
        {"PorousFeatures",
         [](P& p, Db db, int& status) {
             // Counts has no place for the medium's text, so a wrong text returns all zeros. That
             // cannot equal the expected {1, 0, 1}, and the row fails.
             Array<IQRDPorousFeature> f;
             qrd_shared_array<CQRDString> media;
             Bodies bodies;
             status = p.GetPorousFeatures(db, f, media, bodies);
             if (media.size() != 1 || Text(media[0]) != L"9D000000-0000-0000-0000-000000000001")
                 return Counts{};
             return Of(f, 0, bodies.size());
         },
         {1, 0, 1}},
        {"LEDs", Read(&P::GetLEDs), {2, 0, 0}},
        // The window, and one for each LED whose item radiates, on its top face.
        {"RadiationBCs", Read(&P::GetRadiationBCs), {3, 3, 0}},
        // The lamp, and the one LED whose node carries parameters.
        {"RadiationSources of kind 1",
         [](P& p, Db db, int& status) {
             // The second argument selects the kind of source; the rows cover kind 1.
             Array<IQRDRadiationSource> f;
             Faces faces;
             status = p.GetRadiationSources(db, 1, f, faces);
             return Of(f, faces.size());
         },
         {2, 2, 0}},
        {"NetworkAssemblies", Read(&P::GetNetworkAssemblies), {0, 0, 0}},
        {"PDoFROMs", Read(&P::GetPDoFROMs), {0, 0, 0}},
        {"LocalMeshes", Read(&P::GetLocalMeshes), {1, 0, 0}},
        {"FEMLocalMeshes", Read(&P::GetFEMLocalMeshes), {0, 0, 0}},
        {"FEMMeshRegions", Read(&P::GetFEMMeshRegions), {0, 0, 0}},
        {"EMLocalMeshes", Read(&P::GetEMLocalMeshes), {0, 0, 0}},
        {"FEMBCs", Read(&P::GetFEMBCs), {0, 0, 0}},
        {"FEMContacts", Read(&P::GetFEMContacts), {0, 0, 0}},
        {"FilmConditions", Read(&P::GetFilmConditions), {0, 0, 0}},
        {"MRAveragingNodes (faces)",
         [](P& p, Db db, int& status) {
             // This getter hands out faces and no features, so the feature count is fixed at 0.
             Faces faces;
             status = p.GetMRAveragingNodes(db, faces);
             return Counts{0, faces.size(), 0};
         },
         {0, 0, 0}},
        {"MR1DHTRuns", Read(&P::GetMR1DHTRuns), {1, 0, 0}},
        {"Membranes", Read(&P::GetMembranes), {0, 0, 0}},
        {"Batteries", Read(&P::GetBatteries), {1, 0, 0}},
        {"IGBTs", Read(&P::GetIGBTs), {0, 0, 0}},
        {"ElectricalElements", Read(&P::GetElectricalElements), {0, 0, 0}},
        {"TracerStudies", Read(&P::GetTracerStudies), {1, 0, 0}},
        {"TracerWallConditions", ReadOfStudy(&P::GetTracerWallConditions), {1, 0, 0}},
        {"TracerInitialConditions", ReadOfStudy(&P::GetTracerInitialConditions), {0, 0, 0}},
        {"TracerSurfaceSources", ReadOfStudy(&P::GetTracerSurfaceSources), {0, 0, 0}},
        {"TracerVolumeSources", ReadOfStudy(&P::GetTracerVolumeSources), {0, 0, 0}},
        {"RotateRegions", Read(&P::GetRotateRegions), {0, 0, 0}},
        {"AdvancedPCBs", Read(&P::GetAdvancedPCBs), {0, 0, 0}},
        {"UserParameters", Read(&P::GetUserParameters), {1, 0, 0}},
    };
    for (const Row& row : rows) {
        // Begins at -1, so a reader that forgets to store the status fails the check for 0.
        int status = -1;
        // The read has to come before the status check below, as it is what fills status.
        EXPECT_EQ(row.read(*project, geometry, status), row.expected) << row.name;
        EXPECT_EQ(status, 0) << row.name;
    }
}

// The face questions answered from the conditions, fans and regions.
TEST_P(SampleProjectBoundary, FaceIdsOfConditionsFansAndRegions) {
    qrd_shared_array<int> ids;
    // Openings: inlet 1 2, outlet 3, the heat exchanger's inlet 41 and
    // outlet 42, then the fan's inlet 5 and outlet 6.
    EXPECT_EQ(project->GetFlowOpeningFaceIds(geometry, ids), 0);
    // Face 4 and the cooler's faces 43 to 46 carry conditions too but are no openings, so they are
    // missing here and appear in the wider list below.
    EXPECT_EQ(Items(ids), (std::vector<int>{1, 2, 3, 41, 42, 5, 6}));
    // 99 is no face of the sample. It must be gone after the next call, which shows that the list
    // is replaced and not extended.
    ids.push_back(99);
    // Every condition face the host knows, then the fan faces.
    EXPECT_EQ(project->CollectFlowOpeningFaceIds(geometry, true, ids), 0);
    EXPECT_EQ(Items(ids), (std::vector<int>{1, 2, 3, 4, 41, 42, 43, 44, 45, 46, 5, 6}));

    Array<IQRDTopolFace> faces;
    EXPECT_EQ(project->GetFlowOpeningFaces(geometry, faces), 0);
    std::vector<int> faceIds;
    // The faces come back as objects, so their ids are recovered from the measure. Rounding
    // absorbs the small error left by multiplying and dividing by 1e-4.
    for (const boost::shared_ptr<IQRDTopolFace>& face : faces)
        faceIds.push_back(static_cast<int>(std::lround(face->GetMeasure() / 1e-4)));
    EXPECT_EQ(faceIds, (std::vector<int>{1, 2, 3, 41, 42, 5, 6}));

    EXPECT_EQ(project->GetBoundaryConditionFaceIds(geometry, ids), 0);
    EXPECT_EQ(Items(ids), std::vector<int>{4});  // the one condition of type 302
    // The same array is used again without clearing; the exact comparison shows that the 4 from
    // the previous call is gone.
    EXPECT_EQ(project->GetRegionFaceIds(geometry, ids), 0);
    EXPECT_EQ(Items(ids), (std::vector<int>{15, 16}));
}

// --- goals --------------------------------------------------------------------------

struct GoalSeen {
    // Name and type are what the goal kinds have in common, so one comparison form serves them
    // all.
    std::wstring name;
    unsigned type;
    bool operator==(const GoalSeen& other) const {
        return name == other.name && type == other.type;
    }
};

// Narrows the name one character at a time, which is right for the ASCII names of the sample.
std::ostream& operator<<(std::ostream& out, const GoalSeen& g) {
    return out << std::string(g.name.begin(), g.name.end()) << " (" << g.type << ")";
}

// Works for any goal interface that has GetName and GetGoalType, and keeps the order of the array,
// since that order is part of what is tested.
template <class G>
std::vector<GoalSeen> Seen(const Array<G>& goals) {
    std::vector<GoalSeen> seen;
    for (const boost::shared_ptr<G>& goal : goals) {
        CQRDString name;
        // No goal in the sample is expected to have type 0, so a type that was not written stands
        // out.
        unsigned type = 0;
        goal->GetName(name);
        goal->GetGoalType(type);
        seen.push_back({Text(name), type});
    }
    return seen;
}

TEST_P(SampleProjectBoundary, GoalsOfEveryKind) {
    constexpr int kAllAnalyses = 0;
    Array<IQRDGlobalGoal> global;
    EXPECT_EQ(project->GetGlobalGoals(kAllAnalyses, global), 0);
    EXPECT_EQ(Seen(global),
              (std::vector<GoalSeen>{{L"GG Max Temperature", 15}, {L"GG Mass Flow Rate", 7}}));

    Array<IQRDSurfaceGoal> surface;
    Faces surfaceFaces;
    EXPECT_EQ(project->GetSurfaceGoals(kAllAnalyses, geometry, surface, surfaceFaces), 0);
    EXPECT_EQ(Seen(surface), (std::vector<GoalSeen>{{L"SG Inlet Pressure", 1}}));
    // One goal on two faces: the face list counts faces, not goals.
    EXPECT_EQ(surfaceFaces.size(), 2u);

    Array<IQRDVolumeGoal> volume;
    Bodies volumeBodies;
    // Besides the goals it hands out the bodies they cover, here one for the one goal.
    EXPECT_EQ(project->GetVolumeGoals(kAllAnalyses, geometry, true, volume, volumeBodies), 0);
    EXPECT_EQ(Seen(volume), (std::vector<GoalSeen>{{L"VG Chip Temperature", 15}}));
    EXPECT_EQ(volumeBodies.size(), 1u);

    Array<IQRDPointGoal> point;
    EXPECT_EQ(project->GetPointGoals(kAllAnalyses, point), 0);
    EXPECT_EQ(Seen(point), (std::vector<GoalSeen>{{L"PG Probe Velocity", 3}}));
    double at[3] = {};
    // Fatal, because the point is read from the first element.
    ASSERT_EQ(point.size(), 1u);
    EXPECT_EQ(point[0]->GetPoint(at), 0);
    EXPECT_EQ(std::vector<double>(at, at + 3), (std::vector<double>{0.01, 0.02, 0.03}));

    Array<IQRDNodalGoal> nodal;
    EXPECT_EQ(project->GetNodalGoals(kAllAnalyses, nodal), 0);
    EXPECT_EQ(Seen(nodal), (std::vector<GoalSeen>{{L"NG Junction Temperature", 15}}));

    // Goals that name no equation goal come first, in reverse file order;
    // the doubled constant rests on the constant and comes after it.
    Array<IQRDEquationGoal> equation;
    EXPECT_EQ(project->GetEquationGoals(equation), 0);
    // 2^32 - 1, the largest 32-bit unsigned number. Equation goals report it in place of a goal
    // type.
    const unsigned kEquation = 4294967295u;
    EXPECT_EQ(Seen(equation), (std::vector<GoalSeen>{{L"EG Pressure ratio", kEquation},
                                                     {L"EG Constant", kEquation},
                                                     {L"EG Doubled constant", kEquation}}));
    ASSERT_EQ(equation.size(), 3u);
    CQRDString formula;
    // Index 2 is the dependent goal. Its formula names the other goal by GUID in braces, and this
    // reference is what puts it after the goals that name none.
    EXPECT_EQ(equation[2]->GetFormula(formula), 0);
    EXPECT_EQ(Text(formula), L"{60000000-0000-0000-0000-000000000007}*2");
}

// --- project-level objects and records -------------------------------------------

TEST_P(SampleProjectBoundary, ProjectLevelObjectsAndParameters) {
    boost::shared_ptr<IQRDAmbientParameters> ambient;
    boost::shared_ptr<IQRDConvergenceOptions> convergence;
    boost::shared_ptr<IQRDReferenceParameters> reference;
    boost::shared_ptr<IQRDExportROM> rom;
    EXPECT_EQ(project->GetAmbientParameters(ambient), 0);
    EXPECT_EQ(project->GetConvergenceOptions(convergence), 0);
    EXPECT_EQ(project->GetReferenceParameters(geometry, reference), 0);
    EXPECT_EQ(project->GetExportROM(rom), 0);
    EXPECT_TRUE(ambient && convergence && reference && rom);
    // Built once per load and shared by every caller.
    boost::shared_ptr<IQRDAmbientParameters> again;
    // Asks a second time; comparing the raw pointers shows that the same object is handed out and
    // not an equal copy.
    project->GetAmbientParameters(again);
    EXPECT_EQ(again.get(), ambient.get());

    // The inlet's parameter 601 by its reference text.
    CQRDString featureGuid;
    boost::shared_ptr<IQRDExcelParam> parameter;
    // The text names a feature type, the feature's GUID and parameter 601, with an empty last
    // field. The GUID part is handed back separately in featureGuid.
    EXPECT_EQ(project->GetExcelParamByReference(L"{0:BC000000-0000-0000-0000-000000000001:601:}",
                                                featureGuid, parameter),
              0);
    EXPECT_EQ(Text(featureGuid), L"BC000000-0000-0000-0000-000000000001");
    ASSERT_TRUE(parameter);
    double value = 0;
    parameter->GetValue(value);
    EXPECT_EQ(value, 0.75);
    // The root element carries no parameters of its own.
    boost::shared_ptr<IQRDExcelParam> projectLevel;
    // A parameter type the project does not have gives 12 and leaves the pointer empty.
    EXPECT_EQ(project->GetProjectExcelParam(1002, projectLevel), 12);
    EXPECT_FALSE(projectLevel);

    // Run ids are the numbers the project gives its runs, not positions: the sample's single run
    // has id 7.
    EXPECT_EQ(project->GetMR1DHTRunIds(), std::vector<int>{7});
    // The two reserved places of the table.
    EXPECT_EQ(project->ReservedOperation1(), 14);
    EXPECT_EQ(project->ReservedOperation2(), 14);

    // The project answers for itself as IQRDUnknown.
    boost::shared_ptr<IQRDUnknown> unknown;
    // The any holds the address of unknown. Its type selects the interface, and the object is
    // written through it.
    boost::any request(&unknown);
    EXPECT_EQ(project->QueryInterface(request), 0);
    // Both sides are compared as IQRDUnknown pointers, so equal addresses mean the same object and
    // not a wrapper around it.
    EXPECT_EQ(unknown.get(), static_cast<IQRDUnknown*>(project.get()));
}

TEST_P(SampleProjectBoundary, UnitsWarningsAndSolarRecords) {
    qrd_shared_array<int> units;
    qrd_shared_array<int> precisions;
    qrd_shared_array<CQRDString> names;
    qrd_shared_array<CQRDString> si2Unit;
    qrd_shared_array<CQRDString> unit2Si;
    ASSERT_EQ(project->GetUnitsSystem(units, precisions, names, si2Unit, unit2Si), 0);
    // Entry 0 is the one that differs, with unit 3 and precision 4. The other 156 are expected to
    // hold 1 and 2.
    std::vector<int> expectedUnits(157, 1);
    std::vector<int> expectedPrecisions(157, 2);
    expectedUnits[0] = 3;
    expectedPrecisions[0] = 4;
    EXPECT_EQ(Items(units), expectedUnits);
    EXPECT_EQ(Items(precisions), expectedPrecisions);
    ASSERT_EQ(names.size(), 157u);
    EXPECT_EQ(Text(names[0]), L"Pressure drop");
    // The two formulas undo each other: x/1000 turns 5000 into 5, and x*1000 turns 5 back into
    // 5000.
    EXPECT_EQ(Text(si2Unit[0]), L"x/1000");
    EXPECT_EQ(Text(unit2Si[0]), L"x*1000");
    // An entry without a name still has its place in the list, so positions stay aligned across
    // the arrays.
    EXPECT_EQ(Text(names[1]), L"");

    struct WarningRow {
        int n;
        const wchar_t* name;
        const wchar_t* format;
    };
    // Covers a warning with name and format, one with a name alone, and one with neither. Missing
    // parts give empty text with status 0, and the stale text must be overwritten.
    for (const WarningRow& row : {WarningRow{0, L"Low mesh", L"Only %d cells"},
                                  WarningRow{1, L"Inverted flow", L""}, WarningRow{2, L"", L""}}) {
        CQRDString name(L"stale");
        CQRDString format(L"stale");
        EXPECT_EQ(project->GetWarning(row.n, name, format), 0) << row.n;
        EXPECT_EQ(Text(name), row.name) << row.n;
        EXPECT_EQ(Text(format), row.format) << row.n;
    }

    double latitude = 0, date = 0, time = 0, angle = 0, cloudiness = 0, height = 0, turbidity = 0;
    double zenith[3] = {}, north[3] = {};
    EXPECT_EQ(project->GetSolarRadiationParameters(latitude, date, time, zenith, north, angle,
                                                   cloudiness, height, turbidity),
              0);
    // The scalars are gathered in one vector so that a single comparison covers them. Its order
    // follows the argument list with the two direction arrays left out.
    EXPECT_EQ((std::vector<double>{latitude, date, time, angle, cloudiness, height, turbidity}),
              (std::vector<double>{48.5, 172, 12.5, 15, 0.25, 320, 3.5}));
    EXPECT_EQ(std::vector<double>(zenith, zenith + 3), (std::vector<double>{0, 0, 1}));
    EXPECT_EQ(std::vector<double>(north, north + 3), (std::vector<double>{0, 1, 0}));

    double values[21] = {};
    double vectors[2][3] = {};
    int types[6] = {};
    // The last three arguments are the lengths of the arrays: 21 values, 2 vectors of three, 6
    // types. They must match the declarations above.
    EXPECT_EQ(project->GetSatelliteSolarRadParameters(values, vectors, types, 21, 2, 6), 0);
    EXPECT_EQ(std::vector<double>(values, values + 21),
              (std::vector<double>{5.97e24, 6371000, 1.496e11, 23.44,  90,      86164, 3600,
                                   100.5,   90,      0,        0.001,  6771000, 51.6,  10,
                                   20,      0,       60,       0.0011, 0.3,     255,   250}));
    // The rows of a two-dimensional array lie one after the other, so six doubles are read from
    // the first: 1 0 0 is the first vector and 0 0 1 the second.
    EXPECT_EQ(std::vector<double>(&vectors[0][0], &vectors[0][0] + 6),
              (std::vector<double>{1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(std::vector<int>(types, types + 6), (std::vector<int>{1, 2, 3, 4, 0, 1}));
}

TEST_P(SampleProjectBoundary, ElectromagneticAndExportRecords) {
    // Returned by value with no status. The flag and the two lists are the whole answer.
    const SEMDomainInfo domain = project->GetEMDomain();
    EXPECT_TRUE(domain.manual);
    std::vector<std::wstring> bodies;
    for (const CQRDString& body : domain.bodyUUIDs) bodies.push_back(Text(body));
    EXPECT_EQ(bodies, (std::vector<std::wstring>{kBoard, kLedBody}));
    EXPECT_TRUE(domain.otherUUIDs.empty());

    SEMTimeHarmonicSettings harmonic;
    // This call and the Nastran one below return a bool where true is success, the reverse of the
    // status getters, where success is 0.
    EXPECT_TRUE(project->GetEMTimeHarmonic(harmonic));
    EXPECT_EQ(harmonic.polynomialOrder, 3u);
    EXPECT_TRUE(harmonic.isTimeHarmonic);
    EXPECT_EQ(harmonic.frequency, 50.0);

    SNastranExportPaths paths;
    EXPECT_TRUE(project->GetExportProjectToNastran(paths));
    EXPECT_EQ(Text(paths.filePath), L"export/enclosure.nas");
    EXPECT_EQ(Text(paths.nastranSolverOutputDirectory), L"export/solver");
}

// Loading again replaces the project: a text without any section leaves
// nothing of the sample behind.
TEST_P(SampleProjectBoundary, ReloadReplacesTheSample) {
    // The text has no closing root element and still loads with status 0.
    ASSERT_EQ(project->LoadFromText(L"small\nversion 1\n<ProjectName value=\"Small\">\n"), 0);
    CQRDString name;
    EXPECT_EQ(project->GetProjectName(name), 0);
    EXPECT_EQ(Text(name), L"Small");
    Array<IQRDLed> leds;
    // The sample has two LEDs, so an empty list shows that they went away with the old project.
    // The call itself succeeds.
    EXPECT_EQ(project->GetLEDs(leds, geometry), 0);
    EXPECT_TRUE(leds.empty());
    qrd_shared_array<CQRDString> fluids;
    EXPECT_EQ(project->GetProjectFluids(fluids), 0);
    EXPECT_TRUE(fluids.empty());
    const std::wstring missing = L"/nonexistent/folder/sample_project.task";
    // A file that cannot be found is reported as 3, and no exception reaches the caller.
    EXPECT_EQ(project->LoadFromFile(missing.c_str()), 3);
}

// --- operations built beside this test ------------------------------------------
// The derived queries, mesh and geometry, material conditions, wavelengths,
// network, FMU and particle records and the near and far field, as the
// sample states them.

class SampleProjectBuiltBeside : public SampleProjectBoundary {};

// A derived fixture is a suite of its own and needs its own parameters. The tests of the base
// suite are not repeated by this.
INSTANTIATE_TEST_SUITE_P(FileAndText, SampleProjectBuiltBeside,
                         ::testing::Values(Load::kFile, Load::kText), LoadName);

TEST_P(SampleProjectBuiltBeside, DerivedQueries) {
    struct FlagRow {
        const char* name;
        int (P::*get)(bool&);
        bool expected;
        int status;
    };
    const FlagRow flags[] = {
        // The ambient parameters have none, the second region has humidity.
        {"IsHumidityInProject", &P::GetIsHumidityInProject, true, 0},
        {"IsCavitationInProject", &P::GetIsCavitationInProject, false, 0},
        {"IsPorousInProject", &P::GetIsPorousInProject, true, 0},
        // Ambient 1325 is 0; the second region's is 2.
        {"IsParam1325InProject", &P::GetIsParam1325InProject, true, 0},
        {"AmbientParam1227Flag", &P::GetAmbientParam1227Flag, true, 0},   // 0.5
        {"AmbientParam1228Flag", &P::GetAmbientParam1228Flag, false, 0},  // 0
        {"AmbientParam1304Flag", &P::GetAmbientParam1304Flag, true, 0},   // 1
        {"AmbientParam1307Flag", &P::GetAmbientParam1307Flag, false, 0},  // 0
        {"AmbientParam1313IsOne", &P::GetAmbientParam1313IsOne, true, 0},
        {"AmbientParam1360Flag", &P::GetAmbientParam1360Flag, true, 0},
    };
    for (const FlagRow& row : flags) {
        // Set to the opposite first, so a query that writes nothing fails.
        bool value = !row.expected;
        EXPECT_EQ(((*project).*row.get)(value), row.status) << row.name;
        EXPECT_EQ(value, row.expected) << row.name;
    }
    int model = 0;
    EXPECT_EQ(project->GetRadiationModel(model), 0);
    // The wavelength test below relies on this same radiation model 2.
    EXPECT_EQ(model, 2);
    unsigned flowType = 0;
    EXPECT_EQ(project->GetAmbientFlowType(flowType), 0);
    EXPECT_EQ(flowType, 2u);
    double pressure = 0;
    EXPECT_EQ(project->GetAmbientParam1314Value(pressure), 0);
    EXPECT_EQ(pressure, 101325.0);
    CQRDString profile;
    // Gives the file name as text; the profile file itself is not opened by this test.
    EXPECT_EQ(project->GetAmbientParam999PathToFile(profile), 0);
    EXPECT_EQ(Text(profile), L"ambient_profile.txt");
    // 1362 on, 1364 at 1.9 truncates to 1: the value of 1363.
    bool enabled = false;
    double value = 0;
    EXPECT_EQ(project->GetAmbientParam1362Settings(enabled, value), 0);
    EXPECT_TRUE(enabled);
    // The value is picked by another parameter: 1364 is cut to a whole number, which selects 1363
    // as the source of 42.5.
    EXPECT_EQ(value, 42.5);
    // "FluidFlow" 1; "FEMAnalysisType" 3 with heat transfer on.
    EXPECT_TRUE(project->GetFluidFlow());
    EXPECT_TRUE(project->GetIsFlowAnalysis());
}

TEST_P(SampleProjectBuiltBeside, BaseMeshAndGeometries) {
    SBaseMeshSettings mesh;
    EXPECT_EQ(project->GetBaseMeshSettings(mesh), 0);
    EXPECT_EQ((std::vector<int>{mesh.Nx, mesh.Ny, mesh.Nz}), (std::vector<int>{20, 10, 5}));
    // Three points bound two intervals, so the cell counts, ratios and manual marks have two
    // entries each. The cell counts 8 and 12 add up to the 20 of Nx.
    EXPECT_EQ(Items(mesh.ControlPoints[0].Points), (std::vector<double>{-0.1, 0, 0.1}));
    EXPECT_EQ(Items(mesh.ControlPoints[0].NumOfCells), (std::vector<int32_t>{8, 12}));
    EXPECT_EQ(Items(mesh.ControlPoints[0].Ratio), (std::vector<double>{1, 2.5}));
    EXPECT_EQ(Items(mesh.ControlPoints[0].Manual), (std::vector<int8_t>{0, 1}));
    // Two points bound a single interval, so this axis has one entry per interval list.
    EXPECT_EQ(Items(mesh.ControlPoints[1].Points), (std::vector<double>{-0.05, 0.05}));
    EXPECT_EQ(Items(mesh.ControlPoints[2].Ratio), std::vector<double>{-2});
    EXPECT_EQ(Items(mesh.ControlPoints[2].Manual), std::vector<int8_t>{1});
    EXPECT_EQ(mesh.CaptureLevel, 2);
    // 300 - 256 = 44: the low eight bits are kept, and the call still returns 0.
    EXPECT_EQ(mesh.RefinementLevel, 44);  // 300 in eight bits
    EXPECT_EQ(mesh.CurvatureRefinementCriteria, 0.318);
    EXPECT_EQ(mesh.ToleranceCriteriaValue, 0.0005);
    EXPECT_TRUE(mesh.EnableThinChannelRefinement);
    EXPECT_EQ(mesh.CellPerGap, 4);
    EXPECT_TRUE(mesh.EnableMaximumChannelsThickness);
    // The switch is off, yet the thickness checked below is still read. Values are handed over
    // whether or not their switch is on.
    EXPECT_FALSE(mesh.EnableMinimumChannelsThickness);
    EXPECT_EQ(mesh.MinimumChannelsThickness, 0.0001);
    EXPECT_FALSE(mesh.RefineAllCells);
    EXPECT_TRUE(mesh.RefineAllFluidCells);
    EXPECT_EQ(mesh.FluidCellsRefinementLevel, 2);
    EXPECT_TRUE(mesh.RefineAllSolidCells);
    EXPECT_EQ(mesh.IgnoreThinChannelsHeight, 0.0002);
    EXPECT_EQ(mesh.ChannelRefinementMethod, 1);
    // The two lists run in parallel: distance 0.001 goes with level 2 and 0.004 with level 1.
    EXPECT_EQ(Items(mesh.ChannelRefinementTableDistances), (std::vector<double>{0.001, 0.004}));
    EXPECT_EQ(Items(mesh.ChannelRefinementTableLevels), (std::vector<double>{2, 1}));
    // The element sizes and the angle are compared in one go; the order of the members here must
    // follow the expected list.
    EXPECT_EQ(
        (std::vector<double>{mesh.FEM_MeshElementSize, mesh.EM_MeshElementSize,
                             mesh.EM_CurvatureRefinementAngle, mesh.EM_CurvatureMinimumElementSize,
                             mesh.EM_MeshElementSizeInFluid}),
        (std::vector<double>{0.005, 0.004, 30, 0.0005, 0.008}));

    boost::shared_array<QRDProjectProperties::Geometry> records;
    int count = 0;
    EXPECT_EQ(project->GetGeometry(records, count), 0);
    // A shared_array does not know its length, so count is the one bound for the loop below. The
    // assertion keeps that loop within the records.
    ASSERT_EQ(count, 3);
    ASSERT_TRUE(records);
    struct GeometryRow {
        const wchar_t* uuid;
        int type;
        int meshType;
        std::vector<const wchar_t*> bodies;
    };
    // A record without a mesh type gives 0, the same as one that states 0.
    const GeometryRow expected[] = {
        {L"6E000000-0000-0000-0000-000000000001", 1, 0, {kHousing}},
        {L"6E000000-0000-0000-0000-000000000002", 2, 1, {kBoard, kCell}},
        {L"6E000000-0000-0000-0000-000000000003", 1, 0, {kLedBody}},  // no mesh type
    };
    for (int i = 0; i < 3; ++i) {
        const QRDProjectProperties::Geometry& g = records[i];
        EXPECT_TRUE(SameGuid(g.geomUUID, Guid(expected[i].uuid))) << i;
        EXPECT_EQ(g.geomType, expected[i].type) << i;
        EXPECT_EQ(g.geomMeshType, expected[i].meshType) << i;
        // Fatal, because the next loop indexes bodies up to the expected number.
        ASSERT_EQ(g.bodyCount, static_cast<int32_t>(expected[i].bodies.size())) << i;
        for (std::size_t b = 0; b < expected[i].bodies.size(); ++b)
            EXPECT_TRUE(
                SameGuid(g.bodies[static_cast<std::ptrdiff_t>(b)], Guid(expected[i].bodies[b])))
                << i << " " << b;
    }
}

// By geometry: the housing has a material condition, the board geometry's
// cell is a battery (the battery wins over the board material), the LED
// body falls back to the ambient parameters; past the list is a bad index.
TEST_P(SampleProjectBuiltBeside, MaterialConditionsByGeometry) {
    struct Row {
        int index;
        int status;
        bool found;
    };
    // The index counts the three geometry records, so 0 to 2 are valid. 3 and -1 lie just outside
    // on either side and give 11 with no condition.
    for (const Row& row : {Row{0, 0, true}, Row{1, 0, true}, Row{2, 0, true}, Row{3, 11, false},
                           Row{-1, 11, false}}) {
        boost::shared_ptr<IQRDMaterialCondition> condition;
        EXPECT_EQ(project->GetMaterialConditions(row.index, condition), row.status) << row.index;
        EXPECT_EQ(static_cast<bool>(condition), row.found) << row.index;
    }
}

// Spectrum definition on, radiation model 2, ambient 1230 at 1 and 1231 not
// 0: the flag is set and the scopes stay.
TEST_P(SampleProjectBuiltBeside, WavelengthScopes) {
    qrd_shared_array<double> scopes;
    // Starts false, so the true below must come from the call.
    bool flag = false;
    EXPECT_EQ(project->GetWavelengthScopes(scopes, flag), 0);
    EXPECT_TRUE(flag);
    EXPECT_EQ(Items(scopes), (std::vector<double>{0.4, 0.7, 2.5}));
}

TEST_P(SampleProjectBuiltBeside, NetworkFmuAndParticleRecords) {
    const SOneDNetworkTexts network = project->GetOneDElementsNetwork();
    // The text comes back with its markup entities decoded, so the host sees plain < and &
    // characters.
    EXPECT_EQ(network.features, "a < b && c");
    EXPECT_EQ(network.connectivity, "pipe 1 -> pipe 2");
    EXPECT_EQ(network.configuration, "two pipes");
    // A text the sample leaves out is empty and raises no error.
    EXPECT_EQ(network.armMap, "");

    qrd_shared_array<fmu_cosimulation::info> fmus;
    EXPECT_EQ(project->GetFMUs(fmus), 0);
    ASSERT_EQ(fmus.size(), 1u);
    const fmu_cosimulation::info& fmu = fmus[0];
    EXPECT_EQ(Text(fmu.key), L"fmu-1");
    EXPECT_EQ(Text(fmu.file), L"controller.fmu");
    EXPECT_EQ(Text(fmu.dllName), L"controller.so");
    EXPECT_EQ(Text(fmu.guid), L"{f0000000-0000-0000-0000-000000000001}");
    // Reduces parameters to name and reference number, which makes the three lists comparable and
    // printable as pairs.
    auto seen = [](const qrd_shared_array<fmu_cosimulation::parameter>& parameters) {
        std::vector<std::pair<std::wstring, int32_t>> out;
        for (const fmu_cosimulation::parameter& p : parameters)
            out.push_back({Text(p.name), p.reference});
        return out;
    };
    typedef std::vector<std::pair<std::wstring, int32_t>> Named;
    // Inputs, outputs and the remaining parameters are kept in separate lists, in the order shown.
    EXPECT_EQ(seen(fmu.inputs), (Named{{L"inlet temperature", 1}, {L"fan speed", 2}}));
    EXPECT_EQ(seen(fmu.outputs), (Named{{L"heater power", 10}}));
    EXPECT_EQ(seen(fmu.others), (Named{{L"gain", 20}}));

    qrd_shared_array<fmu_cosimulation::relation> relations;
    EXPECT_EQ(project->GetFMURelations(relations), 0);
    ASSERT_EQ(relations.size(), 1u);
    // The left key joins an FMU's key and the name of one of its parameters with a dot: "fmu-1"
    // and the output "heater power".
    EXPECT_EQ(Text(relations[0].leftKey), L"fmu-1.heater power");
    EXPECT_EQ(Text(relations[0].rightKey), L"Heater");
    // Without a display name of its own, a side shows its key. The right side has one, so there
    // the two differ.
    EXPECT_EQ(Text(relations[0].leftDisplayName), L"fmu-1.heater power");  // none given
    EXPECT_EQ(Text(relations[0].rightDisplayName), L"Heater source");

    // "UVJE" is the Base64 form of the three bytes "QRD".
    qrd_shared_array<char> binary;
    EXPECT_EQ(project->GetParticleStudyBinary(binary), 0);
    // Built from a pair of iterators because decoded bytes carry no closing zero.
    EXPECT_EQ(std::string(binary.begin(), binary.end()), "QRD");
}

TEST_P(SampleProjectBuiltBeside, NearAndFarField) {
    // The switch is asked for separately from the items, so both calls are checked.
    EXPECT_TRUE(project->GetNearAndFarField());
    qrd_shared_array<qrd_rpr::SNearAndFarFieldItem> items;
    EXPECT_EQ(project->GetNearAndFarFieldItems(items), 0);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].kind, qrd_rpr::SNearAndFarFieldItem::kNearField);
    EXPECT_EQ(items[0].name, L"Probe");
    // 0.25 and 10 are exact in binary, so plain equality is enough.
    EXPECT_EQ(items[0].distance, 0.25);
    EXPECT_EQ(items[1].kind, qrd_rpr::SNearAndFarFieldItem::kFarField);
    EXPECT_EQ(items[1].name, L"Pattern");
    EXPECT_EQ(items[1].distance, 10.0);
}

}  // namespace
