/*
 * Supplies the electromagnetic answers shared by the media items, reading them from the node kept
 * by the mixin. The item kind fixed at construction decides the path: for most properties a solid
 * is looked up in the node, while another kind gets a constant and success. Tables are read as
 * text and handed to a parser, after the output arrays have been emptied. Two answers need more
 * than one lookup: the conductivity of a solid is asked of the item's own solid interface, and the
 * Steinmetz coefficients take their keys from the iron loss table.
 */
#include "edb/CElectromagneticMedia.h"

#include <boost/any.hpp>
#include <boost/shared_ptr.hpp>

#include "CQRDString.h"
#include "QRDTableUtils.h"
#include "edb/CRadiativeMedia.h"
#include "edb/CSolid.h"
#include "foundation/QRDResultCodes.h"
#include "foundation/ValueTableParsers.h"

namespace {

// What every kind but a solid answers for the linear tables.
const double kDefaultTemperature = 300.0;
const double kDefaultRelativeValue = 1.0;

}  // namespace

// The default is stored before the kind is checked, so even for a solid the output is set when the
// node is asked. ReadSolidInteger differs: for a solid it hands the caller's value to the lookup
// as it is.
bool CElectromagneticMedia::ReadSolidFlag(const wchar_t* key, bool& value, bool otherKinds) const {
    value = otherKinds;
    if (!IsSolid()) return true;
    return m_electromagneticNode.GetBool(key, value);
}

bool CElectromagneticMedia::ReadSolidInteger(const wchar_t* key, int& value, int otherKinds) const {
    if (!IsSolid()) {
        value = otherKinds;
        return true;
    }
    return m_electromagneticNode.GetInt(key, value);
}

bool CElectromagneticMedia::ReadTable(const wchar_t* key, qrd_shared_array<double>& x,
                                      qrd_shared_array<double>& y) const {
    // Emptied before the lookup, so a missing key leaves no rows of an earlier table behind.
    x.clear();
    y.clear();
    CQRDString text;
    if (!m_electromagneticNode.GetString(key, text)) return false;
    // Only -1 counts as failure; a result of 0 still makes this return true.
    return FillTableFromString(text, x, y) != -1;
}

// Does not look at the item kind, so the nonlinear tables are read from the node for a gas as well
// as for a solid. The two counts are not reset here, and on a missing key they keep the caller's
// numbers: use them only after a true result.
bool CElectromagneticMedia::ReadValueTable(const wchar_t* key, qrd_shared_array<double>& x,
                                           qrd_shared_array<double>& y,
                                           qrd_shared_array<double>& parameters,
                                           qrd_shared_array<int32_t>& rowsPerParameter,
                                           int& rowCount, int& parameterCount) const {
    x.clear();
    y.clear();
    parameters.clear();
    rowsPerParameter.clear();
    CQRDString text;
    if (!m_electromagneticNode.GetString(key, text)) return false;
    return ParseValueTable(text, x, y, parameters, rowsPerParameter, rowCount, parameterCount);
}

bool CElectromagneticMedia::GetMagneticPermeability(int& value) {
    return ReadSolidInteger(L"MagneticPermeability", value, 0);
}

// Delivers a list of rows, not two columns. Any kind but a solid gets exactly one row, {300, 1,
// 0}.
bool CElectromagneticMedia::GetRelativePermeabilityLinear_Table(
    qrd_shared_array<qrd_shared_array<double>>& lists) {
    lists.clear();
    if (!IsSolid()) {
        const double row[] = {kDefaultTemperature, kDefaultRelativeValue, 0.0};
        qrd_shared_array<double> list;
        list.assign(row, row + 3);
        lists.push_back(list);
        return true;
    }
    CQRDString text;
    if (!m_electromagneticNode.GetString(L"RelativePermeabilityLinear_Table", text)) return false;
    // The parser needs a place for such numbers, and they are dropped on return.
    qrd_shared_array<double> singles;  // a part of one number is not a row
    return ParseNumberLists(text, singles, lists);
}

bool CElectromagneticMedia::GetRelativePermeabilityNonlinear_Table(
    qrd_shared_array<double>& x, qrd_shared_array<double>& y, qrd_shared_array<double>& parameters,
    qrd_shared_array<int32_t>& rowsPerParameter, int& rowCount, int& parameterCount) {
    return ReadValueTable(L"RelativePermeabilityNonlinear_Table", x, y, parameters,
                          rowsPerParameter, rowCount, parameterCount);
}

bool CElectromagneticMedia::GetElectricPermittivity(int& value) {
    return ReadSolidInteger(L"ElectricPermittivity", value, 0);
}

// Same default as the permeability table but laid out as columns: x holds 300 and y holds 1,
// without a third number.
bool CElectromagneticMedia::GetPermittivityLinear_Table(qrd_shared_array<double>& x,
                                                        qrd_shared_array<double>& y) {
    if (IsSolid()) return ReadTable(L"PermittivityLinear_Table", x, y);
    x.clear();
    y.clear();
    x.push_back(kDefaultTemperature);
    y.push_back(kDefaultRelativeValue);
    return true;
}

bool CElectromagneticMedia::GetPermittivityNonlinear_Table(
    qrd_shared_array<double>& x, qrd_shared_array<double>& y, qrd_shared_array<double>& parameters,
    qrd_shared_array<int32_t>& rowsPerParameter, int& rowCount, int& parameterCount) {
    return ReadValueTable(L"PermittivityNonlinear_Table", x, y, parameters, rowsPerParameter,
                          rowCount, parameterCount);
}

