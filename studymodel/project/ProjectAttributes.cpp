// The plain attributes of the task file's root element, read from the tree on
// every call. Each operation is one row of the table below.
#include <string>
#include <vector>

#include "QRDLog.h"
#include "features/QRDFeatureHelpers.h"
#include "project/CProject.h"

namespace {

typedef CQRDProjectSettings Node;

// --- readers: one per output type, over the node's typed getters -----------

bool ReadFlag(const Node& node, const wchar_t* key, bool& out) { return node.GetBool(key, out); }

// Passes the caller's variable straight to the getter, so on a miss its content is whatever the
// getter left there.
bool ReadInteger(const Node& node, const wchar_t* key, int& out) { return node.GetInt(key, out); }

// An unsigned output takes the bits of the signed value: -1 reads as 2^32 - 1.
bool ReadBits(const Node& node, const wchar_t* key, unsigned& out) {
    // The local keeps the caller's output unchanged when the read fails; the cast happens only
    // after a hit.
    int value = 0;
    if (!node.GetInt(key, value)) return false;
    out = static_cast<unsigned>(value);
    return true;
}

// The low 8 bits of a 32-bit integer text.
bool ReadLowByte(const Node& node, const wchar_t* key, signed char& out) {
    // Plain char may be signed or unsigned depending on the platform, so the cast fixes the sign:
    // a text of 200 gives -56, and 300 gives 44, the low byte of 0x12C.
    char value = 0;
    if (!node.GetChar(key, value)) return false;
    out = static_cast<signed char>(value);
    return true;
}

// Has the same parameter pattern as the other readers, which lets a table row hold any of them as
// a plain function pointer.
bool ReadNumber(const Node& node, const wchar_t* key, double& out) {
    return node.GetDouble(key, out);
}

bool ReadText(const Node& node, const wchar_t* key, CQRDString& out) {
    return node.GetString(key, out);
}

// Status: the result tells, the output holds what the reader left.
// Logged: always 0; a miss gives the default and one level-2 record.
// Value: the value itself, the default on a miss.
enum class Shape { Status, Logged, Value };

// An aggregate filled by position, so the order of the fields is part of the table's syntax: a new
// field belongs at the end, with a default, or every row below has to change.
template <typename T>
struct AttributeRow {
    const wchar_t* key;
    // The type of the output is part of the pointer's signature, so a row of bool with the reader
    // for int does not compile.
    bool (*read)(const Node&, const wchar_t*, T&);
    Shape shape;
    // Value-initialised, and no row in the table overrides it: the default in use is false, 0 or
    // an empty text, according to the type.
    T fallback{};
    // Matters for Status rows only; the other two shapes report eOK on a miss.
    int missing = eFailed;
};

// Called by Read after the default has been stored. For the key HeatTransfer the record says
// "Attribute HeatTransfer was not found in task file".
void LogMissing(const wchar_t* key) {
    CQRDString text;
    text.Format(L"Attribute %s was not found in task file", key);
    qrd_log::write(eQRDLogError, text.c_str(), &LogModuleMarker);
}

// Runs the row's reader on the root node and lets the shape decide what a miss means. A hit is eOK
// for every shape, so the fallback, the log record and the missing status come into play only when
// the reader returns false.
template <typename T>
int Read(const Node& root, const AttributeRow<T>& row, T& out) {
    // Gives Value rows a defined output before the reader runs. The other shapes are not preset,
    // so the reader sees what the caller passed in.
    if (row.shape == Shape::Value) out = row.fallback;
    if (row.read(root, row.key, out)) return eOK;
    // Status rows leave the output alone here, so a caller must check the result before using the
    // value.
    switch (row.shape) {
        case Shape::Status:
            return row.missing;
        case Shape::Logged:
            // Assigned after the failed read, because a reader may have written to the output
            // before it gave up.
            out = row.fallback;
            LogMissing(row.key);
            return eOK;
        case Shape::Value:
            out = row.fallback;
            return eOK;
    }
    // Reached only by a shape outside the three enumerators; it also gives every path a return
    // value.
    return row.missing;
}

// Drops the status, which loses nothing for Value rows since Read returns eOK for them on a hit
// and on a miss. A Status row passed here would hide its failure from the caller.
template <typename T>
T Value(const Node& root, const AttributeRow<T>& row) {
    T out = row.fallback;
    Read(root, row, out);
    return out;
}

// --- the table: key, reader, shape[, default, status when missing] ----------

const AttributeRow<unsigned> kProblemType{L"ProblemType", ReadBits, Shape::Status};
// The Status group starts with the row above and runs to kSlvNearAndFarField. Each leaves out the
// last two fields, except the spectrum UUID, and so reports eFailed on a miss.
const AttributeRow<unsigned> kPerformanceMonitoring{L"PerformanceMonitoring", ReadBits,
                                                    Shape::Status};
const AttributeRow<bool> kTransient{L"Transient", ReadFlag, Shape::Status};
const AttributeRow<bool> kWallSlipping{L"WallSlipping", ReadFlag, Shape::Status};
const AttributeRow<bool> kEnableManualTimeStep{L"EnableManualTimeStep", ReadFlag, Shape::Status};
const AttributeRow<bool> kEnableManualTimeStepFreezing{L"EnableManualTimeStepFreezing", ReadFlag,
                                                       Shape::Status};
const AttributeRow<bool> kStopCalculationConvergedInTransient{
    L"StopCalculationConvergedInTransient", ReadFlag, Shape::Status};
// The one row that goes through ReadLowByte, so the result is confined to -128 to 127 whatever
// number the text holds.
const AttributeRow<signed char> kSolverRefinementLevel{L"SolverRefinementLevel", ReadLowByte,
                                                       Shape::Status};
const AttributeRow<unsigned> kResultResolution{L"ResultResolution", ReadBits, Shape::Status};
const AttributeRow<double> kMinimalGapSize{L"MinimalGapSize", ReadNumber, Shape::Status};
const AttributeRow<double> kMinimalWallThickness{L"MinimalWallThickness", ReadNumber,
                                                 Shape::Status};
const AttributeRow<bool> kManualSolverRefinement{L"ManualSolverRefinement", ReadFlag,
                                                 Shape::Status};
const AttributeRow<CQRDString> kProjectUUID{L"ProjectUUID", ReadText, Shape::Status};
const AttributeRow<CQRDString> kStartFldName{L"StartFldName", ReadText, Shape::Status};
const AttributeRow<CQRDString> kNewCalcStartCptName{L"NewCalcStartCptName", ReadText,
                                                    Shape::Status};
const AttributeRow<bool> kEnvironmentRadiationEnabled{L"EnvironmentRadiationEnabled", ReadFlag,
                                                      Shape::Status};
// The key has to match the attribute in the task file letter by letter, so its spelling must stay.
// The empty braces keep the default and are needed only to reach the last field, which makes a
// miss eNotFound instead of eFailed.
const AttributeRow<CQRDString> kEnviromentSpectrumUUID{
    L"EnviromentSpectrumUUID", ReadText, Shape::Status, {}, eNotFound};
const AttributeRow<CQRDString> kPostModelName{L"PostModelName", ReadText, Shape::Status};
const AttributeRow<CQRDString> kPostConfigName{L"PostConfigName", ReadText, Shape::Status};
const AttributeRow<CQRDString> kProjectName{L"ProjectName", ReadText, Shape::Status};
const AttributeRow<bool> kIsRefDensityUsedForCalcWithGravity{L"IsRefDensityUsedForCalcWithGravity",
                                                             ReadFlag, Shape::Status};
const AttributeRow<bool> kRealGasWithPhaseChange{L"RealGasWithPhaseChange", ReadFlag,
                                                 Shape::Status};
// Some keys carry an underscore that the constant and the getter lack, as here; the literal is
// what is looked up, so it cannot be derived from the getter's name.
const AttributeRow<bool> kSolarRadiationEnabled{L"SolarRadiation_Enabled", ReadFlag, Shape::Status};
const AttributeRow<unsigned> kSolarRadiationType{L"SolarRadiation_Type", ReadBits, Shape::Status};
const AttributeRow<bool> kHeatTransferInSolidsOnly{L"HeatTransferInSolidsOnly", ReadFlag,
                                                   Shape::Status};
const AttributeRow<unsigned> kRotateCoordSystem{L"RotateCoordSystem", ReadBits, Shape::Status};
const AttributeRow<bool> kSupportVersion{L"SupportVersion", ReadFlag, Shape::Status};
const AttributeRow<bool> kJouleHeating{L"JouleHeating", ReadFlag, Shape::Status};
// Read as an integer in spite of its name, so a text that is no number counts as a miss.
const AttributeRow<int> kProductName{L"ProductName", ReadInteger, Shape::Status};
const AttributeRow<bool> kRadiationEnabled{L"RadiationEnabled", ReadFlag, Shape::Status};
const AttributeRow<bool> kUVGIEnabled{L"UVGI_Enabled", ReadFlag, Shape::Status};
const AttributeRow<bool> kIsSteamInProject{L"IsSteamInProject", ReadFlag, Shape::Status};
const AttributeRow<bool> kIsRealGasInProject{L"IsRealGasInProject", ReadFlag, Shape::Status};
const AttributeRow<bool> kIsCombustibleInProject{L"IsCombustibleInProject", ReadFlag,
                                                 Shape::Status};
const AttributeRow<bool> kUsingNGK{L"UsingNGK", ReadFlag, Shape::Status};
const AttributeRow<bool> kUsingUNM{L"UsingUNM", ReadFlag, Shape::Status};
const AttributeRow<bool> kUsingFastSim{L"UsingFastSim", ReadFlag, Shape::Status};
const AttributeRow<bool> kOneDElements{L"OneD_Elements", ReadFlag, Shape::Status};
const AttributeRow<bool> kIsUseParticleMassExchange{L"IsUseParticleMassExchange", ReadFlag,
                                                    Shape::Status};
const AttributeRow<bool> kSlvNearAndFarField{L"SlvNearAndFarField", ReadFlag, Shape::Status};
// The Logged group starts here and ends with kCompressibility. Their getters return eOK even when
// the attribute is absent, and the log record is the only sign that the default was used.
const AttributeRow<unsigned> kFlowSpaceType{L"FlowSpaceType", ReadBits, Shape::Logged};
const AttributeRow<bool> kHypersonicFlow{L"HypersonicFlow", ReadFlag, Shape::Logged};
const AttributeRow<bool> kGravitation{L"Gravitation", ReadFlag, Shape::Logged};
const AttributeRow<CQRDString> kCADVersionInfo{L"CADVersionInfo", ReadText, Shape::Logged};
const AttributeRow<bool> kHeatTransfer{L"HeatTransfer", ReadFlag, Shape::Logged};
const AttributeRow<bool> kCompressibility{L"Compressibility", ReadFlag, Shape::Logged};
// The Value group starts here and runs to the end of the table. It serves the getters that return
// the value directly and have no status to report.
const AttributeRow<bool> kSaveGoals{L"SaveGoals", ReadFlag, Shape::Value};
const AttributeRow<bool> kSaveMonorunData{L"SaveMonorunData", ReadFlag, Shape::Value};
const AttributeRow<bool> kUsingBooleanOpInMesher{L"UsingBooleanOpInMesher", ReadFlag, Shape::Value};
const AttributeRow<bool> kExcludeCavitiesWithoutFlowConditions{
    L"ExcludeCavitiesWithoutFlowConditions", ReadFlag, Shape::Value};
const AttributeRow<int> kFEMAnalysisType{L"FEMAnalysisType", ReadInteger, Shape::Value};
const AttributeRow<bool> kElectromagnetism{L"Electromagnetism", ReadFlag, Shape::Value};
const AttributeRow<bool> kCHTOnUNM{L"CHT_On_UNM", ReadFlag, Shape::Value};
const AttributeRow<int> kVersionType{L"VersionType", ReadInteger, Shape::Value};
const AttributeRow<bool> kUsingSolverBRP{L"UsingSolverBRP", ReadFlag, Shape::Value};

}  // namespace

