// The collections: section keys and tags, lookup by GUID value, listing, and
// the independence of what they hand out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EdbTestSupport.h"
#include "edb/EDBCollections.h"

using namespace edb_test;

namespace {

const wchar_t* const kGuid = L"1B4E28BA-2FA1-11D2-883F-0016D3CCA427";

std::wstring NameOf(const boost::shared_ptr<IQRDEDBItem>& item) {
    CQRDString name;
    EXPECT_EQ(item->GetName(name), 0);
    return name.c_str();
}

// One row: the section's key and tag, and the item found there answers its
// kind's interface.
template <typename Collection, typename ItemInterface>
void CheckRow(const wchar_t* sectionKey, const wchar_t* itemTag) {
    SCOPED_TRACE(CQRDStringA(sectionKey).c_str());
    EXPECT_EQ(std::wstring(Collection::kSectionKey), sectionKey);
    EXPECT_EQ(std::wstring(Collection::kItemTag), itemTag);
    const auto collection = qrd::detail::MakeCollection<Collection>(
        Section(itemTag, {Node({{L"Name", L"one"}, {L"GUID", kGuid}})}));
    boost::shared_ptr<IQRDEDBItem> item;
    ASSERT_EQ(collection->GetItem(kGuid, item), 0);
    boost::shared_ptr<ItemInterface> typed;
    EXPECT_EQ(Query(*item, typed), 0);
    EXPECT_EQ(NameOf(item), L"one");
    // Items under any other tag are not the collection's.
    const auto elsewhere =
        qrd::detail::MakeCollection<Collection>(Section(L"Item", {Node({{L"GUID", kGuid}})}));
    EXPECT_EQ(elsewhere->GetItem(kGuid, item), 20);
}

TEST(Collections, SectionKeysTagsAndItemKinds) {
    CheckRow<CCombustibles, IQRDEDBCombustible>(L"DB_Combustibles", L"Combustible");
    CheckRow<CCompLiquids, IQRDEDBCompressibleLiquid>(L"DB_CompLiquids", L"CompLiquid");
    CheckRow<CGases, IQRDEDBGas>(L"DB_Gases", L"Gas");
    CheckRow<CLiquids, IQRDEDBLiquid>(L"DB_Liquids", L"Liquid");
    CheckRow<CNNLiquids, IQRDEDBNonNewtonianLiquid>(L"DB_NNLiquids", L"NNLiquid");
    CheckRow<CPCBs, IQRDEDBPCB>(L"DB_PCBs", L"PCB");
    CheckRow<CPeltiers, IQRDEDBPeltier>(L"DB_Peltiers", L"Peltier");
    CheckRow<CRadiationSpectrums, IQRDEDBRadiationSpectrum>(L"DB_RadiationSpectrums",
                                                            L"DB_RadiationSpectrum");
    CheckRow<CRadiatives, IQRDEDBRadiativeSurface>(L"DB_RadiativeMedia", L"RadiativeMedium");
    CheckRow<CSolids, IQRDEDBSolid>(L"DB_Solids", L"Solid");
    CheckRow<CTracers, IQRDEDBTracer>(L"DB_Tracers", L"DB_Tracer");
}

// Items: "first" and "second" share the GUID, then one without "GUID", a gap
// (index 3 is left empty), one whose "GUID" names no GUID.
boost::shared_ptr<IQRDEDBGases> Gases() {
    CQRDProjectSettings section;
    section.SetChild(L"Gas", Node({{L"Name", L"first"}, {L"GUID", kGuid}}), 0);
    section.SetChild(L"Gas", Node({{L"Name", L"second"}, {L"GUID", kGuid}}), 1);
    section.SetChild(L"Gas", Node({{L"Name", L"no guid"}}), 2);
    section.SetChild(L"Gas", Node({{L"Name", L"broken"}, {L"GUID", L"not a guid"}}), 4);
    section.SetChild(
        L"Gas", Node({{L"Name", L"other"}, {L"GUID", L"{00000000-0000-0000-0000-000000000001}"}}),
        5);
    return qrd::detail::MakeCollection<CGases>(section);
}

TEST(Collections, GetItemComparesGuidValuesAndTheFirstMatchWins) {
    const auto gases = Gases();
    const wchar_t* const sameGuid[] = {kGuid, L"{1b4e28ba-2fa1-11d2-883f-0016d3cca427}",
                                       L"  1b4e28ba-2fa1-11d2-883f-0016d3cca427 "};
    for (const wchar_t* text : sameGuid) {
        SCOPED_TRACE(CQRDStringA(text).c_str());
        boost::shared_ptr<IQRDEDBItem> item;
        ASSERT_EQ(gases->GetItem(text, item), 0);
        EXPECT_EQ(NameOf(item), L"first");
    }
    boost::shared_ptr<IQRDEDBItem> other;
    ASSERT_EQ(gases->GetItem(L"00000000-0000-0000-0000-000000000001", other), 0);
    EXPECT_EQ(NameOf(other), L"other");
}

TEST(Collections, TextsThatNameNoGuidFindNothingAndLeaveTheOutput) {
    const auto gases = Gases();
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
    for (const wchar_t* text : texts) {
        SCOPED_TRACE(text ? CQRDStringA(text).c_str() : "null");
        boost::shared_ptr<IQRDEDBItem> item = sentinel;
        EXPECT_EQ(gases->GetItem(text, item), 20);
        EXPECT_EQ(item, sentinel);
    }
}

TEST(Collections, GetItemsListsEveryNodeInOrderGapsAndGuidlessOnesIncluded) {
    qrd_shared_array<boost::shared_ptr<IQRDEDBItem>> items;
    ASSERT_EQ(Gases()->GetItems(items), 0);
    std::vector<std::wstring> names;
    for (const auto& item : items) {
        CQRDString name = L"-";
        item->GetName(name);
        names.push_back(name.c_str());
    }
    // The gap node has no attribute at all: its name is missing.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"first", L"second", L"no guid", L"", L"broken",
                                                L"other"}));
}

