#pragma once
// The radiation pattern of the features that emit radiation (the ambient
// parameters, a radiation source). Not a database item: the feature derives
// from the interface and from CRadiationPattern, and forwards the interface's
// two getters to it. Absence gives 3 here, not the items' 20.
#include "CQRDString.h"
#include "edb/IQRDEDBRadiationPattern.h"
#include "foundation/CQRDProjectSettings.h"
#include "foundation/IQRDUnknown.h"
#include "foundation/qrd_shared_array.h"

class CRadiationPattern {
public:
    // A copy of the same node the feature's own part copies.
    explicit CRadiationPattern(const CQRDProjectSettings& node) : m_patternNode(node) {}

    // The arrays as the caller passed them when the table is missing.
    int GetRadiationPatternTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) const;
    // The stored text; empty when missing.
    int GetRadiationPatternUUID(CQRDString& uuid) const;

protected:
    ~CRadiationPattern() = default;

private:
    const CQRDProjectSettings m_patternNode;
};
