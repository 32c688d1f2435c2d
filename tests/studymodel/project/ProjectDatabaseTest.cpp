// The project's database collections and its questions over the solid, PCB
// and fluid sections.
#include <gtest/gtest.h>

#include <boost/shared_ptr.hpp>

#include <functional>
#include <string>
#include <vector>

#include "CQRDString.h"
#include "edb/EDBCollections.h"
#include "studymodel/project/ProjectTestSupport.h"

namespace {

// The sections in kKinds each have their own collection class; this common base lets one table and
// one loop handle them together.
typedef boost::shared_ptr<IQRDEDBItemsCollection> Collection;
typedef std::function<int(IQRDProjectProperties&, Collection&)> Getter;

// Calls the getter with the caller's pointer already holding `in`.
template <class C>
Getter Get(int (IQRDProjectProperties::*get)(boost::shared_ptr<C>&)) {
    // A typed getter takes a typed pointer by reference, so the base pointer is cast down first.
    // The cast gives null when inOut is empty or holds another class.
    return [get](IQRDProjectProperties& project, Collection& inOut) {
        boost::shared_ptr<C> typed = boost::dynamic_pointer_cast<C>(inOut);
        const int status = (project.*get)(typed);
        // Written back whatever the status was, so a getter that leaves its pointer alone leaves
        // inOut on the same object, and one that clears or replaces it shows here too.
        inOut = typed;
        return status;
    };
}

struct Kind {
    const wchar_t* section;
    const wchar_t* tag;
    Getter get;
};

// The row order sets the GUIDs in EverySection: DB_Gases gets 1 and DB_IVCurves, the 22nd row,
// gets 22. GetDBRadiationSpectrums has no row because it answers eOK even without a section, which
// the missing-section test would reject. The item tag does not follow from the section name: the
// last six rows keep the DB_ prefix in the tag, the others drop it.
const Kind kKinds[] = {
    {L"DB_Gases", L"Gas", Get(&IQRDProjectProperties::GetDBGases)},
    {L"DB_Liquids", L"Liquid", Get(&IQRDProjectProperties::GetDBLiquids)},
    {L"DB_Steams", L"Steam", Get(&IQRDProjectProperties::GetDBSteams)},
    {L"DB_NNLiquids", L"NNLiquid", Get(&IQRDProjectProperties::GetDBNNLiquids)},
    {L"DB_CompLiquids", L"CompLiquid", Get(&IQRDProjectProperties::GetDBCompLiquids)},
    {L"DB_RealGases", L"RealGas", Get(&IQRDProjectProperties::GetDBRealGases)},
    {L"DB_Solids", L"Solid", Get(&IQRDProjectProperties::GetDBSolids)},
    {L"DB_FanCurves", L"FanCurve", Get(&IQRDProjectProperties::GetDBFanCurves)},
    {L"DB_ElResistances", L"ElResistance", Get(&IQRDProjectProperties::GetDBElResistances)},
    {L"DB_PorousMedia", L"PorousMedium", Get(&IQRDProjectProperties::GetDBPorousMedia)},
    {L"DB_PCBs", L"PCB", Get(&IQRDProjectProperties::GetDBPCBs)},
    {L"DB_PerforatedPlates", L"PerforatedPlate", Get(&IQRDProjectProperties::GetDBPerforatedPlates)},
    {L"DB_ContactConductances", L"ContactConductance",
     Get(&IQRDProjectProperties::GetDBContactConductances)},
    {L"DB_Peltiers", L"Peltier", Get(&IQRDProjectProperties::GetDBPeltiers)},
    {L"DB_Combustibles", L"Combustible", Get(&IQRDProjectProperties::GetDBCombustibles)},
    {L"DB_RadiativeMedia", L"RadiativeMedium", Get(&IQRDProjectProperties::GetDBRadiativeMedia)},
    {L"DB_Tracers", L"DB_Tracer", Get(&IQRDProjectProperties::GetDBTracers)},
    {L"DB_LEDs", L"DB_LED", Get(&IQRDProjectProperties::GetDBLEDs)},
    {L"DB_Membranes", L"DB_Membrane", Get(&IQRDProjectProperties::GetDBMembranes)},
    {L"DB_Batteries", L"DB_Battery", Get(&IQRDProjectProperties::GetDBBatteries)},
    {L"DB_IGBTs", L"DB_IGBT", Get(&IQRDProjectProperties::GetDBIGBTs)},
    {L"DB_IVCurves", L"DB_IVCurve", Get(&IQRDProjectProperties::GetDBIVCurves)},
};

// Pads the number to the twelve digits of a GUID's last group, so 12 ends in 000000000012. A
// 32-bit int has at most eleven characters, sign included, so the pad length cannot go below zero;
// a negative number would put its minus sign among the digits.
std::wstring GuidText(int n) {
    std::wstring tail = std::to_wstring(n);
    return L"00000000-0000-0000-0000-" + std::wstring(12 - tail.size(), L'0') + tail;
}

// An empty GUID or name leaves the attribute out altogether instead of writing an empty one, which
// is how the tests below build items without either. Anything in extra comes before both.
std::wstring DbItem(const std::wstring& tag, int index, const std::wstring& guid,
                    const std::wstring& name, const std::wstring& extra = L"") {
    std::wstring body = extra;
    if (!guid.empty()) body += Attribute(L"GUID", guid);
    if (!name.empty()) body += Attribute(L"Name", name);
    return Element(tag, index, body);
}

// Every section with one item named after it; a second "DB_Gases" node.
std::wstring EverySection() {
    std::wstring body;
    int n = 1;
    for (const Kind& kind : kKinds)
        body += Element(kind.section, 0, DbItem(kind.tag, 0, GuidText(n++), kind.section));
    // Its GUID, 99, stays clear of the 1 to 22 handed out in the loop, and its different name
    // shows up if a getter serves or merges the second node.
    body += Element(L"DB_Gases", 1, DbItem(L"Gas", 0, GuidText(99), L"second node"));
    return body;
}

std::vector<std::wstring> ItemNames(const Collection& collection) {
    std::vector<std::wstring> names;
    qrd_shared_array<boost::shared_ptr<IQRDEDBItem>> items;
    // A null collection and a failed GetItems both give an empty list, so the caller's comparison
    // fails with a readable difference instead of the test crashing on a null pointer.
    if (!collection || collection->GetItems(items) != eOK) return names;
    for (const auto& item : items) {
        // Declared inside the loop so that an item whose GetName writes nothing cannot repeat the
        // name of the item before it.
        CQRDString name;
        item->GetName(name);
        names.emplace_back(name.c_str());
    }
    return names;
}

TEST(ProjectDatabase, EveryGetterServesTheFirstNodeOfItsSection) {
    const auto project = LoadedProject(EverySection());
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(testing::Message() << std::string(kind.section, kind.section + wcslen(kind.section)));
        Collection collection;
        ASSERT_EQ(kind.get(*project, collection), eOK);
        EXPECT_EQ(ItemNames(collection), std::vector<std::wstring>{kind.section});
    }
}

