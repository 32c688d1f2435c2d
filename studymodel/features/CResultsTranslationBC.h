#pragma once
// Results of an earlier study applied on boundaries of the computational
// domain.
#include "features/FeatureImpl.h"
#include "features/IQRDResultsTranslationBC.h"

class CResultsTranslationBC
    : public qrd::detail::FeatureImpl<CResultsTranslationBC, IQRDResultsTranslationBC,
                                      CParamCollFeature> {
    typedef qrd::detail::FeatureImpl<CResultsTranslationBC, IQRDResultsTranslationBC,
                                     CParamCollFeature>
        Impl;

public:
    CResultsTranslationBC(const CQRDProjectSettings& node,
                          const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                          bool mostDerived = true);

    // Ranks by the boundary value; any other value leaves priority alone.
    int GetPriority(int& priority) const override;

    int GetBoundaryMask(int& mask) const override;
    int GetComputationalDomainBoundaries(int& boundaries) const override;
    int GetFldName(CQRDString& name) const override;
};
