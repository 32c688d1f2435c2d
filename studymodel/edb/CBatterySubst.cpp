/*
 * Gives typed read access to the stored properties of two kinds of substance, batteries and LEDs.
 * Both classes hand their settings node to the CSubstance base and answer interface requests
 * through AnswerQuery. A getter names one item of the node and passes it with the caller's output
 * references to the reader for that kind of data: number, integer, flag, text, two-array table or
 * parameter table. The reader's result is returned unchanged. The getters keep no values and do
 * not call one another, so they need no order of calls, and rules that link several items are left
 * to the caller.
 */
#include "edb/CBatterySubst.h"

// Only the base receives the node; the items are looked up when a getter asks for them, so
// construction does not show whether they are present.
CBatterySubst::CBatterySubst(const CQRDProjectSettings& node) : CSubstance(node) {}

// The template argument names the interface that this class offers. The request is passed by
// reference, so the answer can be placed in it.
int CBatterySubst::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDEDBBattery>(this, request);
}

// The value comes back through the reference, and the returned int is the reader's own result. The
// item name is a plain literal: a misspelt one still compiles and merely asks for another item.
int CBatterySubst::GetMaxElectricCharge(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"MaxElectricCharge", value);
}

// The stored code is passed on as an integer; no range is checked here, so a caller that switches
// on it needs a default.
int CBatterySubst::GetBatteryType(int& value) {
    return qrd::detail::ReadItemInteger(m_node, L"BatteryType", value);
}

// As with the battery type, the number is handed over without being checked or translated.
int CBatterySubst::GetStructureOrder(int& value) {
    return qrd::detail::ReadItemInteger(m_node, L"StructureOrder", value);
}

// The four arrays and two counts are filled by one read and belong together. x, y and parameters
// share a type, as do the two counts, so swapping them in the forwarded list would compile
// unnoticed; keep the order the same in the signature and the call.
int CBatterySubst::GetOCVTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y,
                               qrd_shared_array<double>& parameters,
                               qrd_shared_array<int32_t>& rowsPerParameter, int& rowCount,
                               int& parameterCount) {
    return qrd::detail::ReadItemValueTable(m_node, L"OCVTable", x, y, parameters, rowsPerParameter,
                                           rowCount, parameterCount);
}

// The table form of this property. A single number is kept under Battery_R0_Value, and nothing
// here chooses between the two: the caller decides which to read.
int CBatterySubst::GetBattery_R0(qrd_shared_array<double>& x, qrd_shared_array<double>& y,
                                 qrd_shared_array<double>& parameters,
                                 qrd_shared_array<int32_t>& rowsPerParameter, int& rowCount,
                                 int& parameterCount) {
    return qrd::detail::ReadItemValueTable(m_node, L"Battery_R0", x, y, parameters,
                                           rowsPerParameter, rowCount, parameterCount);
}

// Read independently of the R0 table, so row and parameter counts must not be carried over from
// one to the other.
int CBatterySubst::GetBattery_R1(qrd_shared_array<double>& x, qrd_shared_array<double>& y,
                                 qrd_shared_array<double>& parameters,
                                 qrd_shared_array<int32_t>& rowsPerParameter, int& rowCount,
                                 int& parameterCount) {
    return qrd::detail::ReadItemValueTable(m_node, L"Battery_R1", x, y, parameters,
                                           rowsPerParameter, rowCount, parameterCount);
}

// Takes its own output arrays and counts; passing those of an earlier read would let this one
// overwrite them.
int CBatterySubst::GetBattery_R2(qrd_shared_array<double>& x, qrd_shared_array<double>& y,
                                 qrd_shared_array<double>& parameters,
                                 qrd_shared_array<int32_t>& rowsPerParameter, int& rowCount,
                                 int& parameterCount) {
    return qrd::detail::ReadItemValueTable(m_node, L"Battery_R2", x, y, parameters,
                                           rowsPerParameter, rowCount, parameterCount);
}

// Same table layout as the R items, with its single number under Battery_C1_Value.
int CBatterySubst::GetBattery_C1(qrd_shared_array<double>& x, qrd_shared_array<double>& y,
                                 qrd_shared_array<double>& parameters,
                                 qrd_shared_array<int32_t>& rowsPerParameter, int& rowCount,
                                 int& parameterCount) {
    return qrd::detail::ReadItemValueTable(m_node, L"Battery_C1", x, y, parameters,
                                           rowsPerParameter, rowCount, parameterCount);
}

// Its single number is under Battery_C2_Value; a missing table is not replaced by that number
// here.
int CBatterySubst::GetBattery_C2(qrd_shared_array<double>& x, qrd_shared_array<double>& y,
                                 qrd_shared_array<double>& parameters,
                                 qrd_shared_array<int32_t>& rowsPerParameter, int& rowCount,
                                 int& parameterCount) {
    return qrd::detail::ReadItemValueTable(m_node, L"Battery_C2", x, y, parameters,
                                           rowsPerParameter, rowCount, parameterCount);
}

