#pragma once
// Surface and volume heat sources. Every quantity they carry is a parameter,
// but for the integer of parameter 1076, which the source caches when built.
#include "features/IQRDFeature.h"

class IQRDSource : public virtual IQRDParamCollFeature {
public:
    virtual int GetExcelParam1076Value(int& value) const = 0;
    // Changes the cached value only, not the parameter.
    virtual int SetExcelParam1076Value(const int& value) = 0;
};
