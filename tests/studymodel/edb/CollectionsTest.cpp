// The collections: section keys and tags, lookup by GUID value, listing, and
// the independence of what they hand out.
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "EdbTestSupport.h"
#include "edb/EDBCollections.h"

using namespace edb_test;

namespace {

// Runs the section collections over databases built in memory, mostly reaching items as a caller
// does: by GUID text or by listing. One generated task text holds every row of kSections, and
// CheckSection takes one collection type and one row through listing, lookup and interface query.
// The later tests use small hand-made gas sections for duplicate, absent, malformed and null
// GUIDs, for index gaps and for empty lists. Throughout, status 0 means delivered and 20 means
// nothing found, and the outputs are preset so that an unwanted write shows. The last tests check
// that results do not depend on the collection or on the node they came from.
const wchar_t* const kGuid = L"1B4E28BA-2FA1-11D2-883F-0016D3CCA427";

// The item must not be null, since it is dereferenced at once. A failing status is only recorded,
// so the caller still gets whatever text the getter left and goes on.
std::wstring NameOf(const boost::shared_ptr<IQRDEDBItem>& item) {
    CQRDString name;
    EXPECT_EQ(item->GetName(name), 0);
    return name.c_str();
}

// The GUID of item i of section row r.
std::wstring RowGuid(int row, int item) {
    // The text is 36 characters plus the terminator, so 40 is enough as long as row and item stay
    // within two digits. Row 7, item 2 ends in "0702"; decimal digits are also valid hexadecimal
    // ones, so each result is a well-formed GUID.
    wchar_t text[40];
    std::swprintf(text, 40, L"1B4E28BA-2FA1-11D2-883F-0016D3CC%02d%02d", row, item);
    return text;
}

// Expected key and item tag of one section. A row's position in kSections counts as well: it goes
// into the item names and GUIDs, and the calls of CheckSection must follow the same order.
struct SectionRow {
    const wchar_t* key;
    const wchar_t* tag;
};

// The 23 sections, as the task file names them.
const SectionRow kSections[] = {
    {L"DB_Batteries", L"DB_Battery"},
    {L"DB_Combustibles", L"Combustible"},
    {L"DB_CompLiquids", L"CompLiquid"},
    {L"DB_ContactConductances", L"ContactConductance"},
    {L"DB_ElResistances", L"ElResistance"},
    {L"DB_FanCurves", L"FanCurve"},
    {L"DB_Gases", L"Gas"},
    {L"DB_IGBTs", L"DB_IGBT"},
    {L"DB_IVCurves", L"DB_IVCurve"},
    {L"DB_LEDs", L"DB_LED"},
    {L"DB_Liquids", L"Liquid"},
    {L"DB_Membranes", L"DB_Membrane"},
    {L"DB_NNLiquids", L"NNLiquid"},
    {L"DB_PCBs", L"PCB"},
    {L"DB_Peltiers", L"Peltier"},
    {L"DB_PerforatedPlates", L"PerforatedPlate"},
    {L"DB_PorousMedia", L"PorousMedium"},
    {L"DB_RadiationSpectrums", L"DB_RadiationSpectrum"},
    {L"DB_RadiativeMedia", L"RadiativeMedium"},
    {L"DB_RealGases", L"RealGas"},
    {L"DB_Solids", L"Solid"},
    {L"DB_Steams", L"Steam"},
    {L"DB_Tracers", L"DB_Tracer"},
};

// The tag in its other form: without "DB_" where it has it, with it where not.
std::wstring OtherTagForm(const std::wstring& tag) {
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // "DB_Battery" becomes "Battery" and "Gas" becomes "DB_Gas".
    return tag.rfind(L"DB_", 0) == 0 ? tag.substr(3) : L"DB_" + tag;
}

// One task text with every section: two items each, and a third under the
// tag's other form, which is no item of the section.
CQRDProjectSettings Database() {
    std::wstring text = L"database of every kind\nversion 1\n";
    for (int r = 0; r < static_cast<int>(std::size(kSections)); ++r) {
        const std::wstring key = kSections[r].key;
        const std::wstring tag = kSections[r].tag;
        text += L"<" + key + L" index=\"0\">\n";
        for (int i = 1; i <= 2; ++i) {
            // Node indices count from 0 while names and GUIDs count from 1: in row 0, i = 1 writes
            // index 0, name "0-1" and a GUID ending in "0001".
            text += L"<" + tag + L" index=\"" + std::to_wstring(i - 1) + L"\">\n";
            text += L"<Name value=\"" + std::to_wstring(r) + L"-" + std::to_wstring(i) + L"\">\n";
            text += L"<GUID value=\"" + RowGuid(r, i) + L"\">\n</" + tag + L">\n";
        }
        const std::wstring other = OtherTagForm(tag);
        // The third node carries a valid GUID of its own, so a lookup that misses it does so
        // because of the tag and not because the GUID is unusable.
        text += L"<" + other + L" index=\"0\">\n<GUID value=\"" + RowGuid(r, 3) + L"\">\n</" +
                other + L">\n</" + key + L">\n";
    }
    CQRDProjectSettings root;
    // EXPECT is needed here, because the ASSERT macros return without a value and cannot be used
    // in a function that returns one.
    EXPECT_TRUE(root.LoadFromText((text + L"</settings>\n").c_str()));
    return root;
}

// Checks one collection type against one row of the table. A failing ASSERT leaves only this
// function, so the calling test still goes on to the next section.
template <typename Collection, typename ItemInterface>
void CheckSection(const CQRDProjectSettings& root, int row) {
    const SectionRow& expected = kSections[row];
    SCOPED_TRACE(CQRDStringA(expected.key).c_str());
    // The wrapping in std::wstring makes this a comparison of texts; two bare pointers would be
    // compared by address.
    EXPECT_EQ(std::wstring(Collection::kSectionKey), expected.key);
    EXPECT_EQ(std::wstring(Collection::kItemTag), expected.tag);
    CQRDProjectSettings section;
    ASSERT_TRUE(root.GetChild(Collection::kSectionKey, section, 0));
    // Makes sure the node under the other tag form really was loaded. Without it, the failed
    // lookup further down would prove nothing.
    ASSERT_EQ(section.Children().count(OtherTagForm(expected.tag).c_str()), 1u);
    const auto collection = qrd::detail::MakeCollection<Collection>(section);

    qrd_shared_array<boost::shared_ptr<IQRDEDBItem>> items;
    ASSERT_EQ(collection->GetItems(items), 0);
    ASSERT_EQ(items.size(), 2u);
    // Row 3 expects "3-1" and "3-2", so an item taken from another section is noticed by its name.
    const std::wstring prefix = std::to_wstring(row) + L"-";
    EXPECT_EQ(NameOf(items[0]), prefix + L"1");
    EXPECT_EQ(NameOf(items[1]), prefix + L"2");

    boost::shared_ptr<IQRDEDBItem> second;
    // Asks for the second item on purpose: a lookup that just returned the first node would fail
    // the name check.
    ASSERT_EQ(collection->GetItem(RowGuid(row, 2).c_str(), second), 0);
    EXPECT_EQ(NameOf(second), prefix + L"2");
    boost::shared_ptr<IQRDEDBItem> other;
    EXPECT_EQ(collection->GetItem(RowGuid(row, 3).c_str(), other), 20);
    EXPECT_FALSE(other);

    // Covers both ways to get an item, listing and lookup, and requires each result to answer for
    // the section's own interface.
    for (const boost::shared_ptr<IQRDEDBItem>& item : {items[0], items[1], second}) {
        boost::shared_ptr<ItemInterface> typed;
        EXPECT_EQ(Query(*item, typed), 0);
    }
}

TEST(Collections, EverySectionListsAndFindsItsOwnItems) {
    const CQRDProjectSettings root = Database();
    // The counter ties each call to its row by order alone. A new section has to be put at the
    // same place in kSections and in this list, or the later rows are checked against the wrong
    // type.
    int row = 0;
    CheckSection<CBatteriesSubsts, IQRDEDBBattery>(root, row++);
    CheckSection<CCombustibles, IQRDEDBCombustible>(root, row++);
    CheckSection<CCompLiquids, IQRDEDBCompressibleLiquid>(root, row++);
    CheckSection<CContConductances, IQRDEDBContactConductance>(root, row++);
    CheckSection<CElResistances, IQRDEDBElectricalResistance>(root, row++);
    CheckSection<CFanCurves, IQRDEDBFan>(root, row++);
    CheckSection<CGases, IQRDEDBGas>(root, row++);
    CheckSection<CIGBTsSubsts, IQRDEDBIGBT>(root, row++);
    CheckSection<CIVCurves, IQRDEDBIVCurve>(root, row++);
    CheckSection<CLedSubsts, IQRDEDBLed>(root, row++);
    CheckSection<CLiquids, IQRDEDBLiquid>(root, row++);
    CheckSection<CMembranes, IQRDEDBMembrane>(root, row++);
    CheckSection<CNNLiquids, IQRDEDBNonNewtonianLiquid>(root, row++);
    CheckSection<CPCBs, IQRDEDBPCB>(root, row++);
    CheckSection<CPeltiers, IQRDEDBPeltier>(root, row++);
    CheckSection<CPerfPlates, IQRDEDBPerfPlate>(root, row++);
    CheckSection<CPorousMedia, IQRDEDBPorous>(root, row++);
    CheckSection<CRadiationSpectrums, IQRDEDBRadiationSpectrum>(root, row++);
    CheckSection<CRadiatives, IQRDEDBRadiativeSurface>(root, row++);
    CheckSection<CRealGases, IQRDEDBRealGas>(root, row++);
    CheckSection<CSolids, IQRDEDBSolid>(root, row++);
    CheckSection<CSteams, IQRDEDBSteam>(root, row++);
    CheckSection<CTracers, IQRDEDBTracer>(root, row++);
    // Fails when a row was added to the table without a matching call above.
    EXPECT_EQ(row, static_cast<int>(std::size(kSections)));
}

// Items: "first" and "second" share the GUID, then one without "GUID", a gap
// (index 3 is left empty), one whose "GUID" names no GUID.
boost::shared_ptr<IQRDEDBGases> Gases() {
    // The section is local, so the returned collection has to work after it is gone. The tests
    // rely on this order of nodes.
    CQRDProjectSettings section;
    section.SetChild(L"Gas", Node({{L"Name", L"first"}, {L"GUID", kGuid}}), 0);
    section.SetChild(L"Gas", Node({{L"Name", L"second"}, {L"GUID", kGuid}}), 1);
    section.SetChild(L"Gas", Node({{L"Name", L"no guid"}}), 2);
    section.SetChild(L"Gas", Node({{L"Name", L"broken"}, {L"GUID", L"not a guid"}}), 4);
    // Stored in braces and one digit away from the null GUID, so it tests that braces are accepted
    // in the node and that only the full null value is refused.
    section.SetChild(
        L"Gas", Node({{L"Name", L"other"}, {L"GUID", L"{00000000-0000-0000-0000-000000000001}"}}),
        5);
    return qrd::detail::MakeCollection<CGases>(section);
}

TEST(Collections, GetItemComparesGuidValuesAndTheFirstMatchWins) {
    const auto gases = Gases();
    // The same value as stored, then in lower case with braces, then in lower case with blanks
    // around it. A comparison of texts would find only the first.
    const wchar_t* const sameGuid[] = {kGuid, L"{1b4e28ba-2fa1-11d2-883f-0016d3cca427}",
                                       L"  1b4e28ba-2fa1-11d2-883f-0016d3cca427 "};
    for (const wchar_t* text : sameGuid) {
        SCOPED_TRACE(CQRDStringA(text).c_str());
        boost::shared_ptr<IQRDEDBItem> item;
        ASSERT_EQ(gases->GetItem(text, item), 0);
        // "second" has the same GUID, so the name tells which of the two was taken.
        EXPECT_EQ(NameOf(item), L"first");
    }
    boost::shared_ptr<IQRDEDBItem> other;
    // Here the braces are on the stored side and missing in the request, the reverse of the case
    // above.
    ASSERT_EQ(gases->GetItem(L"00000000-0000-0000-0000-000000000001", other), 0);
    EXPECT_EQ(NameOf(other), L"other");
}

TEST(Collections, TextsThatNameNoGuidFindNothingAndLeaveTheOutput) {
    const auto gases = Gases();
    // A real item serves as the preset, so both a reset and a replacement of the output would be
    // seen.
    boost::shared_ptr<IQRDEDBItem> sentinel;
    ASSERT_EQ(gases->GetItem(kGuid, sentinel), 0);
    // The null GUID is what the item without a usable "GUID" converts to; it
    // must never be matched, or a broken reference finds an unrelated item.
    const wchar_t* const texts[] = {L"",
                                    L"not a guid",
                                    L"1B4E28BA-2FA1",
                                    nullptr,
                                    L"00000000-0000-0000-0000-000000000000",
                                    L"0B4E28BA-2FA1-11D2-883F-0016D3CCA427"};
    // The texts cover empty, malformed, shortened, null and all-zero input; the last is well
    // formed but differs from kGuid in its first digit.
    for (const wchar_t* text : texts) {
        // The null pointer is one of the inputs and gets a label of its own, instead of being
        // passed to the string conversion.
        SCOPED_TRACE(text ? CQRDStringA(text).c_str() : "null");
        // Preset anew in each round, so one failure does not spill into the next text.
        boost::shared_ptr<IQRDEDBItem> item = sentinel;
        EXPECT_EQ(gases->GetItem(text, item), 20);
        EXPECT_EQ(item, sentinel);
    }
}

TEST(Collections, GetItemsListsEveryNodeInOrderGapsAndGuidlessOnesIncluded) {
    qrd_shared_array<boost::shared_ptr<IQRDEDBItem>> items;
    // The collection is a temporary that ends with this statement, while the items are still read
    // below.
    ASSERT_EQ(Gases()->GetItems(items), 0);
    std::vector<std::wstring> names;
    for (const auto& item : items) {
        // The preset tells a getter that empties the name from one that leaves it alone: the gap
        // has to give an empty text, not "-". The status is not checked here, unlike in NameOf.
        CQRDString name = L"-";
        item->GetName(name);
        names.push_back(name.c_str());
    }
    // The gap node has no attribute at all: its name is missing.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"first", L"second", L"no guid", L"", L"broken",
                                                L"other"}));
}