// The type is deduced from both the row and the argument, so this and the getters below compile
// only if the row's type equals the output's type exactly; changing one means changing the other.
int CProject::GetProblemType(unsigned& value) { return Read(m_rootSettings, kProblemType, value); }
int CProject::GetPerformanceMonitoring(unsigned& value) {
    return Read(m_rootSettings, kPerformanceMonitoring, value);
}
int CProject::GetTransient(bool& value) { return Read(m_rootSettings, kTransient, value); }
int CProject::GetWallSlipping(bool& value) { return Read(m_rootSettings, kWallSlipping, value); }
int CProject::GetEnableManualTimeStep(bool& value) {
    return Read(m_rootSettings, kEnableManualTimeStep, value);
}
int CProject::GetEnableManualTimeStepFreezing(bool& value) {
    return Read(m_rootSettings, kEnableManualTimeStepFreezing, value);
}
int CProject::GetStopCalculationConvergedInTransient(bool& value) {
    return Read(m_rootSettings, kStopCalculationConvergedInTransient, value);
}
// Texts beyond the range of a signed byte wrap instead of failing, so eOK does not prove that the
// number in the file was small.
int CProject::GetSolverRefinementLevel(signed char& value) {
    return Read(m_rootSettings, kSolverRefinementLevel, value);
}
int CProject::GetResultResolution(unsigned& value) {
    return Read(m_rootSettings, kResultResolution, value);
}
// On a miss the result is eFailed and no default is stored; a caller that wants one has to set it
// after checking the status.
int CProject::GetMinimalGapSize(double& value) {
    return Read(m_rootSettings, kMinimalGapSize, value);
}
int CProject::GetMinimalWallThickness(double& value) {
    return Read(m_rootSettings, kMinimalWallThickness, value);
}
int CProject::GetManualSolverRefinement(bool& value) {
    return Read(m_rootSettings, kManualSolverRefinement, value);
}
int CProject::GetProjectUUID(CQRDString& value) {
    return Read(m_rootSettings, kProjectUUID, value);
}
int CProject::GetStartFldName(CQRDString& value) {
    return Read(m_rootSettings, kStartFldName, value);
}
int CProject::GetNewCalcStartCptName(CQRDString& value) {
    return Read(m_rootSettings, kNewCalcStartCptName, value);
}
int CProject::GetEnvironmentRadiationEnabled(bool& value) {
    return Read(m_rootSettings, kEnvironmentRadiationEnabled, value);
}
// A caller that compares with eFailed would overlook an absent attribute here, since this row
// reports eNotFound; comparing with eOK covers both.
int CProject::GetEnviromentSpectrumUUID(CQRDString& value) {
    return Read(m_rootSettings, kEnviromentSpectrumUUID, value);
}
int CProject::GetPostModelName(CQRDString& value) {
    return Read(m_rootSettings, kPostModelName, value);
}
int CProject::GetPostConfigName(CQRDString& value) {
    return Read(m_rootSettings, kPostConfigName, value);
}
int CProject::GetProjectName(CQRDString& value) {
    return Read(m_rootSettings, kProjectName, value);
}
int CProject::GetIsRefDensityUsedForCalcWithGravity(bool& value) {
    return Read(m_rootSettings, kIsRefDensityUsedForCalcWithGravity, value);
}
int CProject::GetRealGasWithPhaseChange(bool& value) {
    return Read(m_rootSettings, kRealGasWithPhaseChange, value);
}
int CProject::GetSolarRadiationEnabled(bool& value) {
    return Read(m_rootSettings, kSolarRadiationEnabled, value);
}
int CProject::GetSolarRadiationType(unsigned& value) {
    return Read(m_rootSettings, kSolarRadiationType, value);
}
int CProject::GetHeatTransferInSolidsOnly(bool& value) {
    return Read(m_rootSettings, kHeatTransferInSolidsOnly, value);
}
int CProject::GetRotateCoordSystem(unsigned& value) {
    return Read(m_rootSettings, kRotateCoordSystem, value);
}
int CProject::GetSupportVersion(bool& value) {
    return Read(m_rootSettings, kSupportVersion, value);
}
int CProject::GetJouleHeating(bool& value) { return Read(m_rootSettings, kJouleHeating, value); }
// Yields a number, not a text; the value is passed on as read, without a range check.
int CProject::GetProductName(int& value) { return Read(m_rootSettings, kProductName, value); }
int CProject::GetRadiationEnabled(bool& value) {
    return Read(m_rootSettings, kRadiationEnabled, value);
}
int CProject::GetUVGIEnabled(bool& value) { return Read(m_rootSettings, kUVGIEnabled, value); }
int CProject::GetIsSteamInProject(bool& value) {
    return Read(m_rootSettings, kIsSteamInProject, value);
}
int CProject::GetIsRealGasInProject(bool& value) {
    return Read(m_rootSettings, kIsRealGasInProject, value);
}
int CProject::GetIsCombustibleInProject(bool& value) {
    return Read(m_rootSettings, kIsCombustibleInProject, value);
}
int CProject::GetUsingNGK(bool& value) { return Read(m_rootSettings, kUsingNGK, value); }
int CProject::GetUsingUNM(bool& value) { return Read(m_rootSettings, kUsingUNM, value); }
int CProject::GetUsingFastSim(bool& value) { return Read(m_rootSettings, kUsingFastSim, value); }
int CProject::GetOneDElements(bool& value) { return Read(m_rootSettings, kOneDElements, value); }
int CProject::GetIsUseParticleMassExchange(bool& value) {
    return Read(m_rootSettings, kIsUseParticleMassExchange, value);
}
int CProject::GetSlvNearAndFarField(bool& value) {
    return Read(m_rootSettings, kSlvNearAndFarField, value);
}
// An absent attribute gives 0 with eOK, so the caller cannot tell it from a stored 0 by the
// result.
int CProject::GetFlowSpaceType(unsigned& value) {
    return Read(m_rootSettings, kFlowSpaceType, value);
}
int CProject::GetHypersonicFlow(bool& value) {
    return Read(m_rootSettings, kHypersonicFlow, value);
}
int CProject::GetGravitation(bool& value) { return Read(m_rootSettings, kGravitation, value); }
// An absent attribute gives an empty text and eOK, and adds one log record on each call, since
// nothing remembers that it was already reported.
int CProject::GetCADVersionInfo(CQRDString& value) {
    return Read(m_rootSettings, kCADVersionInfo, value);
}
int CProject::GetHeatTransfer(bool& value) { return Read(m_rootSettings, kHeatTransfer, value); }
int CProject::GetCompressibility(bool& value) {
    return Read(m_rootSettings, kCompressibility, value);
}
// From here down the getters return the value itself: an absent attribute looks the same as a
// stored false, and nothing is logged.
bool CProject::GetSaveGoals() { return Value(m_rootSettings, kSaveGoals); }
bool CProject::GetSaveMonorunData() { return Value(m_rootSettings, kSaveMonorunData); }
bool CProject::GetUsingBooleanOpInMesher() {
    return Value(m_rootSettings, kUsingBooleanOpInMesher);
}
bool CProject::GetExcludeCavitiesWithoutFlowConditions() {
    return Value(m_rootSettings, kExcludeCavitiesWithoutFlowConditions);
}
// Returns the attribute's value and not a status, although the int result looks like that of the
// getters above; an absent attribute gives 0.
int CProject::GetFEMAnalysisType() { return Value(m_rootSettings, kFEMAnalysisType); }
bool CProject::GetElectromagnetism() { return Value(m_rootSettings, kElectromagnetism); }
bool CProject::GetCHTOnUNM() { return Value(m_rootSettings, kCHTOnUNM); }
int CProject::GetVersionType() { return Value(m_rootSettings, kVersionType); }
bool CProject::GetUsingSolverBRP() { return Value(m_rootSettings, kUsingSolverBRP); }

