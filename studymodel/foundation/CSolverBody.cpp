#include "foundation/CSolverBody.h"

#include <boost/pointer_cast.hpp>

#include <algorithm>

CSolverBody::CSolverBody(const boost::shared_ptr<IQRDTopolBody>& geometryBody, const _GUID& guid,
                         const boost::shared_ptr<IQRDGeometryDatabase>& database, double volume,
                         bool /*mostDerived*/)
    : m_geometryBody(geometryBody),
      m_guid(guid),
      m_stateFlag(false),
      m_effectiveFlag(true),
      m_volume(volume),
      m_database(database) {}

int CSolverBody::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDSlvBody>(this, request);
}

boost::any CSolverBody::GetProxiedObject() const { return boost::any(0); }

int CSolverBody::GetGeometryBody(boost::shared_ptr<IQRDTopolBody>& body) const {
    body = m_geometryBody;
    return eOK;
}

int CSolverBody::GetEffectiveGeometryFlag(bool& effective) const {
    effective = !m_stateFlag && m_effectiveFlag;
    return eOK;
}

int CSolverBody::GetFeatureIndices(qrd_shared_array<int32_t>& indices) const {
    indices.assign(m_featureIndices.begin(), m_featureIndices.end());
    return eOK;
}

int CSolverBody::GetStateFlag(bool& state) const {
    state = m_stateFlag;
    return eOK;
}

int CSolverBody::GetVolume(double& volume) const {
    volume = m_volume;
    return eOK;
}

void CSolverBody::GetGUID(_GUID& guid) const { guid = m_guid; }

void CSolverBody::AddFeatureIndex(int featureIndex) {
    if (std::find(m_featureIndices.begin(), m_featureIndices.end(), featureIndex) !=
        m_featureIndices.end())
        return;
    m_featureIndices.push_back(featureIndex);
}

// A body already in the map only gains the index and the state flag: its volume
// stays the first registration's. A new body is asked of the database only
// when askDatabase is set; one the database cannot give is left out.
void RegisterSolverBody(const _GUID& guid, const boost::shared_ptr<IQRDGeometryDatabase>& database,
                        int featureIndex, double volume, bool askDatabase,
                        qrd::detail::SolverBodyMap& bodies, bool stateFlag) {
    if (!database) return;
    auto it = bodies.find(guid);
    if (it == bodies.end()) {
        boost::shared_ptr<IQRDTopolBody> geometryBody;
        if (askDatabase && (database->GetBody(guid, geometryBody) != eOK || !geometryBody)) return;
        boost::shared_ptr<CSolverBody> proxy(
            new CSolverBody(geometryBody, guid, database, volume, true));
        it = bodies.emplace(guid, proxy).first;
        bool effective = true;
        database->GetBodyEffectiveFlag(guid, effective);
        proxy->SetEffectiveFlag(effective);
    }
    // The map is the caller's; only proxies made here are updated.
    const boost::shared_ptr<CSolverBody> proxy = boost::dynamic_pointer_cast<CSolverBody>(it->second);
    if (!proxy) return;
    proxy->AddFeatureIndex(featureIndex);
    proxy->SetStateFlag(stateFlag);
}
