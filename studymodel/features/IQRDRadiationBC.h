#pragma once
// The radiation features: a radiation condition on faces, naming its
// radiation medium, and a radiation source with the angular pattern of its
// emission.
#include "CQRDString.h"
#include "features/IQRDFeature.h"

class IQRDRadiationBC : public virtual IQRDParamCollFeature {
public:
    // 12 when "RadiationMedia" is missing; the text is emptied first.
    virtual int GetRadiationMedia(CQRDString& media) const = 0;
    // Always 0: whether the feature has a parameter of the type.
    virtual int HasExcelParam(const int type, bool& has) const = 0;
};
