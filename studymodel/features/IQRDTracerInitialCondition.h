#pragma once
// Tracer studies and the initial conditions, wall conditions and sources that
// belong to a study ("ParentTracerStudyUUID"). A missing attribute gives 3.
#include "CQRDString.h"
#include "features/IQRDFeature.h"

class IQRDTracerInitialCondition : public virtual IQRDParamCollFeature {
public:
    virtual int GetParentTracerStudyUUID(CQRDString& uuid) const = 0;
};
