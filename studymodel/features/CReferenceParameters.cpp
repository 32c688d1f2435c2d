/*
 * Turns the reference-temperature settings into condition objects once, in the
 * CReferenceParameters constructor, and answers later calls from that list. Each condition keeps
 * its own node and reads its default flag and face selection when asked. The order of the list
 * matters: it decides which default condition is consulted first, and a condition's position is
 * the index handed on to its faces.
 */
#include "features/CReferenceParameters.h"

#include <boost/make_shared.hpp>
#include <vector>

#include "features/CExcelParameter.h"
#include "project/RegisterSolverFace.h"

// --- CReferenceTemperatureCondition -----------------------------------------

boost::shared_ptr<CReferenceTemperatureCondition> CReferenceTemperatureCondition::Create(
    const CQRDProjectSettings& node,
    const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase) {
    return boost::make_shared<CReferenceTemperatureCondition>(node, geometryDatabase);
}

CReferenceTemperatureCondition::CReferenceTemperatureCondition(
    const CQRDProjectSettings& node,
    const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase, bool /*mostDerived*/)
    : Impl(node, geometryDatabase) {}

int CReferenceTemperatureCondition::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDParamCollFeature, IQRDReferenceTemperatureCondition>(this, request);
}

int CReferenceTemperatureCondition::GetDefault(bool& isDefault) const {
    m_node.GetBool(L"Default", isDefault);
    return eOK;
}

void CReferenceTemperatureCondition::ReadFaces(
    int featureIndex, qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& faces) const {
    qrd::detail::SolverFaceList selected;
    m_node.ReadFaceSelection(m_geometryDatabase, featureIndex, selected, L"Faces_Keys", true);
    // Appends without clearing, so that the faces of several conditions can be gathered in one
    // array; the caller empties it first.
    for (const boost::shared_ptr<IQRDSlvFace>& face : selected) faces.push_back(face);
}

// --- CReferenceParameters ----------------------------------------------------

CReferenceParameters::CReferenceParameters(
    const CQRDProjectSettings& node,
    const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase, bool /*mostDerived*/)
    : m_settings(node), m_geometryDatabase(geometryDatabase) {
    CQRDProjectSettings collection;
    // Without the collection the list stays empty, so later calls give a null default parameter
    // and empty arrays, still with eOK.
    if (!m_settings.GetChild(L"ReferenceTemperatureConditionCollection", collection, 0)) return;
    std::vector<CQRDProjectSettings> items;
    collection.GetChildren(L"ReferenceTemperatureCondition", items);
    for (const CQRDProjectSettings& item : items)
        m_conditions.push_back(CReferenceTemperatureCondition::Create(item, m_geometryDatabase));
}

int CReferenceParameters::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDReferenceParameters>(this, request);
}

int CReferenceParameters::GetDefaultExcelParam(int type,
                                               boost::shared_ptr<IQRDExcelParam>& param) const {
    // Cleared first so that a pointer left from an earlier call cannot pass for a result. The
    // status is eOK even when nothing is found, so callers must test param.
    param.reset();
    for (const boost::shared_ptr<CReferenceTemperatureCondition>& condition : m_conditions) {
        // Starts as false because GetDefault returns eOK even when the node has no "Default" key.
        bool isDefault = false;
        condition->GetDefault(isDefault);
        if (!isDefault) continue;
        boost::shared_ptr<IQRDExcelParam> found;
        static_cast<const IQRDParamCollFeature&>(*condition).GetExcelParam(type, found);
        if (!found) continue;
        // Every parameter of a feature is node-backed; anything else counts
        // as not valid.
        const auto* stored = dynamic_cast<const CExcelParameter*>(found.get());
        if (stored && stored->IsValid()) param = found;
        // The first default condition that has the parameter settles the search, even if its value
        // is not valid. If conditions 0 and 1 are both default and 0 holds an invalid one, param
        // stays null and 1 is not asked.
        break;
    }
    return eOK;
}

int CReferenceParameters::GetConstTemperature(bool& isConst, double& temperature) const {
    m_settings.GetBool(L"IsConstTemperature", isConst);
    m_settings.GetDouble(L"ConstTemperature", temperature);
    return eOK;
}

int CReferenceParameters::GetConditionsAndFaces(
    qrd_shared_array<boost::shared_ptr<IQRDReferenceTemperatureCondition>>& conditions,
    qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& faces) const {
    faces.clear();
    conditions.clear();
    for (uint64_t i = 0; i < m_conditions.size(); ++i) {
        // The index ties each face to its condition in the other array. If condition 0 selects two
        // faces and condition 1 three, faces gets five entries, the first two read with index 0
        // and the rest with index 1, matching conditions[0] and conditions[1].
        m_conditions[i]->ReadFaces(static_cast<int>(i), faces);
        conditions.push_back(m_conditions[i]);
    }
    return eOK;
}
