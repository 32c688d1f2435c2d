#pragma once
// The solver-face proxy of one face id.
#include "foundation/CQRDAPIBaseClass.h"
#include "foundation/IQRDProxyObject.h"

class CSolverFace : public IQRDSlvFace, public CQRDAPIBaseClass<CSolverFace> {
public:
    // The flag is the one every model-object constructor takes; a proxy has no
    // base of its own to build, so it is not read.
    explicit CSolverFace(int faceId, bool mostDerived = true);

    int QueryInterface(boost::any& request) override;
    boost::any GetProxiedObject() const override;
    int GetId(int& faceId) const override;
    int GetFeatureIndices(qrd_shared_array<int32_t>& indices) const override;

    // Appends the index unless the proxy lists it already.
    void AddFeatureIndex(int featureIndex);

private:
    int m_faceId;
    qrd_shared_array<int32_t> m_featureIndices;
};