TEST(Collections, GetItemsReplacesAnOversizedArrayAndSparesASharedOne) {
    // Neither node has a GUID, which listing does not need.
    const auto gases = qrd::detail::MakeCollection<CGases>(
        Section(L"Gas", {Node({{L"Name", L"a"}}), Node({{L"Name", L"b"}})}));
    qrd_shared_array<boost::shared_ptr<IQRDEDBItem>> big;
    // Five empty pointers go in and exactly two items must come out, so old entries must not stay
    // behind the new ones.
    big.resize(5);
    ASSERT_EQ(gases->GetItems(big), 0);
    ASSERT_EQ(big.size(), 2u);
    EXPECT_EQ(NameOf(big[0]), L"a");
    EXPECT_EQ(NameOf(big[1]), L"b");

    qrd_shared_array<boost::shared_ptr<IQRDEDBItem>> other;
    other.resize(2);
    // Both arrays now have the size the result needs, which is where filling in place would be
    // tempting. The entries of "other" must still be empty afterwards.
    qrd_shared_array<boost::shared_ptr<IQRDEDBItem>> shared = other;
    ASSERT_EQ(gases->GetItems(shared), 0);
    EXPECT_EQ(NameOf(shared[1]), L"b");
    EXPECT_FALSE(other.get(0));
    EXPECT_FALSE(other.get(1));
}

