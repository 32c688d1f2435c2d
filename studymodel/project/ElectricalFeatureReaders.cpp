// The electrical analysis's contacts, sources and elements.
#include "features/CElectricalElement.h"
#include "project/CProject.h"
#include "project/FeatureCollectionReader.h"

using qrd::detail::BodySelection;
using qrd::detail::FaceSelection;
using qrd::detail::FeatureOutput;
using qrd::detail::FindSection;
using qrd::detail::OutputMode;
using qrd::detail::ReadSectionFeatures;
using qrd::detail::Section;
using qrd::detail::SectionState;

// Contacts fill the array in resize mode, sources are appended after them;
// each feature's faces and bodies carry its position in the array. The last
// section present decides the status; faces and bodies are always replaced.
int CProject::GetElectricalContacts(
    const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
    qrd_shared_array<boost::shared_ptr<IQRDElectricalContactFeature>>& contacts,
    qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& faces,
    qrd_shared_array<boost::shared_ptr<IQRDSlvBody>>& bodies) {
    typedef IQRDElectricalContactFeature I;
    int status = eOK;
    qrd::detail::SolverFaceList list;
    qrd::detail::SolverBodyMap map;
    const BodySelection bodySelection{&map, false};

    const Section contactSection =
        FindSection(m_rootSettings, L"ElectricalContactCollection", L"ElectricalContact");
    FeatureOutput<I> resized(contacts, OutputMode::kResize);
    ReadSectionFeatures<CElectricalContact, I>(contactSection, geometryDb, resized,
                                               {FaceSelection{&list, L"Faces_Keys", true}},
                                               &bodySelection);
    if (contactSection.Present()) status = contactSection.Status();

    // A source's faces come from its list only, not from its bodies.
    const Section sources =
        FindSection(m_rootSettings, L"ElectricalSourceCollection", L"ElectricalSource");
    FeatureOutput<I> appended(contacts, OutputMode::kAppend);
    ReadSectionFeatures<CElectricalContact, I>(sources, geometryDb, appended,
                                               {FaceSelection{&list, L"Faces_Keys", false}},
                                               &bodySelection);
    // Here an empty item list counts as a missing one.
    if (sources.Present()) status = sources.state == SectionState::kRead ? eOK : eNotFound;

    qrd::detail::HandOutFaces(list, faces);
    qrd::detail::HandOutBodies(map, bodies);
    return status;
}

int CProject::GetElectricalElements(
    const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
    qrd_shared_array<boost::shared_ptr<IQRDElectricalElement>>& elements) {
    return qrd::detail::ReadFeatureCollection<CElectricalElement, IQRDElectricalElement>(
        m_rootSettings, L"ElectricalElementCollection", L"ElectricalElement", geometryDb, elements,
        OutputMode::kReplace);
}
