/*
 * Reads batteries and IGBTs from their project nodes through shared helper functions. The last
 * argument of the UUID and text helpers is the failure code, and it differs by attribute:
 * eNotFound for the geometry, eFailed for the database item.
 */
#include "features/CBatteryFeature.h"

#include "features/DeviceFeatureReads.h"

CBatteryFeature::CBatteryFeature(const CQRDProjectSettings& node,
                                 const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                                 bool /*mostDerived*/)
    : Impl(node, geometryDatabase) {}

// The result is eOK whatever the helper finds, so a caller learns about missing faces from the two
// arrays, not from the return value.
int CBatteryFeature::GetFacesKeys(qrd_shared_array<int32_t>& faces,
                                  qrd_shared_array<int32_t>& negativeFaces) const {
    qrd::detail::ReadFacePair(m_node, L"Faces_Keys", faces, L"NegativeContact_Faces_Keys",
                              negativeFaces);
    return eOK;
}

int CBatteryFeature::GetGeomUUID(_GUID& guid) const {
    return qrd::detail::ReadGeomUUID(m_node, true, guid, eNotFound);
}

int CBatteryFeature::GetBatterySubstUUID(CQRDString& uuid) const {
    return qrd::detail::ReadText(m_node, L"BatterySubstUUID", uuid, eFailed);
}

CIGBTFeature::CIGBTFeature(const CQRDProjectSettings& node,
                           const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                           bool /*mostDerived*/)
    : Impl(node, geometryDatabase) {}

// Makes the same call as the battery, with the same flag and failure code.
int CIGBTFeature::GetGeomUUID(_GUID& guid) const {
    return qrd::detail::ReadGeomUUID(m_node, true, guid, eNotFound);
}

int CIGBTFeature::GetIGBTSubtsUUID(CQRDString& uuid) const {
    return qrd::detail::ReadText(m_node, L"IGBTSubtsUUID", uuid, eFailed);
}
