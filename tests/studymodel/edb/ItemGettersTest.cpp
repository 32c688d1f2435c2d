// The property getters of every item interface, one table each, in the
// interface's order.
#include <gtest/gtest.h>

#include <vector>

#include "GetterTable.h"
#include "ItemGetterRows.h"
#include "edb/EDBCollections.h"

using namespace edb_test;

namespace {

// The seven operations of IQRDEDBItem come first.
const std::size_t kFirstItemGetter = 9;
// The destructor alone precedes the radiative getters.
const std::size_t kFirstRadiativeGetter = 3;

// These fill places 5 to 8, directly before kFirstItemGetter. GetPath and GetItemPath share one
// key but keep separate rows, since each has its own place.
const std::vector<GetterRow<IQRDEDBItem>> kCommonGetters = {
    {&IQRDEDBItem::GetName, L"Name", Conv::Text, 5},
    {&IQRDEDBItem::GetGUID, L"GUID", Conv::Text, 6},
    {&IQRDEDBItem::GetPath, L"Path", Conv::Text, 7},
    {&IQRDEDBItem::GetItemPath, L"Path", Conv::Text, 8},
};

// The item as the collection hands it out.
template <typename Collection>
ItemFactory<IQRDEDBItem> Listed() {
    // The node is wrapped under the collection's own item tag, so one template serves every kind.
    // The lambda captures nothing, and the collection pointer is local to the call, so the
    // returned item has to remain usable after that pointer is gone.
    return [](const CQRDProjectSettings& node) {
        const auto collection =
            qrd::detail::MakeCollection<Collection>(Section(Collection::kItemTag, {node}));
        qrd_shared_array<boost::shared_ptr<IQRDEDBItem>> items;
        EXPECT_EQ(collection->GetItems(items), 0);
        // Exactly one node went in, so any other count gives a null pointer, which RunGetterTable
        // reports through its ASSERT_TRUE. A fatal assertion cannot be used here because the
        // lambda returns a value.
        return items.size() == 1 ? items[0] : boost::shared_ptr<IQRDEDBItem>();
    };
}

// Unlike Listed, this hands out the item under its specific interface I, which the member pointers
// in that kind's table need.
template <typename I, typename Collection>
ItemFactory<I> ThroughCollection() {
    return
        [](const CQRDProjectSettings& node) { return ItemThroughCollection<I, Collection>(node); };
}

}  // namespace

// As in the other tests of a single kind, the first row must claim place 9, the second 10 and so
// on. A getter added to the middle of an interface therefore shifts the number of every row after
// it.
TEST(ItemGetters, Gas) {
    RunGetterTable(kGasGetters, ThroughCollection<IQRDEDBGas, CGases>(), kFirstItemGetter);
}

TEST(ItemGetters, Liquid) {
    RunGetterTable(kLiquidGetters, ThroughCollection<IQRDEDBLiquid, CLiquids>(), kFirstItemGetter);
}

TEST(ItemGetters, CompLiquid) {
    RunGetterTable(kCompLiquidGetters, ThroughCollection<IQRDEDBCompressibleLiquid, CCompLiquids>(),
                   kFirstItemGetter);
}

TEST(ItemGetters, NNLiquid) {
    RunGetterTable(kNNLiquidGetters, ThroughCollection<IQRDEDBNonNewtonianLiquid, CNNLiquids>(),
                   kFirstItemGetter);
}

TEST(ItemGetters, Combustible) {
    RunGetterTable(kCombustibleGetters, ThroughCollection<IQRDEDBCombustible, CCombustibles>(),
                   kFirstItemGetter);
}

TEST(ItemGetters, Solid) {
    RunGetterTable(kSolidGetters, ThroughCollection<IQRDEDBSolid, CSolids>(), kFirstItemGetter);
}

