// The electromagnetic mixin: solid-only getters with fixed answers for every
// other kind, the Steinmetz coefficients with the iron-loss keys, and the
// conductivity decision over the solid's codes.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <functional>
#include <string>
#include <vector>

#include "EdbTestSupport.h"
#include "edb/EDBCollections.h"
#include "studymodel/foundation/VtableSlot.h"

using namespace edb_test;

namespace {

// Asks the electromagnetic getters of each kind of item and compares the answers for the same
// node. AskAll collects outputs and return values in one Answers object whose presets reveal what
// was written, and MediaOf reaches the interface through a collection as a caller would. A full
// node shows which answers are fixed outside solids and which are read for every kind, and an
// empty node shows what failure leaves behind. Separate tests cover the Steinmetz keys, the nested
// iron-loss table, the conductivity decision with its fallback, and the order of the interface
// table.
typedef IQRDEDBElectromagneticMedia Media;

// Two pairs, read alternately as x and y: x becomes 1, 3 and y becomes 2, 4.
const wchar_t* const kTable = L"1\\2\\3\\4\\";
// Two blocks, each led by its parameter: 20 with the pairs (0, 1.5) and (0.5, 1.7), then 40 with
// the single pair (0, 1.4).
const wchar_t* const kValueTable = L"20!0\\1.5\\0.5\\1.7\\!40!0\\1.4\\";
// One level deeper than the block table: key 50 holds a block with parameter 5 and two pairs, key
// 60 a block with parameter 6 and the pair (5, 6).
const wchar_t* const kIronLoss = L"50@5!1\\2\\3\\4\\@60@6!5\\6\\";

// Every electromagnetic attribute with a value no default has.
CQRDProjectSettings FullNode() {
    // The coefficients are a list with a size, so the node is first read from task text; the plain
    // attributes are then set on top of it.
    CQRDProjectSettings node =
        NodeFromText(L"<SteinmetzEquationCoeff size=\"3\"> 1.5 2 0.5 </SteinmetzEquationCoeff>\n");
    const KeyText attributes[] = {
        {L"MagneticPermeability", L"5"},
        {L"RelativePermeabilityLinear_Table", L"1\\2\\3!4\\5\\6"},
        {L"RelativePermeabilityNonlinear_Table", kValueTable},
        {L"ElectricPermittivity", L"6"},
        {L"PermittivityLinear_Table", kTable},
        {L"PermittivityNonlinear_Table", kValueTable},
        {L"Demagnetization", L"1"},
        {L"Demagnetization_Table", kTable},
        {L"IronLoss", L"1"},
        {L"ResistivityValue", L"2.5"},
        {L"ResistivityTable", kTable},
        {L"UseElectroMagneticProp", L"0"},
        {L"IronLossTable", kIronLoss},
        {L"UseSteinmetzEquationCoeff", L"1"},
        {L"PermanentMagnetType", L"3"},
        {L"Lamination", L"1"},
        {L"Lamination_thickness", L"0.5"},
        // The solid's codes: type 0 and a first code 0, so conductive.
        {L"ConductivityType", L"0"},
        {L"ElectricalConductivity", L"0"},
    };
    for (const KeyText& a : attributes) node.SetString(a.first, a.second);
    return node;
}

template <typename I, typename Collection>
boost::shared_ptr<Media> MediaOf(const CQRDProjectSettings& node) {
    const boost::shared_ptr<I> item = ItemThroughCollection<I, Collection>(node);
    boost::shared_ptr<Media> media;
    EXPECT_EQ(Query(*item, media), 0);
    return media;
}

// Puts a readable name next to a maker function. The template instances of MediaOf differ in their
// arguments but share one signature, so tests can loop over kinds.
struct Kind {
    const char* name;
    std::function<boost::shared_ptr<Media>(const CQRDProjectSettings&)> make;
};

const Kind kOtherKinds[] = {
    {"gas (0)", MediaOf<IQRDEDBGas, CGases>},
    {"liquid (100)", MediaOf<IQRDEDBLiquid, CLiquids>},
    {"non-Newtonian liquid (400)", MediaOf<IQRDEDBNonNewtonianLiquid, CNNLiquids>},
    {"compressible liquid (600)", MediaOf<IQRDEDBCompressibleLiquid, CCompLiquids>},
    {"combustible (800)", MediaOf<IQRDEDBCombustible, CCombustibles>},
    {"steam (500)", MediaOf<IQRDEDBSteam, CSteams>},
    {"real gas (700)", MediaOf<IQRDEDBRealGas, CRealGases>},
};

// The presets are values the test nodes do not produce: 42 for numbers, -1 for counts and a single
// 9 for the permittivity arrays. An output still holding its preset was not written.
struct Answers {
    int magneticPermeability = 42, electricPermittivity = 42, magnetType = 42;
    bool demagnetization = false, ironLoss = false, conductive = false, useProp = false,
         useSteinmetz = false, lamination = false;
    double resistivity = 42, thickness = 42;
    qrd_shared_array<Arr> linearLists;
    Arr permittivityX = Array({9.0}), permittivityY = Array({9.0});
    Arr nonlinearX, nonlinearY, nonlinearParameters;
    IntArr nonlinearRows;
    int nonlinearRowCount = -1, nonlinearBlocks = -1;
    Arr demagX, demagY, resistivityX, resistivityY;
    Arr lossX, lossY, lossParameters, lossKeys;
    IntArr lossRows, lossBlocks;
    int lossRowCount = -1, lossTables = -1;
    Arr steinmetzKeys, steinmetz;
    std::vector<bool> results;
};

// Calls in a braced list run from left to right, so the position in results is the position of the
// call. The expected vectors in the tests depend on it: a getter added or moved here shifts them.
Answers AskAll(Media& m) {
    Answers a;
    a.results = {
        m.GetMagneticPermeability(a.magneticPermeability),
        m.GetRelativePermeabilityLinear_Table(a.linearLists),
        m.GetRelativePermeabilityNonlinear_Table(a.nonlinearX, a.nonlinearY, a.nonlinearParameters,
                                                 a.nonlinearRows, a.nonlinearRowCount,
                                                 a.nonlinearBlocks),
        m.GetElectricPermittivity(a.electricPermittivity),
        m.GetPermittivityLinear_Table(a.permittivityX, a.permittivityY),
        m.GetDemagnetization(a.demagnetization),
        m.GetDemagnetization_Table(a.demagX, a.demagY),
        m.GetIronLoss(a.ironLoss),
        m.GetSteinmetzEquationCoeff(a.steinmetzKeys, a.steinmetz),
        m.GetElectricalConductivity(a.conductive),
        m.GetResistivityValue(a.resistivity),
        m.GetResistivityTable(a.resistivityX, a.resistivityY),
        m.GetUseElectroMagneticProp(a.useProp),
        m.GetIronLossTable(a.lossX, a.lossY, a.lossParameters, a.lossRows, a.lossKeys, a.lossBlocks,
                           a.lossRowCount, a.lossTables),
        m.GetUseSteinmetzEquationCoeff(a.useSteinmetz),
        m.GetPermanentMagnetType(a.magnetType),
        m.GetLamination(a.lamination),
        m.GetLamination_thickness(a.thickness),
    };
    return a;
}

// What every kind reads from the node, solid or not.
void ExpectKindFreeValues(const Answers& a) {
    // The x values of both blocks in one row: 0 and 0.5 from block 20, then 0 from block 40.
    EXPECT_EQ(Values(a.nonlinearX), (std::vector<double>{0, 0.5, 0}));
    EXPECT_EQ(Values(a.nonlinearParameters), (std::vector<double>{20, 40}));
    EXPECT_EQ(a.nonlinearBlocks, 2);
    EXPECT_EQ(Values(a.demagX), (std::vector<double>{1, 3}));
    EXPECT_EQ(a.resistivity, 2.5);
    EXPECT_EQ(Values(a.resistivityY), (std::vector<double>{2, 4}));
    EXPECT_EQ(Values(a.lossKeys), (std::vector<double>{50, 60}));
    EXPECT_EQ(Values(a.steinmetz), (std::vector<double>{1.5, 2, 0.5}));
    // These keys come from the iron-loss table, not from the coefficient list, hence the same 50
    // and 60 as above.
    EXPECT_EQ(Values(a.steinmetzKeys), (std::vector<double>{50, 60}));
    EXPECT_TRUE(a.useSteinmetz);
}

TEST(ElectromagneticMedia, OtherKindsAnswerTheFixedValuesWhateverTheNodeHolds) {
    for (const Kind& kind : kOtherKinds) {
        SCOPED_TRACE(kind.name);
        // The object made here is a temporary; it lives until AskAll has returned, and Answers
        // keeps its own results after that.
        const Answers a = AskAll(*kind.make(FullNode()));
        EXPECT_EQ(a.results, std::vector<bool>(18, true));
        EXPECT_EQ(a.magneticPermeability, 0);
        // The node's text holds two lists, so a single one shows that it was not read.
        ASSERT_EQ(a.linearLists.size(), 1u);
        EXPECT_EQ(Values(a.linearLists[0]), (std::vector<double>{300, 1, 0}));
        EXPECT_EQ(a.electricPermittivity, 0);
        EXPECT_EQ(Values(a.permittivityX), std::vector<double>{300});
        EXPECT_EQ(Values(a.permittivityY), std::vector<double>{1});
        EXPECT_FALSE(a.demagnetization);
        EXPECT_FALSE(a.ironLoss);
        EXPECT_FALSE(a.conductive);
        // The node says 0 here and 3 for the magnet type below, so true and 1 can only be the
        // fixed answers.
        EXPECT_TRUE(a.useProp);
        EXPECT_EQ(a.magnetType, 1);
        EXPECT_FALSE(a.lamination);
        EXPECT_EQ(a.thickness, 0.0);
        ExpectKindFreeValues(a);
    }
}

TEST(ElectromagneticMedia, SolidReadsItsOwnAttributes) {
    // The same node as in the test above, so each difference in the answers comes from the kind
    // alone.
    const Answers a = AskAll(*MediaOf<IQRDEDBSolid, CSolids>(FullNode()));
    EXPECT_EQ(a.results, std::vector<bool>(18, true));
    EXPECT_EQ(a.magneticPermeability, 5);
    // The "!" separates the lists: "1\\2\\3!4\\5\\6" gives two of three values each.
    ASSERT_EQ(a.linearLists.size(), 2u);
    EXPECT_EQ(Values(a.linearLists[0]), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(Values(a.linearLists[1]), (std::vector<double>{4, 5, 6}));
    EXPECT_EQ(a.electricPermittivity, 6);
    EXPECT_EQ(Values(a.permittivityX), (std::vector<double>{1, 3}));
    EXPECT_EQ(Values(a.permittivityY), (std::vector<double>{2, 4}));
    EXPECT_TRUE(a.demagnetization);
    EXPECT_TRUE(a.ironLoss);
    EXPECT_TRUE(a.conductive);
    EXPECT_FALSE(a.useProp);
    EXPECT_EQ(a.magnetType, 3);
    EXPECT_TRUE(a.lamination);
    EXPECT_EQ(a.thickness, 0.5);
    ExpectKindFreeValues(a);
}

TEST(ElectromagneticMedia, EmptyNodeFailsAndLeavesTheOutputsAsTheRulesSay) {
    // Solid: every getter fails; integers untouched, flags false, tables empty.
    const Answers solid = AskAll(*MediaOf<IQRDEDBSolid, CSolids>(CQRDProjectSettings()));
    // Each getter reports failure, including those whose output is still overwritten.
    EXPECT_EQ(solid.results, std::vector<bool>(18, false));
    EXPECT_EQ(solid.magneticPermeability, 42);
    EXPECT_EQ(solid.magnetType, 42);
    EXPECT_FALSE(solid.useProp);
    EXPECT_EQ(solid.resistivity, 42);
    // The thickness is set to 0 on failure while the resistivity keeps its preset, so the two
    // numeric getters follow different rules.
    EXPECT_EQ(solid.thickness, 0.0);
    EXPECT_TRUE(solid.permittivityX.empty() && solid.permittivityY.empty());
    EXPECT_TRUE(solid.linearLists.empty());
    // The count is left alone on failure, so a caller must look at the result before using it.
    EXPECT_EQ(solid.nonlinearRowCount, -1);

    // Another kind: only the getters that are not solid-only fail.
    const Answers gas = AskAll(*MediaOf<IQRDEDBGas, CGases>(CQRDProjectSettings()));
    // By position in AskAll, the failing ones are the nonlinear permeability table, the
    // demagnetization table, the Steinmetz list, the resistivity value and table, the iron-loss
    // table and the Steinmetz flag. The others return their fixed answers and need nothing from
    // the node.
    const std::vector<bool> expected = {true, true,  false, true, true,  true,  false, true, false,
                                        true, false, false, true, false, false, true,  true, true};
    EXPECT_EQ(gas.results, expected);
    EXPECT_EQ(gas.resistivity, 42);
}

TEST(ElectromagneticMedia, SteinmetzNeedsItsListAndDeliversTheIronLossKeys) {
    struct Case {
        const char* name;
        std::wstring body;  // task text of the item node
        bool result;
        std::vector<double> keys, coefficients;
    };
    // The cases show the order of work. The list comes first: if it is absent or has a word in it,
    // the coefficients are emptied and the keys keep their preset 9. With a good list but no
    // iron-loss table, the coefficients are delivered, the keys are emptied and the result is
    // still false.
    const Case cases[] = {
        {"list and two tables",
         L"<SteinmetzEquationCoeff size=\"2\"> 1 2 </SteinmetzEquationCoeff>\n"
         L"<IronLossTable value=\"50@5!1\\2\\@60@6!5\\6\\\">\n",
         true,
         {50, 60},
         {1, 2}},
        {"list without tables",
         L"<SteinmetzEquationCoeff size=\"2\"> 1 2 </SteinmetzEquationCoeff>\n",
         false,
         {},
         {1, 2}},
        {"no list", L"<IronLossTable value=\"50@5!1\\2\\\">\n", false, {9}, {}},
        {"a word in the list",
         L"<SteinmetzEquationCoeff size=\"2\"> 1 x </SteinmetzEquationCoeff>\n"
         L"<IronLossTable value=\"50@5!1\\2\\\">\n",
         false,
         {9},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Solid and gas must agree in every case, since this getter does not depend on the kind.
        for (const Kind& kind : {Kind{"solid", MediaOf<IQRDEDBSolid, CSolids>},
                                 Kind{"gas", MediaOf<IQRDEDBGas, CGases>}}) {
            SCOPED_TRACE(kind.name);
            Arr keys = Array({9.0});
            // Three presets against at most two expected values, so an entry left over from before
            // would show.
            Arr coefficients = Array({9.0, 9.0, 9.0});
            EXPECT_EQ(
                kind.make(NodeFromText(c.body))->GetSteinmetzEquationCoeff(keys, coefficients),
                c.result);
            EXPECT_EQ(Values(keys), c.keys);
            EXPECT_EQ(Values(coefficients), c.coefficients);
        }
    }
}

TEST(ElectromagneticMedia, TwoKeyedIronLossTables) {
    const auto media = MediaOf<IQRDEDBSolid, CSolids>(Node({{L"IronLossTable", kIronLoss}}));
    // Every output starts with content, so the checks below also prove that old values are
    // replaced and not added to.
    Arr x = Array({9.0}), y = x, parameters = x, keys = x;
    IntArr rows = Array<int32_t>({9}), blocks = rows;
    int rowCount = -1, tableCount = -1;
    EXPECT_TRUE(
        media->GetIronLossTable(x, y, parameters, rows, keys, blocks, rowCount, tableCount));
    EXPECT_EQ(Values(keys), (std::vector<double>{50, 60}));
    // Blocks per key, one for each of the two. This array says how many entries of rows and
    // parameters belong to a key.
    EXPECT_EQ(Values(blocks), (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(Values(parameters), (std::vector<double>{5, 6}));
    EXPECT_EQ(Values(x), (std::vector<double>{1, 3, 5}));
    EXPECT_EQ(Values(y), (std::vector<double>{2, 4, 6}));
    // Pairs per block: two under parameter 5 and one under parameter 6. To reach the data of key
    // 60, skip the one block of key 50 and its two pairs, which leads to index 2 with x = 5 and y
    // = 6.
    EXPECT_EQ(Values(rows), (std::vector<int32_t>{2, 1}));
    // The sum of the rows over all keys, 2 + 1, and so also the length of x and y.
    EXPECT_EQ(rowCount, 3);
    EXPECT_EQ(tableCount, 2);
}

TEST(ElectromagneticMedia, ConductivityDecisionOverTheSolidsCodes) {
    // The solid's "ConductivityType" and codes (null: absent), the result and
    // the output (which starts as 'u' untouched: true, preset).
    struct Case {
        const wchar_t* type;
        // Code texts in the order of codeKeys below; a null leaves that attribute out of the node.
        const wchar_t* codes[3];
        bool result;
        char output;  // 't' true, 'f' false, 'u' untouched
    };
    // The type decides how many codes count: the first for 0, the first two for 1 and 2, all three
    // for 3 and 4. One 0 among those makes the solid conductive, so type 2 with 1, 1, 0 gives
    // false and type 3 with the same codes gives true. If a code that counts is absent, or the
    // type is absent or no number, the call fails.
    const Case cases[] = {
        {L"0", {L"0", nullptr, nullptr}, true, 't'},
        {L"0", {L"1", L"0", L"0"}, true, 'f'},  // only the first code is read
        {L"1", {L"1", L"0", nullptr}, true, 't'},
        {L"2", {L"1", L"0", nullptr}, true, 't'},
        {L"2", {L"1", L"1", L"0"}, true, 'f'},  // the third only for type 3
        {L"3", {L"1", L"1", L"0"}, true, 't'},
        {L"3", {L"1", L"1", L"1"}, true, 'f'},
        {L"4", {L"1", L"1", L"0"}, true, 't'},  // reported as 3
        {L"3", {L"1", L"1", nullptr}, false, 'u'},
        {L"2", {L"1", nullptr, nullptr}, false, 'u'},
        {L"0", {nullptr, nullptr, nullptr}, false, 'u'},
        {nullptr, {L"0", L"0", L"0"}, false, 'u'},
        {L"x", {L"0", L"0", L"0"}, false, 'u'},
    };
    const wchar_t* const codeKeys[] = {L"ElectricalConductivity", L"ElectricalConductivity2",
                                       L"ElectricalConductivity3"};
    for (const Case& c : cases) {
        CQRDProjectSettings node;
        if (c.type) node.SetString(L"ConductivityType", c.type);
        // The trace lists type and codes with "-" for an absent one, for example "3 1 1 -", as the
        // cases have no names.
        std::string trace = c.type ? CQRDStringA(c.type).c_str() : "-";
        for (int k = 0; k < 3; ++k) {
            if (c.codes[k]) node.SetString(codeKeys[k], c.codes[k]);
            trace += std::string(" ") + (c.codes[k] ? CQRDStringA(c.codes[k]).c_str() : "-");
        }
        SCOPED_TRACE(trace);
        // Preset to the opposite of the answer, so a write shows.
        bool conductive = c.output != 't';
        // Kept because an untouched output can only be recognized by its earlier value; for the
        // 'u' cases that is true.
        const bool before = conductive;
        const auto media = MediaOf<IQRDEDBSolid, CSolids>(node);
        EXPECT_EQ(media->GetElectricalConductivity(conductive), c.result);
        if (c.output == 'u')
            EXPECT_EQ(conductive, before);
        else
            EXPECT_EQ(conductive, c.output == 't');
    }
}

// A solid kind that is no IQRDEDBSolid: the mixin falls back to its own code.
class IQRDPlainMedia : public IQRDUnknown {};
// Passes itself to the mixin as a solid but has no solid interface to offer, which leads the
// conductivity getter into its fallback. The interface query lists just two interfaces, and adding
// the solid one there would defeat the purpose of this class.
class CSolidWithoutSolidInterface : public IQRDPlainMedia,
                                    public CQRDAPIBaseClass<CSolidWithoutSolidInterface>,
                                    public CElectromagneticMedia {
  public:
    explicit CSolidWithoutSolidInterface(const CQRDProjectSettings& node)
        : CElectromagneticMedia(node, eMediaSolid) {}
    int QueryInterface(boost::any& request) override {
        return AnswerQuery<IQRDPlainMedia, IQRDEDBElectromagneticMedia>(this, request);
    }
};

TEST(ElectromagneticMedia, ConductivityWithoutTheSolidInterfaceReadsTheOwnCode) {
    struct Case {
        const wchar_t* code;
        bool result;
        bool conductive;
    };
    // Code 0 means conductive and 1 not. Without a code the call fails and the output keeps its
    // preset true.
    const Case cases[] = {{L"0", true, true}, {L"1", true, false}, {nullptr, false, true}};
    for (const Case& c : cases) {
        CQRDProjectSettings node;
        // The node never gets a conductivity type. For a real solid that alone makes the call
        // fail, as the test above shows, so success here proves that the fallback was taken.
        if (c.code) node.SetString(L"ElectricalConductivity", c.code);
        // The conductivity type would fail through a solid; here it is not read.
        const auto media = boost::make_shared<CSolidWithoutSolidInterface>(node);
        bool conductive = true;
        EXPECT_EQ(media->GetElectricalConductivity(conductive), c.result);
        EXPECT_EQ(conductive, c.conductive);
    }
}

TEST(ElectromagneticMedia, InterfaceTableOrder) {
    // The array is written in the expected order of the table, so a getter's position here gives
    // its place. Callers built against this interface reach the getters by place, so moving one
    // breaks them even if its signature stays the same.
    const std::size_t slots[] = {
        SlotOf(&Media::GetMagneticPermeability),
        SlotOf(&Media::GetRelativePermeabilityLinear_Table),
        SlotOf(&Media::GetRelativePermeabilityNonlinear_Table),
        SlotOf(&Media::GetElectricPermittivity),
        SlotOf(&Media::GetPermittivityLinear_Table),
        SlotOf(&Media::GetPermittivityNonlinear_Table),
        SlotOf(&Media::GetDemagnetization),
        SlotOf(&Media::GetDemagnetization_Table),
        SlotOf(&Media::GetIronLoss),
        SlotOf(&Media::GetSteinmetzEquationCoeff),
        SlotOf(&Media::GetElectricalConductivity),
        SlotOf(&Media::GetResistivityValue),
        SlotOf(&Media::GetResistivityTable),
        SlotOf(&Media::GetUseElectroMagneticProp),
        SlotOf(&Media::GetIronLossTable),
        SlotOf(&Media::GetUseSteinmetzEquationCoeff),
        SlotOf(&Media::GetPermanentMagnetType),
        SlotOf(&Media::GetLamination),
        SlotOf(&Media::GetLamination_thickness),
    };
    // After the destructor's two places and the two query entries.
    for (std::size_t i = 0; i < std::size(slots); ++i) EXPECT_EQ(slots[i], 5 + i) << i;
    // Places are counted from 1: the destructor has 1 and 2, the queries 3 and 4, and the 19
    // getters take 5 to 23.
    EXPECT_EQ(SlotOf(&Media::QueryInterface), 3u);
    EXPECT_EQ(SlotOf(&Media::QueryInterfaceEx), 4u);
}

}  // namespace
