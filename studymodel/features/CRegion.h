#pragma once
// Parts of the flow domain: a fluid region with its own flow settings (its
// parameters also give the region's initial state), a rotating region, and
// the rotating region seen only as a carrier of parameters.
#include "QRDGuid.h"
#include "features/CInitialCondition.h"
#include "features/FeatureImpl.h"
#include "foundation/qrd_shared_array.h"

class IQRDRegion : public IQRDInitialCondition {
public:
    // The scalar getters always succeed: a missing value is logged and
    // replaced. The two list getters clear their output, and give 3 when it
    // stays empty.
    virtual int GetFlowType(int& flowType) const = 0;
    virtual int GetFluidSubstancesUUID(int unused, qrd_shared_array<CQRDString>& uuids) const = 0;
    virtual int GetCavitationEnabled(bool& enabled) const = 0;
    virtual int GetHumidityEnabled(int unused, bool& enabled) const = 0;
    virtual int GetFacesKeys(qrd_shared_array<int32_t>& keys) const = 0;
    virtual int GetUserParamsIndataPriority(bool& priority) const = 0;
    // Silent: false when the attribute is missing.
    virtual bool IsDisconnectedFromTopology() const = 0;
    virtual int GetUseParticles(bool& use) const = 0;
};

class IQRDRotationRegion : public virtual IQRDParamCollFeature {
public:
    // 12 and the output untouched when the attribute is missing.
    virtual int GetFacesKeys(qrd_shared_array<int32_t>& keys) const = 0;
    // The seven values only from a list of exactly seven; 0 for any list.
    virtual int GetRotateRegionSettings(double (&settings)[7]) const = 0;
    // "GeomUUID", else "GUID"; a text that names no GUID gives the null GUID.
    virtual int GetGeomUUID(_GUID& uuid) const = 0;
};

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
