// Which interfaces items and collections answer, in every kind.
#include <gtest/gtest.h>

#include <boost/any.hpp>
#include <string>

#include "EdbTestSupport.h"
#include "edb/EDBCollections.h"

using namespace edb_test;

namespace {

// The status of a query for I on the object.
template <typename I, typename Object>
int Answer(Object& object) {
    boost::shared_ptr<I> out;
    const int status = Query(object, out);
    // Status and pointer must agree both ways: success with a null pointer fails here, and so does
    // a refusal that still hands out an object.
    EXPECT_EQ(status == 0, static_cast<bool>(out));
    return status;
}

// The two answers that differ between kinds, as query statuses: 0 when the interface is handed
// out, 2 when it is refused. The other statuses are the same for every kind and are written into
// CheckItem.
struct ItemAnswers {
    int item;   // IQRDEDBItem
    int media;  // IQRDEDBElectromagneticMedia
};

// Queries an item of the collection's kind for its own interface, the root,
// the item base, the electromagnetic part, the radiative base and a foreign
// kind's interface; and, where it has one, the electromagnetic part for the
// same list.
template <typename Collection, typename Own, typename Foreign>
void CheckItem(const char* name, ItemAnswers expected) {
    SCOPED_TRACE(name);
    // The item is built from a node without any entries, so its answers depend on its class and
    // not on stored data.
    const boost::shared_ptr<Own> item =
        ItemThroughCollection<Own, Collection>(CQRDProjectSettings());
    // A failed ASSERT returns from this helper only. It keeps the dereferences below from running
    // on a null item, while the calling test goes on with the next kind.
    ASSERT_TRUE(item);
    EXPECT_EQ(Answer<Own>(*item), 0);
    EXPECT_EQ(Answer<IQRDUnknown>(*item), 0);
    EXPECT_EQ(Answer<IQRDEDBItem>(*item), expected.item);
    EXPECT_EQ(Answer<IQRDEDBElectromagneticMedia>(*item), expected.media);
    // The radiative base is refused by every kind. For a liquid it can still be reached by plain
    // pointer conversion to the base class, so a caller has to go through the item's own
    // interface.
    EXPECT_EQ(Answer<IQRDEDBRadiativeMedia>(*item), 2);
    EXPECT_EQ(Answer<Foreign>(*item), 2);
    EXPECT_EQ(Answer<IQRDEDBGases>(*item), 2);
    // An empty request names no interface type, and must be refused with the same status as an
    // unknown interface.
    boost::any request;
    EXPECT_EQ(item->QueryInterfaceEx(request), 2);

    boost::shared_ptr<IQRDEDBElectromagneticMedia> media;
    // Kinds without an electromagnetic part end here. That this status is the expected one was
    // already checked above, so the early return hides no failure.
    if (Query(*item, media) != 0) return;
    // From the electromagnetic side the answers are the item's.
    boost::shared_ptr<Own> back;
    // shared_ptr equality compares addresses, so the way from the electromagnetic base back to the
    // item's own interface must land on exactly the pointer it started from.
    EXPECT_EQ(Query(*media, back), 0);
    EXPECT_EQ(back, item);
    // Asked from either side, the root query must give one and the same address. This is what lets
    // code compare root pointers to find out whether two interfaces belong to one object.
    boost::shared_ptr<IQRDUnknown> viaMedia, viaItem;
    EXPECT_EQ(Query(*media, viaMedia), 0);
    EXPECT_EQ(Query(*item, viaItem), 0);
    EXPECT_EQ(viaMedia, viaItem);
    EXPECT_EQ(Answer<IQRDEDBItem>(*media), expected.item);
    EXPECT_EQ(Answer<IQRDEDBRadiativeMedia>(*media), 2);
    EXPECT_EQ(Answer<Foreign>(*media), 2);
    EXPECT_EQ(media->QueryInterfaceEx(request), 2);
}

TEST(Query, ItemsOfEveryKind) {
    // Both common patterns refuse the item base; they differ only in whether the electromagnetic
    // part is answered.
    const ItemAnswers mediaItem = {2, 0};
    const ItemAnswers plainItem = {2, 2};
    // The third argument is a kind that the item must refuse, often a close relative: a
    // compressible liquid does not answer as a liquid, nor a real gas as a gas. A likeness in name
    // gives no shared interface.
    CheckItem<CGases, IQRDEDBGas, IQRDEDBLiquid>("gas", mediaItem);
    CheckItem<CLiquids, IQRDEDBLiquid, IQRDEDBGas>("liquid", mediaItem);
    CheckItem<CCompLiquids, IQRDEDBCompressibleLiquid, IQRDEDBLiquid>("compressible liquid",
                                                                      mediaItem);
    CheckItem<CNNLiquids, IQRDEDBNonNewtonianLiquid, IQRDEDBLiquid>("non-Newtonian liquid",
                                                                    mediaItem);
    CheckItem<CCombustibles, IQRDEDBCombustible, IQRDEDBGas>("combustible", mediaItem);
    CheckItem<CSolids, IQRDEDBSolid, IQRDEDBPCB>("solid", mediaItem);
    CheckItem<CRadiatives, IQRDEDBRadiativeSurface, IQRDEDBRadiationSpectrum>("radiative surface",
                                                                              plainItem);
    // The one kind in this list that answers the item base, hence its own pair of statuses in
    // place of the two shared constants.
    CheckItem<CRadiationSpectrums, IQRDEDBRadiationSpectrum, IQRDEDBRadiativeSurface>(
        "radiation spectrum", {0, 2});
    CheckItem<CPCBs, IQRDEDBPCB, IQRDEDBPeltier>("PCB", plainItem);
    CheckItem<CPeltiers, IQRDEDBPeltier, IQRDEDBTracer>("Peltier", plainItem);
    CheckItem<CTracers, IQRDEDBTracer, IQRDEDBSolid>("tracer", plainItem);
    CheckItem<CBatteriesSubsts, IQRDEDBBattery, IQRDEDBLed>("battery", plainItem);
    CheckItem<CLedSubsts, IQRDEDBLed, IQRDEDBBattery>("LED", plainItem);
    CheckItem<CFanCurves, IQRDEDBFan, IQRDEDBIGBT>("fan curve", plainItem);
    CheckItem<CIGBTsSubsts, IQRDEDBIGBT, IQRDEDBIVCurve>("IGBT", plainItem);
    CheckItem<CIVCurves, IQRDEDBIVCurve, IQRDEDBIGBT>("IV curve", plainItem);
    CheckItem<CContConductances, IQRDEDBContactConductance, IQRDEDBElectricalResistance>(
        "contact conductance", plainItem);
    CheckItem<CElResistances, IQRDEDBElectricalResistance, IQRDEDBContactConductance>(
        "electrical resistance", plainItem);
    CheckItem<CMembranes, IQRDEDBMembrane, IQRDEDBFan>("membrane", plainItem);
    CheckItem<CRealGases, IQRDEDBRealGas, IQRDEDBGas>("real gas", mediaItem);
    CheckItem<CSteams, IQRDEDBSteam, IQRDEDBRealGas>("steam", mediaItem);
    CheckItem<CPorousMedia, IQRDEDBPorous, IQRDEDBPerfPlate>("porous medium", plainItem);
    CheckItem<CPerfPlates, IQRDEDBPerfPlate, IQRDEDBPorous>("perforated plate", plainItem);
}

TEST(Query, ElectromagneticPartOfASolidIsTheItemsOwn) {
    const auto solid = ItemThroughCollection<IQRDEDBSolid, CSolids>(CQRDProjectSettings());
    boost::shared_ptr<IQRDEDBElectromagneticMedia> media;
    ASSERT_EQ(Query(*solid, media), 0);
    // The dynamic_cast finds the concrete CSolid and the conversion then picks its electromagnetic
    // base. Equal addresses prove that the query handed out a part of the item itself and not a
    // separate helper object.
    EXPECT_EQ(media.get(),
              static_cast<IQRDEDBElectromagneticMedia*>(dynamic_cast<CSolid*>(solid.get())));
    // The answer shares the item's ownership.
    EXPECT_EQ(solid.use_count(), media.use_count());
}

template <typename Collection, typename Foreign>
void CheckCollection(const char* name) {
    SCOPED_TRACE(name);
    const auto collection = qrd::detail::MakeCollection<Collection>(CQRDProjectSettings());
    // Each collection class names its own interface, so the list below has to give only the
    // foreign one to be refused.
    typedef typename Collection::CollectionInterface Own;
    EXPECT_EQ(Answer<Own>(*collection), 0);
    EXPECT_EQ(Answer<IQRDUnknown>(*collection), 0);
    EXPECT_EQ(Answer<IQRDEDBItemsCollection>(*collection), 2);
    EXPECT_EQ(Answer<Foreign>(*collection), 2);
    EXPECT_EQ(Answer<IQRDEDBItem>(*collection), 2);
    boost::any request;
    EXPECT_EQ(collection->QueryInterfaceEx(request), 2);
    // What the root answer leads to is the same collection.
    boost::shared_ptr<IQRDUnknown> unknown;
    // This has to be an ASSERT, because the query after it dereferences the root pointer.
    ASSERT_EQ(Query(*collection, unknown), 0);
    boost::shared_ptr<Own> back;
    EXPECT_EQ(Query(*unknown, back), 0);
    EXPECT_EQ(back, collection);
}

// The list covers the same collection classes as ItemsOfEveryKind, so a new kind needs a row in
// both tests.
TEST(Query, CollectionsOfEveryKind) {
    CheckCollection<CCombustibles, IQRDEDBGases>("combustibles");
    CheckCollection<CCompLiquids, IQRDEDBLiquids>("compressible liquids");
    CheckCollection<CGases, IQRDEDBLiquids>("gases");
    CheckCollection<CLiquids, IQRDEDBGases>("liquids");
    CheckCollection<CNNLiquids, IQRDEDBLiquids>("non-Newtonian liquids");
    CheckCollection<CPCBs, IQRDEDBSolids>("PCBs");
    CheckCollection<CPeltiers, IQRDEDBPCBs>("Peltiers");
    CheckCollection<CRadiationSpectrums, IQRDEDBRadiativeSurfaces>("radiation spectra");
    CheckCollection<CRadiatives, IQRDEDBRadiationSpectrums>("radiative surfaces");
    CheckCollection<CSolids, IQRDEDBPCBs>("solids");
    CheckCollection<CTracers, IQRDEDBSolids>("tracers");
    CheckCollection<CBatteriesSubsts, IQRDEDBLeds>("batteries");
    CheckCollection<CLedSubsts, IQRDEDBBatteries>("LEDs");
    CheckCollection<CFanCurves, IQRDEDBIGBTs>("fan curves");
    CheckCollection<CIGBTsSubsts, IQRDEDBIVCurves>("IGBTs");
    CheckCollection<CIVCurves, IQRDEDBIGBTs>("IV curves");
    CheckCollection<CContConductances, IQRDEDBElectricalResistancies>("contact conductances");
    CheckCollection<CElResistances, IQRDEDBContactConductancies>("electrical resistances");
    CheckCollection<CMembranes, IQRDEDBFans>("membranes");
    CheckCollection<CRealGases, IQRDEDBGases>("real gases");
    CheckCollection<CSteams, IQRDEDBRealGases>("steams");
    CheckCollection<CPorousMedia, IQRDEDBPerfPlates>("porous media");
    CheckCollection<CPerfPlates, IQRDEDBPorousCollection>("perforated plates");
}

}  // namespace
