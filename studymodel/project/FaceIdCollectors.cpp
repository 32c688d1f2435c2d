// The face questions the host asks before meshing, answered from the
// project's own readers; the features built on the way are dropped.
#include <boost/shared_ptr.hpp>

#include "features/CBoundaryCondition.h"
#include "features/CFan.h"
#include "features/CRegion.h"
#include "project/CProject.h"

namespace {

typedef qrd_shared_array<boost::shared_ptr<IQRDBoundaryCondition>> Conditions;
typedef qrd_shared_array<boost::shared_ptr<IQRDSlvFace>> Faces;

constexpr int kFlowConditionType302 = 302;

bool HasEntries(int status, const qrd_shared_array<int32_t>& entries) {
    return status == eOK && !entries.empty();
}

// The conditions of the face's indices that lie in the array, in order.
template <class Visit>
void ForEachCondition(const IQRDSlvFace& face, const Conditions& conditions, Visit visit) {
    qrd_shared_array<int32_t> indices;
    face.GetFeatureIndices(indices);
    for (const int32_t index : indices) {
        if (index < 0 || static_cast<uint64_t>(index) >= conditions.size()) continue;
        const boost::shared_ptr<IQRDBoundaryCondition>& condition =
            conditions[static_cast<uint64_t>(index)];
        int type = 0;
        if (!condition || condition->GetFlowConditionsTypes(type) != eOK) continue;
        if (visit(type)) return;
    }
}

// Every solver face of the condition reader with its id and the conditions.
template <class Visit>
void ForEachConditionFace(CProject& project,
                          const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb, Visit visit) {
    Conditions conditions;
    Faces faces;
    project.GetBoundaryConditions(geometryDb, conditions, faces);
    for (const boost::shared_ptr<IQRDSlvFace>& face : faces) {
        int id = 0;
        face->GetId(id);
        visit(*face, id, conditions);
    }
}

void AppendIds(const Faces& faces, qrd_shared_array<int>& ids) {
    for (const boost::shared_ptr<IQRDSlvFace>& face : faces) {
        int id = 0;
        face->GetId(id);
        ids.push_back(id);
    }
}

}  // namespace

int CProject::CollectFlowOpeningFaceIds(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                                        bool useFaceData, qrd_shared_array<int>& ids) {
    ids.clear();
    ForEachConditionFace(*this, geometryDb, [&](const IQRDSlvFace& face, int id,
                                                const Conditions& conditions) {
        if (!geometryDb) return;
        qrd_shared_array<int32_t> entries;
        if (useFaceData) {
            if (HasEntries(geometryDb->GetFaceData(id, entries), entries)) ids.push_back(id);
            return;
        }
        ForEachCondition(face, conditions, [&](int type) {
            if (!IsFlowOpeningType(type)) return false;
            entries.clear();
            if (!HasEntries(geometryDb->GetOpeningFaceData(id, entries), entries)) return false;
            ids.push_back(id);
            return true;
        });
    });

    qrd_shared_array<boost::shared_ptr<IQRDFan>> fans;
    Faces inlets;
    Faces outlets;
    GetFans(geometryDb, fans, inlets, outlets);
    AppendIds(inlets, ids);
    AppendIds(outlets, ids);
    return eOK;
}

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
        if (!geometryDb || geometryDb->GetTopolFace(id, face) != eOK || !face) return eFailed;
        faces.push_back(face);
    }
    return eOK;
}

int CProject::GetBoundaryConditionFaceIds(
    const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb, qrd_shared_array<int>& ids) {
    ids.clear();
    ForEachConditionFace(*this, geometryDb, [&](const IQRDSlvFace& face, int id,
                                                const Conditions& conditions) {
        ForEachCondition(face, conditions, [&](int type) {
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
    if (GetRegions(regions, geometryDb) != eOK) return eOK;
    for (const boost::shared_ptr<IQRDRegion>& region : regions) {
        qrd_shared_array<int32_t> keys;
        region->GetFacesKeys(keys);
        for (const int32_t key : keys) ids.push_back(key);
    }
    return eOK;
}