bool CElectromagneticMedia::GetDemagnetization(bool& value) {
    return ReadSolidFlag(L"Demagnetization", value, false);
}

bool CElectromagneticMedia::GetDemagnetization_Table(qrd_shared_array<double>& x,
                                                     qrd_shared_array<double>& y) {
    return ReadTable(L"Demagnetization_Table", x, y);
}

bool CElectromagneticMedia::GetIronLoss(bool& value) {
    return ReadSolidFlag(L"IronLoss", value, false);
}

// Succeeds only if both the coefficients and the iron loss table can be read. The coefficients
// come first: if they fail, keys still holds what the caller passed in.
bool CElectromagneticMedia::GetSteinmetzEquationCoeff(qrd_shared_array<double>& keys,
                                                      qrd_shared_array<double>& coefficients) {
    coefficients.clear();
    if (!qrd::detail::ReadNumberList(m_electromagneticNode, L"SteinmetzEquationCoeff",
                                     coefficients))
        return false;
    // GetIronLossTable in this class empties keys again; clearing here also covers an override
    // that only appends.
    keys.clear();
    // Needed only to satisfy the call below; of the whole table just the keys reach the caller.
    qrd_shared_array<double> x, y, parameters;
    qrd_shared_array<int32_t> rowsPerParameter, parametersPerTable;
    int rowCount = 0;
    int tableCount = 0;
    // Through the interface: an item that reads its tables otherwise is asked.
    IQRDEDBElectromagneticMedia& self = *this;
    return self.GetIronLossTable(x, y, parameters, rowsPerParameter, keys, parametersPerTable,
                                 rowCount, tableCount);
}

// Reduces up to three conductivity codes to one answer, where a code of 0 means conductive and one
// such code is enough. Type 0 reads one code, type 3 reads three, and other types read two. With
// type 3 and codes 1, 1, 0 the result is true; with type 0 and code 1 it is false and the second
// code is never read. A failed read returns false and leaves the output untouched.
bool CElectromagneticMedia::ConductivityOfSolid(bool& conductive) {
    boost::shared_ptr<IQRDEDBSolid> solid;
    boost::any request(&solid);
    // An item that does not offer the solid interface falls back to the single code in the node.
    if (QueryInterface(request) != eOK || !solid) {
        int code = 0;
        if (!m_electromagneticNode.GetInt(L"ElectricalConductivity", code)) return false;
        conductive = code == 0;
        return true;
    }
    int type = 0;
    if (solid->GetConductivityType(type) != eOK) return false;
    int code = 0;
    if (solid->GetElectricalConductivity(code) != eOK) return false;
    bool anyZero = code == 0;
    if (type != 0) {
        if (solid->GetElectricalConductivity2(code) != eOK) return false;
        anyZero = anyZero || code == 0;
    }
    if (type == 3) {
        if (solid->GetElectricalConductivity3(code) != eOK) return false;
        anyZero = anyZero || code == 0;
    }
    conductive = anyZero;
    return true;
}

// For other kinds the output false means not conductive, while the returned true means the answer
// is valid.
bool CElectromagneticMedia::GetElectricalConductivity(bool& conductive) {
    if (IsSolid()) return ConductivityOfSolid(conductive);
    conductive = false;
    return true;
}

bool CElectromagneticMedia::GetResistivityValue(double& value) {
    return m_electromagneticNode.GetDouble(L"ResistivityValue", value);
}

bool CElectromagneticMedia::GetResistivityTable(qrd_shared_array<double>& x,
                                                qrd_shared_array<double>& y) {
    return ReadTable(L"ResistivityTable", x, y);
}

// The one solid-only flag whose answer for other kinds is true.
bool CElectromagneticMedia::GetUseElectroMagneticProp(bool& value) {
    return ReadSolidFlag(L"UseElectroMagneticProp", value, true);
}

bool CElectromagneticMedia::GetIronLossTable(
    qrd_shared_array<double>& x, qrd_shared_array<double>& y, qrd_shared_array<double>& parameters,
    qrd_shared_array<int32_t>& rowsPerParameter, qrd_shared_array<double>& keys,
    qrd_shared_array<int32_t>& parametersPerTable, int& rowCount, int& tableCount) {
    // All six arrays are emptied up front, so a missing key cannot leave a mix of old and new
    // data; the two counts are left to the parser.
    x.clear();
    y.clear();
    parameters.clear();
    rowsPerParameter.clear();
    keys.clear();
    parametersPerTable.clear();
    CQRDString text;
    if (!m_electromagneticNode.GetString(L"IronLossTable", text)) return false;
    return ParseParameterTables(text, x, y, parameters, rowsPerParameter, keys, parametersPerTable,
                                rowCount, tableCount);
}

// Has no default for other kinds: the node is asked whatever the item is.
bool CElectromagneticMedia::GetUseSteinmetzEquationCoeff(bool& value) {
    return m_electromagneticNode.GetBool(L"UseSteinmetzEquationCoeff", value);
}

bool CElectromagneticMedia::GetPermanentMagnetType(int& value) {
    return ReadSolidInteger(L"PermanentMagnetType", value, 1);
}

bool CElectromagneticMedia::GetLamination(bool& value) {
    return ReadSolidFlag(L"Lamination", value, false);
}

// Zero is stored first and is the complete answer for anything but a solid; a solid then goes on
// to the node, whose lookup decides the result.
bool CElectromagneticMedia::GetLamination_thickness(double& value) {
    value = 0.0;
    if (!IsSolid()) return true;
    return m_electromagneticNode.GetDouble(L"Lamination_thickness", value);
}
