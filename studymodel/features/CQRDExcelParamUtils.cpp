/*
 * Answers questions about a parameter type from its number alone: display choices, sign rule,
 * value type, slider limits and unit. Most methods test the number against constant tables of
 * ranges and fall back to a default when no range fits, so a new type gets usable answers before
 * it is listed. The methods keep no state between calls and need no calling order. A new type may
 * have to be entered in several tables, since each property has its own.
 */
#include "features/QRDRuleUtils.h"
#include "features/TypeRanges.h"

namespace {

using qrd::detail::InRanges;
using qrd::detail::LookUp;
using qrd::detail::TypeRange;
using qrd::detail::ValuedRange;

constexpr TypeRange kAllowChangeFocus[] = {{1249, 1251}};
// The gaps matter: 1306 and 1308 to 1312 lie between these ranges but are not absorption
// parameters.
constexpr TypeRange kAbsorption[] = {{1305, 1305}, {1307, 1307}, {1313, 1318}};
constexpr TypeRange kCheckBoxLeft[] = {{1104, 1104}, {1105, 1105}, {1164, 1164}, {1165, 1165}, {1227, 1227}, {1228, 1228}, {1319, 1319}, {1322, 1322}, {1413, 1413}};
// Shares no type with kValueTypeOne, so the order of the two tests in GetValueType does not affect
// the result. Keep the tables disjoint when adding types.
constexpr TypeRange kValueTypeZero[] = {{1193, 1195}, {1200, 1200}, {1202, 1202}, {1204, 1204}, {1206, 1206}, {1280, 1280}, {1281, 1281}, {1283, 1283}, {1291, 1291}, {1292, 1292}};
constexpr TypeRange kValueTypeOne[] = {{1181, 1181}, {1184, 1190}, {1198, 1198}, {1201, 1201}, {1203, 1203}, {1205, 1205}, {1207, 1207}, {1369, 1369}, {1392, 1392}, {1419, 1419}, {1484, 1484}, {1489, 1489}};
// An exclusion list: a type found here loses the button. 1068 and 1070 are listed but 1069 is not,
// so 1069 keeps it.
constexpr TypeRange kNoDependencyButton[] = {{1059, 1068}, {1070, 1070}, {1071, 1071}, {1088, 1088}, {1095, 1099}, {1102, 1102}, {1103, 1103}, {1140, 1142}, {1166, 1166}, {1174, 1176}, {1181, 1186}, {1216, 1216}, {1244, 1244}, {1246, 1246}, {1247, 1247}, {1249, 1257}, {1267, 1269}, {1278, 1278}, {1281, 1281}, {1306, 1306}, {1314, 1314}, {1320, 1320}, {1321, 1321}, {1347, 1347}, {1366, 1368}, {1370, 1370}, {1372, 1372}, {1393, 1393}, {1401, 1403}, {1405, 1405}, {1406, 1406}, {1428, 1428}, {1430, 1430}, {1432, 1432}, {1433, 1433}, {1435, 1435}, {1437, 1437}, {1445, 1447}, {1451, 1454}, {1462, 1464}, {1485, 1485}, {1490, 1490}, {1491, 1491}, {1494, 1494}, {1495, 1495}};
constexpr TypeRange kSliderZeroToNine[] = {{1064, 1068}, {1070, 1070}, {1071, 1071}, {1246, 1246}, {1281, 1281}, {1430, 1430}};
// Has no type in common with kSignZero. If one were entered in both, this table would win because
// CanBeLessOrEqualZero tests it first.
constexpr TypeRange kSignNegative[] = {{0, 5}, {7, 7}, {8, 8}, {130, 130}, {201, 204}, {400, 404}, {1046, 1046}, {1047, 1047}, {1061, 1061}, {1062, 1062}, {1077, 1077}, {1089, 1089}, {1099, 1099}, {1102, 1102}, {1103, 1103}, {1106, 1106}, {1107, 1107}, {1112, 1112}, {1138, 1138}, {1147, 1149}, {1151, 1151}, {1166, 1166}, {1184, 1186}, {1214, 1216}, {1249, 1251}, {1266, 1269}, {1316, 1316}, {1317, 1317}, {1320, 1320}, {1321, 1321}, {1363, 1363}, {1368, 1368}, {1393, 1393}, {1394, 1394}, {1401, 1401}, {1405, 1405}, {1406, 1406}, {1410, 1410}, {1421, 1421}, {1428, 1428}, {1435, 1435}, {1437, 1437}, {1445, 1445}, {1447, 1447}, {1451, 1454}, {1463, 1463}, {1485, 1485}, {1491, 1491}, {1494, 1494}, {1495, 1495}};
constexpr TypeRange kSignZero[] = {{106, 109}, {128, 128}, {300, 300}, {405, 405}, {600, 602}, {1004, 1004}, {1059, 1059}, {1060, 1060}, {1063, 1063}, {1081, 1083}, {1086, 1086}, {1087, 1087}, {1095, 1097}, {1108, 1108}, {1131, 1131}, {1136, 1136}, {1140, 1142}, {1163, 1163}, {1168, 1168}, {1170, 1170}, {1180, 1180}, {1182, 1182}, {1229, 1229}, {1244, 1244}, {1247, 1247}, {1305, 1305}, {1306, 1306}, {1314, 1314}, {1318, 1318}, {1323, 1323}, {1359, 1359}, {1370, 1370}, {1371, 1371}, {1402, 1402}, {1403, 1403}, {1407, 1407}, {1427, 1427}, {1430, 1430}, {1432, 1432}, {1438, 1438}, {1446, 1446}, {1470, 1470}, {1471, 1471}, {1478, 1478}, {1480, 1480}, {1481, 1481}};

constexpr int kCheckBoxLeftAligned = 1;
constexpr int kCheckBoxDefault = 2;
constexpr int kValueTypeDefault = 2;
constexpr int kSignDefault = 1;
// No row of kParameterUnits carries 42, so this value marks a type without a row.
constexpr int kFallbackUnit = 42;

// 52 units over 237 parameter types.
constexpr ValuedRange kParameterUnits[] = {
    {1033, 1035, 1}, {1174, 1176, 1},
    {1061, 1061, 2}, {1122, 1122, 2}, {1191, 1191, 2}, {1192, 1192, 2}, {1222, 1222, 2}, {1223, 1223, 2}, {1232, 1232, 2}, {1234, 1234, 2}, {1235, 1235, 2}, {1351, 1351, 2}, {1358, 1358, 2}, {1359, 1359, 2}, {1389, 1391, 2}, {1433, 1433, 2}, {1446, 1446, 2}, {1495, 1495, 2},
    {1406, 1406, 3}, {1437, 1437, 3},
    {2, 2, 4}, {1102, 1102, 4},
    {1418, 1418, 7},
    {500, 500, 8}, {504, 504, 8}, {1147, 1147, 8}, {1214, 1214, 8},
    {601, 601, 10}, {602, 602, 10}, {1004, 1004, 10}, {1040, 1042, 10}, {1047, 1047, 10}, {1059, 1059, 10}, {1060, 1060, 10}, {1062, 1062, 10}, {1089, 1089, 10}, {1182, 1182, 10}, {1183, 1183, 10}, {1196, 1196, 10}, {1197, 1197, 10}, {1244, 1244, 10}, {1249, 1257, 10}, {1267, 1269, 10}, {1314, 1314, 10}, {1363, 1363, 10}, {1371, 1371, 10}, {1386, 1388, 10}, {1393, 1393, 10}, {1405, 1405, 10}, {1445, 1445, 10}, {1447, 1447, 10}, {1452, 1452, 10}, {1453, 1453, 10}, {1458, 1458, 10}, {1463, 1463, 10}, {1482, 1482, 10}, {1486, 1488, 10}, {1494, 1494, 10},
    {1485, 1485, 11},
    {108, 108, 12}, {1086, 1086, 12}, {1169, 1169, 12}, {1171, 1171, 12},
    {0, 0, 14}, {3, 7, 14}, {1097, 1097, 14}, {1098, 1098, 14}, {1106, 1106, 14}, {1317, 1317, 14}, {1394, 1394, 14}, {1417, 1417, 14},
    {600, 600, 15},
    {405, 405, 18}, {501, 501, 18}, {505, 505, 18}, {1148, 1148, 18},
    {100, 102, 19}, {106, 106, 19}, {117, 117, 19}, {119, 119, 19}, {121, 121, 19}, {128, 128, 19}, {1043, 1045, 19}, {1084, 1084, 19}, {1093, 1093, 19}, {1099, 1099, 19}, {1218, 1218, 19}, {1321, 1321, 19}, {1374, 1374, 19},
    {1, 1, 20}, {8, 8, 20}, {400, 404, 20}, {1032, 1032, 20}, {1046, 1046, 20}, {1107, 1107, 20}, {1112, 1112, 20}, {1216, 1216, 20}, {1233, 1233, 20}, {1316, 1316, 20}, {1361, 1361, 20}, {1421, 1421, 20}, {1428, 1428, 20}, {1439, 1439, 20}, {1491, 1491, 20},
    {1077, 1077, 22}, {1138, 1138, 22}, {1166, 1166, 22}, {1470, 1470, 22},
    {203, 203, 23},
    {204, 204, 24},
    {202, 202, 25},
    {503, 503, 28},
    {201, 201, 30},
    {110, 115, 32}, {122, 127, 32}, {300, 300, 32}, {1103, 1103, 32}, {1135, 1135, 32}, {1136, 1136, 32}, {1168, 1168, 32}, {1170, 1170, 32}, {1173, 1173, 32}, {1320, 1320, 32}, {1478, 1478, 32},
    {103, 105, 33}, {107, 107, 33}, {502, 502, 33}, {1219, 1219, 33},
    {116, 116, 34}, {118, 118, 34}, {120, 120, 34}, {129, 129, 34}, {1357, 1357, 34}, {1373, 1373, 34}, {1422, 1422, 34},
    {109, 109, 35},
    {700, 700, 38}, {1402, 1402, 38}, {1403, 1403, 38},
    {1414, 1414, 39},
    {1149, 1149, 43}, {1151, 1151, 43},
    {1471, 1471, 47},
    {1090, 1090, 51}, {1131, 1131, 51}, {1156, 1156, 51}, {1180, 1180, 51}, {1407, 1407, 51},
    {1095, 1095, 53},
    {1109, 1109, 54}, {1215, 1215, 54}, {1468, 1468, 54}, {1472, 1472, 54},
    {1129, 1129, 55}, {1469, 1469, 55}, {1473, 1473, 55},
    {1177, 1177, 56}, {1323, 1323, 56},
    {1085, 1085, 57}, {1372, 1372, 57},
    {1410, 1410, 65}, {1427, 1427, 65}, {1462, 1462, 65}, {1464, 1464, 65}, {1480, 1480, 65},
    {1312, 1312, 72}, {1368, 1368, 72}, {1370, 1370, 72}, {1451, 1451, 72},
    {1435, 1435, 73},
    {1140, 1140, 81},
    {1141, 1141, 82},
    {1142, 1142, 83},
    {1178, 1178, 87},
    {1163, 1163, 90},
    {1157, 1157, 95}, {1440, 1440, 95},
    {1229, 1229, 105},
    {1108, 1108, 112}, {1318, 1318, 112}, {1347, 1347, 112}, {1366, 1366, 112}, {1367, 1367, 112}, {1438, 1438, 112},
    {1306, 1306, 115},
    {1305, 1305, 118},
    {1443, 1443, 121},
    {1350, 1350, 129},
    {1423, 1423, 145},
    {1432, 1432, 147},
    {1481, 1481, 148},
};

// One slider setting for the types from first to last, both ends included. The last three fields
// are what GetSliderRange hands out.
struct Slider {
    int first;
    int last;
    double minimum;
    double maximum;
    double step;
};

constexpr Slider kSliders[] = {
    {130, 130, 0.01, 1.0, 0.01},
    {1181, 1181, 1.0, 7.0, 1.0},
    {1278, 1278, 0.1, 10.0, 0.1},
    {1401, 1401, 1e-6, 0.01, 1e-6},
    {1444, 1444, 1.0, 3.0, 1.0},
};
// The zero bounds of this entry and the next are not compared with a type. GetSliderRange copies
// one of the two as its starting value, and neither belongs to kSliders.
constexpr Slider kDefaultSlider = {0, 0, 0.0, 100.0, 1.0};
constexpr Slider kZeroToNineSlider = {0, 0, 0.0, 9.0, 1.0};

}  // namespace

