// A small host of the project model: it loads the task file named on the
// command line and prints what the project holds: its name and analysis
// switches, every feature collection with the features' names, the goals of
// each kind, the solids, fluids and PCBs of its database and the fluids the
// project uses.
//
//   qrd_project_summary <task file>
//
// The host has no geometry of its own here: its geometry database knows no
// face and no body, so the readers hand out the features without faces.
#include <boost/locale/encoding_utf.hpp>
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <cstdio>
#include <string>
#include <vector>

#include "edb/EDBCollections.h"
#include "features/C1DHTChain.h"
#include "features/CBatteryFeature.h"
#include "features/CBoundaryCondition.h"
#include "features/CContResist.h"
#include "features/CElectricalElement.h"
#include "features/CFEMFeatures.h"
#include "features/CFan.h"
#include "features/CInitialCondition.h"
#include "features/CLed.h"
#include "features/CLocalMeshFeature.h"
#include "features/CNetworkAsmFeature.h"
#include "features/CPorousFeature.h"
#include "features/CROMFeatures.h"
#include "features/CRadiationBC.h"
#include "features/CRegion.h"
#include "features/CResultsTranslationBC.h"
#include "features/CSource.h"
#include "features/CTracerStudy.h"
#include "features/CUNMNA.h"
#include "features/IQRDGoal.h"
#include "project/IQRDProjectProperties.h"

