/*
 * Implements the getters of the real gas and steam items as thin lookups: each passes the
 * inherited m_node, an attribute key and the caller's output to a typed reader, and returns that
 * reader's status. The key is the method name without its Get prefix, so the pair has to be kept
 * in step with the stored data. The choice of reader fixes how the attribute is interpreted:
 * number, integer, flag, two-column table or single column. GetUseNist stands apart, since it
 * talks to the node directly and returns a bool, not a status.
 */
#include "edb/CRealGas.h"

#include "edb/CNNLiquid.h"

// The same node goes to three bases. CRadiativeMedia keeps its own copy for the radiative getters,
// while eMediaRealGas tells the electromagnetic part which kind of medium it belongs to.
CRealGas::CRealGas(const CQRDProjectSettings& node)
    : CRadiativeMedia(node), CElectromagneticMedia(node, eMediaRealGas), CSubstance(node) {}

// Two interface types are offered to the query. The radiative interface is left out on purpose of
// its design: it has no IQRDUnknown base and is reached by converting the item interface.
int CRealGas::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDEDBRealGas, IQRDEDBElectromagneticMedia>(this, request);
}

// This is the pattern for the scalar getters below: the value is handed over as the reader
// delivers it, with no unit conversion or default applied here.
int CRealGas::GetMolarMass(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"MolarMass", value);
}

int CRealGas::GetVolumeOnSuperCriticalIsochore(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"VolumeOnSuperCriticalIsochore", value);
}

int CRealGas::GetCoef_n_ViscLiquid(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Coef_n_ViscLiquid", value);
}

int CRealGas::GetCoef_a_ViscLiquid(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Coef_a_ViscLiquid", value);
}

// The code is read as an integer and passed on without being mapped or compared with a list of
// known values, so interpreting it is up to the caller.
int CRealGas::GetTypeDepViscLiquid(int& value) {
    return qrd::detail::ReadItemInteger(m_node, L"TypeDepViscLiquid", value);
}

int CRealGas::GetSupercriticalDiapFlag(int& value) {
    return qrd::detail::ReadItemInteger(m_node, L"SupercriticalDiapFlag", value);
}

int CRealGas::GetNPointsSmooth(int& value) {
    return qrd::detail::ReadItemInteger(m_node, L"NPointsSmooth", value);
}

int CRealGas::GetType_RK(int& value) {
    return qrd::detail::ReadItemInteger(m_node, L"Type_RK", value);
}

int CRealGas::GetCoef_n_ThermCondLiquid(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Coef_n_ThermCondLiquid", value);
}

int CRealGas::GetCoef_a_ThermCondLiquid(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Coef_a_ThermCondLiquid", value);
}

int CRealGas::GetTypeDepThermCondLiquid(int& value) {
    return qrd::detail::ReadItemInteger(m_node, L"TypeDepThermCondLiquid", value);
}

int CRealGas::GetCoef_n_ThermCondSteam(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Coef_n_ThermCondSteam", value);
}

int CRealGas::GetCoef_a_ThermCondSteam(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Coef_a_ThermCondSteam", value);
}

int CRealGas::GetTypeDepThermCondSteam(int& value) {
    return qrd::detail::ReadItemInteger(m_node, L"TypeDepThermCondSteam", value);
}

int CRealGas::GetCoef_n_ViscSteam(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Coef_n_ViscSteam", value);
}

int CRealGas::GetCoef_a_ViscSteam(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Coef_a_ViscSteam", value);
}

int CRealGas::GetH_bond(int& value) {
    return qrd::detail::ReadItemInteger(m_node, L"H_bond", value);
}

int CRealGas::GetPolar(int& value) { return qrd::detail::ReadItemInteger(m_node, L"Polar", value); }

int CRealGas::GetDipoleMoment(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"DipoleMoment", value);
}

int CRealGas::GetCoefEps_k_LJ(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"CoefEps_k_LJ", value);
}

int CRealGas::GetCoefSigma_LJ(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"CoefSigma_LJ", value);
}

int CRealGas::GetEntropy(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Entropy", value);
}