// Both assignments copy nothing. The methods below work from their arguments and the constant
// tables, so they depend on no instance data.
CQRDExcelParamUtils& CQRDExcelParamUtils::operator=(const CQRDExcelParamUtils&) { return *this; }
CQRDExcelParamUtils& CQRDExcelParamUtils::operator=(CQRDExcelParamUtils&&) { return *this; }

bool CQRDExcelParamUtils::AllowChangeFocusForWrongValue(HVParameterType t) {
    return InRanges(t, kAllowChangeFocus);
}

bool CQRDExcelParamUtils::IsAbsorptionParam(HVParameterType t) { return InRanges(t, kAbsorption); }

QRDPromanePageControlLeftAlign_e CQRDExcelParamUtils::GetCheckBoxPosition(HVParameterType t) {
    // Listed types such as 1104 give 1, the others 2; the cast turns that number into the enum.
    return static_cast<QRDPromanePageControlLeftAlign_e>(
        InRanges(t, kCheckBoxLeft) ? kCheckBoxLeftAligned : kCheckBoxDefault);
}

// Returns true only for the two types with a fixed lower limit. On false, minimum keeps the
// caller's value, so the result must be tested before minimum is used.
bool CQRDExcelParamUtils::GetMinimumValue(HVParameterType t, double& minimum) {
    if (t == 1401) {
        // Equal to the slider minimum of 1401 in kSliders; change both together.
        minimum = 1e-6;
        return true;
    }
    if (t == 1490) {
        minimum = 2.0;
        return true;
    }
    return false;
}

