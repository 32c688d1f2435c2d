/*
 * Reads the stored properties of a radiative surface and of a radiation spectrum from their
 * settings nodes. Getters look up one attribute each and return the helper's code, except the
 * Gaussian one, which combines two reads. Nothing is cached, so calls need no order.
 */
#include "edb/CRadiative.h"

CRadiative::CRadiative(const CQRDProjectSettings& node) : CSubstance(node) {}

int CRadiative::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDEDBRadiativeSurface>(this, request);
}

int CRadiative::GetEmissivityCoeffValue(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"EmissivityCoeffValue", value);
}

int CRadiative::GetEmissivityCoeffTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"EmissivityCoeffTable", x, y);
}

int CRadiative::GetSolarAbsorptanceValue(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"SolarAbsorptanceValue", value);
}

int CRadiative::GetSolarAbsorptanceTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"SolarAbsorptanceTable", x, y);
}

int CRadiative::GetRadiationBoundaryType(int& value) {
    return qrd::detail::ReadItemInteger(m_node, L"RadiationBoundaryType", value);
}

int CRadiative::GetSpecularityValue(double& value) {
    return qrd::detail::ReadItemNumber(m_node, L"SpecularityValue", value);
}

int CRadiative::GetSpecularityTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"SpecularityTable", x, y);
}

// Without a fraction the sigma is not read.
int CRadiative::GetGaussianFractionAndSigma(double& fraction, double& sigma) {
    // Whatever code the failed read gave, the caller sees eDatabaseNotFound.
    if (qrd::detail::ReadItemNumber(m_node, L"GaussianFraction", fraction) != eOK)
        return eDatabaseNotFound;
    // The sigma's own code is the result. With a fraction of 0.3 stored and no sigma, fraction is
    // already 0.3 when the call fails, so use neither output unless eOK comes back.
    return qrd::detail::ReadItemNumber(m_node, L"GaussianSigma", sigma);
}

int CRadiative::GetRadWallPropertiesDefinition(int& value) {
    return qrd::detail::ReadItemInteger(m_node, L"RadWallPropertiesDefinition", value);
}

CRadiationSpectrum::CRadiationSpectrum(const CQRDProjectSettings& node) : CSubstance(node) {}

int CRadiationSpectrum::QueryInterface(boost::any& request) {
    // Names IQRDEDBItem beside its own interface, whereas CRadiative passes just one.
    return AnswerQuery<IQRDEDBRadiationSpectrum, IQRDEDBItem>(this, request);
}

int CRadiationSpectrum::GetRadiationSpectrumTable(qrd_shared_array<double>& x,
                                                  qrd_shared_array<double>& y) {
    return qrd::detail::ReadItemTable(m_node, L"RadiationSpectrumTable", x, y);
}
