/*
 * Declares the object that holds one loaded task file and answers questions about it. Either load
 * function first drops what was derived from the previous file, then parses into the settings tree
 * and, on success, builds the root feature from the parameter collection alone. Most accessors
 * return a status and hand the answer back through reference parameters. The ambient parameters
 * and convergence options are built at the first request and then shared with every caller until
 * the next load starts. Code that needs geometry receives the database with each call, since the
 * project keeps none.
 */
#pragma once
// The project: the loaded task file's tree, the root feature over its
// parameters and the objects cached until the next load.
#include <boost/shared_ptr.hpp>

#include <memory>
#include <vector>

#include "features/CFeature.h"
#include "foundation/CQRDAPIBaseClass.h"
#include "foundation/CQRDProjectSettings.h"
#include "project/IQRDProjectProperties.h"

namespace qrd::detail {
// The root feature is a plain CFeature; final, so owning it by its own type
// deletes exactly what was made.
class RootFeature final : public CFeature {
public:
    using CFeature::CFeature;
};
}  // namespace qrd::detail

// The interface base brings the virtual functions, and the CQRDAPIBaseClass base is given the
// class itself as its argument. The weak self is hooked up when a boost::shared_ptr takes
// ownership, so create projects through QRDLoadingFromConfig::Instance, not on the stack or in
// another kind of pointer.
class CProject : public IQRDProjectProperties, public CQRDAPIBaseClass<CProject> {
public:
    // Loads nothing: the caches are null and RootFeature() gives null until a load succeeds.
    CProject();
    // The unique_ptr member already rules out copying; spelling it out keeps the rule if that
    // member ever changes type. Declaring these two also stops the compiler from making move
    // operations, so a project stays at one address for life.
    CProject(const CProject&) = delete;
    CProject& operator=(const CProject&) = delete;
    // Members go in reverse order: the caches, the fluid list, the tree (which
    // restores the numeric locale), the root feature, the weak self.
    ~CProject() override;

    // Passes the request to AnswerQuery with IQRDProjectProperties as the interface on offer.
    // Because boost::any accepts every type, a request of the wrong type compiles and shows up
    // only at run time, in the returned status.
    int QueryInterface(boost::any& request) override;