// The spelling of the key is part of the stored format as far as this lookup is concerned;
// changing the string would ask the node for a different attribute.
int CRealGas::GetEntalpy(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Entalpy", value);
}

int CRealGas::GetStandardTemperature(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"StandardTemperature", value);
}

int CRealGas::GetTempMax(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"TempMax", value);
}

int CRealGas::GetTempMin(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"TempMin", value);
}

int CRealGas::GetFactorAcentr(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"FactorAcentr", value);
}

int CRealGas::GetCompressCoef(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"CompressCoef", value);
}

int CRealGas::GetCriticalPressure(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"CriticalPressure", value);
}

int CRealGas::GetCriticalTemperature(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"CriticalTemperature", value);
}

// Uses the polynomial column reader, unlike the other array getters of this class, which use
// ReadItemFirstColumn. The two are not interchangeable just because both fill one array.
int CRealGas::GetPolinomCoeffTable(qrd_shared_array<double>& x) {
    return qrd::detail::ReadItemPolynomColumn(m_node, L"PolinomCoeffTable", x);
}

// The attribute is named a table, yet the caller receives a single array: only the first column is
// requested. Pressures and temperatures therefore come from two separate attributes and two
// separate calls.
int CRealGas::GetPressureArrayTable(qrd_shared_array<double>& x) {
    return qrd::detail::ReadItemFirstColumn(m_node, L"PressureArrayTable", x);
}

int CRealGas::GetTemperatureArrayTable(qrd_shared_array<double>& x) {
    return qrd::detail::ReadItemFirstColumn(m_node, L"TemperatureArrayTable", x);
}

// Pairs by name with GetTempArrayOnSuperCriticalIsochoreTable, but nothing here compares the
// lengths of the two arrays, and each call has its own status.
int CRealGas::GetPressureArrayOnSuperCriticalIsochoreTable(qrd_shared_array<double>& x) {
    return qrd::detail::ReadItemFirstColumn(m_node, L"PressureArrayOnSuperCriticalIsochoreTable",
                                            x);
}

int CRealGas::GetTempArrayOnSuperCriticalIsochoreTable(qrd_shared_array<double>& x) {
    return qrd::detail::ReadItemFirstColumn(m_node, L"TempArrayOnSuperCriticalIsochoreTable", x);
}

int CRealGas::GetVolumeGasTable(qrd_shared_array<double>& x) {
    return qrd::detail::ReadItemFirstColumn(m_node, L"VolumeGasTable", x);
}

int CRealGas::GetVolumeLiquidTable(qrd_shared_array<double>& x) {
    return qrd::detail::ReadItemFirstColumn(m_node, L"VolumeLiquidTable", x);
}

int CRealGas::GetUseLowTemperature(bool& value) {
    return qrd::detail::ReadItemFlag(m_node, L"UseLowTemperature", value);
}

int CRealGas::GetTripeTemperature(double& value) {
    // The output is zeroed before the lookup, so a caller's earlier value, say 273.16, cannot
    // remain after a lookup that writes nothing. The status is still needed to tell a stored 0
    // from a missing attribute. The two getters that follow do the same; the other scalar getters
    // of this class do not.
    value = 0.0;
    return qrd::detail::ReadItemNumber(m_node, L"TripeTemperature", value);
}

int CRealGas::GetTemperatureMinExt(double& value) {
    value = 0.0;
    return qrd::detail::ReadItemNumber(m_node, L"TemperatureMinExt", value);
}

int CRealGas::GetPressureMinExt(double& value) {
    value = 0.0;
    return qrd::detail::ReadItemNumber(m_node, L"PressureMinExt", value);
}

// True when the values were delivered: the flag alone when it is 0, the flag
// and the name when it is set.
bool CRealGas::GetUseNist(bool& useNist, CQRDString& nistName) {
    // Cleared first, so no name from an earlier call is left when the flag is off and the name is
    // not looked up.
    nistName.clear();
    const bool found = m_node.GetBool(L"UseNist", useNist);
    // With the flag set, the name lookup alone decides the result: a flag of true with no readable
    // NistName returns false even though useNist is true. With the flag stored as false, the
    // result is true and nistName stays empty.
    if (useNist) return m_node.GetString(L"NistName", nistName);
    return found;
}

