/*
 * Answers the questions a client can ask about a combustible mixture by looking up one named entry
 * of the item's settings node per call. Each getter picks the read helper that fits its output
 * type and returns the helper's code unchanged, so failure handling lies in the helpers. Nothing
 * is cached and no getter depends on an earlier one, so they can be called in any order. The
 * electromagnetic answers come from the mixin set up in the constructor.
 */
#include "edb/CCombustible.h"

// The kind passed here is not eMediaSolid, so the mixin's solid-only getters give their fixed
// answers without reading the node: the permanent magnet type is 1, for example, and the
// lamination thickness 0.0. The node goes to three bases because each is constructed from it
// separately.
CCombustible::CCombustible(const CQRDProjectSettings& node)
    : CRadiativeMedia(node), CElectromagneticMedia(node, eMediaCombustible), CSubstance(node) {}

// The template arguments name the interfaces on offer. Adding a base class alone does not extend
// this list.
int CCombustible::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDEDBCombustible, IQRDEDBElectromagneticMedia>(this, request);
}

int CCombustible::GetFuelFormula(CQRDString& value) {
    return qrd::detail::ReadItemText(m_node, L"FuelFormula", value);
}

int CCombustible::GetOxidizerFormula(CQRDString& value) {
    return qrd::detail::ReadItemText(m_node, L"OxidizerFormula", value);
}

int CCombustible::GetAdmixFormula(CQRDString& value) {
    return qrd::detail::ReadItemText(m_node, L"AdmixFormula", value);
}

// The upper and lower limits are read independently and are not compared, here or in the
// temperature pair.
int CCombustible::GetPressureMax(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"PressureMax", value);
}

int CCombustible::GetPressureMin(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"PressureMin", value);
}

int CCombustible::GetTemperatureMax(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"TemperatureMax", value);
}

int CCombustible::GetTemperatureMin(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"TemperatureMin", value);
}

int CCombustible::GetConcentrationTableResolution(int& value) {
    return qrd::detail::ReadItemInteger(m_node, L"ConcentrationTableResolution", value);
}

int CCombustible::GetPressureTableResolution(int& value) {
    return qrd::detail::ReadItemInteger(m_node, L"PressureTableResolution", value);
}

int CCombustible::GetTemperatureTableResolution(int& value) {
    return qrd::detail::ReadItemInteger(m_node, L"TemperatureTableResolution", value);
}

// A flag, not a time; the ignition numbers below are read whatever it says.
int CCombustible::GetIgnitionDelay(bool& value) {
    return qrd::detail::ReadItemFlag(m_node, L"IgnitionDelay", value);
}

int CCombustible::GetIgnitionTemperature(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"IgnitionTemperature", value);
}

int CCombustible::GetIgnitionRate(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"IgnitionRate", value);
}

int CCombustible::GetIgnitionCurveSlope(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"IgnitionCurveSlope", value);
}

int CCombustible::GetOxidizerUUID(CQRDString& value) {
    return qrd::detail::ReadItemText(m_node, L"OxidizerUUID", value);
}

int CCombustible::GetIsSpray(bool& value) {
    return qrd::detail::ReadItemFlag(m_node, L"IsSpray", value);
}

// The spray getters do not consult GetIsSpray, so a caller that needs the distinction must ask for
// the flag itself.
int CCombustible::GetSprayRhoLiqTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"SprayRhoLiqTable", x, y);
}

int CCombustible::GetSprayCpLiqTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"SprayCpLiqTable", x, y);
}

int CCombustible::GetSprayPeLiqTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"SprayPeLiqTable", x, y);
}

int CCombustible::GetSprayLLiqTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"SprayLLiqTable", x, y);
}

int CCombustible::GetSpraySigmaLiqTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"SpraySigmaLiqTable", x, y);
}

int CCombustible::GetSprayMolarMassLiq(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"SprayMolarMassLiq", value);
}

// The key is looked up exactly as spelled here, so changing a letter would ask for a different
// entry.
int CCombustible::GetUseAdditionalConponent(bool& value) {
    return qrd::detail::ReadItemFlag(m_node, L"UseAdditionalConponent", value);
}

int CCombustible::GetAdmixUUID(CQRDString& value) {
    return qrd::detail::ReadItemText(m_node, L"AdmixUUID", value);
}