// Sets all three outputs for every type. Type 1065 starts and stays at 0 to 9 in steps of 1. Type
// 130 starts at 0 to 100, then its kSliders row replaces that with 0.01 to 1.0 in steps of 0.01.
// Type 1200 matches nothing and keeps 0 to 100.
void CQRDExcelParamUtils::GetSliderRange(HVParameterType t, double& minimum, double& maximum,
                                         double& step) {
    Slider slider = InRanges(t, kSliderZeroToNine) ? kZeroToNineSlider : kDefaultSlider;
    // The loop runs to the end, so a later row would win over an earlier one; at present the rows
    // cover five different types.
    for (const Slider& s : kSliders)
        if (t >= s.first && t <= s.last) slider = s;
    minimum = slider.minimum;
    maximum = slider.maximum;
    step = slider.step;
}

// Unlisted types get 2, even between listed neighbours: 1198 gives 1, 1199 gives 2 and 1200 gives
// 0.
HVExcelValueType CQRDExcelParamUtils::GetValueType(HVParameterType t) {
    if (InRanges(t, kValueTypeZero)) return static_cast<HVExcelValueType>(0);
    if (InRanges(t, kValueTypeOne)) return static_cast<HVExcelValueType>(1);
    return static_cast<HVExcelValueType>(kValueTypeDefault);
}

// Yields -1, 0 or 1 by table, with 1 for unlisted types. Neighbouring numbers can differ: 1087
// gives 0, 1088 gives 1 and 1089 gives -1.
CQRDExcelParamUtils::eCanBeLessOrEqualZero CQRDExcelParamUtils::CanBeLessOrEqualZero(
    HVParameterType t) {
    if (InRanges(t, kSignNegative)) return static_cast<eCanBeLessOrEqualZero>(-1);
    if (InRanges(t, kSignZero)) return static_cast<eCanBeLessOrEqualZero>(0);
    return static_cast<eCanBeLessOrEqualZero>(kSignDefault);
}

bool CQRDExcelParamUtils::ShowDependencyButton(HVParameterType t) {
    return !InRanges(t, kNoDependencyButton);
}

// The table is grouped by unit, its third column, and not sorted by type, so a search that relies
// on ascending types would not work on it. Type 2 has unit 4, types 3 to 7 have unit 14, and type
// 9 has no row and takes the fallback.
HVUnitsEnum CQRDExcelParamUtils::GetUnitsType(HVParameterType t) {
    return static_cast<HVUnitsEnum>(LookUp(t, kParameterUnits, kFallbackUnit));
}