TEST(ProjectDatabase, AMissingSectionGives20AndLeavesThePointer) {
    const auto full = LoadedProject(EverySection());
    const auto empty = LoadedProject(L"");
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(testing::Message() << std::string(kind.section, kind.section + wcslen(kind.section)));
        // The pointer is filled from the full project first: with an empty one, a getter that
        // leaves it alone could not be told from one that clears it. The object also has to be of
        // the right class, or the cast inside Get would turn it into null.
        Collection held;
        ASSERT_EQ(kind.get(*full, held), eOK);
        Collection passed = held;
        EXPECT_EQ(kind.get(*empty, passed), eDatabaseNotFound);
        EXPECT_EQ(passed.get(), held.get());
    }
}

TEST(ProjectDatabase, ACollectionOutlivesAReload) {
    const auto project = LoadedProject(Element(L"DB_Gases", 0, DbItem(L"Gas", 0, GuidText(1), L"old")));
    boost::shared_ptr<IQRDEDBGases> gases;
    ASSERT_EQ(project->GetDBGases(gases), eOK);
    // The same project object is loaded a second time while gases still points at the collection
    // from the first load.
    ASSERT_EQ(project->LoadFromText(
                  TaskText(Element(L"DB_Gases", 0, DbItem(L"Gas", 0, GuidText(2), L"new"))).c_str()),
              eOK);
    EXPECT_EQ(ItemNames(gases), std::vector<std::wstring>{L"old"});
    boost::shared_ptr<IQRDEDBGases> fresh;
    ASSERT_EQ(project->GetDBGases(fresh), eOK);
    EXPECT_EQ(ItemNames(fresh), std::vector<std::wstring>{L"new"});
}

