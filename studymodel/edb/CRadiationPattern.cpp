/*
 * Answers both pattern getters from the copied node with either eOK or eFailed.
 */
#include "edb/CRadiationPattern.h"

#include "edb/CSubstance.h"
#include "foundation/QRDResultCodes.h"

int CRadiationPattern::GetRadiationPatternTable(qrd_shared_array<double>& x,
                                                qrd_shared_array<double>& y) const {
    // Other codes of ReadItemTable, such as 20 for absence, all become eFailed here.
    return qrd::detail::ReadItemTable(m_patternNode, L"RadiationPatternTable", x, y) == eOK
               ? eOK
               : eFailed;
}

int CRadiationPattern::GetRadiationPatternUUID(CQRDString& uuid) const {
    return m_patternNode.GetString(L"RadiationPatternUUID", uuid) ? eOK : eFailed;
}