// Only two bases take the node here, and eMediaSteam marks the electromagnetic part as belonging
// to steam.
CSteam::CSteam(const CQRDProjectSettings& node)
    : CElectromagneticMedia(node, eMediaSteam), CSubstance(node) {}

// Same scheme as CRealGas::QueryInterface, with the steam interface in place of the real gas one.
int CSteam::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDEDBSteam, IQRDEDBElectromagneticMedia>(this, request);
}

int CSteam::GetDynViscValue(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"DynViscValue", value);
}

// One attribute supplies both arrays, so x and y come from the same table. The single value is
// held under a different key, and neither getter falls back to the other.
int CSteam::GetDynViscTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"DynViscTable", x, y);
}

int CSteam::GetHeatConValue(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"HeatConValue", value);
}

int CSteam::GetHeatConTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"HeatConTable", x, y);
}

int CSteam::GetMolMass(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"MolMass", value);
}

int CSteam::GetTempTriple(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"TempTriple", value);
}

int CSteam::GetTempCritic(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"TempCritic", value);
}

int CSteam::GetPressTriple(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"PressTriple", value);
}

int CSteam::GetPressCritic(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"PressCritic", value);
}

// The key matches the one CRealGas uses, but each item reads its own node, so the two limits are
// independent.
int CSteam::GetTempMax(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"TempMax", value);
}

int CSteam::GetTempMin(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"TempMin", value);
}

int CSteam::GetPressMax(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"PressMax", value);
}

int CSteam::GetPressMin(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"PressMin", value);
}

int CSteam::GetPressAnchor(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"PressAnchor", value);
}

int CSteam::GetTempAnchor(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"TempAnchor", value);
}

int CSteam::GetDelta_hi(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"Delta_hi", value);
}

int CSteam::GetE1i(double& value) { return qrd::detail::ReadItemNumber(m_node, L"E1i", value); }

int CSteam::GetTrLm(double& value) { return qrd::detail::ReadItemNumber(m_node, L"TrLm", value); }

// The key has to stay spelled exactly like the stored attribute; a tidied spelling would look for
// something else.
int CSteam::GetCP_assimpt(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"CP_assimpt", value);
}

int CSteam::Getvmc(double& value) { return qrd::detail::ReadItemNumber(m_node, L"vmc", value); }

// From here down the coefficient arrays are read one attribute at a time through the first-column
// reader. Each call reports its own status, so one array can be delivered while another is not.
int CSteam::GetPS1Array(qrd_shared_array<double>& x) {
    return qrd::detail::ReadItemFirstColumn(m_node, L"PS1Array", x);
}

int CSteam::GetPS2Array(qrd_shared_array<double>& x) {
    return qrd::detail::ReadItemFirstColumn(m_node, L"PS2Array", x);
}

int CSteam::GetHI1Array(qrd_shared_array<double>& x) {
    return qrd::detail::ReadItemFirstColumn(m_node, L"HI1Array", x);
}

int CSteam::GetHI2Array(qrd_shared_array<double>& x) {
    return qrd::detail::ReadItemFirstColumn(m_node, L"HI2Array", x);
}

int CSteam::GetK1Array(qrd_shared_array<double>& x) {
    return qrd::detail::ReadItemFirstColumn(m_node, L"K1Array", x);
}

int CSteam::GetK2Array(qrd_shared_array<double>& x) {
    return qrd::detail::ReadItemFirstColumn(m_node, L"K2Array", x);
}

int CSteam::GetCP1Array(qrd_shared_array<double>& x) {
    return qrd::detail::ReadItemFirstColumn(m_node, L"CP1Array", x);
}

int CSteam::GetL_clust1Array(qrd_shared_array<double>& x) {
    return qrd::detail::ReadItemFirstColumn(m_node, L"L_clust1Array", x);
}
