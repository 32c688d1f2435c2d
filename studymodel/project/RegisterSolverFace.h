#pragma once
// The per-call solver-face list of the project's readers: at most one proxy per
// face id, in the order the ids were first registered.
#include <boost/shared_ptr.hpp>

#include <cstddef>
#include <list>
#include <set>
#include <unordered_map>

#include "foundation/IQRDProxyObject.h"

namespace qrd::detail {

// The proxies in list order, with an index from face id to the first proxy
// that answers that id, so a registration does not walk the list.
class SolverFaceList {
public:
    typedef boost::shared_ptr<IQRDSlvFace> value_type;
    typedef std::list<value_type>::const_iterator const_iterator;

    SolverFaceList() = default;
    SolverFaceList(const SolverFaceList& other);
    SolverFaceList(SolverFaceList&& other) noexcept = default;
    SolverFaceList& operator=(const SolverFaceList& other);
    SolverFaceList& operator=(SolverFaceList&& other) noexcept = default;

    const_iterator begin() const { return m_faces.begin(); }
    const_iterator end() const { return m_faces.end(); }
    std::size_t size() const { return m_faces.size(); }
    bool empty() const { return m_faces.empty(); }
    const value_type& front() const { return m_faces.front(); }
    const value_type& back() const { return m_faces.back(); }

    // Appends the proxy; its id is indexed unless an earlier proxy has it.
    void push_back(const value_type& face);
    // The first proxy whose id is faceId, null when none.
    value_type Find(int faceId) const;
    // Drops every proxy whose id is in ids; the rest keep their order.
    void RemoveIds(const std::set<int>& ids);
    void clear();

private:
    void Index(const_iterator position);
    void Reindex();

    std::list<value_type> m_faces;
    std::unordered_map<int, const_iterator> m_byId;
};

}  // namespace qrd::detail

// Records that feature featureIndex references face faceId: nothing when the
// exclusion is applied and lists the id; otherwise the face's proxy (appended
// when the list has none yet) gains the index once. A proxy of another kind
// that answers the id is left as it is.
void RegisterSolverFace(int featureIndex, int faceId, const std::set<int>& excluded,
                        bool applyExclusion, qrd::detail::SolverFaceList& faces);
