#pragma once
// Tracer studies and the initial conditions, wall conditions and sources that
// belong to a study ("ParentTracerStudyUUID"). A missing attribute gives 3.
#include "features/IQRDTracerSource.h"

// The project registers a volume source's bodies itself.
class IQRDTracerVolumeSource : public virtual IQRDTracerSource {};
