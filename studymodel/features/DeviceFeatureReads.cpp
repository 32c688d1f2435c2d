/*
 * Reads texts, identifiers, lists and parameter values for feature classes that share the same
 * rules. The caller supplies the code for a missing key where classes differ in it. Some helpers
 * empty the output first and others leave it alone when nothing is found, so check which before
 * reusing a variable.
 */
#include "features/DeviceFeatureReads.h"

#include <cmath>
#include <vector>

#include "foundation/QRDResultCodes.h"

namespace qrd::detail {

int ReadText(const CQRDProjectSettings& node, const wchar_t* key, CQRDString& out,
             int missingCode) {
    out = CQRDString();
    return node.GetString(key, out) ? eOK : missingCode;
}

int ReadGeomUUID(const CQRDProjectSettings& node, bool guidFallback, _GUID& out, int missingCode) {
    CQRDString text;
    if (!node.GetString(L"GeomUUID", text) && !(guidFallback && node.GetString(L"GUID", text))) {
        return missingCode;
    }
    out = guid_utils::BuildGUIDFromString(text.c_str());
    return eOK;
}

void ReadIdsWhenPresent(const CQRDProjectSettings& node, const wchar_t* key,
                        qrd_shared_array<int32_t>& out) {
    // Tested first because the list reader would empty out on an absent key.
    if (node.ArrayAttributes().count(CQRDString(key)) == 0) return;
    ListPrefixToArray(node, &CQRDProjectSettings::GetIntList, key, out);
}

void ReadFacePair(const CQRDProjectSettings& node, const wchar_t* firstKey,
                  qrd_shared_array<int32_t>& first, const wchar_t* secondKey,
                  qrd_shared_array<int32_t>& second) {
    node.GetIntArray(firstKey, first);
    if (first.empty()) return;
    node.GetIntArray(secondKey, second);
}

void ReadTexts(const CQRDProjectSettings& node, const wchar_t* key,
               qrd_shared_array<CQRDString>& out) {
    ListPrefixToArray<CQRDString>(node, &CQRDProjectSettings::GetStringList, key, out);
}

int32_t TruncateToInt(double value) {
    const double truncated = std::trunc(value);
    // The negated form also catches NaN, for which the comparisons are false. 2147483647.9 is
    // truncated first and so still fits; 2147483648.0 gives 0.
    if (!(truncated >= -2147483648.0 && truncated <= 2147483647.0)) return 0;
    return static_cast<int32_t>(truncated);
}

bool ReadParamValue(const CFeature& feature, int type, double& out) {
    boost::shared_ptr<IQRDExcelParam> param;
    if (feature.FindExcelParam(type, param) != eOK) return false;
    double value = 0.0;
    param->GetValue(value);
    out = value;
    return true;
}

}  // namespace qrd::detail
