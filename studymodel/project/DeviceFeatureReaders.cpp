// Contact resistances (heat pipes included), heat pipes, batteries, IGBTs,
// LEDs and film conditions.
#include <boost/shared_ptr.hpp>

#include <set>
#include <vector>

#include "features/C1DHTChain.h"
#include "features/CBatteryFeature.h"
#include "features/CContResist.h"
#include "features/CExcelParameter.h"
#include "features/CLed.h"
#include "project/CProject.h"
#include "project/FeatureCollectionReader.h"

using qrd::detail::FaceSelection;
using qrd::detail::FeatureOutput;
using qrd::detail::FindSection;
using qrd::detail::OutputMode;
using qrd::detail::ReadFeatureCollection;
using qrd::detail::ReadSectionFeatures;
using qrd::detail::Section;
using qrd::detail::SectionState;
using qrd::detail::SolverFaceList;

namespace {

// A heat pipe's contact: a contact resistance of this type between solids.
constexpr int kHeatPipeContactType = 2;
// Its conductance per unit area, and the conductance the contact gets.
constexpr int kHeatPipeConductance = 1131;
constexpr int kContactConductance = 1090;

// The contact of one heat pipe on its inner faces; none without parameter
// 1131, so the next contact takes the index.
void AddHeatPipeContact(const CQRDProjectSettings& item,
                        const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                        FeatureOutput<IQRDContResist>& output, SolverFaceList& list) {
    // The item is const, so the contact type is set on a copy, and before the contact is
    // constructed from that node.
    CQRDProjectSettings node(item);
    node.SetInt(L"ContactResistanceType", kHeatPipeContactType);
    const boost::shared_ptr<CContResist> contact(new CContResist(node, geometryDb, true));
    contact->SetContCondSolidSolidOnly(true);
    boost::shared_ptr<IQRDExcelParam> conductance;
    // Leaving before NextIndex and before any face is registered means a skipped heat pipe adds
    // nothing to either output.
    if (contact->FindExcelParam(kHeatPipeConductance, conductance) != eOK) return;
    double perArea = 0.0;
    conductance->GetValue(perArea);

    // Taken before the faces are registered, since they carry the index of the contact that Put
    // adds at the end. Nothing else may be put in between.
    const int index = output.NextIndex();
    const std::set<int> noExclusion;
    std::vector<int> innerFaces;
    node.GetIntList(L"InFaces", innerFaces);
    double area = 0.0;
    // Without a geometry database no face is registered and the area stays 0, so the contact is
    // still added, with a conductance of 0.
    if (geometryDb) {
        for (const int id : innerFaces) {
            boost::shared_ptr<IQRDTopolFace> face;
            // A face that cannot be found is left out of both the list and the area. An id listed
            // twice in "InFaces" adds its area twice.
            if (geometryDb->GetFace(id, face) != eOK || !face) continue;
            RegisterSolverFace(index, id, noExclusion, false, list);
            area += face->GetMeasure();
        }
    }
    CQRDProjectSettings parameter;
    parameter.SetInt(L"ExcelParameterType", kContactConductance);
    // The per-area value becomes a total over the inner faces found: 500 per unit area on faces of
    // 0.02 and 0.03 gives 500 * 0.05 = 25.
    parameter.SetDouble(L"ExcelParameterValue", perArea * area);
    contact->SetExcelParam(kContactConductance, CQRDString(),
                           boost::shared_ptr<IQRDExcelParam>(new CExcelParameter(parameter, true)));
    output.Put(contact);
}

}  // namespace

// The last section present decides the status; both outputs are always
// replaced.
int CProject::GetContactResistances(
    const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
    qrd_shared_array<boost::shared_ptr<IQRDContResist>>& resistances,
    qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& faces) {
    // A project with neither section keeps this eOK.
    int status = eOK;
    SolverFaceList list;
    // One output and one face list serve both sections, so the heat pipe contacts continue the
    // numbering of the ordinary ones. Reading the sections in the other order would change the
    // indices that the faces refer to.
    FeatureOutput<IQRDContResist> output(resistances, OutputMode::kReplace);
    const Section contacts =
        FindSection(m_rootSettings, L"ContactResistanceCollection", L"ContactResistance");
    ReadSectionFeatures<CContResist, IQRDContResist>(contacts, geometryDb, output,
                                                     {FaceSelection{&list, L"Faces_Keys", true}});
    if (contacts.Present()) status = contacts.Status();

    const Section heatPipes = FindSection(m_rootSettings, L"HeatPipeCollection", L"HeatPipe");
    // Here an empty item list counts as a missing one.
    if (heatPipes.Present()) status = heatPipes.state == SectionState::kRead ? eOK : eNotFound;
    for (const CQRDProjectSettings& item : heatPipes.items)
        AddHeatPipeContact(item, geometryDb, output, list);

    // Both sections must have put their contacts before the output is finished and the collected
    // faces are handed out.
    output.Finish();
    qrd::detail::HandOutFaces(list, faces);
    return status;
}

// The items read here as CHeatPipe are the same ones GetContactResistances turns into contacts, so
// a change to the section's names or layout has to be made for both. This is the one reader in the
// file that uses kResize.
int CProject::GetHeatPipes(qrd_shared_array<boost::shared_ptr<IQRDHeatPipe>>& heatPipes,
                           const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb) {
    return ReadFeatureCollection<CHeatPipe, IQRDHeatPipe>(
        m_rootSettings, L"HeatPipeCollection", L"HeatPipe", geometryDb, heatPipes,
        OutputMode::kResize);
}

int CProject::GetBatteries(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                           qrd_shared_array<boost::shared_ptr<IQRDBattery>>& batteries) {
    // The first template argument is the concrete class built from each item, the second the
    // interface the caller's array holds. The status is passed on as it comes, as in the IGBT, LED
    // and film condition readers.
    return ReadFeatureCollection<CBatteryFeature, IQRDBattery>(
        m_rootSettings, L"BatteryCollection", L"Battery", geometryDb, batteries,
        OutputMode::kReplace);
}

int CProject::GetIGBTs(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                       qrd_shared_array<boost::shared_ptr<IQRDIGBT>>& igbts) {
    return ReadFeatureCollection<CIGBTFeature, IQRDIGBT>(m_rootSettings, L"IGBTCollection",
                                                         L"IGBT", geometryDb, igbts,
                                                         OutputMode::kReplace);
}

// As in GetHeatPipes, the output comes before the geometry database; the battery, IGBT and film
// condition getters take them the other way round.
int CProject::GetLEDs(qrd_shared_array<boost::shared_ptr<IQRDLed>>& leds,
                      const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb) {
    return ReadFeatureCollection<CLed, IQRDLed>(m_rootSettings, L"LEDCollection", L"LED",
                                                geometryDb, leds, OutputMode::kReplace);
}

int CProject::GetFilmConditions(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                                qrd_shared_array<boost::shared_ptr<IQRDFilmCondition>>& conditions) {
    return ReadFeatureCollection<CFilmCondition, IQRDFilmCondition>(
        m_rootSettings, L"FilmConditionCollection", L"FilmCondition", geometryDb, conditions,
        OutputMode::kReplace);
}
