/*
 * Pins down three text parsers by running them on literal strings and comparing outputs with
 * hand-worked values. Backslashes separate fields, an exclamation mark closes a block parameter or
 * a list part, and an at sign separates keys from tables. The table parser replaces its outputs,
 * while the two parsers built on longer texts append to arrays the caller may already have filled.
 * Return value and output are checked separately, because a true result can come with nothing read
 * and a false one with earlier pieces kept.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/ValueTableParsers.h"
#include "studymodel/foundation/SharedArrayViews.h"

namespace {

// One input with its expected outcome. The initializers below are positional, so a new or moved
// field means editing each row.
struct ValueTableCase {
    const char* name;
    const wchar_t* text;
    // Independent of the next field: text without a backslash returns true yet leaves the outputs
    // alone.
    bool result;
    bool changes;  // false: every output keeps its earlier value
    std::vector<double> x, y, parameters;
    std::vector<int32_t> rowsPerBlock;
    // Rows are summed over the blocks, so 1, 2 and 1 rows give 4. Blocks are counted by
    // parameters: a table with no exclamation mark has 0 blocks but still one rowsPerBlock entry.
    int rows, blocks;
};

// Fields alternate x and y, so the backslash count, taken after one leading backslash is dropped,
// must be even: three fail, and two plus a tail pass with the tail ignored. A field that can't be
// read takes the last number read, whatever its role. In "20!3\\4\\!?!5\\6\\" the "?" becomes
// parameter 4, the y just before it, and with no earlier number the value is 0.
const ValueTableCase kValueTables[] = {
    {"two blocks", L"20!0\\1.5\\0.5\\1.7\\!40!0\\1.4\\0.5\\1.6\\", true, true,
     {0, 0.5, 0, 0.5}, {1.5, 1.7, 1.4, 1.6}, {20, 40}, {2, 2}, 4, 2},
    {"leading backslash dropped", L"\\20!0\\1.5\\0.5\\1.7\\", true, true,
     {0, 0.5}, {1.5, 1.7}, {20}, {2}, 2, 1},
    {"no parameter, decimal commas", L"0\\1,5\\0,5\\1,7\\", true, true,
     {0, 0.5}, {1.5, 1.7}, {}, {2}, 2, 0},
    {"blocks of uneven length", L"1!0\\1\\!2!0\\2\\1\\3\\!3!5\\6\\", true, true,
     {0, 0, 1, 5}, {1, 2, 3, 6}, {1, 2, 3}, {1, 2, 1}, 4, 3},
    {"comma in a parameter", L"2,5!7\\8\\", true, true, {7}, {8}, {2.5}, {1}, 1, 1},
    {"blanks trimmed and inside fields", L" \t20! 0\\ 1.5 kg \\\n", true, true,
     {0}, {1.5}, {20}, {1}, 1, 1},
    {"text after the last row ignored", L"0\\1\\junk", true, true, {0}, {1}, {}, {1}, 1, 0},
    {"unscanned field repeats the one before", L"20!0\\abc\\", true, true,
     {0}, {0}, {20}, {1}, 1, 1},
    {"unscanned parameter of a later block", L"20!3\\4\\!?!5\\6\\", true, true,
     {3, 5}, {4, 6}, {20, 4}, {1, 1}, 2, 2},
    {"unscanned first field is 0", L"abc\\1\\", true, true, {0}, {1}, {}, {1}, 1, 0},
    {"three backslashes", L"1\\2\\3\\", false, false, {}, {}, {}, {}, 0, 0},
    {"two backslashes and a tail", L"1\\2\\3", true, true, {1}, {2}, {}, {1}, 1, 0},
    {"odd after the leading one goes", L"\\1\\", false, false, {}, {}, {}, {}, 0, 0},
    {"no backslash", L"1 2 3", true, false, {}, {}, {}, {}, 0, 0},
    {"empty", L"", true, false, {}, {}, {}, {}, 0, 0},
    {"blank", L"  \t ", true, false, {}, {}, {}, {}, 0, 0},
    {"only the leading backslash", L"\\", true, false, {}, {}, {}, {}, 0, 0},
};

TEST(ParseValueTable, CasesAgainstHandReadTables) {
    for (const ValueTableCase& c : kValueTables) {
        SCOPED_TRACE(c.name);
        // Earlier content: replaced on success, kept otherwise.
        qrd_shared_array<double> x = Array<double>({99, 98, 97, 96, 95});
        qrd_shared_array<double> y = Array<double>({-1});
        qrd_shared_array<double> parameters = Array<double>({-2});
        qrd_shared_array<int32_t> rowsPerBlock = Array<int32_t>({-3});
        int rows = -4;
        int blocks = -5;
        EXPECT_EQ(ParseValueTable(CQRDString(c.text), x, y, parameters, rowsPerBlock, rows, blocks),
                  c.result);
        if (c.changes) {
            // x began with five entries, more than the four rows of the longest case, so a
            // leftover tail would fail here.
            EXPECT_EQ(Values(x), c.x);
            EXPECT_EQ(Values(y), c.y);
            EXPECT_EQ(Values(parameters), c.parameters);
            EXPECT_EQ(Values(rowsPerBlock), c.rowsPerBlock);
            EXPECT_EQ(rows, c.rows);
            EXPECT_EQ(blocks, c.blocks);
        } else {
            EXPECT_EQ(Values(x), (std::vector<double>{99, 98, 97, 96, 95}));
            EXPECT_EQ(Values(y), std::vector<double>{-1});
            EXPECT_EQ(Values(parameters), std::vector<double>{-2});
            EXPECT_EQ(Values(rowsPerBlock), std::vector<int32_t>{-3});
            EXPECT_EQ(rows, -4);
            EXPECT_EQ(blocks, -5);
        }
    }
}

TEST(ParseValueTable, SharedOutputsAreReplacedWithoutTouchingTheirCopies) {
    qrd_shared_array<double> x = Array<double>({1, 2});
    // Taken before the call, so writing into storage shared with x would show up as 5 and 7 in the
    // copy.
    const qrd_shared_array<double> copy = x;
    qrd_shared_array<double> y, parameters;
    qrd_shared_array<int32_t> rowsPerBlock;
    int rows = 0, blocks = 0;
    ASSERT_TRUE(ParseValueTable(CQRDString(L"5\\6\\7\\8\\"), x, y, parameters, rowsPerBlock,
                                rows, blocks));
    EXPECT_EQ(Values(x), (std::vector<double>{5, 7}));
    EXPECT_EQ(Values(copy), (std::vector<double>{1, 2}));
}

// Holds the outputs of one parse. The arrays are appended to, so a fresh instance per case keeps
// results apart.
struct Tables {
    qrd_shared_array<double> x, y, parameters, keys;
    qrd_shared_array<int32_t> rowsPerBlock, blocksPerTable;
    // Starting at -1 shows that the counts are set even when nothing is read, since those cases
    // expect 0.
    int rows = -1, tables = -1;
    bool Parse(const wchar_t* text) {
        return ParseParameterTables(CQRDString(text), x, y, parameters, rowsPerBlock, keys,
                                    blocksPerTable, rows, tables);
    }
};

TEST(ParseParameterTables, KeysAndTablesAlternate) {
    Tables t;
    ASSERT_TRUE(t.Parse(L"50@0\\1\\1\\2\\@60@0\\1.1\\1\\2.1\\"));
    EXPECT_EQ(Values(t.keys), (std::vector<double>{50, 60}));
    EXPECT_EQ(Values(t.x), (std::vector<double>{0, 1, 0, 1}));
    EXPECT_EQ(Values(t.y), (std::vector<double>{1, 2, 1.1, 2.1}));
    EXPECT_EQ(Values(t.parameters), std::vector<double>{});
    EXPECT_EQ(Values(t.rowsPerBlock), (std::vector<int32_t>{2, 2}));
    // Zero because neither table has a parameter, although each added a rowsPerBlock entry.
    // Summing these counts therefore doesn't give the position in rowsPerBlock.
    EXPECT_EQ(Values(t.blocksPerTable), (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(t.rows, 4);
    EXPECT_EQ(t.tables, 2);
}

// Only some arrays are filled beforehand, so x ends with four entries and y with three: each grows
// from its own length.
TEST(ParseParameterTables, TablesWithBlocksAppendToWhatTheArraysHeld) {
    Tables t;
    t.x = Array<double>({-1});
    t.keys = Array<double>({-2});
    t.blocksPerTable = Array<int32_t>({-3});
    ASSERT_TRUE(t.Parse(L"7.5@20!0\\1\\!30!2\\3\\4\\5\\"));
    EXPECT_EQ(Values(t.keys), (std::vector<double>{-2, 7.5}));
    EXPECT_EQ(Values(t.x), (std::vector<double>{-1, 0, 2, 4}));
    EXPECT_EQ(Values(t.y), (std::vector<double>{1, 3, 5}));
    EXPECT_EQ(Values(t.parameters), (std::vector<double>{20, 30}));
    EXPECT_EQ(Values(t.rowsPerBlock), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(Values(t.blocksPerTable), (std::vector<int32_t>{-3, 2}));
    // Counts the rows of this call, 1 + 2, and not the four entries now in x.
    EXPECT_EQ(t.rows, 3);
    EXPECT_EQ(t.tables, 1);
}

// An empty key, an empty table or a rejected table stops reading with a true result, and a key
// already read stays without a table. An unreadable key gives false. Keys are stricter than table
// fields: "1,5" is refused as a key but reads as 1.5 in a table.
TEST(ParseParameterTables, WhereTheLoopEnds) {
    const struct {
        const char* name;
        const wchar_t* text;
        bool result;
        std::vector<double> keys, x;
        std::vector<int32_t> rowsPerBlock, blocksPerTable;
        int rows, tables;
    } cases[] = {
        {"one piece reads nothing", L"50", true, {}, {}, {}, {}, 0, 0},
        {"empty key", L"@0\\1\\@60@0\\1\\", true, {}, {}, {}, {}, 0, 0},
        {"empty piece between tables", L"50@0\\1\\@@60@2\\3\\", true, {50}, {0}, {1}, {0}, 1, 1},
        {"key without table", L"50@0\\1\\@60", true, {50, 60}, {0}, {1}, {0}, 1, 1},
        {"empty table", L"50@", true, {50}, {}, {}, {}, 0, 0},
        {"bad table ends the loop", L"50@0\\1\\2\\3@60@0\\1\\", true, {50}, {}, {}, {}, 0, 0},
        {"table without rows still counts", L"50@none@60@4\\5\\", true, {50, 60}, {4}, {1},
         {0, 0}, 1, 2},
        {"bad key fails, earlier tables stay", L"50@0\\1\\@abc@0\\1\\", false, {50}, {0}, {1},
         {0}, 1, 1},
        {"key with a comma fails", L"1,5@0\\1\\", false, {}, {}, {}, {}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tables t;
        EXPECT_EQ(t.Parse(c.text), c.result);
        EXPECT_EQ(Values(t.keys), c.keys);
        EXPECT_EQ(Values(t.x), c.x);
        EXPECT_EQ(Values(t.rowsPerBlock), c.rowsPerBlock);
        EXPECT_EQ(Values(t.blocksPerTable), c.blocksPerTable);
        // A table without backslashes adds no rows but counts as a table, hence 1 row and 2 tables
        // for "50@none@60@4\\5\\".
        EXPECT_EQ(t.rows, c.rows);
        EXPECT_EQ(t.tables, c.tables);
    }
}

// A part containing a backslash goes to the lists, any other to the singles. An empty part ends
// reading with true, so "1!!2" yields just 1, whereas empty pieces inside a list are skipped. A
// failed conversion returns false and keeps what was complete: "1!2\\x!3" keeps 1 but not the
// half-read list.
TEST(ParseNumberLists, SinglesAndLists) {
    const struct {
        const char* name;
        const wchar_t* text;
        bool result;
        std::vector<double> singles;
        // {{}} means one empty list, which a lone backslash produces, while {} means no list.
        std::vector<std::vector<double>> lists;
    } cases[] = {
        {"single then list, final empty part", L"1!2\\3\\!", true, {1}, {{2, 3}}},
        {"one part reads nothing", L"5", true, {}, {}},
        {"one list part reads nothing", L"1\\2", true, {}, {}},
        {"empty part ends the loop", L"1!!2", true, {1}, {}},
        {"empty pieces of a list skipped", L"1!2\\\\3!4", true, {1, 4}, {{2, 3}}},
        {"a list of nothing", L"\\!1", true, {1}, {{}}},
        {"bad single", L"1!x!2", false, {1}, {}},
        {"bad list member drops the list", L"1!2\\x!3", false, {1}, {}},
        {"decimal comma does not convert", L"1,5!2", false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qrd_shared_array<double> singles;
        qrd_shared_array<qrd_shared_array<double>> lists;
        EXPECT_EQ(ParseNumberLists(CQRDString(c.text), singles, lists), c.result);
        EXPECT_EQ(Values(singles), c.singles);
        // Must stop the test on a mismatch, because the loop below indexes lists by the expected
        // size.
        ASSERT_EQ(lists.size(), c.lists.size());
        for (std::size_t i = 0; i < c.lists.size(); ++i) EXPECT_EQ(Values(lists[i]), c.lists[i]);
    }
}

TEST(ParseNumberLists, AppendsToWhatTheArraysHeld) {
    qrd_shared_array<double> singles = Array<double>({9});
    qrd_shared_array<qrd_shared_array<double>> lists;
    lists.push_back(Array<double>({8}));
    // The last part needs no closing exclamation mark: "2\\3" at the end of the text is still read
    // as a list.
    ASSERT_TRUE(ParseNumberLists(CQRDString(L"1!2\\3"), singles, lists));
    EXPECT_EQ(Values(singles), (std::vector<double>{9, 1}));
    ASSERT_EQ(lists.size(), 2u);
    // The new list goes behind the one already held, whose contents stay as they were.
    EXPECT_EQ(Values(lists[0]), std::vector<double>{8});
    EXPECT_EQ(Values(lists[1]), (std::vector<double>{2, 3}));
}

}  // namespace
