#pragma once
// The electrical side of the model: elements placed on geometry, and the
// contacts and sources with their body coils.
#include "QRDGuid.h"
#include "features/FeatureImpl.h"
#include "features/QRD3DPoint.h"
#include "foundation/qrd_shared_array.h"

// The parameter operations come first in this interface's table.
class IQRDElectricalElement : public IQRDParamCollFeature {
public:
    // The second contact faces are read only when the first hold something
    // afterwards, counting ids the caller had put there.
    virtual int GetFacesKeys(qrd_shared_array<int32_t>& faces,
                             qrd_shared_array<int32_t>& secondFaces) const = 0;
    virtual int GetGeomUUID(_GUID& guid) const = 0;
    // 3 when missing, where the contact's getter gives 12.
    virtual int GetSolidUUID(CQRDString& uuid) const = 0;
};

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

class CElectricalElement
    : public qrd::detail::FeatureImpl<CElectricalElement, IQRDElectricalElement,
                                      CParamCollFeature> {
    typedef qrd::detail::FeatureImpl<CElectricalElement, IQRDElectricalElement, CParamCollFeature>
        Impl;

public:
    CElectricalElement(const CQRDProjectSettings& node,
                       const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                       bool mostDerived = true);

    int GetFacesKeys(qrd_shared_array<int32_t>& faces,
                     qrd_shared_array<int32_t>& secondFaces) const override;
    int GetGeomUUID(_GUID& guid) const override;
    int GetSolidUUID(CQRDString& uuid) const override;
};

class CElectricalContact
    : public qrd::detail::FeatureImpl<CElectricalContact, IQRDElectricalContactFeature,
                                      CParamCollFeature> {
    typedef qrd::detail::FeatureImpl<CElectricalContact, IQRDElectricalContactFeature,
                                     CParamCollFeature>
        Impl;

public:
    CElectricalContact(const CQRDProjectSettings& node,
                       const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                       bool mostDerived = true);

    int GetExcelParam1127Value(int& value) const override;
    int GetExcelParam1130Value(int& value) const override;
    int GetResistantMaterialUUID(CQRDString& uuid) const override;
    int GetSolidUUID(CQRDString& uuid) const override;
    int GetExcelParam1427Value(double& value) const override;
    qrd_shared_array<BodyCoil> GetBodyCoils() const override;

private:
    int TruncatedParamValue(int type, int& value) const;
};
