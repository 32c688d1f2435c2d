#pragma once
// Readings the device and selection features share: texts with the code a
// class gives for a missing key, geometry identifiers, face lists read in
// pairs and text lists that replace what the caller passed.
#include <cstdint>

#include "CQRDString.h"
#include "QRDGuid.h"
#include "features/CFeature.h"
#include "foundation/CQRDProjectSettings.h"
#include "foundation/qrd_shared_array.h"

namespace qrd::detail {

// The text under key, the output emptied first; 0, or missingCode.
int ReadText(const CQRDProjectSettings& node, const wchar_t* key, CQRDString& out, int missingCode);

// "GeomUUID" converted, or "GUID" when "GeomUUID" is absent and the fall-back
// is allowed; a text that names no GUID gives the null GUID. Untouched and
// missingCode without either key.
int ReadGeomUUID(const CQRDProjectSettings& node, bool guidFallback, _GUID& out, int missingCode);

// The ids of key into out when the key is there, even when a value does not
// convert (the ids before it stay); out untouched when the key is absent.
void ReadIdsWhenPresent(const CQRDProjectSettings& node, const wchar_t* key,
                        qrd_shared_array<int32_t>& out);

// Contact faces: firstKey into first as the array getter reads it; only when
// first then holds something, secondKey into second by the same getter.
void ReadFacePair(const CQRDProjectSettings& node, const wchar_t* firstKey,
                  qrd_shared_array<int32_t>& first, const wchar_t* secondKey,
                  qrd_shared_array<int32_t>& second);

// The texts of key as written; an absent key empties out.
void ReadTexts(const CQRDProjectSettings& node, const wchar_t* key,
               qrd_shared_array<CQRDString>& out);

// Truncated toward zero; a NaN or a value beyond the 32-bit range gives 0, as
// the model's integer reading leaves a value that does not convert.
int32_t TruncateToInt(double value);

// The value of the feature's first parameter of the type, read into a double
// preset to 0; false, out untouched, without one.
bool ReadParamValue(const CFeature& feature, int type, double& out);

}  // namespace qrd::detail
