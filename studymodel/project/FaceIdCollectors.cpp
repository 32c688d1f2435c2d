// The face questions the host asks before meshing. The condition faces come
// from the boundary-condition reader's own steps, run without building the
// conditions: the collectors need only each condition's kind.
#include <boost/shared_ptr.hpp>
#include <optional>
#include <vector>

#include "features/CBoundaryCondition.h"
#include "features/CRegion.h"
#include "project/CProject.h"
#include "project/FeatureCollectionReader.h"

using qrd::detail::ConditionFaces;
using qrd::detail::ReadConditionFaces;
using qrd::detail::SolverFaceList;

namespace {

constexpr int kFlowConditionType302 = 302;

// An eOK answer with an empty array counts as no data.
bool HasEntries(int status, const qrd_shared_array<int32_t>& entries) {
    return status == eOK && !entries.empty();
}

// The readable kinds of the face's conditions whose indices lie in the
// array, in the face's order, until visit says stop.
template <class Visit>
void ForEachConditionType(const IQRDSlvFace& face, const std::vector<std::optional<int>>& types,
                          Visit visit) {
    // The indices are positions in types, which ReadConditionFaces fills in the same order as it
    // numbers the conditions.
    qrd_shared_array<int32_t> indices;
    face.GetFeatureIndices(indices);
    for (const int32_t index : indices) {
        // The sign is tested before the cast, since a negative index would become a huge unsigned
        // one. With 3 types, indices 0 to 2 pass, while -1 and 3 are skipped.
        if (index < 0 || static_cast<uint64_t>(index) >= types.size()) continue;
        const std::optional<int>& type = types[static_cast<std::size_t>(index)];
        if (!type) continue;
        if (visit(*type)) return;
    }
}

// Every solver face of the condition reader with its id.
template <class Visit>
void ForEachConditionFace(const ConditionFaces& read, Visit visit) {
    for (const boost::shared_ptr<IQRDSlvFace>& face : read.faces) {
        int id = 0;
        face->GetId(id);
        visit(*face, id);
    }
}

// Appends without looking for ids already there; the callers rely on the lists being disjoint from
// the condition faces.
void AppendIds(const SolverFaceList& faces, qrd_shared_array<int>& ids) {
    for (const boost::shared_ptr<IQRDSlvFace>& face : faces) {
        int id = 0;
        face->GetId(id);
        ids.push_back(id);
    }
}

}  // namespace

// Condition faces come first, then fan inlets, then fan outlets. Without a database the condition
// faces add nothing, but the fan faces are still appended. The status is eOK in either case.
int CProject::CollectFlowOpeningFaceIds(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                                        bool useFaceData, qrd_shared_array<int>& ids) {
    ids.clear();
    ConditionFaces read;
    ReadConditionFaces(m_rootSettings, geometryDb, read);
    ForEachConditionFace(read, [&](const IQRDSlvFace& face, int id) {
        if (!geometryDb) return;
        qrd_shared_array<int32_t> entries;
        // With face data the condition kinds play no part: a face counts as soon as GetFaceData
        // has entries for it.
        if (useFaceData) {
            if (HasEntries(geometryDb->GetFaceData(id, entries), entries)) ids.push_back(id);
            return;
        }
        // Returning true ends the walk, so a face with two opening conditions is added once.
        // Returning false lets the face's next condition be tried.
        ForEachConditionType(face, read.types, [&](int type) {
            if (!IsFlowOpeningType(type)) return false;
            // The array is shared by all tries for this face; emptying it keeps one query's
            // entries from being taken for the next one's.
            entries.clear();
            if (!HasEntries(geometryDb->GetOpeningFaceData(id, entries), entries)) return false;
            ids.push_back(id);
            return true;
        });
    });
    // ReadConditionFaces took the fans' faces out of read.faces, so they are added here without an
    // opening-data test and do not repeat a condition's face.
    AppendIds(read.fanInlets, ids);
    AppendIds(read.fanOutlets, ids);
    return eOK;
}

// Chooses the path that tests the condition kind and the opening data, not the plain face data.
int CProject::GetFlowOpeningFaceIds(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                                    qrd_shared_array<int>& ids) {
    return CollectFlowOpeningFaceIds(geometryDb, false, ids);
}

// Stops at the first face the database cannot give; what came before stays.
int CProject::GetFlowOpeningFaces(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                                  qrd_shared_array<boost::shared_ptr<IQRDTopolFace>>& faces) {
    faces.clear();
    qrd_shared_array<int> ids;
    const int status = GetFlowOpeningFaceIds(geometryDb, ids);
    if (status != eOK) return status;
    faces.reserve(ids.size());
    for (const int id : ids) {
        boost::shared_ptr<IQRDTopolFace> face;
        // A null database fails only when there is an id to look up; with no ids the result is eOK
        // and an empty array. With ids 4, 7 and 9 where 7 cannot be found, the array holds just
        // the face of 4.
        if (!geometryDb || geometryDb->GetTopolFace(id, face) != eOK || !face) return eFailed;
        faces.push_back(face);
    }
    return eOK;
}

// A face is listed once however many of its conditions are of kind 302, because the walk stops at
// the first. The fans' faces are not included.
int CProject::GetBoundaryConditionFaceIds(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                                          qrd_shared_array<int>& ids) {
    ids.clear();
    ConditionFaces read;
    ReadConditionFaces(m_rootSettings, geometryDb, read);
    ForEachConditionFace(read, [&](const IQRDSlvFace& face, int id) {
        ForEachConditionType(face, read.types, [&](int type) {
            if (type != kFlowConditionType302) return false;
            ids.push_back(id);
            return true;
        });
    });
    return eOK;
}

int CProject::GetRegionFaceIds(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                               qrd_shared_array<int>& ids) {
    ids.clear();
    qrd_shared_array<boost::shared_ptr<IQRDRegion>> regions;
    // A failure to read the regions is answered with eOK and an empty list.
    if (GetRegions(regions, geometryDb) != eOK) return eOK;
    for (const boost::shared_ptr<IQRDRegion>& region : regions) {
        qrd_shared_array<int32_t> keys;
        region->GetFacesKeys(keys);
        // Keys are taken over as they come, so a face listed by two regions appears twice.
        for (const int32_t key : keys) ids.push_back(key);
    }
    return eOK;
}
