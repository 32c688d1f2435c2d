// The regions, and the initial conditions: the task file's own and one more
// for every region that lists faces.
#include <boost/shared_ptr.hpp>

#include <cstring>
#include <set>
#include <vector>

#include "QRDGuid.h"
#include "features/CInitialCondition.h"
#include "features/CRegion.h"
#include "project/CProject.h"
#include "project/FeatureCollectionReader.h"
#include "project/RegionReaders.h"

using qrd::detail::FeatureOutput;
using qrd::detail::FindSection;
using qrd::detail::OutputMode;
using qrd::detail::Section;
using qrd::detail::SolverBodyMap;
using qrd::detail::SolverFaceList;

namespace {

// Builds the regions, and the initial conditions from two sections in turn: their own, then the
// regions that have face keys. The index that Put returns for a condition is the one its bodies
// and faces are registered under, in a map and a list that both passes share. RegisterKeyBodies
// turns a key into a body where the database can resolve it. Bodies and faces reach the caller
// only after both passes are through.
const wchar_t kFacesKeys[] = L"Faces_Keys";

// The distinct GUIDs of the item's "BodiesIDs", in the order they first occur.
qrd_shared_array<_GUID> DistinctBodies(const CQRDProjectSettings& item) {
    std::vector<CQRDString> texts;
    item.GetStringList(L"BodiesIDs", texts);
    std::set<_GUID, qrd::detail::GuidByteLess> seen;
    qrd_shared_array<_GUID> guids;
    for (const CQRDString& text : texts) {
        const _GUID guid = guid_utils::BuildGUIDFromString(text.c_str());
        // The set only tells whether a GUID was met before; the array keeps the order. Texts for
        // A, B, A give A, B, and two texts that parse to the same GUID count once.
        if (seen.insert(guid).second) guids.push_back(guid);
    }
    return guids;
}

}  // namespace

void qrd::detail::RegisterKeyBodies(const CQRDProjectSettings& item,
                                    const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                                    int index, bool onlyKnownBodies, SolverBodyMap& bodies,
                                    SolverFaceList* faces) {
    std::vector<int> ids;
    item.GetIntList(kFacesKeys, ids);
    const std::set<int> noExclusion;
    for (const int id : ids) {
        _GUID body{};
        // Without a database no id can be resolved, so each one takes the face branch.
        if (geometryDb && geometryDb->ResolveBodyKey(id, body) == eOK)
            RegisterSolverBody(body, geometryDb, index, 0.0, onlyKnownBodies, bodies, true);
        else if (faces)
            RegisterSolverFace(index, id, noExclusion, false, *faces);
    }
}

int CProject::GetRegions(qrd_shared_array<boost::shared_ptr<IQRDRegion>>& regions,
                         const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb) {
    return qrd::detail::ReadFeatureCollection<CRegion, IQRDRegion>(
        m_rootSettings, L"RegionCollection", L"Region", geometryDb, regions, OutputMode::kAppend);
}

// Always 0: a missing section only leaves its conditions out.
int CProject::GetInitialConditions(
    const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb, bool onlyKnownBodies,
    qrd_shared_array<boost::shared_ptr<IQRDInitialCondition>>& conditions,
    qrd_shared_array<boost::shared_ptr<IQRDSlvBody>>& bodies,
    qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& faces) {
    FeatureOutput<IQRDInitialCondition> output(conditions, OutputMode::kReplace);
    SolverFaceList faceList;
    SolverBodyMap bodyMap;
    const std::set<int> noExclusion;

    const Section proper =
        FindSection(m_rootSettings, L"InitialConditionsCollection", L"InitialConditions");
    output.Begin(proper.items.size());
    for (const CQRDProjectSettings& item : proper.items) {
        const qrd_shared_array<_GUID> guids = DistinctBodies(item);
        const boost::shared_ptr<CInitialCondition> condition(
            new CInitialCondition(item, geometryDb, true));
        const int index = output.Put(condition);
        item.ReadBodySelection(geometryDb, index, onlyKnownBodies, bodyMap);
        // The item's exclusions and the faces of its bodies play no part.
        std::vector<int> ids;
        item.GetIntList(kFacesKeys, ids);
        // Ids are registered as faces directly here, without asking the database for a body as the
        // region pass does.
        for (const int id : ids) RegisterSolverFace(index, id, noExclusion, false, faceList);
        // The condition is still changed after Put; the output and this loop refer to the same
        // object.
        condition->SetBodies(guids);
    }

    // A region keeps its place in the list even where the one before it
    // listed no faces.
    const Section regions = FindSection(m_rootSettings, L"RegionCollection", L"Region");
    // The number of regions is an upper bound, since those without face keys are skipped below.
    output.Begin(regions.items.size());
    int position = 0;
    for (const CQRDProjectSettings& item : regions.items) {
        // Counted before the skip: if the first and third of three regions list faces, their
        // conditions get the region indices 0 and 2. This is not the index from Put, which numbers
        // conditions.
        const int regionIndex = position++;
        std::vector<int> ids;
        if (!item.GetIntList(kFacesKeys, ids) || ids.empty()) continue;
        const boost::shared_ptr<CInitialCondition> condition(
            new CInitialCondition(item, geometryDb, true));
        const int index = output.Put(condition);
        // The face list is passed along, so a key that names no body is kept as a face of this
        // condition.
        qrd::detail::RegisterKeyBodies(item, geometryDb, index, onlyKnownBodies, bodyMap,
                                       &faceList);
        condition->SetRegionIndex(regionIndex);
    }

    output.Finish();
    qrd::detail::HandOutFaces(faceList, faces);
    qrd::detail::HandOutBodies(bodyMap, bodies);
    return eOK;
}
