// The project's units system, its stored warnings and its reference
// parameters, read from the root's sections on every call.
#include <string>
#include <vector>

#include "QRDLog.h"
#include "features/CReferenceParameters.h"
#include "features/QRDFeatureHelpers.h"
#include "project/CProject.h"

namespace {

// The units system always covers this many physical quantities.
constexpr std::size_t kQuantityCount = 157;

// The storage is reused when it is the caller's own and of the right size.
bool ReadList(const CQRDProjectSettings& node, const wchar_t* key, qrd_shared_array<int>& out) {
    return node.GetIntArray(key, out);
}

// The old size is taken before the resize because it marks where the zeros start: with 150 stored
// entries, indices 150 to 156 are cleared and the loop leaves the first 150 alone. The caller has
// already refused lists longer than kQuantityCount.
void PadWithZeros(qrd_shared_array<int>& values) {
    values.detach();
    const std::size_t from = values.size();
    values.resize(kQuantityCount);
    for (std::size_t i = from; i < kQuantityCount; ++i) values[i] = 0;
}

// The index follows the base with no separator, so base "WarningName" and index 3 give
// "WarningName3".
std::wstring IndexedKey(const wchar_t* base, long long index) {
    return std::wstring(base) + std::to_wstring(index);
}

void ReadTexts(const CQRDProjectSettings& node, const wchar_t* base,
               qrd_shared_array<CQRDString>& out) {
    out.resize(kQuantityCount);
    for (std::size_t i = 0; i < kQuantityCount; ++i) {
        // GetString's result is not looked at, so the text is declared afresh in each round;
        // otherwise a missing key could repeat the previous quantity's text.
        CQRDString text;
        node.GetString(IndexedKey(base, static_cast<long long>(i)).c_str(), text);
        out[i] = text;
    }
}

}  // namespace

int CProject::GetUnitsSystem(qrd_shared_array<int>& units, qrd_shared_array<int>& precisions,
                             qrd_shared_array<CQRDString>& customNames,
                             qrd_shared_array<CQRDString>& customSi2Unit,
                             qrd_shared_array<CQRDString>& customUnit2Si) {
    CQRDProjectSettings node;
    if (!m_rootSettings.GetChild(L"UnitsSystem", node, 0)) return eFailed;
    if (!ReadList(node, L"UnitsSystem_ParameterUnit", units)) return eFailed;
    if (!ReadList(node, L"UnitsSystem_ParameterPrecision", precisions)) return eFailed;
    // Both lists must describe the same quantities: 150 and 150 pass and are padded below, while
    // 150 and 149, or 158 and 158, fail. By then units and precisions may already have been
    // overwritten, but the three text arrays are still untouched.
    if (units.size() != precisions.size() || units.size() > kQuantityCount) return eFailed;
    if (units.size() < kQuantityCount) {
        qrd_log::write(eQRDLogWarning, L"The number of units in task file is less than expected",
                       &LogModuleMarker);
        PadWithZeros(units);
        PadWithZeros(precisions);
    }
    ReadTexts(node, L"UnitsSystem_ParameterCustomName", customNames);
    ReadTexts(node, L"UnitsSystem_ParameterCustomSi2Unit", customSi2Unit);
    ReadTexts(node, L"UnitsSystem_ParameterCustomUnit2Si", customUnit2Si);
    return eOK;
}

int CProject::GetWarning(int n, CQRDString& name, CQRDString& commentFormat) {
    CQRDProjectSettings node;
    // Without the section the call still succeeds and leaves both outputs as the caller had them;
    // they are cleared only once the section is found.
    if (!m_rootSettings.GetChild(L"WarningsCollection", node, 0)) return eOK;
    name = CQRDString();
    commentFormat = CQRDString();
    node.GetString(IndexedKey(L"WarningName", n).c_str(), name);
    node.GetString(IndexedKey(L"WarningCommentFormat", n).c_str(), commentFormat);
    return eOK;
}

int CProject::GetReferenceParameters(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                                     boost::shared_ptr<IQRDReferenceParameters>& out) {
    CQRDProjectSettings node;
    // A missing section is no error: an empty node takes its place, so the caller still gets an
    // object.
    if (!m_rootSettings.GetChild(L"ReferenceParameters", node, 0)) node = CQRDProjectSettings();
    out = boost::shared_ptr<CReferenceParameters>(new CReferenceParameters(node, geometryDb, true));
    return eOK;
}
