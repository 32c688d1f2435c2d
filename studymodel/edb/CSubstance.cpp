/*
 * Turns one attribute of a node into a typed output and a status, the common step behind the
 * property getters. The scalar readers leave the conversion to the node and have one failure code;
 * the table readers fetch the text first, so that a missing attribute and a rejected text get
 * different codes.
 */
#include "edb/CSubstance.h"

#include "QRDTableUtils.h"
#include "foundation/ValueTableParsers.h"

namespace qrd::detail {

int ReadItemText(const CQRDProjectSettings& node, const wchar_t* key, CQRDString& out) {
    return node.GetString(key, out) ? eOK : eDatabaseNotFound;
}

int ReadItemNumber(const CQRDProjectSettings& node, const wchar_t* key, double& out) {
    return node.GetDouble(key, out) ? eOK : eDatabaseNotFound;
}

int ReadItemInteger(const CQRDProjectSettings& node, const wchar_t* key, int& out) {
    return node.GetInt(key, out) ? eOK : eDatabaseNotFound;
}

int ReadItemFlag(const CQRDProjectSettings& node, const wchar_t* key, bool& out) {
    return node.GetBool(key, out) ? eOK : eDatabaseNotFound;
}

int ReadItemTable(const CQRDProjectSettings& node, const wchar_t* key, qrd_shared_array<double>& x,
                  qrd_shared_array<double>& y) {
    CQRDString text;
    if (!node.GetString(key, text)) return eDatabaseNotFound;
    // Only -1 counts as a rejected text. A result of 0 is a success here, so this must not become
    // a plain truth test.
    return FillTableFromString(text, x, y) == -1 ? eFailed : eOK;
}

int ReadItemFirstColumn(const CQRDProjectSettings& node, const wchar_t* key,
                        qrd_shared_array<double>& x) {
    // ReadItemTable fills two columns, so a local array takes the second and goes away on return.
    qrd_shared_array<double> dropped;
    return ReadItemTable(node, key, x, dropped);
}

int ReadItemValueTable(const CQRDProjectSettings& node, const wchar_t* key,
                       qrd_shared_array<double>& x, qrd_shared_array<double>& y,
                       qrd_shared_array<double>& parameters,
                       qrd_shared_array<int32_t>& rowsPerParameter, int& rowCount,
                       int& parameterCount) {
    CQRDString text;
    if (!node.GetString(key, text)) return eDatabaseNotFound;
    return ParseValueTable(text, x, y, parameters, rowsPerParameter, rowCount, parameterCount)
               ? eOK
               : eFailed;
}

}  // namespace qrd::detail
