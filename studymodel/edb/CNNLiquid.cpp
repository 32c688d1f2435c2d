/*
 * Reads the attributes of a non-Newtonian liquid and parses the text form of its two-column
 * polynomial table. Most getters are single lookups through m_node whose key is the method name
 * without Get. GetExpDataPolynomTable takes a longer path: ReadItemPolynomColumn fetches the text,
 * ParsePolynomTable splits it into two columns, and the row count or -1 is turned into a status
 * code. The getters share no parsed state, so the text is parsed again at each call.
 */
#include "edb/CNNLiquid.h"

#include <string>
#include <vector>

#include "QRDTableUtils.h"

namespace {

// Ends a field rather than standing between two, so after normalisation the number of these
// characters equals the number of fields.
const wchar_t kFieldEnd = L'\\';

// A field that scans no number keeps the value scanned before it.
void ScanField(const std::wstring& field, double& last) { m_swscanf(field.c_str(), L"%lg", &last); }

}  // namespace

// Turns text such as 1\2\3\4 into first = 1, 3 and second = 2, 4 and returns the row count, here
// 2. Empty text gives 0, and an odd number of fields gives -1.
int ParsePolynomTable(const CQRDString& text, qrd_shared_array<double>& first,
                      qrd_shared_array<double>& second) {
    // Cleared before any early return, so old contents never survive an empty or rejected text.
    first.clear();
    second.clear();
    std::wstring body(text.c_str());
    // Must come before back() and front(), which are undefined on an empty string.
    if (body.empty()) return 0;
    if (body.back() != kFieldEnd) body += kFieldEnd;
    // Removes one leading mark only. A second one remains and ends an empty first field.
    if (body.front() == kFieldEnd) body.erase(0, 1);
    std::size_t separators = 0;
    for (const wchar_t unit : body) {
        if (unit == kFieldEnd) ++separators;
    }
    // Fields come in pairs. 1\2\3 has three end marks once completed and is rejected as a whole,
    // with both arrays left empty.
    if (separators % 2 != 0) return -1;
    const std::size_t rows = separators / 2;
    // Reached when the text was a single \, which the step above reduced to nothing.
    if (rows == 0) return 0;
    // A comma counts as a decimal mark, not as a field separator: 1,5\2 gives the row 1.5, 2.
    for (wchar_t& unit : body) {
        if (unit == L',') unit = L'.';
    }
    std::vector<double> columns[2];
    // Declared outside both loops, so the value carries over from column to column and from row to
    // row. 1\\3\4 has an empty second field and gives first = 1, 3 and second = 1, 4.
    double last = 0.0;  // what a first field without a number reads as
    std::size_t pos = 0;
    for (std::size_t row = 0; row < rows; ++row) {
        for (std::vector<double>& column : columns) {
            // Always finds a mark, because the loops run exactly rows * 2 times and that many
            // marks were counted.
            const std::size_t end = body.find(kFieldEnd, pos);
            ScanField(body.substr(pos, end - pos), last);
            column.push_back(last);
            pos = end + 1;
        }
    }
    // The caller's arrays are filled only after all rows are read; both columns then have the same
    // length.
    first.assign(columns[0].begin(), columns[0].end());
    second.assign(columns[1].begin(), columns[1].end());
    return static_cast<int>(first.size());
}

namespace qrd::detail {

int ReadItemPolynomColumn(const CQRDProjectSettings& node, const wchar_t* key,
                          qrd_shared_array<double>& x) {
    CQRDString text;
    // Without a text the function leaves x as the caller passed it, unlike the parse path, which
    // clears it first.
    if (!node.GetString(key, text)) return eDatabaseNotFound;
    qrd_shared_array<double> second;
    // Compares with -1 instead of testing for zero, since a table without rows is a success: the
    // caller gets eOK and an empty x.
    return ParsePolynomTable(text, x, second) == -1 ? eFailed : eOK;
}

}  // namespace qrd::detail

// eMediaNonNewtonianLiquid identifies this fluid to the electromagnetic base; the node itself goes
// to all three bases.
CNNLiquid::CNNLiquid(const CQRDProjectSettings& node)
    : CRadiativeMedia(node),
      CElectromagneticMedia(node, eMediaNonNewtonianLiquid),
      CSubstance(node) {}

int CNNLiquid::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDEDBNonNewtonianLiquid, IQRDEDBElectromagneticMedia>(this, request);
}

int CNNLiquid::GetHeatConValue(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"HeatConValue", value);
}

int CNNLiquid::GetHeatConTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"HeatConTable", x, y);
}

int CNNLiquid::GetHeatCapValue(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"HeatCapValue", value);
}

int CNNLiquid::GetHeatCapTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"HeatCapTable", x, y);
}

// Only the first column reaches the caller.
int CNNLiquid::GetExpDataPolynomTable(qrd_shared_array<double>& x) {
    return qrd::detail::ReadItemPolynomColumn(m_node, L"ExpDataPolynomTable", x);
}

