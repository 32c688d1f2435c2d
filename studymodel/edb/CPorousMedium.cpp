/*
 * Answers questions about a porous medium and a perforated plate by looking up one named attribute
 * per getter in the item's settings node. The getter picks the helper by result type (number,
 * integer, flag, text or table) and returns the helper's code as it is. The classes hold no
 * derived values and do not check attributes against each other, so type integers and use flags
 * are for the caller to interpret. Getters can be called in any order; only two of the table
 * getters empty the caller's arrays before reading.
 */
#include "edb/CPorousMedium.h"

CPorousMedium::CPorousMedium(const CQRDProjectSettings& node) : CSubstance(node) {}

int CPorousMedium::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDEDBPorous>(this, request);
}

// This reads HeatCapValue only and does not look for HeatCapTable. A caller that accepts either
// form has to ask both getters and compare their codes.
int CPorousMedium::GetHeatCapValue(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"HeatCapValue", value);
}

// A missing table leaves x and y as the caller passed them, so arrays reused from an earlier call
// still hold the old rows. Test the code before using them.
int CPorousMedium::GetHeatCapTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"HeatCapTable", x, y);
}

int CPorousMedium::GetSpecificArea(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"SpecificArea", value);
}

int CPorousMedium::GetHeatExchCoeffValue(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"HeatExchCoeffValue", value);
}

int CPorousMedium::GetHeatExchCoeffTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"HeatExchCoeffTable", x, y);
}

int CPorousMedium::GetHeatConValue(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"HeatConValue", value);
}

int CPorousMedium::GetHeatConTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"HeatConTable", x, y);
}

// The first member of this family has no digit: the keys run HeatConValue, HeatConValue2,
// HeatConValue3, and there is no HeatConValue1. Code that builds names from an index must treat
// the first one apart.
int CPorousMedium::GetHeatConValue2(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"HeatConValue2", value);
}

int CPorousMedium::GetHeatConTable2(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"HeatConTable2", x, y);
}

int CPorousMedium::GetHeatConValue3(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"HeatConValue3", value);
}

int CPorousMedium::GetHeatConTable3(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"HeatConTable3", x, y);
}

int CPorousMedium::GetPorosity(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Porosity", value);
}

int CPorousMedium::GetMeltingTemp(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"MeltingTemp", value);
}

// Density has a single number here and no table getter, unlike heat capacity and conductivity.
int CPorousMedium::GetDensityValue(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"DensityValue", value);
}

// The calibration viscosity and density are attributes of their own. CalibrationDensity does not
// stand in for DensityValue, nor the other way round.
int CPorousMedium::GetCalibrationViscosity(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"CalibrationViscosity", value);
}

int CPorousMedium::GetCalibrationDensity(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"CalibrationDensity", value);
}

// PorousType and CalcType are two independent integers, handed out without a range check in this
// class. A caller that switches on them needs a branch for values it does not know.
int CPorousMedium::GetPorousType(int& value) {
    return qrd::detail::ReadItemInteger(m_node, L"PorousType", value);
}

int CPorousMedium::GetCalcType(int& value) {
    return qrd::detail::ReadItemInteger(m_node, L"CalcType", value);
}

// In this family the digit stands before the suffix, as in Pressure1Value and Pressure1Table,
// while the conductivity keys end with it. Keep the two patterns apart when adding a key.
int CPorousMedium::GetPressure1Value(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Pressure1Value", value);
}

int CPorousMedium::GetPressure1Table(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"Pressure1Table", x, y);
}

int CPorousMedium::GetPressure2Value(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Pressure2Value", value);
}

int CPorousMedium::GetPressure2Table(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"Pressure2Table", x, y);
}

int CPorousMedium::GetPressure3Value(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Pressure3Value", value);
}

int CPorousMedium::GetPressure3Table(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"Pressure3Table", x, y);
}

// The spelling Alfa is part of the stored key. Correcting it in the literal alone would make
// existing attributes read as absent.
int CPorousMedium::GetAlfa1(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Alfa1", value);
}

int CPorousMedium::GetAlfa2(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Alfa2", value);
}

int CPorousMedium::GetAlfa3(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Alfa3", value);
}

