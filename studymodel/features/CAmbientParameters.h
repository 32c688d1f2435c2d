#pragma once
// The project's ambient settings: one "AmbientParameter" element, which also
// carries the project's default radiation pattern.
#include "features/FeatureImpl.h"
#include "features/FlowFeatureSupport.h"
#include "features/IQRDAmbientParameters.h"

// The pattern interface stands on its own IQRDUnknown, so the object holds
// two; the query answers IQRDUnknown through the feature interface only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winaccessible-base"
class CAmbientParameters
    : public qrd::detail::FeatureImpl<CAmbientParameters, IQRDAmbientParameters, CConcCollFeature>,
      public qrd::detail::RadiationPatternPart {
    typedef qrd::detail::FeatureImpl<CAmbientParameters, IQRDAmbientParameters, CConcCollFeature>
        Impl;

public:
    CAmbientParameters(const CQRDProjectSettings& node,
                       const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                       bool mostDerived = true);

    // IQRDUnknown goes through the ambient interface, so both routes meet.
    int QueryInterface(boost::any& request) override;

    int GetCavitationEnabled(bool& enabled) const override;
    int GetHumidityEnabled(bool& enabled) const override;
    int GetWallConditions(int& conditions) const override;
    int GetExternalWallConditions(int& conditions) const override;
    int GetSolidSubUUID(CQRDString& uuid) const override;
    int GetDefaultOuterRadiationSurfaceUUID(CQRDString& uuid) const override;
    int GetDefaultRadiationMediaUUID(CQRDString& uuid) const override;
    int GetFlowType(int& flowType) const override;
    int GetUseParticles(bool& use) const override;
};
#pragma GCC diagnostic pop
