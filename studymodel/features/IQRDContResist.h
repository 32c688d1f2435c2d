#pragma once
// Thermal conditions on faces: contact resistances and film conditions.
#include "CQRDString.h"
#include "features/IQRDFeature.h"

class IQRDContResist : public virtual IQRDParamCollFeature {
public:
    // The setters change this object's node copy only.
    virtual int SetContactResistanceType(int type) = 0;
    virtual int GetContactResistanceType(int& type) const = 0;
    virtual int GetSolidUUID(CQRDString& uuid) const = 0;
    virtual int GetContCondUUID(CQRDString& uuid) const = 0;
    // Only "0" and "1" read as a flag.
    virtual int GetContCondSolidSolidOnly(bool& solidSolidOnly) const = 0;
    virtual int SetContCondSolidSolidOnly(bool solidSolidOnly) = 0;
};