int CPorousMedium::GetBeta1(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Beta1", value);
}

int CPorousMedium::GetBeta2(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Beta2", value);
}

int CPorousMedium::GetBeta3(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Beta3", value);
}

int CPorousMedium::GetPoreSize1(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"PoreSize1", value);
}

int CPorousMedium::GetPoreSize2(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"PoreSize2", value);
}

int CPorousMedium::GetPoreSize3(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"PoreSize3", value);
}

// The formula is returned as text; it is neither parsed nor evaluated here, so a malformed one
// still gives the code of a successful read.
int CPorousMedium::GetFunction1(CQRDString& value) {
    return qrd::detail::ReadItemText(m_node, L"Function1", value);
}

int CPorousMedium::GetFunction2(CQRDString& value) {
    return qrd::detail::ReadItemText(m_node, L"Function2", value);
}

int CPorousMedium::GetFunction3(CQRDString& value) {
    return qrd::detail::ReadItemText(m_node, L"Function3", value);
}

// Area, Length and MassFlowDep share the digits 1 to 3 but are looked up one by one. Area2 may be
// present while Length2 is absent, and only the separate codes show it.
int CPorousMedium::GetArea1(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Area1", value);
}

int CPorousMedium::GetArea2(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Area2", value);
}

int CPorousMedium::GetArea3(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Area3", value);
}

int CPorousMedium::GetLength1(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Length1", value);
}

int CPorousMedium::GetLength2(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Length2", value);
}

int CPorousMedium::GetLength3(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Length3", value);
}

// Success is 0, so the returned int must not be tested as if it were the flag; the flag itself is
// in value.
int CPorousMedium::GetMassFlowDep1(bool& value) {
    return qrd::detail::ReadItemFlag(m_node, L"MassFlowDep1", value);
}

int CPorousMedium::GetMassFlowDep2(bool& value) {
    return qrd::detail::ReadItemFlag(m_node, L"MassFlowDep2", value);
}

int CPorousMedium::GetMassFlowDep3(bool& value) {
    return qrd::detail::ReadItemFlag(m_node, L"MassFlowDep3", value);
}

// The two use flags gate nothing in this class: with UseHeatConductivity stored as false,
// GetHeatConValue still returns the stored number.
int CPorousMedium::GetUseHeatConductivity(bool& value) {
    return qrd::detail::ReadItemFlag(m_node, L"UseHeatConductivity", value);
}

int CPorousMedium::GetUseEffectiveDensity(bool& value) {
    return qrd::detail::ReadItemFlag(m_node, L"UseEffectiveDensity", value);
}

int CPorousMedium::GetConductivityType(int& value) {
    return qrd::detail::ReadItemInteger(m_node, L"ConductivityType", value);
}

// HeatExchange is written out in the type keys, whereas the value and table keys shorten it to
// HeatExch. The two spellings are not interchangeable.
int CPorousMedium::GetHeatExchangeCoeffType(int& value) {
    return qrd::detail::ReadItemInteger(m_node, L"HeatExchangeCoeffType", value);
}

int CPorousMedium::GetHeatExchCoeffValue2(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"HeatExchCoeffValue2", value);
}

int CPorousMedium::GetHeatExchCoeffTable2(qrd_shared_array<double>& x,
                                          qrd_shared_array<double>& y) {
    // Emptying both arrays first means a missing table leaves them empty instead of holding the
    // caller's earlier rows. GetHeatExchCoeffTable, the first of the three, does not do this.
    x.clear();
    y.clear();
    return qrd::detail::ReadItemTable(m_node, L"HeatExchCoeffTable2", x, y);
}

int CPorousMedium::GetHeatExchCoeffValue3(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"HeatExchCoeffValue3", value);
}

int CPorousMedium::GetHeatExchCoeffTable3(qrd_shared_array<double>& x,
                                          qrd_shared_array<double>& y) {
    // As for the second table, the clearing has to come before the read; after it, the rows just
    // read would be lost.
    x.clear();
    y.clear();
    return qrd::detail::ReadItemTable(m_node, L"HeatExchCoeffTable3", x, y);
}

