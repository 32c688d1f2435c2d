#pragma once
// The radiation features: a radiation condition on faces, naming its
// radiation medium, and a radiation source with the angular pattern of its
// emission.
#include "features/FeatureImpl.h"
#include "features/FlowFeatureSupport.h"
#include "features/IQRDRadiationBC.h"
#include "features/IQRDRadiationSource.h"

class CRadiationBC
    : public qrd::detail::FeatureImpl<CRadiationBC, IQRDRadiationBC, CParamCollFeature> {
    typedef qrd::detail::FeatureImpl<CRadiationBC, IQRDRadiationBC, CParamCollFeature> Impl;

public:
    CRadiationBC(const CQRDProjectSettings& node,
                 const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                 bool mostDerived = true);

    int GetRadiationMedia(CQRDString& media) const override;
    int HasExcelParam(const int type, bool& has) const override;
};

// The pattern interface stands on its own IQRDUnknown, so the object holds
// two; the query answers IQRDUnknown through the feature interface only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winaccessible-base"
class CRadiationSource
    : public qrd::detail::FeatureImpl<CRadiationSource, IQRDRadiationSource, CParamCollFeature>,
      public qrd::detail::RadiationPatternPart {
    typedef qrd::detail::FeatureImpl<CRadiationSource, IQRDRadiationSource, CParamCollFeature>
        Impl;

public:
    CRadiationSource(const CQRDProjectSettings& node,
                     const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                     bool mostDerived = true);

    // IQRDUnknown goes through the source interface, so both routes meet.
    int QueryInterface(boost::any& request) override;
};
#pragma GCC diagnostic pop
