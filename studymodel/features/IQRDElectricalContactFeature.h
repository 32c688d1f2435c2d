#pragma once
// The electrical side of the model: elements placed on geometry, and the
// contacts and sources with their body coils.
#include "CQRDString.h"
#include "features/IQRDFeature.h"
#include "features/QRD3DPoint.h"
#include "foundation/qrd_shared_array.h"

class IQRDElectricalContactFeature : public virtual IQRDParamCollFeature {
public:
    struct BodyCoil {
        QRD3DPoint point;
        QRD3DPoint normal;
    };

    // Parameter values truncated toward zero.
    virtual int GetExcelParam1127Value(int& value) const = 0;
    virtual int GetExcelParam1130Value(int& value) const = 0;
    virtual int GetResistantMaterialUUID(CQRDString& uuid) const = 0;
    virtual int GetSolidUUID(CQRDString& uuid) const = 0;
    virtual int GetExcelParam1427Value(double& value) const = 0;
    // A coil whose point or normal is not three numbers is left out.
    virtual qrd_shared_array<BodyCoil> GetBodyCoils() const = 0;
};
