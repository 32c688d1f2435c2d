/*
 * Declares two features built on the same template base, which takes the class itself, its
 * interface and the parameter collection as arguments. The battery adds two sets of contact faces;
 * the IGBT has geometry and a database item alone.
 */
#pragma once
// Batteries and IGBTs placed on the geometry; each names its item of the
// engineering database ("DB_Batteries", "DB_IGBTs").
#include "QRDGuid.h"
#include "features/FeatureImpl.h"
#include "features/IQRDBattery.h"
#include "features/IQRDIGBT.h"
#include "foundation/qrd_shared_array.h"

class CBatteryFeature
    : public qrd::detail::FeatureImpl<CBatteryFeature, IQRDBattery, CParamCollFeature> {
    // Shortens the base's name for the constructor's initializer list.
    typedef qrd::detail::FeatureImpl<CBatteryFeature, IQRDBattery, CParamCollFeature> Impl;

public:
    // The definition leaves mostDerived unused, so passing false changes nothing in this
    // constructor.
    CBatteryFeature(const CQRDProjectSettings& node,
                    const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                    bool mostDerived = true);

    int GetFacesKeys(qrd_shared_array<int32_t>& faces,
                     qrd_shared_array<int32_t>& negativeFaces) const override;
    int GetGeomUUID(_GUID& guid) const override;
    int GetBatterySubstUUID(CQRDString& uuid) const override;
};

class CIGBTFeature : public qrd::detail::FeatureImpl<CIGBTFeature, IQRDIGBT, CParamCollFeature> {
    typedef qrd::detail::FeatureImpl<CIGBTFeature, IQRDIGBT, CParamCollFeature> Impl;

public:
    CIGBTFeature(const CQRDProjectSettings& node,
                 const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                 bool mostDerived = true);

    int GetGeomUUID(_GUID& guid) const override;
    // The attribute read has this same spelling, which must stay as it is for stored projects to
    // be found.
    int GetIGBTSubtsUUID(CQRDString& uuid) const override;
};
