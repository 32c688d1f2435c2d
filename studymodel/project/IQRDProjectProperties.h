/*
 * Fixes what a host and the project model agree on: plain records, one abstract class and a
 * function that makes a project. The host loads the project first and then asks for one subject at
 * a time. Data mostly comes back through reference arguments, with a status code as the return
 * value; some later operations return the value itself and so have no status to report. Operations
 * on placed features usually take a geometry database and hand out solver faces or bodies in
 * arrays beside the features. The order of the virtual functions is part of the agreement.
 */
#pragma once
// The model's entry: a host asks QRDLoadingFromConfig::Instance for a new
// project, loads a task file or text into it and reads it through
// IQRDProjectProperties. The host is compiled against this table, so the
// operations keep their places. Records it names are declared here; every
// interface it hands out comes with a header of its own, included below.
#include <boost/shared_array.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "CQRDString.h"
#include "IQRD_NearAndFarField.h"
#include "QRDGuid.h"
#include "edb/IQRDEDBBatteries.h"
#include "edb/IQRDEDBBattery.h"
#include "edb/IQRDEDBCombustible.h"
#include "edb/IQRDEDBCombustibles.h"
#include "edb/IQRDEDBCompressibleLiquid.h"
#include "edb/IQRDEDBCompressibleLiquids.h"
#include "edb/IQRDEDBContactConductance.h"
#include "edb/IQRDEDBContactConductancies.h"
#include "edb/IQRDEDBElectricalResistance.h"
#include "edb/IQRDEDBElectricalResistancies.h"
#include "edb/IQRDEDBElectromagneticMedia.h"
#include "edb/IQRDEDBFan.h"
#include "edb/IQRDEDBFans.h"
#include "edb/IQRDEDBGas.h"
#include "edb/IQRDEDBGases.h"
#include "edb/IQRDEDBIGBT.h"
#include "edb/IQRDEDBIGBTs.h"
#include "edb/IQRDEDBIVCurve.h"
#include "edb/IQRDEDBIVCurves.h"
#include "edb/IQRDEDBItem.h"
#include "edb/IQRDEDBItemsCollection.h"
#include "edb/IQRDEDBLed.h"
#include "edb/IQRDEDBLeds.h"
#include "edb/IQRDEDBLiquid.h"
#include "edb/IQRDEDBLiquids.h"
#include "edb/IQRDEDBMembrane.h"
#include "edb/IQRDEDBMembranes.h"
#include "edb/IQRDEDBNonNewtonianLiquid.h"
#include "edb/IQRDEDBNonNewtonianLiquids.h"
#include "edb/IQRDEDBPCB.h"
#include "edb/IQRDEDBPCBs.h"
#include "edb/IQRDEDBPeltier.h"
#include "edb/IQRDEDBPeltiers.h"
#include "edb/IQRDEDBPerfPlate.h"
#include "edb/IQRDEDBPerfPlates.h"
#include "edb/IQRDEDBPorous.h"
#include "edb/IQRDEDBPorousCollection.h"
#include "edb/IQRDEDBRadiationPattern.h"
#include "edb/IQRDEDBRadiationSpectrum.h"
#include "edb/IQRDEDBRadiationSpectrums.h"
#include "edb/IQRDEDBRadiativeMedia.h"
#include "edb/IQRDEDBRadiativeSurface.h"
#include "edb/IQRDEDBRadiativeSurfaces.h"
#include "edb/IQRDEDBRealGas.h"
#include "edb/IQRDEDBRealGases.h"
#include "edb/IQRDEDBSolid.h"
#include "edb/IQRDEDBSolids.h"
#include "edb/IQRDEDBSteam.h"
#include "edb/IQRDEDBSteams.h"
#include "edb/IQRDEDBTracer.h"
#include "edb/IQRDEDBTracers.h"
#include "features/IQRD1DHTChain.h"
#include "features/IQRDAmbientParameters.h"
#include "features/IQRDBattery.h"
#include "features/IQRDBoundaryCondition.h"
#include "features/IQRDContResist.h"
#include "features/IQRDConvergenceOptions.h"
#include "features/IQRDElectricalContactFeature.h"
#include "features/IQRDElectricalElement.h"
#include "features/IQRDExcelParam.h"
#include "features/IQRDExportROM.h"
#include "features/IQRDFEMBC.h"
#include "features/IQRDFEMContact.h"
#include "features/IQRDFan.h"
#include "features/IQRDFeature.h"
#include "features/IQRDFilmCondition.h"
#include "features/IQRDGoal.h"
#include "features/IQRDHeatPipe.h"
#include "features/IQRDIGBT.h"
#include "features/IQRDInitialCondition.h"
#include "features/IQRDLed.h"
#include "features/IQRDLocalMeshSettings.h"
#include "features/IQRDMaterialCondition.h"
#include "features/IQRDMembrane.h"
#include "features/IQRDNetworkAssemblyFeature.h"
#include "features/IQRDPDoFROMFeature.h"
#include "features/IQRDPeltierElement.h"
#include "features/IQRDPerforatedPlateFeature.h"
#include "features/IQRDPorousFeature.h"
#include "features/IQRDRadiationBC.h"
#include "features/IQRDRadiationSource.h"
#include "features/IQRDReferenceParameters.h"
#include "features/IQRDReferenceTemperatureCondition.h"
#include "features/IQRDRegion.h"
#include "features/IQRDResultsTranslationBC.h"
#include "features/IQRDRotationRegion.h"
#include "features/IQRDSource.h"
#include "features/IQRDSurfaceSource.h"
#include "features/IQRDTracerInitialCondition.h"
#include "features/IQRDTracerSource.h"
#include "features/IQRDTracerStudy.h"
#include "features/IQRDTracerSurfaceSource.h"
#include "features/IQRDTracerVolumeSource.h"
#include "features/IQRDTracerWallCondition.h"
#include "features/IQRDUNMNA.h"
#include "features/IQRDVolumeSource.h"
#include "foundation/IQRDGeometryDatabase.h"
#include "foundation/IQRDProxyObject.h"
#include "foundation/IQRDUnknown.h"
#include "foundation/QRDAPI.h"
#include "foundation/qrd_shared_array.h"

