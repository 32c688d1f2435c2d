/*
 * Implements three flow media features as thin reads of named entries in m_node. Single values
 * yield a status, and the code handed to ReadText differs: eNotFound for the plate and the porous
 * medium, eFailed for the membrane. The list getters return eOK whatever they find, so callers
 * must look at the arrays themselves. Default parameters are created for the porous medium in a
 * separate step.
 */
#include "features/CPorousFeature.h"

#include <boost/make_shared.hpp>

#include "features/CExcelParameter.h"
#include "features/DeviceFeatureReads.h"

// --- CPerforatedPlate ------------------------------------------------------

CPerforatedPlate::CPerforatedPlate(const CQRDProjectSettings& node,
                                   const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                                   bool /*mostDerived*/)
    : Impl(node, geometryDatabase) {}

int CPerforatedPlate::GetPerforatedPlateUUID(CQRDString& uuid) const {
    return qrd::detail::ReadText(m_node, L"PerforatedPlateUUID", uuid, eNotFound);
}

// --- CPorousFeature --------------------------------------------------------

CPorousFeature::CPorousFeature(const CQRDProjectSettings& node,
                               const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                               bool /*mostDerived*/)
    : Impl(node, geometryDatabase) {}

void CPorousFeature::InitSpecificExcelParams() {
    // A temperature, so a double value with its dependency type.
    AddDefaultExcelParamWithDependency(1112, 293.2, 0);
    AddDefaultExcelParam(1113, 0);
    AddDefaultExcelParam(1114, 0);
    AddDefaultExcelParam(1133, 0);
}

int CPorousFeature::GetCurvesNames(qrd_shared_array<CQRDString>& names) const {
    // Emptied before the read, so names from an earlier call cannot remain when the entry yields
    // nothing.
    names.clear();
    qrd::detail::ReadTexts(m_node, L"CurvesNames", names);
    return eOK;
}

int CPorousFeature::GetPorousMediaUuid(CQRDString& uuid) const {
    return qrd::detail::ReadText(m_node, L"PorousMediaUuid", uuid, eNotFound);
}

int CPorousFeature::GetMainAxisDirType(int& dirType) const {
    // The status depends on whether the integer could be read; its value is not checked against a
    // range here.
    return m_node.GetInt(L"MainAxisDirType", dirType) ? eOK : eNotFound;
}

// --- CMembraneFeature ------------------------------------------------------

CMembraneFeature::CMembraneFeature(const CQRDProjectSettings& node,
                                   const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                                   bool /*mostDerived*/)
    : Impl(node, geometryDatabase) {}

int CMembraneFeature::GetMembraneSubstUUID(CQRDString& uuid) const {
    return qrd::detail::ReadText(m_node, L"MembraneSubstUUID", uuid, eFailed);
}

int CMembraneFeature::GetFaces(qrd_shared_array<int32_t>& faces,
                               qrd_shared_array<int32_t>& oppositeFaces) const {
    m_node.GetIntArray(L"Faces_Keys", faces);
    // Opposite faces are looked up only when there is at least one face. With no faces the method
    // ends with eOK and leaves oppositeFaces as the caller passed it.
    if (faces.empty()) return eOK;
    qrd::detail::ReadIdsWhenPresent(m_node, L"Opposite_Faces_Keys", oppositeFaces);
    return eOK;
}

int CMembraneFeature::GetBodiesIDs(qrd_shared_array<CQRDString>& bodies) const {
    qrd::detail::ReadTexts(m_node, L"BodiesIDs", bodies);
    return eOK;
}
