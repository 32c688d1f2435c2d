// How a feature's node names its geometry: face ids under a key, whole bodies
// by GUID under "BodiesIDs", and face ids to leave out.
#include <set>
#include <vector>

#include "QRDGuid.h"
#include "foundation/CQRDProjectSettings.h"

namespace {

const wchar_t kBodiesIds[] = L"BodiesIDs";
const wchar_t kBodiesVolumes[] = L"BodiesVolumes";
const wchar_t kExcludedFaces[] = L"Excluded_Faces_Keys";
const wchar_t kFaces[] = L"Faces_Keys";

// The ids converted before a bad one; none when the list is absent.
std::set<int> ExcludedFaces(const CQRDProjectSettings& node) {
    std::vector<int> ids;
    node.GetIntList(kExcludedFaces, ids);
    return std::set<int>(ids.begin(), ids.end());
}

std::vector<CQRDString> BodyIds(const CQRDProjectSettings& node) {
    std::vector<CQRDString> guids;
    node.GetStringList(kBodiesIds, guids);
    return guids;
}

qrd_shared_array<int32_t> BodyFaceIds(IQRDGeometryDatabase& database, const CQRDString& text) {
    const _GUID guid = guid_utils::BuildGUIDFromString(text.c_str());
    qrd_shared_array<int32_t> faceIds;
    database.GetBodyFaceIds(guid, faceIds);  // the array is what counts, not the status
    return faceIds;
}

}  // namespace

int CQRDProjectSettings::ReadBodySelection(const boost::shared_ptr<IQRDGeometryDatabase>& database,
                                           int featureIndex, bool askDatabase,
                                           qrd::detail::SolverBodyMap& bodies) const {
    if (!database) return eFailed;
    std::vector<double> volumes;
    GetDoubleList(kBodiesVolumes, volumes);
    const std::vector<CQRDString> guids = BodyIds(*this);
    for (std::size_t i = 0; i < guids.size(); ++i) {
        const double volume = i < volumes.size() ? volumes[i] : 0.0;
        RegisterSolverBody(guid_utils::BuildGUIDFromString(guids[i].c_str()), database,
                           featureIndex, volume, askDatabase, bodies, false);
    }
    return eOK;
}

// The ids under the key are registered even when the exclusion list holds
// them; only faces reached through whole bodies are filtered.
int CQRDProjectSettings::ReadFaceSelection(const boost::shared_ptr<IQRDGeometryDatabase>& database,
                                           int featureIndex, qrd::detail::SolverFaceList& faces,
                                           const wchar_t* key, bool withBodies) const {
    if (!database) return eFailed;
    const std::set<int> excluded = ExcludedFaces(*this);
    std::vector<int> ids;
    GetIntList(key, ids);
    for (const int id : ids) RegisterSolverFace(featureIndex, id, excluded, false, faces);
    if (withBodies) {
        for (const CQRDString& guid : BodyIds(*this)) {
            for (const int32_t id : BodyFaceIds(*database, guid))
                RegisterSolverFace(featureIndex, id, excluded, true, faces);
        }
    }
    return eOK;
}

// Duplicates are kept: a listed face that also belongs to a listed body comes
// twice. Without a database the bodies cannot be resolved and are skipped.
void CQRDProjectSettings::CollectFaceIds(const boost::shared_ptr<IQRDGeometryDatabase>& database,
                                         qrd_shared_array<int32_t>& faceIds) const {
    std::vector<int> excludedIds;
    std::set<int> excluded;
    if (GetIntList(kExcludedFaces, excludedIds))
        excluded.insert(excludedIds.begin(), excludedIds.end());

    qrd_shared_array<int32_t> listed;
    GetIntArray(kFaces, listed);
    for (const int32_t id : listed) {
        if (excluded.count(id) == 0) faceIds.push_back(id);
    }
    if (!database) return;
    for (const CQRDString& guid : BodyIds(*this)) {
        for (const int32_t id : BodyFaceIds(*database, guid)) {
            if (excluded.count(id) == 0) faceIds.push_back(id);
        }
    }
}
