/*
 * Turns attribute texts that hold whole tables into flat number arrays and counts.
 * ParseParameterTables cuts its text at "@" and passes each table to ParseValueTable, which checks
 * the backslash count before ReadRows walks the rows; ParseNumberLists works alone. Table fields
 * go through the lenient ScanField, while keys and list numbers go through ParseDoubleText, whose
 * failure ends the call with false. ParseValueTable replaces its output arrays, the other two
 * parsers append to theirs.
 */
#include "foundation/ValueTableParsers.h"

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>

#include <string>
#include <vector>

#include "QRDTableUtils.h"
#include "foundation/AttributeText.h"

namespace {

// Ends a field, both x and y, so one row uses up two of them.
const wchar_t kFieldEnd = L'\\';
const wchar_t kBlockMark = L'!';

// Empty pieces are kept.
std::vector<std::wstring> Split(const std::wstring& text, const wchar_t* separators) {
    std::vector<std::wstring> pieces;
    // Text without a separator comes back as one piece, which is why the callers test for fewer
    // than two.
    boost::algorithm::split(pieces, text, boost::algorithm::is_any_of(separators));
    return pieces;
}

// Scans the text with "%lg". A text without a number leaves last as it was, so
// a field that scans nothing repeats the field scanned before it.
void ScanField(const std::wstring& text, double& last) { m_swscanf(text.c_str(), L"%lg", &last); }

// x and y grow once per row, parameters once per block mark. Rows without any mark still give one
// rowsPerBlock entry.
struct ValueTable {
    std::vector<double> x, y, parameters;
    std::vector<int32_t> rowsPerBlock;
};

// Reads rows rows from text, which holds at least 2 * rows backslashes.
ValueTable ReadRows(const std::wstring& text, int rows) {
    ValueTable table;
    double last = 0.0;  // the value of a field that scans nothing before any other
    int32_t blockRows = 0;
    std::size_t pos = 0;
    for (int row = 0; row < rows; ++row) {
        const std::size_t rowEnd = text.find(kFieldEnd, pos);
        const std::wstring rowText = text.substr(pos, rowEnd - pos);
        // The first row may open its block without the leading "!".
        const std::size_t lead = row == 0 ? 1 : 0;
        // With "!" put in front, "20!0" becomes "!20!0" and has the shape of a later block start
        // such as "!40!0". The search from index 1 then finds the mark behind the parameter in
        // both.
        const std::wstring probe = row == 0 ? kBlockMark + rowText : rowText;
        std::size_t xStart = pos;
        const std::size_t mark = probe.find(kBlockMark, 1);
        if (mark != std::wstring::npos) {
            ScanField(probe.substr(1, mark - 1), last);
            table.parameters.push_back(last);
            // A block's count is known only when the next one opens; at row 0 there is no block to
            // close.
            if (row != 0) table.rowsPerBlock.push_back(blockRows);
            blockRows = 0;
            // Subtracting lead takes out the added "!": for "20!0" mark is 3, so x starts at index
            // 3, the "0".
            xStart = pos + mark + 1 - lead;
        }
        ScanField(text.substr(xStart, rowEnd - xStart), last);
        table.x.push_back(last);
        const std::size_t yEnd = text.find(kFieldEnd, rowEnd + 1);
        ScanField(text.substr(rowEnd + 1, yEnd - rowEnd - 1), last);
        table.y.push_back(last);
        ++blockRows;
        pos = yEnd + 1;
    }
    // No mark follows the last block, so its count is stored here. The header's example ends with
    // parameters 20 and 40 and rowsPerBlock 2 and 2.
    table.rowsPerBlock.push_back(blockRows);
    return table;
}

template <typename T>
void Append(qrd_shared_array<T>& out, const qrd_shared_array<T>& values) {
    for (const T& value : values) out.push_back(value);
}

}  // namespace

