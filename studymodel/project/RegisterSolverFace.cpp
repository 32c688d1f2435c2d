#include "project/RegisterSolverFace.h"

#include <boost/pointer_cast.hpp>

#include "foundation/CSolverFace.h"

namespace qrd::detail {

// The index holds iterators into the source's list: a copy builds its own.
SolverFaceList::SolverFaceList(const SolverFaceList& other) : m_faces(other.m_faces) { Reindex(); }

SolverFaceList& SolverFaceList::operator=(const SolverFaceList& other) {
    if (this != &other) {
        m_faces = other.m_faces;
        Reindex();
    }
    return *this;
}

void SolverFaceList::push_back(const value_type& face) {
    m_faces.push_back(face);
    Index(std::prev(m_faces.end()));
}

SolverFaceList::value_type SolverFaceList::Find(int faceId) const {
    const auto it = m_byId.find(faceId);
    return it == m_byId.end() ? value_type() : *it->second;
}

void SolverFaceList::RemoveIds(const std::set<int>& ids) {
    if (ids.empty()) return;
    bool removed = false;
    for (auto it = m_faces.begin(); it != m_faces.end();) {
        int id = 0;
        if (*it && (*it)->GetId(id) == eOK && ids.count(id) != 0) {
            it = m_faces.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    if (removed) Reindex();
}

void SolverFaceList::clear() {
    m_byId.clear();
    m_faces.clear();
}

// A null proxy, or one that cannot tell its id, is never found, as a walk of
// the list would pass over it.
void SolverFaceList::Index(const_iterator position) {
    int id = 0;
    if (*position && (*position)->GetId(id) == eOK) m_byId.emplace(id, position);
}

void SolverFaceList::Reindex() {
    m_byId.clear();
    for (auto it = m_faces.cbegin(); it != m_faces.cend(); ++it) Index(it);
}

}  // namespace qrd::detail

void RegisterSolverFace(int featureIndex, int faceId, const std::set<int>& excluded,
                        bool applyExclusion, qrd::detail::SolverFaceList& faces) {
    if (applyExclusion && excluded.count(faceId) != 0) return;
    boost::shared_ptr<CSolverFace> proxy;
    if (const boost::shared_ptr<IQRDSlvFace> found = faces.Find(faceId)) {
        // The list is the caller's; only proxies made here gain indices.
        proxy = boost::dynamic_pointer_cast<CSolverFace>(found);
        if (!proxy) return;
    } else {
        proxy.reset(new CSolverFace(faceId, true));
        faces.push_back(proxy);
    }
    proxy->AddFeatureIndex(featureIndex);
}
