// Perforated plates, surface sources and zooming conditions on faces, and
// porous features on bodies with the GUIDs of the database's porous media.
#include <boost/shared_ptr.hpp>

#include <cstddef>

#include "edb/EDBCollections.h"
#include "features/CPorousFeature.h"
#include "features/CResultsTranslationBC.h"
#include "features/CSource.h"
#include "project/CProject.h"
#include "project/FeatureCollectionReader.h"

using qrd::detail::BodySelection;
using qrd::detail::FaceSelection;
using qrd::detail::FeatureOutput;
using qrd::detail::FindSection;
using qrd::detail::HandOutBodies;
using qrd::detail::HandOutFaces;
using qrd::detail::OutputMode;
using qrd::detail::ReadSectionFeatures;
using qrd::detail::Section;
using qrd::detail::SolverBodyMap;
using qrd::detail::SolverFaceList;

namespace {

// A face reader in resize mode: each item's "Faces_Keys", with the faces of
// its bodies, under the item's index.
template <class Class, class I>
int ReadFaceFeatures(const CQRDProjectSettings& root, const wchar_t* collectionKey,
                     const wchar_t* itemKey,
                     const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                     qrd_shared_array<boost::shared_ptr<I>>& features,
                     qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& faces) {
    // An absent section or one without an item list ends the call with the section's own status,
    // before either output array has been touched.
    const Section section = FindSection(root, collectionKey, itemKey);
    if (!section.HasItemList()) return section.Status();
    SolverFaceList list;
    FeatureOutput<I> output(features, OutputMode::kResize);
    // The selection keeps the address of the local face list, so that list has to outlive this
    // call; the faces gathered in it are handed out only afterwards.
    ReadSectionFeatures<Class, I>(section, geometryDb, output,
                                  {FaceSelection{&list, L"Faces_Keys", true}});
    output.Finish();
    HandOutFaces(list, faces);
    return eOK;
}

}  // namespace

// Only the concrete class is spelled out; the other template argument is deduced from the output
// array, here and in the next two getters.
int CProject::GetPerforatedPlates(
    const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
    qrd_shared_array<boost::shared_ptr<IQRDPerforatedPlateFeature>>& plates,
    qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& faces) {
    return ReadFaceFeatures<CPerforatedPlate>(m_rootSettings, L"PerforatedPlateCollection",
                                              L"PerforatedPlate", geometryDb, plates, faces);
}

int CProject::GetSurfaceSources(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                                qrd_shared_array<boost::shared_ptr<IQRDSurfaceSource>>& sources,
                                qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& faces) {
    return ReadFaceFeatures<CSurfaceSource>(m_rootSettings, L"SurfaceSourceCollection",
                                            L"SurfaceSource", geometryDb, sources, faces);
}

int CProject::GetZoomingBCs(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                            qrd_shared_array<boost::shared_ptr<IQRDResultsTranslationBC>>& bcs,
                            qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& faces) {
    return ReadFaceFeatures<CResultsTranslationBC>(m_rootSettings, L"ZoomingBCCollection",
                                                   L"ZoomingBC", geometryDb, bcs, faces);
}

// Fills the GUID list from the database first and reads the features second, so the two outputs
// can be in different states when the call ends early.
int CProject::GetPorousFeatures(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                                qrd_shared_array<boost::shared_ptr<IQRDPorousFeature>>& features,
                                qrd_shared_array<CQRDString>& porousMediumGuids,
                                qrd_shared_array<boost::shared_ptr<IQRDSlvBody>>& bodies) {
    const Section section =
        FindSection(m_rootSettings, L"PorousFeatureCollection", L"PorousFeature");
    // A project without the section is a success here, with all three outputs left as the caller
    // passed them.
    if (!section.Present()) return eOK;

    boost::shared_ptr<IQRDEDBPorousCollection> media;
    // From here on the database is required: the eDatabaseNotFound of a missing DB_PorousMedia
    // section reaches the caller as eFailed, and so does an empty collection.
    if (GetDBPorousMedia(media) != eOK || !media) return eFailed;
    qrd_shared_array<boost::shared_ptr<IQRDEDBItem>> items;
    if (media->GetItems(items) != eOK || items.empty()) return eFailed;
    // One entry per medium at the medium's own index; a null item leaves an empty text instead of
    // shifting the ones after it.
    porousMediumGuids.resize(items.size());
    for (std::size_t k = 0; k < items.size(); ++k) {
        // Declared inside the loop so that an item that gives no GUID cannot inherit the text of
        // the one before.
        CQRDString guid;
        if (items[k]) items[k]->GetGUID(guid);
        porousMediumGuids[k] = guid;
    }

    // By now the GUID list is filled, so eNotFound comes with valid GUIDs but with features and
    // bodies untouched.
    if (!section.HasItemList()) return eNotFound;
    SolverBodyMap map;
    // The selection points at the local map, which must stay alive until HandOutBodies has emptied
    // it into the caller's array; no face selections are passed.
    const BodySelection selection{&map, true};
    FeatureOutput<IQRDPorousFeature> output(features, OutputMode::kResize);
    ReadSectionFeatures<CPorousFeature, IQRDPorousFeature>(section, geometryDb, output, {},
                                                           &selection);
    output.Finish();
    HandOutBodies(map, bodies);
    return eOK;
}
