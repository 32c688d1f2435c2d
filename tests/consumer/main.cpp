// A host program built against the installed components only: it creates an
// engine, loads two overlapping boxes and computes; it asks the model's goal
// rules one question, reads the sample project's features of every
// collection with their solver faces and bodies, database items through their
// own interfaces, keeps the convergence options in an archive of its own,
// builds a settings node for an equation goal and catches the one error the
// model throws. Exits non-zero when an answer is wrong.
#include <boost/any.hpp>
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CQRDBasicArchive.h"
#include "TessellatedParts.h"
#include "engine/vexilcore.h"
#include "features/QRDLoadingFromConfig.h"
#include "features/QRDRuleUtils.h"
#include "project/IQRDProjectProperties.h"

namespace {

// Returns 0 when the engine reports a collision and 1 otherwise, the convention of the other
// checks here, so that main can combine the results bit by bit.
int CheckEngine() {
    Vexil_Engine* engine = vexilCreateEngine();
    assembly::Install(engine);
    // Two unit cubes, the second shifted by half an edge along each axis: their
    // faces cross and their volumes overlap.
    assembly::Part cube = assembly::Box(0, 0, 0, 0.5, 0.5, 0.5);
    Vexil_Set* set = assembly::CreateSet(engine, cube);
    // The addresses of these two integers are passed as the host's handles for the instances,
    // which keeps them distinct. They are locals of this function and so outlive the engine.
    int hostA = 0, hostB = 0;
    Vexil_Instance* a = nullptr;
    Vexil_Instance* b = nullptr;
    engine->createInstance(&hostA, set, &a, assembly::Placement(0, 0, 0).m);
    // With unit edges, offsets of 0.5, 0.3 and 0.2 leave a common volume of 0.5 by 0.7 by 0.8, so
    // the cubes overlap clearly and do not merely touch.
    engine->createInstance(&hostB, set, &b, assembly::Placement(0.5, 0.3, 0.2).m);
    // Starts as false so that a computation that reports nothing counts as a failed check.
    bool colliding = false;
    engine->ComputeCollision(CollisionInstancePairs, &colliding);
    vexilDeleteEngine(engine);
    std::printf("engine: two overlapping cubes %s\n", colliding ? "collide" : "do not collide");
    return colliding ? 0 : 1;
}

int CheckModel() {
    // The analysis window is half a travel of the flow.
    const double window = CQRDGoalUtils::GetAnalysisWindowLength();
    std::printf("model: analysis window length %g\n", window);
    // The exact comparison is sound because 0.5 has an exact binary representation.
    if (window != 0.5) return 1;

    boost::shared_ptr<IQRDProjectProperties> project = QRDLoadingFromConfig::Instance();
    if (!project) return 1;
    const wchar_t* text =
        L"consumer task\nversion 1\n<ProjectName value=\"Consumer\">\n<ProblemType value=\"4\">\n"
        L"</settings>\n";
    if (project->LoadFromText(text) != 0) return 1;
    // Starts at a value other than the expected 4, so the final comparison passes only if the
    // number was really read from the task text.
    unsigned problem = 0;
    if (project->GetProblemType(problem) != 0) return 1;
    std::printf("model: task text loaded, problem type %u\n", problem);
    return problem == 4 ? 0 : 1;
}

// --- the host's side of the model -------------------------------------------------

std::string Narrow(const CQRDString& text) { return CQRDStringA(text.c_str()).c_str(); }

// Comparing raw bytes is enough because a GUID structure is 16 bytes with no padding between its
// fields.
bool Same(const _GUID& a, const _GUID& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The sample's five bodies, six faces each from 1, 11, 21, 31 and 41.
const wchar_t* const kBodies[] = {
    L"A0000000-0000-0000-0000-000000000001", L"A0000000-0000-0000-0000-000000000002",
    L"A0000000-0000-0000-0000-000000000003", L"A0000000-0000-0000-0000-000000000004",
    L"A0000000-0000-0000-0000-000000000005"};

// A stand-alone face with made-up but predictable geometry: the measure grows with the id, so face
// 21 has 0.0021, and the normal is the unit vector along z for each face.
class HostFace : public IQRDTopolFace {
public:
    explicit HostFace(int id) : id_(id) {}
    double GetMeasure() override { return 1e-4 * id_; }
    void GetNormal(double& x, double& y, double& z) override {
        x = 0;
        y = 0;
        z = 1;
    }

private:
    int id_;
};

class HostBody : public IQRDTopolBody {};

// Answers the model's geometry questions from arithmetic on face ids instead of a real CAD model.
// Owner maps a face to its body's index and Find maps a GUID to the same index, so the two must
// agree with GetBodyFaceIds. Methods return 0 when the entity exists and 1 when it does not, and
// on 1 they leave their outputs unchanged.
class HostGeometry : public IQRDGeometryDatabase {
public:
    int GetFaceEntries(const int& id, qrd_shared_array<int32_t>& entries) override {
        return Entries(id, entries);
    }
    int GetOpeningFaceEntries(const int& id, qrd_shared_array<int32_t>& entries) override {
        return Entries(id, entries);
    }
    int GetFaceById(int id, boost::shared_ptr<IQRDTopolFace>& face) override { return Face(id, face); }
    int GetTopolFace(int id, boost::shared_ptr<IQRDTopolFace>& face) override { return Face(id, face); }
    int GetFaceWithBody(int id, boost::shared_ptr<IQRDTopolFace>& face, _GUID& body) override {
        if (Owner(id) < 0) return 1;
        body = guid_utils::BuildGUIDFromString(kBodies[Owner(id)]);
        // Face repeats the Owner test that has just passed, so it cannot fail after body has been
        // written.
        return Face(id, face);
    }
    int GetFaceBodyGUID(int id, _GUID& body) override {
        if (Owner(id) < 0) return 1;
        body = guid_utils::BuildGUIDFromString(kBodies[Owner(id)]);
        return 0;
    }
    int GetBodyFaceIds(const _GUID& body, qrd_shared_array<int32_t>& ids) override {
        const int b = Find(body);
        if (b < 0) return 1;
        ids.clear();
        // The inverse of Owner: body index 2 gives faces 21 to 26. Changing the numbering here
        // means changing Owner too.
        for (int i = 0; i < 6; ++i) ids.push_back(10 * b + 1 + i);
        return 0;
    }
    int GetBody(const _GUID& body, boost::shared_ptr<IQRDTopolBody>& object) override {
        if (Find(body) < 0) return 1;
        // Each call makes a new object, so two requests for one body give different pointers; the
        // GUID is what identifies a body.
        object = boost::make_shared<HostBody>();
        return 0;
    }
    int GetBodyEffectiveFlag(const _GUID& body, bool& flag) override {
        if (Find(body) < 0) return 1;
        flag = true;
        return 0;
    }
    int GetBodyGUIDByKey(int, _GUID&) override { return 1; }

private:
    // Ids run in blocks of ten with the first six used: 13 gives 12 % 10 = 2 and 12 / 10 = 1, the
    // second body, while 7 gives 6 and is refused. The lower bound matters because id 0 would give
    // a remainder of -1 and pass as body 0; the upper bound keeps 51 from giving index 5, past the
    // end of kBodies.
    static int Owner(int id) { return id >= 1 && id <= 46 && (id - 1) % 10 < 6 ? (id - 1) / 10 : -1; }
    static int Find(const _GUID& guid) {
        for (int b = 0; b < 5; ++b)
            if (Same(guid_utils::BuildGUIDFromString(kBodies[b]), guid)) return b;
        return -1;
    }
    // A face stands for itself: its entry list holds just its own id. The list is cleared first so
    // that an array used before does not keep old entries.
    static int Entries(int id, qrd_shared_array<int32_t>& entries) {
        if (Owner(id) < 0) return 1;
        entries.clear();
        entries.push_back(id);
        return 0;
    }
    static int Face(int id, boost::shared_ptr<IQRDTopolFace>& face) {
        if (Owner(id) < 0) return 1;
        face = boost::make_shared<HostFace>(id);
        return 0;
    }
};

template <class F>
using Array = qrd_shared_array<boost::shared_ptr<F>>;

// Every feature of one collection by name and GUID; the count it had.
template <class F>
std::size_t List(const char* collection, const Array<F>& features) {
    for (const boost::shared_ptr<F>& feature : features) {
        // Binding to the common base makes this template compile only for interfaces that can be
        // used as an IQRDFeature, and lets one loop print them all.
        const qrd_task_file::IQRDFeature& asFeature = *feature;
        CQRDString name;
        CQRDString guid;
        asFeature.GetName(name);
        asFeature.GetGUID(guid);
        std::printf("  %s: \"%s\" %s\n", collection, Narrow(name).c_str(), Narrow(guid).c_str());
    }
    return features.size();
}

// Mismatches are counted instead of ending the run, so one pass shows every wrong collection. The
// getters' status codes are not examined; a getter that leaves its array empty is noticed because
// each count passed to expect is above zero.
int CheckSampleFeatures(IQRDProjectProperties& project) {
    const boost::shared_ptr<IQRDGeometryDatabase> db = boost::make_shared<HostGeometry>();
    int failures = 0;
    auto expect = [&failures](const char* what, std::size_t got, std::size_t want) {
        if (got == want) return;
        std::printf("model: %s: %zu, expected %zu\n", what, got, want);
        ++failures;
    };

    Array<IQRDBoundaryCondition> bcs;
    Array<IQRDSlvFace> bcFaces;
    project.GetBoundaryConditions(db, bcs, bcFaces);
    expect("boundary conditions", List("boundary condition", bcs), 6);
    // The solver faces the conditions reach, by id, each with its features.
    std::string ids;
    for (const boost::shared_ptr<IQRDSlvFace>& face : bcFaces) {
        int id = 0;
        face->GetId(id);
        qrd_shared_array<int32_t> indices;
        face->GetFeatureIndices(indices);
        // A solver face is handed out because some condition reaches it, so one with no feature
        // index counts as wrong even if the number of faces is right.
        if (indices.empty()) ++failures;
        ids += " " + std::to_string(id);
    }
    std::printf("  solver faces of the conditions:%s\n", ids.c_str());
    expect("solver faces of the conditions", bcFaces.size(), 10);
    // An empty list has already been counted as a mismatch above; the guard only prevents indexing
    // into it.
    if (!bcs.empty()) {
        CQRDString guid;
        bcs[0]->GetGUID(guid);
        int type = -1;
        bcs[0]->GetFlowConditionsTypes(type);
        std::printf("  first condition %s of type %d\n", Narrow(guid).c_str(), type);
        if (Narrow(guid) != "BC000000-0000-0000-0000-000000000001") ++failures;
    }

    Array<IQRDFan> fans;
    Array<IQRDSlvFace> inlets, outlets;
    project.GetFans(db, fans, inlets, outlets);
    expect("fans", List("fan", fans), 1);
    Array<IQRDContResist> resistances;
    Array<IQRDSlvFace> resistanceFaces;
    project.GetContactResistances(db, resistances, resistanceFaces);
    expect("contact resistances", List("contact resistance", resistances), 1);
    Array<IQRDHeatPipe> pipes;
    project.GetHeatPipes(pipes, db);
    expect("heat pipes", List("heat pipe", pipes), 1);
    Array<IQRDPerforatedPlateFeature> plates;
    Array<IQRDSlvFace> plateFaces;
    project.GetPerforatedPlates(db, plates, plateFaces);
    expect("perforated plates", List("perforated plate", plates), 1);
    Array<IQRDRegion> regions;
    project.GetRegions(regions, db);
    expect("regions", List("region", regions), 2);
    Array<IQRDSurfaceSource> surfaceSources;
    Array<IQRDSlvFace> sourceFaces;
    project.GetSurfaceSources(db, surfaceSources, sourceFaces);
    expect("surface sources", List("surface source", surfaceSources), 1);
    Array<IQRDVolumeSource> volumeSources;
    Array<IQRDSlvBody> sourceBodies;
    project.GetVolumeSources(db, true, volumeSources, sourceBodies);
    // GetVolumeSources puts the task file's own sources and those made from heat exchangers into
    // one array, so this count covers both sections together.
    expect("volume sources", List("volume source", volumeSources), 2);
    Array<IQRDPorousFeature> porous;
    qrd_shared_array<CQRDString> media;
    Array<IQRDSlvBody> porousBodies;
    project.GetPorousFeatures(db, porous, media, porousBodies);
    expect("porous features", List("porous feature", porous), 1);
    Array<IQRDLed> leds;
    project.GetLEDs(leds, db);
    expect("LEDs", List("LED", leds), 2);
    Array<IQRDRadiationBC> radiation;
    Array<IQRDSlvFace> radiationFaces;
    project.GetRadiationBCs(db, radiation, radiationFaces);
    expect("radiation conditions", List("radiation condition", radiation), 3);
    Array<IQRDLocalMeshSettings> meshes;
    project.GetLocalMeshes(db, meshes);
    expect("local meshes", List("local mesh", meshes), 1);
    Array<IQRD1DHTChain> runs;
    project.GetMR1DHTRuns(db, runs);
    expect("1DHT runs", List("1DHT run", runs), 1);
    Array<IQRDBattery> batteries;
    project.GetBatteries(db, batteries);
    expect("batteries", List("battery", batteries), 1);
    Array<IQRDTracerStudy> studies;
    project.GetTracerStudies(db, studies);
    expect("tracer studies", List("tracer study", studies), 1);

    // The initial conditions with the solver bodies they reach: the housing.
    Array<IQRDInitialCondition> initial;
    Array<IQRDSlvBody> bodies;
    Array<IQRDSlvFace> initialFaces;
    project.GetInitialConditions(db, true, initial, bodies, initialFaces);
    expect("initial conditions", List("initial condition", initial), 2);
    expect("bodies of the initial conditions", bodies.size(), 1);
    // The body is compared only when there is one; a missing body has already been reported by the
    // count above.
    if (!bodies.empty()) {
        _GUID guid{};
        bodies[0]->GetGUID(guid);
        std::printf("  body of the initial conditions %s\n",
                    Narrow(CQRDString::BuildFromGUID(guid)).c_str());
        if (!Same(guid, guid_utils::BuildGUIDFromString(kBodies[0]))) ++failures;
    }

    // The project-level objects, and a goal of every kind seen as a feature.
    boost::shared_ptr<IQRDAmbientParameters> ambient;
    boost::shared_ptr<IQRDReferenceParameters> reference;
    project.GetAmbientParameters(ambient);
    project.GetReferenceParameters(db, reference);
    // CProject builds the reference parameters even when the task file has no such section, so a
    // null pointer is wrong whatever the sample holds.
    if (!ambient || !reference) ++failures;
    Array<IQRDGlobalGoal> goals;
    project.GetGlobalGoals(0, goals);
    // The goals are only printed; their count is not compared with an expected number.
    List("global goal", goals);
    std::printf("model: sample features listed, %d wrong\n", failures);
    // The count is reduced to 0 or 1 because the callers join results with a bitwise or and the
    // outcome becomes the exit code.
    return failures == 0 ? 0 : 1;
}

// A solid's conductivity and a gas's properties, found by GUID in their
// collections and read through the item interfaces the query gives.
int CheckDatabase() {
    boost::shared_ptr<IQRDProjectProperties> project = QRDLoadingFromConfig::Instance();
    // The table value is a flat list separated by backslashes and read in pairs: 300, 401, 400,
    // 393 makes two rows, 300 with 401 and 400 with 393, which is why two rows are expected below.
    const wchar_t* text =
        L"consumer database\nversion 1\n"
        L"<DB_Solids index=\"0\">\n<Solid index=\"0\">\n<Name value=\"Copper\">\n"
        L"<GUID value=\"5A000000-0000-0000-0000-000000000002\">\n"
        L"<HeatConValue value=\"401\">\n<HeatConTable value=\"300\\401\\400\\393\\\">\n"
        L"</Solid>\n</DB_Solids>\n"
        L"<DB_Gases index=\"0\">\n<Gas index=\"0\">\n<Name value=\"Air\">\n"
        L"<GUID value=\"F1000000-0000-0000-0000-000000000001\">\n"
        L"<HeatConValue value=\"0.0261\">\n<MolarMass value=\"0.02896\">\n"
        L"<IsentrIndex value=\"1.4\">\n</Gas>\n</DB_Gases>\n</settings>\n";
    if (!project || project->LoadFromText(text) != 0) return 1;

    boost::shared_ptr<IQRDEDBSolids> solids;
    if (project->GetDBSolids(solids) != 0 || !solids) return 1;
    boost::shared_ptr<IQRDEDBItem> item;
    // The GUID is asked for in lower case without hyphens although the text stores it in upper
    // case with them, so the lookup has to treat both spellings as the same item.
    if (solids->GetItem(L"5a000000000000000000000000000002", item) != 0) return 1;
    boost::shared_ptr<IQRDEDBSolid> solid;
    // The request carries the address of the typed pointer. Its exact type tells the item which
    // interface is wanted, and the answer is written through it, so the pointer must outlive the
    // call.
    boost::any solidRequest(&solid);
    if (item->QueryInterface(solidRequest) != 0 || !solid) return 1;
    double conductivity = 0;
    qrd_shared_array<double> t, k;
    if (solid->GetHeatConValue(conductivity) != 0 || solid->GetHeatConTable(t, k) != 0) return 1;
    std::printf("model: solid conductivity %g, %zu table rows\n", conductivity, t.size());

    boost::shared_ptr<IQRDEDBGases> gases;
    qrd_shared_array<boost::shared_ptr<IQRDEDBItem>> items;
    // The tests run from left to right and stop at the first failure, so the collection is used
    // only after GetDBGases has reported success, and items[0] below is read only when there is
    // exactly one item.
    if (project->GetDBGases(gases) != 0 || gases->GetItems(items) != 0 || items.size() != 1)
        return 1;
    boost::shared_ptr<IQRDEDBGas> gas;
    boost::any gasRequest(&gas);
    if (items[0]->QueryInterface(gasRequest) != 0 || !gas) return 1;
    CQRDString name;
    // The zeros serve as failure marks: the status codes of the getters below are ignored, but a
    // value left at zero fails the final comparison.
    double heat = 0, molar = 0, index = 0;
    gas->GetName(name);
    gas->GetHeatConValue(heat);
    gas->GetMolarMass(molar);
    gas->GetIsentrIndex(index);
    std::printf("model: gas %s: conductivity %g, molar mass %g, isentropic index %g\n",
                Narrow(name).c_str(), heat, molar, index);
    // Exact equality works here because a decimal text parsed to the nearest double gives the same
    // bits as the compiler's literal. Any rounding or unit conversion on the way would make the
    // check fail.
    return conductivity == 401 && t.size() == 2 && heat == 0.0261 && molar == 0.02896 &&
                   index == 1.4
               ? 0
               : 1;
}

// The convergence record kept in the host's own archive and read back.
int CheckConvergenceArchive(IQRDProjectProperties& project) {
    boost::shared_ptr<IQRDConvergenceOptions> convergence;
    if (project.GetConvergenceOptions(convergence) != 0 || !convergence) return 1;
    SConvergenceOptions options;
    if (convergence->GetOptions(options) != 0) return 1;
    // The added row guarantees a table that is not empty and ends in a known number, so the round
    // trip has something to prove even when the project stores no refinements.
    options.RefinementsTable.push_back(2.5);
    std::vector<unsigned char> bytes;
    {
        // The inner block ends the writing archive's life before the bytes are read, so the two
        // archives do not use the vector at the same time. The same serialize method then works in
        // both directions, depending on the archive it is given.
        CQRDBasicArchive out(bytes, true);
        if (!options.serialize(out)) return 1;
    }
    SConvergenceOptions back;
    CQRDBasicArchive in(bytes, false);
    if (!back.serialize(in)) return 1;
    std::printf("model: convergence options archived in %zu bytes, max iterations %d\n",
                bytes.size(), static_cast<int>(back.Numerical.MaxIter));
    // The sizes are compared first, which also protects the index: options holds at least the row
    // added above, so equal sizes mean that the last element exists.
    return back.RefinementsTable.size() == options.RefinementsTable.size() &&
                   back.RefinementsTable[back.RefinementsTable.size() - 1] == 2.5 &&
                   back.Numerical.MaxIter == options.Numerical.MaxIter
               ? 0
               : 1;
}

// An equation goal over a node the host built through the settings interface.
int CheckEquationGoal() {
    // The node is passed on as a raw pointer, so this shared pointer keeps it alive until the goal
    // has been questioned.
    const boost::shared_ptr<IQRDProjectSettings> node = QRDLoadingFromConfig::CreateSettings();
    if (!node) return 1;
    node->SetString(L"Name", CQRDString(L"Host goal"));
    node->SetString(L"Formula", CQRDString(L"{A}+{B}"));
    const boost::shared_ptr<IQRDEquationGoal> goal =
        QRDLoadingFromConfig::LoadEquationGoal(node.get(), {});
    if (!goal) return 1;
    CQRDString formula;
    if (goal->GetFormula(formula) != 0) return 1;
    std::printf("model: equation goal from the host's node: %s\n", Narrow(formula).c_str());
    // The formula must come back exactly as it was set, with the names in braces left unresolved.
    return Narrow(formula) == "{A}+{B}" ? 0 : 1;
}

// The one operation that throws: an entity the decoder does not know.
int CheckNetworkError() {
    boost::shared_ptr<IQRDProjectProperties> project = QRDLoadingFromConfig::Instance();
    const wchar_t* text =
        L"consumer network\nversion 1\n<OneD_Elements_Network_Features value=\"a &#65; b\">\n"
        L"</settings>\n";
    // Loading must succeed, since the text is refused only when the network is asked for. For that
    // reason the load stands outside the try block.
    if (project->LoadFromText(text) != 0) return 1;
    try {
        project->GetOneDElementsNetwork();
    } catch (const boost::property_tree::xml_parser::xml_parser_error& error) {
        std::printf("model: 1D network text refused: %s\n", error.what());
        // Here the exception is the right answer, so catching it returns success, and getting past
        // the try block returns failure. An exception of another type is not caught and would end
        // the program.
        return 0;
    }
    return 1;
}

int CheckSample(const char* path) {
    boost::shared_ptr<IQRDProjectProperties> project = QRDLoadingFromConfig::Instance();
    const std::string narrow(path);
    // Each byte becomes one wide character, which is correct for plain ASCII paths, so the
    // sample's path should contain nothing else.
    const std::wstring wide(narrow.begin(), narrow.end());
    if (!project || project->LoadFromFile(wide.c_str()) != 0) {
        std::printf("model: the sample %s did not load\n", path);
        return 1;
    }
    // The single bar is deliberate in effect: unlike a logical or, it runs both checks even when
    // the first one fails.
    return CheckSampleFeatures(*project) | CheckConvergenceArchive(*project);
}

}  // namespace

// The sample project's path is the one argument.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::printf("usage: consumer <sample task file>\n");
        // A wrong call gives 2, while a failed check gives 1, so a script can tell them apart.
        return 2;
    }
    // No check is skipped after a failure, and since each returns 0 or 1 the exit code is 0 only
    // if all six pass. The language does not fix the order in which the operands run, so no check
    // may depend on another having run before it.
    return CheckEngine() | CheckModel() | CheckSample(argv[1]) | CheckDatabase() |
           CheckEquationGoal() | CheckNetworkError();
}
