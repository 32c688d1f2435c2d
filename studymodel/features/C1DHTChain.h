#pragma once
// Heat-transfer devices: one run of a one-dimensional heat-transfer chain
// coupled to the model, and heat pipes given by the bodies they occupy.
#include "QRDGuid.h"
#include "features/FeatureImpl.h"
#include "features/IQRD1DHTChain.h"
#include "features/IQRDHeatPipe.h"
#include "foundation/qrd_shared_array.h"

class C1DHTChain : public qrd::detail::FeatureImpl<C1DHTChain, IQRD1DHTChain, CParamCollFeature> {
    typedef qrd::detail::FeatureImpl<C1DHTChain, IQRD1DHTChain, CParamCollFeature> Impl;

public:
    C1DHTChain(const CQRDProjectSettings& node,
               const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
               bool mostDerived = true);

    int GetRunId(int& runId) const override;
    int GetFaceIds(qrd_shared_array<int32_t>& faceIds) const override;
    int GetHeadFaceKey(int& faceKey) const override;
    int GetGeomUUID(_GUID& guid) const override;
};

class CHeatPipe : public qrd::detail::FeatureImpl<CHeatPipe, IQRDHeatPipe, CParamCollFeature> {
    typedef qrd::detail::FeatureImpl<CHeatPipe, IQRDHeatPipe, CParamCollFeature> Impl;

public:
    // Adds parameter 1131 when the task file has none of that type.
    CHeatPipe(const CQRDProjectSettings& node,
              const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
              bool mostDerived = true);

    void InitSpecificExcelParams() override;
    int GetBodiesIDs(qrd_shared_array<CQRDString>& bodies) const override;
};
