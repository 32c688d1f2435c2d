/*
 * Serves the stored properties of three device items straight from a project settings node. A
 * constructor hands the node to CSubstance; a getter then passes m_node, a fixed attribute name
 * and the caller's reference to the ReadItem helper for that type, and returns the helper's code
 * unchanged. No getter keeps a result or needs another to have run first, so the order of calls is
 * free. QueryInterface offers the one interface that belongs to the item.
 */
#include "edb/CPCB.h"

CPCB::CPCB(const CQRDProjectSettings& node) : CSubstance(node) {}

int CPCB::QueryInterface(boost::any& request) { return AnswerQuery<IQRDEDBPCB>(this, request); }

// The key is the only link to the stored data: a misspelt one still compiles and simply reads as
// an absent attribute, which items report as 20.
int CPCB::GetEffectiveDensity(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"EffectiveDensity", value);
}

int CPCB::GetEffectiveNormalConductivity(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"EffectiveNormalConductivity", value);
}

int CPCB::GetEffectiveInPlaneConductivity(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"EffectiveInPlaneConductivity", value);
}

int CPCB::GetEffectiveHeatCap(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"EffectiveHeatCap", value);
}

CPeltier::CPeltier(const CQRDProjectSettings& node) : CSubstance(node) {}

int CPeltier::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDEDBPeltier>(this, request);
}

int CPeltier::GetPumpedHeatValue(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"PumpedHeatValue", value);
}

// Value and table are separate attributes and neither getter falls back on the other. With only
// PumpedHeatTable stored, GetPumpedHeatValue reports absence; the other three pairs behave alike.
int CPeltier::GetPumpedHeatTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"PumpedHeatTable", x, y);
}

int CPeltier::GetTemperatureDropValue(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"TemperatureDropValue", value);
}

int CPeltier::GetTemperatureDropTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"TemperatureDropTable", x, y);
}

int CPeltier::GetCurrentStrengthValue(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"CurrentStrengthValue", value);
}

int CPeltier::GetCurrentStrengthTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"CurrentStrengthTable", x, y);
}

int CPeltier::GetVoltageValue(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"VoltageValue", value);
}

int CPeltier::GetVoltageTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"VoltageTable", x, y);
}

CTracer::CTracer(const CQRDProjectSettings& node) : CSubstance(node) {}

int CTracer::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDEDBTracer>(this, request);
}

int CTracer::GetMolarMass(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"MolarMass", value);
}

// No other getter consults this integer, so the caller decides whether LewisNumber, DiffusionCoeff
// or its table applies.
int CTracer::GetDiffusionDefine(int& value) {
    return qrd::detail::ReadItemInteger(m_node, L"DiffusionDefine", value);
}

int CTracer::GetLewisNumber(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"LewisNumber", value);
}

int CTracer::GetDiffusionCoeff(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"DiffusionCoeff", value);
}

int CTracer::GetDiffusionCoeffTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"DiffusionCoeffTable", x, y);
}

// The flag arrives in value, while the returned int is the result code. A stored false does not
// keep GetSaturationPressureTable from reading its table.
int CTracer::GetUseSaturationPressure(bool& value) {
    return qrd::detail::ReadItemFlag(m_node, L"UseSaturationPressure", value);
}

int CTracer::GetSaturationPressureTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"SaturationPressureTable", x, y);
}