// The item name differs from that of the single number only by the _Value ending, so take care
// when copying a getter.
int CBatterySubst::GetBattery_A(qrd_shared_array<double>& x, qrd_shared_array<double>& y,
                                qrd_shared_array<double>& parameters,
                                qrd_shared_array<int32_t>& rowsPerParameter, int& rowCount,
                                int& parameterCount) {
    return qrd::detail::ReadItemValueTable(m_node, L"Battery_A", x, y, parameters, rowsPerParameter,
                                           rowCount, parameterCount);
}

// Pairs with Battery_B_Value in the same way, and is read without regard to the Battery_A table.
int CBatterySubst::GetBattery_B(qrd_shared_array<double>& x, qrd_shared_array<double>& y,
                                qrd_shared_array<double>& parameters,
                                qrd_shared_array<int32_t>& rowsPerParameter, int& rowCount,
                                int& parameterCount) {
    return qrd::detail::ReadItemValueTable(m_node, L"Battery_B", x, y, parameters, rowsPerParameter,
                                           rowCount, parameterCount);
}

// The formula is delivered as text; it is neither parsed nor evaluated here, and the OCVTable item
// is not consulted.
int CBatterySubst::GetOCVFormula(CQRDString& value) {
    return qrd::detail::ReadItemText(m_node, L"OCVFormula", value);
}

// Read from its own item and not computed from the Battery_R0 table, so the two can differ.
int CBatterySubst::GetBattery_R0_Value(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Battery_R0_Value", value);
}

int CBatterySubst::GetBattery_R1_Value(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Battery_R1_Value", value);
}

// The number is passed on without a unit conversion or a sign check in this method.
int CBatterySubst::GetBattery_R2_Value(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Battery_R2_Value", value);
}

int CBatterySubst::GetBattery_C1_Value(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Battery_C1_Value", value);
}

// Reads a number into one double, where GetBattery_C2 fills arrays; the two share no stored item.
int CBatterySubst::GetBattery_C2_Value(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Battery_C2_Value", value);
}

int CBatterySubst::GetBattery_A_Value(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Battery_A_Value", value);
}

// Like the other _Value getters, it does not tell the caller whether the number or the table
// applies.
int CBatterySubst::GetBattery_B_Value(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Battery_B_Value", value);
}

// The two voltage limit getters do not look at this flag, so a caller that wants to honour it has
// to read it as well.
int CBatterySubst::GetIsVoltageLimits(bool& value) {
    return qrd::detail::ReadItemFlag(m_node, L"IsVoltageLimits", value);
}

// Returned whatever IsVoltageLimits says, and not compared with the maximum.
int CBatterySubst::GetMinVoltageDrop(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"MinVoltageDrop", value);
}

// No check here keeps this at or above the minimum; a caller that relies on the order must test
// it.
int CBatterySubst::GetMaxVoltageDrop(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"MaxVoltageDrop", value);
}

// Only the stored text is returned; no file is opened or looked for at this point.
int CBatterySubst::GetBattery_ECTFile(CQRDString& value) {
    return qrd::detail::ReadItemText(m_node, L"Battery_ECTFile", value);
}

// Follows the same pattern as R0 to R2, with the single number under Battery_R3_Value.
int CBatterySubst::GetBattery_R3(qrd_shared_array<double>& x, qrd_shared_array<double>& y,
                                 qrd_shared_array<double>& parameters,
                                 qrd_shared_array<int32_t>& rowsPerParameter, int& rowCount,
                                 int& parameterCount) {
    return qrd::detail::ReadItemValueTable(m_node, L"Battery_R3", x, y, parameters,
                                           rowsPerParameter, rowCount, parameterCount);
}

// The counterpart of R3 among the C items; reading one says nothing about whether the other is
// stored.
int CBatterySubst::GetBattery_C3(qrd_shared_array<double>& x, qrd_shared_array<double>& y,
                                 qrd_shared_array<double>& parameters,
                                 qrd_shared_array<int32_t>& rowsPerParameter, int& rowCount,
                                 int& parameterCount) {
    return qrd::detail::ReadItemValueTable(m_node, L"Battery_C3", x, y, parameters,
                                           rowsPerParameter, rowCount, parameterCount);
}

int CBatterySubst::GetBattery_R3_Value(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Battery_R3_Value", value);
}

// Kept apart from the Battery_C3 table, as with the other pairs of table and number.
int CBatterySubst::GetBattery_C3_Value(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Battery_C3_Value", value);
}

// As for batteries, the node goes to the base and is read only on request.
CLedSubst::CLedSubst(const CQRDProjectSettings& node) : CSubstance(node) {}

