/*
 * Answers queries about electrical elements and contacts by reading the node on each call. Text
 * getters choose a key and the code for a missing one, and leave the read to shared helpers in
 * qrd::detail. Parameter getters hand the object itself to ReadParamValue with a numeric type, the
 * integer ones by way of TruncatedParamValue. Body coils are assembled here from child nodes.
 */
#include "features/CElectricalElement.h"

#include <vector>

#include "features/DeviceFeatureReads.h"

CElectricalElement::CElectricalElement(
    const CQRDProjectSettings& node,
    const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase, bool /*mostDerived*/)
    : Impl(node, geometryDatabase) {}

int CElectricalElement::GetFacesKeys(qrd_shared_array<int32_t>& faces,
                                     qrd_shared_array<int32_t>& secondFaces) const {
    qrd::detail::ReadFacePair(m_node, L"Faces_Keys", faces, L"SecondContactFacesKeys", secondFaces);
    return eOK;
}

int CElectricalElement::GetGeomUUID(_GUID& guid) const {
    return qrd::detail::ReadGeomUUID(m_node, true, guid, eNotFound);
}

// A missing key gives eFailed here but eNotFound in CElectricalContact::GetSolidUUID, so one
// comparison does not serve both classes.
int CElectricalElement::GetSolidUUID(CQRDString& uuid) const {
    return qrd::detail::ReadText(m_node, L"SolidUUID", uuid, eFailed);
}

CElectricalContact::CElectricalContact(
    const CQRDProjectSettings& node,
    const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase, bool /*mostDerived*/)
    : Impl(node, geometryDatabase) {}

// value is assigned only after a successful read, so on eNotFound the caller's number is
// untouched.
int CElectricalContact::TruncatedParamValue(int type, int& value) const {
    double read = 0.0;
    if (!qrd::detail::ReadParamValue(*this, type, read)) return eNotFound;
    value = qrd::detail::TruncateToInt(read);
    return eOK;
}

int CElectricalContact::GetExcelParam1127Value(int& value) const {
    return TruncatedParamValue(1127, value);
}

int CElectricalContact::GetExcelParam1130Value(int& value) const {
    return TruncatedParamValue(1130, value);
}

int CElectricalContact::GetResistantMaterialUUID(CQRDString& uuid) const {
    return qrd::detail::ReadText(m_node, L"ResistantMaterialUUID", uuid, eNotFound);
}

int CElectricalContact::GetSolidUUID(CQRDString& uuid) const {
    return qrd::detail::ReadText(m_node, L"SolidUUID", uuid, eNotFound);
}

int CElectricalContact::GetExcelParam1427Value(double& value) const {
    return qrd::detail::ReadParamValue(*this, 1427, value) ? eOK : eNotFound;
}

namespace {

// Three numbers read from the front of the list, or false.
bool ReadThree(const CQRDProjectSettings& node, const wchar_t* key, QRD3DPoint& out) {
    // Exactly three numbers are needed: a list of two or four returns false and leaves out
    // unchanged.
    std::vector<double> numbers;
    node.GetDoubleList(key, numbers);
    if (numbers.size() != 3) return false;
    out = QRD3DPoint{numbers[0], numbers[1], numbers[2]};
    return true;
}

}  // namespace

// A child with an unusable point or normal is dropped, not zero-filled, so indices need not match
// the children. If the second of three children has a two-number Normal, coils 0 and 1 come from
// children 0 and 2.
qrd_shared_array<IQRDElectricalContactFeature::BodyCoil> CElectricalContact::GetBodyCoils() const {
    qrd_shared_array<BodyCoil> coils;
    std::vector<CQRDProjectSettings> children;
    m_node.GetChildren(L"BodyCoilPoints", children);
    coils.reserve(children.size());
    for (const CQRDProjectSettings& child : children) {
        BodyCoil coil{};
        if (!ReadThree(child, L"Point", coil.point) || !ReadThree(child, L"Normal", coil.normal))
            continue;
        coils.push_back(coil);
    }
    return coils;
}