TEST(ProjectDatabase, SpectraAreFollowedByTheRadiatingLeds) {
    std::wstring leds;
    // One LED per flag, led0 to led4. Only 1 and -3 put their LED among the spectra, so a non-zero
    // number counts, negative too, while 0, text that is not a number and a missing attribute do
    // not.
    const wchar_t* flags[] = {L"1", L"0", L"-3", L"word", nullptr};
    int i = 0;
    for (const wchar_t* flag : flags) {
        const std::wstring extra = flag ? Attribute(L"RadiationProperties", flag) : L"";
        // The GUIDs run from 10 to 14, apart from the 1 and 2 of the spectra, so GuidText(12)
        // below is led2 and GuidText(11) is led1, whose flag is 0.
        leds += DbItem(L"DB_LED", i, GuidText(10 + i), L"led" + std::to_wstring(i), extra);
        ++i;
    }
    const auto project = LoadedProject(
        Element(L"DB_RadiationSpectrums", 0,
                DbItem(L"DB_RadiationSpectrum", 0, GuidText(1), L"s0") +
                    DbItem(L"DB_RadiationSpectrum", 1, GuidText(2), L"s1")) +
        Element(L"DB_LEDs", 0, leds));
    boost::shared_ptr<IQRDEDBRadiationSpectrums> spectra;
    ASSERT_EQ(project->GetDBRadiationSpectrums(spectra), eOK);
    EXPECT_EQ(ItemNames(spectra), (std::vector<std::wstring>{L"s0", L"s1", L"led0", L"led2"}));
    // An LED is found by its GUID like any spectrum.
    boost::shared_ptr<IQRDEDBItem> item;
    EXPECT_EQ(spectra->GetItem(GuidText(12).c_str(), item), eOK);
    EXPECT_EQ(spectra->GetItem(GuidText(11).c_str(), item), eDatabaseNotFound);

    const auto onlyLeds = LoadedProject(Element(L"DB_LEDs", 0, leds));
    // spectra still holds the first project's collection here, so the call must replace it. The
    // radiating LEDs are listed even without a DB_RadiationSpectrums section.
    ASSERT_EQ(onlyLeds->GetDBRadiationSpectrums(spectra), eOK);
    EXPECT_EQ(ItemNames(spectra), (std::vector<std::wstring>{L"led0", L"led2"}));
}

TEST(ProjectDatabase, SpectraWithoutEitherSectionAnswer20) {
    const auto project = LoadedProject(L"");
    boost::shared_ptr<IQRDEDBRadiationSpectrums> spectra;
    // Unlike the getters in kKinds, this one succeeds and hands out a collection with nothing
    // behind it; not-found comes only from the questions put to that collection.
    ASSERT_EQ(project->GetDBRadiationSpectrums(spectra), eOK);
    ASSERT_TRUE(spectra);
    qrd_shared_array<boost::shared_ptr<IQRDEDBItem>> items;
    EXPECT_EQ(spectra->GetItems(items), eDatabaseNotFound);
    boost::shared_ptr<IQRDEDBItem> item;
    EXPECT_EQ(spectra->GetItem(GuidText(1).c_str(), item), eDatabaseNotFound);
}

