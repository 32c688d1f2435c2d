#pragma once
// The solver-body proxy of one body, and the body map the selection readers
// fill: ordered by the GUID's 16 bytes as they lie in memory.
#include <boost/shared_ptr.hpp>

#include <cstring>
#include <map>
#include <vector>

#include "foundation/CQRDAPIBaseClass.h"
#include "foundation/IQRDProxyObject.h"

namespace qrd::detail {

struct GuidByteLess {
    bool operator()(const _GUID& a, const _GUID& b) const {
        return std::memcmp(&a, &b, sizeof(_GUID)) < 0;
    }
};

typedef std::map<_GUID, boost::shared_ptr<IQRDSlvBody>, GuidByteLess> SolverBodyMap;

}  // namespace qrd::detail

class CSolverBody : public IQRDSlvBody, public CQRDAPIBaseClass<CSolverBody> {
public:
    // The flag is the one every model-object constructor takes; it is not read.
    CSolverBody(const boost::shared_ptr<IQRDTopolBody>& geometryBody, const _GUID& guid,
                const boost::shared_ptr<IQRDGeometryDatabase>& database, double volume,
                bool mostDerived = true);

    int QueryInterface(boost::any& request) override;
    boost::any GetProxiedObject() const override;
    int GetGeometryBody(boost::shared_ptr<IQRDTopolBody>& body) const override;
    int GetEffectiveGeometryFlag(bool& effective) const override;
    int GetFeatureIndices(qrd_shared_array<int32_t>& indices) const override;
    int GetStateFlag(bool& state) const override;
    int GetVolume(double& volume) const override;
    void GetGUID(_GUID& guid) const override;

    // Appends the index unless the proxy lists it already.
    void AddFeatureIndex(int featureIndex);
    void SetStateFlag(bool state) { m_stateFlag = state; }
    void SetEffectiveFlag(bool effective) { m_effectiveFlag = effective; }

private:
    boost::shared_ptr<IQRDTopolBody> m_geometryBody;
    _GUID m_guid;
    std::vector<int> m_featureIndices;
    bool m_stateFlag;
    bool m_effectiveFlag;
    double m_volume;
    boost::shared_ptr<IQRDGeometryDatabase> m_database;
};

// Registers one reference from a feature to a body (see the .cpp).
void RegisterSolverBody(const _GUID& guid, const boost::shared_ptr<IQRDGeometryDatabase>& database,
                        int featureIndex, double volume, bool askDatabase,
                        qrd::detail::SolverBodyMap& bodies, bool stateFlag);