// --- the attributes read from lists -------------------------------------------

// What converted before the first bad value stays in the caller's array.
int CProject::GetComputationalDomainSize(double size[6]) {
    // The parameter is a plain pointer to the compiler in spite of the 6, so the caller has to
    // provide room for six values.
    return m_rootSettings.GetSixDoubles(L"ComputationalDomainSize", size) ? eOK : eFailed;
}

// Six sides, so fewer than six values leave all six outputs alone; with more,
// the first six are taken and the rest only has to convert.
int CProject::GetComputationalDomainSidesBCTypes(int& side1, int& side2, int& side3, int& side4,
                                                 int& side5, int& side6) {
    std::vector<unsigned> types;
    // The flag and the number of values are judged separately: a list reported as bad that still
    // delivered six values sets all six sides and then returns eFailed.
    const bool whole = m_rootSettings.GetUIntList(L"ComputationalDomainSidesBCTypes", types);
    // Has to come before the loop, which indexes the vector up to 5 without a further check.
    if (types.size() < 6) return eFailed;
    // Pointers to the outputs let one loop fill them in list order, types[0] into side1 up to
    // types[5] into side6.
    int* const sides[6] = {&side1, &side2, &side3, &side4, &side5, &side6};
    for (std::size_t i = 0; i < 6; ++i) *sides[i] = static_cast<int>(types[i]);
    return whole ? eOK : eFailed;
}

