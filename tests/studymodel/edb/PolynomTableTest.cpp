// The two-column reader of the non-Newtonian liquid's experimental data.
#include <gtest/gtest.h>

#include <vector>

#include "EdbTestSupport.h"
#include "edb/CNNLiquid.h"
#include "edb/EDBCollections.h"

using namespace edb_test;

namespace {

// The result is the number of rows, or -1 when the fields cannot be paired. A separator at either
// end adds no field, so "\1\2\3\4\" still gives the rows (1,2) and (3,4).
TEST(PolynomTable, Cases) {
    struct Case {
        const char* name;
        const wchar_t* text;
        int rows;
        std::vector<double> first, second;
    };
    // In "1\abc\3\\" the four fields scan as 1, 1, 3, 3, which makes the rows (1,1) and (3,3) and
    // so the columns {1,3} and {1,3}. With no earlier number to repeat, a leading word counts as
    // 0.
    const Case cases[] = {
        {"trailing separator", L"1\\2\\3\\4\\", 2, {1, 3}, {2, 4}},
        {"no trailing separator", L"1\\2\\3\\4", 2, {1, 3}, {2, 4}},
        {"leading and trailing", L"\\1\\2\\3\\4\\", 2, {1, 3}, {2, 4}},
        {"leading only", L"\\1\\2\\3\\4", 2, {1, 3}, {2, 4}},
        {"decimal comma", L"1,5\\2\\", 1, {1.5}, {2}},
        {"odd count", L"1\\2\\3", -1, {}, {}},
        {"empty", L"", 0, {}, {}},
        {"separator alone", L"\\", 0, {}, {}},
        // A field without a number repeats the number scanned before it.
        {"word and empty fields", L"1\\abc\\3\\\\", 2, {1, 3}, {1, 3}},
        {"word first", L"abc\\2\\", 1, {0}, {2}},
        {"blanks around numbers", L" 1 \\ 2\\", 1, {1}, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old 9 must be gone in every row, so a rejected or empty text also clears both
        // arrays.
        Arr first = Array({9.0}), second = Array({9.0});
        EXPECT_EQ(ParsePolynomTable(c.text, first, second), c.rows);
        EXPECT_EQ(Values(first), c.first);
        EXPECT_EQ(Values(second), c.second);
    }
}

// The getter turns the parser's -1 into status 3 but still empties the output; only an absent key,
// status 20, leaves the caller's array as it was.
TEST(PolynomTable, ExpDataGetterHandsOutTheFirstColumn) {
    struct Case {
        const char* name;
        const wchar_t* text;
        int status;
        std::vector<double> out;
    };
    const Case cases[] = {
        {"four numbers", L"1\\2\\3\\4\\", 0, {1, 3}},
        {"empty value", L"", 0, {}},
        {"odd count", L"1\\2\\3", 3, {}},
        {"absent", nullptr, 20, {9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQRDProjectSettings node;
        // A null text leaves the key out of the node, which the getter tells apart from a key that
        // holds an empty text.
        if (c.text) node.SetString(L"ExpDataPolynomTable", c.text);
        const auto liquid = ItemThroughCollection<IQRDEDBNonNewtonianLiquid, CNNLiquids>(node);
        Arr out = Array({9.0});
        EXPECT_EQ(liquid->GetExpDataPolynomTable(out), c.status);
        EXPECT_EQ(Values(out), c.out);
    }
}

}  // namespace
