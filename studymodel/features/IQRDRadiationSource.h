#pragma once
// The radiation features: a radiation condition on faces, naming its
// radiation medium, and a radiation source with the angular pattern of its
// emission.
#include "QRDGuid.h"
#include "features/IQRDFeature.h"

// The source's name, GUID, type and parameters come through the feature part.
class IQRDRadiationSource : public virtual IQRDParamCollFeature {};
