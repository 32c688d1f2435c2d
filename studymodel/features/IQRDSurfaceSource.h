#pragma once
// Surface and volume heat sources. Every quantity they carry is a parameter,
// but for the integer of parameter 1076, which the source caches when built.
#include "features/IQRDSource.h"

class IQRDSurfaceSource : public virtual IQRDSource {};