// The control points of one mesh axis.
struct SMeshAxisSettings {
    // The four arrays each carry their own size, and nothing in the record ties the lengths
    // together. Code that walks them side by side has to check each length.
    qrd_shared_array<double> Points;
    qrd_shared_array<int32_t> NumOfCells;
    qrd_shared_array<double> Ratio;
    // One small integer per entry and not a bool, so test it against zero.
    qrd_shared_array<int8_t> Manual;
};

// The base mesh; each field is named after the key it is read from.
struct SBaseMeshSettings {
    // The plain fields start at zero, so a setting that isn't filled in reads as zero and not as
    // leftover memory. Zero therefore doesn't show whether the setting was present.
    int32_t Nx = 0;
    int32_t Ny = 0;
    int32_t Nz = 0;
    // The three axis records lie inside this one, but their arrays are handles to storage
    // elsewhere. Copying the settings byte by byte would bypass the handles' own copying.
    SMeshAxisSettings ControlPoints[3];
    // An int8_t is normally a character type, so a stream prints level 3 as a control character.
    // Convert to int before writing it to a log.
    int8_t CaptureLevel = 0;
    int8_t RefinementLevel = 0;
    double CurvatureRefinementCriteria = 0;
    int8_t ToleranceCriteriaRefinementLevel = 0;
    double ToleranceCriteriaValue = 0;
    double CurvatureUnrefinementCriteria = 0;
    // A switch kept apart from the values it goes with. The numbers below can hold something while
    // the switch is false, so read the switch first.
    bool EnableThinChannelRefinement = false;
    int8_t CellPerGap = 0;
    int8_t MaxThinChannelRefinementLevel = 0;
    // The limit needs its own switch because a thickness of 0 can't say whether the limit is off
    // or set to zero. The minimum below is built the same way.
    bool EnableMaximumChannelsThickness = false;
    double MaximumChannelsThickness = 0;
    bool EnableMinimumChannelsThickness = false;
    double MinimumChannelsThickness = 0;
    // The first of four pairs of a switch and a level: all cells, fluid cells, partial cells and
    // solid cells. The pairs are independent fields, so more than one switch can be true at once.
    bool RefineAllCells = false;
    int8_t AllCellsRefinementLevel = 0;
    bool RefineAllFluidCells = false;
    int8_t FluidCellsRefinementLevel = 0;
    bool RefineAllPartialCells = false;
    int8_t PartialCellsRefinementLevel = 0;
    bool RefineAllSolidCells = false;
    int8_t SolidCellsRefinementLevel = 0;
    double IgnoreThinChannelsHeight = 0;
    // Keeps the record's layout; nothing reads or writes it.
    int32_t Reserved = 0;
    // Its place depends on the reserved field before it. Both are 4 bytes, so if Reserved starts
    // at offset 0 of an 8-byte slot this field is at 4; without Reserved it would move to 0, and a
    // host built earlier would read the wrong bytes.
    int32_t ChannelRefinementMethod = 0;
    // Distances and levels are two separate arrays, so a table row is the same index in both.
    // Compare the sizes before reading rows.
    qrd_shared_array<double> ChannelRefinementTableDistances;
    qrd_shared_array<double> ChannelRefinementTableLevels;
    // The FEM and EM sizes share this record with the base mesh, and zero is their starting value
    // too. Check for zero before dividing by an element size.
    double FEM_MeshElementSize = 0;
    double EM_MeshElementSize = 0;
    double EM_CurvatureRefinementAngle = 0;
    double EM_CurvatureMinimumElementSize = 0;
    double EM_MeshElementSizeInFluid = 0;
};

