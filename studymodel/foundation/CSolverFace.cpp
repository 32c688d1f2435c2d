/*
 * Keeps one face id with the indices of the features that reference it; GetId and
 * GetFeatureIndices write these into the caller's variables and return eOK.
 */
#include "foundation/CSolverFace.h"

#include <algorithm>

CSolverFace::CSolverFace(int faceId, bool /*mostDerived*/) : m_faceId(faceId) {}

int CSolverFace::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDSlvFace>(this, request);
}

boost::any CSolverFace::GetProxiedObject() const { return boost::any(0); }

int CSolverFace::GetId(int& faceId) const {
    faceId = m_faceId;
    return eOK;
}

int CSolverFace::GetFeatureIndices(qrd_shared_array<int32_t>& indices) const {
    indices.assign(m_featureIndices.begin(), m_featureIndices.end());
    return eOK;
}

void CSolverFace::AddFeatureIndex(int featureIndex) {
    // The linear search keeps indices unique in first-seen order: adding 4, 7, 4 leaves 4, 7.
    if (std::find(m_featureIndices.begin(), m_featureIndices.end(), featureIndex) !=
        m_featureIndices.end())
        return;
    m_featureIndices.push_back(featureIndex);
}