    // A null path gives eFailed and changes nothing. With any other path the reset comes first, so
    // a file that does not parse also costs the project loaded before: its root feature and caches
    // are gone. The path is converted with a UTF-8 facet, so a non-ASCII name does not depend on
    // the process's locale.
    int LoadFromFile(const wchar_t* path) override;
    // The int is a status and the answer comes through the reference. Both are integers, so using
    // the return value as the answer compiles without complaint; the same holds for the other
    // accessors of this shape.
    int GetFlowSpaceType(unsigned& value) override;
    int GetProblemType(unsigned& value) override;
    int GetPerformanceMonitoring(unsigned& value) override;
    int GetBaseMeshSettings(SBaseMeshSettings& settings) override;
    int GetTransient(bool& value) override;
    int GetHypersonicFlow(bool& value) override;
    int GetWallSlipping(bool& value) override;
    int GetEnableManualTimeStep(bool& value) override;
    int GetEnableManualTimeStepFreezing(bool& value) override;
    int GetStopCalculationConvergedInTransient(bool& value) override;
    int GetGravitation(bool& value) override;
    // signed char is a character type: a stream prints it as a character, so convert it to int
    // before logging it.
    int GetSolverRefinementLevel(signed char& value) override;
    int GetCADVersionInfo(CQRDString& value) override;
    // Six references of one type, told apart by position alone. Swapped arguments compile.
    int GetComputationalDomainSidesBCTypes(int& side1, int& side2, int& side3, int& side4,
                                           int& side5, int& side6) override;
    // The bound is not enforced, since an array parameter is really a pointer. The caller must
    // supply room for six doubles.
    int GetComputationalDomainSize(double size[6]) override;
    // A boost::shared_array does not know its length, so count is the only bound on records; pass
    // the two on together.
    int GetGeometry(boost::shared_array<QRDProjectProperties::Geometry>& records,
                    int& count) override;
    // Gives binary _GUID values, while GetSolidGUIDs gives text. The two lists cannot be compared
    // without a conversion.
    int GetDisabledBodiesIDs(qrd_shared_array<_GUID>& value) override;
    int GetResultResolution(unsigned& value) override;
    int GetMinimalGapSize(double& value) override;
    int GetMinimalWallThickness(double& value) override;
    int GetManualSolverRefinement(bool& value) override;
    int GetDBSolidsEntryCount(int& count) override;
    int GetProjectUUID(CQRDString& value) override;
    int GetStartFldName(CQRDString& value) override;
    int GetNewCalcStartCptName(CQRDString& value) override;
    int GetIsHumidityInProject(bool& value) override;
    int GetRadiationModel(int& value) override;
    int GetEnvironmentRadiationEnabled(bool& value) override;
    int GetEnviromentSpectrumUUID(CQRDString& value) override;
    int GetPostModelName(CQRDString& value) override;
    int GetPostConfigName(CQRDString& value) override;
    int GetProjectName(CQRDString& value) override;
    int GetIsRefDensityUsedForCalcWithGravity(bool& value) override;
    // guid is the input and name the output. Both are CQRDString, so two modifiable strings in the
    // wrong order still compile.
    int GetSolidNameByGUID(const CQRDString& guid, CQRDString& name) override;
    int GetProjectFluids(qrd_shared_array<CQRDString>& guids) override;
    int GetSolidGUIDs(qrd_shared_array<CQRDString>& guids) override;
    int GetIsDefaultFluid(const CQRDString& name, bool& value) override;
    // From here to GetDBRadiativeMedia each accessor has its own pointer type, so asking for one
    // database with a pointer meant for another fails to compile. None of them needs the geometry
    // database.
    int GetDBGases(boost::shared_ptr<IQRDEDBGases>& out) override;
    int GetDBLiquids(boost::shared_ptr<IQRDEDBLiquids>& out) override;
    int GetDBSteams(boost::shared_ptr<IQRDEDBSteams>& out) override;
    int GetDBNNLiquids(boost::shared_ptr<IQRDEDBNonNewtonianLiquids>& out) override;
    int GetDBCompLiquids(boost::shared_ptr<IQRDEDBCompressibleLiquids>& out) override;
    int GetDBRealGases(boost::shared_ptr<IQRDEDBRealGases>& out) override;
    int GetDBSolids(boost::shared_ptr<IQRDEDBSolids>& out) override;
    int GetDBFanCurves(boost::shared_ptr<IQRDEDBFans>& out) override;
    int GetDBElResistances(boost::shared_ptr<IQRDEDBElectricalResistancies>& out) override;
    int GetDBPorousMedia(boost::shared_ptr<IQRDEDBPorousCollection>& out) override;
    int GetDBPCBs(boost::shared_ptr<IQRDEDBPCBs>& out) override;
    int GetDBPerforatedPlates(boost::shared_ptr<IQRDEDBPerfPlates>& out) override;
    int GetDBContactConductances(boost::shared_ptr<IQRDEDBContactConductancies>& out) override;
    int GetDBPeltiers(boost::shared_ptr<IQRDEDBPeltiers>& out) override;
    int GetDBCombustibles(boost::shared_ptr<IQRDEDBCombustibles>& out) override;
    int GetDBRadiativeMedia(boost::shared_ptr<IQRDEDBRadiativeSurfaces>& out) override;
    int GetRealGasWithPhaseChange(bool& value) override;
    // The database comes in per call because the load keeps none: the root feature and the ambient
    // parameters are built with a null one. Conditions and faces come back in two separate arrays,
    // and nothing in the signature promises equal lengths, so take each size from its own array.
    int GetBoundaryConditions(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                              qrd_shared_array<boost::shared_ptr<IQRDBoundaryCondition>>& bcs,
                              qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& faces) override;
    // Here the result comes before the database, the reverse of GetBoundaryConditions.
    // GetHeatPipes, GetRegions and GetLEDs share this order. The types differ, so a mix-up is a
    // compile error.
    int GetPeltierElements(qrd_shared_array<boost::shared_ptr<IQRDPeltierElement>>& elements,
                           const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb) override;
    int GetContactResistances(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                              qrd_shared_array<boost::shared_ptr<IQRDContResist>>& resistances,
                              qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& faces) override;
    int GetHeatPipes(qrd_shared_array<boost::shared_ptr<IQRDHeatPipe>>& heatPipes,
                     const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb) override;
    int GetElectricalContacts(
        const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
        qrd_shared_array<boost::shared_ptr<IQRDElectricalContactFeature>>& contacts,
        qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& faces,
        qrd_shared_array<boost::shared_ptr<IQRDSlvBody>>& bodies) override;
    int GetPerforatedPlates(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                            qrd_shared_array<boost::shared_ptr<IQRDPerforatedPlateFeature>>& plates,
                            qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& faces) override;
    // inletFaces and outletFaces have the same type, so only their order keeps the two sides of a
    // fan apart.
    int GetFans(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                qrd_shared_array<boost::shared_ptr<IQRDFan>>& fans,
                qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& inletFaces,
                qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& outletFaces) override;
    int GetRegions(qrd_shared_array<boost::shared_ptr<IQRDRegion>>& regions,
                   const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb) override;
    int GetSurfaceSources(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                          qrd_shared_array<boost::shared_ptr<IQRDSurfaceSource>>& sources,
                          qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& faces) override;
    // onlyKnownBodies is a bare bool in second place, as in GetVolumeSources; in GetVolumeGoals it
    // is third, behind the goal kind. Name the value at the call, since a plain true says nothing
    // to the reader.
    int GetInitialConditions(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                             bool onlyKnownBodies,
                             qrd_shared_array<boost::shared_ptr<IQRDInitialCondition>>& conditions,
                             qrd_shared_array<boost::shared_ptr<IQRDSlvBody>>& bodies,
                             qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& faces) override;
    int GetZoomingBCs(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                      qrd_shared_array<boost::shared_ptr<IQRDResultsTranslationBC>>& bcs,
                      qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& faces) override;
    int GetVolumeSources(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                         bool onlyKnownBodies,
                         qrd_shared_array<boost::shared_ptr<IQRDVolumeSource>>& sources,
                         qrd_shared_array<boost::shared_ptr<IQRDSlvBody>>& bodies) override;
    int GetPorousFeatures(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                          qrd_shared_array<boost::shared_ptr<IQRDPorousFeature>>& features,
                          qrd_shared_array<CQRDString>& porousMediumGuids,
                          qrd_shared_array<boost::shared_ptr<IQRDSlvBody>>& bodies) override;
    int GetLEDs(qrd_shared_array<boost::shared_ptr<IQRDLed>>& leds,
                const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb) override;
    int GetProjectFluidsCount(int& count) override;
    int GetAmbientParameters(boost::shared_ptr<IQRDAmbientParameters>& out) override;
    int GetConvergenceOptions(boost::shared_ptr<IQRDConvergenceOptions>& out) override;
    int GetFlowOpeningFaceIds(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                              qrd_shared_array<int>& ids) override;
    // These are IQRDTopolFace pointers, unlike the IQRDSlvFace arrays of the condition accessors,
    // so the results cannot be gathered in one array.
    int GetFlowOpeningFaces(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                            qrd_shared_array<boost::shared_ptr<IQRDTopolFace>>& faces) override;
    int CollectFlowOpeningFaceIds(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                                  bool useFaceData, qrd_shared_array<int>& ids) override;
    int GetBoundaryConditionFaceIds(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                                    qrd_shared_array<int>& ids) override;
    // Answers for one index at a time and gives a single pointer, where the neighbouring accessors
    // fill arrays.
    int GetMaterialConditions(int geometryIndex,
                              boost::shared_ptr<IQRDMaterialCondition>& condition) override;
    int GetRadiationBCs(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                        qrd_shared_array<boost::shared_ptr<IQRDRadiationBC>>& bcs,
                        qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& faces) override;
    // The kind is a plain int, so the compiler accepts any number. The surface, volume, point and
    // nodal goal accessors also take it first; GetEquationGoals takes none.
    int GetGlobalGoals(int goalAnalysisKind,
                       qrd_shared_array<boost::shared_ptr<IQRDGlobalGoal>>& goals) override;
    int GetSurfaceGoals(int goalAnalysisKind,
                        const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                        qrd_shared_array<boost::shared_ptr<IQRDSurfaceGoal>>& goals,
                        qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& faces) override;
    int GetVolumeGoals(int goalAnalysisKind,
                       const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                       bool onlyKnownBodies,
                       qrd_shared_array<boost::shared_ptr<IQRDVolumeGoal>>& goals,
                       qrd_shared_array<boost::shared_ptr<IQRDSlvBody>>& bodies) override;
    int GetPointGoals(int goalAnalysisKind,
                      qrd_shared_array<boost::shared_ptr<IQRDPointGoal>>& goals) override;
    int GetNodalGoals(int goalAnalysisKind,
                      qrd_shared_array<boost::shared_ptr<IQRDNodalGoal>>& goals) override;
    // Indexing a non-const qrd_shared_array calls detach, which copies the elements while the
    // block is shared. To read the goals, use get(), the iterators or a const reference.
    int GetEquationGoals(qrd_shared_array<boost::shared_ptr<IQRDEquationGoal>>& goals) override;
    int GetRegionFaceIds(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                         qrd_shared_array<int>& ids) override;
    // axis and point are both arrays of three doubles, so exchanging them compiles and gives wrong
    // geometry.
    int GetGlobalRotateCoordSystem(double& omega, double axis[3], double point[3]) override;
    int GetRotateRegions(qrd_shared_array<boost::shared_ptr<IQRDRotationRegion>>& regions) override;
    int GetSolarRadiationEnabled(bool& value) override;
    int GetSolarRadiationType(unsigned& value) override;
    // All nine outputs are doubles or arrays of three doubles. Keep the order when editing a call,
    // because the compiler can catch only a scalar put in the place of an array.
    int GetSolarRadiationParameters(double& latitude, double& date, double& time, double zenith[3],
                                    double north[3], double& angle, double& cloudiness,
                                    double& heightAboveSea, double& turbidityFactor) override;
    // The three counts follow in the order of the arrays they belong to. For vectors the compiler
    // checks the inner size of 3 but not the outer size of 2; the lengths of values and types are
    // not checked either.
    int GetSatelliteSolarRadParameters(double values[21], double vectors[2][3], int types[6],
                                       int valueCount, int vectorCount, int typeCount) override;
    // The const reference is part of the overridden signature: taking type by value here would no
    // longer match, and override would turn that into a compile error. Literals can still be
    // passed.
    int GetProjectExcelParam(const int& type, boost::shared_ptr<IQRDExcelParam>& param) override;
    int GetExcelParamByReference(const wchar_t* reference, CQRDString& featureGUID,
                                 boost::shared_ptr<IQRDExcelParam>& param) override;
    // GetFEMLocalMeshes, GetFEMMeshRegions and GetEMLocalMeshes fill arrays of this same type. The
    // compiler will not notice when one result is used for another, so keep them in clearly named
    // variables.
    int GetLocalMeshes(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                       qrd_shared_array<boost::shared_ptr<IQRDLocalMeshSettings>>& meshes) override;
    int GetInsulatorBodiesIDs(qrd_shared_array<_GUID>& value) override;
    int GetWavelengthScopes(qrd_shared_array<double>& scopes, bool& flag) override;
    int GetHeatTransferInSolidsOnly(bool& value) override;
    int GetHeatTransfer(bool& value) override;
    int GetCompressibility(bool& value) override;
    int GetAmbientFlowType(unsigned& value) override;
    int GetRotateCoordSystem(unsigned& value) override;
    int GetSupportVersion(bool& value) override;
    int GetJouleHeating(bool& value) override;
    int GetIsCavitationInProject(bool& value) override;
    int GetObsoleteAttribute(bool& value) override;
    int GetProductName(int& value) override;
    int GetRadiationEnabled(bool& value) override;
    int GetUVGIEnabled(bool& value) override;
    int GetIsSteamInProject(bool& value) override;
    int GetIsRealGasInProject(bool& value) override;
    int GetIsPorousInProject(bool& value) override;
    // Overriding adds no new virtual slot: the position comes from IQRDProjectProperties.
    // Reordering the declarations in this class therefore does not change what callers of the
    // interface reach.
    int ReservedOperation1() override;
    int GetIsCombustibleInProject(bool& value) override;
    int ReservedOperation2() override;
    int GetRadiationSources(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb, int kind,
                            qrd_shared_array<boost::shared_ptr<IQRDRadiationSource>>& sources,
                            qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& faces) override;
    int GetDBRadiationSpectrums(boost::shared_ptr<IQRDEDBRadiationSpectrums>& out) override;
    int GetNetworkAssemblies(
        const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
        qrd_shared_array<boost::shared_ptr<IQRDNetworkAssemblyFeature>>& assemblies) override;
    int GetPDoFROMs(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                    qrd_shared_array<boost::shared_ptr<IQRDPDoFROMFeature>>& roms) override;
    int GetDBTracers(boost::shared_ptr<IQRDEDBTracers>& out) override;
    int GetTracerStudies(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                         qrd_shared_array<boost::shared_ptr<IQRDTracerStudy>>& studies) override;
    // studyUuid is a raw wide pointer that must stay valid during the call; from a CQRDString,
    // pass c_str().
    int GetTracerInitialConditions(
        const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb, const wchar_t* studyUuid,
        qrd_shared_array<boost::shared_ptr<IQRDTracerInitialCondition>>& conditions,
        qrd_shared_array<boost::shared_ptr<IQRDSlvBody>>& bodies) override;
    int GetTracerSurfaceSources(
        const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb, const wchar_t* studyUuid,
        qrd_shared_array<boost::shared_ptr<IQRDTracerSurfaceSource>>& sources) override;
    int GetTracerVolumeSources(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                               const wchar_t* studyUuid,
                               qrd_shared_array<boost::shared_ptr<IQRDTracerVolumeSource>>& sources,
                               qrd_shared_array<boost::shared_ptr<IQRDSlvBody>>& bodies) override;
    int GetTracerWallConditions(
        const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb, const wchar_t* studyUuid,
        qrd_shared_array<boost::shared_ptr<IQRDTracerWallCondition>>& conditions) override;
    int GetReferenceParameters(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                               boost::shared_ptr<IQRDReferenceParameters>& out) override;
    // name and commentFormat are both CQRDString outputs, separated by position only.
    int GetWarning(int n, CQRDString& name, CQRDString& commentFormat) override;
    // The two int arrays share one type and the three text arrays another. Check the order at each
    // call, above all for the two conversion texts, whose names differ only in direction.
    int GetUnitsSystem(qrd_shared_array<int>& units, qrd_shared_array<int>& precisions,
                       qrd_shared_array<CQRDString>& customNames,
                       qrd_shared_array<CQRDString>& customSi2Unit,
                       qrd_shared_array<CQRDString>& customUnit2Si) override;
    int GetDBLEDs(boost::shared_ptr<IQRDEDBLeds>& out) override;
    // Returns the answer itself and has no status, so a caller cannot tell a setting that is off
    // from one that could not be read.
    bool GetSaveGoals() override;
    bool GetSaveMonorunData() override;
    int GetAmbientParam1227Flag(bool& value) override;
    int GetAmbientParam1228Flag(bool& value) override;
    int GetFilmConditions(
        const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
        qrd_shared_array<boost::shared_ptr<IQRDFilmCondition>>& conditions) override;
    int GetAmbientParam1304Flag(bool& value) override;
    int GetMRAveragingNodes(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                            qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& faces) override;
    int GetMR1DHTRuns(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                      qrd_shared_array<boost::shared_ptr<IQRD1DHTChain>>& runs) override;
    int GetAmbientParam1307Flag(bool& value) override;
    int GetAmbientParam1313IsOne(bool& value) override;
    int GetAmbientParam1314Value(double& value) override;
    int GetAmbientParam999PathToFile(CQRDString& value) override;
    int GetUsingNGK(bool& value) override;
    int GetUsingUNM(bool& value) override;
    int GetUsingFastSim(bool& value) override;
    int GetOneDElements(bool& value) override;
    SOneDNetworkTexts GetOneDElementsNetwork() override;
    // A std::vector returned by value: the caller owns it outright, and changing it does not touch
    // the project.
    std::vector<int> GetMR1DHTRunIds() override;
    bool GetUsingBooleanOpInMesher() override;
    bool GetExcludeCavitiesWithoutFlowConditions() override;
    int LoadFromText(const wchar_t* text) override;
    int GetIsParam1325InProject(bool& value) override;
    int GetDBMembranes(boost::shared_ptr<IQRDEDBMembranes>& out) override;
    int GetMembranes(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                     qrd_shared_array<boost::shared_ptr<IQRDMembrane>>& membranes) override;
    int GetBatteries(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                     qrd_shared_array<boost::shared_ptr<IQRDBattery>>& batteries) override;
    int GetDBBatteries(boost::shared_ptr<IQRDEDBBatteries>& out) override;
    int GetIGBTs(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                 qrd_shared_array<boost::shared_ptr<IQRDIGBT>>& igbts) override;
    int GetDBIGBTs(boost::shared_ptr<IQRDEDBIGBTs>& out) override;
    int GetAmbientParam1360Flag(bool& value) override;
    int GetAmbientParam1362Settings(bool& enabled, double& value) override;
    // Copies of the array separate when one of them changes, but the elements are shared pointers.
    // The parameter objects themselves stay common to all copies.
    int GetUserParameters(qrd_shared_array<boost::shared_ptr<IQRDExcelParam>>& parameters) override;
    int GetFMURelations(qrd_shared_array<fmu_cosimulation::relation>& relations) override;
    int GetFMUs(qrd_shared_array<fmu_cosimulation::info>& fmus) override;
    int GetAdvancedPCBs(qrd_shared_array<boost::shared_ptr<IQRDUNMNA>>& pcbs) override;
    // Bytes, not text: take the length from size(), since data() promises no closing zero.
    int GetParticleStudyBinary(qrd_shared_array<char>& data) override;
    int GetIsUseParticleMassExchange(bool& value) override;
    int GetNearAndFarFieldItems(qrd_shared_array<qrd_rpr::SNearAndFarFieldItem>& items) override;
    // Hands the pointer back directly, without a status, so test it for null before use.
    boost::shared_ptr<qrd_rpr::IQRD_NearAndFarField> GetNearAndFarField() override;
    int GetSlvNearAndFarField(bool& value) override;
    int GetElectricalElements(
        const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
        qrd_shared_array<boost::shared_ptr<IQRDElectricalElement>>& elements) override;
    int GetDBIVCurves(boost::shared_ptr<IQRDEDBIVCurves>& out) override;
    int GetExportROM(boost::shared_ptr<IQRDExportROM>& out) override;
    // There is no out parameter, so whatever this reports is in the int.
    int GetFEMAnalysisType() override;
    bool GetFluidFlow() override;
    bool GetElectromagnetism() override;
    int GetFEMBCs(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                  qrd_shared_array<boost::shared_ptr<IQRDFEMBC>>& bcs) override;
    int GetFEMLocalMeshes(
        const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
        qrd_shared_array<boost::shared_ptr<IQRDLocalMeshSettings>>& meshes) override;
    bool GetIsFlowAnalysis() override;
    int GetFEMMeshRegions(
        const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
        qrd_shared_array<boost::shared_ptr<IQRDLocalMeshSettings>>& regions) override;
    int GetEMLocalMeshes(
        const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
        qrd_shared_array<boost::shared_ptr<IQRDLocalMeshSettings>>& meshes) override;
    SEMDomainInfo GetEMDomain() override;
    // Combines a bool result with an out parameter. Do not compare the result with eOK as for the
    // int accessors: that compiles, but sets a truth value against a status code.
    // GetExportProjectToNastran has the same form.
    bool GetEMTimeHarmonic(SEMTimeHarmonicSettings& value) override;
    bool GetExportProjectToNastran(SNastranExportPaths& value) override;
    bool GetCHTOnUNM() override;
    int GetFEMContacts(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                       qrd_shared_array<boost::shared_ptr<IQRDFEMContact>>& contacts) override;
    int GetVersionType() override;
    bool GetUsingSolverBRP() override;
    // CQRDStringA is a different type from the CQRDString used elsewhere in this class, whose
    // c_str() gives wide characters.
    CQRDStringA GetPEP() override;

