/*
 * Declares three sibling features, each passing itself, its interface and CParamCollFeature to the
 * FeatureImpl template. An object is built from a settings element and a geometry database, and
 * its const getters then read single entries on demand. CPorousFeature also overrides the hook
 * that creates default parameters.
 */
#pragma once
// Media placed in the flow domain: perforated plates, porous media and
// membranes. Their quantities are parameters; each names its database item.
#include "features/FeatureImpl.h"
#include "features/IQRDMembrane.h"
#include "features/IQRDPerforatedPlateFeature.h"
#include "features/IQRDPorousFeature.h"
#include "foundation/qrd_shared_array.h"

class CPerforatedPlate
    : public qrd::detail::FeatureImpl<CPerforatedPlate, IQRDPerforatedPlateFeature,
                                      CParamCollFeature> {
    typedef qrd::detail::FeatureImpl<CPerforatedPlate, IQRDPerforatedPlateFeature,
                                     CParamCollFeature>
        Impl;

public:
    CPerforatedPlate(const CQRDProjectSettings& node,
                     const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                     bool mostDerived = true);

    // The int tells whether the text could be read; check it before using uuid.
    int GetPerforatedPlateUUID(CQRDString& uuid) const override;
};

class CPorousFeature
    : public qrd::detail::FeatureImpl<CPorousFeature, IQRDPorousFeature, CParamCollFeature> {
    typedef qrd::detail::FeatureImpl<CPorousFeature, IQRDPorousFeature, CParamCollFeature> Impl;

public:
    CPorousFeature(const CQRDProjectSettings& node,
                   const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                   bool mostDerived = true);

    // Parameters 1112 (293.2), 1113, 1114 and 1133; the constructor does not
    // run it.
    void InitSpecificExcelParams() override;

    // Replaces the previous content of names and returns eOK even for an empty list.
    int GetCurvesNames(qrd_shared_array<CQRDString>& names) const override;
    int GetPorousMediaUuid(CQRDString& uuid) const override;
    // Returns eNotFound when the stored integer cannot be read.
    int GetMainAxisDirType(int& dirType) const override;
};

class CMembraneFeature
    : public qrd::detail::FeatureImpl<CMembraneFeature, IQRDMembrane, CParamCollFeature> {
    typedef qrd::detail::FeatureImpl<CMembraneFeature, IQRDMembrane, CParamCollFeature> Impl;

public:
    CMembraneFeature(const CQRDProjectSettings& node,
                     const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                     bool mostDerived = true);

    // Passes eFailed to the text helper where the two classes above pass eNotFound, so test for
    // eOK instead of one particular error code.
    int GetMembraneSubstUUID(CQRDString& uuid) const override;
    // Use oppositeFaces only when faces comes back filled, because an empty faces array ends the
    // call before the second read.
    int GetFaces(qrd_shared_array<int32_t>& faces,
                 qrd_shared_array<int32_t>& oppositeFaces) const override;
    int GetBodiesIDs(qrd_shared_array<CQRDString>& bodies) const override;
};