namespace QRDProjectProperties {
// One geometry of the project.
struct Geometry {
    // A boost::shared_array doesn't know its length, so it has to be read together with bodyCount.
    // Copying a Geometry copies the handle and not the ids, so a change made through one copy
    // shows in the other.
    boost::shared_array<GUID> bodies;
    // Starts at 0 to match the empty array of a fresh record. The two must be set together: a
    // count above 0 with a null array would send a loop through a null pointer.
    int32_t bodyCount = 0;
    int32_t geomType = 0;
    int32_t geomMeshType = 0;
    // The braces set the id to zeros. GUID is a plain struct and would otherwise hold
    // indeterminate bytes in a local record.
    GUID geomUUID{};
};
}  // namespace QRDProjectProperties

// The 1D network's texts, UTF-8.
struct SOneDNetworkTexts {
    // These are narrow texts, unlike the wide ones used in most of the interface, so decode them
    // before joining them with a CQRDString. Their size() counts bytes: one accented letter such
    // as é takes 2.
    std::string features;
    std::string connectivity;
    std::string configuration;
    std::string armMap;
};

namespace fmu_cosimulation {
// One variable of an FMU.
struct parameter {
    CQRDString name;
    int32_t reference = 0;
};

// The three arrays have the same element type, and a parameter doesn't record its own role. The
// array it sits in is what tells an input from an output, so merging the arrays loses that.
struct info {
    qrd_shared_array<parameter> inputs;
    qrd_shared_array<parameter> outputs;
    qrd_shared_array<parameter> others;
    CQRDString key;
    CQRDString file;
    CQRDString dllName;
    CQRDString guid;
};

// Each end has a key and a display name. Both keys are plain text, so the record itself can't
// guarantee that a key belongs to an existing unit or variable.
struct relation {
    CQRDString leftKey;
    CQRDString rightKey;
    CQRDString leftDisplayName;
    CQRDString rightDisplayName;
};
}  // namespace fmu_cosimulation

// Body ids are held as text here, while GetDisabledBodiesIDs hands out binary _GUID values.
// Convert one form to the other before comparing them.
struct SEMDomainInfo {
    bool manual = false;
    qrd_shared_array<CQRDString> bodyUUIDs;
    // Not filled by the project.
    qrd_shared_array<CQRDString> otherUUIDs;
};

// A fresh record describes polynomial order 2 with the time-harmonic mode off and frequency 0.
// Test isTimeHarmonic before dividing by the frequency.
struct SEMTimeHarmonicSettings {
    uint32_t polynomialOrder = 2;
    bool isTimeHarmonic = false;
    double frequency = 0;
};

struct SNastranExportPaths {
    CQRDString filePath;
    CQRDString nastranSolverOutputDirectory;
};

