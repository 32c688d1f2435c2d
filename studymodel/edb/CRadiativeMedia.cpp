/*
 * Answers the shared radiative getters by looking up one named attribute per call in
 * m_radiativeNode and returning the status of the typed reader. Nothing is cached, so each call
 * goes back to the node. The opaque-above value is the exception to the one-lookup pattern,
 * because a flag decides whether it is read.
 */
#include "edb/CRadiativeMedia.h"

#include <vector>

#include "edb/CSubstance.h"

using namespace qrd::detail;

namespace qrd::detail {

bool ReadNumberList(const CQRDProjectSettings& node, const wchar_t* key,
                    qrd_shared_array<double>& values) {
    return node.GetDoubleArray(key, values);
}

}  // namespace qrd::detail

int CRadiativeMedia::GetRadiationProperties(bool& value) {
    return ReadItemFlag(m_radiativeNode, L"RadiationProperties", value);
}

int CRadiativeMedia::GetAbsorptionCoeff(double& value) {
    return ReadItemNumber(m_radiativeNode, L"AbsorptionCoeff", value);
}

int CRadiativeMedia::GetAbsorptionCoeffTable(qrd_shared_array<double>& x,
                                             qrd_shared_array<double>& y) {
    return ReadItemTable(m_radiativeNode, L"AbsorptionCoeffTable", x, y);
}

int CRadiativeMedia::GetRefractionIndex(double& value) {
    return ReadItemNumber(m_radiativeNode, L"RefractionIndex", value);
}

int CRadiativeMedia::GetRefractionIndexTable(qrd_shared_array<double>& x,
                                             qrd_shared_array<double>& y) {
    return ReadItemTable(m_radiativeNode, L"RefractionIndexTable", x, y);
}

int CRadiativeMedia::GetRefractionCoeff(qrd_shared_array<double>& values) {
    // ReadNumberList reports a bool, so it is translated here into the status codes the other
    // getters return.
    return ReadNumberList(m_radiativeNode, L"RefractionCoeff", values) ? eOK : eDatabaseNotFound;
}

int CRadiativeMedia::GetRefractionType(int& value) {
    return ReadItemInteger(m_radiativeNode, L"RefractionType", value);
}

int CRadiativeMedia::GetScatteringCoeff_TAG(double& value) {
    return ReadItemNumber(m_radiativeNode, L"ScatteringCoeff_TAG", value);
}

int CRadiativeMedia::GetScatteringAnisotropyCoeff_TAG(double& value) {
    return ReadItemNumber(m_radiativeNode, L"ScatteringAnisotropyCoeff_TAG", value);
}

int CRadiativeMedia::GetOpaqueAboveValue(double& value) {
    // Set before the flag is looked at, so a caller turned away by the flag gets -1.0 and not its
    // old content.
    value = -1.0;
    bool used = false;
    // A flag that cannot be read and a flag stored as false give the same status; a stored
    // OpaqueAboveValue is then ignored.
    if (ReadItemFlag(m_radiativeNode, L"UseOpaqueAbove", used) != eOK || !used)
        return eDatabaseNotFound;
    return ReadItemNumber(m_radiativeNode, L"OpaqueAboveValue", value);
}