// This covers the surface items of CRadiatives through their own interface. They are not among the
// kinds of RadiativeMediaOfEveryKind, which deals with a base interface of other items.
TEST(ItemGetters, RadiativeSurface) {
    RunGetterTable(kRadiativeSurfaceGetters,
                   ThroughCollection<IQRDEDBRadiativeSurface, CRadiatives>(), kFirstItemGetter);
}

TEST(ItemGetters, RadiationSpectrum) {
    RunGetterTable(kRadiationSpectrumGetters,
                   ThroughCollection<IQRDEDBRadiationSpectrum, CRadiationSpectrums>(),
                   kFirstItemGetter);
}

TEST(ItemGetters, PCB) {
    RunGetterTable(kPCBGetters, ThroughCollection<IQRDEDBPCB, CPCBs>(), kFirstItemGetter);
}

TEST(ItemGetters, Peltier) {
    RunGetterTable(kPeltierGetters, ThroughCollection<IQRDEDBPeltier, CPeltiers>(),
                   kFirstItemGetter);
}

TEST(ItemGetters, Tracer) {
    RunGetterTable(kTracerGetters, ThroughCollection<IQRDEDBTracer, CTracers>(), kFirstItemGetter);
}

// The two template arguments must belong together: the collection supplies the items, and the
// interface is the one the rows' member pointers are declared on.
TEST(ItemGetters, Battery) {
    RunGetterTable(kBatteryGetters, ThroughCollection<IQRDEDBBattery, CBatteriesSubsts>(),
                   kFirstItemGetter);
}

TEST(ItemGetters, Led) {
    RunGetterTable(kLedGetters, ThroughCollection<IQRDEDBLed, CLedSubsts>(), kFirstItemGetter);
}

TEST(ItemGetters, Fan) {
    RunGetterTable(kFanGetters, ThroughCollection<IQRDEDBFan, CFanCurves>(), kFirstItemGetter);
}

TEST(ItemGetters, IGBT) {
    RunGetterTable(kIGBTGetters, ThroughCollection<IQRDEDBIGBT, CIGBTsSubsts>(), kFirstItemGetter);
}

TEST(ItemGetters, IVCurve) {
    RunGetterTable(kIVCurveGetters, ThroughCollection<IQRDEDBIVCurve, CIVCurves>(),
                   kFirstItemGetter);
}

TEST(ItemGetters, ContactConductance) {
    RunGetterTable(kContactConductanceGetters,
                   ThroughCollection<IQRDEDBContactConductance, CContConductances>(),
                   kFirstItemGetter);
}

TEST(ItemGetters, ElectricalResistance) {
    RunGetterTable(kElectricalResistanceGetters,
                   ThroughCollection<IQRDEDBElectricalResistance, CElResistances>(),
                   kFirstItemGetter);
}

TEST(ItemGetters, Membrane) {
    RunGetterTable(kMembraneGetters, ThroughCollection<IQRDEDBMembrane, CMembranes>(),
                   kFirstItemGetter);
}

TEST(ItemGetters, RealGas) {
    RunGetterTable(kRealGasGetters, ThroughCollection<IQRDEDBRealGas, CRealGases>(),
                   kFirstItemGetter);
}

// Steam is absent from RadiativeMediaOfEveryKind, unlike real gas, so its own table and the common
// operations are what is run for it.
TEST(ItemGetters, Steam) {
    RunGetterTable(kSteamGetters, ThroughCollection<IQRDEDBSteam, CSteams>(), kFirstItemGetter);
}

TEST(ItemGetters, Porous) {
    RunGetterTable(kPorousGetters, ThroughCollection<IQRDEDBPorous, CPorousMedia>(),
                   kFirstItemGetter);
}

TEST(ItemGetters, PerfPlate) {
    RunGetterTable(kPerfPlateGetters, ThroughCollection<IQRDEDBPerfPlate, CPerfPlates>(),
                   kFirstItemGetter);
}

