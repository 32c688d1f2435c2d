#pragma once
// Results of an earlier study applied on boundaries of the computational
// domain.
#include "CQRDString.h"
#include "features/IQRDFeature.h"

class IQRDResultsTranslationBC : public IQRDParamCollFeature {
public:
    // One bit per boundary of the domain listed; 0 always.
    virtual int GetBoundaryMask(int& mask) const = 0;
    virtual int GetComputationalDomainBoundaries(int& boundaries) const = 0;
    virtual int GetFldName(CQRDString& name) const = 0;
};