// Results are the model's status codes unless an operation returns a value.
// Wide texts are wchar_t, the platform's wide character.
class IQRDProjectProperties : public IQRDUnknown {
public:
    // Each virtual function declared here takes the next slot of the table, after those of
    // IQRDUnknown. Inserting, removing or reordering one shifts the slots behind it, and a host
    // compiled earlier would then call the wrong operation with the wrong arguments. As the
    // functions are pure, a new one must also be implemented by CProject before a project can be
    // created.
    virtual int LoadFromFile(const wchar_t* path) = 0;
    // The status is the return value and the result goes into the caller's variable, so check for
    // eOK before using the result. The code arrives as a bare unsigned number, and turning it into
    // an enumeration is left to the caller.
    virtual int GetFlowSpaceType(unsigned& value) = 0;
    virtual int GetProblemType(unsigned& value) = 0;
    virtual int GetPerformanceMonitoring(unsigned& value) = 0;
    virtual int GetBaseMeshSettings(SBaseMeshSettings& settings) = 0;
    // None of the operations declared here is const, so code that holds the project by const
    // reference can't call even a simple getter.
    virtual int GetTransient(bool& value) = 0;
    virtual int GetHypersonicFlow(bool& value) = 0;
    virtual int GetWallSlipping(bool& value) = 0;
    virtual int GetEnableManualTimeStep(bool& value) = 0;
    virtual int GetEnableManualTimeStepFreezing(bool& value) = 0;
    virtual int GetStopCalculationConvergedInTransient(bool& value) = 0;
    virtual int GetGravitation(bool& value) = 0;
    // The reference binds to a signed char and to nothing else: passing an int or a plain char
    // variable doesn't compile.
    virtual int GetSolverRefinementLevel(signed char& value) = 0;
    virtual int GetCADVersionInfo(CQRDString& value) = 0;
    // The six sides are separate int arguments of one type, so two swapped arguments still
    // compile. Keep the numbering of the sides in order.
    virtual int GetComputationalDomainSidesBCTypes(int& side1, int& side2, int& side3, int& side4,
                                                   int& side5, int& side6) = 0;
    // The 6 in the brackets isn't enforced, because an array argument is passed as a pointer. The
    // caller must provide room for six doubles.
    virtual int GetComputationalDomainSize(double size[6]) = 0;
    // The count comes out separately because the shared array has no size of its own. The same
    // holds one level down: each record has its own bodies array with its own bodyCount.
    virtual int GetGeometry(boost::shared_array<QRDProjectProperties::Geometry>& records,
                            int& count) = 0;
    virtual int GetDisabledBodiesIDs(qrd_shared_array<_GUID>& value) = 0;
    virtual int GetResultResolution(unsigned& value) = 0;
    virtual int GetMinimalGapSize(double& value) = 0;
    virtual int GetMinimalWallThickness(double& value) = 0;
    virtual int GetManualSolverRefinement(bool& value) = 0;
    virtual int GetDBSolidsEntryCount(int& count) = 0;
    virtual int GetProjectUUID(CQRDString& value) = 0;
    virtual int GetStartFldName(CQRDString& value) = 0;
    virtual int GetNewCalcStartCptName(CQRDString& value) = 0;
    virtual int GetIsHumidityInProject(bool& value) = 0;
    virtual int GetRadiationModel(int& value) = 0;
    virtual int GetEnvironmentRadiationEnabled(bool& value) = 0;
    virtual int GetEnviromentSpectrumUUID(CQRDString& value) = 0;
    virtual int GetPostModelName(CQRDString& value) = 0;
    virtual int GetPostConfigName(CQRDString& value) = 0;
    virtual int GetProjectName(CQRDString& value) = 0;
    virtual int GetIsRefDensityUsedForCalcWithGravity(bool& value) = 0;
    // Takes the GUID as text, the same type GetSolidGUIDs hands out, so its entries can be passed
    // on without conversion.
    virtual int GetSolidNameByGUID(const CQRDString& guid, CQRDString& name) = 0;
    virtual int GetProjectFluids(qrd_shared_array<CQRDString>& guids) = 0;
    virtual int GetSolidGUIDs(qrd_shared_array<CQRDString>& guids) = 0;
    // Asks for a name, whereas GetProjectFluids hands out GUIDs. Both are CQRDString, so the
    // compiler won't notice when one is passed for the other.
    virtual int GetIsDefaultFluid(const CQRDString& name, bool& value) = 0;
    // The database getters from here on replace a shared pointer owned by the caller. The caller
    // shares ownership of what it receives; test both the status and the pointer before using it.
    virtual int GetDBGases(boost::shared_ptr<IQRDEDBGases>& out) = 0;
    virtual int GetDBLiquids(boost::shared_ptr<IQRDEDBLiquids>& out) = 0;
    virtual int GetDBSteams(boost::shared_ptr<IQRDEDBSteams>& out) = 0;
    virtual int GetDBNNLiquids(boost::shared_ptr<IQRDEDBNonNewtonianLiquids>& out) = 0;
    virtual int GetDBCompLiquids(boost::shared_ptr<IQRDEDBCompressibleLiquids>& out) = 0;
    virtual int GetDBRealGases(boost::shared_ptr<IQRDEDBRealGases>& out) = 0;
    virtual int GetDBSolids(boost::shared_ptr<IQRDEDBSolids>& out) = 0;
    virtual int GetDBFanCurves(boost::shared_ptr<IQRDEDBFans>& out) = 0;
    virtual int GetDBElResistances(boost::shared_ptr<IQRDEDBElectricalResistancies>& out) = 0;
    virtual int GetDBPorousMedia(boost::shared_ptr<IQRDEDBPorousCollection>& out) = 0;
    virtual int GetDBPCBs(boost::shared_ptr<IQRDEDBPCBs>& out) = 0;
    virtual int GetDBPerforatedPlates(boost::shared_ptr<IQRDEDBPerfPlates>& out) = 0;
    virtual int GetDBContactConductances(boost::shared_ptr<IQRDEDBContactConductancies>& out) = 0;
    virtual int GetDBPeltiers(boost::shared_ptr<IQRDEDBPeltiers>& out) = 0;
    virtual int GetDBCombustibles(boost::shared_ptr<IQRDEDBCombustibles>& out) = 0;
    // The name speaks of media, but the collection handed out is the one for radiative surfaces.
    virtual int GetDBRadiativeMedia(boost::shared_ptr<IQRDEDBRadiativeSurfaces>& out) = 0;
    virtual int GetRealGasWithPhaseChange(bool& value) = 0;
    // The faces come back in one flat array beside the conditions, not as a list for each
    // condition. Both arrays are outputs of the same call, so keep them together and don't mix
    // results of different calls.
    virtual int GetBoundaryConditions(
        const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
        qrd_shared_array<boost::shared_ptr<IQRDBoundaryCondition>>& bcs,
        qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& faces) = 0;
    // The output array comes before the geometry here, the reverse of GetBoundaryConditions. The
    // types differ, so a mix-up between the two fails to compile.
    virtual int GetPeltierElements(
        qrd_shared_array<boost::shared_ptr<IQRDPeltierElement>>& elements,
        const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb) = 0;
    virtual int GetContactResistances(
        const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
        qrd_shared_array<boost::shared_ptr<IQRDContResist>>& resistances,
        qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& faces) = 0;
    virtual int GetHeatPipes(qrd_shared_array<boost::shared_ptr<IQRDHeatPipe>>& heatPipes,
                             const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb) = 0;
    // A contact can involve faces as well as bodies, so this call fills three arrays: the contacts
    // and one for each kind of geometry.
    virtual int GetElectricalContacts(
        const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
        qrd_shared_array<boost::shared_ptr<IQRDElectricalContactFeature>>& contacts,
        qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& faces,
        qrd_shared_array<boost::shared_ptr<IQRDSlvBody>>& bodies) = 0;
    virtual int GetPerforatedPlates(
        const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
        qrd_shared_array<boost::shared_ptr<IQRDPerforatedPlateFeature>>& plates,
        qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& faces) = 0;
    // Inlet and outlet faces have the same array type, so swapping the last two arguments compiles
    // and reverses the meaning of the result.
    virtual int GetFans(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                        qrd_shared_array<boost::shared_ptr<IQRDFan>>& fans,
                        qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& inletFaces,
                        qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& outletFaces) = 0;
    virtual int GetRegions(qrd_shared_array<boost::shared_ptr<IQRDRegion>>& regions,
                           const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb) = 0;
    virtual int GetSurfaceSources(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                                  qrd_shared_array<boost::shared_ptr<IQRDSurfaceSource>>& sources,
                                  qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& faces) = 0;
    // The bool stands between the geometry and the output arrays. Numbers and pointers convert to
    // bool without an error, so check this argument when changing a call.
    virtual int GetInitialConditions(
        const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb, bool onlyKnownBodies,
        qrd_shared_array<boost::shared_ptr<IQRDInitialCondition>>& conditions,
        qrd_shared_array<boost::shared_ptr<IQRDSlvBody>>& bodies,
        qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& faces) = 0;
    virtual int GetZoomingBCs(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                              qrd_shared_array<boost::shared_ptr<IQRDResultsTranslationBC>>& bcs,
                              qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& faces) = 0;
    virtual int GetVolumeSources(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                                 bool onlyKnownBodies,
                                 qrd_shared_array<boost::shared_ptr<IQRDVolumeSource>>& sources,
                                 qrd_shared_array<boost::shared_ptr<IQRDSlvBody>>& bodies) = 0;
    // Hands out the media's GUID texts in an array of their own, beside the features and the
    // bodies.
    virtual int GetPorousFeatures(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                                  qrd_shared_array<boost::shared_ptr<IQRDPorousFeature>>& features,
                                  qrd_shared_array<CQRDString>& porousMediumGuids,
                                  qrd_shared_array<boost::shared_ptr<IQRDSlvBody>>& bodies) = 0;
    virtual int GetLEDs(qrd_shared_array<boost::shared_ptr<IQRDLed>>& leds,
                        const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb) = 0;
    virtual int GetProjectFluidsCount(int& count) = 0;
    virtual int GetAmbientParameters(boost::shared_ptr<IQRDAmbientParameters>& out) = 0;
    virtual int GetConvergenceOptions(boost::shared_ptr<IQRDConvergenceOptions>& out) = 0;
    virtual int GetFlowOpeningFaceIds(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                                      qrd_shared_array<int>& ids) = 0;
    // These are topology faces, a different interface from the solver faces most feature readers
    // hand out, so the two can't share an array.
    virtual int GetFlowOpeningFaces(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                                    qrd_shared_array<boost::shared_ptr<IQRDTopolFace>>& faces) = 0;
    // Gives the same kind of result as GetFlowOpeningFaceIds, but lets the caller choose through
    // useFaceData.
    virtual int CollectFlowOpeningFaceIds(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                                          bool useFaceData, qrd_shared_array<int>& ids) = 0;
    virtual int GetBoundaryConditionFaceIds(
        const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb, qrd_shared_array<int>& ids) = 0;
    // Despite the plural name, one call hands out one condition for one geometry index. A caller
    // that needs several has to loop.
    virtual int GetMaterialConditions(int geometryIndex,
                                      boost::shared_ptr<IQRDMaterialCondition>& condition) = 0;
    virtual int GetRadiationBCs(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                                qrd_shared_array<boost::shared_ptr<IQRDRadiationBC>>& bcs,
                                qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& faces) = 0;
    // A kind outside 0 to 2 isn't refused: the call returns eOK with an empty array. An empty
    // result therefore doesn't prove that the project has no global goals.
    virtual int GetGlobalGoals(int goalAnalysisKind,
                               qrd_shared_array<boost::shared_ptr<IQRDGlobalGoal>>& goals) = 0;
    // The geometry database is required, because the faces of each goal are looked up in it. Faces
    // are gathered for the goals that pass the kind filter.
    virtual int GetSurfaceGoals(int goalAnalysisKind,
                                const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                                qrd_shared_array<boost::shared_ptr<IQRDSurfaceGoal>>& goals,
                                qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& faces) = 0;
    // onlyKnownBodies is handed to the reading of the body selection and plays no part in choosing
    // goals, so a goal that passes the kind filter is listed whatever the flag says.
    virtual int GetVolumeGoals(int goalAnalysisKind,
                               const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                               bool onlyKnownBodies,
                               qrd_shared_array<boost::shared_ptr<IQRDVolumeGoal>>& goals,
                               qrd_shared_array<boost::shared_ptr<IQRDSlvBody>>& bodies) = 0;
    virtual int GetPointGoals(int goalAnalysisKind,
                              qrd_shared_array<boost::shared_ptr<IQRDPointGoal>>& goals) = 0;
    virtual int GetNodalGoals(int goalAnalysisKind,
                              qrd_shared_array<boost::shared_ptr<IQRDNodalGoal>>& goals) = 0;
    // Takes no analysis kind because equation goals aren't filtered. The array isn't in the order
    // of the project's section, so don't use a position in it to find the item there.
    virtual int GetEquationGoals(qrd_shared_array<boost::shared_ptr<IQRDEquationGoal>>& goals) = 0;
    virtual int GetRegionFaceIds(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                                 qrd_shared_array<int>& ids) = 0;
    // Axis and point are both passed as pointers to double, so the compiler checks neither their
    // length nor their order. The caller provides three elements for each.
    virtual int GetGlobalRotateCoordSystem(double& omega, double axis[3], double point[3]) = 0;
    virtual int GetRotateRegions(
        qrd_shared_array<boost::shared_ptr<IQRDRotationRegion>>& regions) = 0;
    virtual int GetSolarRadiationEnabled(bool& value) = 0;
    virtual int GetSolarRadiationType(unsigned& value) = 0;
    // Seven numbers and two vectors come out, with latitude, date and time next to each other as
    // plain doubles. Swapped arguments compile, so follow the order exactly.
    virtual int GetSolarRadiationParameters(double& latitude, double& date, double& time,
                                            double zenith[3], double north[3], double& angle,
                                            double& cloudiness, double& heightAboveSea,
                                            double& turbidityFactor) = 0;
    // Of the bounds written here the compiler keeps just the inner 3 of vectors; the 21, the 2 and
    // the 6 are dropped when the arrays become pointers. The three counts are how the called code
    // learns the sizes, so they must match the arrays really passed.
    virtual int GetSatelliteSolarRadParameters(double values[21], double vectors[2][3],
                                               int types[6], int valueCount, int vectorCount,
                                               int typeCount) = 0;
    virtual int GetProjectExcelParam(const int& type, boost::shared_ptr<IQRDExcelParam>& param) = 0;
    // Looks up by a text reference and gives two results, the GUID of a feature and the parameter
    // itself.
    virtual int GetExcelParamByReference(const wchar_t* reference, CQRDString& featureGUID,
                                         boost::shared_ptr<IQRDExcelParam>& param) = 0;
    // Four operations hand out this element type: this one, GetFEMLocalMeshes, GetFEMMeshRegions
    // and GetEMLocalMeshes. The array type doesn't show which mesh the settings are for, so keep
    // the results apart.
    virtual int GetLocalMeshes(
        const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
        qrd_shared_array<boost::shared_ptr<IQRDLocalMeshSettings>>& meshes) = 0;
    virtual int GetInsulatorBodiesIDs(qrd_shared_array<_GUID>& value) = 0;
    virtual int GetWavelengthScopes(qrd_shared_array<double>& scopes, bool& flag) = 0;
    virtual int GetHeatTransferInSolidsOnly(bool& value) = 0;
    virtual int GetHeatTransfer(bool& value) = 0;
    virtual int GetCompressibility(bool& value) = 0;
    virtual int GetAmbientFlowType(unsigned& value) = 0;
    virtual int GetRotateCoordSystem(unsigned& value) = 0;
    virtual int GetSupportVersion(bool& value) = 0;
    virtual int GetJouleHeating(bool& value) = 0;
    virtual int GetIsCavitationInProject(bool& value) = 0;
    virtual int GetObsoleteAttribute(bool& value) = 0;
    // The product comes out as a number and not as text, in spite of the name.
    virtual int GetProductName(int& value) = 0;
    virtual int GetRadiationEnabled(bool& value) = 0;
    virtual int GetUVGIEnabled(bool& value) = 0;
    virtual int GetIsSteamInProject(bool& value) = 0;
    virtual int GetIsRealGasInProject(bool& value) = 0;
    virtual int GetIsPorousInProject(bool& value) = 0;
    // Holds a slot of the table. Deleting it would move GetIsCombustibleInProject and the
    // operations after it up by one place; the second reserved operation does the same for those
    // behind it.
    virtual int ReservedOperation1() = 0;
    virtual int GetIsCombustibleInProject(bool& value) = 0;
    virtual int ReservedOperation2() = 0;
    virtual int GetRadiationSources(
        const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb, int kind,
        qrd_shared_array<boost::shared_ptr<IQRDRadiationSource>>& sources,
        qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& faces) = 0;
    virtual int GetDBRadiationSpectrums(boost::shared_ptr<IQRDEDBRadiationSpectrums>& out) = 0;
    virtual int GetNetworkAssemblies(
        const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
        qrd_shared_array<boost::shared_ptr<IQRDNetworkAssemblyFeature>>& assemblies) = 0;
    virtual int GetPDoFROMs(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                            qrd_shared_array<boost::shared_ptr<IQRDPDoFROMFeature>>& roms) = 0;
    virtual int GetDBTracers(boost::shared_ptr<IQRDEDBTracers>& out) = 0;
    virtual int GetTracerStudies(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                                 qrd_shared_array<boost::shared_ptr<IQRDTracerStudy>>& studies) = 0;
    // Four tracer readers take the study's id as a raw wide-character pointer. When it comes from
    // a CQRDString's c_str(), that string has to outlive the call. This reader and the one for
    // volume sources also hand out bodies; the other two give just the features.
    virtual int GetTracerInitialConditions(
        const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb, const wchar_t* studyUuid,
        qrd_shared_array<boost::shared_ptr<IQRDTracerInitialCondition>>& conditions,
        qrd_shared_array<boost::shared_ptr<IQRDSlvBody>>& bodies) = 0;
    virtual int GetTracerSurfaceSources(
        const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb, const wchar_t* studyUuid,
        qrd_shared_array<boost::shared_ptr<IQRDTracerSurfaceSource>>& sources) = 0;
    virtual int GetTracerVolumeSources(
        const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb, const wchar_t* studyUuid,
        qrd_shared_array<boost::shared_ptr<IQRDTracerVolumeSource>>& sources,
        qrd_shared_array<boost::shared_ptr<IQRDSlvBody>>& bodies) = 0;
    virtual int GetTracerWallConditions(
        const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb, const wchar_t* studyUuid,
        qrd_shared_array<boost::shared_ptr<IQRDTracerWallCondition>>& conditions) = 0;
    virtual int GetReferenceParameters(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                                       boost::shared_ptr<IQRDReferenceParameters>& out) = 0;
    virtual int GetWarning(int n, CQRDString& name, CQRDString& commentFormat) = 0;
    // Two arrays of numbers and three of texts, with equal types side by side. The last two are
    // conversions in opposite directions, so swapping them compiles but inverts the conversion.
    virtual int GetUnitsSystem(qrd_shared_array<int>& units, qrd_shared_array<int>& precisions,
                               qrd_shared_array<CQRDString>& customNames,
                               qrd_shared_array<CQRDString>& customSi2Unit,
                               qrd_shared_array<CQRDString>& customUnit2Si) = 0;
    virtual int GetDBLEDs(boost::shared_ptr<IQRDEDBLeds>& out) = 0;
    // Returns the setting itself with no status, so the caller can't tell a false that was stored
    // from one given because nothing could be read.
    virtual bool GetSaveGoals() = 0;
    virtual bool GetSaveMonorunData() = 0;
    virtual int GetAmbientParam1227Flag(bool& value) = 0;
    virtual int GetAmbientParam1228Flag(bool& value) = 0;
    virtual int GetFilmConditions(
        const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
        qrd_shared_array<boost::shared_ptr<IQRDFilmCondition>>& conditions) = 0;
    virtual int GetAmbientParam1304Flag(bool& value) = 0;
    // The results are solver faces, although the name speaks of nodes.
    virtual int GetMRAveragingNodes(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                                    qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& faces) = 0;
    virtual int GetMR1DHTRuns(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                              qrd_shared_array<boost::shared_ptr<IQRD1DHTChain>>& runs) = 0;
    virtual int GetAmbientParam1307Flag(bool& value) = 0;
    // Gives a yes or no, while GetAmbientParam1314Value below hands out the number itself.
    virtual int GetAmbientParam1313IsOne(bool& value) = 0;
    virtual int GetAmbientParam1314Value(double& value) = 0;
    virtual int GetAmbientParam999PathToFile(CQRDString& value) = 0;
    virtual int GetUsingNGK(bool& value) = 0;
    virtual int GetUsingUNM(bool& value) = 0;
    virtual int GetUsingFastSim(bool& value) = 0;
    virtual int GetOneDElements(bool& value) = 0;
    // The record of std::string objects crosses the table by value. Host and model must therefore
    // be built with matching standard library layouts and compatible memory allocation. The same
    // goes for the vector GetMR1DHTRunIds returns.
    virtual SOneDNetworkTexts GetOneDElementsNetwork() = 0;
    virtual std::vector<int> GetMR1DHTRunIds() = 0;
    virtual bool GetUsingBooleanOpInMesher() = 0;
    virtual bool GetExcludeCavitiesWithoutFlowConditions() = 0;
    // Takes the task's text itself, where LoadFromFile takes a path. Both parameters are const
    // wchar_t*, so passing one for the other compiles.
    virtual int LoadFromText(const wchar_t* text) = 0;
    virtual int GetIsParam1325InProject(bool& value) = 0;
    virtual int GetDBMembranes(boost::shared_ptr<IQRDEDBMembranes>& out) = 0;
    // Hands out membranes as features of the project, while GetDBMembranes above hands out the
    // collection of database entries. Batteries and IGBTs follow with the same pair.
    virtual int GetMembranes(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                             qrd_shared_array<boost::shared_ptr<IQRDMembrane>>& membranes) = 0;
    virtual int GetBatteries(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                             qrd_shared_array<boost::shared_ptr<IQRDBattery>>& batteries) = 0;
    virtual int GetDBBatteries(boost::shared_ptr<IQRDEDBBatteries>& out) = 0;
    virtual int GetIGBTs(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                         qrd_shared_array<boost::shared_ptr<IQRDIGBT>>& igbts) = 0;
    virtual int GetDBIGBTs(boost::shared_ptr<IQRDEDBIGBTs>& out) = 0;
    virtual int GetAmbientParam1360Flag(bool& value) = 0;
    // The switch and the number come out together. Look at enabled before using value.
    virtual int GetAmbientParam1362Settings(bool& enabled, double& value) = 0;
    virtual int GetUserParameters(
        qrd_shared_array<boost::shared_ptr<IQRDExcelParam>>& parameters) = 0;
    virtual int GetFMURelations(qrd_shared_array<fmu_cosimulation::relation>& relations) = 0;
    virtual int GetFMUs(qrd_shared_array<fmu_cosimulation::info>& fmus) = 0;
    virtual int GetAdvancedPCBs(qrd_shared_array<boost::shared_ptr<IQRDUNMNA>>& pcbs) = 0;
    // The bytes can include zeros, so take the length from the array and don't treat the data as a
    // text that ends at the first zero.
    virtual int GetParticleStudyBinary(qrd_shared_array<char>& data) = 0;
    virtual int GetIsUseParticleMassExchange(bool& value) = 0;
    virtual int GetNearAndFarFieldItems(qrd_shared_array<qrd_rpr::SNearAndFarFieldItem>& items) = 0;
    // Returns the pointer directly with no status beside it, so test it for null before use.
    virtual boost::shared_ptr<qrd_rpr::IQRD_NearAndFarField> GetNearAndFarField() = 0;
    virtual int GetSlvNearAndFarField(bool& value) = 0;
    virtual int GetElectricalElements(
        const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
        qrd_shared_array<boost::shared_ptr<IQRDElectricalElement>>& elements) = 0;
    virtual int GetDBIVCurves(boost::shared_ptr<IQRDEDBIVCurves>& out) = 0;
    virtual int GetExportROM(boost::shared_ptr<IQRDExportROM>& out) = 0;
    // Returns the type with no status. IsGoalForAnalysis casts it to FEM_AnalysisTypes and asks
    // again for each goal under kind 2, so the number has to be a value of that enumeration, and a
    // slow answer would slow the goal readers.
    virtual int GetFEMAnalysisType() = 0;
    virtual bool GetFluidFlow() = 0;
    virtual bool GetElectromagnetism() = 0;
    virtual int GetFEMBCs(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                          qrd_shared_array<boost::shared_ptr<IQRDFEMBC>>& bcs) = 0;
    virtual int GetFEMLocalMeshes(
        const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
        qrd_shared_array<boost::shared_ptr<IQRDLocalMeshSettings>>& meshes) = 0;
    virtual bool GetIsFlowAnalysis() = 0;
    virtual int GetFEMMeshRegions(
        const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
        qrd_shared_array<boost::shared_ptr<IQRDLocalMeshSettings>>& regions) = 0;
    virtual int GetEMLocalMeshes(
        const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
        qrd_shared_array<boost::shared_ptr<IQRDLocalMeshSettings>>& meshes) = 0;
    virtual SEMDomainInfo GetEMDomain() = 0;
    // The result is a bool and not one of the status codes. Comparing it with eOK would compile
    // but wouldn't test what it does elsewhere. GetExportProjectToNastran below has the same form.
    virtual bool GetEMTimeHarmonic(SEMTimeHarmonicSettings& value) = 0;
    virtual bool GetExportProjectToNastran(SNastranExportPaths& value) = 0;
    virtual bool GetCHTOnUNM() = 0;
    virtual int GetFEMContacts(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                               qrd_shared_array<boost::shared_ptr<IQRDFEMContact>>& contacts) = 0;
    virtual int GetVersionType() = 0;
    virtual bool GetUsingSolverBRP() = 0;
    // Returns a narrow text, where CQRDString is used elsewhere in the table. As this is the last
    // slot, an operation added after it leaves the places of the existing ones unchanged.
    virtual CQRDStringA GetPEP() = 0;
};

namespace QRDLoadingFromConfig {

// A new, empty project on every call; the caller owns it.
QRD_API boost::shared_ptr<IQRDProjectProperties> Instance();

}  // namespace QRDLoadingFromConfig
