/*
 * Reads the material attributes of three fluid classes from a settings node. Each constructor
 * passes the same node to the radiative, electromagnetic and substance bases and adds a media
 * constant that tells the electromagnetic base which fluid it belongs to. QueryInterface then
 * offers the fluid's own interface and the electromagnetic one. The getters are single lookups
 * through m_node whose key is the method name without Get, and the helper's status is returned
 * unchanged. They do not depend on one another or on an order of calls.
 */
#include "edb/CGas.h"

// All three bases need the node, as each is initialised from it separately. eMediaGas is what sets
// this constructor apart from those of the two liquids, so a copied constructor must get its own
// constant.
CGas::CGas(const CQRDProjectSettings& node)
    : CRadiativeMedia(node), CElectromagneticMedia(node, eMediaGas), CSubstance(node) {}

int CGas::QueryInterface(boost::any& request) {
    // Two interfaces are listed because the object is also an electromagnetic medium. Removing the
    // second would stop this call from offering that side of the gas.
    return AnswerQuery<IQRDEDBGas, IQRDEDBElectromagneticMedia>(this, request);
}

// The unqualified m_node has to be found in one base only. Giving another base a separate member
// of that name would make every getter here ambiguous.
int CGas::GetHeatConValue(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"HeatConValue", value);
}

// Not a fallback for HeatConValue: the keys are separate and neither getter consults the other.
int CGas::GetHeatConTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"HeatConTable", x, y);
}

int CGas::GetDynViscValue(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"DynViscValue", value);
}

int CGas::GetDynViscTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"DynViscTable", x, y);
}

int CGas::GetHeatCapValue(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"HeatCapValue", value);
}

int CGas::GetHeatCapTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"HeatCapTable", x, y);
}

int CGas::GetIsentrIndex(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"IsentrIndex", value);
}

// The gas and the compressible liquid both use the key MolarMass, whereas CLiquid uses
// MolarMassLiquid.
int CGas::GetMolarMass(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"MolarMass", value);
}

// Delivers the stored text and opens nothing, so success does not show that a file of that name
// exists or can be read.
int CGas::GetFileNameHypersonicTable(CQRDString& value) {
    return qrd::detail::ReadItemText(m_node, L"FileNameHypersonicTable", value);
}

// Same base set as the gas, tagged eMediaLiquid. The initializers run in the order of the class's
// base list, whatever order they are written in here.
CLiquid::CLiquid(const CQRDProjectSettings& node)
    : CRadiativeMedia(node), CElectromagneticMedia(node, eMediaLiquid), CSubstance(node) {}

int CLiquid::QueryInterface(boost::any& request) {
    // Keeps the electromagnetic interface beside the liquid one, as the gas does, so a caller can
    // ask for it without knowing which fluid it holds.
    return AnswerQuery<IQRDEDBLiquid, IQRDEDBElectromagneticMedia>(this, request);
}

int CLiquid::GetHeatConValue(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"HeatConValue", value);
}

int CLiquid::GetHeatConTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"HeatConTable", x, y);
}

int CLiquid::GetDynViscValue(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"DynViscValue", value);
}

int CLiquid::GetDynViscTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"DynViscTable", x, y);
}

int CLiquid::GetHeatCapValue(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"HeatCapValue", value);
}

int CLiquid::GetHeatCapTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"HeatCapTable", x, y);
}

// CGas has no density getter; both liquid classes do, under the same two keys.
int CLiquid::GetDensityValue(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"DensityValue", value);
}

int CLiquid::GetDensityTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"DensityTable", x, y);
}

// Reports the flag only. The cavitation temperature and saturation pressure below are read even
// when it is false.
int CLiquid::GetCavitation(bool& value) {
    return qrd::detail::ReadItemFlag(m_node, L"Cavitation", value);
}

// The key carries the Liquid suffix. Shortening it to MolarMass would look up the attribute used
// by the other two fluids.
int CLiquid::GetMolarMassLiquid(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"MolarMassLiquid", value);
}

int CLiquid::GetCavitationTemperature(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"CavitationTemperature", value);
}

int CLiquid::GetSaturationPressure(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"SaturationPressure", value);
}

// The tag must stay distinct from eMediaLiquid: apart from it, this constructor passes its bases
// exactly what CLiquid does.
CCompLiquid::CCompLiquid(const CQRDProjectSettings& node)
    : CRadiativeMedia(node),
      CElectromagneticMedia(node, eMediaCompressibleLiquid),
      CSubstance(node) {}

int CCompLiquid::QueryInterface(boost::any& request) {
    // Offers the compressible interface, not IQRDEDBLiquid, so the two liquids are asked for by
    // different interface types even though many of their keys agree.
    return AnswerQuery<IQRDEDBCompressibleLiquid, IQRDEDBElectromagneticMedia>(this, request);
}

int CCompLiquid::GetHeatConValue(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"HeatConValue", value);
}

int CCompLiquid::GetHeatConTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"HeatConTable", x, y);
}

int CCompLiquid::GetHeatCapValue(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"HeatCapValue", value);
}

int CCompLiquid::GetHeatCapTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"HeatCapTable", x, y);
}

int CCompLiquid::GetDensityValue(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"DensityValue", value);
}

int CCompLiquid::GetDensityTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"DensityTable", x, y);
}

int CCompLiquid::GetDynViscValue(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"DynViscValue", value);
}

int CCompLiquid::GetDynViscTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"DynViscTable", x, y);
}

// The integer is not interpreted here, and none of the getters below depends on it; the constants
// are read whatever equation type is stored.
int CCompLiquid::GetTypeEquation(int& value) {
    return qrd::detail::ReadItemInteger(m_node, L"TypeEquation", value);
}

int CCompLiquid::GetReferencePressure(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"ReferencePressure", value);
}

// B, C and n each come as a number and a table. The underscores and the lower-case n are part of
// the keys and have to be kept exactly.
int CCompLiquid::GetConstT_B_Value(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"ConstT_B_Value", value);
}

int CCompLiquid::GetConstT_B_Table(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"ConstT_B_Table", x, y);
}

int CCompLiquid::GetConstT_C_Value(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"ConstT_C_Value", value);
}

int CCompLiquid::GetConstT_C_Table(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"ConstT_C_Table", x, y);
}

int CCompLiquid::GetConstT_n_Value(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"ConstT_n_Value", value);
}

int CCompLiquid::GetConstT_n_Table(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"ConstT_n_Table", x, y);
}

// Read on its own: the result is neither combined with DynViscValue nor related to
// ReferencePressure here.
int CCompLiquid::GetPressureDepViscCoeff_Value(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"PressureDepViscCoeff_Value", value);
}

int CCompLiquid::GetPressureDepViscCoeff_Table(qrd_shared_array<double>& x,
                                               qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"PressureDepViscCoeff_Table", x, y);
}

// Uses the same key as CLiquid, but this class has no getter for a Cavitation flag, so there is
// none to test first.
int CCompLiquid::GetCavitationTemperature(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"CavitationTemperature", value);
}

int CCompLiquid::GetSaturationPressure(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"SaturationPressure", value);
}

int CCompLiquid::GetMolarMass(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"MolarMass", value);
}
