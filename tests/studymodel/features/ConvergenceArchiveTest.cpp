/*
 * Checks the byte layout and the loading behaviour of the archived convergence options. Records
 * are stored into a byte vector, then either decoded by a separate small reader and compared field
 * by field with a written-out order, or loaded back and compared with the source. The separate
 * reader matters because storing and loading share one serialize method, so a swapped pair of
 * fields would survive a round trip unnoticed. Other tests interrupt a load or damage its counts
 * and check which members have changed by then.
 */
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "CQRDBasicArchive.h"
#include "FeatureTestSupport.h"
#include "QRDToolkitTesting.h"
#include "features/CConvergenceOptions.h"
#include "features/SConvergenceOptionsArchive.h"

namespace {

using qrd_test::Element;
using qrd_test::Elements;
using qrd_test::List;
using qrd_test::LoadTask;
using qrd_test::Scalar;

typedef std::vector<unsigned char> Bytes;

// The record is not const because serialize works in both directions, and storing also detaches
// its shared arrays. A failure is only recorded with EXPECT, since ASSERT cannot be used in a
// function that returns a value.
Bytes Store(SConvergenceOptions& options) {
    Bytes bytes;
    CQRDBasicArchive archive(bytes, true);
    EXPECT_TRUE(options.serialize(archive));
    return bytes;
}

// Loads from a copy, as the archive works on a vector it may modify. The result is returned and
// not checked here, because some tests expect a failure.
bool Load(const Bytes& stored, SConvergenceOptions& options) {
    Bytes bytes = stored;
    CQRDBasicArchive archive(bytes, false);
    return options.serialize(archive);
}

// The test's own reader of the archive's encoding: little-endian numbers, an
// enumeration in 8 bytes, a text as its UTF-16 unit count and units.
class Reader {
public:
    // Only a reference is kept, so the bytes must outlive the reader; a temporary such as the
    // result of Store must be put in a variable first.
    explicit Reader(const Bytes& bytes) : bytes_(bytes) {}
    uint64_t Unsigned(int size) {
        uint64_t v = 0;
        // The first byte is the lowest: 01 04 gives 0x0401, which is 1025. The checked at() throws
        // when a read passes the end, so a layout that is too short fails the test.
        for (int k = 0; k < size; ++k) v |= uint64_t(bytes_.at(pos_++)) << (8 * k);
        return v;
    }
    // The narrowing cast brings the sign back: the bytes F6 FF FF FF give -10.
    int32_t Long() { return static_cast<int32_t>(Unsigned(4)); }
    int64_t Enum() { return static_cast<int64_t>(Unsigned(8)); }
    double Double() {
        const uint64_t bits = Unsigned(8);
        double d;
        // Copies the bit pattern as it is; a cast from the integer would convert its value
        // instead.
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    int Byte() { return static_cast<int>(Unsigned(1)); }
    std::wstring Text() {
        // The length counts 16-bit units and no terminator follows, so "sar" takes 4 + 6 = 10
        // bytes.
        const uint32_t units = static_cast<uint32_t>(Unsigned(4));
        std::wstring text;
        for (uint32_t u = 0; u < units; ++u) text += static_cast<wchar_t>(Unsigned(2));
        return text;
    }
    std::size_t pos() const { return pos_; }

private:
    const Bytes& bytes_;
    std::size_t pos_ = 0;
};

// The numerical block in the archive's order, with each field's operation:
// E enumeration, C char, I int, L long, U unsigned long, D double, B bool.
const std::pair<const char*, char> kNumericalOrder[] = {
    {"FinishCond", 'E'}, {"UseMaxIter", 'C'}, {"UseMaxPhysTime", 'C'}, {"UseMaxCPUTime", 'C'},
    {"UseMaxDV", 'C'}, {"UseConv", 'C'}, {"UseMinRefinementNum", 'C'}, {"MaxIter", 'I'},
    {"MinRefinementNum", 'I'}, {"MaxPhysTime", 'D'}, {"MaxCPUTime", 'D'}, {"MaxDV", 'D'},
    {"RRL", 'I'}, {"UseManualAnalWnd", 'C'}, {"UseManualMaxDV", 'C'}, {"AnalWnd", 'D'},
    {"AnalWndUnits", 'E'}, {"RefControlUnits", 'E'}, {"RefStrategy", 'E'}, {"RefLevel", 'I'},
    {"UseManualRefStart", 'C'}, {"UseManualRefPeriod", 'C'}, {"UseManualRefRelax", 'C'},
    {"AutorefStart", 'D'}, {"AutorefPeriod", 'D'}, {"RefRelax", 'D'}, {"RefMaxCells", 'I'},
    {"UseSavePeriod", 'C'}, {"BackupBeforeRef", 'C'}, {"BackupPeriod", 'D'},
    {"SavePeriod", 'D'}, {"SaveStart", 'D'}, {"BackupPeriodUnits", 'E'},
    {"SavePeriodUnits", 'E'}, {"SaveTableUnits", 'E'}, {"FrosenSteps", 'I'},
    {"UnFrosenSteps", 'I'}, {"FreezeStartUnits", 'E'}, {"FreezeStart", 'D'},
    {"iFreezeStart", 'I'}, {"FreezePermanentStartUnits", 'E'}, {"FreezePermanentStart", 'D'},
    {"iFreezePermanentStart", 'I'}, {"FreezeStrategy", 'E'}, {"View_Fact_Res_Lev", 'I'},
    {"DTRM_Rad_n_Rays", 'U'}, {"Rad_Ray_Tracing_Backward", 'B'}, {"MC_Rad_n_Rays", 'U'},
    {"UseRadiationMCSaveRaysForVisu", 'B'}, {"RadiationMCSaveRaysForVisuPercentage", 'D'},
    {"Rad_n_DO_OrdinatesLevel", 'E'}, {"SaveLMA", 'I'}, {"Calc_COMFORT_PARAMETERS", 'I'},
    {"UseBackupPeriod", 'B'}, {"UseSaveTabular", 'B'}, {"SlvUseNestedIteraion", 'B'},
    {"SlvUseNestedIteraionManual", 'B'}, {"SlvMaxNestedIterationNumber", 'I'},
    {"SlvResidualMass", 'D'}, {"SlvResidualEnergy", 'D'}, {"ResidualMomentum", 'D'},
    {"SlvUseStationaryInSolids", 'B'}, {"SaveTimeAveragedParameters", 'B'},
    {"AveragedParametersUnits", 'E'}, {"TimeAveragedParamsAveragingInterval", 'E'},
    {"UseSaveSelectedParamsPeriod", 'B'}, {"SaveSelectedParamsStart", 'D'},
    {"SaveSelectedParamsPeriod", 'D'}, {"SaveSelectedParamsPeriodUnits", 'E'},
    {"RadiationFreezingStrategy", 'E'}, {"RadiationFreezingPeriodicity", 'I'},
    {"UVGI_Enabled", 'B'}, {"UVGI_Susceptibility_constant", 'D'},
    {"UseRefinementGoalConvergenceDelay", 'B'}, {"RefinementGoalConvergenceDelay", 'D'},
    {"RefinementGoalConvMaxRefinementNumber", 'I'}, {"FinishGoalCriteriaDetectInterval", 'D'},
    {"RefinementTypeFluid", 'B'}, {"RefinementTypeSolid", 'B'}, {"RefinementTypeRadiation", 'B'},
    {"AuxFlag", 'B'}, {"ResultsProcessingSpeedUpData", 'E'}, {"SlvUse1stOrderAppxInSolid", 'B'},
    {"SlvUseScaleFactor", 'B'}, {"SlvScaleFactorNumber", 'D'}, {"SlvNearAndFarField", 'B'},
    {"SlvShockWavesStabilization", 'B'}, {"SlvCalculateFluxesAtComputationalDomain", 'B'},
    {"SlvEM_NonLinearConvergenceMethod", 'E'}, {"SlvEM_MaximumNewtonIteration", 'L'},
    {"SlvEM_NewtonTolerance", 'D'}, {"SlvEM_CG_Tolerance", 'D'},
    {"SlvEM_ThemalSynchronization", 'E'}, {"SlvEM_Start", 'D'}, {"SlvEM_Start_unit", 'E'},
    {"SlvEM_MaxNumberOfSynchronizations_enable", 'B'},
    {"SlvEM_MaxNumberOfSynchronizations", 'L'}, {"SlvEM_SaveTimeDepResults", 'E'},
    {"SlvEM_PeriodOfSynchronization_unit", 'E'}, {"SlvEM_PeriodOfSynchronization", 'D'},
    {"SlvEM_TimeStep", 'D'}, {"SlvEM_TotalTime", 'D'},
    {"SlvEM_ChangeMaterialTypeToBeLinear", 'E'}, {"SLV_EMMesh_Adaption", 'E'},
    {"SLV_EMMesh_p_Adaption", 'D'}, {"SLV_EMMesh_h_Adaption", 'D'},
    {"SLV_EMMesh_Tolerance", 'D'}, {"SLV_EMMesh_ToleranceSwitch_h_p", 'D'},
    {"SLV_EMMesh_MaxSteps", 'L'}, {"SlvTQX_Start", 'D'}, {"SlvTQX_Start_unit", 'E'},
    {"SlvTQX_ElectricalThermalSynchronization", 'E'},
    {"SlvTQX_PeriodOfSynchronization_unit", 'E'}, {"SlvTQX_PeriodOfSynchronization", 'D'},
    {"SlvTQX_MaxNumberOfSynchronizations_enable", 'B'},
    {"SlvTQX_MaxNumberOfSynchronizations", 'L'}, {"SlvTQX_CreateReport", 'B'},
    {"SavingSTR_ExportProjectToNastran", 'B'}, {"SavingSTR_ExportProjectToNastranRunSolver", 'B'},
    {"SavingSTR_ExportProjectToNastranLargeDisp", 'B'},
    {"SavingSTR_ExportProjectToNastranGeomCheck", 'B'},
    {"SavingSTR_ExportProjectToNastranLargeStrain", 'B'},
    {"SavingSTR_ExportProjectToNastranContactRefinement", 'B'},
    {"SavingSTR_ExportProjectToNastranNonlinearStepsCount", 'I'},
    {"SavingSTR_ExportProjectToNastranNonlinearEndTime", 'D'}, {"SolvingSTR_SolverType", 'E'},
    {"SolvingSTR_SolverMaximumIterationNumber", 'L'}, {"SolvingSTR_SolverAccuracy", 'D'},
    {"SolvingSTR_JacobianFilterManual", 'B'}, {"SolvingSTR_JacobianFilterValue", 'D'},
};

// A value per declared field, told apart by the field's index; a bool takes
// bit `bit` of its index, so over eight patterns any two bools differ once.
struct FieldValue {
    int index;
    double number;
};

// Within one pattern the doubles, the unsigned numbers and the integers and enumerations each get
// a different value per index, so two swapped fields of the same kind are noticed.
template <class T>
void SetField(T& field, int index, int bit) {
    if constexpr (std::is_same_v<T, bool>) {
        // Eight patterns are enough because the indexes stay below 256. Index 5 is binary 101, so
        // that field is true in patterns 0 and 2 and false in the others.
        field = ((index >> bit) & 1) != 0;
    } else if constexpr (std::is_same_v<T, char>) {
        // The remainder keeps the value at 106 or less, which fits one signed byte. Fields whose
        // indexes lie 100 apart therefore share a value.
        field = static_cast<char>(index % 100 + bit);
    } else if constexpr (std::is_same_v<T, double>) {
        // One eighth is exact in binary, so the value can be compared without a tolerance after
        // storing.
        field = index + 0.125 + bit;
    } else if constexpr (std::is_same_v<T, uint32_t>) {
        // Lies above the signed 32-bit range, so a reader that took it as signed would get a
        // negative number. The largest, 3000001039, still fits.
        field = 3000000000u + static_cast<uint32_t>(index * 8 + bit);
    } else {
        // Negative for each index, so that sign extension is exercised: index 5 in pattern 2 gives
        // -(40 + 2) - 1 = -43.
        field = static_cast<T>(-(index * 8 + bit) - 1);
    }
}

// A double holds each 32-bit integer exactly, so one map can carry the expected values of all the
// field types used here.
template <class T>
double AsNumber(const T& field) {
    if constexpr (std::is_enum_v<T>) {
        // Going through int32_t keeps -43 negative even for an enumeration whose underlying type
        // is unsigned.
        return static_cast<double>(static_cast<int32_t>(field));
    } else {
        return static_cast<double>(field);
    }
}

// Fills the block by pattern and lists each field's value by name.
std::map<std::string, double> FillNumerical(SNumericalConvOpt& n, int bit) {
    std::map<std::string, double> values;
    // The index follows the order of the field list macro, not that of the archive. The two orders
    // meet only through the field name.
    int index = 0;
// The index is advanced once per field. The name is taken from the member itself, so it must match
// the text in kNumericalOrder letter for letter.
#define QRD_FILL(type, member, read) \
    SetField(n.member, index++, bit);  \
    values[#member] = AsNumber(n.member);
    QRD_NUMERICAL_CONV_OPT_FIELDS(QRD_FILL)
#undef QRD_FILL
    return values;
}

double ReadOp(Reader& in, char op) {
    switch (op) {
        case 'E': {
            // All eight bytes are read first, so that the upper half can be checked before the
            // value is used.
            const int64_t wide = in.Enum();
            // Stored sign-extended: the upper half repeats the sign.
            EXPECT_EQ(wide, static_cast<int64_t>(static_cast<int32_t>(wide)));
            return static_cast<double>(wide);
        }
        // The byte goes back through char, as the expected value did, so both sides agree on its
        // sign.
        case 'C': return static_cast<double>(static_cast<char>(in.Byte()));
        case 'I':
        case 'L': return in.Long();
        // Long is signed and would give -1294967296 for 3000000000; the cast restores the unsigned
        // value.
        case 'U': return static_cast<double>(static_cast<uint32_t>(in.Long()));
        case 'D': return in.Double();
        case 'B': return in.Byte();
    }
    // Reached only by a letter without a case above, which is a mistake in the order table and not
    // in the archive.
    ADD_FAILURE() << op;
    return 0;
}

TEST(ConvergenceArchive, NumericalBlockInTheArchivesOrder) {
    // Both sides must have 130 entries. A field added to the macro but not to the table fails at
    // the second count, before any byte is compared.
    ASSERT_EQ(std::size(kNumericalOrder), 130u);
    for (int bit = 0; bit < 8; ++bit) {
        SConvergenceOptions options;
        const std::map<std::string, double> values = FillNumerical(options.Numerical, bit);
        ASSERT_EQ(values.size(), 130u);
        const Bytes bytes = Store(options);
        // Reading goes on from field to field without realigning, so one field of the wrong width
        // also shifts the ones after it.
        Reader in(bytes);
        for (const auto& [name, op] : kNumericalOrder) {
            // Checked first because at() would throw for an unknown name and end the test without
            // naming it.
            ASSERT_EQ(values.count(name), 1u) << name;
            EXPECT_EQ(ReadOp(in, op), values.at(name)) << name << " pattern " << bit;
        }
    }
}

// A record with one entry in every array, each value its own.
SConvergenceOptions OneOfEach() {
    // The numerical block keeps its defaults here. Neighbouring members of one type hold different
    // values, so an exchanged pair shows up in the layout test, and the negative ones check the
    // sign. A new array member needs an entry here, or its elements are not covered by the layout
    // and round trip tests.
    SConvergenceOptions o;
    o.RefinementsTable.push_back(1.5);
    o.SaveTable.push_back(2.5);
    SGoalNamesInfo g;
    g.UnitId = static_cast<HVUnitsEnum>(-2);
    g.Criteria = 3.5;
    g.CriteriaAbsValue = 4.5;
    g.CriteriaType = 5;
    g.Goal_Type = -6;
    g.Parameter = 7;
    g.Goal_Use_In_Convergence = true;
    g.CriteriaPercentage = 8.5;
    g.CriteriaVariableType = 9;
    o.GoalsInfo.push_back(g);
    o.GoalNames.push_back(CQRDString(L"name"));
    o.GoalGuids.push_back(CQRDString(L"guid"));
    o.LocalSAR_LocalMeshSettUuids.push_back(CQRDString(L"sar"));
    o.LocalSARAux.push_back(CQRDString(L"aux"));
    o.LocalSAR_LocalMeshSettLevels.push_back(-10);
    o.LocalSAR_UseLocalMeshSettLevels.push_back(true);
    ExcelParameter p;
    p.Flag = true;
    p.Value = 11.5;
    p.DependencyType = 28;
    p.Type = static_cast<HVParameterType>(1037);
    p.Units = static_cast<HVUnitsEnum>(12);
    p.InputData.push_back(13.5);
    p.OutputData.push_back(14.5);
    p.GoalID = L"goal";
    p.Formula = L"formula";
    p.LinkedSubId = L"sub";
    p.VisuParameterId = L"visu";
    p.PathToFile = L"path";
    p.IntValue = -15;
    p.TableItemsType.push_back(static_cast<DesignTableItemType>(16));
    p.DefinitionValues.push_back(17.5);
    p.Periodic = true;
    p.UUID = L"uuid";
    o.ExcelParameters.push_back(p);
    o.SaveTimeAveragedParmamsGuids.push_back(CQRDString(L"averaged"));
    o.SaveTimeAveragedParmamsStarts.push_back(18.5);
    o.SaveTimeAveragedParmamsEnds.push_back(19.5);
    o.SaveSelectedParametersGuids.push_back(CQRDString(L"selected"));
    // This is the record's own flag; the numerical block has another member of the same name,
    // which stays at its default here.
    o.AuxFlag = true;
    o.AuxText = L"auxtext";
    o.RefinementGoalConvergenceGuids.push_back(CQRDString(L"refgoal"));
    o.Slv_AdvancedOptions.push_back(CQRDString(L"Tol"));
    SConvergenceOptions::CustomParamInfo c;
    c.ID = L"id";
    c.Formula.push_back(CQRDString(L"fx"));
    c.Units = static_cast<HVUnitsEnum>(20);
    c.Locality = 21;
    c.Name = L"custom";
    o.SaveSelectedCustomParametersInfo.push_back(c);
    o.SavingSTR_ExportProjectToNastranExecutable = L"exe";
    o.SavingSTR_ExportProjectToNastranScratchDirectory = L"dir";
    o.SavingSTR_ExportProjectToNastranScratchMemory = L"mem";
    return o;
}

// Adds up the stored widths of the order table: 8 bytes for E and D, 4 for I, L and U, and 1 for C
// and B. The size thus follows the table when a field is added there.
std::size_t NumericalSize() {
    std::size_t size = 0;
    for (const auto& entry : kNumericalOrder)
        size += std::string("ED").find(entry.second) != std::string::npos ? 8
                : std::string("ILU").find(entry.second) != std::string::npos ? 4
                                                                              : 1;
    return size;
}

TEST(ConvergenceArchive, EverythingAfterTheNumericalBlockInTheArchivesOrder) {
    SConvergenceOptions o = OneOfEach();
    const Bytes bytes = Store(o);
    Reader in(bytes);
    // Passes over the numerical block by decoding it, since its fields differ in width.
    for (const auto& entry : kNumericalOrder) ReadOp(in, entry.second);
    // An assertion, because from a wrong position each later read would fail without telling
    // anything.
    ASSERT_EQ(in.pos(), NumericalSize());
    // A one-entry array is its count in 4 bytes followed by the entry, so a table holding one
    // double takes 12 bytes.
    auto doubles = [&](double expected) {
        EXPECT_EQ(in.Long(), 1);
        EXPECT_EQ(in.Double(), expected);
    };
    auto texts = [&](const std::wstring& expected) {
        EXPECT_EQ(in.Long(), 1);
        EXPECT_EQ(in.Text(), expected);
    };
    doubles(1.5);  // RefinementsTable
    doubles(2.5);  // SaveTable
    // Each goal is stored whole before the next one. CriteriaType and CriteriaVariableType take 8
    // bytes as enumerations do, while Goal_Type and Parameter take 4.
    EXPECT_EQ(in.Long(), 1);  // GoalsInfo
    EXPECT_EQ(in.Enum(), -2);
    EXPECT_EQ(in.Double(), 3.5);
    EXPECT_EQ(in.Double(), 4.5);
    EXPECT_EQ(in.Enum(), 5);
    EXPECT_EQ(in.Long(), -6);
    EXPECT_EQ(in.Long(), 7);
    EXPECT_EQ(in.Byte(), 1);
    EXPECT_EQ(in.Double(), 8.5);
    EXPECT_EQ(in.Enum(), 9);
    texts(L"name");
    texts(L"guid");
    texts(L"sar");
    texts(L"aux");
    // Levels and use flags are two separate arrays, each with its own count, and not pairs behind
    // a common one.
    EXPECT_EQ(in.Long(), 1);  // levels
    EXPECT_EQ(in.Long(), -10);
    EXPECT_EQ(in.Long(), 1);  // use flags
    EXPECT_EQ(in.Byte(), 1);
    EXPECT_EQ(in.Long(), 1);  // ExcelParameters
    EXPECT_EQ(in.Byte(), 1);
    EXPECT_EQ(in.Double(), 11.5);
    EXPECT_EQ(in.Enum(), 28);
    EXPECT_EQ(in.Enum(), 1037);
    EXPECT_EQ(in.Enum(), 12);
    doubles(13.5);
    doubles(14.5);
    // Single texts, so no array count stands before them, unlike the arrays on either side.
    for (const wchar_t* text : {L"goal", L"formula", L"sub", L"visu", L"path"})
        EXPECT_EQ(in.Text(), text);
    EXPECT_EQ(in.Long(), -15);
    EXPECT_EQ(in.Long(), 1);
    EXPECT_EQ(in.Enum(), 16);
    doubles(17.5);
    EXPECT_EQ(in.Byte(), 1);
    EXPECT_EQ(in.Text(), L"uuid");
    texts(L"averaged");
    doubles(18.5);
    doubles(19.5);
    texts(L"selected");
    EXPECT_EQ(in.Byte(), 1);  // AuxFlag
    EXPECT_EQ(in.Text(), L"auxtext");
    texts(L"refgoal");
    texts(L"Tol");
    EXPECT_EQ(in.Long(), 1);  // custom parameters
    EXPECT_EQ(in.Text(), L"id");
    texts(L"fx");
    EXPECT_EQ(in.Enum(), 20);
    // Locality is set from a plain 21 but is stored in the 8 bytes of an enumeration.
    EXPECT_EQ(in.Enum(), 21);
    EXPECT_EQ(in.Text(), L"custom");
    for (const wchar_t* text : {L"exe", L"dir", L"mem"}) EXPECT_EQ(in.Text(), text);
    // Nothing may follow the last text; a member added to the end of the archive makes this fail
    // until it is read above.
    EXPECT_EQ(in.pos(), bytes.size());
}

std::vector<std::wstring> Texts(const qrd_shared_array<CQRDString>& a) {
    std::vector<std::wstring> out;
    for (const CQRDString& s : a) out.emplace_back(s.c_str());
    return out;
}

// Copies into a vector, which compares by content and which the test library can print when a
// comparison fails.
template <class T>
std::vector<T> Values(const qrd_shared_array<T>& a) {
    return std::vector<T>(a.begin(), a.end());
}

void ExpectSameNumerical(const SNumericalConvOpt& a, const SNumericalConvOpt& b) {
// Expands the same field list that FillNumerical uses, so a field added there is compared without
// any change here.
#define QRD_SAME(type, member, read) EXPECT_EQ(a.member, b.member) << #member;
    QRD_NUMERICAL_CONV_OPT_FIELDS(QRD_SAME)
#undef QRD_SAME
}

// Apart from the numerical block the members are listed by hand, so a new one must be added here
// or a round trip that loses it still passes.
void ExpectSame(const SConvergenceOptions& a, const SConvergenceOptions& b) {
    ExpectSameNumerical(a.Numerical, b.Numerical);
    EXPECT_EQ(Values(a.RefinementsTable), Values(b.RefinementsTable));
    EXPECT_EQ(Values(a.SaveTable), Values(b.SaveTable));
    EXPECT_EQ(Texts(a.SaveSelectedParametersGuids), Texts(b.SaveSelectedParametersGuids));
    // Sizes are asserted before indexing, since the loop uses a's length to index b. A failed
    // assertion leaves this function only; the calling test goes on.
    ASSERT_EQ(a.SaveSelectedCustomParametersInfo.size(), b.SaveSelectedCustomParametersInfo.size());
    for (std::size_t i = 0; i < a.SaveSelectedCustomParametersInfo.size(); ++i) {
        const auto& x = a.SaveSelectedCustomParametersInfo[i];
        const auto& y = b.SaveSelectedCustomParametersInfo[i];
        EXPECT_EQ(x.ID, y.ID);
        EXPECT_EQ(Texts(x.Formula), Texts(y.Formula));
        EXPECT_EQ(x.Units, y.Units);
        EXPECT_EQ(x.Locality, y.Locality);
        EXPECT_EQ(x.Name, y.Name);
    }
    ASSERT_EQ(a.ExcelParameters.size(), b.ExcelParameters.size());
    for (std::size_t i = 0; i < a.ExcelParameters.size(); ++i) {
        const ExcelParameter& x = a.ExcelParameters[i];
        const ExcelParameter& y = b.ExcelParameters[i];
        EXPECT_EQ(x.Flag, y.Flag);
        EXPECT_EQ(x.Value, y.Value);
        EXPECT_EQ(x.DependencyType, y.DependencyType);
        EXPECT_EQ(x.Type, y.Type);
        EXPECT_EQ(x.Units, y.Units);
        EXPECT_EQ(Values(x.InputData), Values(y.InputData));
        EXPECT_EQ(Values(x.OutputData), Values(y.OutputData));
        EXPECT_EQ(Values(x.TableItemsType), Values(y.TableItemsType));
        EXPECT_EQ(Values(x.DefinitionValues), Values(y.DefinitionValues));
        EXPECT_EQ(x.UUID, y.UUID);
        EXPECT_EQ(x.GoalID, y.GoalID);
        EXPECT_EQ(x.Formula, y.Formula);
        EXPECT_EQ(x.LinkedSubId, y.LinkedSubId);
        EXPECT_EQ(x.VisuParameterId, y.VisuParameterId);
        EXPECT_EQ(x.PathToFile, y.PathToFile);
        EXPECT_EQ(x.IntValue, y.IntValue);
        EXPECT_EQ(x.Periodic, y.Periodic);
    }
    EXPECT_EQ(Texts(a.RefinementGoalConvergenceGuids), Texts(b.RefinementGoalConvergenceGuids));
    EXPECT_EQ(Texts(a.Slv_AdvancedOptions), Texts(b.Slv_AdvancedOptions));
    ASSERT_EQ(a.GoalsInfo.size(), b.GoalsInfo.size());
    for (std::size_t i = 0; i < a.GoalsInfo.size(); ++i) {
        const SGoalNamesInfo& x = a.GoalsInfo[i];
        const SGoalNamesInfo& y = b.GoalsInfo[i];
        EXPECT_EQ(x.UnitId, y.UnitId);
        EXPECT_EQ(x.Criteria, y.Criteria);
        EXPECT_EQ(x.CriteriaAbsValue, y.CriteriaAbsValue);
        EXPECT_EQ(x.CriteriaType, y.CriteriaType);
        EXPECT_EQ(x.Goal_Type, y.Goal_Type);
        EXPECT_EQ(x.Parameter, y.Parameter);
        EXPECT_EQ(x.Goal_Use_In_Convergence, y.Goal_Use_In_Convergence);
        EXPECT_EQ(x.CriteriaPercentage, y.CriteriaPercentage);
        EXPECT_EQ(x.CriteriaVariableType, y.CriteriaVariableType);
    }
    EXPECT_EQ(Texts(a.GoalNames), Texts(b.GoalNames));
    EXPECT_EQ(Texts(a.GoalGuids), Texts(b.GoalGuids));
    EXPECT_EQ(Texts(a.LocalSAR_LocalMeshSettUuids), Texts(b.LocalSAR_LocalMeshSettUuids));
    EXPECT_EQ(Texts(a.LocalSARAux), Texts(b.LocalSARAux));
    EXPECT_EQ(Values(a.LocalSAR_LocalMeshSettLevels), Values(b.LocalSAR_LocalMeshSettLevels));
    EXPECT_EQ(Values(a.LocalSAR_UseLocalMeshSettLevels),
              Values(b.LocalSAR_UseLocalMeshSettLevels));
    EXPECT_EQ(Texts(a.SaveTimeAveragedParmamsGuids), Texts(b.SaveTimeAveragedParmamsGuids));
    EXPECT_EQ(Values(a.SaveTimeAveragedParmamsStarts), Values(b.SaveTimeAveragedParmamsStarts));
    EXPECT_EQ(Values(a.SaveTimeAveragedParmamsEnds), Values(b.SaveTimeAveragedParmamsEnds));
    EXPECT_EQ(a.SavingSTR_ExportProjectToNastranExecutable,
              b.SavingSTR_ExportProjectToNastranExecutable);
    EXPECT_EQ(a.SavingSTR_ExportProjectToNastranScratchDirectory,
              b.SavingSTR_ExportProjectToNastranScratchDirectory);
    EXPECT_EQ(a.SavingSTR_ExportProjectToNastranScratchMemory,
              b.SavingSTR_ExportProjectToNastranScratchMemory);
    EXPECT_EQ(a.AuxFlag, b.AuxFlag);
    EXPECT_EQ(a.AuxText, b.AuxText);
}

SConvergenceOptions FromTaskText() {
    // Only some of the keys are given. They cover numbers, a negative enumeration, text and number
    // lists, nested elements and single texts, so the record holds data of each shape as read from
    // a task.
    const std::wstring body =
        Scalar(L"MaxIter", L"250") + Scalar(L"RefLevel", L"2") + Scalar(L"UseBackupPeriod", L"1") +
        Scalar(L"FinishCond", L"-1") + List(L"RefinementsTable", {L"0.5", L"1"}) +
        List(L"SaveTable", {L"2"}) + List(L"SaveSelectedParametersGuids", {L"s1", L"s2"}) +
        List(L"Slv_AdvancedOptions", {L"Tol", L"1e-3"}) +
        List(L"LocalSAR_LocalMeshSettUuids", {L"u"}) +
        List(L"LocalSAR_LocalMeshSettLevels", {L"3"}) +
        List(L"LocalSAR_UseLocalMeshSettLevels", {L"1"}) +
        List(L"SaveTimeAveragedParmamsGuids", {L"t"}) +
        List(L"SaveTimeAveragedParmamsStarts", {L"1"}) +
        List(L"SaveTimeAveragedParmamsEnds", {L"2"}) +
        List(L"RefinementGoalConvergenceGuids", {L"r"}) +
        Elements(L"SaveSelectedCustomParametersInfo", {Scalar(L"ID", L"c")}) +
        Element(L"GoalsInfo", 0,
                Elements(L"GoalInfo", {Scalar(L"GUID", L"g") + Scalar(L"Name", L"G") +
                                           Scalar(L"Criteria", L"0.25") +
                                           Scalar(L"Goal_Type", L"4")})) +
        Scalar(L"SavingSTR_ExportProjectToNastranExecutable", L"nastran") +
        Scalar(L"SavingSTR_ExportProjectToNastranScratchMemory", L"1gb");
    // The body is wrapped in its element and parsed, then fetched back by name, so the options
    // read a real child node and not a hand-built one.
    const CQRDProjectSettings root = LoadTask(Element(L"ConvergenceOptions", 0, body));
    CQRDProjectSettings node;
    EXPECT_TRUE(root.GetChild(L"ConvergenceOptions", node, 0));
    SConvergenceOptions options;
    boost::make_shared<CConvergenceOptions>(node)->GetOptions(options);
    return options;
}

TEST(ConvergenceArchive, RoundTrip) {
    SConvergenceOptions read = FromTaskText();
    // Confirms that -1 came through the text reading, so that a later mismatch can be blamed on
    // the archive.
    EXPECT_EQ(read.Numerical.FinishCond, -1);
    SConvergenceOptions fresh;
    ASSERT_TRUE(Load(Store(read), fresh));
    ExpectSame(read, fresh);

    // The members without a key travel too.
    SConvergenceOptions filled = OneOfEach();
    // OneOfEach leaves the numerical block at its defaults; taking the one that was read makes
    // this trip carry values such as MaxIter 250 as well.
    filled.Numerical = read.Numerical;
    SConvergenceOptions loaded;
    ASSERT_TRUE(Load(Store(filled), loaded));
    ExpectSame(filled, loaded);
}

TEST(ConvergenceArchive, EnumerationMinusOneIsAllBitsSet) {
    SConvergenceOptions options;
    options.Numerical.FinishCond = -1;
    const Bytes bytes = Store(options);
    Reader in(bytes);
    // FinishCond is the first field stored, so the first eight bytes are its own. Widening without
    // the sign would give 4294967295 instead.
    EXPECT_EQ(in.Unsigned(8), UINT64_MAX);
    SConvergenceOptions loaded;
    // Starts from another value, so that a load which skips the field cannot pass.
    loaded.Numerical.FinishCond = 5;
    ASSERT_TRUE(Load(bytes, loaded));
    EXPECT_EQ(loaded.Numerical.FinishCond, -1);
}

TEST(ConvergenceArchive, StoringDetachesSharedArrays) {
    SConvergenceOptions original = OneOfEach();
    SConvergenceOptions copy = original;
    // A precondition: the copy must still share its buffers, or the inequalities after storing
    // would prove nothing.
    ASSERT_EQ(copy.RefinementsTable.data(), original.RefinementsTable.data());
    ASSERT_EQ(copy.GoalsInfo.data(), original.GoalsInfo.data());
    // Storing takes the record's arrays through a writable path, which gives the copy buffers of
    // its own. A data pointer taken from a record before storing it therefore no longer points
    // into that record.
    Store(copy);
    EXPECT_NE(copy.RefinementsTable.data(), original.RefinementsTable.data());
    EXPECT_NE(copy.GoalsInfo.data(), original.GoalsInfo.data());
    EXPECT_NE(copy.SaveSelectedCustomParametersInfo.data(),
              original.SaveSelectedCustomParametersInfo.data());
    // The detaching reaches arrays nested inside the elements, not just the outer array.
    EXPECT_NE(copy.ExcelParameters[0].InputData.data(),
              original.ExcelParameters[0].InputData.data());
    // Only the buffers have changed; the contents are still equal.
    ExpectSame(copy, original);
}

// Loading fails after `operations` archive operations.
struct FailAfter {
    // The limit is set outside any one archive and applies until it is reset, so an instance
    // should enclose just the load it is meant for.
    explicit FailAfter(int operations) { qrd_toolkit_testing::SetArchiveFailAfter(operations); }
    // Resetting in the destructor also covers an early exit from the scope; otherwise the limit
    // would reach into later tests.
    ~FailAfter() { qrd_toolkit_testing::SetArchiveFailAfter(-1); }
};

TEST(ConvergenceArchive, FailureInsideGoalsInfo) {
    SConvergenceOptions source = OneOfEach();
    // An empty table costs one operation, its count, which keeps the calculation of the failing
    // point simple.
    source.RefinementsTable.clear();
    source.SaveTable.clear();
    SGoalNamesInfo second = source.GoalsInfo[0];
    // Differs from the first goal, so the checks can tell which stored record filled an element.
    second.Criteria = 30.5;
    second.CriteriaType = 31;
    second.Goal_Type = 32;
    source.GoalsInfo.push_back(second);
    // The third goal is not reached by the load. It shows that the array gets its full size from
    // the count before its elements are read.
    source.GoalsInfo.push_back(second);
    // Stored before the fault is set, so the bytes are complete and only the load is interrupted.
    const Bytes bytes = Store(source);

    SConvergenceOptions target;
    // Values from before the load, in members that come after the goals, show that a failed load
    // stops there and does not clear the rest.
    target.GoalNames.push_back(CQRDString(L"prior"));
    target.AuxText = L"prior";
    bool loaded = true;
    {
        // 130 fields, two empty tables, the goal count, one whole goal and
        // four fields of the second: the fifth fails.
        FailAfter fault(130 + 2 + 1 + 9 + 4);
        loaded = Load(bytes, target);
    }
    EXPECT_FALSE(loaded);
    ASSERT_EQ(target.GoalsInfo.size(), 3u);
    EXPECT_EQ(target.GoalsInfo[0].CriteriaVariableType, 9);
    EXPECT_EQ(target.GoalsInfo[1].Criteria, 30.5);
    EXPECT_EQ(target.GoalsInfo[1].CriteriaType, 31);
    // The stored value is 32; 0 is what a new element holds.
    EXPECT_EQ(target.GoalsInfo[1].Goal_Type, 0);  // where the archive failed
    EXPECT_EQ(target.GoalsInfo[2].Criteria, 0.0);
    // A failed load is not rolled back: members before the failure have their new values, while
    // those after it keep the old ones.
    EXPECT_EQ(Texts(target.GoalNames), (std::vector<std::wstring>{L"prior"}));
    EXPECT_EQ(target.AuxText, L"prior");
}

// The stored numerical block of a default record, then the given counts and
// bytes in place of the rest.
Bytes Crafted(const std::vector<int32_t>& counts, std::size_t filler) {
    SConvergenceOptions defaults;
    Bytes bytes = Store(defaults);
    // Cuts off what the default record stores after the numerical block, so the counts that follow
    // land where the array counts are expected.
    bytes.resize(NumericalSize());
    // Each count is written lowest byte first, in the archive's own form: -1 becomes FF FF FF FF.
    for (int32_t count : counts)
        for (int k = 0; k < 4; ++k)
            bytes.push_back(static_cast<unsigned char>(static_cast<uint32_t>(count) >> (8 * k)));
    // Zero bytes are valid contents for numbers, so a load fails because of a count or the end of
    // the bytes and not because of the filler.
    bytes.insert(bytes.end(), filler, 0);
    return bytes;
}

TEST(ConvergenceArchive, DamagedCountsLeaveTheArrayAndAllocateNothing) {
    struct Case {
        const char* name;
        std::vector<int32_t> counts;
        std::size_t filler;
        std::size_t refinements, goals;  // sizes after loading
    };
    // It is the sum of its fields, 8 + 8 + 8 + 8 + 4 + 4 + 1 + 8 + 8, and changes with the goal
    // record.
    const std::size_t kGoal = 57;  // the smallest stored goal record
    // A count is held against the bytes that are left before the array is touched. Nine doubles
    // need 72 bytes and only 64 remain, so the old entry stays. Two goals need 114 bytes: with 114
    // the array becomes two long, with 113 it keeps its one old goal although the first record
    // would fit. The leading zeros in the goal cases are the counts of the two tables before the
    // goals.
    const Case cases[] = {
        {"negative count", {-1}, 64, 1, 1},
        {"count of 2^31-1", {2147483647}, 64, 1, 1},
        {"more doubles than bytes", {9}, 64, 1, 1},
        {"goals that fit exactly", {0, 0, 2}, 2 * kGoal, 0, 2},
        {"one byte short for the goals", {0, 0, 2}, 2 * kGoal - 1, 0, 1},
        {"negative goal count", {0, 0, -5}, 4 * kGoal, 0, 1},
    };
    for (const Case& c : cases) {
        SConvergenceOptions target;
        target.RefinementsTable.push_back(7.5);
        // One old entry in each array makes an array that was left alone differ from one that was
        // emptied or resized.
        target.GoalsInfo.push_back(SGoalNamesInfo());
        target.GoalsInfo[0].Criteria = 8.5;
        // Fails even where the goals fit exactly, because the bytes then run out at the array
        // after them.
        EXPECT_FALSE(Load(Crafted(c.counts, c.filler), target)) << c.name;
        EXPECT_EQ(target.RefinementsTable.size(), c.refinements) << c.name;
        // The old value can be checked only where the array was kept; a valid count of 0 has
        // emptied it in the goal cases.
        if (c.refinements == 1) {
            EXPECT_EQ(target.RefinementsTable[0], 7.5) << c.name;
        }
        ASSERT_EQ(target.GoalsInfo.size(), c.goals) << c.name;
        if (c.goals == 1) {
            EXPECT_EQ(target.GoalsInfo[0].Criteria, 8.5) << c.name;
        }
    }
}

TEST(ConvergenceArchive, SharedArrayOverloads) {
    qrd_shared_array<double> numbers;
    numbers.push_back(1.25);
    numbers.push_back(-2.5);
    qrd_shared_array<CQRDString> texts;
    texts.push_back(CQRDString(L"a"));
    texts.push_back(CQRDString(L""));
    Bytes bytes;
    {
        // The writing archive ends with this block, before the same bytes are opened for loading.
        CQRDBasicArchive out(bytes, true);
        ASSERT_TRUE(SerializeSharedArray(out, numbers));
        ASSERT_TRUE(SerializeSharedArray(out, texts));
    }
    // The numbers take a count and 16 bytes. The texts take a count, then 4 + 2 bytes for "a" and
    // 4 for the empty text, which still stores its length: 34 in total.
    EXPECT_EQ(bytes.size(), 4u + 16u + 4u + (4u + 2u) + 4u);
    qrd_shared_array<double> numbers_back;
    qrd_shared_array<CQRDString> texts_back;
    // One archive reads both arrays, in the order they were written, because it continues where
    // the first one ended.
    CQRDBasicArchive in(bytes, false);
    ASSERT_TRUE(SerializeSharedArray(in, numbers_back));
    ASSERT_TRUE(SerializeSharedArray(in, texts_back));
    EXPECT_EQ(Values(numbers_back), (std::vector<double>{1.25, -2.5}));
    EXPECT_EQ(Texts(texts_back), (std::vector<std::wstring>{L"a", L""}));
}

}  // namespace