// The same four rows run against every kind, since each item class could answer the common
// operations differently. A new collection needs an entry here as well as its own test.
TEST(ItemGetters, CommonOperationsOfEveryKind) {
    const std::vector<std::pair<const char*, ItemFactory<IQRDEDBItem>>> kinds = {
        {"gas", Listed<CGases>()},
        {"liquid", Listed<CLiquids>()},
        {"compressible liquid", Listed<CCompLiquids>()},
        {"non-Newtonian liquid", Listed<CNNLiquids>()},
        {"combustible", Listed<CCombustibles>()},
        {"solid", Listed<CSolids>()},
        {"radiative surface", Listed<CRadiatives>()},
        {"radiation spectrum", Listed<CRadiationSpectrums>()},
        {"PCB", Listed<CPCBs>()},
        {"Peltier", Listed<CPeltiers>()},
        {"tracer", Listed<CTracers>()},
        {"battery", Listed<CBatteriesSubsts>()},
        {"LED", Listed<CLedSubsts>()},
        {"fan curve", Listed<CFanCurves>()},
        {"IGBT", Listed<CIGBTsSubsts>()},
        {"IV curve", Listed<CIVCurves>()},
        {"contact conductance", Listed<CContConductances>()},
        {"electrical resistance", Listed<CElResistances>()},
        {"membrane", Listed<CMembranes>()},
        {"real gas", Listed<CRealGases>()},
        {"steam", Listed<CSteams>()},
        {"porous medium", Listed<CPorousMedia>()},
        {"perforated plate", Listed<CPerfPlates>()},
    };
    // The traces nest, so a failure names the kind, then the key, then the case. A null item ends
    // the table for its kind only, and the loop goes on to the next.
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.first);
        RunGetterTable(kCommonGetters, kind.second, 5);
    }
}

TEST(ItemGetters, EmptyNameIsFoundAndPathGettersAgree) {
    // The factory is called directly because a table case sets one key at a time, while this check
    // needs a name and a path on the same item.
    const auto item = Listed<CGases>()(Node({{L"Name", L""}, {L"Path", L"a\\b"}}));
    CQRDString name = L"stale";
    CQRDString path;
    CQRDString itemPath;
    EXPECT_EQ(item->GetName(name), 0);
    EXPECT_EQ(name, L"");
    EXPECT_EQ(item->GetPath(path), 0);
    EXPECT_EQ(item->GetItemPath(itemPath), 0);
    EXPECT_EQ(path, L"a\\b");
    EXPECT_EQ(itemPath, path);
}

// The radiative getters are reached by converting the item interface to its
// radiative base, on every kind that has one.
template <typename I, typename Collection>
ItemFactory<IQRDEDBRadiativeMedia> RadiativeThrough() {
    // The conversion shares ownership with the original pointer, so the item stays alive through
    // its radiative base. Calls then go through that base's table, whose places are counted from
    // its own destructor.
    return [](const CQRDProjectSettings& node) {
        return boost::shared_ptr<IQRDEDBRadiativeMedia>(ItemThroughCollection<I, Collection>(node));
    };
}

TEST(ItemGetters, RadiativeMediaOfEveryKind) {
    const std::vector<std::pair<const char*, ItemFactory<IQRDEDBRadiativeMedia>>> kinds = {
        {"gas", RadiativeThrough<IQRDEDBGas, CGases>()},
        {"liquid", RadiativeThrough<IQRDEDBLiquid, CLiquids>()},
        {"compressible liquid", RadiativeThrough<IQRDEDBCompressibleLiquid, CCompLiquids>()},
        {"non-Newtonian liquid", RadiativeThrough<IQRDEDBNonNewtonianLiquid, CNNLiquids>()},
        {"solid", RadiativeThrough<IQRDEDBSolid, CSolids>()},
        {"real gas", RadiativeThrough<IQRDEDBRealGas, CRealGases>()},
    };
    // Counting restarts at 3 here, although the same items' own getters start at 9, because the
    // rows are placed within IQRDEDBRadiativeMedia. One table of rows thus checks all six kinds.
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.first);
        RunGetterTable(kRadiativeMediaGetters, kind.second, kFirstRadiativeGetter);
    }
}