TEST(ProjectDatabase, SolidsEntryCountCountsMapEntries) {
    struct Case {
        const char* what;
        std::wstring body;
        int count;
    };
    // The count is of distinct names directly inside the section, not of solids: three Solid items
    // share one tag and make 1, while Version, Ids, Solid and Other make 4.
    const Case cases[] = {
        {"no section", L"", 0},
        {"one item list of three solids", Element(L"DB_Solids", 0,
                                                  DbItem(L"Solid", 0, GuidText(1), L"a") +
                                                      DbItem(L"Solid", 1, GuidText(2), L"b") +
                                                      DbItem(L"Solid", 2, GuidText(3), L"c")),
         1},
        {"an attribute, a list attribute and two item lists",
         Element(L"DB_Solids", 0,
                 Attribute(L"Version", L"2") + L"<Ids size=\"2\"> 1 2 </Ids>\n" +
                     DbItem(L"Solid", 0, GuidText(1), L"a") + DbItem(L"Other", 0, L"", L"x")),
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts at -1 so that the expected 0 for a missing section has to be written by the call.
        int count = -1;
        EXPECT_EQ(LoadedProject(c.body)->GetDBSolidsEntryCount(count), eOK);
        EXPECT_EQ(count, c.count);
    }
}

const wchar_t kSolidGuid[] = L"00000000-0000-0000-0000-0000000000A1";
const wchar_t kPcbGuid[] = L"00000000-0000-0000-0000-0000000000B1";
const wchar_t kNamelessGuid[] = L"00000000-0000-0000-0000-0000000000A2";

std::wstring Solids() {
    return Element(L"DB_Solids", 0,
                   DbItem(L"Solid", 0, kSolidGuid, L"copper") + DbItem(L"Solid", 1, kNamelessGuid, L""));
}
std::wstring Pcbs() { return Element(L"DB_PCBs", 0, DbItem(L"PCB", 0, kPcbGuid, L"board")); }

TEST(ProjectDatabase, SolidNameByGuid) {
    struct Case {
        const char* what;
        std::wstring body;
        std::wstring guid;
        int status;
        std::wstring name;  // what name holds after the call, "before" passed
    };
    // Two built-in GUIDs are answered with no database at all, the first one given in lower case.
    // A PCB lookup without solids gives eFailed although the board is there, and so does an
    // unknown GUID when there are no PCBs. With both sections present, an unmatched, empty or
    // malformed GUID gives eDatabaseNotFound and leaves name alone; the nameless solid gives the
    // same status but does empty name.
    const Case cases[] = {
        {"two-resistor model, lower case, no database", L"",
         L"040321a6-3067-4f6a-bc4c-3ec2b130cdbf", eOK, L"Two-Resistor Component"},
        {"heat pipe", L"", L"69E92321-AD74-4636-8209-F441831E4DCE", eOK, L"Heat Pipe"},
        {"a solid", Solids() + Pcbs(), kSolidGuid, eOK, L"copper"},
        {"a PCB", Solids() + Pcbs(), kPcbGuid, eOK, L"board"},
        {"a PCB without solids", Pcbs(), kPcbGuid, eFailed, L"before"},
        {"solids without PCBs, unknown GUID", Solids(), kPcbGuid, eFailed, L"before"},
        {"unknown GUID", Solids() + Pcbs(), L"00000000-0000-0000-0000-0000000000C1",
         eDatabaseNotFound, L"before"},
        {"a solid without a name", Solids() + Pcbs(), kNamelessGuid, eDatabaseNotFound, L""},
        {"empty text", Solids() + Pcbs(), L"", eDatabaseNotFound, L"before"},
        {"malformed text", Solids() + Pcbs(), L"not a guid", eDatabaseNotFound, L"before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CQRDString name(L"before");
        EXPECT_EQ(LoadedProject(c.body)->GetSolidNameByGUID(CQRDString(c.guid.c_str()), name),
                  c.status);
        EXPECT_EQ(std::wstring(name.c_str()), c.name);
    }
}

std::vector<std::wstring> Texts(const qrd_shared_array<CQRDString>& texts) {
    std::vector<std::wstring> out;
    for (const CQRDString& text : texts) out.emplace_back(text.c_str());
    return out;
}

TEST(ProjectDatabase, SolidGuidsListSolidsThenPcbs) {
    // The GUIDs come back as raw text, so s-1 passes although it is no GUID. The repeat is kept,
    // the solid without a GUID is skipped and the PCB follows the solids. The old entry must be
    // gone: the call replaces the list rather than adding to it.
    const auto project = LoadedProject(
        Element(L"DB_Solids", 0,
                DbItem(L"Solid", 0, L"s-1", L"a") + DbItem(L"Solid", 1, L"", L"no guid") +
                    DbItem(L"Solid", 2, L"s-1", L"dup")) +
        Pcbs());
    qrd_shared_array<CQRDString> guids;
    guids.push_back(CQRDString(L"old"));
    ASSERT_EQ(project->GetSolidGUIDs(guids), eOK);
    EXPECT_EQ(Texts(guids), (std::vector<std::wstring>{L"s-1", L"s-1", kPcbGuid}));
}

TEST(ProjectDatabase, SolidGuidsNeedBothSections) {
    // Each body has just one of the two sections, and either gap makes the call fail with the
    // caller's list unchanged.
    for (const std::wstring& body : {Solids(), Pcbs()}) {
        qrd_shared_array<CQRDString> guids;
        guids.push_back(CQRDString(L"as passed"));
        EXPECT_EQ(LoadedProject(body)->GetSolidGUIDs(guids), eDatabaseNotFound);
        EXPECT_EQ(Texts(guids), std::vector<std::wstring>{L"as passed"});
    }
}

// Each list a test asks for is also checked against GetProjectFluidsCount, so the two answers
// cannot drift apart. The checks are EXPECT because ASSERT works only in functions that return
// void.
std::vector<std::wstring> Fluids(IQRDProjectProperties& project) {
    qrd_shared_array<CQRDString> guids;
    EXPECT_EQ(project.GetProjectFluids(guids), eOK);
    int count = -1;
    EXPECT_EQ(project.GetProjectFluidsCount(count), eOK);
    EXPECT_EQ(count, static_cast<int>(guids.size()));
    return Texts(guids);
}

std::wstring Marked(const std::wstring& tag, int index, const std::wstring& guid,
                    const wchar_t* marked) {
    return DbItem(tag, index, guid, L"", marked ? Attribute(L"Marked", marked) : L"");
}

TEST(ProjectDatabase, FluidListSkipsMarkedItemsAndKeepsSectionOrder) {
    // Liquids are written first and steams after gases, yet the answer runs steams, gases,
    // liquids, so the order does not come from the text. A Marked value of 1 or 7 drops an item;
    // 0, the word yes and a missing attribute keep it. The gas without a GUID is skipped, and
    // shared appears twice because a gas and a liquid both carry it.
    const auto project = LoadedProject(
        Element(L"DB_Liquids", 0, Marked(L"Liquid", 0, L"shared", nullptr)) +
        Element(L"DB_Gases", 0,
                Marked(L"Gas", 0, L"g-marked", L"1") + Marked(L"Gas", 1, L"g-zero", L"0") +
                    Marked(L"Gas", 2, L"g-word", L"yes") + Marked(L"Gas", 3, L"g-none", nullptr) +
                    Marked(L"Gas", 4, L"", L"0") + Marked(L"Gas", 5, L"shared", L"0")) +
        Element(L"DB_Steams", 0, Marked(L"Steam", 0, L"steam", nullptr)) +
        Element(L"DB_Combustibles", 0, Marked(L"Combustible", 0, L"fuel", L"7")) +
        Element(L"DB_Solids", 0, Marked(L"Solid", 0, L"not a fluid", nullptr)));
    EXPECT_EQ(Fluids(*project), (std::vector<std::wstring>{L"steam", L"g-zero", L"g-word",
                                                           L"g-none", L"shared", L"shared"}));
}

TEST(ProjectDatabase, FluidListIsBuiltOncePerLoad) {
    const auto project = QRDLoadingFromConfig::Instance();
    // Asked before any load: an empty list, which the first load discards.
    EXPECT_TRUE(Fluids(*project).empty());
    ASSERT_EQ(project->LoadFromText(
                  TaskText(Element(L"DB_Gases", 0, Marked(L"Gas", 0, L"first", nullptr))).c_str()),
              eOK);
    EXPECT_EQ(Fluids(*project), std::vector<std::wstring>{L"first"});
    // A second load must drop the list built for the first: the answer is second alone, not first
    // and second.
    ASSERT_EQ(project->LoadFromText(
                  TaskText(Element(L"DB_Liquids", 0, Marked(L"Liquid", 0, L"second", nullptr)))
                      .c_str()),
              eOK);
    EXPECT_EQ(Fluids(*project), std::vector<std::wstring>{L"second"});
    EXPECT_TRUE(Fluids(*LoadedProject(L"")).empty());
}

}  // namespace
