#pragma once
// The per-call solver-face list of the project's readers: at most one proxy per
// face id, in the order the ids were first registered.
#include <boost/shared_ptr.hpp>

#include <list>
#include <set>

#include "foundation/IQRDProxyObject.h"

namespace qrd::detail {
typedef std::list<boost::shared_ptr<IQRDSlvFace>> SolverFaceList;
}

// Records that feature featureIndex references face faceId: nothing when the
// exclusion is applied and lists the id; otherwise the face's proxy (appended
// when the list has none yet) gains the index once.
void RegisterSolverFace(int featureIndex, int faceId, const std::set<int>& excluded,
                        bool applyExclusion, qrd::detail::SolverFaceList& faces);
