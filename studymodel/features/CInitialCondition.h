#pragma once
// The starting state of the flow in a set of bodies. The project builds one
// for every initial condition and one for every fluid region, and tells the
// second kind its place in the region list.
#include "QRDGuid.h"
#include "features/FeatureImpl.h"
#include "features/IQRDInitialCondition.h"
#include "foundation/qrd_shared_array.h"

class CInitialCondition : public qrd::detail::FeatureImpl<CInitialCondition, IQRDInitialCondition,
                                                          CFullFlowDefinedFeature> {
    typedef qrd::detail::FeatureImpl<CInitialCondition, IQRDInitialCondition,
                                     CFullFlowDefinedFeature>
        Impl;

public:
    CInitialCondition(const CQRDProjectSettings& node,
                      const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                      bool mostDerived = true);

    // Shares the storage; a caller's change detaches its own copy.
    void GetBodies(qrd_shared_array<_GUID>& bodies) const override;
    bool IsRegion() const override;
    int GetRegionIndex() const override;

    void SetBodies(const qrd_shared_array<_GUID>& bodies);
    void SetRegionIndex(int index);

private:
    qrd_shared_array<_GUID> m_bodies;
    int32_t m_regionIndex = -1;
};
