#pragma once
// A feature's parameter named by a reference text of the form
// {feature type:feature GUID:parameter type:sub id}, and the search of the
// feature by its type code and GUID.
#include <boost/shared_ptr.hpp>

#include "CQRDString.h"
#include "features/IQRDFeature.h"
#include "foundation/CQRDProjectSettings.h"

namespace qrd::detail {

// The first group of the text that holds exactly three ':'. The outputs are
// written only when one does; a null or empty text holds none.
bool ParseFeatureReference(const wchar_t* text, int& featureType, CQRDString& featureGUID,
                           int& paramType, CQRDString& subId);

// A number field as the C library reads one: leading blanks, an optional
// sign, the decimal digits up to the first other character, 0 without
// digits. Beyond the int range it saturates.
int ReferenceNumber(const CQRDString& field);

// A new feature of the first item of the code's collection whose "GUID"
// equals guid ignoring case; the ambient parameters (code 11) whatever the
// GUID. Empty for codes outside the searchable collections.
boost::shared_ptr<IQRDParamCollFeature> FindFeature(const CQRDProjectSettings& root,
                                                    const CQRDString& guid, int code);

}  // namespace qrd::detail