int CNNLiquid::GetViscosityDataSet(qrd_shared_array<double>& x, qrd_shared_array<double>& y,
                                   qrd_shared_array<double>& parameters,
                                   qrd_shared_array<int32_t>& rowsPerParameter, int& rowCount,
                                   int& parameterCount) {
    return qrd::detail::ReadItemValueTable(m_node, L"ViscosityDataSet", x, y, parameters,
                                           rowsPerParameter, rowCount, parameterCount);
}

// Not consulted by the coefficient getters below: the CrossWLF and Polinom numbers are read
// whatever method is stored.
int CNNLiquid::GetApproximationMethod(int& value) {
    return qrd::detail::ReadItemInteger(m_node, L"ApproximationMethod", value);
}

int CNNLiquid::GetMaxShearRate(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"MaxShearRate", value);
}

int CNNLiquid::GetMinShearRate(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"MinShearRate", value);
}

int CNNLiquid::GetCrossWLF_D1(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"CrossWLF_D1", value);
}

int CNNLiquid::GetCrossWLF_D2(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"CrossWLF_D2", value);
}

int CNNLiquid::GetCrossWLF_D3(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"CrossWLF_D3", value);
}

int CNNLiquid::GetCrossWLF_A1(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"CrossWLF_A1", value);
}

int CNNLiquid::GetCrossWLF_A2(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"CrossWLF_A2", value);
}

// The key is spelled Polinom, while the table key above uses Polynom. The literal is what gets
// looked up, so unifying the spelling would read another attribute.
int CNNLiquid::GetPolinom_C1(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Polinom_C1", value);
}

int CNNLiquid::GetPolinom_C2(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Polinom_C2", value);
}

int CNNLiquid::GetPolinom_C3(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Polinom_C3", value);
}

int CNNLiquid::GetPolinom_C4(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Polinom_C4", value);
}

int CNNLiquid::GetPolinom_C5(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Polinom_C5", value);
}

int CNNLiquid::GetPolinom_C6(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Polinom_C6", value);
}

int CNNLiquid::GetCriticalShearStress(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"CriticalShearStress", value);
}

// The limit and cut-off flags are only reported. GetMinShearRate and GetMaxShearRate neither test
// them nor clamp anything.
int CNNLiquid::GetSetUpLowerLimit(bool& value) {
    return qrd::detail::ReadItemFlag(m_node, L"SetUpLowerLimit", value);
}

int CNNLiquid::GetSetUpUpperLimit(bool& value) {
    return qrd::detail::ReadItemFlag(m_node, L"SetUpUpperLimit", value);
}

int CNNLiquid::GetNewtonianCutOffMin(bool& value) {
    return qrd::detail::ReadItemFlag(m_node, L"NewtonianCutOffMin", value);
}

int CNNLiquid::GetNewtonianCutOffMax(bool& value) {
    return qrd::detail::ReadItemFlag(m_node, L"NewtonianCutOffMax", value);
}

// An uninterpreted integer; the model parameters that follow can be read for any type, and
// choosing the relevant ones is up to the caller.
int CNNLiquid::GetTypeNonNewtonianLiquid(int& value) {
    return qrd::detail::ReadItemInteger(m_node, L"TypeNonNewtonianLiquid", value);
}

int CNNLiquid::GetPowerLowIndex(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"PowerLowIndex", value);
}

int CNNLiquid::GetTimeConstantValue(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"TimeConstantValue", value);
}

// Time constant, plasticity level and the viscosities below each have separate value and table
// keys, and no getter switches from one form to the other.
int CNNLiquid::GetTimeConstantTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"TimeConstantTable", x, y);
}

int CNNLiquid::GetPlasticityLevelValue(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"PlasticityLevelValue", value);
}

int CNNLiquid::GetPlasticityLevelTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"PlasticityLevelTable", x, y);
}

int CNNLiquid::GetInfinityShearRateDynamicViscosityValue(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"InfinityShearRateDynamicViscosityValue", value);
}

int CNNLiquid::GetInfinityShearRateDynamicViscosityTable(qrd_shared_array<double>& x,
                                                         qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"InfinityShearRateDynamicViscosityTable", x, y);
}

int CNNLiquid::GetZeroShearRateDynamicViscosityValue(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"ZeroShearRateDynamicViscosityValue", value);
}

int CNNLiquid::GetZeroShearRateDynamicViscosityTable(qrd_shared_array<double>& x,
                                                     qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"ZeroShearRateDynamicViscosityTable", x, y);
}

// Read as a stored attribute; it is not computed from the zero and infinity shear rate viscosities
// above.
int CNNLiquid::GetAverageDynamicViscosityValue(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"AverageDynamicViscosityValue", value);
}

int CNNLiquid::GetAverageDynamicViscosityTable(qrd_shared_array<double>& x,
                                               qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"AverageDynamicViscosityTable", x, y);
}

int CNNLiquid::GetDensityValue(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"DensityValue", value);
}

int CNNLiquid::GetDensityTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"DensityTable", x, y);
}