TEST(Collections, MissingOrEmptyItemListGivesTwentyToBoth) {
    // An item list without a node, as the host can write one.
    CQRDProjectSettings withEmptyList;
    // Leaves the tag present with no node under it, which is a different state from a tag that is
    // absent; the next line confirms it.
    withEmptyList.SetChildList(L"Gas", qrd_shared_array<boost::shared_ptr<IQRDProjectSettings>>());
    ASSERT_EQ(withEmptyList.Children().count(L"Gas"), 1u);
    // In turn: no children at all, children under another tag only, and the right tag with an
    // empty list.
    const CQRDProjectSettings sections[] = {CQRDProjectSettings(), Section(L"Liquid", {Node({})}),
                                            withEmptyList};
    for (const CQRDProjectSettings& section : sections) {
        const auto gases = qrd::detail::MakeCollection<CGases>(section);
        boost::shared_ptr<IQRDEDBItem> item;
        qrd_shared_array<boost::shared_ptr<IQRDEDBItem>> items;
        // One entry as preset, so that a failing GetItems which cleared or resized the array would
        // be noticed.
        items.resize(1);
        EXPECT_EQ(gases->GetItem(kGuid, item), 20);
        EXPECT_EQ(gases->GetItems(items), 20);
        EXPECT_FALSE(item);
        EXPECT_EQ(items.size(), 1u);
    }
}

