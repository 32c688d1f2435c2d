/*
 * Declares two electrical features on top of FeatureImpl, which receives the node and geometry
 * database from their constructors. Neither class adds data, so the overrides draw on that base
 * state at the time of the call. Results go out through reference arguments with a status code,
 * except for the body coils, which are returned as a list.
 */
#pragma once
// The electrical side of the model: elements placed on geometry, and the
// contacts and sources with their body coils.
#include "QRDGuid.h"
#include "features/FeatureImpl.h"
#include "features/IQRDElectricalContactFeature.h"
#include "features/IQRDElectricalElement.h"
#include "features/QRD3DPoint.h"
#include "foundation/qrd_shared_array.h"

class CElectricalElement
    : public qrd::detail::FeatureImpl<CElectricalElement, IQRDElectricalElement,
                                      CParamCollFeature> {
    typedef qrd::detail::FeatureImpl<CElectricalElement, IQRDElectricalElement, CParamCollFeature>
        Impl;

public:
    CElectricalElement(const CQRDProjectSettings& node,
                       const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                       bool mostDerived = true);

    // Returns eOK whatever was read, so callers must look at the arrays to see whether there are
    // faces.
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

    // 1127 and 1130 are converted to int through TruncatedParamValue, while 1427 is handed out as
    // the double that was read.
    int GetExcelParam1127Value(int& value) const override;
    int GetExcelParam1130Value(int& value) const override;
    int GetResistantMaterialUUID(CQRDString& uuid) const override;
    int GetSolidUUID(CQRDString& uuid) const override;
    int GetExcelParam1427Value(double& value) const override;
    // Has no status: an empty list means either no stored coils or none with a complete point and
    // normal.
    qrd_shared_array<BodyCoil> GetBodyCoils() const override;

private:
    int TruncatedParamValue(int type, int& value) const;
};
