#pragma once
// Reduced-order models: the export request and the placed PDoF model.
#include "CQRDString.h"
#include "features/IQRDFeature.h"

class IQRDExportROM : public virtual IQRDParamCollFeature {
public:
    virtual int GetExportROMType(int& type) const = 0;
    // A code matches only its own decimal text: "03", "+3" and " 3" are not 3.
    virtual bool HasBCIROMFormat(int format) const = 0;
    virtual bool HasThermalNetlistFormat(int format) const = 0;
    virtual int GetExportROMDirectory(CQRDString& directory) const = 0;
};
