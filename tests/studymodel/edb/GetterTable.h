/*
 * Each row is checked in two stages: first its declared place and signature, then its behaviour on
 * the texts that CasesOf lists for its convention. For each text, RunGetterTable builds a new
 * settings node, has the factory turn it into an item, and passes the item to Call, which picks
 * the output arguments from the pointer type held in the row. The results land in an Outputs
 * filled with known starting values, and ExpectPresent or ExpectUntouched judges them. CasesOf and
 * the two Expect functions share fixed texts and numbers, so a change in one must be matched in
 * the others.
 */
#pragma once
// Runs a table of property getters, one row per getter: the member pointer,
// the key it reads, its value convention and its place in the interface's
// table. Every row is called through the interface pointer over a node where
// the key is present, absent, unconvertible and (for tables) rejected, and the
// output and status are checked against the convention.
#include <gtest/gtest.h>

#include <boost/shared_ptr.hpp>
#include <cstddef>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "CQRDString.h"
#include "EdbTestSupport.h"
#include "studymodel/foundation/VtableSlot.h"

namespace edb_test {

// The convention selects both the texts tried and the results expected. A new value needs a branch
// in SignatureFits, CasesOf, ExpectPresent and ExpectUntouched; with none, SignatureFits returns
// false and CasesOf gives no cases, so the row fails without its getter being called.
enum class Conv {
    Text,
    Number,
    ZeroedNumber,  // the output is 0.0 unless the value converts
    Integer,
    Flag,
    Table,
    ClearedTable,  // both arrays emptied before reading
    ValueTable,
    ClearedValueTable,  // the four arrays emptied, the counts kept
    FirstColumn,        // the first column of a two-column table
    PolynomColumn,      // the first column through ParsePolynomTable
    Special,            // place only; the behaviour has its own tests
};

template <typename I>
struct GetterRow {
    // The order matters: SignatureFits compares positions 0 to 6 in this list, so a new signature
    // belongs at the end. The types must also stay distinct, because Call looks them up by type.
    typedef std::variant<int (I::*)(CQRDString&), int (I::*)(double&), int (I::*)(int&),
                         int (I::*)(bool&), int (I::*)(Arr&, Arr&),
                         int (I::*)(Arr&, Arr&, Arr&, IntArr&, int&, int&), int (I::*)(Arr&),
                         int (I::*)(double&, double&), int (I::*)(double&, double&, double&),
                         int (I::*)(Arr&, Arr&, Arr&, Arr&, Arr&, Arr&)>
        Getter;
    Getter getter;
    const wchar_t* key;
    Conv conv;
    std::size_t slot;  // counted from 1; the destructor takes places 1 and 2
};

// Texts a present attribute holds, and the values they give.
inline const wchar_t* const kTableText = L"1\\2\\3\\4\\";
// Parameter 20 carries the rows (0, 1.5) and (0.5, 1.7), and parameter 40 the single row (0, 1.4).
// That makes three rows over two parameters, with 2 and 1 rows each.
inline const wchar_t* const kValueTableText = L"20!0\\1.5\\0.5\\1.7\\!40!0\\1.4\\";

// The starting values let a check tell a write from no write: a number still at 42.5 was not
// touched, while a flag that began true and ends false was reset by the getter.
struct Outputs {
    CQRDString text = L"stale";
    double number = 42.5;
    int integer = 42;
    bool flag = true;
    Arr x = Array({9.0});
    Arr y = Array({8.0});
    Arr parameters = Array({7.0});
    IntArr rowsPerParameter = Array<int32_t>({6});
    int rowCount = 5;
    int parameterCount = 4;
};

// Each get_if yields null unless the row holds exactly that signature, so at most one getter is
// called, and only the outputs it takes can change. The two-number, three-number and six-array
// signatures have no branch here and end in the failure below.
template <typename I>
int Call(I& object, const typename GetterRow<I>::Getter& getter, Outputs& o) {
    typedef int (I::*TextGetter)(CQRDString&);
    typedef int (I::*NumberGetter)(double&);
    typedef int (I::*IntegerGetter)(int&);
    typedef int (I::*FlagGetter)(bool&);
    typedef int (I::*TableGetter)(Arr&, Arr&);
    typedef int (I::*ValueTableGetter)(Arr&, Arr&, Arr&, IntArr&, int&, int&);
    typedef int (I::*ColumnGetter)(Arr&);
    if (auto g = std::get_if<TextGetter>(&getter)) return (object.**g)(o.text);
    if (auto g = std::get_if<NumberGetter>(&getter)) return (object.**g)(o.number);
    if (auto g = std::get_if<IntegerGetter>(&getter)) return (object.**g)(o.integer);
    if (auto g = std::get_if<FlagGetter>(&getter)) return (object.**g)(o.flag);
    if (auto g = std::get_if<TableGetter>(&getter)) return (object.**g)(o.x, o.y);
    if (auto g = std::get_if<ValueTableGetter>(&getter))
        return (object.**g)(o.x, o.y, o.parameters, o.rowsPerParameter, o.rowCount,
                            o.parameterCount);
    if (auto g = std::get_if<ColumnGetter>(&getter)) return (object.**g)(o.x);
    ADD_FAILURE() << "no generic call for this signature";
    return -1;
}

// Which signature each convention needs.
template <typename I>
bool SignatureFits(const GetterRow<I>& row) {
    switch (row.conv) {
        case Conv::Text:
            return row.getter.index() == 0;
        case Conv::Number:
        case Conv::ZeroedNumber:
            return row.getter.index() == 1;
        case Conv::Integer:
            return row.getter.index() == 2;
        case Conv::Flag:
            return row.getter.index() == 3;
        case Conv::Table:
        case Conv::ClearedTable:
            return row.getter.index() == 4;
        case Conv::ValueTable:
        case Conv::ClearedValueTable:
            return row.getter.index() == 5;
        case Conv::FirstColumn:
        case Conv::PolynomColumn:
            return row.getter.index() == 6;
        // Any signature is accepted, including the last three of the variant, which fit no other
        // convention. CasesOf returns nothing for such a row, so Call is never reached with it.
        case Conv::Special:
            return true;
    }
    return false;
}

// Untouched holds literally only for some conventions. Text, Flag, ZeroedNumber and the cleared
// tables must show that the getter wrote its neutral value, so they are compared with that and not
// with the starting state.
inline void ExpectUntouched(const Outputs& o, Conv conv) {
    const Outputs fresh;
    switch (conv) {
        case Conv::Text:
            EXPECT_EQ(o.text, L"");
            break;
        case Conv::Number:
            EXPECT_EQ(o.number, fresh.number);
            break;
        case Conv::ZeroedNumber:
            EXPECT_EQ(o.number, 0.0);
            break;
        case Conv::FirstColumn:
        case Conv::PolynomColumn:
            EXPECT_EQ(Values(o.x), Values(fresh.x));
            break;
        case Conv::Integer:
            EXPECT_EQ(o.integer, fresh.integer);
            break;
        case Conv::Flag:
            EXPECT_FALSE(o.flag);
            break;
        // One branch serves both: a two-column getter is handed only x and y, so the remaining
        // comparisons matter for value tables alone.
        case Conv::Table:
        case Conv::ValueTable:
            EXPECT_EQ(Values(o.x), Values(fresh.x));
            EXPECT_EQ(Values(o.y), Values(fresh.y));
            EXPECT_EQ(Values(o.parameters), Values(fresh.parameters));
            EXPECT_EQ(Values(o.rowsPerParameter), Values(fresh.rowsPerParameter));
            EXPECT_EQ(o.rowCount, fresh.rowCount);
            EXPECT_EQ(o.parameterCount, fresh.parameterCount);
            break;
        case Conv::ClearedTable:
            EXPECT_TRUE(o.x.empty());
            EXPECT_TRUE(o.y.empty());
            break;
        // The arrays must be empty while the counts still read 5 and 4, so after a failed read the
        // counts do not describe the arrays.
        case Conv::ClearedValueTable:
            EXPECT_TRUE(o.x.empty());
            EXPECT_TRUE(o.y.empty());
            EXPECT_TRUE(o.parameters.empty());
            EXPECT_TRUE(o.rowsPerParameter.empty());
            EXPECT_EQ(o.rowCount, fresh.rowCount);
            EXPECT_EQ(o.parameterCount, fresh.parameterCount);
            break;
        case Conv::Special:
            break;
    }
}

inline void ExpectPresent(const Outputs& o, Conv conv) {
    switch (conv) {
        case Conv::Text:
            EXPECT_EQ(o.text, L"some text");
            break;
        case Conv::Number:
        case Conv::ZeroedNumber:
            EXPECT_EQ(o.number, 2.5);
            break;
        case Conv::FirstColumn:
        case Conv::PolynomColumn:
            EXPECT_EQ(Values(o.x), (std::vector<double>{1, 3}));
            break;
        case Conv::Integer:
            EXPECT_EQ(o.integer, -7);
            break;
        case Conv::Flag:
            EXPECT_TRUE(o.flag);
            break;
        case Conv::Table:
        case Conv::ClearedTable:
            EXPECT_EQ(Values(o.x), (std::vector<double>{1, 3}));
            EXPECT_EQ(Values(o.y), (std::vector<double>{2, 4}));
            break;
        case Conv::ValueTable:
        case Conv::ClearedValueTable:
            // The rows of all parameters are joined end to end: the first two entries belong to 20
            // and the last to 40, which is why x returns to 0.
            EXPECT_EQ(Values(o.x), (std::vector<double>{0, 0.5, 0}));
            EXPECT_EQ(Values(o.y), (std::vector<double>{1.5, 1.7, 1.4}));
            EXPECT_EQ(Values(o.parameters), (std::vector<double>{20, 40}));
            EXPECT_EQ(Values(o.rowsPerParameter), (std::vector<int32_t>{2, 1}));
            EXPECT_EQ(o.rowCount, 3);
            EXPECT_EQ(o.parameterCount, 2);
            break;
        case Conv::Special:
            break;
    }
}

struct Case {
    const char* name;
    const wchar_t* text;  // null: the key is absent
    // The expected return code: 0 for a successful read, 20 for a key that is absent or does not
    // convert, 3 for a table that is rejected.
    int status;
    bool present;  // the output holds the present values, else the absent ones
};

// The cases of one convention.
inline std::vector<Case> CasesOf(Conv conv) {
    const Case absent = {"absent", nullptr, 20, false};
    switch (conv) {
        case Conv::Text:
            return {{"present", L"some text", 0, true}, absent};
        case Conv::Number:
        case Conv::ZeroedNumber:
            return {{"present", L"2.5", 0, true},
                    absent,
                    {"word", L"abc", 20, false},
                    {"decimal comma", L"2,5", 20, false}};
        case Conv::Integer:
            return {{"present", L"-7", 0, true},
                    absent,
                    {"decimal point", L"1.5", 20, false},
                    {"integral decimal", L"1.0", 20, false},
                    {"word", L"x", 20, false}};
        // Any nonzero integer such as 2 should read as true, but the word "true" does not convert.
        // "0" is read successfully, yet is marked not present because the expected output, false,
        // is the one ExpectUntouched checks.
        case Conv::Flag:
            return {{"present", L"2", 0, true},
                    absent,
                    {"word", L"true", 20, false},
                    {"zero", L"0", 0, false}};
        case Conv::Table:
        case Conv::ClearedTable:
        case Conv::FirstColumn:
            return {{"present", kTableText, 0, true}, absent, {"rejected", L"1\\", 3, false}};
        case Conv::PolynomColumn:
            return {{"present", kTableText, 0, true}, absent, {"rejected", L"1\\2\\3", 3, false}};
        // The text "5" succeeds with status 0 but yields no rows, so the outputs must look as they
        // do for an absent key. Success alone therefore does not mean that the arrays were filled.
        case Conv::ValueTable:
        case Conv::ClearedValueTable:
            return {{"present", kValueTableText, 0, true},
                    absent,
                    {"rejected", L"1\\2\\3\\", 3, false},
                    {"no row", L"5", 0, false}};
        case Conv::Special:
            return {};
    }
    return {};
}

template <typename I>
using ItemFactory = std::function<boost::shared_ptr<I>(const CQRDProjectSettings&)>;

// The function must return void because it uses ASSERT_TRUE, which returns on failure. A factory
// that gives a null item thus ends the whole table, while a failed EXPECT lets the remaining cases
// and rows run.
template <typename I>
void RunGetterTable(const std::vector<GetterRow<I>>& rows, const ItemFactory<I>& make,
                    std::size_t firstSlot) {
    std::size_t expectedSlot = firstSlot;
    for (const GetterRow<I>& row : rows) {
        const std::string key = CQRDStringA(row.key).c_str();
        SCOPED_TRACE(key);
        // Rows are in table order, so each row's place follows the one before.
        EXPECT_EQ(row.slot, expectedSlot++);
        // The place is also worked out from the member pointer itself, so a row that names the
        // wrong getter is caught even when its written number follows on correctly.
        EXPECT_EQ(std::visit([](auto getter) { return SlotOf(getter); }, row.getter), row.slot);
        EXPECT_TRUE(SignatureFits(row));
        for (const Case& c : CasesOf(row.conv)) {
            SCOPED_TRACE(c.name);
            CQRDProjectSettings node;
            if (c.text) node.SetString(row.key, c.text);
            const boost::shared_ptr<I> item = make(node);
            ASSERT_TRUE(item);
            // Built anew for every case, so a value left by the previous text cannot satisfy the
            // next check.
            Outputs o;
            EXPECT_EQ(Call(*item, row.getter, o), c.status);
            if (c.present) {
                ExpectPresent(o, row.conv);
            } else if (c.status == 3) {
                // What a rejected table leaves is the filler's business, but
                // a getter that clears does so first.
                if (row.conv == Conv::ClearedTable || row.conv == Conv::ClearedValueTable)
                    ExpectUntouched(o, row.conv);
                if (row.conv == Conv::PolynomColumn) { EXPECT_TRUE(o.x.empty()); }
            } else {
                // Absent, unconvertible, a flag's "0", a table without rows.
                ExpectUntouched(o, row.conv);
            }
        }
    }
}

}  // namespace edb_test
