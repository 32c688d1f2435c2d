// The readers that only build one object per item and hand the objects out:
// no faces, no bodies, no filter.
#include <boost/shared_ptr.hpp>

#include "features/CExcelParameter.h"
#include "features/CLed.h"
#include "features/CLocalMeshFeature.h"
#include "features/CNetworkAsmFeature.h"
#include "features/CPorousFeature.h"
#include "features/CROMFeatures.h"
#include "features/CRegion.h"
#include "features/CUNMNA.h"
#include "project/CProject.h"
#include "project/FeatureCollectionReader.h"

using qrd::detail::FindSection;
using qrd::detail::OutputMode;
using qrd::detail::ReadFeatureCollection;
using qrd::detail::Section;

namespace {

typedef qrd_shared_array<boost::shared_ptr<IQRDLocalMeshSettings>> MeshArray;

// The readers whose array is emptied first: whatever the file holds, the
// array ends with exactly the new objects, and the status is 0.
template <class Class, class I>
int ReadEmptiedThenAppended(const CQRDProjectSettings& root, const wchar_t* collectionKey,
                            const wchar_t* itemKey,
                            const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                            qrd_shared_array<boost::shared_ptr<I>>& out) {
    // The read below appends, so without this line the objects of an earlier call would stay in
    // front of the new ones.
    out.clear();
    // The status of the read is dropped. A missing section and an empty one look the same to the
    // caller, who has only the size of the array to go by.
    ReadFeatureCollection<Class, I>(root, collectionKey, itemKey, geometryDb, out,
                                    OutputMode::kAppend);
    return eOK;
}

// Objects built from the node alone, appended; the section's own status.
template <class Class, class I>
int AppendNodeObjects(const CQRDProjectSettings& root, const wchar_t* collectionKey,
                      const wchar_t* itemKey, qrd_shared_array<boost::shared_ptr<I>>& out) {
    const Section section = FindSection(root, collectionKey, itemKey);
    // Leaves before the array is touched, so whatever the caller had in it is still there when the
    // section has no item list.
    if (!section.HasItemList()) return section.Status();
    // Room is made on top of the present size because the objects are appended: with 2 in the
    // array and 3 items in the file, space for 5 is reserved.
    out.reserve(out.size() + section.items.size());
    for (const CQRDProjectSettings& item : section.items)
        out.push_back(boost::shared_ptr<I>(new Class(item, true)));
    return eOK;
}

// The four local-mesh sections build the same class; only the keys differ.
int ReadLocalMeshes(const CQRDProjectSettings& root, const wchar_t* collectionKey,
                    const wchar_t* itemKey,
                    const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb, MeshArray& out) {
    // The class and the interface are named once here, so a change of the local-mesh class reaches
    // all four readers together.
    return ReadEmptiedThenAppended<CLocalMeshFeature, IQRDLocalMeshSettings>(
        root, collectionKey, itemKey, geometryDb, out);
}

}  // namespace

// Passes the read's own status on, unlike the readers that go through ReadEmptiedThenAppended, and
// leaves the handling of earlier content to the replace mode.
int CProject::GetMembranes(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                           qrd_shared_array<boost::shared_ptr<IQRDMembrane>>& membranes) {
    return ReadFeatureCollection<CMembraneFeature, IQRDMembrane>(
        m_rootSettings, L"MembraneCollection", L"Membrane", geometryDb, membranes,
        OutputMode::kReplace);
}

// The array comes before the database here, the reverse of GetMembranes; the mode and the status
// work the same way.
int CProject::GetPeltierElements(qrd_shared_array<boost::shared_ptr<IQRDPeltierElement>>& elements,
                                 const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb) {
    return ReadFeatureCollection<CPeltierElement, IQRDPeltierElement>(
        m_rootSettings, L"PeltierElementCollection", L"PeltierElement", geometryDb, elements,
        OutputMode::kReplace);
}

// A rotating region is built without the caller's database.
int CProject::GetRotateRegions(qrd_shared_array<boost::shared_ptr<IQRDRotationRegion>>& regions) {
    // The regions are added behind what the array already holds, so a caller that reuses an array
    // has to empty it first or it will hold the regions twice.
    return ReadFeatureCollection<CRotReg, IQRDRotationRegion>(
        m_rootSettings, L"RotateRegionCollection", L"RotateRegion",
        boost::shared_ptr<IQRDGeometryDatabase>(), regions, OutputMode::kAppend);
}

int CProject::GetNetworkAssemblies(
    const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
    qrd_shared_array<boost::shared_ptr<IQRDNetworkAssemblyFeature>>& assemblies) {
    // The result is eOK whatever the file holds; an empty array is the only sign that no assembly
    // was read.
    return ReadEmptiedThenAppended<CNetworkAsmFeature, IQRDNetworkAssemblyFeature>(
        m_rootSettings, L"Features_Network_Assembly", L"Network_Assembly", geometryDb, assemblies);
}

int CProject::GetPDoFROMs(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                          qrd_shared_array<boost::shared_ptr<IQRDPDoFROMFeature>>& roms) {
    // Earlier content of the array is dropped even when the file has no such section.
    return ReadEmptiedThenAppended<CPDoFROMFeat, IQRDPDoFROMFeature>(
        m_rootSettings, L"Features_PDoF_ROM", L"PDoF_ROM", geometryDb, roms);
}

int CProject::GetAdvancedPCBs(qrd_shared_array<boost::shared_ptr<IQRDUNMNA>>& pcbs) {
    // Here the section's status does reach the caller. The objects are appended, so a second call
    // with the same array adds every item again.
    return AppendNodeObjects<CUNMNA, IQRDUNMNA>(m_rootSettings, L"AdvancedPCBCollection",
                                                L"AdvancedPCB", pcbs);
}

// A collection without its item list is no error here.
int CProject::GetUserParameters(qrd_shared_array<boost::shared_ptr<IQRDExcelParam>>& parameters) {
    // Only the status is ignored: in a file without the list the array is not emptied, and
    // parameters from an earlier call remain in it.
    AppendNodeObjects<CExcelParameter, IQRDExcelParam>(m_rootSettings, L"UserParameterCollection",
                                                       L"UserParameter", parameters);
    return eOK;
}

int CProject::GetLocalMeshes(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                             MeshArray& meshes) {
    // The four readers from here on differ only in their keys. Each empties the caller's array, so
    // results of two of them cannot be gathered in one array by calling them in turn.
    return ReadLocalMeshes(m_rootSettings, L"Features_Local_Mesh", L"Local_Mesh", geometryDb,
                           meshes);
}

int CProject::GetFEMLocalMeshes(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                                MeshArray& meshes) {
    return ReadLocalMeshes(m_rootSettings, L"Features_FEM_Local_Mesh", L"FEM_Local_Mesh",
                           geometryDb, meshes);
}

int CProject::GetFEMMeshRegions(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                                MeshArray& regions) {
    // Regions are built as the same class as the local meshes, so the type of an object does not
    // show which section it came from; the caller has to keep the arrays apart.
    return ReadLocalMeshes(m_rootSettings, L"Features_FEM_Mesh_Region", L"FEM_Mesh_Region",
                           geometryDb, regions);
}

int CProject::GetEMLocalMeshes(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                               MeshArray& meshes) {
    // The collection key and the item key have to be changed as a pair, because the items are
    // looked up inside the collection found by the first.
    return ReadLocalMeshes(m_rootSettings, L"Features_EM_Local_Mesh", L"EM_Local_Mesh",
                           geometryDb, meshes);
}