namespace {

typedef boost::shared_ptr<IQRDGeometryDatabase> Geometry;
template <class T>
using Array = qrd_shared_array<boost::shared_ptr<T>>;

// A geometry database without geometry: every lookup fails.
class EmptyGeometry : public IQRDGeometryDatabase {
  public:
    // Zero means success to the callers in this program, so 1 reports a failed lookup. The output
    // arguments are left as they came in.
    int GetFaceEntries(const int&, qrd_shared_array<int32_t>&) override { return 1; }
    int GetOpeningFaceEntries(const int&, qrd_shared_array<int32_t>&) override { return 1; }
    int GetFaceById(int, boost::shared_ptr<IQRDTopolFace>&) override { return 1; }
    int GetTopolFace(int, boost::shared_ptr<IQRDTopolFace>&) override { return 1; }
    int GetFaceWithBody(int, boost::shared_ptr<IQRDTopolFace>&, _GUID&) override { return 1; }
    int GetFaceBodyGUID(int, _GUID&) override { return 1; }
    int GetBodyFaceIds(const _GUID&, qrd_shared_array<int32_t>&) override { return 1; }
    int GetBody(const _GUID&, boost::shared_ptr<IQRDTopolBody>&) override { return 1; }
    int GetBodyEffectiveFlag(const _GUID&, bool&) override { return 1; }
    int GetBodyGUIDByKey(int, _GUID&) override { return 1; }
};

// The width of wchar_t decides whether the input is read as UTF-16 or UTF-32. Sequences that are
// not valid are skipped by the default conversion method, so a damaged name comes out shorter
// instead of throwing.
std::string Utf8(const CQRDString& text) {
    return boost::locale::conv::utf_to_utf<char>(std::wstring(text.c_str()));
}

// A failed getter is kept apart from a false one: with a nonzero status, value is ignored.
const char* YesNo(int status, bool value) {
    if (status != 0) return "not set";
    return value ? "yes" : "no";
}

// Two fans named A and B print as "fans (2): A, B"; an empty list prints as "fans (0)" without a
// colon, so an empty collection still shows up in the summary.
void PrintNames(const char* label, const std::vector<std::string>& names) {
    std::printf("  %s (%zu)", label, names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        std::printf("%s%s", i == 0 ? ": " : ", ", names[i].c_str());
    std::printf("\n");
}

// --- project -----------------------------------------------------------------

void PrintProject(IQRDProjectProperties& project) {
    CQRDString name;
    const int named = project.GetProjectName(name);
    // The temporary string from Utf8 lives until the end of the full printf call, so its c_str
    // pointer may be used here but must not be stored for later.
    std::printf("Project: %s\n", named == 0 ? Utf8(name).c_str() : "(no name)");

    // Pairs a label with a member function pointer, which works because the getters in the table
    // share one signature. Another switch of that shape needs only one more row.
    struct Switch {
        const char* label;
        int (IQRDProjectProperties::*get)(bool&);
    };
    const Switch switches[] = {
        {"transient", &IQRDProjectProperties::GetTransient},
        {"gravitation", &IQRDProjectProperties::GetGravitation},
        {"heat transfer", &IQRDProjectProperties::GetHeatTransfer},
        {"heat transfer in solids only", &IQRDProjectProperties::GetHeatTransferInSolidsOnly},
        {"compressibility", &IQRDProjectProperties::GetCompressibility},
        {"radiation", &IQRDProjectProperties::GetRadiationEnabled},
        {"solar radiation", &IQRDProjectProperties::GetSolarRadiationEnabled},
        {"Joule heating", &IQRDProjectProperties::GetJouleHeating},
    };
    std::printf("Analysis:\n");
    for (const Switch& s : switches) {
        // Declared inside the loop so that a getter which leaves its argument alone cannot show
        // the value of the switch before it.
        bool value = false;
        const int status = (project.*s.get)(value);
        std::printf("  %s: %s\n", s.label, YesNo(status, value));
    }
    // These getters return the value itself instead of a status, so they stay out of the table and
    // have no "not set" case.
    std::printf("  fluid flow: %s\n", project.GetFluidFlow() ? "yes" : "no");
    std::printf("  flow analysis: %s\n", project.GetIsFlowAnalysis() ? "yes" : "no");
    std::printf("  electromagnetism: %s\n", project.GetElectromagnetism() ? "yes" : "no");
    std::printf("  FEM analysis type: %d\n", project.GetFEMAnalysisType());
}

// --- features ----------------------------------------------------------------

template <class F>
void PrintFeatures(const char* label, const Array<F>& features) {
    std::vector<std::string> names;
    for (const boost::shared_ptr<F>& feature : features) {
        CQRDString name;
        // The call goes through the common base, so one form of GetName serves every feature type,
        // whatever F declares under that name. The entry is dereferenced directly and must not be
        // null.
        static_cast<const qrd_task_file::IQRDFeature&>(*feature).GetName(name);
        // The placeholder keeps a feature without a name visible, so the list has as many entries
        // as the count in front of it.
        names.push_back(name.IsEmpty() ? "(unnamed)" : Utf8(name));
    }
    PrintNames(label, names);
}

typedef IQRDProjectProperties P;
typedef Array<IQRDSlvFace> Faces;

// Readers of the interface's common shapes: the database first or the array
// first, with or without faces.
template <class F>
void List(P& p, const Geometry& db, const char* label, int (P::*get)(const Geometry&, Array<F>&)) {
    // The compiler picks the overload and deduces F from the getter's own signature, so a caller
    // passes just its address; a getter of a shape not covered here fails to compile. The status
    // is dropped, and what gets printed is whatever the array holds after the call.
    Array<F> f;
    (p.*get)(db, f);
    PrintFeatures(label, f);
}
template <class F>
void List(P& p, const Geometry& db, const char* label, int (P::*get)(Array<F>&, const Geometry&)) {
    Array<F> f;
    (p.*get)(f, db);
    PrintFeatures(label, f);
}
template <class F>
void List(P& p, const Geometry& db, const char* label,
          int (P::*get)(const Geometry&, Array<F>&, Faces&)) {
    Array<F> f;
    // Needed only to satisfy the getter's signature; the faces are released on return without
    // being read.
    Faces faces;
    (p.*get)(db, f, faces);
    PrintFeatures(label, f);
}
template <class F>
void List(P& p, const Geometry&, const char* label, int (P::*get)(Array<F>&)) {
    // The database parameter is unnamed because this shape has no use for it. It stays in the
    // signature so that every call to List looks the same.
    Array<F> f;
    (p.*get)(f);
    PrintFeatures(label, f);
}

void PrintFeatureCollections(IQRDProjectProperties& p, const Geometry& db) {
    typedef Array<IQRDSlvBody> Bodies;
    // Receiving arrays for the getters that List does not cover. Several calls below share them
    // and nothing here reads them, so no output may come to depend on what they hold.
    Faces faces, moreFaces;
    Bodies bodies;
    std::printf("Features:\n");
    List(p, db, "boundary conditions", &P::GetBoundaryConditions);
    {
        // A getter with two face arrays matches no List overload, so it is called by hand. The
        // braces give each such block its own f with its own element type.
        Array<IQRDFan> f;
        p.GetFans(db, f, faces, moreFaces);
        PrintFeatures("fans", f);
    }
    List(p, db, "regions", &P::GetRegions);
    {
        Array<IQRDInitialCondition> f;
        p.GetInitialConditions(db, false, f, bodies, faces);
        PrintFeatures("initial conditions", f);
    }
    List(p, db, "surface sources", &P::GetSurfaceSources);
    {
        Array<IQRDVolumeSource> f;
        p.GetVolumeSources(db, false, f, bodies);
        PrintFeatures("volume sources", f);
    }
    List(p, db, "contact resistances", &P::GetContactResistances);
    List(p, db, "perforated plates", &P::GetPerforatedPlates);
    {
        Array<IQRDPorousFeature> f;
        // Filled by the getter next to the features and then dropped; only the features' names are
        // printed.
        qrd_shared_array<CQRDString> media;
        p.GetPorousFeatures(db, f, media, bodies);
        PrintFeatures("porous media", f);
    }
    List(p, db, "membranes", &P::GetMembranes);
    List(p, db, "zooming conditions", &P::GetZoomingBCs);
    List(p, db, "radiation conditions", &P::GetRadiationBCs);
    {
        Array<IQRDRadiationSource> f;
        // The getter takes the kind as a number. Only kind 1 is asked for, which is why the label
        // names it.
        p.GetRadiationSources(db, 1, f, faces);
        PrintFeatures("radiation sources of kind 1", f);
    }
    List(p, db, "rotating regions", &P::GetRotateRegions);
    List(p, db, "heat pipes", &P::GetHeatPipes);
    List(p, db, "LEDs", &P::GetLEDs);
    List(p, db, "Peltier elements", &P::GetPeltierElements);
    List(p, db, "batteries", &P::GetBatteries);
    List(p, db, "IGBTs", &P::GetIGBTs);
    {
        Array<IQRDElectricalContactFeature> f;
        p.GetElectricalContacts(db, f, faces, bodies);
        PrintFeatures("electrical contacts", f);
    }
    List(p, db, "electrical elements", &P::GetElectricalElements);
    List(p, db, "film conditions", &P::GetFilmConditions);
    List(p, db, "1DHT runs", &P::GetMR1DHTRuns);
    List(p, db, "network assemblies", &P::GetNetworkAssemblies);
    List(p, db, "reduced-order models", &P::GetPDoFROMs);
    List(p, db, "advanced PCBs", &P::GetAdvancedPCBs);
    List(p, db, "local meshes", &P::GetLocalMeshes);
    List(p, db, "FEM local meshes", &P::GetFEMLocalMeshes);
    List(p, db, "FEM mesh regions", &P::GetFEMMeshRegions);
    List(p, db, "EM local meshes", &P::GetEMLocalMeshes);
    List(p, db, "FEM conditions", &P::GetFEMBCs);
    List(p, db, "FEM contacts", &P::GetFEMContacts);
    List(p, db, "tracer studies", &P::GetTracerStudies);
}

// --- goals -------------------------------------------------------------------

template <class G>
void PrintGoals(const char* label, const Array<G>& goals) {
    std::vector<std::string> names;
    for (const boost::shared_ptr<G>& goal : goals) {
        CQRDString name;
        // Unlike in PrintFeatures, an empty name gets no placeholder and only the type in brackets
        // is shown.
        goal->GetName(name);
        unsigned type = 0;
        const bool typed = goal->GetGoalType(type) == 0;
        // An equation goal has no type of its own.
        const std::string shown = typed && type != 4294967295u ? std::to_string(type) : "none";
        names.push_back(Utf8(name) + " [type " + shown + "]");
    }
    PrintNames(label, names);
}

void PrintAllGoals(IQRDProjectProperties& p, const Geometry& db) {
    constexpr int kEveryAnalysis = 0;
    std::printf("Goals:\n");
    // Each kind of goal has its own interface type and so its own array. The calls are written out
    // because their arguments differ: surface and volume goals also take the geometry and an array
    // for faces or bodies, which stays unread, and equation goals take no analysis number.
    Array<IQRDGlobalGoal> global;
    p.GetGlobalGoals(kEveryAnalysis, global);
    PrintGoals("global", global);
    Array<IQRDSurfaceGoal> surface;
    Array<IQRDSlvFace> faces;
    p.GetSurfaceGoals(kEveryAnalysis, db, surface, faces);
    PrintGoals("surface", surface);
    Array<IQRDVolumeGoal> volume;
    Array<IQRDSlvBody> bodies;
    p.GetVolumeGoals(kEveryAnalysis, db, false, volume, bodies);
    PrintGoals("volume", volume);
    Array<IQRDPointGoal> point;
    p.GetPointGoals(kEveryAnalysis, point);
    PrintGoals("point", point);
    Array<IQRDNodalGoal> nodal;
    p.GetNodalGoals(kEveryAnalysis, nodal);
    PrintGoals("nodal", nodal);
    Array<IQRDEquationGoal> equation;
    p.GetEquationGoals(equation);
    PrintGoals("equation", equation);
}

// --- database ----------------------------------------------------------------

// The items of one collection; nothing when the project has no such section.
template <class C>
Array<IQRDEDBItem> ItemsOf(IQRDProjectProperties& p,
                           int (IQRDProjectProperties::*get)(boost::shared_ptr<C>&)) {
    Array<IQRDEDBItem> items;
    boost::shared_ptr<C> collection;
    // Both tests are needed before the dereference: the status reports a failed getter, and the
    // pointer check covers a success that delivers no collection. In either case the array is
    // returned empty.
    if ((p.*get)(collection) == 0 && collection) {
        // GetItems is called through the base shared by the collections, so one template serves
        // them all. The items are held by shared pointers and stay valid after the local
        // collection pointer is gone.
        static_cast<IQRDEDBItemsCollection&>(*collection).GetItems(items);
    }
    return items;
}

std::vector<std::string> NamesOf(const Array<IQRDEDBItem>& items) {
    std::vector<std::string> names;
    for (const boost::shared_ptr<IQRDEDBItem>& item : items) {
        CQRDString name;
        item->GetName(name);
        names.push_back(Utf8(name));
    }
    return names;
}

void PrintDatabase(IQRDProjectProperties& p) {
    std::printf("Database:\n");
    PrintNames("solids", NamesOf(ItemsOf(p, &P::GetDBSolids)));

    // Every fluid section, in the order the project lists its fluids.
    Array<IQRDEDBItem> fluids;
    // The braced list lives as long as the loop, so binding a reference to its elements is sound.
    // All seven sections are read before the first pass begins.
    for (const Array<IQRDEDBItem>& section :
         {ItemsOf(p, &P::GetDBSteams), ItemsOf(p, &P::GetDBRealGases), ItemsOf(p, &P::GetDBGases),
          ItemsOf(p, &P::GetDBLiquids), ItemsOf(p, &P::GetDBNNLiquids),
          ItemsOf(p, &P::GetDBCompLiquids), ItemsOf(p, &P::GetDBCombustibles)}) {
        // The sections are merged into one array because it is used twice: for the list of fluids
        // just below and for the search by GUID further down.
        for (const boost::shared_ptr<IQRDEDBItem>& item : section) fluids.push_back(item);
    }
    PrintNames("fluids", NamesOf(fluids));
    PrintNames("PCBs", NamesOf(ItemsOf(p, &P::GetDBPCBs)));

    // The project's fluids by GUID, named from the database.
    qrd_shared_array<CQRDString> guids;
    p.GetProjectFluids(guids);
    std::vector<std::string> used;
    for (const CQRDString& guid : guids) {
        // Starts as the GUID itself, so a fluid that the project uses but the database lacks is
        // still listed, by its GUID.
        std::string shown = Utf8(guid);
        for (const boost::shared_ptr<IQRDEDBItem>& item : fluids) {
            CQRDString own;
            item->GetGUID(own);
            // Case is ignored because the same GUID may be written with upper or lower case hex
            // digits.
            if (own.CompareNoCase(guid.c_str()) != 0) continue;
            CQRDString name;
            item->GetName(name);
            shown = Utf8(name);
            // The first match wins, so if two sections held the same GUID, the order of the
            // sections above would decide which name is shown.
            break;
        }
        used.push_back(shown);
    }
    std::printf("Project fluids:\n");
    PrintNames("used", used);
}

}  // namespace

// Returns 2 for wrong usage, 1 when the task file cannot be loaded and 0 otherwise. A collection
// that fails to load later does not change the exit code, since its status is not passed on.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qrd_project_summary <task file>\n");
        return 2;
    }
    // The argument is taken as UTF-8, whatever the locale of the process.
    const std::wstring path = boost::locale::conv::utf_to_utf<wchar_t>(std::string(argv[1]));
    const boost::shared_ptr<IQRDProjectProperties> project = QRDLoadingFromConfig::Instance();
    // The null test has to come first, as the load is called through the pointer. Everything
    // printed below relies on this load having succeeded.
    if (!project || project->LoadFromFile(path.c_str()) != 0) {
        std::fprintf(stderr, "qrd_project_summary: cannot open task file %s\n", argv[1]);
        return 1;
    }
    // One empty database serves both the features and the goals; it holds no state, so the order
    // of those calls does not matter to it.
    const Geometry geometry = boost::make_shared<EmptyGeometry>();
    PrintProject(*project);
    PrintFeatureCollections(*project, geometry);
    PrintAllGoals(*project, geometry);
    PrintDatabase(*project);
    return 0;
}