TEST(Collections, GetItemsReplacesAnOversizedArrayAndSparesASharedOne) {
    const auto gases = qrd::detail::MakeCollection<CGases>(
        Section(L"Gas", {Node({{L"Name", L"a"}}), Node({{L"Name", L"b"}})}));
    qrd_shared_array<boost::shared_ptr<IQRDEDBItem>> big;
    big.resize(5);
    ASSERT_EQ(gases->GetItems(big), 0);
    ASSERT_EQ(big.size(), 2u);
    EXPECT_EQ(NameOf(big[0]), L"a");
    EXPECT_EQ(NameOf(big[1]), L"b");

    qrd_shared_array<boost::shared_ptr<IQRDEDBItem>> other;
    other.resize(2);
    qrd_shared_array<boost::shared_ptr<IQRDEDBItem>> shared = other;
    ASSERT_EQ(gases->GetItems(shared), 0);
    EXPECT_EQ(NameOf(shared[1]), L"b");
    EXPECT_FALSE(other.get(0));
    EXPECT_FALSE(other.get(1));
}

TEST(Collections, MissingOrEmptyItemListGivesTwentyToBoth) {
    // An item list without a node, as the host can write one.
    CQRDProjectSettings withEmptyList;
    withEmptyList.SetChildList(L"Gas", qrd_shared_array<boost::shared_ptr<IQRDProjectSettings>>());
    ASSERT_EQ(withEmptyList.Children().count(L"Gas"), 1u);
    const CQRDProjectSettings sections[] = {CQRDProjectSettings(), Section(L"Liquid", {Node({})}),
                                            withEmptyList};
    for (const CQRDProjectSettings& section : sections) {
        const auto gases = qrd::detail::MakeCollection<CGases>(section);
        boost::shared_ptr<IQRDEDBItem> item;
        qrd_shared_array<boost::shared_ptr<IQRDEDBItem>> items;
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
    EXPECT_NE(a, b);
    EXPECT_EQ(NameOf(a), NameOf(b));
    qrd_shared_array<boost::shared_ptr<IQRDEDBItem>> first, second;
    ASSERT_EQ(gases->GetItems(first), 0);
    ASSERT_EQ(gases->GetItems(second), 0);
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_NE(first.get(i), second.get(i));
}

TEST(Collections, CollectionAndItemsOutliveTheirNode) {
    boost::shared_ptr<IQRDEDBGases> gases;
    {
        CQRDProjectSettings section =
            Section(L"Gas", {Node({{L"Name", L"kept"}, {L"GUID", kGuid}})});
        gases = qrd::detail::MakeCollection<CGases>(section);
        section.SetChild(L"Gas", Node({{L"Name", L"changed"}}), 0);
    }
    boost::shared_ptr<IQRDEDBItem> item;
    ASSERT_EQ(gases->GetItem(kGuid, item), 0);
    gases.reset();
    EXPECT_EQ(NameOf(item), L"kept");
}

}  // namespace
