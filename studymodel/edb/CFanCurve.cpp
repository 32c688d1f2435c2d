/*
 * Serves fan and small-device data out of a project settings node. Construction hands the node to
 * CSubstance, a caller asks for an interface through QueryInterface, and a getter then looks up an
 * attribute by its wide-string key and returns the status of the ReadItem helper unchanged. The
 * key is the method name without its Get prefix; the two flow getters have no key and go through
 * the fan-flow getters instead. Nothing read is cached here, so the getters need no particular
 * order among themselves.
 */
#include "edb/CFanCurve.h"

// CSubstance is the only base that is given the node; the other two are default-constructed.
// Dropping this initializer would leave the getters without their data source.
CFanCurve::CFanCurve(const CQRDProjectSettings& node) : CSubstance(node) {}

int CFanCurve::QueryInterface(boost::any& request) {
    // The template argument lists the interface offered to the request. A class that offers two,
    // such as CGas, passes both in the same list.
    return AnswerQuery<IQRDEDBFan>(this, request);
}

// The integer is handed on as the helper delivers it. No range check and no mapping to an enum
// happens here, so callers have to cope with values they do not know.
int CFanCurve::GetFanCurveType(int& value) {
    return qrd::detail::ReadItemInteger(m_node, L"FanCurveType", value);
}

// Reads its own attribute without looking at the curve type or at FanFlowTable; deciding which of
// them applies is left to the caller.
int CFanCurve::GetFanFlowValue(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"FanFlowValue", value);
}

int CFanCurve::GetFanFlowTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"FanFlowTable", x, y);
}

// There is no second flow attribute: the flow getters repeat the fan-flow ones.
int CFanCurve::GetFlowValue(double& value) {
    // The call goes through the fan interface and dispatches virtually, so an override of
    // GetFanFlowValue in a derived class changes this getter as well. Value and status are those
    // of the FanFlowValue attribute.
    IQRDEDBFan& self = *this;
    return self.GetFanFlowValue(value);
}

int CFanCurve::GetFlowTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    // Same forwarding for the table: the caller's own x and y are passed on by reference, so both
    // getters write to the same kind of target and report the same status.
    IQRDEDBFan& self = *this;
    return self.GetFanFlowTable(x, y);
}

int CFanCurve::GetFanType(int& value) {
    return qrd::detail::ReadItemInteger(m_node, L"FanType", value);
}

int CFanCurve::GetRefDensity(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"RefDensity", value);
}

int CFanCurve::GetRotorSpeed(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"RotorSpeed", value);
}

int CFanCurve::GetOuterDiameter(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"OuterDiameter", value);
}

int CFanCurve::GetHubDiameter(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"HubDiameter", value);
}

int CFanCurve::GetDirRotation(bool& value) {
    return qrd::detail::ReadItemFlag(m_node, L"DirRotation", value);
}

// Independent of CircumVelType: the number is read whatever type is stored, and neither getter
// checks the other.
int CFanCurve::GetCircumVelValue(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"CircumVelValue", value);
}

int CFanCurve::GetCircumVelType(int& value) {
    return qrd::detail::ReadItemInteger(m_node, L"CircumVelType", value);
}

int CFanCurve::GetPressureDropType(int& value) {
    return qrd::detail::ReadItemInteger(m_node, L"PressureDropType", value);
}

// Reports the setting only. GetRefDensity reads its number whether or not this flag is set, so a
// caller that wants to honour the flag has to test it.
int CFanCurve::GetUseRefDensity(bool& value) {
    return qrd::detail::ReadItemFlag(m_node, L"UseRefDensity", value);
}

// Does not gate the radial and tangential velocity tables below; they are read even when this flag
// is false.
int CFanCurve::GetFanCurveUseSwirl(bool& value) {
    return qrd::detail::ReadItemFlag(m_node, L"FanCurveUseSwirl", value);
}

// The underscore belongs to the key. Without it the lookup would ask for a different attribute.
int CFanCurve::GetRadialVelocity_Table(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"RadialVelocity_Table", x, y);
}

int CFanCurve::GetTangentialVelocity_Table(qrd_shared_array<double>& x,
                                           qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"TangentialVelocity_Table", x, y);
}

CIGBTSubst::CIGBTSubst(const CQRDProjectSettings& node) : CSubstance(node) {}

int CIGBTSubst::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDEDBIGBT>(this, request);
}

int CIGBTSubst::GetVoltAmpereCharacteristicTable(qrd_shared_array<double>& x,
                                                 qrd_shared_array<double>& y,
                                                 qrd_shared_array<double>& parameters,
                                                 qrd_shared_array<int32_t>& rowsPerParameter,
                                                 int& rowCount, int& parameterCount) {
    // One call receives all six outputs, so one status covers the arrays and both counts. Test it
    // before using any of them.
    return qrd::detail::ReadItemValueTable(m_node, L"VoltAmpereCharacteristicTable", x, y,
                                           parameters, rowsPerParameter, rowCount, parameterCount);
}

CIVCurve::CIVCurve(const CQRDProjectSettings& node) : CSubstance(node) {}

int CIVCurve::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDEDBIVCurve>(this, request);
}

int CIVCurve::GetIVTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y,
                         qrd_shared_array<double>& parameters,
                         qrd_shared_array<int32_t>& rowsPerParameter, int& rowCount,
                         int& parameterCount) {
    // x, y and parameters have the same type, so swapping two of them would still compile and
    // deliver the data under the wrong name.
    return qrd::detail::ReadItemValueTable(m_node, L"IVTable", x, y, parameters, rowsPerParameter,
                                           rowCount, parameterCount);
}

CContConductance::CContConductance(const CQRDProjectSettings& node) : CSubstance(node) {}

int CContConductance::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDEDBContactConductance>(this, request);
}

int CContConductance::GetContactConductanceValue(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"ContactConductanceValue", value);
}

// Separate from ContactConductanceValue: a failed table read does not fall back to the single
// number.
int CContConductance::GetContactConductanceTable(qrd_shared_array<double>& x,
                                                 qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"ContactConductanceTable", x, y);
}

CElResistance::CElResistance(const CQRDProjectSettings& node) : CSubstance(node) {}

int CElResistance::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDEDBElectricalResistance>(this, request);
}

int CElResistance::GetElectricalResistanceValue(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"ElectricalResistanceValue", value);
}

// Value and table are two keys here too, each with its own status; success of one says nothing
// about the other.
int CElResistance::GetElectricalResistanceTable(qrd_shared_array<double>& x,
                                                qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"ElectricalResistanceTable", x, y);
}

CMembrane::CMembrane(const CQRDProjectSettings& node) : CSubstance(node) {}

int CMembrane::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDEDBMembrane>(this, request);
}

int CMembrane::GetGasPermeability(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"GasPermeability", value);
}

int CMembrane::GetVaporDiffusionCoefficient(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"VaporDiffusionCoefficient", value);
}

int CMembrane::GetThickness(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Thickness", value);
}

// The diffusion coefficient is the only membrane quantity here with a table beside its number;
// permeability and thickness are read as numbers only.
int CMembrane::GetVaporDiffusionCoefficientTable(qrd_shared_array<double>& x,
                                                 qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"VaporDiffusionCoefficientTable", x, y);
}
