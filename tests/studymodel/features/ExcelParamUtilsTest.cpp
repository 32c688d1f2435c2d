/*
 * Checks the static rules of CQRDExcelParamUtils, which map a parameter type number to flags,
 * kinds, sign limits, slider ranges and units. The expected answers are written as sets of type
 * numbers, and a whole range of numbers is probed against them, so a type outside a set is held to
 * the default answer just as a listed one is held to its own. Further tests pin single unit
 * entries, totals over the unit table, and the fallbacks for numbers beyond the tables.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>

#include "RangeText.h"
#include "features/QRDRuleUtils.h"

namespace {

// Lets the tests pass plain numbers, including ones such as -1 or 5000 that lie outside the
// tables.
HVParameterType P(int t) { return static_cast<HVParameterType>(t); }

TEST(ExcelParamUtils, FlagsAndKinds) {
    const std::set<int> focus = RangeText("1249-1251");
    const std::set<int> absorption = RangeText("1305, 1307, 1313-1318");
    // Types with the check box at position 1; the others are expected at 2.
    const std::set<int> left = RangeText("1104, 1105, 1164, 1165, 1227, 1228, 1319, 1322, 1413");
    // This set and the next share no type. The check below looks here first, so a type entered in
    // both would be expected as kind 0.
    const std::set<int> kind0 = RangeText(
        "1193-1195, 1200, 1202, 1204, 1206, 1280, 1281, 1283, 1291, 1292");
    const std::set<int> kind1 = RangeText(
        "1181, 1184-1190, 1198, 1201, 1203, 1205, 1207, 1369, 1392, 1419, 1484, 1489");
    const std::set<int> no_button = RangeText(
        "1059-1068, 1070, 1071, 1088, 1095-1099, 1102, 1103, 1140-1142, 1166, 1174-1176, "
        "1181-1186, 1216, 1244, 1246, 1247, 1249-1257, 1267-1269, 1278, 1281, 1306, 1314, 1320, "
        "1321, 1347, 1366-1368, 1370, 1372, 1393, 1401-1403, 1405, 1406, 1428, 1430, 1432, 1433, "
        "1435, 1437, 1445-1447, 1451-1454, 1462-1464, 1485, 1490, 1491, 1494, 1495");
    // Types expected to answer -1. The next set answers 0 and the rest answer 1: 1112 gives -1,
    // 1131 gives 0 and 1037 gives 1. A type belongs in one of the two sets at most.
    const std::set<int> negative = RangeText(
        "0-5, 7, 8, 130, 201-204, 400-404, 1046, 1047, 1061, 1062, 1077, 1089, 1099, 1102, 1103, "
        "1106, 1107, 1112, 1138, 1147-1149, 1151, 1166, 1184-1186, 1214-1216, 1249-1251, "
        "1266-1269, 1316, 1317, 1320, 1321, 1363, 1368, 1393, 1394, 1401, 1405, 1406, 1410, 1421, "
        "1428, 1435, 1437, 1445, 1447, 1451-1454, 1463, 1485, 1491, 1494, 1495");
    const std::set<int> zero = RangeText(
        "106-109, 128, 300, 405, 600-602, 1004, 1059, 1060, 1063, 1081-1083, 1086, 1087, "
        "1095-1097, 1108, 1131, 1136, 1140-1142, 1163, 1168, 1170, 1180, 1182, 1229, 1244, 1247, "
        "1305, 1306, 1314, 1318, 1323, 1359, 1370, 1371, 1402, 1403, 1407, 1427, 1430, 1432, "
        "1438, 1446, 1470, 1471, 1478, 1480, 1481");
    // A rule changed for one type needs the matching set above changed too, or the loop fails and
    // prints that type number.
    for (int t = kFirstProbe; t <= kLastParameterProbe; ++t) {
        EXPECT_EQ(CQRDExcelParamUtils::AllowChangeFocusForWrongValue(P(t)), focus.count(t) == 1)
            << t;
        EXPECT_EQ(CQRDExcelParamUtils::IsAbsorptionParam(P(t)), absorption.count(t) == 1) << t;
        EXPECT_EQ(CQRDExcelParamUtils::GetCheckBoxPosition(P(t)), left.count(t) ? 1 : 2) << t;
        EXPECT_EQ(CQRDExcelParamUtils::GetValueType(P(t)),
                  kind0.count(t) ? 0 : kind1.count(t) ? 1 : 2)
            << t;
        EXPECT_EQ(CQRDExcelParamUtils::ShowDependencyButton(P(t)), no_button.count(t) == 0) << t;
        EXPECT_EQ(CQRDExcelParamUtils::CanBeLessOrEqualZero(P(t)),
                  negative.count(t) ? -1 : zero.count(t) ? 0 : 1)
            << t;
    }
}

TEST(ExcelParamUtils, MinimumAndSlider) {
    for (int t = kFirstProbe; t <= kLastParameterProbe; ++t) {
        // A start value that no rule returns shows that the output is left alone when the answer
        // is false.
        double minimum = -7;
        const bool has = CQRDExcelParamUtils::GetMinimumValue(P(t), minimum);
        EXPECT_EQ(has, t == 1401 || t == 1490) << t;
        EXPECT_EQ(minimum, t == 1401 ? 1e-6 : t == 1490 ? 2.0 : -7) << t;
    }
    const std::set<int> zero_to_nine = RangeText("1064-1068, 1070, 1071, 1246, 1281, 1430");
    // Low end, high end and step for types with a range of their own. None of them is also in the
    // 0 to 9 set, so the order of the two overrides below does not matter.
    const std::map<int, std::array<double, 3>> special = {
        {130, {0.01, 1.0, 0.01}}, {1181, {1.0, 7.0, 1.0}},  {1278, {0.1, 10.0, 0.1}},
        {1401, {1e-6, 0.01, 1e-6}}, {1444, {1.0, 3.0, 1.0}},
    };
    for (int t = kFirstProbe; t <= kLastParameterProbe; ++t) {
        // The range for a type with no entry in either table: 0 to 100 in steps of 1.
        std::array<double, 3> expected = {0.0, 100.0, 1.0};
        if (zero_to_nine.count(t)) expected = {0.0, 9.0, 1.0};
        if (special.count(t)) expected = special.at(t);
        // No expected range contains -1, so an output the call failed to write shows up.
        double lo = -1, hi = -1, step = -1;
        CQRDExcelParamUtils::GetSliderRange(P(t), lo, hi, step);
        EXPECT_EQ(lo, expected[0]) << t;
        EXPECT_EQ(hi, expected[1]) << t;
        EXPECT_EQ(step, expected[2]) << t;
    }
}

TEST(ExcelParamUtils, UnitsTable) {
    // Many of these sit on the edge of a run: 1035 gives 1 but 1036 gives the fallback 42, 1257
    // gives 10 but 1258 gives 42, and 115 gives 32 but 116 gives 34.
    const std::pair<int, int> spots[] = {
        {1033, 1}, {1035, 1}, {1036, 42}, {1174, 1}, {1176, 1}, {2, 4}, {0, 14}, {3, 14},
        {7, 14},   {8, 20},   {1495, 2},  {1481, 148}, {1376, 42}, {-1, 42}, {1496, 42},
        {1249, 10}, {1257, 10}, {1258, 42}, {110, 32}, {115, 32}, {116, 34},
    };
    for (const auto& s : spots)
        EXPECT_EQ(CQRDExcelParamUtils::GetUnitsType(P(s.first)), s.second) << s.first;
    // Totals over a range reaching 1000 past the last probed type. They can reveal an added or
    // dropped entry that the spots above miss, so both numbers must follow an intended change of
    // the table.
    const UnitsSeen seen =
        SeeUnits(kLastParameterProbe + 1000, 42,
                 [](int t) { return CQRDExcelParamUtils::GetUnitsType(P(t)); });
    EXPECT_EQ(seen.units.size(), 52u);
    EXPECT_EQ(seen.typed, 237);
}

TEST(ExcelParamUtils, OutsideTheTablesEveryFallback) {
    // -1 lies just below the first type in the sets and 1496 just above the last; the other two
    // are far outside.
    for (int t : {-1000, -1, 1496, 5000}) {
        EXPECT_EQ(CQRDExcelParamUtils::GetUnitsType(P(t)), 42);
        EXPECT_EQ(CQRDExcelParamUtils::GetValueType(P(t)), 2);
        EXPECT_EQ(CQRDExcelParamUtils::CanBeLessOrEqualZero(P(t)), 1);
        EXPECT_EQ(CQRDExcelParamUtils::GetCheckBoxPosition(P(t)), 2);
        EXPECT_TRUE(CQRDExcelParamUtils::ShowDependencyButton(P(t)));
        double m = 3;
        EXPECT_FALSE(CQRDExcelParamUtils::GetMinimumValue(P(t), m));
        EXPECT_EQ(m, 3);
    }
    // Types 1430 and 1281 share the 0 to 9 slider range but differ here: zero is allowed for the
    // first only.
    EXPECT_EQ(CQRDExcelParamUtils::CanBeLessOrEqualZero(P(1430)), 0);
    EXPECT_EQ(CQRDExcelParamUtils::CanBeLessOrEqualZero(P(1281)), 1);
    CQRDExcelParamUtils a, b;
    // Assignment must return its left operand, both from a named object and from a temporary.
    EXPECT_EQ(&(a = b), &a);
    EXPECT_EQ(&(a = CQRDExcelParamUtils()), &a);
}

}  // namespace