    // The root feature of the last successful load, null in any other state.
    const CFeature* RootFeature() const { return m_rootFeature.get(); }

protected:
    // Run at the start of every load: drops the caches and the root feature,
    // keeps the tree and its task-file folder.
    void ResetProject();

    // Set only by FinishLoad and dropped by ResetProject. A pointer taken from RootFeature()
    // therefore dangles once another load has started; fetch it again after each one.
    std::unique_ptr<qrd::detail::RootFeature> m_rootFeature;
    // ResetProject does not clear the tree, so its presence is no proof of a good load. Test
    // RootFeature() for that. The cached objects are made from the first matching child of this
    // root.
    CQRDProjectSettings m_rootSettings;
    // The fluid GUIDs of the loaded tree, built at the first request and
    // dropped by the next load.
    int GetProjectFluidList(qrd_shared_array<CQRDString>& guids);

    // Needed beside the list because an empty list could mean either "not built yet" or "no
    // fluids". ResetProject clears both together; a flag left true over an emptied list would hide
    // the fluids of the next file.
    bool m_fluidListBuilt = false;
    std::vector<CQRDString> m_fluidGuids;
    // Null means no request has succeeded since the last load began. A missing "AmbientParameter"
    // node is not remembered: the caller's pointer becomes null, the status is eFailed, and the
    // next call searches again. Callers hold shared references, so an object handed out survives a
    // reload, although the project no longer returns it.
    boost::shared_ptr<IQRDAmbientParameters> m_ambientParameters;
    // Filled and dropped like m_ambientParameters, from the first "ConvergenceOptions" node.
    // Anything else cached per load must also be reset in ResetProject, or it would go on
    // answering for the previous file.
    boost::shared_ptr<IQRDConvergenceOptions> m_convergenceOptions;

private:
    // Builds the root feature after a load that parsed; 3 when it did not.
    int FinishLoad(bool parsed);
};