TEST(Collections, EveryCallBuildsNewEqualItems) {
    const auto gases = Gases();
    boost::shared_ptr<IQRDEDBItem> a, b;
    ASSERT_EQ(gases->GetItem(kGuid, a), 0);
    ASSERT_EQ(gases->GetItem(kGuid, b), 0);
    // Compares the pointers, so it asks for two separate objects, while the names below must
    // agree.
    EXPECT_NE(a, b);
    EXPECT_EQ(NameOf(a), NameOf(b));
    qrd_shared_array<boost::shared_ptr<IQRDEDBItem>> first, second;
    ASSERT_EQ(gases->GetItems(first), 0);
    ASSERT_EQ(gases->GetItems(second), 0);
    ASSERT_EQ(first.size(), second.size());
    // The equal sizes asserted above keep the index valid in both arrays.
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_NE(first.get(i), second.get(i));
}

TEST(Collections, CollectionAndItemsOutliveTheirNode) {
    boost::shared_ptr<IQRDEDBGases> gases;
    {
        CQRDProjectSettings section =
            Section(L"Gas", {Node({{L"Name", L"kept"}, {L"GUID", kGuid}})});
        gases = qrd::detail::MakeCollection<CGases>(section);
        // Changes the node after the collection was made. If the collection still looked at this
        // node, the GUID would be gone and the name would be "changed".
        section.SetChild(L"Gas", Node({{L"Name", L"changed"}}), 0);
    }
    boost::shared_ptr<IQRDEDBItem> item;
    ASSERT_EQ(gases->GetItem(kGuid, item), 0);
    // Gives up the collection before the item is read, so the item must hold what it needs by
    // itself.
    gases.reset();
    EXPECT_EQ(NameOf(item), L"kept");
}

}  // namespace
