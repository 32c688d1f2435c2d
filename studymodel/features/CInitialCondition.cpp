#include "features/CInitialCondition.h"

CInitialCondition::CInitialCondition(
    const CQRDProjectSettings& node, const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
    bool /*mostDerived*/)
    : Impl(node, geometryDatabase) {
    // The base's set once more: it adds nothing now, since a default goes only
    // where no parameter of its type is.
    CFullFlowDefinedFeature::InitSpecificExcelParams();
}

void CInitialCondition::GetBodies(qrd_shared_array<_GUID>& bodies) const { bodies = m_bodies; }

bool CInitialCondition::IsRegion() const { return m_regionIndex != -1; }

int CInitialCondition::GetRegionIndex() const { return m_regionIndex; }

void CInitialCondition::SetBodies(const qrd_shared_array<_GUID>& bodies) { m_bodies = bodies; }

void CInitialCondition::SetRegionIndex(int index) { m_regionIndex = index; }
