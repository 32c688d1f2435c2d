#pragma once
// Batteries and IGBTs placed on the geometry; each names its item of the
// engineering database ("DB_Batteries", "DB_IGBTs").
#include "CQRDString.h"
#include "QRDGuid.h"
#include "features/IQRDFeature.h"

class IQRDIGBT : public virtual IQRDParamCollFeature {
public:
    virtual int GetGeomUUID(_GUID& guid) const = 0;
    // The key is spelled "IGBTSubtsUUID" in task files.
    virtual int GetIGBTSubtsUUID(CQRDString& uuid) const = 0;
};
