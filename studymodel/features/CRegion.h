#pragma once
// Parts of the flow domain: a fluid region with its own flow settings (its
// parameters also give the region's initial state), a rotating region, and
// the rotating region seen only as a carrier of parameters.
#include "QRDGuid.h"
#include "features/CInitialCondition.h"
#include "features/FeatureImpl.h"
#include "features/IQRDRegion.h"
#include "features/IQRDRotationRegion.h"
#include "foundation/qrd_shared_array.h"

class CRegion
    : public qrd::detail::FeatureImpl<CRegion, IQRDRegion, CFullFlowDefinedFeature> {
    typedef qrd::detail::FeatureImpl<CRegion, IQRDRegion, CFullFlowDefinedFeature> Impl;

public:
    CRegion(const CQRDProjectSettings& node,
            const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
            bool mostDerived = true);

    int GetFlowType(int& flowType) const override;
    int GetFluidSubstancesUUID(int unused, qrd_shared_array<CQRDString>& uuids) const override;
    int GetCavitationEnabled(bool& enabled) const override;
    int GetHumidityEnabled(int unused, bool& enabled) const override;
    int GetFacesKeys(qrd_shared_array<int32_t>& keys) const override;
    int GetUserParamsIndataPriority(bool& priority) const override;
    bool IsDisconnectedFromTopology() const override;
    int GetUseParticles(bool& use) const override;
};

class CRotReg : public qrd::detail::FeatureImpl<CRotReg, IQRDRotationRegion, CParamCollFeature> {
    typedef qrd::detail::FeatureImpl<CRotReg, IQRDRotationRegion, CParamCollFeature> Impl;

public:
    CRotReg(const CQRDProjectSettings& node,
            const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
            bool mostDerived = true);

    int GetFacesKeys(qrd_shared_array<int32_t>& keys) const override;
    int GetRotateRegionSettings(double (&settings)[7]) const override;
    int GetGeomUUID(_GUID& uuid) const override;
};

// The project's lookup by type and GUID hands a rotating region out this way.
class CRotationRegionFeature
    : public qrd::detail::FeatureImpl<CRotationRegionFeature, IQRDParamCollFeature,
                                      CConcCollFeature> {
    typedef qrd::detail::FeatureImpl<CRotationRegionFeature, IQRDParamCollFeature,
                                     CConcCollFeature>
        Impl;

public:
    // Only the defaults of CParamCollFeature: the concentration set is not run.
    CRotationRegionFeature(const CQRDProjectSettings& node,
                           const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                           bool mostDerived = true);
};