bool ParseValueTable(const CQRDString& text, qrd_shared_array<double>& x,
                     qrd_shared_array<double>& y, qrd_shared_array<double>& parameters,
                     qrd_shared_array<int32_t>& rowsPerBlock, int& rowCount, int& blockCount) {
    CQRDString trimmed(text);
    trimmed.Trim();
    std::wstring body(trimmed.c_str());
    if (body.empty()) return true;
    // A leading backslash ends no field; counted, it would upset the parity test below.
    if (body.front() == kFieldEnd) body.erase(0, 1);
    std::size_t backslashes = 0;
    for (const wchar_t unit : body) {
        if (unit == kFieldEnd) ++backslashes;
    }
    if (backslashes % 2 != 0) return false;
    if (backslashes == 0) return true;
    for (wchar_t& unit : body) {
        if (unit == L',') unit = L'.';
    }
    const int rows = static_cast<int>(backslashes / 2);
    // Rows are gathered in a local table, so the outputs change only after all of them are read.
    const ValueTable table = ReadRows(body, rows);
    x.assign(table.x.begin(), table.x.end());
    y.assign(table.y.begin(), table.y.end());
    parameters.assign(table.parameters.begin(), table.parameters.end());
    rowsPerBlock.assign(table.rowsPerBlock.begin(), table.rowsPerBlock.end());
    rowCount = rows;
    blockCount = static_cast<int>(table.parameters.size());
    return true;
}

bool ParseParameterTables(const CQRDString& text, qrd_shared_array<double>& x,
                          qrd_shared_array<double>& y, qrd_shared_array<double>& parameters,
                          qrd_shared_array<int32_t>& rowsPerBlock, qrd_shared_array<double>& keys,
                          qrd_shared_array<int32_t>& blocksPerTable, int& rowCount,
                          int& tableCount) {
    // The counts cover this call alone, although the arrays may already hold elements.
    rowCount = 0;
    tableCount = 0;
    const std::vector<std::wstring> pieces = Split(text.c_str(), L"@");
    if (pieces.size() < 2) return true;
    for (std::size_t i = 0; i < pieces.size(); i += 2) {
        // A closing "@" leaves an empty last piece, which ends the loop here.
        if (pieces[i].empty()) break;
        double key = 0.0;
        if (!qrd::detail::ParseDoubleText(pieces[i], key)) return false;
        // Stored before its table is looked at, so keys can end up one longer than blocksPerTable.
        keys.push_back(key);
        if (i + 1 >= pieces.size() || pieces[i + 1].empty()) break;
        // Fresh for each table, because ParseValueTable replaces arrays and leaves the counts
        // alone when a text has no backslash.
        qrd_shared_array<double> tableX, tableY, tableParameters;
        qrd_shared_array<int32_t> tableRowsPerBlock;
        int tableRows = 0;
        int tableBlocks = 0;
        if (!ParseValueTable(CQRDString(pieces[i + 1]), tableX, tableY, tableParameters,
                             tableRowsPerBlock, tableRows, tableBlocks))
            break;
        Append(x, tableX);
        Append(y, tableY);
        Append(parameters, tableParameters);
        Append(rowsPerBlock, tableRowsPerBlock);
        blocksPerTable.push_back(tableBlocks);
        ++tableCount;
        rowCount += tableRows;
    }
    return true;
}

bool ParseNumberLists(const CQRDString& text, qrd_shared_array<double>& singles,
                      qrd_shared_array<qrd_shared_array<double>>& lists) {
    const std::vector<std::wstring> parts = Split(text.c_str(), L"!");
    if (parts.size() < 2) return true;
    for (const std::wstring& part : parts) {
        if (part.empty()) break;
        const std::vector<std::wstring> pieces = Split(part, L"\\");
        // "5" gives one piece and is a single; "1\2\" gives three, the last one empty and skipped
        // below.
        if (pieces.size() == 1) {
            double value = 0.0;
            if (!qrd::detail::ParseDoubleText(pieces.front(), value)) return false;
            singles.push_back(value);
            continue;
        }
        qrd_shared_array<double> list;
        for (const std::wstring& piece : pieces) {
            if (piece.empty()) continue;
            double value = 0.0;
            if (!qrd::detail::ParseDoubleText(piece, value)) return false;
            list.push_back(value);
        }
        lists.push_back(list);
    }
    return true;
}
