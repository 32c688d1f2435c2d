#pragma once
// Readings the flow-domain features share: the getters that never fail and
// log what they replace, the list getters that clear and log when empty, the
// transforms with a default, and the radiation-pattern part of the features
// that emit radiation.
#include <vector>

#include "CQRDString.h"
#include "edb/CRadiationPattern.h"
#include "foundation/CQRDProjectSettings.h"
#include "foundation/qrd_shared_array.h"

namespace qrd::detail {

// One level-2 line "Attribute <key> was not found in task file".
void LogAttributeNotFound(const wchar_t* key);
// The same with "... or is empty", for list attributes.
void LogAttributeNotFoundOrEmpty(const wchar_t* key);

// Integer attribute read as a flag (nonzero true); false and a log line when
// it is missing or no integer.
void ReadLoggedFlag(const CQRDProjectSettings& node, const wchar_t* key, bool& flag);
// Signed integer; the fallback and a log line when missing or no integer.
void ReadLoggedInt(const CQRDProjectSettings& node, const wchar_t* key, int fallback, int& value);
// Text; empty and a log line when missing.
void ReadLoggedText(const CQRDProjectSettings& node, const wchar_t* key, CQRDString& text);

// Clears out, then fills it with the list's values in order; a missing or
// empty list is logged. 0 when out holds something afterwards, else 3.
int ReadLoggedList(const CQRDProjectSettings& node, const wchar_t* key,
                   qrd_shared_array<CQRDString>& out);
int ReadLoggedList(const CQRDProjectSettings& node, const wchar_t* key,
                   qrd_shared_array<int32_t>& out);

// A 4 x 4 transform: the 3 x 3 identity in the first nine numbers, zeros
// elsewhere, overwritten from the front by the numbers of the list attribute.
// With exactCount only a list of exactly 16 numbers is taken; without it, up
// to 16 of whatever the list holds.
void ReadFrame(const CQRDProjectSettings& node, const wchar_t* key, bool exactCount,
               double (&xform)[16]);

// The pattern interface served by a second copy of the feature's node. The
// final class answers the query; SetName on the feature never reaches here.
class RadiationPatternPart : public IQRDEDBRadiationPattern, public CRadiationPattern {
public:
    explicit RadiationPatternPart(const CQRDProjectSettings& node) : CRadiationPattern(node) {}

    int GetRadiationPatternTable(qrd_shared_array<double>& x,
                                 qrd_shared_array<double>& y) override {
        return CRadiationPattern::GetRadiationPatternTable(x, y);
    }
    int GetRadiationPatternUUID(CQRDString& uuid) override {
        return CRadiationPattern::GetRadiationPatternUUID(uuid);
    }
};

}  // namespace qrd::detail