namespace {

// A missing or empty list leaves the array empty; a text that names no GUID
// gives the null GUID.
void ReadGuidList(const Node& root, const wchar_t* key, qrd_shared_array<_GUID>& out) {
    // Cleared before the read, so that the early return below cannot leave GUIDs of an earlier
    // call in the caller's array.
    out.clear();
    std::vector<CQRDString> texts;
    if (!root.GetStringList(key, texts) || texts.empty()) return;
    out.resize(texts.size());
    // Each GUID keeps the position of its text, and texts that name none keep their slot, so the
    // array is as long as the list.
    for (std::size_t i = 0; i < texts.size(); ++i)
        out[i] = guid_utils::BuildGUIDFromString(texts[i].c_str());
}

}  // namespace

// The result is eOK even if the attribute is absent; an empty array is the only sign, and it does
// not tell an absent list from an empty one.
int CProject::GetDisabledBodiesIDs(qrd_shared_array<_GUID>& value) {
    ReadGuidList(m_rootSettings, L"DisabledBodiesIDs", value);
    return eOK;
}

int CProject::GetInsulatorBodiesIDs(qrd_shared_array<_GUID>& value) {
    ReadGuidList(m_rootSettings, L"InsulatorBodiesIDs", value);
    return eOK;
}

// Tells whether the name is in the DefaultFluids list. Without the list the result is eFailed and
// the output keeps its old value; with it the output is always set, to false when no entry
// matches.
int CProject::GetIsDefaultFluid(const CQRDString& name, bool& value) {
    std::vector<CQRDString> fluids;
    if (!m_rootSettings.GetStringList(L"DefaultFluids", fluids)) return eFailed;
    // Set only after the list was read and before the loop, which can only raise it to true;
    // duplicates in the list change nothing.
    value = false;
    for (const CQRDString& fluid : fluids) {
        if (fluid == name) value = true;
    }
    return eOK;
}

// Reads nothing: the attribute it stood for is gone.
int CProject::GetObsoleteAttribute(bool& /*value*/) { return eFailed; }

// The result of the read is not looked at, so an absent attribute gives the text as it was left,
// starting from empty. The narrow string is built as a separate object before the wide one is
// destroyed.
CQRDStringA CProject::GetPEP() {
    CQRDString text;
    m_rootSettings.GetString(L"PEP", text);
    return CQRDStringA(text.c_str());
}