// Differs from the battery class only in the interface offered, so a request is matched against
// IQRDEDBLed.
int CLedSubst::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDEDBLed>(this, request);
}

// One of three items for the junction-to-bottom resistance: a number, a type code and a table.
// Each is read alone.
int CLedSubst::GetThermalResistanceJunctionToBottomValue(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"ThermalResistanceJunctionToBottomValue", value);
}

// The code is not used here to pick the number or the table; that choice is the caller's.
int CLedSubst::GetThermalResistanceJunctionToBottomType(int& value) {
    return qrd::detail::ReadItemInteger(m_node, L"ThermalResistanceJunctionToBottomType", value);
}

// The two-array form has no row count among its outputs, unlike the parameter tables, so the
// extent has to come from the arrays.
int CLedSubst::GetThermalResistanceJunctionToBottomTable(qrd_shared_array<double>& x,
                                                         qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"ThermalResistanceJunctionToBottomTable", x, y);
}

// Delivered even when the matching Use flag is false.
int CLedSubst::GetThermalResistanceJunctionToTopValue(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"ThermalResistanceJunctionToTopValue", value);
}

// Has to be read together with the junction-to-top number, whose getter does not consult it.
int CLedSubst::GetUseThermalResistanceJunctionToTop(bool& value) {
    return qrd::detail::ReadItemFlag(m_node, L"UseThermalResistanceJunctionToTop", value);
}

int CLedSubst::GetVoltageTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"VoltageTable", x, y);
}

// A separate item from VoltageTable; neither getter applies the sensitivity to the voltages.
int CLedSubst::GetVoltageSensitivityTable(qrd_shared_array<double>& x,
                                          qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"VoltageSensitivityTable", x, y);
}

int CLedSubst::GetRadiantFluxTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"RadiantFluxTable", x, y);
}

// Delivered as stored, without being combined with RadiantFluxTable.
int CLedSubst::GetRadiantFluxSensitivityTable(qrd_shared_array<double>& x,
                                              qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"RadiantFluxSensitivityTable", x, y);
}

int CLedSubst::GetLuminousFluxTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"LuminousFluxTable", x, y);
}

// Independent of LuminousFluxTable, so a caller that needs both makes two reads and checks both
// results.
int CLedSubst::GetLuminousFluxSensitivityTable(qrd_shared_array<double>& x,
                                               qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"LuminousFluxSensitivityTable", x, y);
}

int CLedSubst::GetReferenceTemperatureTable(qrd_shared_array<double>& x,
                                            qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"ReferenceTemperatureTable", x, y);
}

// Uses the parameter table form, with the same six outputs in the same order as the battery
// tables; the order matters because several share a type.
int CLedSubst::GetCurrentVoltageTemperatureTable(qrd_shared_array<double>& x,
                                                 qrd_shared_array<double>& y,
                                                 qrd_shared_array<double>& parameters,
                                                 qrd_shared_array<int32_t>& rowsPerParameter,
                                                 int& rowCount, int& parameterCount) {
    return qrd::detail::ReadItemValueTable(m_node, L"CurrentVoltageTemperatureTable", x, y,
                                           parameters, rowsPerParameter, rowCount, parameterCount);
}

// The radiant flux counterpart, with counts of its own that need not equal those of the voltage
// table.
int CLedSubst::GetCurrentRadiantFluxTemperatureTable(qrd_shared_array<double>& x,
                                                     qrd_shared_array<double>& y,
                                                     qrd_shared_array<double>& parameters,
                                                     qrd_shared_array<int32_t>& rowsPerParameter,
                                                     int& rowCount, int& parameterCount) {
    return qrd::detail::ReadItemValueTable(m_node, L"CurrentRadiantFluxTemperatureTable", x, y,
                                           parameters, rowsPerParameter, rowCount, parameterCount);
}

// A plain code again: the table getters of this class do not depend on it, so the caller has to
// relate the two.
int CLedSubst::GetTemperatureDependenceType(int& value) {
    return qrd::detail::ReadItemInteger(m_node, L"TemperatureDependenceType", value);
}

// Reads its own item and does not derive luminous flux from the radiant flux table.
int CLedSubst::GetCurrentLuminousFluxTemperatureTable(qrd_shared_array<double>& x,
                                                      qrd_shared_array<double>& y,
                                                      qrd_shared_array<double>& parameters,
                                                      qrd_shared_array<int32_t>& rowsPerParameter,
                                                      int& rowCount, int& parameterCount) {
    return qrd::detail::ReadItemValueTable(m_node, L"CurrentLuminousFluxTemperatureTable", x, y,
                                           parameters, rowsPerParameter, rowCount, parameterCount);
}

// Yields a single flag, not a set of properties.
int CLedSubst::GetRadiationProperties(bool& value) {
    return qrd::detail::ReadItemFlag(m_node, L"RadiationProperties", value);
}