// A separate attribute from HeatExchangeCoeffType; neither integer is checked against the other.
int CPorousMedium::GetHeatExchangeCoeffAnisotropicType(int& value) {
    return qrd::detail::ReadItemInteger(m_node, L"HeatExchangeCoeffAnisotropicType", value);
}

// Like Function1 to Function3 this is plain text, but it has a single key with no digit.
int CPorousMedium::GetVolHeatExchCoeffFormula(CQRDString& value) {
    return qrd::detail::ReadItemText(m_node, L"VolHeatExchCoeffFormula", value);
}

// Here the digit closes the key, after Table. A caller reusing one pair of arrays for all three
// tables can meet rows of the previous table when the next is missing, since nothing is cleared
// first.
int CPorousMedium::GetPressureVelocityDepTable1(qrd_shared_array<double>& x,
                                                qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"PressureVelocityDepTable1", x, y);
}

int CPorousMedium::GetPressureVelocityDepTable2(qrd_shared_array<double>& x,
                                                qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"PressureVelocityDepTable2", x, y);
}

int CPorousMedium::GetPressureVelocityDepTable3(qrd_shared_array<double>& x,
                                                qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"PressureVelocityDepTable3", x, y);
}

// The three scales are read whether or not this flag is set, so a caller that wants to honour it
// must ask for it as well.
int CPorousMedium::GetUseTurbulentScale(bool& value) {
    return qrd::detail::ReadItemFlag(m_node, L"UseTurbulentScale", value);
}

int CPorousMedium::GetTurbulentScale1(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"TurbulentScale1", value);
}

int CPorousMedium::GetTurbulentScale2(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"TurbulentScale2", value);
}

int CPorousMedium::GetTurbulentScale3(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"TurbulentScale3", value);
}

// The _TAG suffix belongs to the stored key, and this integer is independent of PorousType and
// CalcType.
int CPorousMedium::GetModelType_TAG(int& value) {
    return qrd::detail::ReadItemInteger(m_node, L"ModelType_TAG", value);
}

// The single number carries no Value suffix in this family: Hv_rho_V is the number and
// Hv_rho_VTable the table.
int CPorousMedium::GetHv_rho_V(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Hv_rho_V", value);
}

int CPorousMedium::GetHv_rho_VTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"Hv_rho_VTable", x, y);
}

// The x, y and z variants are attributes of their own. If Hv_rho_Vx is absent, this getter does
// not fall back on Hv_rho_V.
int CPorousMedium::GetHv_rho_Vx(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Hv_rho_Vx", value);
}

int CPorousMedium::GetHv_rho_VxTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"Hv_rho_VxTable", x, y);
}

int CPorousMedium::GetHv_rho_Vy(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Hv_rho_Vy", value);
}

int CPorousMedium::GetHv_rho_VyTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"Hv_rho_VyTable", x, y);
}

int CPorousMedium::GetHv_rho_Vz(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Hv_rho_Vz", value);
}

int CPorousMedium::GetHv_rho_VzTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"Hv_rho_VzTable", x, y);
}

CPerfPlate::CPerfPlate(const CQRDProjectSettings& node) : CSubstance(node) {}

int CPerfPlate::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDEDBPerfPlate>(this, request);
}

// The key is the same as in CPorousMedium, but each object reads its own node, so the two never
// share a value.
int CPerfPlate::GetPorosity(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Porosity", value);
}

// The shape does not select which dimensions can be read. Height, Width, Side and Diameter answer
// for whatever is stored, and the caller picks those that fit the shape.
int CPerfPlate::GetHoleShape(int& value) {
    return qrd::detail::ReadItemInteger(m_node, L"HoleShape", value);
}

int CPerfPlate::GetHeight(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Height", value);
}

int CPerfPlate::GetWidth(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Width", value);
}

// An integer read, unlike the dimensions around it. No minimum is applied in this method, so the
// caller must reject a count it cannot use.
int CPerfPlate::GetNVertices(int& value) {
    return qrd::detail::ReadItemInteger(m_node, L"NVertices", value);
}

int CPerfPlate::GetSide(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Side", value);
}

int CPerfPlate::GetLossCoeff(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"LossCoeff", value);
}

int CPerfPlate::GetDiameter(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Diameter", value);
}
