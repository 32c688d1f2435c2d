// The tracer studies, and the initial conditions, sources and wall conditions
// of one study.
#include <boost/shared_ptr.hpp>

#include "features/CTracerStudy.h"
#include "project/CProject.h"
#include "project/FeatureCollectionReader.h"
#include "project/RegionReaders.h"

using qrd::detail::FindSection;
using qrd::detail::OutputMode;
using qrd::detail::Section;
using qrd::detail::SolverBodyMap;

namespace {

// Tracer readers ask the database for every body.
constexpr bool kOnlyKnownBodies = true;

// Says what a reader records for a kept item: nothing, its body selection, or the selection and
// the bodies behind its face keys. The calls below pair kNone with a null body array and the other
// two with a real one.
enum class Registration { kNone, kBodies, kBodiesAndKeys };

// Appends the features of the study and registers what the reader's kind
// asks for. A kept feature's index is its position in the caller's array.
// The bodies are handed out only when the item list exists.
template <class Class, class I>
int ReadStudyFeatures(const CQRDProjectSettings& root, const wchar_t* collectionKey,
                      const wchar_t* itemKey,
                      const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                      const wchar_t* studyUuid, qrd_shared_array<boost::shared_ptr<I>>& out,
                      Registration registration,
                      qrd_shared_array<boost::shared_ptr<IQRDSlvBody>>* bodies) {
    // Comes before the section lookup, so a null study is an error even where the collection is
    // missing.
    if (!studyUuid) return eBadArgument;
    const Section section = FindSection(root, collectionKey, itemKey);
    // Both out and bodies stay as the caller passed them on this path.
    if (!section.HasItemList()) return section.Status();
    const CQRDString study(studyUuid);
    SolverBodyMap bodyMap;
    for (const CQRDProjectSettings& item : section.items) {
        // Built for every item, because the parent study is read from the feature. One that
        // belongs to another study is released at the end of its round.
        const boost::shared_ptr<Class> feature(new Class(item, geometryDb, true));
        CQRDString parent;
        feature->GetParentTracerStudyUUID(parent);
        // A skipped feature uses up no index: with two entries already in out and items of the
        // studies A, B, A, reading A gives the indices 2 and 3.
        if (!(parent == study)) continue;
        // Has to be taken before the push_back, while the size is still the place the feature will
        // get.
        const int index = static_cast<int>(out.size());
        out.push_back(feature);
        if (registration == Registration::kNone) continue;
        item.ReadBodySelection(geometryDb, index, kOnlyKnownBodies, bodyMap);
        // The null face list means that keys naming no body are dropped, as these readers have no
        // face output.
        if (registration == Registration::kBodiesAndKeys)
            qrd::detail::RegisterKeyBodies(item, geometryDb, index, kOnlyKnownBodies, bodyMap,
                                           nullptr);
    }
    // Runs once after the loop, also when no item belonged to the study; the map is then empty.
    if (bodies) qrd::detail::HandOutBodies(bodyMap, *bodies);
    return eOK;
}

}  // namespace

// A collection without its item list is no error here.
int CProject::GetTracerStudies(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                               qrd_shared_array<boost::shared_ptr<IQRDTracerStudy>>& studies) {
    qrd::detail::ReadFeatureCollection<CTracerStudy, IQRDTracerStudy>(
        m_rootSettings, L"TracerStudiesCollection", L"TracerStudy", geometryDb, studies,
        OutputMode::kAppend);
    return eOK;
}

// The only tracer reader whose bodies come from two places, the body selection and the face keys.
// Both are registered under the same index into one map.
int CProject::GetTracerInitialConditions(
    const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb, const wchar_t* studyUuid,
    qrd_shared_array<boost::shared_ptr<IQRDTracerInitialCondition>>& conditions,
    qrd_shared_array<boost::shared_ptr<IQRDSlvBody>>& bodies) {
    return ReadStudyFeatures<CTracerInitialCondition, IQRDTracerInitialCondition>(
        m_rootSettings, L"TracerInitialConditionCollection", L"TracerInitialCondition",
        geometryDb, studyUuid, conditions, Registration::kBodiesAndKeys, &bodies);
}

// Hands out sources alone. A kind that gathers bodies must not be combined with the null array, or
// the bodies would reach nobody.
int CProject::GetTracerSurfaceSources(
    const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb, const wchar_t* studyUuid,
    qrd_shared_array<boost::shared_ptr<IQRDTracerSurfaceSource>>& sources) {
    return ReadStudyFeatures<CTracerSurfaceSource, IQRDTracerSurfaceSource>(
        m_rootSettings, L"TracerSurfaceSourcesCollection", L"TracerSurfaceSource", geometryDb,
        studyUuid, sources, Registration::kNone, nullptr);
}

// Registers the body selection only; face keys of a volume source are not looked at, unlike those
// of an initial condition.
int CProject::GetTracerVolumeSources(
    const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb, const wchar_t* studyUuid,
    qrd_shared_array<boost::shared_ptr<IQRDTracerVolumeSource>>& sources,
    qrd_shared_array<boost::shared_ptr<IQRDSlvBody>>& bodies) {
    return ReadStudyFeatures<CTracerVolumeSource, IQRDTracerVolumeSource>(
        m_rootSettings, L"TracerVolumeSourcesCollection", L"TracerVolumeSource", geometryDb,
        studyUuid, sources, Registration::kBodies, &bodies);
}

// Matching conditions are appended, so a second call with the same array adds them again. Clear
// the array first if it is reused for another study.
int CProject::GetTracerWallConditions(
    const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb, const wchar_t* studyUuid,
    qrd_shared_array<boost::shared_ptr<IQRDTracerWallCondition>>& conditions) {
    return ReadStudyFeatures<CTracerWallCondition, IQRDTracerWallCondition>(
        m_rootSettings, L"TracerWallConditionCollection", L"TracerWallCondition", geometryDb,
        studyUuid, conditions, Registration::kNone, nullptr);
}
