/*
 * Reads the settings of LEDs and Peltier elements from their nodes, largely through the shared
 * device readers. The LED takes its faces straight from stored keys. The Peltier element stores
 * its selected face and works out the opposite one, asking the geometry database for the face, its
 * body and the other faces of that body, then comparing unit normals.
 */
#include "features/CLed.h"

#include <cmath>
#include <vector>

#include "features/DeviceFeatureReads.h"

namespace {

// Two unit normals are opposite when their dot product is -1 within one unit
// in the last place of a float's mantissa (2^-23).
constexpr double kOppositeNormalTolerance = 1.1920928955078125e-7;

// The zero defaults give UnitNormal a defined start before the face fills in its normal.
struct Direction {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// The face's normal scaled to unit length; a zero normal stays zero.
Direction UnitNormal(IQRDTopolFace& face) {
    Direction n;
    face.GetNormal(n.x, n.y, n.z);
    const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    // Guards the division. For example (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8).
    if (length != 0.0) {
        n.x /= length;
        n.y /= length;
        n.z /= length;
    }
    return n;
}

}  // namespace

// --- CLed ------------------------------------------------------------------

CLed::CLed(const CQRDProjectSettings& node,
           const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase, bool /*mostDerived*/)
    : Impl(node, geometryDatabase) {}

int CLed::GetFaces(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                   qrd_shared_array<int32_t>& topFaces, qrd_shared_array<int32_t>& faces) const {
    // The database must be there although the ids below come from the node alone.
    if (!geometryDatabase) return eBadArgument;
    qrd::detail::ReadIdsWhenPresent(m_node, L"Top_Faces_Keys", topFaces);
    // The other faces are read only once there is a top face; without one, faces is left as the
    // caller passed it.
    if (!topFaces.empty()) m_node.GetIntArray(L"Faces_Keys", faces);
    return eOK;
}

int CLed::GetLEDSubstUUID(CQRDString& uuid) const {
    // The LED passes eFailed as its status here, where the Peltier element passes eNotFound for
    // its own UUID.
    return qrd::detail::ReadText(m_node, L"LEDSubstUUID", uuid, eFailed);
}

int CLed::GetBodiesIDs(qrd_shared_array<CQRDString>& bodies) const {
    qrd::detail::ReadTexts(m_node, L"BodiesIDs", bodies);
    return eOK;
}

int CLed::GetGeomUUID(_GUID& guid) const {
    return qrd::detail::ReadGeomUUID(m_node, true, guid, eNotFound);
}

// Since eOK comes back either way, a caller that must notice a missing value should preset node.
int CLed::GetActiveNode(int& node) const {
    // Nothing is written when there is no integer to hand out.
    m_node.GetInt(L"ActiveNode", node);
    return eOK;
}

// --- CPeltierElement -------------------------------------------------------

CPeltierElement::CPeltierElement(const CQRDProjectSettings& node,
                                 const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                                 bool /*mostDerived*/)
    : Impl(node, geometryDatabase) {}

void CPeltierElement::InitSpecificExcelParams() { AddDefaultExcelParamWithDependency(1109, 1, 0); }

int CPeltierElement::GetPeltierElementUUID(CQRDString& uuid) const {
    return qrd::detail::ReadText(m_node, L"PeltierElementUUID", uuid, eNotFound);
}

// Both arrays are appended to and not cleared, so a caller should pass empty ones.
int CPeltierElement::GetFaces(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                              qrd_shared_array<int32_t>& oppositeFaces,
                              qrd_shared_array<int32_t>& selectedFaces) const {
    if (!geometryDatabase) return eBadArgument;
    std::vector<int> keys;
    m_node.GetIntList(L"Faces_Keys", keys);
    // Only the first key counts as the selected face, and FindOppositeFace starts from the same
    // one.
    if (!keys.empty()) selectedFaces.push_back(keys.front());
    int32_t opposite = 0;
    // Finding no opposite face is not an error: nothing is added and the answer stays eOK.
    if (FindOppositeFace(*geometryDatabase, opposite)) oppositeFaces.push_back(opposite);
    return eOK;
}

int CPeltierElement::GetGeomUUID(_GUID& guid) const {
    return qrd::detail::ReadGeomUUID(m_node, true, guid, eNotFound);
}

// faceId is written only when the result is true.
bool CPeltierElement::FindOppositeFace(IQRDGeometryDatabase& geometryDatabase,
                                       int32_t& faceId) const {
    std::vector<int> keys;
    m_node.GetIntList(L"Faces_Keys", keys);
    if (keys.empty()) return false;

    boost::shared_ptr<IQRDTopolFace> selected;
    _GUID body{};
    if (geometryDatabase.GetFaceWithBody(keys.front(), selected, body) != 0 || !selected)
        return false;
    const Direction n1 = UnitNormal(*selected);

    qrd_shared_array<int32_t> bodyFaces;
    if (geometryDatabase.GetBodyFaceIds(body, bodyFaces) != 0) return false;
    for (const int32_t id : bodyFaces) {
        boost::shared_ptr<IQRDTopolFace> face;
        // A face that cannot be fetched is skipped, so it does not end the search.
        if (geometryDatabase.GetFaceById(id, face) != 0 || !face) continue;
        const Direction n2 = UnitNormal(*face);
        // Normals (0,0,1) and (0,0,-1) have dot product -1, so the sum is 0 and they match.
        // Perpendicular faces give 1 and equal directions 2, which is why the selected face needs
        // no exclusion of its own. A zero normal also gives 1 and never matches. The tolerance
        // allows a tilt of about 0.03 degrees.
        if (std::fabs(n1.x * n2.x + n1.y * n2.y + n1.z * n2.z + 1.0) <= kOppositeNormalTolerance) {
            // The first match wins, so with several reversed faces the order of the body's face
            // list decides.
            faceId = id;
            return true;
        }
    }
    return false;
}
