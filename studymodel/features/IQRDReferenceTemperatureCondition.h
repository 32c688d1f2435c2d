#pragma once
// The project's reference-temperature settings: a constant temperature, and
// the reference-temperature conditions with the faces each selects.
#include "features/IQRDFeature.h"

class IQRDReferenceTemperatureCondition : public virtual IQRDParamCollFeature {
public:
    // "Default" as a flag; false when absent. Always 0.
    virtual int GetDefault(bool& isDefault) const = 0;
};
