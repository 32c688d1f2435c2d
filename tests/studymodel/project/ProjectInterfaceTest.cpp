/*
 * Pins the order of the virtual functions in IQRDProjectProperties and checks that calls made
 * through that interface reach the object behind it. The layout test turns a pointer to each
 * listed member function into its place in the virtual table and compares it with a number written
 * out by hand. The other tests make real calls through the interface: the operation in the last
 * listed place on a loaded project, the two reserved ones on a new and on a loaded project, and a
 * FakeProject that answers one call from a script and leaves the rest to the project code.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "project/CProject.h"
#include "studymodel/fakes/FakeProject.h"
#include "studymodel/foundation/VtableSlot.h"
#include "studymodel/project/ProjectTestSupport.h"

namespace {

// One row of the layout table: the place SlotOf finds in the interface as compiled now, next to
// the place callers rely on.
struct Place {
    // Used only in the failure message. Nothing ties it to the member function on the same row, so
    // keep the two the same when editing.
    const char* operation;
    // Worked out from the interface's present declaration, so it moves when the declaration moves.
    std::size_t slot;
    // Written as a literal, not computed from the row's position, so that a change in the
    // interface shows up as a difference between the two numbers.
    std::size_t expected;
};

// The host is compiled against these places. The virtual destructor takes the
// first two (complete and deleting), so QueryInterface sits at 3.
TEST(ProjectInterface, EveryOperationAtItsPlace) {
    // The rows follow the virtual table from 3 to 190 without a gap. A function added in the
    // middle of the interface pushes down those after it: one put just before LoadFromText would
    // move it from 153 to 154 and GetPEP from 190 to 191. A new function therefore belongs after
    // GetPEP, with a row expecting 191. The order is not by subject and cannot be tidied: database
    // getters run from GetDBGases at 43 to GetDBRadiativeMedia at 58, while others sit apart, such
    // as GetDBTracers at 123 and GetDBIVCurves at 173.
    const Place places[] = {
        {"QueryInterface", SlotOf(&IQRDProjectProperties::QueryInterface), 3},
        {"QueryInterfaceEx", SlotOf(&IQRDProjectProperties::QueryInterfaceEx), 4},
        {"LoadFromFile", SlotOf(&IQRDProjectProperties::LoadFromFile), 5},
        {"GetFlowSpaceType", SlotOf(&IQRDProjectProperties::GetFlowSpaceType), 6},
        {"GetProblemType", SlotOf(&IQRDProjectProperties::GetProblemType), 7},
        {"GetPerformanceMonitoring", SlotOf(&IQRDProjectProperties::GetPerformanceMonitoring), 8},
        {"GetBaseMeshSettings", SlotOf(&IQRDProjectProperties::GetBaseMeshSettings), 9},
        {"GetTransient", SlotOf(&IQRDProjectProperties::GetTransient), 10},
        {"GetHypersonicFlow", SlotOf(&IQRDProjectProperties::GetHypersonicFlow), 11},
        {"GetWallSlipping", SlotOf(&IQRDProjectProperties::GetWallSlipping), 12},
        {"GetEnableManualTimeStep", SlotOf(&IQRDProjectProperties::GetEnableManualTimeStep), 13},
        {"GetEnableManualTimeStepFreezing",
         SlotOf(&IQRDProjectProperties::GetEnableManualTimeStepFreezing), 14},
        {"GetStopCalculationConvergedInTransient",
         SlotOf(&IQRDProjectProperties::GetStopCalculationConvergedInTransient), 15},
        {"GetGravitation", SlotOf(&IQRDProjectProperties::GetGravitation), 16},
        {"GetSolverRefinementLevel", SlotOf(&IQRDProjectProperties::GetSolverRefinementLevel), 17},
        {"GetCADVersionInfo", SlotOf(&IQRDProjectProperties::GetCADVersionInfo), 18},
        {"GetComputationalDomainSidesBCTypes",
         SlotOf(&IQRDProjectProperties::GetComputationalDomainSidesBCTypes), 19},
        {"GetComputationalDomainSize", SlotOf(&IQRDProjectProperties::GetComputationalDomainSize),
         20},
        {"GetGeometry", SlotOf(&IQRDProjectProperties::GetGeometry), 21},
        {"GetDisabledBodiesIDs", SlotOf(&IQRDProjectProperties::GetDisabledBodiesIDs), 22},
        {"GetResultResolution", SlotOf(&IQRDProjectProperties::GetResultResolution), 23},
        {"GetMinimalGapSize", SlotOf(&IQRDProjectProperties::GetMinimalGapSize), 24},
        {"GetMinimalWallThickness", SlotOf(&IQRDProjectProperties::GetMinimalWallThickness), 25},
        {"GetManualSolverRefinement", SlotOf(&IQRDProjectProperties::GetManualSolverRefinement),
         26},
        {"GetDBSolidsEntryCount", SlotOf(&IQRDProjectProperties::GetDBSolidsEntryCount), 27},
        {"GetProjectUUID", SlotOf(&IQRDProjectProperties::GetProjectUUID), 28},
        {"GetStartFldName", SlotOf(&IQRDProjectProperties::GetStartFldName), 29},
        {"GetNewCalcStartCptName", SlotOf(&IQRDProjectProperties::GetNewCalcStartCptName), 30},
        {"GetIsHumidityInProject", SlotOf(&IQRDProjectProperties::GetIsHumidityInProject), 31},
        {"GetRadiationModel", SlotOf(&IQRDProjectProperties::GetRadiationModel), 32},
        {"GetEnvironmentRadiationEnabled",
         SlotOf(&IQRDProjectProperties::GetEnvironmentRadiationEnabled), 33},
        {"GetEnviromentSpectrumUUID", SlotOf(&IQRDProjectProperties::GetEnviromentSpectrumUUID),
         34},
        {"GetPostModelName", SlotOf(&IQRDProjectProperties::GetPostModelName), 35},
        {"GetPostConfigName", SlotOf(&IQRDProjectProperties::GetPostConfigName), 36},
        {"GetProjectName", SlotOf(&IQRDProjectProperties::GetProjectName), 37},
        {"GetIsRefDensityUsedForCalcWithGravity",
         SlotOf(&IQRDProjectProperties::GetIsRefDensityUsedForCalcWithGravity), 38},
        {"GetSolidNameByGUID", SlotOf(&IQRDProjectProperties::GetSolidNameByGUID), 39},
        {"GetProjectFluids", SlotOf(&IQRDProjectProperties::GetProjectFluids), 40},
        {"GetSolidGUIDs", SlotOf(&IQRDProjectProperties::GetSolidGUIDs), 41},
        {"GetIsDefaultFluid", SlotOf(&IQRDProjectProperties::GetIsDefaultFluid), 42},
        {"GetDBGases", SlotOf(&IQRDProjectProperties::GetDBGases), 43},
        {"GetDBLiquids", SlotOf(&IQRDProjectProperties::GetDBLiquids), 44},
        {"GetDBSteams", SlotOf(&IQRDProjectProperties::GetDBSteams), 45},
        {"GetDBNNLiquids", SlotOf(&IQRDProjectProperties::GetDBNNLiquids), 46},
        {"GetDBCompLiquids", SlotOf(&IQRDProjectProperties::GetDBCompLiquids), 47},
        {"GetDBRealGases", SlotOf(&IQRDProjectProperties::GetDBRealGases), 48},
        {"GetDBSolids", SlotOf(&IQRDProjectProperties::GetDBSolids), 49},
        {"GetDBFanCurves", SlotOf(&IQRDProjectProperties::GetDBFanCurves), 50},
        {"GetDBElResistances", SlotOf(&IQRDProjectProperties::GetDBElResistances), 51},
        {"GetDBPorousMedia", SlotOf(&IQRDProjectProperties::GetDBPorousMedia), 52},
        {"GetDBPCBs", SlotOf(&IQRDProjectProperties::GetDBPCBs), 53},
        {"GetDBPerforatedPlates", SlotOf(&IQRDProjectProperties::GetDBPerforatedPlates), 54},
        {"GetDBContactConductances", SlotOf(&IQRDProjectProperties::GetDBContactConductances), 55},
        {"GetDBPeltiers", SlotOf(&IQRDProjectProperties::GetDBPeltiers), 56},
        {"GetDBCombustibles", SlotOf(&IQRDProjectProperties::GetDBCombustibles), 57},
        {"GetDBRadiativeMedia", SlotOf(&IQRDProjectProperties::GetDBRadiativeMedia), 58},
        {"GetRealGasWithPhaseChange", SlotOf(&IQRDProjectProperties::GetRealGasWithPhaseChange),
         59},
        {"GetBoundaryConditions", SlotOf(&IQRDProjectProperties::GetBoundaryConditions), 60},
        {"GetPeltierElements", SlotOf(&IQRDProjectProperties::GetPeltierElements), 61},
        {"GetContactResistances", SlotOf(&IQRDProjectProperties::GetContactResistances), 62},
        {"GetHeatPipes", SlotOf(&IQRDProjectProperties::GetHeatPipes), 63},
        {"GetElectricalContacts", SlotOf(&IQRDProjectProperties::GetElectricalContacts), 64},
        {"GetPerforatedPlates", SlotOf(&IQRDProjectProperties::GetPerforatedPlates), 65},
        {"GetFans", SlotOf(&IQRDProjectProperties::GetFans), 66},
        {"GetRegions", SlotOf(&IQRDProjectProperties::GetRegions), 67},
        {"GetSurfaceSources", SlotOf(&IQRDProjectProperties::GetSurfaceSources), 68},
        {"GetInitialConditions", SlotOf(&IQRDProjectProperties::GetInitialConditions), 69},
        {"GetZoomingBCs", SlotOf(&IQRDProjectProperties::GetZoomingBCs), 70},
        {"GetVolumeSources", SlotOf(&IQRDProjectProperties::GetVolumeSources), 71},
        {"GetPorousFeatures", SlotOf(&IQRDProjectProperties::GetPorousFeatures), 72},
        {"GetLEDs", SlotOf(&IQRDProjectProperties::GetLEDs), 73},
        {"GetProjectFluidsCount", SlotOf(&IQRDProjectProperties::GetProjectFluidsCount), 74},
        {"GetAmbientParameters", SlotOf(&IQRDProjectProperties::GetAmbientParameters), 75},
        {"GetConvergenceOptions", SlotOf(&IQRDProjectProperties::GetConvergenceOptions), 76},
        {"GetFlowOpeningFaceIds", SlotOf(&IQRDProjectProperties::GetFlowOpeningFaceIds), 77},
        {"GetFlowOpeningFaces", SlotOf(&IQRDProjectProperties::GetFlowOpeningFaces), 78},
        {"CollectFlowOpeningFaceIds", SlotOf(&IQRDProjectProperties::CollectFlowOpeningFaceIds),
         79},
        {"GetBoundaryConditionFaceIds", SlotOf(&IQRDProjectProperties::GetBoundaryConditionFaceIds),
         80},
        {"GetMaterialConditions", SlotOf(&IQRDProjectProperties::GetMaterialConditions), 81},
        {"GetRadiationBCs", SlotOf(&IQRDProjectProperties::GetRadiationBCs), 82},
        {"GetGlobalGoals", SlotOf(&IQRDProjectProperties::GetGlobalGoals), 83},
        {"GetSurfaceGoals", SlotOf(&IQRDProjectProperties::GetSurfaceGoals), 84},
        {"GetVolumeGoals", SlotOf(&IQRDProjectProperties::GetVolumeGoals), 85},
        {"GetPointGoals", SlotOf(&IQRDProjectProperties::GetPointGoals), 86},
        {"GetNodalGoals", SlotOf(&IQRDProjectProperties::GetNodalGoals), 87},
        {"GetEquationGoals", SlotOf(&IQRDProjectProperties::GetEquationGoals), 88},
        {"GetRegionFaceIds", SlotOf(&IQRDProjectProperties::GetRegionFaceIds), 89},
        {"GetGlobalRotateCoordSystem", SlotOf(&IQRDProjectProperties::GetGlobalRotateCoordSystem),
         90},
        {"GetRotateRegions", SlotOf(&IQRDProjectProperties::GetRotateRegions), 91},
        {"GetSolarRadiationEnabled", SlotOf(&IQRDProjectProperties::GetSolarRadiationEnabled), 92},
        {"GetSolarRadiationType", SlotOf(&IQRDProjectProperties::GetSolarRadiationType), 93},
        {"GetSolarRadiationParameters", SlotOf(&IQRDProjectProperties::GetSolarRadiationParameters),
         94},
        {"GetSatelliteSolarRadParameters",
         SlotOf(&IQRDProjectProperties::GetSatelliteSolarRadParameters), 95},
        {"GetProjectExcelParam", SlotOf(&IQRDProjectProperties::GetProjectExcelParam), 96},
        {"GetExcelParamByReference", SlotOf(&IQRDProjectProperties::GetExcelParamByReference), 97},
        {"GetLocalMeshes", SlotOf(&IQRDProjectProperties::GetLocalMeshes), 98},
        {"GetInsulatorBodiesIDs", SlotOf(&IQRDProjectProperties::GetInsulatorBodiesIDs), 99},
        {"GetWavelengthScopes", SlotOf(&IQRDProjectProperties::GetWavelengthScopes), 100},
        {"GetHeatTransferInSolidsOnly", SlotOf(&IQRDProjectProperties::GetHeatTransferInSolidsOnly),
         101},
        {"GetHeatTransfer", SlotOf(&IQRDProjectProperties::GetHeatTransfer), 102},
        {"GetCompressibility", SlotOf(&IQRDProjectProperties::GetCompressibility), 103},
        {"GetAmbientFlowType", SlotOf(&IQRDProjectProperties::GetAmbientFlowType), 104},
        {"GetRotateCoordSystem", SlotOf(&IQRDProjectProperties::GetRotateCoordSystem), 105},
        {"GetSupportVersion", SlotOf(&IQRDProjectProperties::GetSupportVersion), 106},
        {"GetJouleHeating", SlotOf(&IQRDProjectProperties::GetJouleHeating), 107},
        {"GetIsCavitationInProject", SlotOf(&IQRDProjectProperties::GetIsCavitationInProject), 108},
        {"GetObsoleteAttribute", SlotOf(&IQRDProjectProperties::GetObsoleteAttribute), 109},
        {"GetProductName", SlotOf(&IQRDProjectProperties::GetProductName), 110},
        {"GetRadiationEnabled", SlotOf(&IQRDProjectProperties::GetRadiationEnabled), 111},
        {"GetUVGIEnabled", SlotOf(&IQRDProjectProperties::GetUVGIEnabled), 112},
        {"GetIsSteamInProject", SlotOf(&IQRDProjectProperties::GetIsSteamInProject), 113},
        {"GetIsRealGasInProject", SlotOf(&IQRDProjectProperties::GetIsRealGasInProject), 114},
        {"GetIsPorousInProject", SlotOf(&IQRDProjectProperties::GetIsPorousInProject), 115},
        {"ReservedOperation1", SlotOf(&IQRDProjectProperties::ReservedOperation1), 116},
        {"GetIsCombustibleInProject", SlotOf(&IQRDProjectProperties::GetIsCombustibleInProject),
         117},
        {"ReservedOperation2", SlotOf(&IQRDProjectProperties::ReservedOperation2), 118},
        {"GetRadiationSources", SlotOf(&IQRDProjectProperties::GetRadiationSources), 119},
        {"GetDBRadiationSpectrums", SlotOf(&IQRDProjectProperties::GetDBRadiationSpectrums), 120},
        {"GetNetworkAssemblies", SlotOf(&IQRDProjectProperties::GetNetworkAssemblies), 121},
        {"GetPDoFROMs", SlotOf(&IQRDProjectProperties::GetPDoFROMs), 122},
        {"GetDBTracers", SlotOf(&IQRDProjectProperties::GetDBTracers), 123},
        {"GetTracerStudies", SlotOf(&IQRDProjectProperties::GetTracerStudies), 124},
        {"GetTracerInitialConditions", SlotOf(&IQRDProjectProperties::GetTracerInitialConditions),
         125},
        {"GetTracerSurfaceSources", SlotOf(&IQRDProjectProperties::GetTracerSurfaceSources), 126},
        {"GetTracerVolumeSources", SlotOf(&IQRDProjectProperties::GetTracerVolumeSources), 127},
        {"GetTracerWallConditions", SlotOf(&IQRDProjectProperties::GetTracerWallConditions), 128},
        {"GetReferenceParameters", SlotOf(&IQRDProjectProperties::GetReferenceParameters), 129},
        {"GetWarning", SlotOf(&IQRDProjectProperties::GetWarning), 130},
        {"GetUnitsSystem", SlotOf(&IQRDProjectProperties::GetUnitsSystem), 131},
        {"GetDBLEDs", SlotOf(&IQRDProjectProperties::GetDBLEDs), 132},
        {"GetSaveGoals", SlotOf(&IQRDProjectProperties::GetSaveGoals), 133},
        {"GetSaveMonorunData", SlotOf(&IQRDProjectProperties::GetSaveMonorunData), 134},
        {"GetAmbientParam1227Flag", SlotOf(&IQRDProjectProperties::GetAmbientParam1227Flag), 135},
        {"GetAmbientParam1228Flag", SlotOf(&IQRDProjectProperties::GetAmbientParam1228Flag), 136},
        {"GetFilmConditions", SlotOf(&IQRDProjectProperties::GetFilmConditions), 137},
        {"GetAmbientParam1304Flag", SlotOf(&IQRDProjectProperties::GetAmbientParam1304Flag), 138},
        {"GetMRAveragingNodes", SlotOf(&IQRDProjectProperties::GetMRAveragingNodes), 139},
        {"GetMR1DHTRuns", SlotOf(&IQRDProjectProperties::GetMR1DHTRuns), 140},
        {"GetAmbientParam1307Flag", SlotOf(&IQRDProjectProperties::GetAmbientParam1307Flag), 141},
        {"GetAmbientParam1313IsOne", SlotOf(&IQRDProjectProperties::GetAmbientParam1313IsOne), 142},
        {"GetAmbientParam1314Value", SlotOf(&IQRDProjectProperties::GetAmbientParam1314Value), 143},
        {"GetAmbientParam999PathToFile",
         SlotOf(&IQRDProjectProperties::GetAmbientParam999PathToFile), 144},
        {"GetUsingNGK", SlotOf(&IQRDProjectProperties::GetUsingNGK), 145},
        {"GetUsingUNM", SlotOf(&IQRDProjectProperties::GetUsingUNM), 146},
        {"GetUsingFastSim", SlotOf(&IQRDProjectProperties::GetUsingFastSim), 147},
        {"GetOneDElements", SlotOf(&IQRDProjectProperties::GetOneDElements), 148},
        {"GetOneDElementsNetwork", SlotOf(&IQRDProjectProperties::GetOneDElementsNetwork), 149},
        {"GetMR1DHTRunIds", SlotOf(&IQRDProjectProperties::GetMR1DHTRunIds), 150},
        {"GetUsingBooleanOpInMesher", SlotOf(&IQRDProjectProperties::GetUsingBooleanOpInMesher),
         151},
        {"GetExcludeCavitiesWithoutFlowConditions",
         SlotOf(&IQRDProjectProperties::GetExcludeCavitiesWithoutFlowConditions), 152},
        {"LoadFromText", SlotOf(&IQRDProjectProperties::LoadFromText), 153},
        {"GetIsParam1325InProject", SlotOf(&IQRDProjectProperties::GetIsParam1325InProject), 154},
        {"GetDBMembranes", SlotOf(&IQRDProjectProperties::GetDBMembranes), 155},
        {"GetMembranes", SlotOf(&IQRDProjectProperties::GetMembranes), 156},
        {"GetBatteries", SlotOf(&IQRDProjectProperties::GetBatteries), 157},
        {"GetDBBatteries", SlotOf(&IQRDProjectProperties::GetDBBatteries), 158},
        {"GetIGBTs", SlotOf(&IQRDProjectProperties::GetIGBTs), 159},
        {"GetDBIGBTs", SlotOf(&IQRDProjectProperties::GetDBIGBTs), 160},
        {"GetAmbientParam1360Flag", SlotOf(&IQRDProjectProperties::GetAmbientParam1360Flag), 161},
        {"GetAmbientParam1362Settings", SlotOf(&IQRDProjectProperties::GetAmbientParam1362Settings),
         162},
        {"GetUserParameters", SlotOf(&IQRDProjectProperties::GetUserParameters), 163},
        {"GetFMURelations", SlotOf(&IQRDProjectProperties::GetFMURelations), 164},
        {"GetFMUs", SlotOf(&IQRDProjectProperties::GetFMUs), 165},
        {"GetAdvancedPCBs", SlotOf(&IQRDProjectProperties::GetAdvancedPCBs), 166},
        {"GetParticleStudyBinary", SlotOf(&IQRDProjectProperties::GetParticleStudyBinary), 167},
        {"GetIsUseParticleMassExchange",
         SlotOf(&IQRDProjectProperties::GetIsUseParticleMassExchange), 168},
        {"GetNearAndFarFieldItems", SlotOf(&IQRDProjectProperties::GetNearAndFarFieldItems), 169},
        {"GetNearAndFarField", SlotOf(&IQRDProjectProperties::GetNearAndFarField), 170},
        {"GetSlvNearAndFarField", SlotOf(&IQRDProjectProperties::GetSlvNearAndFarField), 171},
        {"GetElectricalElements", SlotOf(&IQRDProjectProperties::GetElectricalElements), 172},
        {"GetDBIVCurves", SlotOf(&IQRDProjectProperties::GetDBIVCurves), 173},
        {"GetExportROM", SlotOf(&IQRDProjectProperties::GetExportROM), 174},
        {"GetFEMAnalysisType", SlotOf(&IQRDProjectProperties::GetFEMAnalysisType), 175},
        {"GetFluidFlow", SlotOf(&IQRDProjectProperties::GetFluidFlow), 176},
        {"GetElectromagnetism", SlotOf(&IQRDProjectProperties::GetElectromagnetism), 177},
        {"GetFEMBCs", SlotOf(&IQRDProjectProperties::GetFEMBCs), 178},
        {"GetFEMLocalMeshes", SlotOf(&IQRDProjectProperties::GetFEMLocalMeshes), 179},
        {"GetIsFlowAnalysis", SlotOf(&IQRDProjectProperties::GetIsFlowAnalysis), 180},
        {"GetFEMMeshRegions", SlotOf(&IQRDProjectProperties::GetFEMMeshRegions), 181},
        {"GetEMLocalMeshes", SlotOf(&IQRDProjectProperties::GetEMLocalMeshes), 182},
        {"GetEMDomain", SlotOf(&IQRDProjectProperties::GetEMDomain), 183},
        {"GetEMTimeHarmonic", SlotOf(&IQRDProjectProperties::GetEMTimeHarmonic), 184},
        {"GetExportProjectToNastran", SlotOf(&IQRDProjectProperties::GetExportProjectToNastran),
         185},
        {"GetCHTOnUNM", SlotOf(&IQRDProjectProperties::GetCHTOnUNM), 186},
        {"GetFEMContacts", SlotOf(&IQRDProjectProperties::GetFEMContacts), 187},
        {"GetVersionType", SlotOf(&IQRDProjectProperties::GetVersionType), 188},
        {"GetUsingSolverBRP", SlotOf(&IQRDProjectProperties::GetUsingSolverBRP), 189},
        {"GetPEP", SlotOf(&IQRDProjectProperties::GetPEP), 190},
    };
    // The places 3 to 190 make 190 - 3 + 1 = 188 rows, so a row lost in an edit stops the test
    // here. A row added for a new function needs this number raised with it.
    ASSERT_EQ(std::size(places), 188u);
    // EXPECT lets the loop go on, so one run lists all the listed operations that moved. Failures
    // from one name to the end, each off by one, point at a function added or removed just before
    // the first of them; two failures alone point at a swap. Removal shifts places too, which is
    // why the reserved functions have to keep 116 and 118 filled.
    for (const Place& place : places) EXPECT_EQ(place.slot, place.expected) << place.operation;
}

// GetPEP has the highest place in the table above, 190, so this call shows that the far end of the
// interface leads to the right function, and not only that the numbers agree.
TEST(ProjectInterface, LastOperationThroughTheInterface) {
    // Held as a pointer to the interface, so the call below goes through the virtual table as a
    // caller's would.
    const boost::shared_ptr<IQRDProjectProperties> project =
        LoadedProject(L"<PEP value=\"PEP\">\n");
    // The answer is compared as narrow characters, unlike the wide strings used for CQRDString. If
    // GetPEP returns a temporary, it lives until this statement ends, so its c_str() may be read
    // here but not kept for later.
    EXPECT_STREQ(project->GetPEP().c_str(), "PEP");
}

// What a pending operation answers: its status.
int Answer(int status) { return status; }

// Pairs an operation with a name for the message, so that one loop can run the same check over
// different member functions.
struct PendingOperation {
    const char* name;
    // Takes the project as an argument rather than capturing one, so the same entry can be run
    // against both the new and the loaded project.
    std::function<int(IQRDProjectProperties&)> call;
};

// The reserved places, which answer 14 for good.
const std::vector<PendingOperation>& PendingOperations() {
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid and later calls get the same table. Each lambda passes the result through Answer,
    // whose int parameter makes an operation that returns something not convertible to int fail to
    // compile.
    static const std::vector<PendingOperation> operations = {
        {"ReservedOperation1",
         [](IQRDProjectProperties& p) { return Answer(p.ReservedOperation1()); }},
        {"ReservedOperation2",
         [](IQRDProjectProperties& p) { return Answer(p.ReservedOperation2()); }},
    };
    return operations;
}

TEST(ProjectInterface, PendingOperationsAnswerNotImplemented) {
    // No text is loaded into this one here, so the answer must not depend on a load having taken
    // place.
    const boost::shared_ptr<IQRDProjectProperties> fresh = QRDLoadingFromConfig::Instance();
    // This project carries a name, an Electromagnetism value and one ambient parameter, so the
    // test also shows that project content does not change the answer. ProjectName and
    // Electromagnetism are written as single tags with a value attribute; AmbientParameter is a
    // node with an index and is written with its closing tag.
    const boost::shared_ptr<IQRDProjectProperties> loaded = LoadedProject(
        L"<ProjectName value=\"P\">\n<Electromagnetism value=\"1\">\n"
        L"<AmbientParameter index=\"0\">\n</AmbientParameter>\n");
    // Without this check an empty table would let the loop below pass without calling anything.
    // The number goes up or down with the entries in PendingOperations.
    ASSERT_EQ(PendingOperations().size(), 2u);
    for (const PendingOperation& operation : PendingOperations()) {
        // The words new and loaded tell the two checks apart, since both print the same operation
        // name.
        EXPECT_EQ(operation.call(*fresh), eNotImplemented) << operation.name << " new";
        EXPECT_EQ(operation.call(*loaded), eNotImplemented) << operation.name << " loaded";
    }
}

// The double answers a scripted operation through the interface and leaves the
// others to the project.
TEST(ProjectInterface, DoubleRunsItsScripts) {
    // Kept as a FakeProject pointer because the script is set through a member of the double,
    // getDBSolids, which differs from the interface's GetDBSolids only in its first letter.
    const boost::shared_ptr<FakeProject> fake = FakeProject::Create();
    // The script below captures this by reference, so it must not be run after this test's scope
    // ends.
    int solidsCalls = 0;
    // The script takes the caller's pointer by reference and returns the status, as GetDBSolids
    // does. This one writes nothing to the pointer and only counts the call.
    fake->getDBSolids = [&](boost::shared_ptr<IQRDEDBSolids>&) {
        ++solidsCalls;
        return 20;
    };
    // From here on the double is used only through the interface, so the calls below take the same
    // route as those of any code handed an IQRDProjectProperties.
    IQRDProjectProperties& project = *fake;
    boost::shared_ptr<IQRDEDBSolids> solids;
    boost::shared_ptr<IQRDEDBPCBs> pcbs;
    EXPECT_EQ(project.GetDBSolids(solids), 20);
    // The status alone would not prove that the script ran, because the project also answers with
    // a not-found status when a section is absent. The count does prove it, and it shows that one
    // call runs the script once.
    EXPECT_EQ(solidsCalls, 1);
    EXPECT_EQ(project.GetDBPCBs(pcbs), eDatabaseNotFound);  // the project: no section
    // The load goes to the same object that has just answered from a script, and the name read
    // back comes from this text, so the double keeps real project state beside its scripts. The
    // string from TaskText lives until the call returns, long enough for the c_str() passed in.
    EXPECT_EQ(project.LoadFromText(TaskText(L"<ProjectName value=\"F\">\n").c_str()), 0);
    CQRDString name;
    EXPECT_EQ(project.GetProjectName(name), 0);
    EXPECT_EQ(name, L"F");
    boost::shared_ptr<IQRDUnknown> unknown;
    // The request is the address of the caller's own shared_ptr wrapped in a boost::any. The any
    // carries both the pointer's type and the place to write the result, so unknown must outlive
    // the call. Passing unknown itself would give the any another type and only a copy to write
    // to.
    boost::any request(&unknown);
    EXPECT_EQ(project.QueryInterface(request), 0);
    // Compares identity: the interface handed out must belong to the double itself and not to a
    // separate project object, or callers who went through QueryInterface would miss the scripts.
    // The cast goes to the IQRDUnknown base first, so both sides are addresses of that base part
    // even if it does not lie at the start of the object.
    EXPECT_EQ(unknown.get(), static_cast<IQRDUnknown*>(&project));
}

}  // namespace
