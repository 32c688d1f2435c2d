/*
 * Reads and writes thermal face conditions directly on the settings node that the base receives,
 * with no separate copy in these classes, so what a setter stores is what the matching getter
 * looks up. The resistance getters turn a missing key into eNotFound, while the setters report eOK
 * without a check. The film condition needs the geometry database as well as the node to work out
 * its faces.
 */
#include "features/CContResist.h"

#include "features/DeviceFeatureReads.h"

CContResist::CContResist(const CQRDProjectSettings& node,
                         const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                         bool /*mostDerived*/)
    : Impl(node, geometryDatabase) {}

int CContResist::SetContactResistanceType(int type) {
    m_node.SetInt(L"ContactResistanceType", type);
    return eOK;
}

int CContResist::GetContactResistanceType(int& type) const {
    return m_node.GetInt(L"ContactResistanceType", type) ? eOK : eNotFound;
}

int CContResist::GetSolidUUID(CQRDString& uuid) const {
    return qrd::detail::ReadText(m_node, L"SolidUUID", uuid, eNotFound);
}

int CContResist::GetContCondUUID(CQRDString& uuid) const {
    return qrd::detail::ReadText(m_node, L"ContCondUUID", uuid, eNotFound);
}

// The flag goes through a local, so the caller's solidSolidOnly keeps its value on eNotFound.
int CContResist::GetContCondSolidSolidOnly(bool& solidSolidOnly) const {
    bool flag = false;
    if (!m_node.GetStrictBool(L"ContCondSolidSolidOnly", flag)) return eNotFound;
    solidSolidOnly = flag;
    return eOK;
}

int CContResist::SetContCondSolidSolidOnly(bool solidSolidOnly) {
    m_node.SetBool(L"ContCondSolidSolidOnly", solidSolidOnly);
    return eOK;
}

CFilmCondition::CFilmCondition(const CQRDProjectSettings& node,
                               const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                               bool /*mostDerived*/)
    : Impl(node, geometryDatabase) {}

// Returns eOK whatever the collection yields, so a condition without faces has to be recognised
// from faceIds itself.
int CFilmCondition::GetFaceIds(qrd_shared_array<int32_t>& faceIds) const {
    m_node.CollectFaceIds(m_geometryDatabase, faceIds);
    return eOK;
}
