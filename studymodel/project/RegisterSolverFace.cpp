#include "project/RegisterSolverFace.h"

#include <boost/pointer_cast.hpp>

#include "foundation/CSolverFace.h"

void RegisterSolverFace(int featureIndex, int faceId, const std::set<int>& excluded,
                        bool applyExclusion, qrd::detail::SolverFaceList& faces) {
    if (applyExclusion && excluded.count(faceId) != 0) return;
    boost::shared_ptr<CSolverFace> proxy;
    for (const boost::shared_ptr<IQRDSlvFace>& face : faces) {
        int id = 0;
        if (face && face->GetId(id) == eOK && id == faceId) {
            // The list is the caller's; only proxies made here gain indices.
            proxy = boost::dynamic_pointer_cast<CSolverFace>(face);
            if (!proxy) return;
            break;
        }
    }
    if (!proxy) {
        proxy.reset(new CSolverFace(faceId, true));
        faces.push_back(proxy);
    }
    proxy->AddFeatureIndex(featureIndex);
}
