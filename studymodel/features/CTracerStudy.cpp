/*
 * Answers queries about tracer studies, their conditions and their sources by reading named
 * attributes from the project node at the time of the call. The conditions and sources find their
 * study through one shared helper, so its key is spelled once. Most of the work is a single read
 * turned into a result code. The two face getters differ: they return eOK whatever the node holds.
 */
#include "features/CTracerStudy.h"

#include <vector>

#include "features/DeviceFeatureReads.h"
#include "project/RegisterSolverFace.h"

namespace {

// ReadText empties uuid before it reads, so a failed call does not leave the caller's old text in
// place.
int ReadParentStudy(const CQRDProjectSettings& node, CQRDString& uuid) {
    return qrd::detail::ReadText(node, L"ParentTracerStudyUUID", uuid, eFailed);
}

}  // namespace

// --- CTracerStudy ------------------------------------------------------------

CTracerStudy::CTracerStudy(const CQRDProjectSettings& node,
                           const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                           bool /*mostDerived*/)
    : Impl(node, geometryDatabase) {}

int CTracerStudy::GetTracersUUID(qrd_shared_array<CQRDString>& tracers) const {
    return m_node.GetStringArray(L"TracersUUID", tracers) ? eOK : eFailed;
}

int CTracerStudy::GetSavingOptions(STracerSavingOptions& options) const {
    // The unit goes through a local preset to 0, so 0 is stored if the attribute gives nothing.
    int savingUnit = 0;
    m_node.GetInt(L"SavingUnit", savingUnit);
    options.SavingUnit = savingUnit;
    m_node.GetBool(L"PeriodicSavingOn", options.PeriodicSavingOn);
    m_node.GetDouble(L"PeriodOfSaving", options.PeriodOfSaving);
    m_node.GetDouble(L"StartMoment", options.StartMoment);
    m_node.GetBool(L"SaveMomentOn", options.SaveMomentOn);
    m_node.GetDoubleArray(L"SaveMoments", options.SaveMoments);
    m_node.GetInt(L"PeriodOfSavingIterations", options.PeriodOfSavingIterations);
    m_node.GetInt(L"StartMomentIterations", options.StartMomentIterations);
    // Only this last read decides the result: a node without SaveMomentsIterations gives eFailed
    // although the fields above may be filled, and a missing PeriodOfSaving goes unreported.
    return m_node.GetIntArray(L"SaveMomentsIterations", options.SaveMomentsIterations) ? eOK
                                                                                       : eFailed;
}

int CTracerStudy::GetFinishConditions(STracerFinishConditions& conditions) const {
    m_node.GetBool(L"AutomaticFinish", conditions.AutomaticFinish);
    m_node.GetBool(L"MaxIterationFinish", conditions.MaxIterationFinish);
    // As with the saving options, the code speaks for MaxIteration alone.
    return m_node.GetInt(L"MaxIteration", conditions.MaxIteration) ? eOK : eFailed;
}

int CTracerStudy::GetTracerStartFLD(CQRDString& fld) const {
    return qrd::detail::ReadText(m_node, L"TracerStartFLD", fld, eFailed);
}

// --- conditions --------------------------------------------------------------

CTracerInitialCondition::CTracerInitialCondition(
    const CQRDProjectSettings& node,
    const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase, bool /*mostDerived*/)
    : Impl(node, geometryDatabase) {}

int CTracerInitialCondition::GetParentTracerStudyUUID(CQRDString& uuid) const {
    return ReadParentStudy(m_node, uuid);
}

CTracerWallCondition::CTracerWallCondition(
    const CQRDProjectSettings& node,
    const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase, bool /*mostDerived*/)
    : Impl(node, geometryDatabase) {}

int CTracerWallCondition::GetParentTracerStudyUUID(CQRDString& uuid) const {
    return ReadParentStudy(m_node, uuid);
}

int CTracerWallCondition::GetFacesKeys(qrd_shared_array<int32_t>& faces) const {
    // Ids are kept up to the first value that does not convert: the list 4, 7, x, 9 would give 4
    // and 7, still with eOK.
    qrd::detail::ListPrefixToArray(m_node, &CQRDProjectSettings::GetIntList, L"Faces_Keys", faces);
    return eOK;
}

// --- sources -----------------------------------------------------------------

CTracerSource::CTracerSource(const CQRDProjectSettings& node,
                             const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase)
    : SourceForwarders(node, geometryDatabase) {}

int CTracerSource::GetTracerUUID(CQRDString& uuid) const {
    return qrd::detail::ReadText(m_node, L"TracerUUID", uuid, eFailed);
}

int CTracerSource::GetParentTracerStudyUUID(CQRDString& uuid) const {
    return ReadParentStudy(m_node, uuid);
}

CTracerSurfaceSource::CTracerSurfaceSource(
    const CQRDProjectSettings& node,
    const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase, bool /*mostDerived*/)
    : Bodies(node, geometryDatabase) {}

int CTracerSurfaceSource::GetFaceIds(qrd_shared_array<int32_t>& faceIds) const {
    qrd::detail::SolverFaceList faces;
    // The keys are resolved to solver faces through the geometry database, whereas the wall
    // condition returns the stored keys themselves.
    m_node.ReadFaceSelection(m_geometryDatabase, 0, faces, L"Faces_Keys", true);
    faceIds.reserve(faces.size());
    for (const boost::shared_ptr<IQRDSlvFace>& face : faces) {
        // Preset for each face, so a face that sets no id adds 0 and not the id of the one before.
        int id = 0;
        face->GetId(id);
        faceIds.push_back(id);
    }
    return eOK;
}

CTracerVolumeSource::CTracerVolumeSource(
    const CQRDProjectSettings& node,
    const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase, bool /*mostDerived*/)
    : Bodies(node, geometryDatabase) {}
